-- The opening-stock window with rights of its own, one main row in both
-- catalogues under the same ModuleId.
INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('frmInitStoreGoods', '初始化库存商品录入', 1);
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain)
SELECT ModuleId, ModuleNo, 'Input begining stock', IsMain FROM XTModule WHERE ModuleNo = 'frmInitStoreGoods';
SELECT setval(pg_get_serial_sequence('xtmodulee', 'moduleid'), (SELECT max(ModuleId) FROM XTModuleE));
