-- Master-data windows with rights of their own, one main row each in both
-- catalogues under the same fixed ModuleId (this file's ids are 100 to 199).
-- The goods list's rights also govern adding and editing goods in the goods
-- picker.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (100, 'frmGoodsInfo', '商品资料', 1, '0001'),
    (101, 'frmGoodsType', '商品类别', 1, '000101'),
    (102, 'frmBrandInfo', '品牌资料', 1, '000101');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT ModuleId, ModuleNo, e.Name, IsMain, AutoCode FROM XTModule
JOIN (VALUES ('frmGoodsInfo', 'Goods'), ('frmGoodsType', 'Goods Type'), ('frmBrandInfo', 'Brand')) AS e(No, Name)
    ON e.No = ModuleNo;
