-- Stored SQL of the purchasing queries, both builds. The "%s" receives the
-- whole condition: the filter fields, the key of a drill-down and the
-- fixed condition of the mobile total. Totals filter the lines and then add
-- them up, so a goods or warehouse filter narrows a total too. The expense
-- detail also answers to the names b.OrderNo, b.ExpenseType and
-- c.ExpenseName that the expense total hands it; the English texts ask for
-- English type names. A line lists its quantity and price in the goods'
-- base unit, so its Unit is the goods' base unit (not the unit it was
-- typed in): the lines' columns are named once below, as {order line} and
-- {receipt line}.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT v.DataNo, v.Name, '报表', 1, replace(replace(v.DataSql, '{order line}', c.OrderLine), '{receipt line}', c.ReceiptLine)
FROM (VALUES
    ('SQLQryJHOrderDetail', '进货订单明细表',
     $sql$select {order line} where a.OrderKind = 'JHOrder' and (%s) order by a.OrderDate, a.OrderNo, a.SerialNo$sql$),
    ('SQLQryJHOrderTotal', '进货订单汇总表',
     $sql$select a.OrderNo, a.OrderDate, a.SupplierCode, a.SupplierName, min(a.StoreName) as StoreName, a.EmployeeName, a.Operator, a.CheckFlag, a.Memo, sum(a.Quantity) as Quantity, sum(a.InStoreQty) as InStoreQty, sum(a.BuyAmount) as BuyAmount, sum(a.TaxAmount) as TaxAmount, sum(a.Amount) as Amount from V_JHOrderLine a where a.OrderKind = 'JHOrder' and (%s) group by a.OrderNo, a.OrderDate, a.SupplierCode, a.SupplierName, a.EmployeeName, a.Operator, a.CheckFlag, a.Memo order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryJHReturnOrderDetail', '采购退回单明细表',
     $sql$select {order line} where a.OrderKind = 'JHReOrder' and (%s) order by a.OrderDate, a.OrderNo, a.SerialNo$sql$),
    ('SQLQryJHReOrderTotal', '采购退回总表',
     $sql$select a.OrderNo, a.OrderDate, a.SupplierCode, a.SupplierName, min(a.StoreName) as StoreName, a.EmployeeName, a.Operator, a.CheckFlag, a.Memo, sum(a.Quantity) as Quantity, sum(a.InStoreQty) as InStoreQty, sum(a.BuyAmount) as BuyAmount, sum(a.TaxAmount) as TaxAmount, sum(a.Amount) as Amount from V_JHOrderLine a where a.OrderKind = 'JHReOrder' and (%s) group by a.OrderNo, a.OrderDate, a.SupplierCode, a.SupplierName, a.EmployeeName, a.Operator, a.CheckFlag, a.Memo order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryJHExpenseDetail', '采购费用明细表',
     $sql$select a.* from V_JHExpenseLine a join lateral (select a.OrderNo, a.ExpenseType) b using (OrderNo) cross join lateral (select a.ExpenseName) c where %s order by a.OrderDate, a.OrderNo, a.SerialNo$sql$),
    ('SQLQryJHExpenseTotal', '采购费用汇总表',
     $sql$select a.OrderNo, a.OrderDate, a.SupplierCode, a.SupplierName, a.ExpenseType, a.EmployeeName, a.Operator, a.CheckFlag, a.Memo, sum(a.Amount) as Amount from V_JHExpenseLine a cross join lateral (select a.ExpenseName) c where %s group by a.OrderNo, a.OrderDate, a.SupplierCode, a.SupplierName, a.ExpenseType, a.EmployeeName, a.Operator, a.CheckFlag, a.Memo order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryJHPayDetail', '采购付款明细表',
     $sql$select JHPayTypeName(a.PayType, 0) as PayTypeName, a.* from V_JHPayLine a where %s order by a.OrderDate, a.OrderNo, a.SerialNo$sql$),
    ('SQLQryJHPayTotal', '采购付款汇总表',
     $sql$select a.OrderNo, a.OrderDate, a.SupplierCode, a.SupplierName, JHPayTypeName(a.PayType, 0) as PayTypeName, a.AccSubjectName, a.EmployeeName, a.Operator, a.CheckFlag, a.Memo, a.PayAmount as Amount, a.TAdjustAmount as Adjust from V_JHPayLine a where %s group by a.OrderNo, a.OrderDate, a.SupplierCode, a.SupplierName, a.PayType, a.AccSubjectName, a.EmployeeName, a.Operator, a.CheckFlag, a.Memo, a.PayAmount, a.TAdjustAmount order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryCKJHCheckDetail', '采购入库明细表',
     $sql$select JHNoteType(a.InOutTypeNo, 0) as Type, {receipt line} where %s order by a.OrderDate, a.OrderNo, a.SerialNo$sql$),
    ('SQLQryCKJHCheckTotal', '采购入库汇总表',
     $sql$select a.OrderNo, a.OrderDate, JHNoteType(a.InOutTypeNo, 0) as Type, a.SupplierCode, a.SupplierName, a.StoreName, a.EmployeeName, a.Operator, a.CheckFlag, a.RedFlag, a.Memo, sum(a.Quantity) as Quantity, sum(a.BuyAmount) as BuyAmount, sum(a.TaxAmount) as TaxAmount, sum(a.Amount) as Amount from V_CKJHCheckLine a where %s group by a.OrderNo, a.OrderDate, a.InOutTypeNo, a.SupplierCode, a.SupplierName, a.StoreName, a.EmployeeName, a.Operator, a.CheckFlag, a.RedFlag, a.Memo order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryCKSupplierDetail', '供应商供货明细表',
     $sql$select JHNoteType(a.InOutTypeNo, 0) as Type, {receipt line} where a.CheckFlag = 1 and (%s) order by a.SupplierCode, a.OrderDate, a.OrderNo, a.SerialNo$sql$),
    ('SQLQryCKSupplierTotal', '供应商供货汇总表',
     $sql$select a.SupplierNo, a.SupplierCode, a.SupplierName, sum(a.Quantity) as Quantity, sum(a.BuyAmount) as BuyAmount, sum(a.TaxAmount) as TaxAmount, sum(a.Amount) as Amount from V_CKJHCheckLine a where a.CheckFlag = 1 and (%s) group by a.SupplierNo, a.SupplierCode, a.SupplierName order by a.SupplierCode$sql$),
    ('SQLQryCKGoodsDetail', '商品采购明细表',
     $sql$select JHNoteType(a.InOutTypeNo, 0) as Type, {receipt line} where a.CheckFlag = 1 and (%s) order by a.GoodsCode, a.OrderDate, a.OrderNo, a.SerialNo$sql$),
    ('SQLQryCKGoodsTotal', '商品采购汇总表',
     $sql$select a.GoodsNo, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, sum(a.Quantity) as Quantity, sum(a.BuyAmount) as BuyAmount, sum(a.TaxAmount) as TaxAmount, sum(a.Amount) as Amount from V_CKJHCheckLine a where a.CheckFlag = 1 and (%s) group by a.GoodsNo, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit order by a.GoodsCode$sql$),
    ('SQLQryCKEmployeeDetail', '业务员采购明细表',
     $sql$select JHNoteType(a.InOutTypeNo, 0) as Type, {receipt line} where a.CheckFlag = 1 and (%s) order by a.EmployeeCode, a.OrderDate, a.OrderNo, a.SerialNo$sql$),
    ('SQLQryCKEmployeeTotal', '业务员采购汇总表',
     $sql$select a.EmployeeCode, a.EmployeeName, sum(a.Quantity) as Quantity, sum(a.BuyAmount) as BuyAmount, sum(a.TaxAmount) as TaxAmount, sum(a.Amount) as Amount from V_CKJHCheckLine a where a.CheckFlag = 1 and (%s) group by a.EmployeeCode, a.EmployeeName order by a.EmployeeCode$sql$),
    ('SQLQryCKGoodsTypeTotal', '商品类别汇总表',
     $sql$select a.GoodsTypeCode, a.GoodsTypeName, sum(a.Quantity) as Quantity, sum(a.BuyAmount) as BuyAmount, sum(a.TaxAmount) as TaxAmount, sum(a.Amount) as Amount from V_CKJHCheckLine a where a.CheckFlag = 1 and (%s) group by a.GoodsTypeCode, a.GoodsTypeName order by a.GoodsTypeCode$sql$),
    ('SQLQryCKJHStoreTotal', '仓库采购汇总表',
     $sql$select a.StoreCode, a.StoreName, sum(a.Quantity) as Quantity, sum(a.BuyAmount) as BuyAmount, sum(a.TaxAmount) as TaxAmount, sum(a.Amount) as Amount from V_CKJHCheckLine a where a.CheckFlag = 1 and (%s) group by a.StoreCode, a.StoreName order by a.StoreCode$sql$),
    ('SQLQryJHOrderFinish', '采购订单完成情况表',
     $sql$select {order line} where a.OrderKind = 'JHOrder' and a.CheckFlag = 1 and a.RedFlag = 0 and a.HasRed = 0 and (%s) order by a.OrderDate, a.OrderNo, a.SerialNo$sql$),
    ('SqyQryJHReOrderFinish', '采购退货订单完成情况',
     $sql$select {order line} where a.OrderKind = 'JHReOrder' and a.CheckFlag = 1 and a.RedFlag = 0 and a.HasRed = 0 and (%s) order by a.OrderDate, a.OrderNo, a.SerialNo$sql$)
) AS v(DataNo, Name, DataSql)
CROSS JOIN (SELECT
    $sql$a.OrderKind, a.OrderNo, a.OrderDate, a.SupplierNo, a.SupplierCode, a.SupplierName, a.StoreCode, a.StoreName, a.EmployeeName, a.Operator, a.CheckFlag, a.RedFlag, a.HasRed, a.Memo, a.SerialNo, a.GoodsNo, a.GoodsCode, a.GoodsName, a.Model, u.BaseUnit as Unit, a.Quantity, a.Price, a.BuyAmount, a.TaxRate, a.TaxAmount, a.Amount, a.InStoreQty, a.NotInQty from V_JHOrderLine a left join lateral (select g.BaseUnit from JBGoods g where g.GoodsNo = a.GoodsNo) u on true$sql$ AS OrderLine,
    $sql$a.OrderNo, a.OrderDate, a.InOutTypeNo, a.SupplierNo, a.SupplierCode, a.SupplierName, a.StoreNo, a.StoreCode, a.StoreName, a.EmployeeNo, a.EmployeeCode, a.EmployeeName, a.DepartmentName, a.Operator, a.CheckFlag, a.RedFlag, a.Memo, a.SerialNo, a.GoodsNo, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, a.BaseUnit as Unit, a.GoodsTypeCode, a.GoodsTypeName, a.GoodstypeAutoCode, a.Quantity, a.Price, a.BuyAmount, a.TaxRate, a.TaxAmount, a.Amount from V_CKJHCheckLine a$sql$ AS ReceiptLine) c;
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Report', d.ClientUseFlag,
       regexp_replace(d.DataSql, '(JHNoteType|JHPayTypeName)\(a\.(\w+), 0\)', '\1(a.\2, 1)', 'g')
