-- The hand-held terminals' print server and the mobile client's settings
-- with rights of their own, in both catalogues under fixed ModuleIds (this
-- file's ids are 520 to 529), granted under the menus that open them.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (520, 'frmPDAPrint2', 'PDA打印', 1, '0010'),
    (521, 'frmMobileSet', '手机端参数设置', 1, '001001');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmPDAPrint2', 'PDA Print'), ('frmMobileSet', 'Mobile Settings')) AS e(ModuleNo, Name)
    ON e.ModuleNo = m.ModuleNo;
