-- The two stocktake queries over both methods: a total (one row per
-- stocktake) and a detail (one row per line), stored SQL in both builds,
-- grid columns, condition-dialog fields, modules and default print
-- templates. Both texts put every row under the alias a, so the panels
-- filter on OrderDate, OrderNo (also a.OrderNo) and StoreName alike. The
-- detail's quantities are in the goods' base unit, which its Unit names (the
-- goods found by their code, which is theirs alone).
CREATE VIEW V_CKStocktakeLine AS
SELECT h.OrderNo, h.OrderDate, h.Method, s.StoreName, p.DepartmentName, e.EmployeeName, h.Operator, h.BeginTime,
       h.EndTime, coalesce(h.CheckFlag, 0) AS CheckFlag, h.Memo, d.SerialNo, g.GoodsCode, g.GoodsName, g.Model,
       coalesce(d.Unit, g.BaseUnit) AS Unit, coalesce(d.AccountQuantity, 0) AS AccountQuantity,
       coalesce(d.RealQuantity, 0) AS RealQuantity, coalesce(d.Quantity, 0) AS Quantity, d.CKPrice,
       coalesce(d.CKAmount, 0) AS CKAmount
FROM (SELECT OrderNo, OrderDate, 1 AS Method, StoreNo, DepartmentNo, EmployeeNo, Operator, BeginTime, EndTime,
             CheckFlag, Memo FROM CKCheck
      UNION ALL
      SELECT OrderNo, OrderDate, 2, StoreNo, DepartmentNo, EmployeeNo, Operator, BeginTime, EndTime, CheckFlag, Memo
      FROM CKWholeCheck) h
JOIN (SELECT OrderNo, SerialNo, GoodsNo, Unit, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount
      FROM CKCheckDetail
      UNION ALL
      SELECT OrderNo, SerialNo, GoodsNo, NULL, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount
      FROM CKWholeCheckDetail) d ON d.OrderNo = h.OrderNo
LEFT JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
LEFT JOIN JBStore s ON s.StoreNo = h.StoreNo
LEFT JOIN JBDepartMent p ON p.DepartmentNo = h.DepartmentNo
LEFT JOIN JBEmployee e ON e.EmployeeNo = h.EmployeeNo
WHERE coalesce(d.GoodsNo, '') <> '';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLQryCKCheckTotal', '仓库盘点汇总表', '报表', 1,
     $sql$select a.* from (select l.OrderNo, min(l.OrderDate) as OrderDate, min(l.StoreName) as StoreName, case min(l.Method) when 1 then '方法一' else '方法二' end as CheckMethod, min(l.DepartmentName) as DepartmentName, min(l.EmployeeName) as EmployeeName, min(l.Operator) as Operator, min(l.BeginTime) as BeginTime, min(l.EndTime) as EndTime, max(l.CheckFlag) as CheckFlag, min(l.Memo) as Memo, sum(l.AccountQuantity) as AccountQuantity, sum(l.RealQuantity) as RealQuantity, sum(l.Quantity) as Quantity, sum(l.CKAmount) as CKAmount from V_CKStocktakeLine l group by l.OrderNo) a where %s order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryCKCheckDetail', '仓库盘点明细表', '报表', 1,
     $sql$select a.* from (select l.OrderNo, l.OrderDate, l.StoreName, case l.Method when 1 then '方法一' else '方法二' end as CheckMethod, l.SerialNo, l.GoodsCode, l.GoodsName, l.Model, (select g.BaseUnit from JBGoods g where g.GoodsCode = l.GoodsCode) as Unit, l.AccountQuantity, l.RealQuantity, l.Quantity, l.CKPrice, l.CKAmount, l.EmployeeName, l.Operator, l.CheckFlag, l.Memo from V_CKStocktakeLine l) a where %s order by a.OrderDate, a.OrderNo, a.SerialNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Report', d.ClientUseFlag,
       replace(replace(d.DataSql, '''方法一''', '''First method'''), '''方法二''', '''Second method''')
