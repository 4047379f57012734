-- The purchase order and the purchase return: one main row each in both
-- catalogues under the same ModuleId.
INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES
    ('frmBuyOrder', '进货订单', 1),
    ('frmBuyReturnOrder', '进货退回单', 1);
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain)
SELECT ModuleId, ModuleNo, e.Name, IsMain FROM XTModule
JOIN (VALUES ('frmBuyOrder', 'Purchase Order'), ('frmBuyReturnOrder', 'Purchase Return')) AS e(No, Name)
    ON e.No = ModuleNo;
SELECT setval(pg_get_serial_sequence('xtmodulee', 'moduleid'), (SELECT max(ModuleId) FROM XTModuleE));
