-- Stored SQL of the two stocktake documents, the count sheet and their
-- pickers, both builds, with the column settings the grids read. The
-- document texts alias the master a (the lines: a as well), so
-- " where OrderNo=" and " where a.OrderNo=" both select.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLCKCheck', '仓库盘点单（方法1）', '单据', 1,
     $sql$select a.*, s.StoreCode, s.StoreName, p.DepartmentName, e.EmployeeName from CKCheck a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLCKCheckeDetail', '仓库盘点单（方法1）明细', '单据', 1,
     $sql$select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from CKCheckDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLSelectCKCheck', '选择盘点单(方法1)', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, s.StoreName, p.DepartmentName, e.EmployeeName, a.Amount, a.BeginTime, a.EndTime, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from CKCheck a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLSelectCKCheckDetail', '选择盘点单(方法1)明细', '资料选择', 1,
     $sql$select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, a.AccountQuantity, a.RealQuantity, a.Quantity, a.CKPrice, a.CKAmount from CKCheckDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLCKWholeCheck', '仓库盘点单（方法2）', '单据', 1,
     $sql$select a.*, s.StoreCode, s.StoreName, p.DepartmentName, e.EmployeeName from CKWholeCheck a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLCKWholeCheckDetail', '仓库盘点单（方法2）明细', '单据', 1,
     $sql$select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from CKWholeCheckDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLSelectCKWholeCheck', '选择盘点单（方法2）', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, s.StoreName, p.DepartmentName, e.EmployeeName, a.Amount, a.BeginTime, a.EndTime, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from CKWholeCheck a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLSelectCKWholeCheckDetail', '选择盘点单（方法2）明细', '资料选择', 1,
     $sql$select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, a.AccountQuantity, a.RealQuantity, a.Quantity, a.CKPrice, a.CKAmount from CKWholeCheckDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLCKSaveCheck', '盘点数录入单(方法2)', '单据', 1,
     $sql$select a.*, s.StoreCode, s.StoreName, p.DepartmentName, e.EmployeeName from CKSaveCheck a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLCKSaveCheckDetail', '盘点数录入单(方法2)明细', '单据', 1,
     $sql$select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from CKSaveCheckDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLSelectCKSaveCheck', '选择盘点录入单（方法2）', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, a.WholeOrderNo, s.StoreName, p.DepartmentName, e.EmployeeName, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from CKSaveCheck a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLSelectCKSaveCheckDetail', '选择盘点录入单（方法2）明细', '资料选择', 1,
     $sql$select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, a.Quantity from CKSaveCheckDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, CASE d.DataType WHEN '单据' THEN 'Bill' ELSE 'Choose Data' END, d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLCKCheck', 'Cehck Bill(first method)'), ('SQLCKCheckeDetail', 'Cehck Bill(first method) lines'),
             ('SQLSelectCKCheck', '选择盘点单(方法1)'), ('SQLSelectCKCheckDetail', '选择盘点单(方法1) lines'),
             ('SQLCKWholeCheck', 'Check Bill(second method)'),
             ('SQLCKWholeCheckDetail', 'Check Bill(second method) lines'),
             ('SQLSelectCKWholeCheck', 'Check Bill(second method) list'),
             ('SQLSelectCKWholeCheckDetail', 'Check Bill(second method) list lines'),
             ('SQLCKSaveCheck', 'Input Quantity Bill( sencond method)'),
             ('SQLCKSaveCheckDetail', 'Input Quantity Bill( sencond method) lines'),
             ('SQLSelectCKSaveCheck', '选择盘点录入单（方法2）'),
             ('SQLSelectCKSaveCheckDetail', '选择盘点录入单（方法2） lines'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Columns: the captions of each field, then each key's fields in order
-- ("-" hidden, "+" editable; the rest read-only). A count sheet's Quantity
-- is what was counted, not a difference.
CREATE TEMP TABLE pd_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO pd_captions VALUES
    ('OrderNo', '单号', 'Bill No', 110), ('OrderDate', '日期', 'Date', 90), ('Operator', '制单人', 'Operator', 70),
    ('StoreNo', '仓库编号', 'Store No', 80), ('StoreCode', '仓库代码', 'Store Code', 80),
    ('StoreName', '盘点仓库', 'Warehouse', 100), ('DepartmentNo', '部门编号', 'Department No', 80),
    ('DepartmentName', '部门', 'Department', 100), ('EmployeeNo', '业务员编号', 'Salesman No', 80),
    ('EmployeeName', '业务员', 'Salesman', 80), ('WholeOrderNo', '盘点单号', 'Check Bill No', 110),
    ('BeginTime', '开始时间', 'Begin Time', 130), ('EndTime', '结束时间', 'End Time', 130),
    ('Amount', '盘点金额', 'Amount', 90), ('Memo', '备注', 'Memo', 150), ('CheckFlag', '审核', 'Audited', 40),
    ('CheckMan', '审核人', 'Auditor', 70), ('CheckDate', '审核日期', 'Audit Date', 90),
    ('SerialNo', '行号', 'Line', 40), ('GoodsNo', '商品编号', 'Goods No', 90),
    ('GoodsCode', '商品代码', 'Goods Code', 90), ('GoodsName', '商品名称', 'Goods Name', 160),
    ('BarCode', '条码', 'Bar Code', 100), ('Model', '规格型号', 'Model', 80), ('Unit', '单位', 'Unit', 50),
    ('UnitRate', '换算率', 'Rate', 60), ('UnitQuantity', '单位数量', 'Unit Quantity', 70),
    ('MixUnit', '辅助单位', 'Mixed Unit', 80), ('BaseUnit', '基本单位', 'Base Unit', 64),
    ('SmallUnit', '小单位', 'Small Unit', 50), ('SmallUnitQty', '小单位数量', 'Small Unit Qty', 50),
    ('BigUnit', '大单位', 'Big Unit', 50), ('BigUnitQty', '大单位数量', 'Big Unit Qty', 50),
    ('ProduceArea', '产地', 'Producing Area', 80), ('ProduceName', '生产厂家', 'Producer', 80),
    ('AccountQuantity', '帐面数量', 'Book Quantity', 92), ('RealQuantity', '盘点数量', 'Counted', 80),
    ('Quantity', '盘盈亏数量', 'Difference', 80), ('CKPrice', '成本价', 'Cost Price', 80),
    ('CKAmount', '盘盈亏金额', 'Difference Amount', 90);
CREATE TEMP TABLE pd_fields (DataNo citext, Fields text[]);
INSERT INTO pd_fields VALUES
    ('SQLCKCheck', '{OrderNo,+OrderDate,Operator,-StoreNo,-DepartmentNo,-EmployeeNo,BeginTime,EndTime,+Memo,Amount,CheckFlag,CheckMan,CheckDate,-StoreCode,+StoreName,+DepartmentName,+EmployeeName}'),
    ('SQLCKCheckeDetail', '{-OrderNo,-SerialNo,-GoodsNo,+GoodsCode,+GoodsName,BarCode,Model,+Unit,AccountQuantity,+RealQuantity,Quantity,CKPrice,CKAmount,+UnitQuantity,MixUnit,-UnitRate,+Memo,-BaseUnit,-SmallUnit,-SmallUnitQty,-BigUnit,-BigUnitQty,-ProduceArea,-ProduceName}'),
    ('SQLSelectCKCheck', '{OrderNo,OrderDate,StoreName,DepartmentName,EmployeeName,Amount,BeginTime,EndTime,Operator,CheckFlag,CheckMan,CheckDate,Memo}'),
    ('SQLSelectCKCheckDetail', '{-OrderNo,SerialNo,GoodsCode,GoodsName,Model,Unit,AccountQuantity,RealQuantity,Quantity,CKPrice,CKAmount}'),
    ('SQLCKWholeCheck', '{OrderNo,+OrderDate,Operator,-StoreNo,-DepartmentNo,-EmployeeNo,BeginTime,EndTime,+Memo,Amount,CheckFlag,CheckMan,CheckDate,-StoreCode,+StoreName,+DepartmentName,+EmployeeName}'),
    ('SQLCKWholeCheckDetail', '{-OrderNo,-SerialNo,-GoodsNo,GoodsCode,GoodsName,BarCode,Model,BaseUnit,AccountQuantity,RealQuantity,Quantity,CKPrice,CKAmount,+Memo,-SmallUnit,-SmallUnitQty,-BigUnit,-BigUnitQty,-ProduceArea,-ProduceName}'),
    ('SQLSelectCKWholeCheck', '{OrderNo,OrderDate,StoreName,DepartmentName,EmployeeName,Amount,BeginTime,EndTime,Operator,CheckFlag,CheckMan,CheckDate,Memo}'),
    ('SQLSelectCKWholeCheckDetail', '{-OrderNo,SerialNo,GoodsCode,GoodsName,Model,Unit,AccountQuantity,RealQuantity,Quantity,CKPrice,CKAmount}'),
    ('SQLCKSaveCheck', '{OrderNo,+OrderDate,Operator,+WholeOrderNo,-StoreNo,-DepartmentNo,-EmployeeNo,+Memo,CheckFlag,CheckMan,CheckDate,-StoreCode,StoreName,+DepartmentName,+EmployeeName}'),
    ('SQLCKSaveCheckDetail', '{-OrderNo,-SerialNo,-GoodsNo,+GoodsCode,+GoodsName,BarCode,Model,+Unit,+Quantity=盘点数量=Counted,+UnitQuantity,MixUnit,-UnitRate,+Memo,-BaseUnit,-SmallUnit,-SmallUnitQty,-BigUnit,-BigUnitQty,-ProduceArea,-ProduceName}'),
    ('SQLSelectCKSaveCheck', '{OrderNo,OrderDate,WholeOrderNo,StoreName,DepartmentName,EmployeeName,Operator,CheckFlag,CheckMan,CheckDate,Memo}'),
    ('SQLSelectCKSaveCheckDetail', '{-OrderNo,SerialNo,GoodsCode,GoodsName,Model,Unit,Quantity=盘点数量=Counted}');
SELECT AddSqlFields('pd_fields', 'pd_captions', 'OrderNo');
DROP TABLE pd_fields;
DROP TABLE pd_captions;
