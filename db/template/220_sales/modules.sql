-- The sales order and the sales return: one main row each in both catalogues
-- under the same ModuleId.
INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES
    ('frmSaleOrder', '销售订单', 1),
    ('frmSaleReturnOrder', '销售退回单', 1);
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain)
SELECT ModuleId, ModuleNo, e.Name, IsMain FROM XTModule
JOIN (VALUES ('frmSaleOrder', 'Sales Order'), ('frmSaleReturnOrder', 'Sales Return')) AS e(No, Name)
    ON e.No = ModuleNo;
SELECT setval(pg_get_serial_sequence('xtmodulee', 'moduleid'), (SELECT max(ModuleId) FROM XTModuleE));
