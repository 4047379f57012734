-- The opening-stock window with rights of its own, one main row in both
-- catalogues under the same fixed ModuleId (this file's ids are 400 to 499),
-- granted under 仓库管理.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
VALUES (400, 'frmInitStoreGoods', '初始化库存商品录入', 1, '0005');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT ModuleId, ModuleNo, 'Input begining stock', IsMain, AutoCode FROM XTModule WHERE ModuleNo = 'frmInitStoreGoods';
