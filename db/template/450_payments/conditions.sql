-- Filterable fields of the pick dialogs of payments and receipts ("高级查询"),
-- both builds: columns of V_SelectPayDetail and V_SelectReciveDetail.
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, f.FieldsName, f.Zh, f.DataType, f.TypeValue
FROM (VALUES ('frmSelectPayDetail'), ('frmSelectReciveDetail')) AS m(ModuleNo)
CROSS JOIN (VALUES (1, 'PDOrderNo', '单据号', 1, 1), (2, 'OrderDate', '日期', 3, 2),
                   (3, 'BillOrderNo', '原单号', 1, 1), (4, 'StoreName', '仓库', 1, 1),
                   (5, 'NeedPayAmount', '应结金额', 2, 1), (6, 'RealPayAmount', '已结金额', 2, 1),
                   (7, 'DepartmentName', '部门', 1, 1), (8, 'EmployeeName', '业务员', 1, 1),
                   (9, 'Operator', '制单人', 1, 1)) AS f(Serial, FieldsName, Zh, DataType, TypeValue)
ORDER BY m.ModuleNo, f.Serial;
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT c.ModuleNo, c.FieldsName, CASE c.ModuleNo WHEN 'frmSelectReciveDetail' THEN e.Receipt ELSE e.Payment END,
       c.DataType, c.TypeValue
FROM XTFCondition c
-- What a document leaves to settle: payable on a payment, receivable on a receipt.
JOIN (VALUES ('PDOrderNo', 'Bill No', 'Bill No'), ('OrderDate', 'Date', 'Date'),
             ('BillOrderNo', 'Source Bill', 'Source Bill'), ('StoreName', 'Store', 'Store'),
             ('NeedPayAmount', 'Payable', 'Receivable'), ('RealPayAmount', 'Settled', 'Settled'),
             ('DepartmentName', 'Department', 'Department'), ('EmployeeName', 'Salesman', 'Salesman'),
             ('Operator', 'Operator', 'Operator')) AS e(FieldsName, Payment, Receipt)
    ON e.FieldsName = c.FieldsName
WHERE c.ModuleNo IN ('frmSelectPayDetail', 'frmSelectReciveDetail')
ORDER BY c.ConditionId;
