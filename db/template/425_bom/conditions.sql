-- Filterable fields of the bill-of-materials structure, both builds
-- (columns of Expand, alias a).
SELECT AddFilterField(m, f, zh, en, t, v) FROM (VALUES
    ('frmSCBom', 'a.GoodsCode', '商品代码', 'Goods code', 1, 1),
    ('frmSCBom', 'a.GoodsName', '商品名称', 'Goods name', 1, 1),
    ('frmSCBom', 'a.Model', '规格', 'Model', 1, 1),
    ('frmSCBom', 'a.Level', '层次', 'Level', 2, 1))
    AS c(m, f, zh, en, t, v);
