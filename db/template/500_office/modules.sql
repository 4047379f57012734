-- Office windows with rights of their own, one main row in both catalogues
-- under fixed ModuleIds (this file's ids are 5000 to 5099): the bulletin
-- board and memos under the tools group, the send under OA management.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (5000, 'frmAfficheInfo', '公告栏', 1, '0011'),
    (5001, 'frmFZMemory', '备忘录', 1, '0011'),
    (5002, 'frmOASend', 'OA信息发送', 1, '001101');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmAfficheInfo', 'Bulletin Board'), ('frmFZMemory', 'Personal Memorandum'), ('frmOASend', 'OA Msg'))
     AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
