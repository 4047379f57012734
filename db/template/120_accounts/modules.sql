-- The account, settlement-account, expense and in/out type windows with
-- rights of their own, one main row each in both catalogues under the same
-- ModuleId. The settlement-account list's rights also govern adding and
-- editing in its picker, the expense list's in the expense picker.
INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES
    ('frmAccountObj', '会计科目', 1),
    ('frmRePayTypeInfo', '结算帐户', 1),
    ('frmBalanceType', '结算方式', 1),
    ('frmExpenseType', '费用/收入类别', 1),
    ('frmExpenseInfo', '费用/收入项目资料', 1),
    ('frmInOutTypeInFo', '其他收发货类型', 1);
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain)
SELECT m.ModuleId, m.ModuleNo, e.ModuleName, m.IsMain
FROM XTModule m
JOIN (VALUES ('frmAccountObj', '会计科目'), ('frmRePayTypeInfo', 'Payment Account'),
             ('frmBalanceType', 'Payment method'), ('frmExpenseType', 'Expense/Income Type'),
             ('frmExpenseInfo', 'Expense/Income '), ('frmInOutTypeInFo', 'Other in-and-out warehouse types'))
    AS e(ModuleNo, ModuleName) ON e.ModuleNo = m.ModuleNo;
SELECT setval(pg_get_serial_sequence('xtmodulee', 'moduleid'), (SELECT max(ModuleId) FROM XTModuleE));
