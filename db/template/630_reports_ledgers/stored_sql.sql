-- Stored SQL of the payables and receivables ledgers, the arrears lists and
-- the price analyses, both builds. The ledgers and analyses bind named
-- parameters (the English text asks for English type names); the arrears
-- lists take the whole condition in their "%s" and route their rows by the
-- hidden OrderKind.

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLQryPayTotal', '应付款总帐', '报表', 1,
     $sql$select * from QryPayTotal(CAST(:BeginDate AS timestamp), CAST(:EndDate AS timestamp), CAST(:SupplierCode AS text), CAST(:SupplierName AS text))$sql$),
    ('SQLQryPayDetail', '应付款明细', '报表', 1,
     $sql$select * from QryPayDetail(CAST(:BeginDate AS timestamp), CAST(:EndDate AS timestamp), CAST(:SupplierCode AS text), CAST(:SupplierName AS text), 0)$sql$),
    ('SQLQryRecTotal', '应收款总帐', '报表', 1,
     $sql$select * from QryRecTotal(CAST(:BeginDate AS timestamp), CAST(:EndDate AS timestamp), CAST(:ClientCode AS text), CAST(:ClientName AS text))$sql$),
    ('SQLQryRecDetail', '应收款明细表', '报表', 1,
     $sql$select * from QryRecDetail(CAST(:BeginDate AS timestamp), CAST(:EndDate AS timestamp), CAST(:ClientCode AS text), CAST(:ClientName AS text), 0)$sql$),
    ('SqlQrySupplierTotal', '供应商欠款统计', '报表', 1,
     $sql$select * from (select case v.TableType when 1 then 'CKJHCheck' else 'JHExpense' end::citext as OrderKind, v.PDOrderNo as OrderNo, v.OrderDate, LedgerKindCaption('JH', case when v.TableType = 2 then case when v.NeedPayAmount >= 0 then 'F1' else 'F2' end when v.NeedPayAmount >= 0 then 'N1' else 'N2' end, 0) as Type, s.SupplierCode, s.SupplierName, v.DepartmentName, v.EmployeeName, v.NeedPayAmount as Amount, coalesce(v.PayAmount, 0) as PayAmount, coalesce(v.AdjustAmount, 0) as AdjustAmount, v.NeedPayAmount - coalesce(v.PayAmount, 0) - coalesce(v.AdjustAmount, 0) as FKAmount, (current_date - v.OrderDate::date) as Days from V_SelectPayDetail v join JBSupplier s on s.SupplierNo = v.SupplierNo where v.CheckFlag = 1 and coalesce(v.RedFlag, 0) = 0 and coalesce(v.HasRed, 0) = 0 and coalesce(v.CollateType, 0) <> 1) a where a.FKAmount <> 0 and %s order by a.OrderDate, a.OrderNo$sql$),
    ('SqlQryClientQKTotal', '客户催款统计表', '报表', 1,
     $sql$select * from (select case v.TableType when 1 then 'CKXSCheck' else 'XSExpense' end::citext as OrderKind, v.PDOrderNo as OrderNo, v.OrderDate, LedgerKindCaption('XS', case when v.TableType = 2 then case when v.NeedPayAmount >= 0 then 'F2' else 'F1' end when v.NeedPayAmount >= 0 then 'N1' else 'N2' end, 0) as Type, c.ClientCode, c.ClientName, v.DepartmentName, v.EmployeeName, v.NeedPayAmount as Amount, coalesce(v.PayAmount, 0) as PayAmount, coalesce(v.AdjustAmount, 0) as AdjustAmount, v.NeedPayAmount - coalesce(v.PayAmount, 0) - coalesce(v.AdjustAmount, 0) as QKAmount, (current_date - v.OrderDate::date) as Days from V_SelectReciveDetail v join JBClient c on c.ClientNo = v.ClientNo where v.CheckFlag = 1 and coalesce(v.RedFlag, 0) = 0 and coalesce(v.HasRed, 0) = 0 and coalesce(v.CollateType, 0) <> 1) a where a.QKAmount <> 0 and %s order by a.OrderDate, a.OrderNo$sql$),
    ('SqlQryCKJHCheckAlas', '商品采购价格分析表', '报表', 1,
     $sql$select GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, Times, Quantity, Amount, MinPrice, MaxPrice, AvgPrice, LastPrice, LastDate, PartnerName as SupplierName from QryPriceAnalysis(0, CAST(:BeginDate AS timestamp), CAST(:EndDate AS timestamp), CAST(:GoodsCode AS text), CAST(:GoodsName AS text))$sql$),
    ('SqlQryCKXSCheckAlas', '商品销售价格分析表', '报表', 1,
     $sql$select GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, Times, Quantity, Amount, MinPrice, MaxPrice, AvgPrice, LastPrice, LastDate, PartnerName as ClientName from QryPriceAnalysis(1, CAST(:BeginDate AS timestamp), CAST(:EndDate AS timestamp), CAST(:GoodsCode AS text), CAST(:GoodsName AS text))$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Report', d.ClientUseFlag,
       CASE WHEN d.DataNo IN ('SQLQryPayDetail', 'SQLQryRecDetail') THEN regexp_replace(d.DataSql, ', 0\)$', ', 1)')
            WHEN d.DataNo IN ('SqlQrySupplierTotal', 'SqlQryClientQKTotal') THEN replace(d.DataSql, 'end, 0) as Type', 'end, 1) as Type')
            ELSE d.DataSql END
FROM XTSqlData d
JOIN (VALUES ('SQLQryPayTotal', 'Payable  summary'), ('SQLQryPayDetail', 'Payable  list'),
             ('SQLQryRecTotal', 'Receivable summary'), ('SQLQryRecDetail', 'Receivable list'),
             ('SqlQrySupplierTotal', 'Purchase un-payment Bill '), ('SqlQryClientQKTotal', 'Sales un-gathering bill'),
             ('SqlQryCKJHCheckAlas', 'Purchase price analysis'), ('SqlQryCKXSCheckAlas', 'Salse price analysis'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Columns: key, serial, field, Chinese and English captions, width,
-- visible, key column.
CREATE TEMP TABLE ledger_columns (DataNo citext, SerialNo integer, Field citext, Zh citext, En citext,
                                  Width integer, Visible smallint, KeyField smallint);
INSERT INTO ledger_columns
SELECT k.DataNo, c.SerialNo, replace(c.Field, '@', k.Side), replace(c.Zh, '@', k.SideZh), replace(c.En, '@', k.SideEn),
       c.Width, c.Visible, c.KeyField
FROM (VALUES ('SQLQryPayTotal', 'Supplier', '供应商', 'Supplier', 1), ('SQLQryRecTotal', 'Client', '客户', 'Client', 1),
             ('SQLQryPayDetail', 'Supplier', '供应商', 'Supplier', 2), ('SQLQryRecDetail', 'Client', '客户', 'Client', 2))
         AS k(DataNo, Side, SideZh, SideEn, Shape)
JOIN (VALUES (1, 1, '@Code', '@编号', '@ Code', 90, 1, 0),
             (1, 2, '@Name', '@名称', '@ Name', 160, 1, 0),
             (1, 3, 'BeAmount', '期初余额', 'Beginning', 90, 1, 0),
             (1, 4, 'HKAmount', '货款', 'Goods', 90, 1, 0),
             (1, 5, 'FYAmount', '费用', 'Expense', 90, 1, 0),
             (1, 8, 'AdjustAmount', '调整', 'Adjust', 80, 1, 0),
             (1, 9, 'EnAmount', '期末余额', 'Ending', 90, 1, 0),
             (1, 10, '@No', '内码', 'No', 60, 0, 1),
             (2, 1, '@Code', '@编号', '@ Code', 90, 1, 0),
             (2, 2, '@Name', '@名称', '@ Name', 160, 1, 0),
             (2, 3, 'OrderDate', '日期', 'Date', 130, 1, 0),
             (2, 4, 'OrderNO', '单据编号', 'Bill No', 120, 1, 1),
             (2, 5, 'Type', '业务类型', 'Type', 110, 1, 0),
             (2, 6, 'HKAmount', '货款', 'Goods', 90, 1, 0),
             (2, 7, 'FYAmount', '费用', 'Expense', 90, 1, 0),
             (2, 10, 'AdjustAmount', '调整', 'Adjust', 80, 1, 0),
             (2, 11, 'EnAmount', '余额', 'Balance', 90, 1, 0),
             (2, 12, '@No', '内码', 'No', 60, 0, 0),
             (2, 13, 'Kind', '业务类型代码', 'Type Code', 60, 0, 0),
             (2, 14, 'OrderKind', '单据类型代码', 'Bill Type Code', 80, 0, 0)) AS c(Shape, SerialNo, Field, Zh, En, Width, Visible, KeyField)
    ON c.Shape = k.Shape;
-- The paid and advanced columns by side and shape.
INSERT INTO ledger_columns VALUES
    ('SQLQryPayTotal', 6, 'FKAmount', '付款', 'Paid', 90, 1, 0),
    ('SQLQryPayTotal', 7, 'YFAmount', '预付', 'Advance', 90, 1, 0),
    ('SQLQryPayDetail', 8, 'FKAmount', '付款', 'Paid', 90, 1, 0),
    ('SQLQryPayDetail', 9, 'YFAmount', '预付', 'Advance', 90, 1, 0),
    ('SQLQryRecTotal', 6, 'SKAmount', '收款', 'Received', 90, 1, 0),
    ('SQLQryRecTotal', 7, 'YSAmount', '预收', 'Advance', 90, 1, 0),
    ('SQLQryRecDetail', 8, 'SKAmount', '收款', 'Received', 90, 1, 0),
    ('SQLQryRecDetail', 9, 'YSAmount', '预收', 'Advance', 90, 1, 0);
INSERT INTO ledger_columns
SELECT k.DataNo, c.SerialNo, replace(c.Field, '@', k.Side), replace(c.Zh, '@', k.SideZh), replace(c.En, '@', k.SideEn),
       c.Width, c.Visible, c.KeyField
FROM (VALUES ('SqlQrySupplierTotal', 'Supplier', '供应商', 'Supplier', 'FK', '应付余额', 'Payable'),
             ('SqlQryClientQKTotal', 'Client', '客户', 'Client', 'QK', '欠款金额', 'Owed'))
         AS k(DataNo, Side, SideZh, SideEn, Rest, RestZh, RestEn)
JOIN (VALUES (1, 'OrderNo', '单据编号', 'Bill No', 120, 1, 1),
             (2, 'OrderDate', '单据日期', 'Date', 130, 1, 0),
             (3, 'Type', '业务类型', 'Type', 100, 1, 0),
             (4, '@Code', '@编号', '@ Code', 90, 1, 0),
             (5, '@Name', '@名称', '@ Name', 160, 1, 0),
             (6, 'EmployeeName', '业务员', 'Salesman', 80, 1, 0),
             (7, 'Amount', '单据金额', 'Amount', 90, 1, 0),
             (8, 'PayAmount', '已结金额', 'Settled', 90, 1, 0),
             (9, 'AdjustAmount', '调整金额', 'Adjusted', 90, 1, 0),
             (11, 'Days', '欠款天数', 'Days', 60, 1, 0),
             (12, 'DepartmentName', '部门', 'Department', 80, 1, 0),
             (13, 'OrderKind', '单据表', 'Table', 60, 0, 0)) AS c(SerialNo, Field, Zh, En, Width, Visible, KeyField)
    ON true
UNION ALL
SELECT DataNo, 10, Rest || 'Amount', RestZh, RestEn, 90, 1, 0
FROM (VALUES ('SqlQrySupplierTotal', 'FK', '应付余额', 'Payable'), ('SqlQryClientQKTotal', 'QK', '欠款金额', 'Owed'))
         AS k(DataNo, Rest, RestZh, RestEn);
INSERT INTO ledger_columns
SELECT k.DataNo, c.SerialNo, replace(c.Field, '@', k.Side), replace(c.Zh, '@', k.SideZh), replace(c.En, '@', k.SideEn),
       c.Width, c.Visible, c.KeyField
FROM (VALUES ('SqlQryCKJHCheckAlas', 'Supplier', '供应商', 'supplier', '采购'),
             ('SqlQryCKXSCheckAlas', 'Client', '客户', 'client', '销售'))
         AS k(DataNo, Side, SideZh, SideEn, Verb)
JOIN (VALUES (1, 'GoodsCode', '商品编号', 'Goods Code', 90, 1, 0),
             (2, 'GoodsName', '商品名称', 'Goods Name', 150, 1, 0),
             (3, 'Model', '型号规格', 'Model', 80, 1, 0),
             (4, 'BaseUnit', '单位', 'Unit', 50, 1, 0),
             (5, 'Times', '次数', 'Times', 50, 1, 0),
             (6, 'Quantity', '数量', 'Quantity', 80, 1, 0),
             (7, 'Amount', '金额(不含税)', 'Amount (ex tax)', 90, 1, 0),
             (8, 'MinPrice', '最低价', 'Lowest price', 80, 1, 0),
             (9, 'MaxPrice', '最高价', 'Highest price', 80, 1, 0),
             (10, 'AvgPrice', '平均价', 'Average price', 80, 1, 0),
             (11, 'LastPrice', '最近价', 'Last price', 80, 1, 0),
             (12, 'LastDate', '最近日期', 'Last date', 130, 1, 0),
             (13, '@Name', '最近@', 'Last @', 150, 1, 0),
             (14, 'GoodsNo', '商品内码', 'Goods No', 80, 0, 1)) AS c(SerialNo, Field, Zh, En, Width, Visible, KeyField)
    ON true;
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, Zh, Width, 1, Visible, KeyField, Zh, Width, Visible FROM ledger_columns;
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, En, Width, 1, Visible, KeyField, En, Width, Visible FROM ledger_columns;
DROP TABLE ledger_columns;
