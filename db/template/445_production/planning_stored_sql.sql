-- Master production plans and manufacturing orders: stored SQL of both
-- windows and their pickers in both builds with the grids' column settings.
-- The order's table carries the product's names itself; the plan shows its
-- goods from JBGoods. Picker master texts end before their WHERE with the
-- document aliased a.
CREATE TEMP TABLE pl_texts (DataNo citext, Zh citext, En citext, DataType citext, DataSql citext);
INSERT INTO pl_texts VALUES
    ('SQLSCMPlan', '主生产计划单', 'MPS Bill', '单据',
     'select a.*, g.GoodsCode, g.GoodsName, g.BaseUnit, g.Model from SCMPlan a left join JBGoods g on g.GoodsNo = a.GoodsNo'),
    ('SQLSelectSCMPlan', '选择主生产计划单', '选择主生产计划单', '资料选择',
     'select a.OrderNo, a.OrderDate, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, a.Quantity, a.ManuQuantity, coalesce(a.Quantity, 0) - coalesce(a.ManuQuantity, 0) as RemainQty, a.FinishDate, a.SaleORder, a.StopFlag, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from SCMPlan a left join JBGoods g on g.GoodsNo = a.GoodsNo'),
    ('SQLSCManuOrder', '加工单', 'Manufacture Bill', '单据', 'select a.* from SCManuOrder a'),
    ('SQLSCManuOrderDetail', '加工单明细', 'Manufacture Bill lines', '单据', 'select a.* from SCManuOrderDetail a'),
    ('SQLSelectSCManuOrder', '选择生产单', '选择生产单', '资料选择',
     'select a.OrderNo, a.OrderDate, a.DepartmentName, a.EmployeeName, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, a.Quantity, a.InStoreQty, a.BeginDate, a.EndDate, a.MPlanOrderNo, a.InAllFlag, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from SCManuOrder a'),
    ('SQLSelectSCManuOrderDetail', '选择生产单明细', '选择生产单明细', '资料选择',
     'select a.OrderNo, a.SerialNo, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, a.Quantity, a.TakeQuantity, a.UsedQty from SCManuOrderDetail a');
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, Zh, DataType, 1, DataSql FROM pl_texts;
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, En, CASE DataType WHEN '单据' THEN 'Bill' ELSE 'Choose Data' END, 1, DataSql FROM pl_texts;
DROP TABLE pl_texts;

-- Grid columns: the captions of each field, then each key's fields in
-- order ("-" hidden, "+" editable; the rest read-only).
CREATE TEMP TABLE pl_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO pl_captions VALUES
    ('OrderNo', '单号', 'Bill No', 110), ('OrderDate', '日期', 'Date', 90), ('Operator', '制单人', 'Operator', 70),
    ('GoodsNo', '商品编号', 'Goods No', 90), ('GoodsCode', '商品编号', 'Goods Code', 90),
    ('GoodsName', '商品名称', 'Goods Name', 160), ('BarCode', '条码', 'Bar Code', 100), ('Model', '规格', 'Model', 90),
    ('BaseUnit', '单位', 'Unit', 50), ('Quantity', '数量', 'Quantity', 70), ('CKPrice', '成本价', 'Cost Price', 80),
    ('CKAmount', '成本金额', 'Cost Amount', 90), ('FinishDate', '计划完工日期', 'Finish Date', 90),
    ('SaleORder', '销售订单', 'Sales Order', 110), ('SOQuantity', '订单数量', 'Ordered Qty', 70),
    ('StopFlag', '终止', 'Stopped', 40), ('ManuQuantity', '已加工数', 'In Production', 70),
    ('RemainQty', '未加工数', 'Remaining', 70), ('Memo', '备注', 'Memo', 150),
    ('DepartmentNo', '部门编号', 'Department No', 80), ('DepartmentName', '部门车间', 'Department', 100),
    ('EmployeeNo', '工人编号', 'Worker No', 80), ('EmployeeName', '生产工人', 'Worker', 80),
    ('BeginDate', '开工日期', 'Begin Date', 90), ('EndDate', '完工日期', 'End Date', 90),
    ('MPlanOrderNo', '主生产计划', 'MPS Bill', 110), ('InStoreQty', '已入库数', 'In Stock Qty', 70),
    ('InAllFlag', '完工', 'Finished', 40), ('SerialNo', '行号', 'Line', 40),
    ('TakeQuantity', '已领数量', 'Taken Qty', 70), ('UsedQty', '已耗用数', 'Used Qty', 70),
    ('CheckFlag', '审核', 'Audited', 40), ('CheckMan', '审核人', 'Auditor', 70), ('CheckDate', '审核日期', 'Audit Date', 90),
    ('RedFlag', '红单', 'Red Bill', 40), ('RedMan', '冲红人', 'Invalidated by', 70),
    ('RedDate', '冲红日期', 'Invalidated on', 90), ('HasRed', '已冲红', 'Invalidated', 40);
CREATE TEMP TABLE pl_fields (DataNo citext, Fields text[]);
INSERT INTO pl_fields VALUES
    ('SQLSCMPlan', '{OrderNo,+OrderDate,Operator,-GoodsNo,+Quantity,+FinishDate,CKPrice,SaleORder,SOQuantity,+Memo,+StopFlag,ManuQuantity,CheckFlag,CheckMan,CheckDate,-RedFlag,-RedMan,-RedDate,-HasRed,+GoodsCode,GoodsName,BaseUnit,Model}'),
    ('SQLSelectSCMPlan', '{OrderNo,OrderDate,GoodsCode,GoodsName,Model,BaseUnit,Quantity,ManuQuantity,RemainQty,FinishDate,SaleORder,StopFlag,Operator,CheckFlag,CheckMan,CheckDate,Memo}'),
    ('SQLSCManuOrder', '{OrderNo,+OrderDate,Operator,+Memo,-DepartmentNo,+DepartmentName,-EmployeeNo,+EmployeeName,-GoodsNo,GoodsCode,+GoodsName,Model,BaseUnit,+Quantity,CKPrice,CKAmount,+BeginDate,+EndDate,MPlanOrderNo,InStoreQty,InAllFlag,CheckFlag,CheckMan,CheckDate,-RedFlag,-RedMan,-RedDate,-HasRed}'),
    ('SQLSCManuOrderDetail', '{-OrderNo,-SerialNo,-GoodsNo,GoodsCode,GoodsName,BarCode,Model,BaseUnit,CKPrice,+Quantity,TakeQuantity,UsedQty}'),
    ('SQLSelectSCManuOrder', '{OrderNo,OrderDate,DepartmentName,EmployeeName,GoodsCode,GoodsName,Model,BaseUnit,Quantity,InStoreQty,BeginDate,EndDate,MPlanOrderNo,InAllFlag,Operator,CheckFlag,CheckMan,CheckDate,Memo}'),
    ('SQLSelectSCManuOrderDetail', '{-OrderNo,SerialNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,TakeQuantity,UsedQty}');
SELECT AddSqlFields('pl_fields', 'pl_captions', 'OrderNo');
DROP TABLE pl_fields, pl_captions;
