-- Stored SQL of the sales queries, both builds. The "%s" receives the whole
-- condition; the monthly report and the slow-moving statistics run their
-- functions with named parameters instead. Document lists show every saved
-- document with its audit state; the analyses read audited notes only
-- (CheckFlag = 1, red copies included). The English texts differ only in
-- the type names they show.

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLQryXSOrderDetail', '销售订单明细表', '报表', 1,
     $sql$select OrderNo, OrderDate, ClientCode, ClientName, StoreName, EmployeeName, SerialNo, GoodsCode, GoodsName, Model, BaseUnit, Quantity, OutStoreQty, Price, SaleAmount, TaxAmount, Amount, CheckFlag, Memo from V_XSOrderLine a where Kind = 1 and (%s) order by OrderDate, OrderNo, SerialNo$sql$),
    ('SQLXSOrderTotal', '销售订单汇总', '报表', 1,
     $sql$select h.OrderNo, h.OrderDate, c.ClientCode, c.ClientName, st.StoreName, e.EmployeeName, s.Quantity, s.OutStoreQty, s.SaleAmount, s.TaxAmount, s.Amount, h.CheckFlag from (select OrderNo, sum(Quantity) as Quantity, sum(OutStoreQty) as OutStoreQty, sum(SaleAmount) as SaleAmount, sum(TaxAmount) as TaxAmount, sum(Amount) as Amount from V_XSOrderLine a where Kind = 1 and (%s) group by OrderNo) s join XSOrder h on h.OrderNo = s.OrderNo left join JBClient c on c.ClientNo = h.ClientNo left join JBStore st on st.StoreNo = h.StoreNo left join JBEmployee e on e.EmployeeNo = h.EmployeeNo order by h.OrderDate, h.OrderNo$sql$),
    ('SQLQryXSReOrderDetail', '销售退回明细表', '报表', 1,
     $sql$select OrderNo, OrderDate, ClientCode, ClientName, StoreName, EmployeeName, SerialNo, GoodsCode, GoodsName, Model, BaseUnit, Quantity, OutStoreQty, Price, SaleAmount, TaxAmount, Amount, CheckFlag, Memo from V_XSOrderLine a where Kind = 2 and (%s) order by OrderDate, OrderNo, SerialNo$sql$),
    ('SQLQryXSReOrderTotal', '销售退回汇总表', '报表', 1,
     $sql$select h.OrderNo, h.OrderDate, c.ClientCode, c.ClientName, st.StoreName, e.EmployeeName, s.Quantity, s.OutStoreQty, s.SaleAmount, s.TaxAmount, s.Amount, h.CheckFlag from (select OrderNo, sum(Quantity) as Quantity, sum(OutStoreQty) as OutStoreQty, sum(SaleAmount) as SaleAmount, sum(TaxAmount) as TaxAmount, sum(Amount) as Amount from V_XSOrderLine a where Kind = 2 and (%s) group by OrderNo) s join XSReOrder h on h.OrderNo = s.OrderNo left join JBClient c on c.ClientNo = h.ClientNo left join JBStore st on st.StoreNo = h.StoreNo left join JBEmployee e on e.EmployeeNo = h.EmployeeNo order by h.OrderDate, h.OrderNo$sql$),
    ('SQLQryXSExpenseDetail', '销售费用明细表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, p.ClientCode, p.ClientName, a.ExpenseType, b.SerialNo, c.ExpenseCode, c.ExpenseName, b.LineAmount as Amount, a.CheckFlag, b.LineMemo as Memo from XSExpense a join (select OrderNo as LineOrderNo, SerialNo, ExpenseNo, Amount as LineAmount, Memo as LineMemo from XSExpenseDetail) b on b.LineOrderNo = a.OrderNo left join JBClient p on p.ClientNo = a.ClientNo left join JBExpense c on c.ExpenseNo = b.ExpenseNo where %s order by a.OrderDate, a.OrderNo, b.SerialNo$sql$),
    ('SQLQryXSExpenseTotal', '销售费用汇总表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, p.ClientCode, p.ClientName, a.ExpenseType, sum(b.LineAmount) as Amount, a.CheckFlag from XSExpense a join (select OrderNo as LineOrderNo, ExpenseNo, Amount as LineAmount from XSExpenseDetail) b on b.LineOrderNo = a.OrderNo left join JBClient p on p.ClientNo = a.ClientNo left join JBExpense c on c.ExpenseNo = b.ExpenseNo where %s group by a.OrderNo, a.OrderDate, p.ClientCode, p.ClientName, a.ExpenseType, a.CheckFlag order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryXSReceiveDetail', '销售收款明细表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, p.ClientCode, p.ClientName, case a.PayType when 1 then '应收款' when 2 then '预收款' when 3 then '预收冲应收' when 4 then '应收转预收' when 5 then '直接收款' end as PayTypeName, ac.AccSubjectName, b.SerialNo, b.PayOrderNo, b.NeedPayAmount, b.NowCollated, b.Adjust, coalesce(b.LineAmount, a.Amount) as Amount, a.CheckFlag from XSReceive a left join (select OrderNo as LineOrderNo, SerialNo, PayOrderNo, NeedPayAmount, NowCollated, Adjust, Amount as LineAmount from XSReceiveDetail) b on b.LineOrderNo = a.OrderNo left join JBClient p on p.ClientNo = a.ClientNo left join JBAccountDetail ac on ac.AccSubjectNo = a.RePayType where %s order by a.OrderDate, a.OrderNo, b.SerialNo$sql$),
    ('SQLQryXSReceiveTotal', '销售收款汇总表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, p.ClientCode, p.ClientName, case a.PayType when 1 then '应收款' when 2 then '预收款' when 3 then '预收冲应收' when 4 then '应收转预收' when 5 then '直接收款' end as PayTypeName, ac.AccSubjectName, a.Amount, a.TAdjustAmount as AdjustAmount, a.CheckFlag from XSReceive a left join JBClient p on p.ClientNo = a.ClientNo left join JBAccountDetail ac on ac.AccSubjectNo = a.RePayType where %s order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryCKXSCheckDetail', '销售出库明细表', '报表', 1,
     $sql$select OrderNo, OrderDate, case InOutTypeNo when 2 then '销售退回' else '销售出货' end as Type, ClientCode, ClientName, StoreName, EmployeeName, SerialNo, GoodsCode, GoodsName, Model, BaseUnit, Quantity, Price, SaleAmount, TaxAmount, Amount, CKPrice, CKAmount, CheckFlag, RedFlag, Operator from V_XSCheckLine a where %s order by OrderDate, OrderNo, SerialNo$sql$),
    ('SQLQryCKXSCheckTotal', '销售出库汇总表', '报表', 1,
     $sql$select h.OrderNo, h.OrderDate, case h.InOutTypeNo when 2 then '销售退回' else '销售出货' end as Type, c.ClientCode, c.ClientName, st.StoreName, e.EmployeeName, s.Quantity, s.SaleAmount, s.CKAmount, s.TaxAmount, s.Amount, h.CheckFlag, h.RedFlag, h.Operator from (select OrderNo, sum(Quantity) as Quantity, sum(SaleAmount) as SaleAmount, sum(CKAmount) as CKAmount, sum(TaxAmount) as TaxAmount, sum(Amount) as Amount from V_XSCheckLine a where %s group by OrderNo) s join CKXSCheck h on h.OrderNo = s.OrderNo left join JBClient c on c.ClientNo = h.ClientNo left join JBStore st on st.StoreNo = h.StoreNo left join JBEmployee e on e.EmployeeNo = h.EmployeeNo order by h.OrderDate, h.OrderNo$sql$),
    ('SQLQryCKXSClientDetail', '客户销售明细表', '报表', 1,
     $sql$select ClientCode, ClientName, OrderNo, OrderDate, case InOutTypeNo when 2 then '销售退回' else '销售出货' end as Type, StoreName, EmployeeName, SerialNo, GoodsCode, GoodsName, Model, BaseUnit, Quantity, Price, SaleAmount, TaxAmount, Amount from V_XSCheckLine a where CheckFlag = 1 and (%s) order by ClientCode, OrderDate, OrderNo, SerialNo$sql$),
    ('SQLQryCKXSClientTotal', '客户销售汇总表', '报表', 1,
     $sql$select c.ClientCode, c.ClientName, s.Quantity, s.SaleAmount, s.TaxAmount, s.Amount from (select ClientNo, sum(Quantity) as Quantity, sum(SaleAmount) as SaleAmount, sum(TaxAmount) as TaxAmount, sum(Amount) as Amount from V_XSCheckLine a where CheckFlag = 1 and (%s) group by ClientNo) s left join JBClient c on c.ClientNo = s.ClientNo order by c.ClientCode, c.ClientName$sql$),
    ('SQLQryCKXSGoodsDetail', '商品销售明细表', '报表', 1,
     $sql$select GoodsCode, GoodsName, Model, BaseUnit, OrderNo, OrderDate, case InOutTypeNo when 2 then '销售退回' else '销售出货' end as Type, ClientName, StoreName, EmployeeName, SerialNo, Quantity, Price, SaleAmount, TaxAmount, Amount from V_XSCheckLine a where CheckFlag = 1 and (%s) order by GoodsCode, OrderDate, OrderNo, SerialNo$sql$),
    ('SQLQryCKXSGoodsTotal', '商品销售汇总表', '报表', 1,
     $sql$select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, s.Quantity, s.SaleAmount, s.TaxAmount, s.Amount from (select GoodsNo, sum(Quantity) as Quantity, sum(SaleAmount) as SaleAmount, sum(TaxAmount) as TaxAmount, sum(Amount) as Amount from V_XSCheckLine a where CheckFlag = 1 and (%s) group by GoodsNo) s left join JBGoods g on g.GoodsNo = s.GoodsNo order by g.GoodsCode, g.GoodsNo$sql$),
    ('SQLQryCKXSEmployeeDetail', '业务员销售明细表', '报表', 1,
     $sql$select EmployeeCode, EmployeeName, OrderNo, OrderDate, case InOutTypeNo when 2 then '销售退回' else '销售出货' end as Type, ClientName, StoreName, SerialNo, GoodsCode, GoodsName, Model, BaseUnit, Quantity, Price, SaleAmount, TaxAmount, Amount from V_XSCheckLine a where CheckFlag = 1 and (%s) order by EmployeeCode, OrderDate, OrderNo, SerialNo$sql$),
    ('SQLQryCKXSEmployeeTotal', '业务员销售汇总表', '报表', 1,
     $sql$select e.EmployeeCode, e.EmployeeName, s.Quantity, s.SaleAmount, s.TaxAmount, s.Amount from (select EmployeeNo, sum(Quantity) as Quantity, sum(SaleAmount) as SaleAmount, sum(TaxAmount) as TaxAmount, sum(Amount) as Amount from V_XSCheckLine a where CheckFlag = 1 and (%s) group by EmployeeNo) s left join JBEmployee e on e.EmployeeNo = s.EmployeeNo order by e.EmployeeCode$sql$),
    ('SQLQryCKXSGoodsType', '商品类别销售汇总表', '报表', 1,
     $sql$select t.GoodsTypeCode, t.GoodsTypeName, s.Quantity, s.SaleAmount, s.TaxAmount, s.Amount from (select GoodsTypeNo, sum(Quantity) as Quantity, sum(SaleAmount) as SaleAmount, sum(TaxAmount) as TaxAmount, sum(Amount) as Amount from V_XSCheckLine a where CheckFlag = 1 and (%s) group by GoodsTypeNo) s left join JBGoodsType t on t.GoodsTypeNo = s.GoodsTypeNo order by t.GoodsTypeCode$sql$),
    ('SQLQryCKXSStoreTotal', '仓库销售汇总表', '报表', 1,
     $sql$select st.StoreCode, st.StoreName, s.Quantity, s.SaleAmount, s.TaxAmount, s.Amount from (select StoreNo, sum(Quantity) as Quantity, sum(SaleAmount) as SaleAmount, sum(TaxAmount) as TaxAmount, sum(Amount) as Amount from V_XSCheckLine a where CheckFlag = 1 and (%s) group by StoreNo) s left join JBStore st on st.StoreNo = s.StoreNo order by st.StoreCode$sql$),
    ('SQLQryCKXSMonthTotal', '销售月报表', '报表', 1,
     $sql$select * from QryCKXSMonthTotal(CAST(:MonthDate AS timestamp), CAST(:GoodsTypeName AS text), CAST(:GoodsCode AS text), CAST(:GoodsName AS text))$sql$),
    ('SQLQryNewGoodsTotal', '新商品进销存统计', '报表', 1,
     $sql$select a.GoodsNo, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, coalesce(i.InQuantity, 0) as InQuantity, coalesce(i.InAmount, 0) as InAmount, coalesce(o.OutQuantity, 0) as OutQuantity, coalesce(o.OutAmount, 0) as OutAmount, coalesce(s.StockQuantity, 0) as Quantity, coalesce(s.StockAmount, 0) as Amount from JBGoods a left join lateral (select sum(case m.InOutTypeNo when 2 then -d.Quantity else d.Quantity end) as InQuantity, sum(case m.InOutTypeNo when 2 then -coalesce(d.BuyAmount, 0) else coalesce(d.BuyAmount, 0) end) as InAmount from CKJHCheckDetail d join CKJHCheck m on m.OrderNo = d.OrderNo where d.GoodsNo = a.GoodsNo and m.CheckFlag = 1) i on true left join lateral (select sum(v.Quantity) as OutQuantity, sum(v.SaleAmount) as OutAmount from V_XSCheckLine v where v.GoodsNo = a.GoodsNo and v.CheckFlag = 1) o on true left join lateral (select sum(c.Quantity) as StockQuantity, sum(c.Amount) as StockAmount from CKCurrStore c where c.GoodsNo = a.GoodsNo) s on true where a.NewFlag = 1 and (%s) order by a.GoodsCode$sql$),
    ('SQLQryXSMLClientTotal', '客户销售毛利汇总表', '报表', 1,
     $sql$select c.ClientCode, c.ClientName, s.Amount, s.CKAmount, s.ProfitAmount from (select ClientNo, sum(SaleAmount) as Amount, sum(CKAmount) as CKAmount, sum(SaleAmount) - sum(CKAmount) as ProfitAmount from V_XSCheckLine a where CheckFlag = 1 and (%s) group by ClientNo) s left join JBClient c on c.ClientNo = s.ClientNo order by c.ClientCode, c.ClientName$sql$),
    ('SQLQryXSMLDetail', '销售毛利明细表', '报表', 1,
     $sql$select GoodsCode, GoodsName, Model, BaseUnit, OrderNo, OrderDate, case InOutTypeNo when 2 then '销售退回' else '销售出货' end as Type, ClientName, StoreName, SerialNo, Quantity, Price, SaleAmount as Amount, CKAmount, SaleAmount - CKAmount as ProfitAmount from V_XSCheckLine a where CheckFlag = 1 and (%s) order by GoodsCode, OrderDate, OrderNo, SerialNo$sql$),
    ('SQLQryXSMLOrderDetail', '销售按单毛利', '报表', 1,
     $sql$select case h.InOutTypeNo when 2 then '销售退回' else '销售出货' end as Type, h.OrderNo, h.OrderDate, c.ClientCode, c.ClientName, st.StoreName, e.EmployeeName, s.Amount, s.CKAmount, s.ProfitAmount from (select OrderNo, sum(SaleAmount) as Amount, sum(CKAmount) as CKAmount, sum(SaleAmount) - sum(CKAmount) as ProfitAmount from V_XSCheckLine a where CheckFlag = 1 and (%s) group by OrderNo) s join CKXSCheck h on h.OrderNo = s.OrderNo left join JBClient c on c.ClientNo = h.ClientNo left join JBStore st on st.StoreNo = h.StoreNo left join JBEmployee e on e.EmployeeNo = h.EmployeeNo order by h.OrderDate, h.OrderNo$sql$),
    ('SQLQryXSZSTotal', '滞销商品统计表', '报表', 1,
     $sql$select * from QryXSZSTotal(CAST(:BeginDate AS timestamp), CAST(:EndDate AS timestamp), CAST(:GoodsTypeName AS text), CAST(:GoodsCode AS text), CAST(:GoodsName AS text), CAST(:ClientCode AS text), CAST(:ClientName AS text), CAST(:DepartmentName AS text), CAST(:EmployeeName AS text), CAST(:OutQuantity AS numeric), CAST(:Quantity AS numeric), CAST(:StoreName AS text))$sql$),
    ('SQLQryXSGoodsTotal', '商品销售毛利汇总表', '报表', 1,
     $sql$select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, s.Quantity, s.Amount, s.CKAmount, s.ProfitAmount from (select GoodsNo, sum(Quantity) as Quantity, sum(SaleAmount) as Amount, sum(CKAmount) as CKAmount, sum(SaleAmount) - sum(CKAmount) as ProfitAmount from V_XSCheckLine a where CheckFlag = 1 and (%s) group by GoodsNo) s left join JBGoods g on g.GoodsNo = s.GoodsNo order by g.GoodsCode, g.GoodsNo$sql$),
    ('SQLQryXSOrderFinish', '销售订单完成情况表', '报表', 1,
     $sql$select OrderNo, OrderDate, ClientCode, ClientName, StoreName, EmployeeName, DeliveryDate, SerialNo, GoodsCode, GoodsName, Model, BaseUnit, Quantity, OutStoreQty, NotOutQty from V_XSOrderLine a where Kind = 1 and CheckFlag = 1 and coalesce(RedFlag, 0) = 0 and coalesce(HasRed, 0) = 0 and (%s) order by OrderDate, OrderNo, SerialNo$sql$),
    ('SQLQryXSReOrderFinish', '销售退回订单完成情况', '报表', 1,
     $sql$select OrderNo, OrderDate, ClientCode, ClientName, StoreName, EmployeeName, SerialNo, GoodsCode, GoodsName, Model, BaseUnit, Quantity, OutStoreQty, NotOutQty from V_XSOrderLine a where Kind = 2 and CheckFlag = 1 and coalesce(RedFlag, 0) = 0 and coalesce(HasRed, 0) = 0 and (%s) order by OrderDate, OrderNo, SerialNo$sql$);

INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Report', d.ClientUseFlag,
       replace(replace(replace(replace(replace(replace(replace(d.DataSql,
           '''销售退回''', '''Sales return'''), '''销售出货''', '''Sales deliver'''),
           '''应收款''', '''Account receivable'''), '''预收款''', '''Advance gathering'''),
           '''预收冲应收''', '''Advance gathering offset account receivable'''),
           '''应收转预收''', '''Acccount receivable turn advance gathering'''), '''直接收款''', '''Direct gathering''')
FROM XTSqlData d
JOIN (VALUES ('SQLQryXSOrderDetail', 'Sales order list'), ('SQLXSOrderTotal', 'Sales order summary'),
             ('SQLQryXSReOrderDetail', 'Sales return order list'), ('SQLQryXSReOrderTotal', 'Sales return order summary'),
             ('SQLQryXSExpenseDetail', 'Sales expense bill list'), ('SQLQryXSExpenseTotal', 'Sales expense bill summary'),
             ('SQLQryXSReceiveDetail', 'Gathering bill list'), ('SQLQryXSReceiveTotal', 'Gathering bill summary'),
             ('SQLQryCKXSCheckDetail', 'Sales bill list'), ('SQLQryCKXSCheckTotal', 'Sales bill summary'),
             ('SQLQryCKXSClientDetail', 'Client sales list'), ('SQLQryCKXSClientTotal', 'Client sales summary'),
             ('SQLQryCKXSGoodsDetail', 'Goods sales list'), ('SQLQryCKXSGoodsTotal', 'Goods sales summary'),
             ('SQLQryCKXSEmployeeDetail', 'Seller sales list'), ('SQLQryCKXSEmployeeTotal', 'Seller sales summary'),
             ('SQLQryCKXSGoodsType', 'Goods type sales summary'), ('SQLQryCKXSStoreTotal', 'Warehouse sales summary'),
             ('SQLQryCKXSMonthTotal', 'Monthly sales summary'),
             ('SQLQryNewGoodsTotal', 'New goods Purchase-Sale-Store integrative bill'),
             ('SQLQryXSMLClientTotal', 'Client sales gross profit summary'),
             ('SQLQryXSMLDetail', 'Sales gross profit list'),
             ('SQLQryXSMLOrderDetail', 'Per business sales gross profit bill'),
             ('SQLQryXSZSTotal', 'Unsalable goods summary'), ('SQLQryXSGoodsTotal', 'Goods sales gross profit summary'),
             ('SQLQryXSOrderFinish', 'State of sales order summary'),
             ('SQLQryXSReOrderFinish', 'State of sales return order summary'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Grid columns. Captions by field; a key's own caption group (G) names
-- what differs: gross profit (Amount is the net sales), stock figures.
CREATE TEMP TABLE sales_captions (G citext, Field citext, Zh citext, En citext, Width integer);
INSERT INTO sales_captions VALUES
    ('', 'OrderNo', '单据编号', 'Bill No', 120), ('', 'OrderDate', '单据日期', 'Date', 130),
    ('', 'Type', '业务类型', 'Type', 80), ('', 'ClientCode', '客户编号', 'Client Code', 90),
    ('', 'ClientName', '客户名称', 'Client Name', 150), ('', 'StoreCode', '仓库编号', 'Warehouse Code', 80),
    ('', 'StoreName', '仓库名称', 'Warehouse', 100), ('', 'EmployeeCode', '业务员编号', 'Salesman Code', 80),
    ('', 'EmployeeName', '业务员', 'Salesman', 80), ('', 'SerialNo', '行号', 'Line', 40),
    ('', 'GoodsNo', '商品内码', 'Goods No', 80), ('', 'GoodsCode', '商品编号', 'Goods Code', 90),
    ('', 'GoodsName', '商品名称', 'Goods Name', 150), ('', 'Model', '型号规格', 'Model', 90),
    ('', 'BaseUnit', '单位', 'Unit', 50), ('', 'GoodsTypeCode', '类别编号', 'Category Code', 90),
    ('', 'GoodsTypeName', '类别名称', 'Category', 120), ('', 'Quantity', '数量', 'Quantity', 80),
    ('', 'OutStoreQty', '已出库数量', 'Delivered Qty', 90), ('', 'NotOutQty', '未出库数量', 'Undelivered Qty', 90),
    ('', 'Price', '单价', 'Price', 80), ('', 'SaleAmount', '金额', 'Amount', 90),
    ('', 'TaxAmount', '税额', 'Tax', 80), ('', 'Amount', '价税合计', 'Total', 90),
    ('', 'CKPrice', '成本价', 'Cost Price', 80), ('', 'CKAmount', '成本金额', 'Cost Amount', 90),
    ('', 'CheckFlag', '审核', 'Audited', 40), ('', 'RedFlag', '红冲', 'Red', 40),
    ('', 'Operator', '制单人', 'Operator', 80), ('', 'Memo', '备注', 'Memo', 120),
    ('', 'DeliveryDate', '交货日期', 'Delivery Date', 100), ('', 'ExpenseType', '费用类型', 'Expense Type', 80),
    ('', 'ExpenseCode', '费用编号', 'Item Code', 80), ('', 'ExpenseName', '费用项目', 'Expense Item', 120),
    ('', 'PayTypeName', '收款类型', 'Receipt Type', 110), ('', 'AccSubjectName', '帐户名称', 'Account', 100),
    ('', 'PayOrderNo', '结算单号', 'Settled Bill', 120), ('', 'NeedPayAmount', '应收金额', 'Receivable', 90),
    ('', 'NowCollated', '本次核销', 'Collated', 90), ('', 'Adjust', '调整金额', 'Adjustment', 90),
    ('', 'AdjustAmount', '调整金额', 'Adjustment', 90),
    ('', 'BeQuantity', '期初数量', 'Beginning Qty', 80), ('', 'BeAmount', '期初金额', 'Beginning Amount', 90),
    ('', 'SaleQuantity', '销售数量', 'Sales Qty', 80), ('', 'SaleCKAmount', '销售成本', 'Sales Cost', 90),
    ('', 'SaleReQuantity', '退货数量', 'Return Qty', 80), ('', 'SaleReCKAmount', '退货成本', 'Return Cost', 90),
    ('', 'RealSaleQuantity', '实销数量', 'Net Sales Qty', 80), ('', 'RealSaleCKAmount', '实销成本', 'Net Sales Cost', 90),
    ('', 'EnQuantity', '期末数量', 'Ending Qty', 80), ('', 'EnAmount', '期末金额', 'Ending Amount', 90),
    ('', 'InQuantity', '进货数量', 'Purchase Qty', 80), ('', 'InAmount', '进货金额', 'Purchase Amount', 90),
    ('', 'OutQuantity', '销售数量', 'Sales Qty', 80), ('', 'OutAmount', '销售金额', 'Sales Amount', 90),
    ('', 'OutCKAmount', '实销成本', 'Net Sales Cost', 90),
    ('ML', 'Amount', '销售收入', 'Sales Income', 90), ('ML', 'CKAmount', '销售成本', 'Sales Cost', 90),
    ('ML', 'ProfitAmount', '毛利', 'Gross Profit', 90),
    ('ST', 'Quantity', '库存数量', 'Stock Qty', 80), ('ST', 'Amount', '库存金额', 'Stock Amount', 90),
    ('ST', 'OutQuantity', '实销数量', 'Net Sales Qty', 80);

-- Each key's columns in order; a leading "-" hides one, a leading "*" marks the key.
CREATE TEMP TABLE sales_columns (DataNo citext, G citext, Fields text[]);
INSERT INTO sales_columns VALUES
    ('SQLQryXSOrderDetail', '', '{*OrderNo,OrderDate,ClientCode,ClientName,StoreName,EmployeeName,-SerialNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,OutStoreQty,Price,SaleAmount,TaxAmount,Amount,CheckFlag,Memo}'),
    ('SQLXSOrderTotal', '', '{*OrderNo,OrderDate,ClientCode,ClientName,StoreName,EmployeeName,Quantity,OutStoreQty,SaleAmount,TaxAmount,Amount,CheckFlag}'),
    ('SQLQryXSReOrderDetail', '', '{*OrderNo,OrderDate,ClientCode,ClientName,StoreName,EmployeeName,-SerialNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,OutStoreQty,Price,SaleAmount,TaxAmount,Amount,CheckFlag,Memo}'),
    ('SQLQryXSReOrderTotal', '', '{*OrderNo,OrderDate,ClientCode,ClientName,StoreName,EmployeeName,Quantity,OutStoreQty,SaleAmount,TaxAmount,Amount,CheckFlag}'),
    ('SQLQryXSExpenseDetail', '', '{*OrderNo,OrderDate,ClientCode,ClientName,ExpenseType,-SerialNo,ExpenseCode,ExpenseName,Amount,CheckFlag,Memo}'),
    ('SQLQryXSExpenseTotal', '', '{*OrderNo,OrderDate,ClientCode,ClientName,ExpenseType,Amount,CheckFlag}'),
    ('SQLQryXSReceiveDetail', '', '{*OrderNo,OrderDate,ClientCode,ClientName,PayTypeName,AccSubjectName,-SerialNo,PayOrderNo,NeedPayAmount,NowCollated,Adjust,Amount,CheckFlag}'),
    ('SQLQryXSReceiveTotal', '', '{*OrderNo,OrderDate,ClientCode,ClientName,PayTypeName,AccSubjectName,Amount,AdjustAmount,CheckFlag}'),
    ('SQLQryCKXSCheckDetail', '', '{*OrderNo,OrderDate,Type,ClientCode,ClientName,StoreName,EmployeeName,-SerialNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,Price,SaleAmount,TaxAmount,Amount,CKPrice,CKAmount,CheckFlag,RedFlag,Operator}'),
    ('SQLQryCKXSCheckTotal', '', '{*OrderNo,OrderDate,Type,ClientCode,ClientName,StoreName,EmployeeName,Quantity,SaleAmount,CKAmount,TaxAmount,Amount,CheckFlag,RedFlag,Operator}'),
    ('SQLQryCKXSClientDetail', '', '{ClientCode,ClientName,*OrderNo,OrderDate,Type,StoreName,EmployeeName,-SerialNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,Price,SaleAmount,TaxAmount,Amount}'),
    ('SQLQryCKXSClientTotal', '', '{*ClientCode,ClientName,Quantity,SaleAmount,TaxAmount,Amount}'),
    ('SQLQryCKXSGoodsDetail', '', '{GoodsCode,GoodsName,Model,BaseUnit,*OrderNo,OrderDate,Type,ClientName,StoreName,EmployeeName,-SerialNo,Quantity,Price,SaleAmount,TaxAmount,Amount}'),
    ('SQLQryCKXSGoodsTotal', '', '{-*GoodsNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,SaleAmount,TaxAmount,Amount}'),
    ('SQLQryCKXSEmployeeDetail', '', '{EmployeeCode,EmployeeName,*OrderNo,OrderDate,Type,ClientName,StoreName,-SerialNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,Price,SaleAmount,TaxAmount,Amount}'),
    ('SQLQryCKXSEmployeeTotal', '', '{*EmployeeCode,EmployeeName,Quantity,SaleAmount,TaxAmount,Amount}'),
    ('SQLQryCKXSGoodsType', '', '{*GoodsTypeCode,GoodsTypeName,Quantity,SaleAmount,TaxAmount,Amount}'),
    ('SQLQryCKXSStoreTotal', '', '{*StoreCode,StoreName,Quantity,SaleAmount,TaxAmount,Amount}'),
    ('SQLQryCKXSMonthTotal', '', '{-*GoodsNo,GoodsCode,GoodsName,Model,BaseUnit,GoodsTypeName,BeQuantity,BeAmount,SaleQuantity,SaleCKAmount,SaleReQuantity,SaleReCKAmount,RealSaleQuantity,RealSaleCKAmount,EnQuantity,EnAmount}'),
    ('SQLQryNewGoodsTotal', 'ST', '{-*GoodsNo,GoodsCode,GoodsName,Model,BaseUnit,InQuantity,InAmount,OutQuantity,OutAmount,Quantity,Amount}'),
    ('SQLQryXSMLClientTotal', 'ML', '{*ClientCode,ClientName,Amount,CKAmount,ProfitAmount}'),
    ('SQLQryXSMLDetail', 'ML', '{GoodsCode,GoodsName,Model,BaseUnit,*OrderNo,OrderDate,Type,ClientName,StoreName,-SerialNo,Quantity,Price,Amount,CKAmount,ProfitAmount}'),
    ('SQLQryXSMLOrderDetail', 'ML', '{Type,*OrderNo,OrderDate,ClientCode,ClientName,StoreName,EmployeeName,Amount,CKAmount,ProfitAmount}'),
    ('SQLQryXSZSTotal', 'ST', '{-*GoodsNo,GoodsCode,GoodsName,Model,BaseUnit,GoodsTypeName,Quantity,Amount,OutQuantity,OutCKAmount}'),
    ('SQLQryXSGoodsTotal', 'ML', '{-*GoodsNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,Amount,CKAmount,ProfitAmount}'),
    ('SQLQryXSOrderFinish', '', '{*OrderNo,OrderDate,ClientCode,ClientName,StoreName,EmployeeName,DeliveryDate,-SerialNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,OutStoreQty,NotOutQty}'),
    ('SQLQryXSReOrderFinish', '', '{*OrderNo,OrderDate,ClientCode,ClientName,StoreName,EmployeeName,-SerialNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,OutStoreQty,NotOutQty}');

CREATE TEMP VIEW sales_grid AS
SELECT c.DataNo, f.n::integer AS SerialNo, ltrim(f.name, '-*')::citext AS Field,
       coalesce(g.Zh, d.Zh) AS Zh, coalesce(g.En, d.En) AS En, coalesce(g.Width, d.Width) AS Width,
       CASE WHEN f.name LIKE '-%' THEN 0 ELSE 1 END::smallint AS Visible,
       CASE WHEN f.name LIKE '%*%' THEN 1 ELSE 0 END::smallint AS KeyField
FROM sales_columns c
CROSS JOIN LATERAL unnest(c.Fields) WITH ORDINALITY AS f(name, n)
LEFT JOIN sales_captions d ON d.G = '' AND d.Field = ltrim(f.name, '-*')
LEFT JOIN sales_captions g ON g.G = c.G AND c.G <> '' AND g.Field = ltrim(f.name, '-*');
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, Zh, Width, 1, Visible, KeyField, Zh, Width, Visible FROM sales_grid;
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, En, Width, 1, Visible, KeyField, En, Width, Visible FROM sales_grid;
DROP VIEW sales_grid;
DROP TABLE sales_columns;
DROP TABLE sales_captions;
