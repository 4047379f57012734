-- Transfers (CKMove), other receipts and issues (CKOtherInOut) and loss
-- write-offs (CKLose): stored SQL of the notes and their pickers in both
-- builds with the column settings the grids read and the windows' modules
-- (their print templates are in templates.sql). The note texts carry every
-- table column plus the names the window shows; the detail texts alias the
-- line table a and bring no other OrderNo into scope; the picker master
-- texts end before their WHERE with the note aliased a.

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLCKMove', '仓库调拨单', '单据', 1,
     $sql$select a.*, o.StoreCode as OutStoreCode, o.StoreName as OutStoreName, i.StoreCode as InStoreCode, i.StoreName as InStoreName, p.DepartmentName, e.EmployeeName from CKMove a left join JBStore o on o.StoreNo = a.OutStoreNo left join JBStore i on i.StoreNo = a.InStoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLCKMoveDetail', '仓库调拨单明细', '单据', 1,
     $sql$select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from CKMoveDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLSelectCKMove', '选择调拨单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, o.StoreName as OutStoreName, i.StoreName as InStoreName, p.DepartmentName, e.EmployeeName, a.Amount, a.CKAmount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.RedFlag, a.HasRed, a.Memo from CKMove a left join JBStore o on o.StoreNo = a.OutStoreNo left join JBStore i on i.StoreNo = a.InStoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLSelectCKMoveDetail', '选择调拨单明细', '资料选择', 1,
     $sql$select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, a.Quantity, a.Price, a.Amount, a.CKPrice, a.CKAmount from CKMoveDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLCKOtherInOut', '其他收发货单', '单据', 1,
     $sql$select a.*, t.Name as InOutTypeName, s.StoreCode, s.StoreName, p.DepartmentName, e.EmployeeName from CKOtherInOut a left join JBSTInOutType t on t.STInOutTypeNo = a.InOutTypeNo left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLCKOtherInOutDetail', '其他收发货单明细', '单据', 1,
     $sql$select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from CKOtherInOutDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLSelectCKOther', '选择其他收发货单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, case a.InOutFlag when 0 then '入库类' when 1 then '出库类' end as InOutName, t.Name as InOutTypeName, s.StoreName, p.DepartmentName, e.EmployeeName, a.CKAmount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.RedFlag, a.HasRed, a.Memo from CKOtherInOut a left join JBSTInOutType t on t.STInOutTypeNo = a.InOutTypeNo left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLSelectCKOtherDetail', '选择其他收发货单明细', '资料选择', 1,
     $sql$select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, a.Quantity, a.CKPrice, a.CKAmount from CKOtherInOutDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLCKLose', '报损单', '单据', 1,
     $sql$select a.*, s.StoreCode, s.StoreName, p.DepartmentName, e.EmployeeName from CKLose a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLCKLoseDetail', '报损单明细', '单据', 1,
     $sql$select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from CKLoseDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SelectSQLCKLose', '选择报损单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, s.StoreName, p.DepartmentName, e.EmployeeName, a.CKAmount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.RedFlag, a.HasRed, a.Memo from CKLose a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SelectSQLCKLoseDetail', '选择报损单明细', '资料选择', 1,
     $sql$select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, a.Quantity, a.CKPrice, a.CKAmount from CKLoseDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, CASE d.DataType WHEN '单据' THEN 'Bill' ELSE 'Choose Data' END, d.ClientUseFlag,
       replace(replace(d.DataSql, '''入库类''', '''In-Warehouse Type'''), '''出库类''', '''Out-Warehouse Type''')
