-- Master-data windows with rights of their own, one main row each in both
-- catalogues under the same ModuleId. The goods list's rights also govern
-- adding and editing goods in the goods picker.
INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES
    ('frmGoodsInfo', '商品资料', 1);
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain)
SELECT ModuleId, ModuleNo, 'Goods', IsMain FROM XTModule WHERE ModuleNo = 'frmGoodsInfo';
SELECT setval(pg_get_serial_sequence('xtmodulee', 'moduleid'), (SELECT max(ModuleId) FROM XTModuleE));
