-- The account, settlement-account, expense and in/out type windows with
-- rights of their own, one main row each in both catalogues under the same
-- fixed ModuleId (this file's ids are 300 to 399). The settlement-account
-- list's rights also govern adding and editing in its picker, the expense
-- list's in the expense picker.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (300, 'frmAccountObj', '会计科目', 1, '000102'),
    (301, 'frmRePayTypeInfo', '结算帐户', 1, '000102'),
    (302, 'frmBalanceType', '结算方式', 1, '000102'),
    (303, 'frmExpenseType', '费用/收入类别', 1, '00010202'),
    (304, 'frmExpenseInfo', '费用/收入项目资料', 1, '00010202'),
    (305, 'frmInOutTypeInFo', '其他收发货类型', 1, '000102');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.ModuleName, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmAccountObj', '会计科目'), ('frmRePayTypeInfo', 'Payment Account'),
             ('frmBalanceType', 'Payment method'), ('frmExpenseType', 'Expense/Income Type'),
             ('frmExpenseInfo', 'Expense/Income '), ('frmInOutTypeInFo', 'Other in-and-out warehouse types'))
    AS e(ModuleNo, ModuleName) ON e.ModuleNo = m.ModuleNo;
