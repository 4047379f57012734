-- Assembly and dismantling notes: stored SQL of the notes and their pickers
-- in both builds with the grids' column settings and the windows' modules
-- (their print templates are in templates.sql). The note texts carry every
-- table column plus the names the window shows (the product's among them);
-- the detail texts alias the line table a; the picker master texts end
-- before their WHERE with the note aliased a.
CREATE TEMP TABLE asm_kinds (Kind citext, Tbl citext, MasterKey citext, DetailKey citext, PickKey citext,
                             PickDetailKey citext, Zh citext, En citext, PickZh citext);
INSERT INTO asm_kinds VALUES
    ('combine', 'CKCombine', 'SQLCKCombine', 'SQLCKCombineDetail', 'SQLSelectCKCombine', 'SQLSelectCKCombineDetail',
     '组装单', 'Assembling   Bill', '选择组装单'),
    ('depart', 'CKDepart', 'SQLCKDepart', 'SQLCKDepartDetail', 'SelectSQLCKDepart', 'SelectSQLCKDepartDetail',
     '拆卸单', 'Teardown Bill', '选择拆卸单');

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT k.MasterKey, k.Zh, '单据', 1,
       format($sql$select a.*, s.StoreCode, s.StoreName, p.DepartmentName, e.EmployeeName, g.GoodsCode, g.GoodsName, g.BaseUnit, g.Model from %s a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$, k.Tbl)
FROM asm_kinds k
UNION ALL
SELECT k.DetailKey, k.Zh || '明细', '单据', 1,
       format($sql$select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from %sDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$, k.Tbl)
FROM asm_kinds k
UNION ALL
SELECT k.PickKey, k.PickZh, '资料选择', 1,
       format($sql$select a.OrderNo, a.OrderDate, s.StoreName, g.GoodsCode, g.GoodsName, a.Quantity, a.CKPrice, a.CKAmount, p.DepartmentName, e.EmployeeName, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.RedFlag, a.HasRed, a.Memo from %s a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$, k.Tbl)
FROM asm_kinds k
UNION ALL
SELECT k.PickDetailKey, k.PickZh || '明细', '资料选择', 1,
       format($sql$select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, a.Quantity, a.CKPrice, a.CKAmount from %sDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$, k.Tbl)
FROM asm_kinds k;
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, CASE WHEN d.DataNo = k.MasterKey THEN k.En WHEN d.DataNo = k.PickKey THEN k.PickZh
                      ELSE k.En || ' lines' END,
       CASE d.DataType WHEN '单据' THEN 'Bill' ELSE 'Choose Data' END, d.ClientUseFlag, d.DataSql
FROM XTSqlData d JOIN asm_kinds k ON d.DataNo IN (k.MasterKey, k.DetailKey, k.PickKey, k.PickDetailKey);

-- Grid columns: the captions of each field, then each key's fields in
-- order ("-" hidden, "+" editable; the rest read-only).
CREATE TEMP TABLE asm_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO asm_captions VALUES
    ('OrderNo', '单号', 'Bill No', 110), ('OrderDate', '日期', 'Date', 90), ('Operator', '制单人', 'Operator', 70),
    ('StoreNo', '仓库编号', 'Store No', 80), ('StoreCode', '仓库代码', 'Store Code', 80),
    ('StoreName', '仓库', 'Store', 100), ('DepartmentNo', '部门编号', 'Department No', 80),
    ('DepartmentName', '部门', 'Department', 100), ('EmployeeNo', '业务员编号', 'Salesman No', 80),
    ('EmployeeName', '业务员', 'Salesman', 80), ('Memo', '备注', 'Memo', 150),
    ('CKAmount', '成本金额', 'Cost Amount', 90), ('CheckFlag', '审核', 'Audited', 40),
    ('CheckMan', '审核人', 'Auditor', 70), ('CheckDate', '审核日期', 'Audit Date', 90),
    ('RedFlag', '红单', 'Red Bill', 40), ('RedMan', '冲红人', 'Invalidated by', 70),
    ('RedDate', '冲红日期', 'Invalidated on', 90), ('HasRed', '已冲红', 'Invalidated', 40),
    ('SerialNo', '行号', 'Line', 40), ('GoodsNo', '商品编号', 'Goods No', 90), ('GoodsCode', '商品代码', 'Goods Code', 90),
    ('GoodsName', '商品名称', 'Goods Name', 160), ('BarCode', '条码', 'Bar Code', 100), ('Model', '规格型号', 'Model', 90),
    ('Unit', '单位', 'Unit', 50), ('UnitQuantity', '单位数量', 'Unit Quantity', 85),
    ('MixUnit', '单位换算', 'Unit Rate Text', 90), ('UnitRate', '换算率', 'Unit Rate', 60),
    ('Quantity', '数量', 'Quantity', 70), ('CKPrice', '成本价', 'Cost Price', 80),
    ('BaseUnit', '基本单位', 'Base Unit', 50), ('SmallUnit', '小单位', 'Small Unit', 50),
    ('SmallUnitQty', '小单位数量', 'Small Unit Qty', 50), ('BigUnit', '大单位', 'Big Unit', 50),
    ('BigUnitQty', '大单位数量', 'Big Unit Qty', 50), ('ProduceArea', '产地', 'Producing Area', 80),
    ('ProduceName', '生产厂家', 'Producer', 80);
CREATE TEMP TABLE asm_fields (DataNo citext, Fields text[]);
INSERT INTO asm_fields
SELECT k.MasterKey, CAST('{OrderNo,+OrderDate,Operator,-StoreNo,-DepartmentNo,-EmployeeNo,+Memo,-GoodsNo,+Quantity,CKPrice,CKAmount,CheckFlag,CheckMan,CheckDate,RedFlag,RedMan,RedDate,HasRed,-StoreCode,+StoreName,+DepartmentName,+EmployeeName,GoodsCode,+GoodsName,BaseUnit,Model}' AS text[])
FROM asm_kinds k
UNION ALL
SELECT k.DetailKey, CAST('{-OrderNo,-SerialNo,-GoodsNo,+GoodsCode,+GoodsName,BarCode,Model,+Unit,+UnitQuantity,MixUnit,+Quantity,+CKPrice,CKAmount,-UnitRate,-BaseUnit,-SmallUnit,-SmallUnitQty,-BigUnit,-BigUnitQty,-ProduceArea,-ProduceName}' AS text[])
FROM asm_kinds k
UNION ALL
SELECT k.PickKey, CAST('{OrderNo,OrderDate,StoreName,GoodsCode,GoodsName,Quantity,CKPrice,CKAmount,DepartmentName,EmployeeName,Operator,CheckFlag,CheckMan,CheckDate,RedFlag,HasRed,Memo}' AS text[])
FROM asm_kinds k
UNION ALL
SELECT k.PickDetailKey, CAST('{-OrderNo,SerialNo,GoodsCode,GoodsName,Model,Unit,Quantity,CKPrice,CKAmount}' AS text[]) FROM asm_kinds k;
SELECT AddSqlFields('asm_fields', 'asm_captions', 'OrderNo');
DROP TABLE asm_fields, asm_captions;

-- Both windows with rights of their own under the warehouse group, whose
-- kinds reach 反审核 (this file's ids: 4300 to 4309); the pickers carry none.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (4300, 'frmCKCombine', '组装单', 1, '0005'),
    (4301, 'frmCKDepart', '拆卸单', 1, '0005');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, k.En, m.IsMain, m.AutoCode
FROM XTModule m JOIN asm_kinds k ON m.ModuleNo = 'frm' || k.Tbl;

DROP TABLE asm_kinds;
