-- Default print templates of the front-desk queries, made from the grid
-- columns of their stored SQL (so after it).
SELECT AddDefaultQueryReport(CAST(m.ModuleNo AS citext), CAST(m.DataNo AS citext), CAST(m.Title AS citext))
FROM (VALUES ('frmQryQTXSGoodsDetail', 'SQLQryQTXSGoodsDetail', '前台销售明细表'),
             ('frmQryQTXSGoodsTotal', 'SQLQryQTXSGoodsTotal', '前台按商品销售汇总表'),
             ('frmQryQTXSCashierDetail', 'SQLQryQTXSCashierDetail', '前台收银员收款明细表'),
             ('frmQryQTXSCashierTotal', 'SQLQryQTXSCashierTotal', '前台收银员收银汇总表'),
             ('frmQryQTXSEmployeeDetail', 'SQLQryQTXSEmployeeDetail', '前台导购员销售明细表'),
             ('frmQryQTXSEmployeeTotal', 'SQLQryQTXSEmployeeTotal', '前台按导购员销售汇总'),
             ('frmQryQTXSShopTemDetail', 'SqlQryQTXSShopTemDetail', '前台柜组销售明细表'),
             ('frmQryQTXSShopTemTotal', 'SqlQryQTXSShopTemTotal', '前台柜组销售汇总表'),
             ('frmQryCardsDetail', 'SqlQryQTCarddetail', '会员卡/储值卡消费明细表'),
             ('frmQryQTCardTotal', 'SqlQryQTCardTotal', '会员卡/储值卡销售汇总表'),
             ('frmQryCardsTotal', 'SqlQryQTCardsTotal', '卡类积分情况表'),
             ('frmQryQTOverTotal', 'SQLQryQTOverTotal', '前台收银员取款汇总表'),
             ('frmQryShopSaleT', 'SQLQryShopSaleT', '零售店销售汇总表'),
             ('frmQryQTDay', 'SqlQryQTDay', '前台商品类别销售汇总表'),
             ('frmQryLayBy', 'SQLQryQryLayBy', 'Layby 汇总表')) AS m(ModuleNo, DataNo, Title);
