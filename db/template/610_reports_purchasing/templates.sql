-- The purchasing queries' default print templates, made from the grid
-- columns of their stored SQL (so after it).
SELECT AddDefaultQueryReport(CAST(m.ModuleNo AS citext), CAST(m.DataNo AS citext), CAST(m.Title AS citext))
FROM (VALUES ('frmQryJHOrderDetail', 'SQLQryJHOrderDetail', '进货订单明细表'),
             ('frmQryJHOrderTotal', 'SQLQryJHOrderTotal', '进货订单汇总表'),
             ('frmQryJHReturnOrderDetail', 'SQLQryJHReturnOrderDetail', '采购退回单明细表'),
             ('frmQryJHReOederTatol', 'SQLQryJHReOrderTotal', '采购退回总表'),
             ('frmQryJHExpenseDetail', 'SQLQryJHExpenseDetail', '采购费用明细表'),
             ('frmQryJHExpenseTotal', 'SQLQryJHExpenseTotal', '采购费用汇总表'),
             ('frmQryJHPayDetail', 'SQLQryJHPayDetail', '采购付款明细表'),
             ('frmQryJHPayTotal', 'SQLQryJHPayTotal', '采购付款汇总表'),
             ('frmQryCKJHCheckDetail', 'SQLQryCKJHCheckDetail', '采购入库明细表'),
             ('frmQryCKJHCheckTotal', 'SQLQryCKJHCheckTotal', '采购入库汇总表'),
             ('frmQryCKSupplierDetail', 'SQLQryCKSupplierDetail', '供应商供货明细表'),
             ('frmQryCKSupplierTotal', 'SQLQryCKSupplierTotal', '供应商供货汇总表'),
             ('frmQryCKGoodsDetail', 'SQLQryCKGoodsDetail', '商品采购明细表'),
             ('frmQryCKGoodsTotal', 'SQLQryCKGoodsTotal', '商品采购汇总表'),
             ('frmQryCKEmployeeDetail', 'SQLQryCKEmployeeDetail', '业务员采购明细表'),
             ('frmQryCKEmployeeTotal', 'SQLQryCKEmployeeTotal', '业务员采购汇总表'),
             ('frmQryCKGoodsTypeTotal', 'SQLQryCKGoodsTypeTotal', '商品类别汇总表'),
             ('frmQryCKJHStoreTotal', 'SQLQryCKJHStoreTotal', '仓库采购汇总表'),
             ('frmQryJHOrderFinish', 'SQLQryJHOrderFinish', '采购订单完成情况表'),
             ('frmQryJHReOrderFinish', 'SqyQryJHReOrderFinish', '采购退货订单完成情况'),
             ('frmMBQryJHTotal', 'SQLQryCKJHCheckTotal', '手机端采购汇总')) AS m(ModuleNo, DataNo, Title);
