-- Fields of the advanced condition dialog of the purchasing queries, both
-- builds: each family of windows offers the same fields, its date first
-- (DataType 3, TypeValue 2: the row the period shortcuts fill).
CREATE TEMP TABLE jh_condition_fields (Family text, SerialNo integer, FieldsName citext, Zh citext, En citext,
                                       DataType integer, TypeValue integer);
INSERT INTO jh_condition_fields VALUES
    ('order', 1, 'OrderDate', '单据日期', 'Date', 3, 2), ('order', 2, 'OrderNo', '单据编号', 'Bill No', 1, 1),
    ('order', 3, 'SupplierName', '供应商名称', 'Supplier Name', 1, 1),
    ('order', 4, 'StoreName', '仓库名称', 'Warehouse', 1, 1), ('order', 5, 'GoodsCode', '商品编号', 'Goods Code', 1, 1),
    ('order', 6, 'GoodsName', '商品名称', 'Goods Name', 1, 1), ('order', 7, 'Quantity', '数量', 'Quantity', 2, 1),
    ('note', 1, 'OrderDate', '单据日期', 'Date', 3, 2), ('note', 2, 'a.OrderNo', '单据编号', 'Bill No', 1, 1),
    ('note', 3, 'SupplierName', '供应商名称', 'Supplier Name', 1, 1),
    ('note', 4, 'StoreName', '仓库名称', 'Warehouse', 1, 1), ('note', 5, 'GoodsCode', '商品编号', 'Goods Code', 1, 1),
    ('note', 6, 'GoodsName', '商品名称', 'Goods Name', 1, 1),
    ('note', 7, 'EmployeeName', '业务员名称', 'Salesman', 1, 1), ('note', 8, 'Quantity', '数量', 'Quantity', 2, 1),
    ('note', 9, 'Amount', '价税合计', 'Total', 2, 1),
    ('expense', 1, 'OrderDate', '单据日期', 'Date', 3, 2), ('expense', 2, 'OrderNo', '单据编号', 'Bill No', 1, 1),
    ('expense', 3, 'SupplierName', '供应商名称', 'Supplier Name', 1, 1),
    ('expense', 4, 'a.ExpenseType', '费用类型', 'Expense Type', 1, 1),
    ('expense', 5, 'c.ExpenseName', '费用项目', 'Expense Item', 1, 1), ('expense', 6, 'Amount', '金额', 'Amount', 2, 1),
    ('pay', 1, 'OrderDate', '单据日期', 'Date', 3, 2), ('pay', 2, 'OrderNo', '单据编号', 'Bill No', 1, 1),
    ('pay', 3, 'SupplierName', '供应商名称', 'Supplier Name', 1, 1),
    ('pay', 4, 'AccSubjectName', '帐户名称', 'Account', 1, 1), ('pay', 5, 'Amount', '金额', 'Amount', 2, 1);
CREATE TEMP TABLE jh_condition_modules (ModuleNo citext, Family text);
INSERT INTO jh_condition_modules VALUES
    ('frmQryJHOrderDetail', 'order'), ('frmQryJHOrderTotal', 'order'), ('frmQryJHReturnOrderDetail', 'order'),
    ('frmQryJHReOederTatol', 'order'), ('frmQryJHOrderFinish', 'order'), ('frmQryJHReOrderFinish', 'order'),
    ('frmQryJHExpenseDetail', 'expense'), ('frmQryJHExpenseTotal', 'expense'), ('frmQryJHPayDetail', 'pay'),
    ('frmQryJHPayTotal', 'pay'), ('frmQryCKJHCheckDetail', 'note'), ('frmQryCKJHCheckTotal', 'note'),
    ('frmQryCKSupplierDetail', 'note'), ('frmQryCKSupplierTotal', 'note'), ('frmQryCKGoodsDetail', 'note'),
    ('frmQryCKGoodsTotal', 'note'), ('frmQryCKEmployeeDetail', 'note'), ('frmQryCKEmployeeTotal', 'note'),
    ('frmQryCKGoodsTypeTotal', 'note'), ('frmQryCKJHStoreTotal', 'note'), ('frmMBQryJHTotal', 'note');
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, f.FieldsName, f.Zh, f.DataType, f.TypeValue
FROM jh_condition_modules m JOIN jh_condition_fields f ON f.Family = m.Family ORDER BY m.ModuleNo, f.SerialNo;
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, f.FieldsName, f.En, f.DataType, f.TypeValue
FROM jh_condition_modules m JOIN jh_condition_fields f ON f.Family = m.Family ORDER BY m.ModuleNo, f.SerialNo;
DROP TABLE jh_condition_modules, jh_condition_fields;
