-- Fields of the advanced condition dialog of the sales queries, both
-- builds; a window with a period has its date row (DataType 3, TypeValue 2).
CREATE TEMP TABLE sales_fields (Field citext, Zh citext, En citext, DataType integer, TypeValue integer);
INSERT INTO sales_fields VALUES
    ('OrderDate', '单据日期', 'Date', 3, 2), ('OrderNo', '单据编号', 'Bill No', 1, 1),
    ('ClientCode', '客户编号', 'Client Code', 1, 1), ('ClientName', '客户名称', 'Client Name', 1, 1),
    ('StoreName', '仓库名称', 'Warehouse', 1, 1), ('EmployeeName', '业务员', 'Salesman', 1, 1),
    ('GoodsCode', '商品编号', 'Goods Code', 1, 1), ('GoodsName', '商品名称', 'Goods Name', 1, 1),
    ('Quantity', '数量', 'Quantity', 2, 1), ('GoodsTypeName', '类别名称', 'Category', 1, 1),
    ('ExpenseType', '费用类型', 'Expense Type', 1, 1), ('AccSubjectName', '帐户名称', 'Account', 1, 1),
    ('a.Amount', '金额', 'Amount', 2, 1);
CREATE TEMP TABLE sales_conditions (ModuleNo citext, Fields text[]);
INSERT INTO sales_conditions VALUES
    ('frmQryXSOrderTatol', '{OrderDate,OrderNo,ClientName,StoreName,EmployeeName,GoodsCode,GoodsName}'),
    ('frmQryXSOrderDetail', '{OrderDate,OrderNo,ClientName,StoreName,EmployeeName,GoodsCode,GoodsName,Quantity}'),
    ('frmQryXSReOrderTotal', '{OrderDate,OrderNo,ClientName,StoreName,EmployeeName,GoodsCode,GoodsName}'),
    ('frmQryXSReOrderDetail', '{OrderDate,OrderNo,ClientName,StoreName,EmployeeName,GoodsCode,GoodsName,Quantity}'),
    ('frmQryXSExpenseTotal', '{OrderDate,OrderNo,ClientCode,ClientName,ExpenseType,a.Amount}'),
    ('frmQryXSExpenseDetail', '{OrderDate,OrderNo,ClientCode,ClientName,ExpenseType,a.Amount}'),
    ('frmQryXSReceiveTotal', '{OrderDate,OrderNo,ClientCode,ClientName,AccSubjectName,a.Amount}'),
    ('frmQryXSReceiveDetail', '{OrderDate,OrderNo,ClientCode,ClientName,AccSubjectName,a.Amount}'),
    ('frmQryCKXSCheckTotal', '{OrderDate,OrderNo,ClientCode,ClientName,StoreName,EmployeeName,GoodsCode,GoodsName}'),
    ('frmQryCKXSCheckDetail', '{OrderDate,OrderNo,ClientCode,ClientName,StoreName,EmployeeName,GoodsCode,GoodsName,Quantity}'),
    ('frmQryCKXSClientTotal', '{OrderDate,ClientCode,ClientName,StoreName,GoodsCode,GoodsName}'),
    ('frmQryCKXSClientDetail', '{OrderDate,OrderNo,ClientCode,ClientName,StoreName,GoodsCode,GoodsName,Quantity}'),
    ('frmQryCKXSGoodsTotal', '{OrderDate,ClientName,StoreName,GoodsCode,GoodsName,GoodsTypeName}'),
    ('frmQryCKXSGoodsDetail', '{OrderDate,OrderNo,ClientName,StoreName,GoodsCode,GoodsName,Quantity}'),
    ('frmQryCKXSEmployeeTotal', '{OrderDate,EmployeeName,StoreName,GoodsCode,GoodsName}'),
    ('frmQryCKXSEmployeeDetail', '{OrderDate,OrderNo,EmployeeName,StoreName,GoodsCode,GoodsName,Quantity}'),
    ('frmQryCKXSGoodsTypeTotal', '{OrderDate,GoodsTypeName,StoreName,ClientName}'),
    ('frmQryCKXSStoreTotal', '{OrderDate,StoreName,ClientName,GoodsCode,GoodsName}'),
    ('frmQryXSMLClientTotal', '{OrderDate,ClientCode,ClientName,StoreName,GoodsCode,GoodsName}'),
    ('frmQryXSMLGoosTotal', '{OrderDate,ClientName,StoreName,GoodsCode,GoodsName,GoodsTypeName}'),
    ('frmQryXSMLOrderDetail', '{OrderDate,OrderNo,ClientCode,ClientName,StoreName,EmployeeName}'),
    ('frmQryXSMLDetail', '{OrderDate,OrderNo,ClientName,StoreName,GoodsCode,GoodsName,Quantity}'),
    ('frmQryXSOrderFinish', '{OrderDate,OrderNo,ClientName,StoreName,GoodsCode,GoodsName}'),
    ('frmQryXSReOrderFinish', '{OrderDate,OrderNo,ClientName,StoreName,GoodsCode,GoodsName}'),
    ('frmQryNewGoodsTotal', '{GoodsCode,GoodsName}'),
    ('frmQryMBSaleTotal', '{OrderDate,OrderNo,ClientName,StoreName}');
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT c.ModuleNo, CASE WHEN c.ModuleNo = 'frmQryNewGoodsTotal' THEN 'a.' || f.Field ELSE f.Field END, f.Zh,
       f.DataType, f.TypeValue
FROM sales_conditions c CROSS JOIN LATERAL unnest(c.Fields) AS u(name) JOIN sales_fields f ON f.Field = u.name;
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT c.ModuleNo, c.FieldsName, f.En, c.DataType, c.TypeValue
FROM XTFCondition c JOIN sales_fields f ON f.Field = regexp_replace(c.FieldsName, '^a\.(Goods)', '\1')
JOIN sales_conditions s ON s.ModuleNo = c.ModuleNo;
DROP TABLE sales_conditions;
DROP TABLE sales_fields;
