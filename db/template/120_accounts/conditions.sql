-- Filterable fields of the account, settlement-method, expense-item and
-- in/out type lists, both builds. Expressions name the aliases of the lists'
-- texts; the expense category is picked in its tree (kind 25, by tree code).
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue) VALUES
    ('frmRePayTypeInfo', 'a.AccSubjectCode', '帐户编号', 1, 1),
    ('frmRePayTypeInfo', 'a.AccSubjectName', '帐户名称', 1, 1),
    ('frmRePayTypeInfo', 'a.BankNo', '银行帐号', 1, 1),
    ('frmRePayTypeInfo', 'b.TypeName', '会计科目', 1, 1),
    ('frmRePayTypeInfo', 'a.BeginAmount', '期初金额', 2, 1),
    ('frmRePayTypeInfo', 'a.Amount', '当前余额', 2, 1),
    ('frmBalanceType', 'a.AccSubjectCode', '帐户编号', 1, 1),
    ('frmBalanceType', 'a.AccSubjectName', '帐户名称', 1, 1),
    ('frmBalanceType', 'b.TypeName', '会计科目', 1, 1),
    ('frmExpenseInfo', 'a.ExpenseCode', '项目编号', 1, 1),
    ('frmExpenseInfo', 'a.ExpenseName', '项目名称', 1, 1),
    ('frmExpenseInfo', 'b.AutoCode', '项目类别', 4, 25),
    ('frmExpenseInfo', 'a.Memo', '备注', 1, 1),
    ('frmInOutTypeInFo', 'a.Name', '名称', 1, 1),
    ('frmInOutTypeInFo', 'a.STInOutTypeNo', '类型序号', 2, 1);
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT c.ModuleNo, c.FieldsName, e.Caption, c.DataType, c.TypeValue
FROM XTFCondition c
JOIN (VALUES ('frmRePayTypeInfo', 'a.AccSubjectCode', 'Account Code'),
             ('frmRePayTypeInfo', 'a.AccSubjectName', 'Account Name'),
             ('frmRePayTypeInfo', 'a.BankNo', 'Bank Account'),
             ('frmRePayTypeInfo', 'b.TypeName', 'Accounting Subject'),
             ('frmRePayTypeInfo', 'a.BeginAmount', 'Opening Balance'),
             ('frmRePayTypeInfo', 'a.Amount', 'Balance'),
             ('frmBalanceType', 'a.AccSubjectCode', 'Account Code'),
             ('frmBalanceType', 'a.AccSubjectName', 'Account Name'),
             ('frmBalanceType', 'b.TypeName', 'Accounting Subject'),
             ('frmExpenseInfo', 'a.ExpenseCode', 'Item Code'),
             ('frmExpenseInfo', 'a.ExpenseName', 'Item Name'),
             ('frmExpenseInfo', 'b.AutoCode', 'Item Type'),
             ('frmExpenseInfo', 'a.Memo', 'Memo'),
             ('frmInOutTypeInFo', 'a.Name', 'Name'),
             ('frmInOutTypeInFo', 'a.STInOutTypeNo', 'Type No'))
    AS e(ModuleNo, FieldsName, Caption) ON e.ModuleNo = c.ModuleNo AND e.FieldsName = c.FieldsName;
