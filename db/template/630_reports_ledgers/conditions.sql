-- Fields of the advanced condition dialog of the two arrears lists, both
-- builds (the ledgers and analyses take parameters instead).
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT k.ModuleNo, replace(c.Field, '@', k.Side), replace(c.Zh, '@', k.SideZh), c.DataType, c.TypeValue
FROM (VALUES ('frmQrySupplierTotal', 'Supplier', '供应商', 'FK'), ('frmQryClientTotal', 'Client', '客户', 'QK'))
         AS k(ModuleNo, Side, SideZh, Rest)
JOIN (VALUES ('OrderDate', '单据日期', 3, 2), ('OrderNo', '单据编号', 1, 1), ('@Code', '@编号', 1, 1),
             ('@Name', '@名称', 1, 1), ('EmployeeName', '业务员', 1, 1), ('Amount', '单据金额', 2, 1),
             ('Days', '欠款天数', 2, 1)) AS c(Field, Zh, DataType, TypeValue) ON true;
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT c.ModuleNo, c.FieldsName, e.Caption, c.DataType, c.TypeValue
FROM XTFCondition c
JOIN (VALUES ('OrderDate', 'Date'), ('OrderNo', 'Bill No'), ('SupplierCode', 'Supplier Code'),
             ('SupplierName', 'Supplier Name'), ('ClientCode', 'Client Code'), ('ClientName', 'Client Name'),
             ('EmployeeName', 'Salesman'), ('Amount', 'Amount'), ('Days', 'Days')) AS e(FieldsName, Caption)
    ON e.FieldsName = c.FieldsName
WHERE c.ModuleNo IN ('frmQrySupplierTotal', 'frmQryClientTotal');