FROM XTSqlData d
JOIN (VALUES ('SQLQryCKCheckTotal', 'Check bill summary'), ('SQLQryCKCheckDetail', 'Check bill list'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

CREATE TEMP TABLE pd_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO pd_captions VALUES
    ('OrderNo', '单据编号', 'Bill No', 120), ('OrderDate', '单据日期', 'Date', 130),
    ('StoreName', '盘点仓库', 'Warehouse', 100), ('CheckMethod', '盘点方法', 'Method', 70),
    ('DepartmentName', '部门', 'Department', 80), ('EmployeeName', '业务员', 'Salesman', 80),
    ('Operator', '制单人', 'Operator', 70), ('BeginTime', '开始时间', 'Begin Time', 130),
    ('EndTime', '结束时间', 'End Time', 130), ('CheckFlag', '审核', 'Audited', 40), ('Memo', '备注', 'Memo', 150),
    ('SerialNo', '行号', 'Line', 40), ('GoodsCode', '商品编号', 'Goods Code', 90),
    ('GoodsName', '商品名称', 'Goods Name', 150), ('Model', '型号规格', 'Model', 80), ('Unit', '单位', 'Unit', 50),
    ('AccountQuantity', '帐面数量', 'Book Quantity', 80), ('RealQuantity', '盘点数量', 'Counted', 80),
    ('Quantity', '盘盈亏数量', 'Difference', 80), ('CKPrice', '成本价', 'Cost Price', 80),
    ('CKAmount', '盘盈亏金额', 'Difference Amount', 90);
CREATE TEMP TABLE pd_fields (DataNo citext, Fields text[]);
INSERT INTO pd_fields VALUES
    ('SQLQryCKCheckTotal', '{*OrderNo,OrderDate,StoreName,CheckMethod,AccountQuantity,RealQuantity,Quantity,CKAmount,BeginTime,EndTime,DepartmentName,EmployeeName,Operator,CheckFlag,Memo}'),
    ('SQLQryCKCheckDetail', '{*OrderNo,OrderDate,StoreName,CheckMethod,GoodsCode,GoodsName,Model,Unit,AccountQuantity,RealQuantity,Quantity,CKPrice,CKAmount,EmployeeName,Operator,CheckFlag,Memo,-SerialNo}');
SELECT AddSqlFields('pd_fields', 'pd_captions');
DROP TABLE pd_fields, pd_captions;

CREATE TEMP TABLE pd_conditions (SerialNo integer, FieldsName citext, Zh citext, En citext, DataType integer,
                                 TypeValue integer, DetailOnly boolean);
INSERT INTO pd_conditions VALUES
    (1, 'a.OrderDate', '单据日期', 'Date', 3, 2, false), (2, 'a.OrderNo', '单据编号', 'Bill No', 1, 1, false),
    (3, 'a.StoreName', '盘点仓库', 'Warehouse', 1, 1, false), (4, 'a.Memo', '备注', 'Memo', 1, 1, false),
    (5, 'a.Quantity', '盘盈亏数量', 'Difference', 2, 1, false),
    (6, 'a.GoodsCode', '商品编号', 'Goods Code', 1, 1, true), (7, 'a.GoodsName', '商品名称', 'Goods Name', 1, 1, true);
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, c.FieldsName, c.Zh, c.DataType, c.TypeValue
FROM (VALUES ('frmQryCKCheckTotal', false), ('frmQryCKCheckDetail', true)) AS m(ModuleNo, Detail)
JOIN pd_conditions c ON m.Detail OR NOT c.DetailOnly ORDER BY m.ModuleNo, c.SerialNo;
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, c.FieldsName, c.En, c.DataType, c.TypeValue
FROM (VALUES ('frmQryCKCheckTotal', false), ('frmQryCKCheckDetail', true)) AS m(ModuleNo, Detail)
JOIN pd_conditions c ON m.Detail OR NOT c.DetailOnly ORDER BY m.ModuleNo, c.SerialNo;
DROP TABLE pd_conditions;

-- Both windows under the warehouse menu's document reports (this file's
-- ids: 800 to 809).
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (800, 'frmQryCKCheckTotal', '仓库盘点汇总表', 1, '000503'),
    (801, 'frmQryCKCheckDetail', '仓库盘点明细表', 1, '000503');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmQryCKCheckTotal', 'Check bill summary'), ('frmQryCKCheckDetail', 'Check bill list'))
    AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
