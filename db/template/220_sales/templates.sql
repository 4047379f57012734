-- Default print templates of the sales order and the sales return.
SELECT AddDefaultTradeReport('frmSaleOrder', '{销售订单|Sales Order}',
                             '{发货日期|Delivery Date:} [frDBDataSet2.DeliveryDate]',
                             '{客户|Client:} [frDBDataSet2.ClientName]', '{订货仓库|Warehouse:} [frDBDataSet2.StoreName]');
SELECT AddDefaultTradeReport('frmSaleReturnOrder', '{销售退回单|Sales Return Order}',
                             '{订单号|Order No:} [frDBDataSet2.ReturnOrderNo]',
                             '{客户|Client:} [frDBDataSet2.ClientName]', '{仓库|Warehouse:} [frDBDataSet2.StoreName]');
