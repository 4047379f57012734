-- Default print templates of the goods and brand lists, made from their
-- grid columns.
SELECT AddDefaultListReport(CAST(m AS citext), CAST(d AS citext)) FROM (VALUES
    ('frmGoodsInfo', 'SQLGoods'),
    ('frmBrandInfo', 'SQLBrand')
) AS l(m, d);
