-- The front-desk queries' stored SQL, both builds (keys compare without
-- case, so the English build's spelling of five of them finds the same rows). Each text has one "%s" for
-- the condition; the outer alias g lets the goods-category filter name
-- g.AutoCode.
CREATE TEMP TABLE qt_reports (DataNo citext, Zh citext, En citext, DataSql citext, Fields text[]);
INSERT INTO qt_reports VALUES
    ('SQLQryQTXSGoodsDetail', '前台销售明细表', 'Goods retail sales list',
     'select OrderNo, OrderDate, ShopName, StoreName, GoodsCode, GoodsName, Model, BaseUnit, GoodsTypeName, Quantity, Price, Discount, DisAmount, Amount, CashierName, EmployeeName, SerialNo from V_QTSaleLine g where %s order by OrderDate, OrderNo, SerialNo',
     '{*OrderNo,OrderDate,ShopName,StoreName,GoodsCode,GoodsName,Model,BaseUnit,GoodsTypeName,Quantity,Price,Discount,DisAmount,Amount,CashierName,EmployeeName,-SerialNo}'),
    ('SQLQryQTXSGoodsTotal', '前台按商品销售汇总表', 'Goods retail sales summary',
     'select GoodsCode, GoodsName, Model, BaseUnit, GoodsTypeName, StoreName, sum(Quantity) as Quantity, sum(DisAmount) as DisAmount, sum(Amount) as Amount from V_QTSaleLine g where %s group by GoodsCode, GoodsName, Model, BaseUnit, GoodsTypeName, StoreName order by GoodsCode, StoreName',
     '{*GoodsCode,GoodsName,Model,BaseUnit,GoodsTypeName,StoreName,Quantity,DisAmount,Amount}'),
    ('SQLQryQTXSCashierDetail', '前台收银员收款明细表', 'Cashier sales  list',
     'select OrderNo, OrderDate, ShopName, CashierCode, CashierName, CashAmount, CardAmount, BankCardAmount, Card1Amount, RealAmount, AdjustAmount, Amount from V_QTSaleHead g where %s order by OrderDate, OrderNo',
     '{*OrderNo,OrderDate,ShopName,CashierCode,CashierName,CashAmount,CardAmount,BankCardAmount,Card1Amount,RealAmount,AdjustAmount,Amount}'),
    ('SQLQryQTXSCashierTotal', '前台收银员收银汇总表', 'Cashier sales summary',
     'select CashierCode, CashierName, count(*) as BillCount, sum(CashAmount) as CashAmount, sum(CardAmount) as CardAmount, sum(BankCardAmount) as BankCardAmount, sum(Card1Amount) as Card1Amount, sum(RealAmount) as RealAmount, sum(AdjustAmount) as AdjustAmount, sum(Amount) as Amount from V_QTSaleHead g where %s group by CashierCode, CashierName order by CashierCode',
     '{*CashierCode,CashierName,BillCount,CashAmount,CardAmount,BankCardAmount,Card1Amount,RealAmount,AdjustAmount,Amount}'),
    ('SQLQryQTXSEmployeeDetail', '前台导购员销售明细表', 'Guide sales list',
     'select OrderNo, OrderDate, ShopName, EmployeeCode, EmployeeName, GoodsCode, GoodsName, Model, BaseUnit, Quantity, Price, Amount, SerialNo from V_QTSaleLine g where %s order by OrderDate, OrderNo, SerialNo',
     '{*OrderNo,OrderDate,ShopName,EmployeeCode,EmployeeName,GoodsCode,GoodsName,Model,BaseUnit,Quantity,Price,Amount,-SerialNo}'),
    ('SQLQryQTXSEmployeeTotal', '前台按导购员销售汇总', 'Guide sales summary',
     'select EmployeeCode, EmployeeName, sum(Quantity) as Quantity, sum(Amount) as Amount from V_QTSaleLine g where %s group by EmployeeCode, EmployeeName order by EmployeeCode',
     '{*EmployeeCode,EmployeeName,Quantity,Amount}'),
    ('SqlQryQTXSShopTemDetail', '前台柜组销售明细表', 'Shelves sals list',
     'select OrderNo, OrderDate, ShopName, ShopTemCode, ShopTemName, GoodsCode, GoodsName, Model, BaseUnit, Quantity, Price, Amount, SerialNo from V_QTSaleLine g where %s order by OrderDate, OrderNo, SerialNo',
     '{*OrderNo,OrderDate,ShopName,ShopTemCode,ShopTemName,GoodsCode,GoodsName,Model,BaseUnit,Quantity,Price,Amount,-SerialNo}'),
    ('SqlQryQTXSShopTemTotal', '前台柜组销售汇总表', 'Shelves sals summary',
     'select ShopTemCode, ShopTemName, sum(Quantity) as Quantity, sum(Amount) as Amount from V_QTSaleLine g where %s group by ShopTemCode, ShopTemName order by ShopTemCode',
     '{*ShopTemCode,ShopTemName,Quantity,Amount}'),
    ('SqlQryQTCarddetail', '会员卡/储值卡消费明细表', 'Sales by member cards list',
     'select OrderNo, OrderDate, CardsCode, HolderNAme, ShopName, GoodsCode, GoodsName, Quantity, Price, Amount, SerialNo from V_QTSaleLine g where coalesce(CardsCode, '''') <> '''' and %s order by OrderDate, OrderNo, SerialNo',
     '{*OrderNo,OrderDate,CardsCode,HolderNAme,ShopName,GoodsCode,GoodsName,Quantity,Price,Amount,-SerialNo}'),
    ('SqlQryQTCardTotal', '会员卡/储值卡销售汇总表', 'Sales by member cards summary',
     'select CardsCode, HolderNAme, count(*) as BillCount, sum(CardAmount) as CardAmount, sum(CashAmount) as CashAmount, sum(AdjustAmount) as AdjustAmount, sum(Amount) as Amount from V_QTSaleHead g where coalesce(CardsCode, '''') <> '''' and %s group by CardsCode, HolderNAme order by CardsCode',
     '{*CardsCode,HolderNAme,BillCount,CardAmount,CashAmount,AdjustAmount,Amount}'),
    ('SqlQryQTCardsTotal', '卡类积分情况表', 'Total consumption summery',
     'select * from (select k.CardsCode, k.HolderNAme, k.CardType, coalesce(s.Amount, 0) as SaleAmount, CASE WHEN coalesce(y.PerJFAmount, 0) > 0 THEN floor(coalesce(s.Amount, 0) / y.PerJFAmount) ELSE 0 END as PointTotal from QTCards k left join (select CardsCode, sum(Amount) as Amount from V_QTSaleHead group by CardsCode) s on s.CardsCode = k.CardsCode left join QTSysSet y on y.SysSetID = 1) g where %s order by CardsCode',
     '{*CardsCode,HolderNAme,CardType,SaleAmount,PointTotal}'),
    ('SQLQryQTOverTotal', '前台收银员取款汇总表', 'Cashier take cash summary',
     'select c.CashierCode, c.CashierName, b.ShopName, count(*) as ShiftCount, sum(coalesce(a.SaleAmount, 0)) as SaleAmount, sum(coalesce(a.GetAmount, 0)) as GetAmount from QTOnOverORder a left join QTShop b on b.ShopNo = a.ShopNo left join QTCashier c on c.CashierNo = a.CashierNo where %s group by c.CashierCode, c.CashierName, b.ShopName order by c.CashierCode',
     '{*CashierCode,CashierName,ShopName,ShiftCount,SaleAmount,GetAmount}'),
    ('SQLQryShopSaleT', '零售店销售汇总表', 'Shop sales summary',
     'select ShopCode, ShopName, count(*) as BillCount, sum(CashAmount) as CashAmount, sum(CardAmount) as CardAmount, sum(BankCardAmount) as BankCardAmount, sum(Card1Amount) as Card1Amount, sum(RealAmount) as RealAmount, sum(AdjustAmount) as AdjustAmount, sum(Amount) as Amount from V_QTSaleHead g where %s group by ShopCode, ShopName order by ShopCode',
     '{*ShopCode,ShopName,BillCount,CashAmount,CardAmount,BankCardAmount,Card1Amount,RealAmount,AdjustAmount,Amount}'),
    ('SqlQryQTDay', '前台商品类别销售汇总表', 'Goods type sales  summary',
     'select ShopName, GoodsTypeCode, GoodsTypeName, sum(Quantity) as Quantity, sum(Amount) as Amount from V_QTSaleLine g where %s group by ShopName, GoodsTypeCode, GoodsTypeName order by ShopName, GoodsTypeCode',
     '{*ShopName,GoodsTypeCode,GoodsTypeName,Quantity,Amount}'),
    ('SQLQryQryLayBy', 'Layby 汇总表', 'LayBy bill summary',
     'select OrderNo, OrderDate, ShopName, CashierName, CashAmount, Card1Amount, BankCardAmount, Deposit, Balance, Amount from V_QTSaleHead g where LayByFlag = 1 and %s order by OrderDate, OrderNo',
     '{*OrderNo,OrderDate,ShopName,CashierName,CashAmount,Card1Amount,BankCardAmount,Deposit,Balance,Amount}');
