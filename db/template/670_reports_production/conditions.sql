-- Fields of the advanced condition dialog of the production queries, both
-- builds, the date first (DataType 3, TypeValue 2: the row the period
-- shortcuts fill). The two issue totals ask with parameters only.
CREATE TEMP TABLE pq_condition_fields (Family text, SerialNo integer, FieldsName citext, Zh citext, En citext,
                                       DataType integer, TypeValue integer);
INSERT INTO pq_condition_fields VALUES
    ('need', 1, 'a.OrderDate', '单据日期', 'Date', 3, 2), ('need', 2, 'a.OrderNo', '单据编号', 'Bill No', 1, 1),
    ('plan', 1, 'a.OrderDate', '单据日期', 'Date', 3, 2), ('plan', 2, 'a.OrderNo', '单据编号', 'Bill No', 1, 1),
    ('plan', 3, 'g.GoodsCode', '商品编号', 'Goods Code', 1, 1), ('plan', 4, 'g.GoodsName', '商品名称', 'Goods Name', 1, 1),
    ('plan', 5, 'a.Quantity', '数量', 'Quantity', 2, 1),
    ('manu', 1, 'a.OrderDate', '单据日期', 'Date', 3, 2), ('manu', 2, 'a.OrderNo', '单据编号', 'Bill No', 1, 1),
    ('manu', 3, 'c.GoodsCode', '商品编号', 'Goods Code', 1, 1), ('manu', 4, 'a.GoodsName', '商品名称', 'Goods Name', 1, 1),
    ('manu', 5, 'a.DepartmentName', '部门车间', 'Department', 1, 1),
    ('manu', 6, 'a.JGQuantity', '加工数量', 'Manufacture qty', 2, 1),
    ('manulines', 7, 'l.MaterialCode', '材料编号', 'Material code', 1, 1),
    ('manulines', 8, 'l.MaterialName', '材料名称', 'Material name', 1, 1),
    ('note', 1, 'a.OrderDate', '单据日期', 'Date', 3, 2), ('note', 2, 'a.OrderNo', '单据编号', 'Bill No', 1, 1),
    ('note', 3, 'a.StoreName', '仓库名称', 'Warehouse', 1, 1), ('note', 4, 'a.DepartmentName', '部门车间', 'Department', 1, 1),
    ('note', 5, 'a.Memo', '备注', 'Memo', 1, 1), ('note', 6, 'a.CKAmount', '成本金额', 'Cost Amount', 2, 1),
    ('notelines', 7, 'l.MaterialCode', '商品编号', 'Goods Code', 1, 1),
    ('notelines', 8, 'l.MaterialName', '商品名称', 'Goods Name', 1, 1),
    ('notelines', 9, 'l.Quantity', '数量', 'Quantity', 2, 1);
CREATE TEMP TABLE pq_condition_modules (ModuleNo citext, Family text);
INSERT INTO pq_condition_modules VALUES
    ('frmQryMaterialAny', 'need'), ('frmQrySCMPDetail', 'plan'), ('frmQrySCMPTotal', 'plan'),
    ('frmQrySCManuDetail', 'manu'), ('frmQrySCManuDetail_TT', 'manu'), ('frmQrySCManuDetail_TT', 'manulines'),
    ('frmQrySCInStoreGoodsTotal', 'manu'), ('frmQrySCInStoreDepTotal', 'manu'),
    ('frmQrySCInStoreTotal', 'note'), ('frmQrySCInStoreDetail', 'note'), ('frmQrySCInStoreDetail', 'notelines'),
    ('frmQryTakeMateriTotal', 'note'), ('frmQryTakeMaterialDetail', 'note'), ('frmQryTakeMaterialDetail', 'notelines'),
    ('frmQryTakeReMaterialTotal', 'note'), ('frmQryTakeReMaterialDetail', 'note'),
    ('frmQryTakeReMaterialDetail', 'notelines');
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, f.FieldsName, f.Zh, f.DataType, f.TypeValue
FROM pq_condition_modules m JOIN pq_condition_fields f ON f.Family = m.Family ORDER BY m.ModuleNo, f.SerialNo;
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, f.FieldsName, f.En, f.DataType, f.TypeValue
FROM pq_condition_modules m JOIN pq_condition_fields f ON f.Family = m.Family ORDER BY m.ModuleNo, f.SerialNo;
DROP TABLE pq_condition_modules, pq_condition_fields;
