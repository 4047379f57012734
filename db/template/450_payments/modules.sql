-- The payment and expense windows with rights of their own, one main row in both
-- catalogues under fixed ModuleIds (this file's ids are 600 to 649); the
-- pick dialogs follow the window that opens them.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (600, 'frmJHPay', '进货付款单', 1, '0003'),
    (601, 'frmXSPay', '销售收款单', 1, '0004'),
    (602, 'frmJHExpense', '进货费用单', 1, '0003'),
    (603, 'frmXSExpense', '销售费用单', 1, '0004');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmJHPay', 'Supplier payment'), ('frmXSPay', 'Client receipt'), ('frmJHExpense', 'Purchase expense bill'),
             ('frmXSExpense', 'Sales expense bill')) AS e(ModuleNo, Name)
    ON e.ModuleNo = m.ModuleNo;