FROM XTSqlData d
JOIN (VALUES ('SQLQryJHOrderDetail', 'Purchase order list'), ('SQLQryJHOrderTotal', 'Purchase order summary'),
             ('SQLQryJHReturnOrderDetail', 'Purchase return order list'),
             ('SQLQryJHReOrderTotal', 'Purchase return order summary'),
             ('SQLQryJHExpenseDetail', 'Purchase expense bill list'),
             ('SQLQryJHExpenseTotal', 'Purchase expense bill summary'), ('SQLQryJHPayDetail', 'Payment bill list'),
             ('SQLQryJHPayTotal', 'Payment bill summary'), ('SQLQryCKJHCheckDetail', 'Purchase bill list'),
             ('SQLQryCKJHCheckTotal', 'Purchase bill summary'), ('SQLQryCKSupplierDetail', 'Supplier purchase list'),
             ('SQLQryCKSupplierTotal', 'Supplier purchase summary'), ('SQLQryCKGoodsDetail', 'Goods purchase list'),
             ('SQLQryCKGoodsTotal', 'Goods purchase summary'), ('SQLQryCKEmployeeDetail', 'Seller purchase list'),
             ('SQLQryCKEmployeeTotal', 'Seller purchase summary'),
             ('SQLQryCKGoodsTypeTotal', 'Goods type purchase summary'),
             ('SQLQryCKJHStoreTotal', 'Warehouse purchase summary'),
             ('SQLQryJHOrderFinish', 'State of purchase order summary'),
             ('SqyQryJHReOrderFinish', 'State of purchase return order summary'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Grid columns: the captions of each field, then each key's fields in
-- order ("-" hidden, "*" the key column; "Field=中文=English" gives a
-- caption of its own).
CREATE TEMP TABLE jh_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO jh_captions VALUES
    ('OrderNo', '单据编号', 'Bill No', 110), ('OrderDate', '单据日期', 'Date', 130), ('Type', '业务类型', 'Type', 80),
    ('PayTypeName', '付款类型', 'Payment Type', 110), ('SupplierNo', '供应商内码', 'Supplier No', 80),
    ('SupplierCode', '供应商编号', 'Supplier Code', 90), ('SupplierName', '供应商名称', 'Supplier Name', 150),
    ('StoreCode', '仓库编号', 'Warehouse Code', 80), ('StoreName', '仓库名称', 'Warehouse', 100),
    ('EmployeeCode', '业务员编号', 'Salesman Code', 80), ('EmployeeName', '业务员', 'Salesman', 80),
    ('DepartmentName', '部门', 'Department', 80), ('GoodsNo', '商品内码', 'Goods No', 80),
    ('GoodsCode', '商品编号', 'Goods Code', 90), ('GoodsName', '商品名称', 'Goods Name', 150),
    ('Model', '型号规格', 'Model', 80), ('Unit', '单位', 'Unit', 50), ('BaseUnit', '基本单位', 'Base Unit', 60),
    ('GoodsTypeCode', '类别编号', 'Category Code', 80), ('GoodsTypeName', '商品类别', 'Goods Category', 120),
    ('Quantity', '数量', 'Quantity', 80), ('Price', '单价', 'Price', 80), ('BuyAmount', '金额', 'Amount', 90),
    ('TaxRate', '税率', 'Tax Rate', 60), ('TaxAmount', '税额', 'Tax', 80), ('Amount', '价税合计', 'Total', 90),
    ('InStoreQty', '已入库数量', 'Received Qty', 80), ('NotInQty', '未入库数量', 'Open Qty', 80),
    ('CheckFlag', '审核', 'Audited', 40), ('RedFlag', '冲红', 'Red', 40), ('Operator', '制单人', 'Operator', 70),
    ('Memo', '备注', 'Memo', 150), ('ExpenseType', '费用类型', 'Expense Type', 90),
    ('ExpenseCode', '费用编号', 'Item Code', 80), ('ExpenseName', '费用项目', 'Expense Item', 120),
    ('AccSubjectName', '帐户名称', 'Account', 100), ('PayOrderNo', '结算单据编号', 'Settled Bill No', 120),
    ('NeedPayAmount', '单据金额', 'Bill Amount', 90), ('RealPayAmount', '已结金额', 'Settled Before', 90),
    ('NowCollated', '本次结算', 'Settled Now', 90), ('Adjust', '调整金额', 'Adjustment', 80),
    ('SerialNo', '行号', 'Line', 40);
CREATE TEMP TABLE jh_fields (DataNo citext, Fields text[]);
INSERT INTO jh_fields VALUES
    ('SQLQryJHOrderDetail', '{*OrderNo,OrderDate,SupplierCode,SupplierName,StoreName,GoodsCode,GoodsName,Model,Unit,Quantity,Price,BuyAmount,TaxRate,TaxAmount,Amount,InStoreQty,NotInQty,EmployeeName,Operator,CheckFlag,Memo,-SerialNo}'),
    ('SQLQryJHOrderTotal', '{*OrderNo,OrderDate,SupplierCode,SupplierName,StoreName,Quantity,InStoreQty,BuyAmount,TaxAmount,Amount,EmployeeName,Operator,CheckFlag,Memo}'),
    ('SQLQryJHReturnOrderDetail', '{*OrderNo,OrderDate,SupplierCode,SupplierName,StoreName,GoodsCode,GoodsName,Model,Unit,Quantity,Price,BuyAmount,TaxRate,TaxAmount,Amount,InStoreQty=已退货数量=Returned Qty,NotInQty=未退货数量=Open Qty,EmployeeName,Operator,CheckFlag,Memo,-SerialNo}'),
    ('SQLQryJHReOrderTotal', '{*OrderNo,OrderDate,SupplierCode,SupplierName,StoreName,Quantity,InStoreQty=已退货数量=Returned Qty,BuyAmount,TaxAmount,Amount,EmployeeName,Operator,CheckFlag,Memo}'),
    ('SQLQryJHExpenseDetail', '{*OrderNo,OrderDate,SupplierCode,SupplierName,ExpenseType,ExpenseCode,ExpenseName,Amount=金额=Amount,EmployeeName,Operator,CheckFlag,Memo,-SerialNo}'),
    ('SQLQryJHExpenseTotal', '{*OrderNo,OrderDate,SupplierCode,SupplierName,ExpenseType,Amount=金额=Amount,EmployeeName,Operator,CheckFlag,Memo}'),
    ('SQLQryJHPayDetail', '{*OrderNo,OrderDate,SupplierCode,SupplierName,PayTypeName,AccSubjectName,PayOrderNo,NeedPayAmount,RealPayAmount,NowCollated,Adjust,Amount=金额=Amount,EmployeeName,Operator,CheckFlag,Memo,-SerialNo}'),
    ('SQLQryJHPayTotal', '{*OrderNo,OrderDate,SupplierCode,SupplierName,PayTypeName,AccSubjectName,Amount=付款金额=Amount Paid,Adjust,EmployeeName,Operator,CheckFlag,Memo}'),
    ('SQLQryCKJHCheckDetail', '{*OrderNo,OrderDate,Type,SupplierCode,SupplierName,StoreName,GoodsCode,GoodsName,Model,Unit,Quantity,Price,BuyAmount,TaxRate,TaxAmount,Amount,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-SerialNo}'),
    ('SQLQryCKJHCheckTotal', '{*OrderNo,OrderDate,Type,SupplierCode,SupplierName,StoreName,Quantity,BuyAmount,TaxAmount,Amount,EmployeeName,Operator,CheckFlag,RedFlag,Memo}'),
    ('SQLQryCKSupplierDetail', '{SupplierCode,SupplierName,*OrderNo,OrderDate,Type,StoreName,GoodsCode,GoodsName,Model,Unit,Quantity,Price,BuyAmount,TaxRate,TaxAmount,Amount,EmployeeName,-SerialNo}'),
    ('SQLQryCKSupplierTotal', '{SupplierCode,SupplierName,Quantity,BuyAmount,TaxAmount,Amount,-*SupplierNo}'),
    ('SQLQryCKGoodsDetail', '{GoodsCode,GoodsName,Model,*OrderNo,OrderDate,Type,SupplierName,StoreName,Unit,Quantity,Price,BuyAmount,TaxRate,TaxAmount,Amount,EmployeeName,-SerialNo}'),
    ('SQLQryCKGoodsTotal', '{GoodsCode,GoodsName,Model,BaseUnit,Quantity,BuyAmount,TaxAmount,Amount,-*GoodsNo}'),
    ('SQLQryCKEmployeeDetail', '{EmployeeCode,EmployeeName,*OrderNo,OrderDate,Type,SupplierName,StoreName,GoodsCode,GoodsName,Unit,Quantity,Price,BuyAmount,TaxRate,TaxAmount,Amount,-SerialNo}'),
    ('SQLQryCKEmployeeTotal', '{*EmployeeCode,EmployeeName,Quantity,BuyAmount,TaxAmount,Amount}'),
    ('SQLQryCKGoodsTypeTotal', '{*GoodsTypeCode,GoodsTypeName,Quantity,BuyAmount,TaxAmount,Amount}'),
    ('SQLQryCKJHStoreTotal', '{*StoreCode,StoreName,Quantity,BuyAmount,TaxAmount,Amount}'),
    ('SQLQryJHOrderFinish', '{GoodsCode,GoodsName,Model,Unit,*OrderNo,OrderDate,SupplierName,StoreName,Quantity,InStoreQty,NotInQty,Price,Amount,EmployeeName,-SerialNo}'),
    ('SqyQryJHReOrderFinish', '{GoodsCode,GoodsName,Model,Unit,*OrderNo,OrderDate,SupplierName,StoreName,Quantity,InStoreQty=已退货数量=Returned Qty,NotInQty=未退货数量=Open Qty,Price,Amount,EmployeeName,-SerialNo}');
SELECT AddSqlFields('jh_fields', 'jh_captions');
DROP TABLE jh_fields, jh_captions;
