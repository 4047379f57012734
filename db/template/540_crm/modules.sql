-- Client-relations windows with rights of their own, one main row in both
-- catalogues under fixed ModuleIds (this file's ids are 5400 to 5499),
-- granted under the client-relations group.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (5400, 'frmKHBaseData', '客户基础数据', 1, '0007'),
    (5401, 'frmShareClient', '共享客户资料', 1, '0007'),
    (5402, 'frmMoveClient', '转移客户资料', 1, '0007'),
    (5403, 'frmClientManage', '客户进程管理', 1, '0007');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmKHBaseData', 'Cient Bisic Data'), ('frmShareClient', 'Share Client Data'),
             ('frmMoveClient', 'Transfer Client Data'), ('frmClientManage', 'Client Management'))
     AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
