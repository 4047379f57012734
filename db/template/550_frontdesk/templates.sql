-- Default print templates of the front desk's lists, made from their grid
-- columns.
SELECT AddDefaultListReport(CAST(m AS citext), CAST(d AS citext)) FROM (VALUES
    ('frmShopInfo', 'SQLShopInfo'),
    ('frmShopTemInfo', 'SQLShopTemInfo'),
    ('frmCashierInfo', 'SQLCashier'),
    ('frmCardsInfo', 'SQLCards'),
    ('frmCardDiscount', 'SQLCardDiscount'),
    ('frmAddCardAmount', 'SQLQTAddCardAmount'),
    ('frmVoucherInfo', 'SQLVoucherInfo')
) AS l(m, d);
