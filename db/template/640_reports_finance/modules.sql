-- The finance queries in both catalogues under fixed ModuleIds (this file's
-- ids are 6400 to 6499), each granted under the report group of the menu
-- that first offers it: the document reports under finance, the reports by
-- item under income and expense, the cash-and-bank ledger under reports.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (6400, 'frmQryCWExpenseDetail', '其他费用明细表', 1, '000801'),
    (6401, 'frmQryCWExpenseTotal', '其他费用汇总表', 1, '000801'),
    (6402, 'frmQryCWInComeDetail', '其他收入明细表', 1, '000801'),
    (6403, 'frmQryCWInComeTotal', '其他收入单汇总表', 1, '000801'),
    (6404, 'frmQryExpenseDetail', '费用明细', 1, '000907'),
    (6405, 'frmQryExpenseTotal', '费用汇总表', 1, '000907'),
    (6406, 'frmQryInComeDetail', '其他收入单明细', 1, '000907'),
    (6407, 'frmQryInComeTotal', '其他收入汇总', 1, '000907'),
    (6408, 'frmQryAccountTotal', '现金银行汇总表', 1, '0009'),
    (6409, 'frmQryAccountDetail', '现金银行明细表', 1, '0009');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmQryCWExpenseDetail', 'Other-Expense Bill  list'), ('frmQryCWExpenseTotal', 'Other-Expense Bill  summary'),
             ('frmQryCWInComeDetail', 'Other-Income Bill list'), ('frmQryCWInComeTotal', 'Other-Income Bill summary'),
             ('frmQryExpenseDetail', 'Expense list'), ('frmQryExpenseTotal', 'Expense summary'),
             ('frmQryInComeDetail', 'Other-income list'), ('frmQryInComeTotal', 'Other-income summary'),
             ('frmQryAccountTotal', 'Cash & Bank summary'), ('frmQryAccountDetail', 'Cash & Bank list'))
    AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
