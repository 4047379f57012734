-- Default print templates of the partner, employee and warehouse lists,
-- made from their grid columns.
SELECT AddDefaultListReport(CAST(m AS citext), CAST(d AS citext)) FROM (VALUES
    ('frmSupplierInfo', 'SQLSupplier'),
    ('frmClientInfo', 'SQLClient'),
    ('frmClientLevelInfo', 'SQLClientLevel'),
    ('frmEmployeeInfo', 'SQLEmployee'),
    ('frmStoreInfo', 'SQLStore')
) AS l(m, d);
