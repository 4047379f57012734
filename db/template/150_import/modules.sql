-- The import wizard's rights, under the master-data group.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (850, 'frmImportBaseInfo', '基础资料导入', 1, '0001');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT ModuleId, ModuleNo, 'Import Basic Data', IsMain, AutoCode FROM XTModule WHERE ModuleNo = 'frmImportBaseInfo';
