-- Stored SQL of the till-sale viewer, its picker, the shift log and the
-- day-end's negative-stock list, both builds.

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLQTSaleOrder', '前台零售单', '单据', 1,
     $sql$select a.OrderNo, a.OrderDate, a.Operator, a.ShopNo, p.ShopName, a.StoreNo, s.StoreName, a.Amount, a.RealAmount, a.CashierNo, c.CashierName, a.EmployeeNo, e.EmployeeName, a.CardsCode as CardCode, a.AdjustAmount, a.Memo, coalesce(a.TotalFlag, 0) as TotalFlag, a.CardsCode, a.DisAmount, a.CashAmount, a.CardAmount, a.BankCardAmount, a.Card1Amount, a.LayByFlag, a.Deposit, a.Balance from QTSaleORder a left join QTShop p on p.ShopNo = a.ShopNo left join JBStore s on s.StoreNo = a.StoreNo left join QTCashier c on c.CashierNo = a.CashierNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLQTSaleOrderDetail', '前台零售单明细', '单据', 1,
     $sql$select d.OrderNo, d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, d.Quantity, d.Price, d.Discount, d.DisAmount, d.Amount, d.Memo, d.ShopTemNo, d.OrigPrice, d.CKPrice, d.CKAmount from QTSaleORderDetail d left join JBGoods g on g.GoodsNo = d.GoodsNo$sql$),
    ('SQLSelectQTSaleOrder', '选择前台零售单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, p.ShopName, s.StoreName, c.CashierName, e.EmployeeName, a.Amount, a.RealAmount, a.AdjustAmount, coalesce(a.TotalFlag, 0) as TotalFlag, a.Memo from QTSaleORder a left join QTShop p on p.ShopNo = a.ShopNo left join JBStore s on s.StoreNo = a.StoreNo left join QTCashier c on c.CashierNo = a.CashierNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLSelectQTSaleOrderDetail', '选择前台零售单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, g.GoodsCode, g.GoodsName, d.Quantity, d.Price, d.Amount from QTSaleORderDetail d left join JBGoods g on g.GoodsNo = d.GoodsNo$sql$),
    ('SQLQTSaleCheck', '零售数据检查', '基本资料', 1,
     $sql$select * from QTSaleCheckList()$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, e.DataType, d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLQTSaleOrder', 'Front-POS bill', 'Bill'),
             ('SQLQTSaleOrderDetail', 'Front-POS bill lines', 'Bill'),
             ('SQLSelectQTSaleOrder', 'Choose Front-POS bill', 'Choose Data'),
             ('SQLSelectQTSaleOrderDetail', 'Choose Front-POS bill lines', 'Choose Data'),
             ('SQLQTSaleCheck', 'Minus goods list', 'Basic Data'))
     AS e(DataNo, Name, DataType) ON e.DataNo = d.DataNo;

CREATE TEMP TABLE QTDayEndFields (DataNo citext, SerialNo integer, Field citext, Zh citext, En citext,
                                  Width integer, Visible smallint, KeyFlag smallint);
INSERT INTO QTDayEndFields VALUES
    ('SQLQTSaleOrder', 1, 'OrderNo', '单号', 'Bill No', 120, 1, 1),
    ('SQLQTSaleOrderDetail', 1, 'OrderNo', '单号', 'Bill No', 100, 0, 1),
    ('SQLQTSaleOrderDetail', 2, 'SerialNo', '行号', 'Line', 40, 0, 0),
    ('SQLQTSaleOrderDetail', 3, 'GoodsCode', '商品编号', 'Goods code', 90, 1, 0),
    ('SQLQTSaleOrderDetail', 4, 'GoodsName', '商品名称', 'Goods name', 160, 1, 0),
    ('SQLQTSaleOrderDetail', 5, 'Model', '规格', 'Model', 80, 1, 0),
    ('SQLQTSaleOrderDetail', 6, 'BaseUnit', '单位', 'Unit', 50, 1, 0),
    ('SQLQTSaleOrderDetail', 7, 'Quantity', '数量', 'Quantity', 70, 1, 0),
    ('SQLQTSaleOrderDetail', 8, 'Price', '单价', 'Price', 70, 1, 0),
    ('SQLQTSaleOrderDetail', 9, 'Discount', '折扣(%)', 'Discount(%)', 60, 1, 0),
    ('SQLQTSaleOrderDetail', 10, 'DisAmount', '优惠金额', 'Discount amount', 80, 1, 0),
    ('SQLQTSaleOrderDetail', 11, 'Amount', '金额', 'Amount', 90, 1, 0),
    ('SQLQTSaleOrderDetail', 12, 'Memo', '备注', 'Memo', 140, 1, 0),
    ('SQLQTSaleOrderDetail', 13, 'ShopTemNo', '柜组', 'Shelf', 60, 0, 0),
    ('SQLQTSaleOrderDetail', 14, 'OrigPrice', '原价', 'Original price', 70, 0, 0),
    ('SQLQTSaleOrderDetail', 15, 'CKPrice', '成本价', 'Cost price', 70, 0, 0),
    ('SQLQTSaleOrderDetail', 16, 'CKAmount', '成本金额', 'Cost amount', 80, 0, 0),
    ('SQLSelectQTSaleOrder', 1, 'OrderNo', '单号', 'Bill No', 120, 1, 1),
    ('SQLSelectQTSaleOrder', 2, 'OrderDate', '日期', 'Date', 130, 1, 0),
    ('SQLSelectQTSaleOrder', 3, 'ShopName', '零售店', 'Shop', 110, 1, 0),
    ('SQLSelectQTSaleOrder', 4, 'StoreName', '仓库', 'Warehouse', 100, 1, 0),
    ('SQLSelectQTSaleOrder', 5, 'CashierName', '收银员', 'Cashier', 80, 1, 0),
    ('SQLSelectQTSaleOrder', 6, 'EmployeeName', '导购员', 'Shopping guide', 80, 1, 0),
    ('SQLSelectQTSaleOrder', 7, 'Amount', '总金额', 'Total', 90, 1, 0),
    ('SQLSelectQTSaleOrder', 8, 'RealAmount', '应收金额', 'Amount due', 90, 1, 0),
    ('SQLSelectQTSaleOrder', 9, 'AdjustAmount', '抹零金额', 'Rounding', 70, 1, 0),
    ('SQLSelectQTSaleOrder', 10, 'TotalFlag', '是否日结', 'Balanced', 60, 1, 0),
    ('SQLSelectQTSaleOrderDetail', 1, 'OrderNo', '单号', 'Bill No', 100, 0, 1),
    ('SQLSelectQTSaleOrderDetail', 2, 'GoodsCode', '商品编号', 'Goods code', 90, 1, 0),
    ('SQLSelectQTSaleOrderDetail', 3, 'GoodsName', '商品名称', 'Goods name', 160, 1, 0),
    ('SQLSelectQTSaleOrderDetail', 4, 'Quantity', '数量', 'Quantity', 70, 1, 0),
    ('SQLSelectQTSaleOrderDetail', 5, 'Price', '单价', 'Price', 70, 1, 0),
    ('SQLSelectQTSaleOrderDetail', 6, 'Amount', '金额', 'Amount', 90, 1, 0),
    ('SQLQTSaleCheck', 1, 'StoreCode', '仓库编号', 'Warehouse code', 80, 0, 0),
    ('SQLQTSaleCheck', 2, 'StoreName', '仓库名称', 'Warehouse', 110, 1, 0),
    ('SQLQTSaleCheck', 3, 'GoodsCode', '商品编号', 'Goods code', 90, 1, 0),
    ('SQLQTSaleCheck', 4, 'GoodsName', '商品名称', 'Goods name', 160, 1, 0),
    ('SQLQTSaleCheck', 5, 'Model', '规格', 'Model', 80, 1, 0),
    ('SQLQTSaleCheck', 6, 'BaseUnit', '单位', 'Unit', 50, 1, 0),
    ('SQLQTSaleCheck', 7, 'QTQuantity', '零售数量', 'POS quantity', 80, 1, 0),
    ('SQLQTSaleCheck', 8, 'STQuantity', '库存数量', 'Stock quantity', 80, 1, 0),
    ('SQLQTSaleCheck', 9, 'Quantity', '合计数量', 'Total quantity', 80, 1, 0),
    ('frmQTOnOverLog', 1, 'OrderNo', '编号', 'No.', 110, 1, 1),
    ('frmQTOnOverLog', 2, 'ShopName', '零售店', 'Shop', 110, 1, 0),
    ('frmQTOnOverLog', 3, 'CashierCode', '收银员代码', 'Cashier code', 80, 1, 0),
    ('frmQTOnOverLog', 4, 'CashierName', '收银员名称', 'Cashier name', 90, 1, 0),
    ('frmQTOnOverLog', 5, 'OnTime', '当班时间', 'On duty at', 130, 1, 0),
    ('frmQTOnOverLog', 6, 'OnBoxAmount', '当班钱箱金额', 'Cash box at start', 90, 1, 0),
    ('frmQTOnOverLog', 7, 'SaleAmount', '销售金额', 'Sales', 90, 1, 0),
    ('frmQTOnOverLog', 8, 'GetAmount', '钱箱提款金额', 'Cash taken', 90, 1, 0),
    ('frmQTOnOverLog', 9, 'OverTime', '交班时间', 'Handed over at', 130, 1, 0),
    ('frmQTOnOverLog', 10, 'OverAmount', '交班时钱箱金额', 'Cash box at hand-over', 100, 1, 0),
    ('frmQTOnOverLog', 11, 'CashAmount', '现金', 'Cash', 80, 1, 0),
    ('frmQTOnOverLog', 12, 'CardAmount', '储值卡', 'Stored-value card', 80, 1, 0),
    ('frmQTOnOverLog', 13, 'BankCardAmount', '银行卡', 'Bank card', 80, 1, 0),
    ('frmQTOnOverLog', 14, 'Card1Amount', '现在券', 'Vouchers', 80, 1, 0),
    ('frmQTOnOverLog', 15, 'ShopNo', '零售店序号', 'Shop No', 80, 0, 0),
    ('frmQTOnOverLog', 16, 'CashierNo', '收银员序号', 'Cashier No', 80, 0, 0);
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.Field, f.Zh, f.Width, f.Visible, f.KeyFlag, f.Zh, f.Width, f.Visible
FROM QTDayEndFields f;
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.Field, f.En, f.Width, f.Visible, f.KeyFlag, f.En, f.Width, f.Visible
FROM QTDayEndFields f;
DROP TABLE QTDayEndFields;
