-- The front-desk queries in both catalogues (ids 5520 to 5539), granted
-- under the front-desk report group.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT v.Id, v.No, v.Zh, 1, '000910' FROM (VALUES
    (5520, 'frmQryQTXSGoodsDetail', '前台销售明细表'), (5521, 'frmQryQTXSGoodsTotal', '前台按商品销售汇总表'),
    (5522, 'frmQryQTXSCashierDetail', '前台收银员收款明细表'), (5523, 'frmQryQTXSCashierTotal', '前台收银员收银汇总表'),
    (5524, 'frmQryQTXSEmployeeDetail', '前台导购员销售明细表'), (5525, 'frmQryQTXSEmployeeTotal', '前台按导购员销售汇总'),
    (5526, 'frmQryQTXSShopTemDetail', '前台柜组销售明细表'), (5527, 'frmQryQTXSShopTemTotal', '前台柜组销售汇总表'),
    (5528, 'frmQryCardsDetail', '会员卡/储值卡消费明细表'), (5529, 'frmQryQTCardTotal', '会员卡/储值卡销售汇总表'),
    (5530, 'frmQryCardsTotal', '卡类积分情况表'), (5531, 'frmQryQTOverTotal', '前台收银员取款汇总表'),
    (5532, 'frmQryShopSaleT', '零售店销售汇总表'), (5533, 'frmQryQTDay', '前台商品类别销售汇总表'),
    (5534, 'frmQryLayBy', 'Layby 汇总表')) AS v(Id, No, Zh);
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.En, m.IsMain, m.AutoCode
FROM XTModule m JOIN (VALUES
    ('frmQryQTXSGoodsDetail', 'Goods retail sales list'), ('frmQryQTXSGoodsTotal', 'Goods retail sales summary'),
    ('frmQryQTXSCashierDetail', 'Cashier sales  list'), ('frmQryQTXSCashierTotal', 'Cashier sales summary'),
    ('frmQryQTXSEmployeeDetail', 'Guide sales list'), ('frmQryQTXSEmployeeTotal', 'Guide sales summary'),
    ('frmQryQTXSShopTemDetail', 'Shelves sals list'), ('frmQryQTXSShopTemTotal', 'Shelves sals summary'),
    ('frmQryCardsDetail', 'Sales by member cards list'), ('frmQryQTCardTotal', 'Sales by member cards summary'),
    ('frmQryCardsTotal', 'Total consumption summery'), ('frmQryQTOverTotal', 'Cashier take cash summary'),
    ('frmQryShopSaleT', 'Shop sales summary'), ('frmQryQTDay', 'Goods type sales  summary'),
    ('frmQryLayBy', 'LayBy bill summary')) AS e(No, En) ON e.No = m.ModuleNo;
