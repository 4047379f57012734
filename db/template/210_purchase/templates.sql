-- Default print templates of the purchase order and the purchase return.
SELECT AddDefaultTradeReport('frmBuyOrder', '{进货订单|Purchase Order}',
                             '{收货日期|Receipt Date:} [frDBDataSet2.DeliveryDate]',
                             '{供应商|Supplier:} [frDBDataSet2.SupplierName]', '{订货仓库|Warehouse:} [frDBDataSet2.StoreName]');
SELECT AddDefaultTradeReport('frmBuyReturnOrder', '{进货退回单|Purchase Return Order}',
                             '{订单号|Order No:} [frDBDataSet2.ReturnOrderNo]',
                             '{供应商|Supplier:} [frDBDataSet2.SupplierName]', '{仓库|Warehouse:} [frDBDataSet2.StoreName]');
