-- The purchase order and the purchase return, one main row each in both
-- catalogues under the same fixed ModuleId (this file's ids are 2100 to 2199),
-- granted under purchasing, whose kinds of right include the settlement
-- boxes (bGoods, bMoney, bGoodsNMoney).
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (2100, 'frmBuyOrder', '进货订单', 1, '0003'),
    (2101, 'frmBuyReturnOrder', '进货退回单', 1, '0003');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT ModuleId, ModuleNo, e.Name, IsMain, AutoCode FROM XTModule
JOIN (VALUES ('frmBuyOrder', 'Purchase Order'), ('frmBuyReturnOrder', 'Purchase Return')) AS e(No, Name)
    ON e.No = ModuleNo;
