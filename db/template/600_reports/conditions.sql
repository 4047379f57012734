-- Fields of the advanced condition dialog of the warehouse queries, both
-- builds; a window with a period has its date row (DataType 3, TypeValue 2).
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue) VALUES
    ('frmQryAllOrderMsg', 'OrderDate', '单据日期', 3, 2),
    ('frmQryAllOrderMsg', 'OrderType', '单据类型', 1, 1),
    ('frmQryAllOrderMsg', 'OrderNo', '单据编号', 1, 1),
    ('frmQryAllOrderMsg', 'PartnerName', '往来单位', 1, 1),
    ('frmQryAllOrderMsg', 'Amount', '金额', 2, 1),
    ('frmQryCKCurrStoreDetail', 'GoodsCode', '商品编号', 1, 1),
    ('frmQryCKCurrStoreDetail', 'GoodsName', '商品名称', 1, 1),
    ('frmQryCKCurrStoreDetail', 'StoreName', '仓库名称', 1, 1),
    ('frmQryCKCurrStoreDetail', 'Quantity', '数量', 2, 1),
    ('frmQryCKGoodsLack', 'a.GoodsCode', '商品编号', 1, 1),
    ('frmQryCKGoodsLack', 'a.GoodsName', '商品名称', 1, 1),
    ('frmQryCKGoodsLack', 'a.StoreName', '仓库名称', 1, 1),
    ('frmQryCKOverTotal', 'a.GoodsCode', '商品编号', 1, 1),
    ('frmQryCKOverTotal', 'a.GoodsName', '商品名称', 1, 1),
    ('frmQryCKOverTotal', 'a.StoreName', '仓库名称', 1, 1);
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT c.ModuleNo, c.FieldsName, e.Caption, c.DataType, c.TypeValue
FROM XTFCondition c
JOIN (VALUES ('OrderDate', 'Date'), ('OrderType', 'Bill Type'), ('OrderNo', 'Bill No'), ('PartnerName', 'Partner'),
             ('Amount', 'Amount'), ('GoodsCode', 'Goods Code'), ('GoodsName', 'Goods Name'),
             ('StoreName', 'Warehouse'), ('Quantity', 'Quantity'), ('a.GoodsCode', 'Goods Code'),
             ('a.GoodsName', 'Goods Name'), ('a.StoreName', 'Warehouse')) AS e(FieldsName, Caption)
    ON e.FieldsName = c.FieldsName
WHERE c.ModuleNo IN ('frmQryAllOrderMsg', 'frmQryCKCurrStoreDetail', 'frmQryCKGoodsLack', 'frmQryCKOverTotal');
