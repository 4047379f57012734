-- The sales order and the sales return, one main row each in both catalogues
-- under the same fixed ModuleId (this file's ids are 2200 to 2299), granted
-- under sales, whose kinds of right include the settlement boxes (bGoods,
-- bMoney, bGoodsNMoney).
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (2200, 'frmSaleOrder', '销售订单', 1, '0004'),
    (2201, 'frmSaleReturnOrder', '销售退回单', 1, '0004');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT ModuleId, ModuleNo, e.Name, IsMain, AutoCode FROM XTModule
JOIN (VALUES ('frmSaleOrder', 'Sales Order'), ('frmSaleReturnOrder', 'Sales Return')) AS e(No, Name)
    ON e.No = ModuleNo;