-- The English build lists the card sales bill by bill, with the payments
-- its footer sums.
CREATE TEMP TABLE qt_reports_en AS SELECT * FROM qt_reports;
UPDATE qt_reports_en SET
    DataSql = 'select OrderNo, OrderDate, CardsCode, HolderNAme, ShopName, CashierName, CardAmount, CashAmount, BankCardAmount, Card1Amount, AdjustAmount, Amount from V_QTSaleHead g where coalesce(CardsCode, '''') <> '''' and %s order by OrderDate, OrderNo',
    Fields = '{*OrderNo,OrderDate,CardsCode,HolderNAme,ShopName,CashierName,CardAmount,CashAmount,BankCardAmount,Card1Amount,AdjustAmount,Amount}'
WHERE DataNo = 'SqlQryQTCarddetail';
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT r.DataNo, r.Zh, '报表', 1, r.DataSql FROM qt_reports r;
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT r.DataNo, r.En, 'Report', 1, r.DataSql FROM qt_reports_en r;

CREATE TEMP TABLE qt_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO qt_captions VALUES
    ('OrderNo', '单号', 'Bill No', 120), ('OrderDate', '日期', 'Date', 130), ('ShopCode', '店代码', 'Shop code', 70),
    ('ShopName', '零售店', 'Shop', 110), ('StoreName', '仓库名称', 'Warehouse', 100),
    ('GoodsCode', '商品编号', 'Goods code', 90), ('GoodsName', '商品名称', 'Goods name', 150),
    ('Model', '规格', 'Model', 80), ('BaseUnit', '单位', 'Unit', 50), ('GoodsTypeCode', '类别编号', 'Category code', 80),
    ('GoodsTypeName', '商品类别', 'Category', 110), ('Quantity', '数量', 'Quantity', 80), ('Price', '单价', 'Price', 80),
    ('Discount', '折扣(%)', 'Discount(%)', 60), ('DisAmount', '优惠金额', 'Discount amount', 80),
    ('Amount', '金额', 'Amount', 90), ('CashierCode', '收银员编号', 'Cashier code', 80),
    ('CashierName', '收银员名称', 'Cashier name', 90), ('EmployeeCode', '导购员编号', 'Guide code', 80),
    ('EmployeeName', '导购员名称', 'Guide name', 90), ('ShopTemCode', '柜组编号', 'Shelves code', 80),
    ('ShopTemName', '柜组名称', 'Shelves name', 100), ('CardsCode', '卡编号', 'Card No', 90),
    ('HolderNAme', '持卡人', 'Holder', 90), ('CardType', '卡类型', 'Card type', 90),
    ('CashAmount', '现金', 'Cash', 80), ('CardAmount', '储值卡', 'Stored-value card', 80),
    ('BankCardAmount', '银行卡', 'Bank card', 80), ('Card1Amount', '购物券', 'Vouchers', 80),
    ('RealAmount', '应收金额', 'Amount due', 90), ('AdjustAmount', '抹零金额', 'Rounding', 80),
    ('BillCount', '单数', 'Bills', 60), ('ShiftCount', '班次', 'Shifts', 60), ('SaleAmount', '销售金额', 'Sales', 90),
    ('GetAmount', '取款金额', 'Cash taken', 90), ('PointTotal', '积分', 'Points', 80),
    ('Deposit', '定金', 'Deposit', 80), ('Balance', '余额', 'Balance', 80), ('SerialNo', '行号', 'Line', 40);

