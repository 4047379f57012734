-- Stored SQL of the warehouse queries, both builds. The "%s" receives the
-- whole condition; the ledger pair runs its functions with named
-- parameters instead (the English text asks for English type names).

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLQryAllOrderMsg', '单据汇总信息', '报表', 1,
     $sql$select OrderType, OrderNo, OrderDate, PartnerName, Amount, CheckFlag, OrderKind from V_JXCAllOrder where %s order by OrderDate, OrderNo$sql$),
    ('SQLQryCKCurrStore', '库存明细表', '报表', 1,
     $sql$select * from (select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, s.StoreName, c.Quantity, c.LoseQty, c.CostPrice, c.Amount from CKCurrStore c join JBGoods g on g.GoodsNo = c.GoodsNo join JBStore s on s.StoreNo = c.StoreNo) a where %s order by StoreName, GoodsCode$sql$),
    -- The alarms read only the stock of the goods with a limit, through
    -- the goods key of the stock rows.
    ('SQLQryCKGoodsLack', '库存不足报警', '报表', 1,
     $sql$with g as materialized (select GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, MinStorage from JBGoods where coalesce(StopFlag, 0) = 0 and MinStorage > 0) select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, g.MinStorage, t.NowQuantity, g.MinStorage - t.NowQuantity as LackQuantity from (select a.GoodsNo, sum(a.Quantity) as NowQuantity from (select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, g.MinStorage, s.StoreName, coalesce(c.Quantity, 0) as Quantity from g cross join JBStore s left join CKCurrStore c on c.GoodsNo = g.GoodsNo and c.StoreNo = s.StoreNo) a where %s group by a.GoodsNo) t join g on g.GoodsNo = t.GoodsNo where t.NowQuantity < g.MinStorage order by g.GoodsCode$sql$),
    ('SQLQryCKGoodsAlarm', '库存积压报警', '报表', 1,
     $sql$with g as materialized (select GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, MaxStorage from JBGoods where coalesce(StopFlag, 0) = 0 and MaxStorage > 0) select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, g.MaxStorage, t.NowQuantity, t.NowQuantity - g.MaxStorage as OverQuantity from (select a.GoodsNo, sum(a.Quantity) as NowQuantity from (select g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, g.MaxStorage, s.StoreName, coalesce(c.Quantity, 0) as Quantity from g cross join JBStore s left join CKCurrStore c on c.GoodsNo = g.GoodsNo and c.StoreNo = s.StoreNo) a where %s group by a.GoodsNo) t join g on g.GoodsNo = t.GoodsNo where t.NowQuantity > g.MaxStorage order by g.GoodsCode$sql$),
    ('SQLQryCKTotal', '仓库出入库汇总表', '报表', 1,
     $sql$select * from QryCKTotal(CAST(:BeginDate AS timestamp), CAST(:EndDate AS timestamp), CAST(:GoodsTypeCode AS text), CAST(:GoodsTypeName AS text), CAST(:GoodsCode AS text), CAST(:GoodsName AS text), CAST(:DepartmentName AS text), CAST(:EmployeeName AS text), CAST(:BrandNAme AS text), CAST(:StoreName AS text), CAST(:ShowExecute AS integer), 0)$sql$),
    ('SQLQryCKDetail', '库存收发明细表', '报表', 1,
     $sql$select * from QryCKDetail(CAST(:BeginDate AS timestamp), CAST(:EndDate AS timestamp), CAST(:GoodsTypeCode AS text), CAST(:GoodsTypeName AS text), CAST(:GoodsCode AS text), CAST(:GoodsName AS text), CAST(:DepartmentName AS text), CAST(:EmployeeName AS text), CAST(:BrandNAme AS text), CAST(:StoreName AS text), 0, CAST(:GoodsNo AS text))$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Report', d.ClientUseFlag,
       CASE WHEN d.DataNo IN ('SQLQryCKTotal', 'SQLQryCKDetail')
            THEN regexp_replace(d.DataSql, ', 0(\)|, CAST\(:GoodsNo AS text\)\))$', ', 1\1')
            WHEN d.DataNo = 'SQLQryAllOrderMsg' THEN replace(d.DataSql, 'V_JXCAllOrder', 'V_JXCAllOrderE')
            ELSE d.DataSql END
FROM XTSqlData d
JOIN (VALUES ('SQLQryAllOrderMsg', 'Bill report'), ('SQLQryCKCurrStore', 'Current stock list'),
             ('SQLQryCKGoodsLack', 'Stock lack alarm'), ('SQLQryCKGoodsAlarm', 'Over stock alarm'),
             ('SQLQryCKTotal', 'Warehouse in-and-out summary'), ('SQLQryCKDetail', 'Warehouse in-and-out list'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Columns: key, serial, field, Chinese and English captions, width,
-- visible; the key column of each text is marked.
CREATE TEMP TABLE report_columns (DataNo citext, SerialNo integer, Field citext, Zh citext, En citext,
                                  Width integer, Visible smallint, KeyField smallint);
INSERT INTO report_columns VALUES
    ('SQLQryAllOrderMsg', 1, 'OrderType', '单据类型', 'Bill Type', 120, 1, 0),
    ('SQLQryAllOrderMsg', 2, 'OrderNo', '单据编号', 'Bill No', 120, 1, 1),
    ('SQLQryAllOrderMsg', 3, 'OrderDate', '单据日期', 'Date', 130, 1, 0),
    ('SQLQryAllOrderMsg', 4, 'PartnerName', '往来单位', 'Partner', 150, 1, 0),
    ('SQLQryAllOrderMsg', 5, 'Amount', '金额', 'Amount', 90, 1, 0),
    ('SQLQryAllOrderMsg', 6, 'CheckFlag', '审核', 'Audited', 40, 1, 0),
    ('SQLQryAllOrderMsg', 7, 'OrderKind', '单据类型代码', 'Bill Type Code', 80, 0, 0),
    ('SQLQryCKCurrStore', 1, 'GoodsCode', '商品编号', 'Goods Code', 90, 1, 0),
    ('SQLQryCKCurrStore', 2, 'GoodsName', '商品名称', 'Goods Name', 150, 1, 0),
    ('SQLQryCKCurrStore', 3, 'Model', '型号规格', 'Model', 90, 1, 0),
    ('SQLQryCKCurrStore', 4, 'BaseUnit', '单位', 'Unit', 50, 1, 0),
    ('SQLQryCKCurrStore', 5, 'StoreName', '仓库名称', 'Warehouse', 100, 1, 0),
    ('SQLQryCKCurrStore', 6, 'Quantity', '数量', 'Quantity', 80, 1, 0),
    ('SQLQryCKCurrStore', 7, 'LoseQty', '报损数量', 'Lost Qty', 80, 1, 0),
    ('SQLQryCKCurrStore', 8, 'CostPrice', '成本价', 'Cost Price', 80, 1, 0),
    ('SQLQryCKCurrStore', 9, 'Amount', '成本金额', 'Cost Amount', 90, 1, 0),
    ('SQLQryCKCurrStore', 10, 'GoodsNo', '商品内码', 'Goods No', 80, 0, 1),
    ('SQLQryCKGoodsLack', 1, 'GoodsCode', '商品编号', 'Goods Code', 90, 1, 0),
    ('SQLQryCKGoodsLack', 2, 'GoodsName', '商品名称', 'Goods Name', 150, 1, 0),
    ('SQLQryCKGoodsLack', 3, 'Model', '型号规格', 'Model', 90, 1, 0),
    ('SQLQryCKGoodsLack', 4, 'BaseUnit', '单位', 'Unit', 50, 1, 0),
    ('SQLQryCKGoodsLack', 5, 'MinStorage', '最低库存', 'Lowest Stock', 80, 1, 0),
    ('SQLQryCKGoodsLack', 6, 'NowQuantity', '当前库存', 'Stock', 80, 1, 0),
    ('SQLQryCKGoodsLack', 7, 'LackQuantity', '缺货数量', 'Lacking', 80, 1, 0),
    ('SQLQryCKGoodsLack', 8, 'GoodsNo', '商品内码', 'Goods No', 80, 0, 1),
    ('SQLQryCKGoodsAlarm', 1, 'GoodsCode', '商品编号', 'Goods Code', 90, 1, 0),
    ('SQLQryCKGoodsAlarm', 2, 'GoodsName', '商品名称', 'Goods Name', 150, 1, 0),
    ('SQLQryCKGoodsAlarm', 3, 'Model', '型号规格', 'Model', 90, 1, 0),
    ('SQLQryCKGoodsAlarm', 4, 'BaseUnit', '单位', 'Unit', 50, 1, 0),
    ('SQLQryCKGoodsAlarm', 5, 'MaxStorage', '最高库存', 'Highest Stock', 80, 1, 0),
    ('SQLQryCKGoodsAlarm', 6, 'NowQuantity', '当前库存', 'Stock', 80, 1, 0),
    ('SQLQryCKGoodsAlarm', 7, 'OverQuantity', '积压数量', 'Overstock', 80, 1, 0),
    ('SQLQryCKGoodsAlarm', 8, 'GoodsNo', '商品内码', 'Goods No', 80, 0, 1),
    ('SQLQryCKTotal', 1, 'GoodsCode', '商品编号', 'Goods Code', 90, 1, 0),
    ('SQLQryCKTotal', 2, 'GoodsName', '商品名称', 'Goods Name', 150, 1, 0),
    ('SQLQryCKTotal', 3, 'Model', '型号规格', 'Model', 80, 1, 0),
    ('SQLQryCKTotal', 4, 'BaseUnit', '单位', 'Unit', 50, 1, 0),
    ('SQLQryCKTotal', 5, 'BeginQuantity', '期初数量', 'Beginning Qty', 80, 1, 0),
    ('SQLQryCKTotal', 6, 'BeginAmount', '期初金额', 'Beginning Amount', 90, 1, 0),
    ('SQLQryCKTotal', 7, 'TBuyQuantity', '采购数量', 'Purchase Qty', 80, 1, 0),
    ('SQLQryCKTotal', 8, 'TBuyAmount', '采购金额', 'Purchase Amount', 90, 1, 0),
    ('SQLQryCKTotal', 9, 'TNotBuyQuantity', '其他入库数量', 'Other In Qty', 80, 1, 0),
    ('SQLQryCKTotal', 10, 'TNotBuyAmount', '其他入库金额', 'Other In Amount', 90, 1, 0),
    ('SQLQryCKTotal', 11, 'TSaleQuantity', '销售数量', 'Sales Qty', 80, 1, 0),
    ('SQLQryCKTotal', 12, 'TSaleAmount', '销售金额', 'Sales Amount', 90, 1, 0),
    ('SQLQryCKTotal', 13, 'TNotSaleQuantity', '其他出库数量', 'Other Out Qty', 80, 1, 0),
    ('SQLQryCKTotal', 14, 'TNotSaleAmount', '其他出库金额', 'Other Out Amount', 90, 1, 0),
    ('SQLQryCKTotal', 15, 'EndQuantity', '期末数量', 'Ending Qty', 80, 1, 0),
    ('SQLQryCKTotal', 16, 'EndAmount', '期末金额', 'Ending Amount', 90, 1, 0),
    ('SQLQryCKTotal', 17, 'GoodsNo', '商品内码', 'Goods No', 80, 0, 1),
    ('SQLQryCKDetail', 1, 'OrderDate', '日期', 'Date', 130, 1, 0),
    ('SQLQryCKDetail', 2, 'OrderNO', '单据编号', 'Bill No', 120, 1, 1),
    ('SQLQryCKDetail', 3, 'Type', '业务类型', 'Type', 120, 1, 0),
    ('SQLQryCKDetail', 4, 'GoodsCode', '商品编号', 'Goods Code', 90, 1, 0),
    ('SQLQryCKDetail', 5, 'GoodsName', '商品名称', 'Goods Name', 150, 1, 0),
    ('SQLQryCKDetail', 6, 'InQuantity', '收入数量', 'In Qty', 80, 1, 0),
    ('SQLQryCKDetail', 7, 'OutQuantity', '发出数量', 'Out Qty', 80, 1, 0),
    ('SQLQryCKDetail', 8, 'Amount', '金额', 'Amount', 90, 1, 0),
    ('SQLQryCKDetail', 9, 'EndQuantity', '结存数量', 'Balance Qty', 80, 1, 0),
    ('SQLQryCKDetail', 10, 'EndAmount', '结存金额', 'Balance Amount', 105, 1, 0),
    ('SQLQryCKDetail', 11, 'SerialNo', '行号', 'Line', 40, 0, 0),
    ('SQLQryCKDetail', 12, 'GoodsNo', '商品内码', 'Goods No', 80, 0, 0),
    ('SQLQryCKDetail', 13, 'Kind', '业务类型代码', 'Type Code', 60, 0, 0),
    ('SQLQryCKDetail', 14, 'OrderKind', '单据类型代码', 'Bill Type Code', 80, 0, 0);
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, Zh, Width, 1, Visible, KeyField, Zh, Width, Visible FROM report_columns;
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, En, Width, 1, Visible, KeyField, En, Width, Visible FROM report_columns;
DROP TABLE report_columns;
