-- The purchasing queries in both catalogues under fixed ModuleIds (this
-- file's ids are 710 to 739), each granted under the report group of the
-- menu that first offers it.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (710, 'frmQryJHOrderDetail', '进货订单明细表', 1, '000301'),
    (711, 'frmQryJHOrderTotal', '进货订单汇总表', 1, '000301'),
    (712, 'frmQryJHReturnOrderDetail', '采购退回单明细表', 1, '000301'),
    (713, 'frmQryJHReOederTatol', '采购退回总表', 1, '000301'),
    (714, 'frmQryJHExpenseDetail', '采购费用明细表', 1, '000301'),
    (715, 'frmQryJHExpenseTotal', '采购费用汇总表', 1, '000301'),
    (716, 'frmQryJHPayDetail', '采购付款明细表', 1, '000301'),
    (717, 'frmQryJHPayTotal', '采购付款汇总表', 1, '000301'),
    (718, 'frmQryCKJHCheckDetail', '采购入库明细表', 1, '000301'),
    (719, 'frmQryCKJHCheckTotal', '采购入库汇总表', 1, '000301'),
    (720, 'frmQryCKSupplierDetail', '供应商供货明细表', 1, '000901'),
    (721, 'frmQryCKSupplierTotal', '供应商供货汇总表', 1, '000901'),
    (722, 'frmQryCKGoodsDetail', '商品采购明细表', 1, '000901'),
    (723, 'frmQryCKGoodsTotal', '商品采购汇总表', 1, '000901'),
    (724, 'frmQryCKEmployeeDetail', '业务员采购明细表', 1, '000901'),
    (725, 'frmQryCKEmployeeTotal', '业务员采购汇总表', 1, '000901'),
    (726, 'frmQryCKGoodsTypeTotal', '商品类别汇总表', 1, '000901'),
    (727, 'frmQryCKJHStoreTotal', '仓库采购汇总表', 1, '000901'),
    (728, 'frmQryJHOrderFinish', '采购订单完成情况表', 1, '000906'),
    (729, 'frmQryJHReOrderFinish', '采购退货订单完成情况', 1, '000906'),
    (730, 'frmMBQryJHTotal', '手机端采购汇总', 1, '001001');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmQryJHOrderDetail', 'Purchase order list'), ('frmQryJHOrderTotal', 'Purchase order summary'),
             ('frmQryJHReturnOrderDetail', 'Purchase return order list'),
             ('frmQryJHReOederTatol', 'Purchase return order summary'),
             ('frmQryJHExpenseDetail', 'Purchase expense bill list'),
             ('frmQryJHExpenseTotal', 'Purchase expense bill summary'), ('frmQryJHPayDetail', 'Payment bill list'),
             ('frmQryJHPayTotal', 'Payment bill sumammary'), ('frmQryCKJHCheckDetail', 'Purchase bill  list'),
             ('frmQryCKJHCheckTotal', 'Purchase bill  summary'), ('frmQryCKSupplierDetail', 'Supplier purchase list'),
             ('frmQryCKSupplierTotal', 'Supplier purchase summary'), ('frmQryCKGoodsDetail', 'Goods Purchase list'),
             ('frmQryCKGoodsTotal', 'Goods purchase summary'), ('frmQryCKEmployeeDetail', 'Seller purchase list'),
             ('frmQryCKEmployeeTotal', 'Seller purchase summary '),
             ('frmQryCKGoodsTypeTotal', 'Goods type purchase  summary'),
             ('frmQryCKJHStoreTotal', 'Warehouse purchase summary '),
             ('frmQryJHOrderFinish', 'State of purchase order  summary'),
             ('frmQryJHReOrderFinish', 'State of purchase return order  summary'),
             ('frmMBQryJHTotal', 'Purchase summery'))
    AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
