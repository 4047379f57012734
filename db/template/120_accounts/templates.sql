-- Default print templates of the account, expense item and in/out type
-- lists, made from their grid columns.
SELECT AddDefaultListReport(CAST(m AS citext), CAST(d AS citext)) FROM (VALUES
    ('frmRePayTypeInfo', 'SQLRePayTypeInfo'),
    ('frmBalanceType', 'SQLBalanceType'),
    ('frmExpenseInfo', 'SQLExpense'),
    ('frmInOutTypeInFo', 'SQLSTInOutType')
) AS l(m, d);
