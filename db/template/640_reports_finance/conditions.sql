-- Fields of the advanced condition dialog of the finance queries, both
-- builds, the date first (DataType 3, TypeValue 2: the row the period
-- shortcuts fill). The ledger pair takes parameters instead.
CREATE TEMP TABLE cw_condition_fields (Family text, SerialNo integer, FieldsName citext, Zh citext, En citext,
                                       DataType integer, TypeValue integer);
INSERT INTO cw_condition_fields VALUES
    ('bill', 1, 'OrderDate', '单据日期', 'Date', 3, 2), ('bill', 2, 'a.OrderNo', '单据编号', 'Bill No', 1, 1),
    ('bill', 3, 'AccSubjectName', '结算帐户名称', 'Account', 1, 1),
    ('bill', 4, 'DepartmentName', '部门名称', 'Department', 1, 1),
    ('bill', 5, 'EmployeeName', '业务员名称', 'Salesman', 1, 1), ('bill', 6, 'a.Operator', '制单人', 'Operator', 1, 1),
    ('expense', 1, 'OrderDate', '单据日期', 'Date', 3, 2), ('expense', 2, 'b.ExpenseCode', '项目编号', 'Item Code', 1, 1),
    ('expense', 3, 'b.ExpenseName', '费用项目', 'Expense Item', 1, 1),
    ('expense', 4, 'DepartmentName', '部门名称', 'Department', 1, 1),
    ('expense', 5, 'EmployeeName', '业务员名称', 'Salesman', 1, 1), ('expense', 6, 'b.Amount', '金额', 'Amount', 2, 1),
    ('income', 1, 'OrderDate', '单据日期', 'Date', 3, 2), ('income', 2, 'c.ExpenseCode', '项目编号', 'Item Code', 1, 1),
    ('income', 3, 'c.ExpenseName', '费用项目', 'Income Item', 1, 1),
    ('income', 4, 'DepartmentName', '部门名称', 'Department', 1, 1),
    ('income', 5, 'EmployeeName', '业务员名称', 'Salesman', 1, 1), ('income', 6, 'c.Amount', '金额', 'Amount', 2, 1);
CREATE TEMP TABLE cw_condition_modules (ModuleNo citext, Family text);
INSERT INTO cw_condition_modules VALUES
    ('frmQryCWExpenseDetail', 'bill'), ('frmQryCWExpenseTotal', 'bill'), ('frmQryCWInComeDetail', 'bill'),
    ('frmQryCWInComeTotal', 'bill'), ('frmQryExpenseDetail', 'expense'), ('frmQryExpenseTotal', 'expense'),
    ('frmQryInComeDetail', 'income'), ('frmQryInComeTotal', 'income');
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, f.FieldsName, f.Zh, f.DataType, f.TypeValue
FROM cw_condition_modules m JOIN cw_condition_fields f ON f.Family = m.Family ORDER BY m.ModuleNo, f.SerialNo;
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, f.FieldsName, f.En, f.DataType, f.TypeValue
FROM cw_condition_modules m JOIN cw_condition_fields f ON f.Family = m.Family ORDER BY m.ModuleNo, f.SerialNo;
DROP TABLE cw_condition_modules, cw_condition_fields;