FROM XTSqlData d
JOIN (VALUES ('SQLCKMove', 'Warehouse Allocation Bill'), ('SQLCKMoveDetail', 'Warehouse Allocation Bill lines'),
             ('SQLSelectCKMove', 'Choose Warehouse Allocation Bill'),
             ('SQLSelectCKMoveDetail', 'Choose Warehouse Allocation Bill lines'),
             ('SQLCKOtherInOut', 'Other In-and-Out Bill'), ('SQLCKOtherInOutDetail', 'Other In-and-Out Bill lines'),
             ('SQLSelectCKOther', 'Bill List'), ('SQLSelectCKOtherDetail', 'Bill List lines'),
             ('SQLCKLose', 'Abandon Bill'), ('SQLCKLoseDetail', 'Abandon Bill lines'),
             ('SelectSQLCKLose', '选择报损单'), ('SelectSQLCKLoseDetail', 'Abandon Bill lines'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Grid columns: the captions of each field, then each key's fields in
-- order ("-" hidden, "+" editable; the rest read-only).
CREATE TEMP TABLE move_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO move_captions VALUES
    ('OrderNo', '单号', 'Bill No', 110), ('OrderDate', '日期', 'Date', 90), ('Operator', '制单人', 'Operator', 70),
    ('OutStoreNo', '调出仓库编号', 'Out-Warehouse No', 80), ('InStoreNo', '调入仓库编号', 'In-Warehouse No', 80),
    ('OutStoreCode', '调出仓库代码', 'Out-Warehouse Code', 80), ('InStoreCode', '调入仓库代码', 'In-Warehouse Code', 80),
    ('OutStoreName', '调出仓库', 'Out-Warehouse', 100), ('InStoreName', '调入仓库', 'In-Warehouse', 100),
    ('InOutFlag', '出入库类型', 'In-and-out type', 60), ('InOutName', '出入库类型', 'In-and-out type', 80),
    ('InOutTypeNo', '收发货类型编号', 'Business type No', 60), ('InOutTypeName', '收发货类型', 'Business type', 100),
    ('StoreNo', '仓库编号', 'Store No', 80), ('StoreCode', '仓库代码', 'Store Code', 80),
    ('StoreName', '仓库', 'Store', 100), ('DepartmentNo', '部门编号', 'Department No', 80),
    ('DepartmentName', '部门', 'Department', 100), ('EmployeeNo', '业务员编号', 'Salesman No', 80),
    ('EmployeeName', '业务员', 'Salesman', 80), ('Memo', '备注', 'Memo', 150), ('Amount', '金额', 'Amount', 90),
    ('CKAmount', '成本金额', 'Cost Amount', 90), ('CheckFlag', '审核', 'Audited', 40),
    ('CheckMan', '审核人', 'Auditor', 70), ('CheckDate', '审核日期', 'Audit Date', 90),
    ('RedFlag', '红单', 'Red Bill', 40), ('RedMan', '冲红人', 'Invalidated by', 70),
    ('RedDate', '冲红日期', 'Invalidated on', 90), ('HasRed', '已冲红', 'Invalidated', 40),
    ('SerialNo', '行号', 'Line', 40), ('GoodsNo', '商品编号', 'Goods No', 90), ('GoodsCode', '商品代码', 'Goods Code', 90),
    ('GoodsName', '商品名称', 'Goods Name', 160), ('BarCode', '条码', 'Bar Code', 100), ('Model', '规格型号', 'Model', 90),
    ('Unit', '单位', 'Unit', 50), ('UnitQuantity', '单位数量', 'Unit Quantity', 85),
    ('MixUnit', '单位换算', 'Unit Rate Text', 90), ('UnitRate', '换算率', 'Unit Rate', 60),
    ('Quantity', '数量', 'Quantity', 70), ('Price', '单价', 'Price', 80), ('CKPrice', '成本价', 'Cost Price', 80),
    ('BaseUnit', '基本单位', 'Base Unit', 50), ('SmallUnit', '小单位', 'Small Unit', 50),
    ('SmallUnitQty', '小单位数量', 'Small Unit Qty', 50), ('BigUnit', '大单位', 'Big Unit', 50),
    ('BigUnitQty', '大单位数量', 'Big Unit Qty', 50), ('ProduceArea', '产地', 'Producing Area', 80),
    ('ProduceName', '生产厂家', 'Producer', 80);
CREATE TEMP TABLE move_fields (DataNo citext, Fields text[]);
INSERT INTO move_fields VALUES
    ('SQLCKMove', '{OrderNo,+OrderDate,Operator,-OutStoreNo,-InStoreNo,-DepartmentNo,-EmployeeNo,+Memo,Amount,CKAmount,CheckFlag,CheckMan,CheckDate,RedFlag,RedMan,RedDate,HasRed,-OutStoreCode,+OutStoreName,-InStoreCode,+InStoreName,+DepartmentName,+EmployeeName}'),
    ('SQLCKMoveDetail', '{-OrderNo,-SerialNo,-GoodsNo,+GoodsCode,+GoodsName,BarCode,Model,+Unit,+UnitQuantity,MixUnit,+Quantity,+Price,Amount,+CKPrice,CKAmount,-UnitRate,-BaseUnit,-SmallUnit,-SmallUnitQty,-BigUnit,-BigUnitQty,-ProduceArea,-ProduceName}'),
    ('SQLSelectCKMove', '{OrderNo,OrderDate,OutStoreName,InStoreName,DepartmentName,EmployeeName,Amount,CKAmount,Operator,CheckFlag,CheckMan,CheckDate,RedFlag,HasRed,Memo}'),
    ('SQLSelectCKMoveDetail', '{-OrderNo,SerialNo,GoodsCode,GoodsName,Model,Unit,Quantity,Price,Amount,CKPrice,CKAmount}'),
    ('SQLCKOtherInOut', '{OrderNo,+OrderDate,Operator,-InOutFlag,-InOutTypeNo,-StoreNo,-DepartmentNo,-EmployeeNo,+Memo,CKAmount,CheckFlag,CheckMan,CheckDate,RedFlag,RedMan,RedDate,HasRed,InOutTypeName,-StoreCode,+StoreName,+DepartmentName,+EmployeeName}'),
    ('SQLCKOtherInOutDetail', '{-OrderNo,-SerialNo,-GoodsNo,+GoodsCode,+GoodsName,BarCode,Model,+Unit,+UnitQuantity,MixUnit,+Quantity,+CKPrice,CKAmount,-UnitRate,-BaseUnit,-SmallUnit,-SmallUnitQty,-BigUnit,-BigUnitQty,-ProduceArea,-ProduceName}'),
    ('SQLSelectCKOther', '{OrderNo,OrderDate,InOutName,InOutTypeName,StoreName,DepartmentName,EmployeeName,CKAmount,Operator,CheckFlag,CheckMan,CheckDate,RedFlag,HasRed,Memo}'),
    ('SQLSelectCKOtherDetail', '{-OrderNo,SerialNo,GoodsCode,GoodsName,Model,Unit,Quantity,CKPrice,CKAmount}'),
    ('SQLCKLose', '{OrderNo,+OrderDate,Operator,-StoreNo,-DepartmentNo,-EmployeeNo,+Memo,CKAmount,CheckFlag,CheckMan,CheckDate,RedFlag,RedMan,RedDate,HasRed,-StoreCode,+StoreName,+DepartmentName,+EmployeeName}'),
    ('SQLCKLoseDetail', '{-OrderNo,-SerialNo,-GoodsNo,+GoodsCode,+GoodsName,BarCode,Model,+Unit,+UnitQuantity,MixUnit,+Quantity,+CKPrice,CKAmount,-UnitRate,-BaseUnit,-SmallUnit,-SmallUnitQty,-BigUnit,-BigUnitQty,-ProduceArea,-ProduceName}'),
    ('SelectSQLCKLose', '{OrderNo,OrderDate,StoreName,DepartmentName,EmployeeName,CKAmount,Operator,CheckFlag,CheckMan,CheckDate,RedFlag,HasRed,Memo}'),
    ('SelectSQLCKLoseDetail', '{-OrderNo,SerialNo,GoodsCode,GoodsName,Model,Unit,Quantity,CKPrice,CKAmount}');
SELECT AddSqlFields('move_fields', 'move_captions', 'OrderNo');
DROP TABLE move_fields, move_captions;

-- The three windows with rights of their own under the warehouse group,
-- whose kinds reach 反审核 (this file's ids: 450 to 469); the pickers carry
-- no rights.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (450, 'frmCKMove', '仓库调拨单', 1, '0005'),
    (451, 'frmCKOtherInOut', '其他收发货单', 1, '0005'),
    (452, 'frmCKLose', '报损单', 1, '0005');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmCKMove', 'Warehouse Allocation Bill'), ('frmCKOtherInOut', 'Other In-and-Out Bill'),
             ('frmCKLose', 'Abandon Bill')) AS e(No, Name)
    ON e.No = m.ModuleNo;

