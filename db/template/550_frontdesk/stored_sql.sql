-- Stored SQL of the front desk's lists and pickers, both builds. The master
-- table is aliased a; the names of the warehouse and the shop come along for
-- the grids and the record dialogs. Passwords are never selected here: the
-- cashier and card dialogs read their record with a statement of their own.

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLShopInfo', '零售店资料', '基本资料', 1,
     $sql$select a.*, b.StoreName from QTShop a left join JBStore b on b.StoreNo = a.StoreNo where %s$sql$),
    ('SQLSelectQTShop', '选择零售店', '资料选择', 1,
     $sql$select a.*, b.StoreName from QTShop a left join JBStore b on b.StoreNo = a.StoreNo where %s$sql$),
    ('SQLShopTemInfo', '柜组资料', '基本资料', 1,
     $sql$select a.*, b.ShopName from QTShopTem a left join QTShop b on b.ShopNo = a.ShopNo where %s$sql$),
    ('SQLCashier', '收银员资料', '基本资料', 1,
     $sql$select a.CashierNo, a.CashierCode, a.CashierName, a.ShopNo, b.ShopName, a.PremiumType, a.PremiumRate from QTCashier a left join QTShop b on b.ShopNo = a.ShopNo where %s$sql$),
    ('SQLSelectCashier', '选择收银员', '资料选择', 1,
     $sql$select a.CashierNo, a.CashierCode, a.CashierName, a.ShopNo, b.ShopName from QTCashier a left join QTShop b on b.ShopNo = a.ShopNo where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, e.DataType, d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLShopInfo', 'Shop info', 'Basic Data'),
             ('SQLSelectQTShop', 'Choose shop', 'Choose Data'),
             ('SQLShopTemInfo', 'Shelves data', 'Basic Data'),
             ('SQLCashier', 'Cashier data', 'Basic Data'),
             ('SQLSelectCashier', 'Choose cashier', 'Choose Data'))
     AS e(DataNo, Name, DataType) ON e.DataNo = d.DataNo;

INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT v.DataNo, v.SerialNo, v.Field, v.Caption, v.Width, v.Visible, v.KeyFlag, v.Caption, v.Width, v.Visible
FROM (VALUES
    ('SQLShopInfo', 1, 'ShopNo', '零售店序号', 80, 0, 1),
    ('SQLShopInfo', 2, 'ShopCode', '店代码', 80, 1, 0),
    ('SQLShopInfo', 3, 'ShopName', '店名称', 160, 1, 0),
    ('SQLShopInfo', 4, 'StoreName', '店仓库', 120, 1, 0),
    ('SQLShopInfo', 5, 'Memo', '备注', 200, 1, 0),
    ('SQLSelectQTShop', 1, 'ShopNo', '零售店序号', 80, 0, 1),
    ('SQLSelectQTShop', 2, 'ShopCode', '店代码', 80, 1, 0),
    ('SQLSelectQTShop', 3, 'ShopName', '店名称', 160, 1, 0),
    ('SQLSelectQTShop', 4, 'StoreName', '店仓库', 120, 1, 0),
    ('SQLShopTemInfo', 1, 'ShopTemNo', '柜组序号', 80, 0, 1),
    ('SQLShopTemInfo', 2, 'ShopTemCode', '柜组代码', 80, 1, 0),
    ('SQLShopTemInfo', 3, 'ShopTemName', '柜组名称', 160, 1, 0),
    ('SQLShopTemInfo', 4, 'ShopName', '所属零售店', 160, 1, 0),
    ('SQLCashier', 1, 'CashierNo', '收银员序号', 80, 0, 1),
    ('SQLCashier', 2, 'CashierCode', '收银员代码', 90, 1, 0),
    ('SQLCashier', 3, 'CashierName', '收银员名称', 120, 1, 0),
    ('SQLCashier', 4, 'ShopName', '所属零售店', 160, 1, 0),
    ('SQLCashier', 5, 'PremiumType', '奖金依据', 90, 1, 0),
    ('SQLCashier', 6, 'PremiumRate', '奖金率(%)', 90, 1, 0),
    ('SQLSelectCashier', 1, 'CashierNo', '收银员序号', 80, 0, 1),
    ('SQLSelectCashier', 2, 'CashierCode', '收银员代码', 90, 1, 0),
    ('SQLSelectCashier', 3, 'CashierName', '收银员名称', 120, 1, 0),
    ('SQLSelectCashier', 4, 'ShopName', '所属零售店', 160, 1, 0)
) AS v(DataNo, SerialNo, Field, Caption, Width, Visible, KeyFlag);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES
    ('SQLShopInfo', 1, 'Shop No'), ('SQLShopInfo', 2, 'Shop Code'), ('SQLShopInfo', 3, 'Shop Name'),
    ('SQLShopInfo', 4, 'Shop Warehouse'), ('SQLShopInfo', 5, 'Memo'),
    ('SQLSelectQTShop', 1, 'Shop No'), ('SQLSelectQTShop', 2, 'Shop Code'), ('SQLSelectQTShop', 3, 'Shop Name'),
    ('SQLSelectQTShop', 4, 'Shop Warehouse'),
    ('SQLShopTemInfo', 1, 'Shelves No'), ('SQLShopTemInfo', 2, 'Shelves Code'), ('SQLShopTemInfo', 3, 'Shelves Name'),
    ('SQLShopTemInfo', 4, 'Shop'),
    ('SQLCashier', 1, 'Cashier No'), ('SQLCashier', 2, 'Cashier Code'), ('SQLCashier', 3, 'Cashier Name'),
    ('SQLCashier', 4, 'Shop'), ('SQLCashier', 5, 'Bonus Basis'), ('SQLCashier', 6, 'Bonus Rate(%)'),
    ('SQLSelectCashier', 1, 'Cashier No'), ('SQLSelectCashier', 2, 'Cashier Code'),
    ('SQLSelectCashier', 3, 'Cashier Name'), ('SQLSelectCashier', 4, 'Shop')
) AS e(DataNo, SerialNo, Caption) ON e.DataNo = f.DataNo AND e.SerialNo = f.SerialNo;
