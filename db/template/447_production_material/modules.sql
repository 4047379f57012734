-- The three windows with rights of their own (this folder's ids: 4470 to
-- 4479): the issue and return notes under the warehouse's material group,
-- the receipt under production; both groups' kinds reach 反审核. The
-- pickers carry none.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (4470, 'frmSCTakeMaterial', '领料单', 1, '000501'),
    (4471, 'frmReturnMaterial', '退料单', 1, '000501'),
    (4472, 'frmSCInStoreOrder', '生产验收入库单', 1, '0006');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmSCTakeMaterial', 'Taken-material Bill'), ('frmReturnMaterial', 'Returned-material  Bill'),
             ('frmSCInStoreOrder', 'Manufacture Stock-in')) AS e(ModuleNo, Name)
    ON e.ModuleNo = m.ModuleNo;
