-- The warehouse queries in both catalogues under fixed ModuleIds (this
-- file's ids are 700 to 799), each granted under the report group of its
-- menu.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (700, 'frmQryAllOrderMsg', '单据汇总信息', 1, '0009'),
    (701, 'frmQryCKCurrStoreDetail', '库存明细表', 1, '0005'),
    (702, 'frmQryCKGoodsLack', '库存不足报警', 1, '000903'),
    (703, 'frmQryCKOverTotal', '库存积压报警', 1, '000903'),
    (704, 'frmQryCKTotal', '仓库出入库汇总表', 1, '000903'),
    (705, 'frmQryCKDetail', '库存收发明细表', 1, '000903');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmQryAllOrderMsg', 'Bill report'), ('frmQryCKCurrStoreDetail', 'Current stock list'),
             ('frmQryCKGoodsLack', 'Stock lack alarm'), ('frmQryCKOverTotal', 'Over stock alarm'),
             ('frmQryCKTotal', 'Warehouse in-and-out summary'), ('frmQryCKDetail', 'Warehouse in-and-out list'))
    AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
