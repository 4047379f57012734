-- Master-data windows with rights of their own, one main row each in both
-- catalogues under the same ModuleId. The goods list's rights also govern
-- adding and editing goods in the goods picker.
INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES
    ('frmGoodsInfo', '商品资料', 1),
    ('frmGoodsType', '商品类别', 1),
    ('frmBrandInfo', '品牌资料', 1);
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain)
SELECT ModuleId, ModuleNo, e.Name, IsMain FROM XTModule
JOIN (VALUES ('frmGoodsInfo', 'Goods'), ('frmGoodsType', 'Goods Type'), ('frmBrandInfo', 'Brand')) AS e(No, Name)
    ON e.No = ModuleNo;
SELECT setval(pg_get_serial_sequence('xtmodulee', 'moduleid'), (SELECT max(ModuleId) FROM XTModuleE));