SELECT AddSqlFields('qt_reports', 'qt_captions', p_FieldsEn => 'qt_reports_en', p_ReadFlag => 0);
DROP TABLE qt_captions, qt_reports, qt_reports_en;

-- The counter picker of the queries' counter filters.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectShopTem', '选择柜组', '资料选择', 1,
     $sql$select a.*, b.ShopName from QTShopTem a left join QTShop b on b.ShopNo = a.ShopNo where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose shelves', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectShopTem';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag, CClientName,
                        ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectShopTem', 1, 'ShopTemNo', '柜组序号', 80, 0, 1, '柜组序号', 80, 0),
    ('SQLSelectShopTem', 2, 'ShopTemCode', '柜组代码', 80, 1, 0, '柜组代码', 80, 1),
    ('SQLSelectShopTem', 3, 'ShopTemName', '柜组名称', 160, 1, 0, '柜组名称', 160, 1),
    ('SQLSelectShopTem', 4, 'ShopName', '所属零售店', 160, 1, 0, '所属零售店', 160, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag, CClientName,
                         ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.c, f.FieldWidth, f.VisibleFlag, f.KeyFlag, e.c, f.ClientWidth,
       f.ClientVisibleFlag
FROM XTSqlField f JOIN (VALUES (1, 'Shelves No'), (2, 'Shelves Code'), (3, 'Shelves Name'), (4, 'Shop')) AS e(n, c)
  ON e.n = f.SerialNo
WHERE f.DataNo = 'SQLSelectShopTem';
