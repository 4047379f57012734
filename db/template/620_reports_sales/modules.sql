-- The sales queries in both catalogues under fixed ModuleIds (this file's
-- ids are 740 to 779), each granted under the report group of its menu.
CREATE TEMP TABLE sales_modules (ModuleId integer, ModuleNo citext, Zh citext, En citext, AutoCode citext);
INSERT INTO sales_modules VALUES
    (740, 'frmQryXSOrderTatol', '销售订单汇总', 'Sales order summary', '000401'),
    (741, 'frmQryXSOrderDetail', '销售订单明细表', 'Sales order list', '000401'),
    (742, 'frmQryXSReOrderTotal', '销售退回汇总表', 'Sales return order summary', '000401'),
    (743, 'frmQryXSReOrderDetail', '销售退回明细表', 'Sales return order list', '000401'),
    (744, 'frmQryXSExpenseTotal', '销售费用汇总表', 'Sales expense bill summary', '000401'),
    (745, 'frmQryXSExpenseDetail', '销售费用明细表', 'Sales expense bill list', '000401'),
    (746, 'frmQryXSReceiveTotal', '销售收款汇总表', 'Gathering bill summary', '000401'),
    (747, 'frmQryXSReceiveDetail', '销售收款明细表', 'Gathering bill list', '000401'),
    (748, 'frmQryCKXSCheckTotal', '销售出库汇总表', 'Sales bill summary', '000401'),
    (749, 'frmQryCKXSCheckDetail', '销售出库明细表', 'Sales bill list', '000401'),
    (750, 'frmQryCKXSClientTotal', '客户销售汇总表', 'Client sales summary', '000902'),
    (751, 'frmQryCKXSClientDetail', '客户销售明细表', 'Client sales list', '000902'),
    (752, 'frmQryCKXSGoodsTotal', '商品销售汇总表', 'Goods sales summary', '000902'),
    (753, 'frmQryCKXSGoodsDetail', '商品销售明细表', 'Goods sales list', '000902'),
    (754, 'frmQryCKXSEmployeeTotal', '业务员销售汇总表', 'Seller sales summary', '000902'),
    (755, 'frmQryCKXSEmployeeDetail', '业务员销售明细表', 'Seller sales list', '000902'),
    (756, 'frmQryCKXSGoodsTypeTotal', '商品类别销售汇总表', 'Goods type sales summary', '000902'),
    (757, 'frmQryCKXSStoreTotal', '仓库销售汇总表', 'Warehouse sales summary', '000902'),
    (758, 'frmQryXSMLClientTotal', '客户销售毛利汇总表', 'Client sales gross profit summary', '000904'),
    (759, 'frmQryXSMLGoosTotal', '商品销售毛利汇总表', 'Goods sales gross profit summary', '000904'),
    (760, 'frmQryXSMLOrderDetail', '销售按单毛利', 'Per business sales gross profit bill', '000904'),
    (761, 'frmQryXSMLDetail', '销售毛利明细表', 'Sales gross profit list', '000904'),
    (762, 'frmQryXSOrderFinish', '销售订单完成情况表', 'State of sales order summary', '000906'),
    (763, 'frmQryXSReOrderFinish', '销售退回订单完成情况', 'State of sales return order summary', '000906'),
    (764, 'frmQryCKXSMonthTotal', '销售月报表', 'Monthly sales summary', '0009'),
    (765, 'frmQryXSZSTotal', '滞销商品统计表', 'Unsalable goods summary', '0009'),
    (766, 'frmQryNewGoodsTotal', '新商品进销存统计', 'New goods Purchase-Sale-Store integrative bill', '0009'),
    (767, 'frmQryMBSaleTotal', '手机端销售汇总表', 'Sales summery', '001001');
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT ModuleId, ModuleNo, Zh, 1, AutoCode FROM sales_modules;
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT ModuleId, ModuleNo, En, 1, AutoCode FROM sales_modules;
DROP TABLE sales_modules;
