-- The windows with rights of their own, one main row each in both catalogues
-- under the same fixed ModuleId (so a right holds in either build and through
-- upgrades), with the rights group they are granted under. Every window
-- opened from the menu adds its row here; this file's ids are 1 to 99.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (1, 'frmSQLMade', 'SQL语句编辑器', 1, '001201'),
    (2, 'frmSetColumns', '模块列设置', 1, '0012'),
    (3, 'frmCreateUpgrade', '制作升级文件', 1, '001201'),
    (7, 'frmUserInfo', '操作员资料', 1, '0012'),
    (8, 'frmOrgan', '本单位信息', 1, '0001');

-- Pseudo-modules: granted like windows, each standing for a permission.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (4, 'CostPriceView', '查看成本价', 1, '0012'),
    (5, 'SeeShopMoney', '查看零售店营业额', 1, '0012'),
    (6, 'SeeMonthMoney', '查看本月经营数据', 1, '0012');

INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmSQLMade', 'SQL Editor'), ('frmSetColumns', 'Module Columns'),
             ('frmCreateUpgrade', 'Make Upgrade Files'), ('frmUserInfo', 'Operators'),
             ('frmOrgan', 'Company Information'), ('CostPriceView', 'View cost price'),
             ('SeeShopMoney', 'View shop takings'), ('SeeMonthMoney', 'View monthly figures'))
    AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
