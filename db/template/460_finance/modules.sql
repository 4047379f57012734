-- The cash and bank documents with rights of their own, one main row in
-- both catalogues under fixed ModuleIds (this file's ids are 4600 to 4699),
-- granted under the finance group; the pickers follow the window that opens
-- them.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (4600, 'frmCWExpense', '其他费用单', 1, '0008'),
    (4601, 'frmCWIncome', '其他收入单', 1, '0008'),
    (4602, 'frmCWBank', '银行存取款', 1, '0008');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmCWExpense', 'Other-Expense Bill'), ('frmCWIncome', 'Other-Income Bill'),
             ('frmCWBank', 'Saving & Drawing')) AS e(ModuleNo, Name)
    ON e.ModuleNo = m.ModuleNo;
