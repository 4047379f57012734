-- Filterable fields of the goods list's query, both builds. Expressions
-- name the aliases of "SQLGoods".
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue) VALUES
    ('frmGoodsInfo', 'a.GoodsCode', '商品编号', 1, 1),
    ('frmGoodsInfo', 'a.GoodsName', '商品名称', 1, 1),
    ('frmGoodsInfo', 'a.BarCode', '条形码', 1, 1),
    ('frmGoodsInfo', 'a.Model', '型号规格', 1, 1),
    ('frmGoodsInfo', 'b.AutoCode', '商品类别', 4, 21),
    ('frmGoodsInfo', 'c.BrandName', '品牌', 1, 1),
    ('frmGoodsInfo', 'a.ProduceArea', '产地', 1, 1),
    ('frmGoodsInfo', 'a.BRefPrice', '参考进价', 2, 1),
    ('frmGoodsInfo', 'a.SRefPrice', '参考售价', 2, 1),
    ('frmGoodsInfo', 'a.StopFlag', '停用', 6, 1);
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT c.ModuleNo, c.FieldsName, e.Caption, c.DataType, c.TypeValue
FROM XTFCondition c
JOIN (VALUES ('a.GoodsCode', 'Goods Code'), ('a.GoodsName', 'Goods Name'), ('a.BarCode', 'Barcode'),
             ('a.Model', 'Model'), ('b.AutoCode', 'Goods Type'), ('c.BrandName', 'Brand'),
             ('a.ProduceArea', 'Place of Production'), ('a.BRefPrice', 'Ref. Purchase Price'),
             ('a.SRefPrice', 'Ref. Sale Price'), ('a.StopFlag', 'Stopped')) AS e(FieldsName, Caption)
    ON e.FieldsName = c.FieldsName
WHERE c.ModuleNo = 'frmGoodsInfo';
-- The brand list's (aliases of "SQLBrand").
SELECT AddFilterField(m, f, zh, en, t, v) FROM (VALUES
    ('frmBrandInfo', 'a.BrandCode', '品牌编号', 'Brand Code', 1, 1),
    ('frmBrandInfo', 'a.BrandName', '品牌名称', 'Brand Name', 1, 1),
    ('frmBrandInfo', 'a.ProduceArea', '产地', 'Place of Production', 1, 1),
    ('frmBrandInfo', 'a.ProducerName', '生产商', 'Producer', 1, 1),
    ('frmBrandInfo', 'a.LegName', '法人代表', 'Legal Representative', 1, 1),
    ('frmBrandInfo', 'a.Telephone', '电话', 'Telephone', 1, 1),
    ('frmBrandInfo', 'a.StopFlag', '停用', 'Not used', 6, 34))
    AS c(m, f, zh, en, t, v);
