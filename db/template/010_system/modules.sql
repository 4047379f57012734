-- The windows with rights of their own, one main row each in both catalogues
-- (same ModuleId, so a right holds in either build). Every window opened from
-- the menu adds its row here.
INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES
    ('frmSQLMade', 'SQL语句编辑器', 1),
    ('frmSetColumns', '模块列设置', 1),
    ('frmCreateUpgrade', '制作升级文件', 1);
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain)
SELECT ModuleId, ModuleNo,
       CASE ModuleNo WHEN 'frmSQLMade' THEN 'SQL Editor'
                     WHEN 'frmSetColumns' THEN 'Module Columns'
                     ELSE 'Make Upgrade Files' END,
       IsMain
FROM XTModule WHERE ModuleNo IN ('frmSQLMade', 'frmSetColumns', 'frmCreateUpgrade');

-- Pseudo-modules: granted like windows, each standing for a permission. The
-- English catalogue carries the same ModuleId, so rights hold in both builds.
INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES
    ('CostPriceView', '查看成本价', 1),
    ('SeeShopMoney', '查看零售店营业额', 1),
    ('SeeMonthMoney', '查看本月经营数据', 1);
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain)
SELECT ModuleId, ModuleNo,
       CASE ModuleNo WHEN 'CostPriceView' THEN 'View cost price'
                     WHEN 'SeeShopMoney' THEN 'View shop takings'
                     ELSE 'View monthly figures' END,
       IsMain
FROM XTModule WHERE ModuleNo IN ('CostPriceView', 'SeeShopMoney', 'SeeMonthMoney');
SELECT setval(pg_get_serial_sequence('xtmodulee', 'moduleid'), (SELECT max(ModuleId) FROM XTModuleE));
