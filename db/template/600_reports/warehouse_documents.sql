-- The query windows over transfers, other receipts and issues and loss
-- write-offs, a total (one row per note) and a detail (one row per line)
-- each: stored SQL in both builds, grid columns, condition-dialog fields,
-- modules and default print templates. The panels filter on the names the
-- texts keep in scope: a.OrderNo (also bare OrderNo), OrderDate, the
-- transfer's in- and out-warehouse names c.StoreName and d.StoreName, the
-- other notes' StoreName; a detail takes its total's condition, so both
-- keep the same names. A line's quantity and prices are in the goods' base
-- unit, which its Unit names (not the unit the line was typed in).

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLQryCKMoveTotal', '调拨汇总表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, d.StoreName as OutStoreName, c.StoreName as InStoreName, p.DepartmentName, e.EmployeeName, a.Operator, coalesce(a.CheckFlag, 0) as CheckFlag, coalesce(a.RedFlag, 0) as RedFlag, a.Memo, coalesce(t.Quantity, 0) as Quantity, coalesce(a.CKAmount, 0) as CKAmount, coalesce(a.Amount, 0) as Amount from CKMove a left join JBStore c on c.StoreNo = a.InStoreNo left join JBStore d on d.StoreNo = a.OutStoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo left join lateral (select sum(x.Quantity) as Quantity from CKMoveDetail x where x.OrderNo = a.OrderNo) t on true where %s order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryCKMoveDetail', '调拨明细表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, d.StoreName as OutStoreName, c.StoreName as InStoreName, l.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, l.Quantity, l.Price, l.Amount, l.CKPrice, l.CKAmount, e.EmployeeName, a.Operator, coalesce(a.CheckFlag, 0) as CheckFlag, coalesce(a.RedFlag, 0) as RedFlag, a.Memo from CKMove a join (select x.OrderNo as MoveNo, x.SerialNo, x.GoodsNo, x.Quantity, x.Price, x.Amount, x.CKPrice, x.CKAmount from CKMoveDetail x) l on l.MoveNo = a.OrderNo left join JBGoods g on g.GoodsNo = l.GoodsNo left join JBStore c on c.StoreNo = a.InStoreNo left join JBStore d on d.StoreNo = a.OutStoreNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo where %s order by a.OrderDate, a.OrderNo, l.SerialNo$sql$),
    ('SQLQryCKOtherInOutTotal', '其他出入库汇总表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, case a.InOutFlag when 0 then '入库类' when 1 then '出库类' end as InOutName, y.Name as InOutTypeName, s.StoreName, p.DepartmentName, e.EmployeeName, a.Operator, coalesce(a.CheckFlag, 0) as CheckFlag, coalesce(a.RedFlag, 0) as RedFlag, a.Memo, coalesce(t.Quantity, 0) as Quantity, coalesce(a.CKAmount, 0) as CKAmount from CKOtherInOut a left join JBSTInOutType y on y.STInOutTypeNo = a.InOutTypeNo left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo left join lateral (select sum(x.Quantity) as Quantity from CKOtherInOutDetail x where x.OrderNo = a.OrderNo) t on true where %s order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryCKOtherInOutDetail', '其他出入库明细表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, case a.InOutFlag when 0 then '入库类' when 1 then '出库类' end as InOutName, y.Name as InOutTypeName, s.StoreName, l.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, l.Quantity, l.CKPrice, l.CKAmount, e.EmployeeName, a.Operator, coalesce(a.CheckFlag, 0) as CheckFlag, coalesce(a.RedFlag, 0) as RedFlag, a.Memo from CKOtherInOut a join (select x.OrderNo as NoteNo, x.SerialNo, x.GoodsNo, x.Quantity, x.CKPrice, x.CKAmount from CKOtherInOutDetail x) l on l.NoteNo = a.OrderNo left join JBGoods g on g.GoodsNo = l.GoodsNo left join JBSTInOutType y on y.STInOutTypeNo = a.InOutTypeNo left join JBStore s on s.StoreNo = a.StoreNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo where %s order by a.OrderDate, a.OrderNo, l.SerialNo$sql$),
    ('SQLQryCKCloseTotal', '仓库报损汇总表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, s.StoreName, p.DepartmentName, e.EmployeeName, a.Operator, coalesce(a.CheckFlag, 0) as CheckFlag, coalesce(a.RedFlag, 0) as RedFlag, a.Memo, coalesce(t.Quantity, 0) as Quantity, coalesce(a.CKAmount, 0) as CKAmount from CKLose a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo left join lateral (select sum(x.Quantity) as Quantity from CKLoseDetail x where x.OrderNo = a.OrderNo) t on true where %s order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryCKCloseDetail', '仓库报损明细表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, s.StoreName, l.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, l.Quantity, l.CKPrice, l.CKAmount, e.EmployeeName, a.Operator, coalesce(a.CheckFlag, 0) as CheckFlag, coalesce(a.RedFlag, 0) as RedFlag, a.Memo from CKLose a join (select x.OrderNo as NoteNo, x.SerialNo, x.GoodsNo, x.Quantity, x.CKPrice, x.CKAmount from CKLoseDetail x) l on l.NoteNo = a.OrderNo left join JBGoods g on g.GoodsNo = l.GoodsNo left join JBStore s on s.StoreNo = a.StoreNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo where %s order by a.OrderDate, a.OrderNo, l.SerialNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Report', d.ClientUseFlag,
       replace(replace(d.DataSql, '''入库类''', '''In-Warehouse Type'''), '''出库类''', '''Out-Warehouse Type''')
FROM XTSqlData d
JOIN (VALUES ('SQLQryCKMoveTotal', 'Warehouse Allocation Bill summary'),
             ('SQLQryCKMoveDetail', 'Warehouse Allocation Bill list'),
             ('SQLQryCKOtherInOutTotal', 'Other In-and-Out Bill summary'),
             ('SQLQryCKOtherInOutDetail', 'Other In-and-Out Bill list'),
             ('SQLQryCKCloseTotal', 'Abandon bill summary'), ('SQLQryCKCloseDetail', 'Abandon bill list'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Grid columns: the captions of each field, then each key's fields in
-- order ("-" hidden, "*" the key column).
CREATE TEMP TABLE ck_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO ck_captions VALUES
    ('OrderNo', '单据编号', 'Bill No', 110), ('OrderDate', '单据日期', 'Date', 130),
    ('OutStoreName', '调出仓库', 'Out-Warehouse', 100), ('InStoreName', '调入仓库', 'In-Warehouse', 100),
    ('InOutName', '出入库类型', 'In-and-out type', 90), ('InOutTypeName', '收发货类型', 'Business type', 100),
    ('StoreName', '仓库名称', 'Warehouse', 100), ('DepartmentName', '部门', 'Department', 80),
    ('EmployeeName', '业务员', 'Salesman', 80), ('Operator', '制单人', 'Operator', 70),
    ('CheckFlag', '审核', 'Audited', 40), ('RedFlag', '冲红', 'Red', 40), ('Memo', '备注', 'Memo', 150),
    ('SerialNo', '行号', 'Line', 40), ('GoodsCode', '商品编号', 'Goods Code', 90),
    ('GoodsName', '商品名称', 'Goods Name', 150), ('Model', '型号规格', 'Model', 80), ('Unit', '单位', 'Unit', 50),
    ('Quantity', '数量', 'Quantity', 80), ('Price', '单价', 'Price', 80), ('Amount', '金额', 'Amount', 90),
    ('CKPrice', '成本价', 'Cost Price', 80), ('CKAmount', '成本金额', 'Cost Amount', 90);
CREATE TEMP TABLE ck_fields (DataNo citext, Fields text[]);
INSERT INTO ck_fields VALUES
    ('SQLQryCKMoveTotal', '{*OrderNo,OrderDate,OutStoreName,InStoreName,Quantity,CKAmount,Amount,DepartmentName,EmployeeName,Operator,CheckFlag,RedFlag,Memo}'),
    ('SQLQryCKMoveDetail', '{*OrderNo,OrderDate,OutStoreName,InStoreName,GoodsCode,GoodsName,Model,Unit,Quantity,Price,Amount,CKPrice,CKAmount,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-SerialNo}'),
    ('SQLQryCKOtherInOutTotal', '{*OrderNo,OrderDate,InOutName,InOutTypeName,StoreName,Quantity,CKAmount,DepartmentName,EmployeeName,Operator,CheckFlag,RedFlag,Memo}'),
    ('SQLQryCKOtherInOutDetail', '{*OrderNo,OrderDate,InOutName,InOutTypeName,StoreName,GoodsCode,GoodsName,Model,Unit,Quantity,CKPrice,CKAmount,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-SerialNo}'),
    ('SQLQryCKCloseTotal', '{*OrderNo,OrderDate,StoreName,Quantity,CKAmount,DepartmentName,EmployeeName,Operator,CheckFlag,RedFlag,Memo}'),
    ('SQLQryCKCloseDetail', '{*OrderNo,OrderDate,StoreName,GoodsCode,GoodsName,Model,Unit,Quantity,CKPrice,CKAmount,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-SerialNo}');
SELECT AddSqlFields('ck_fields', 'ck_captions');
DROP TABLE ck_fields, ck_captions;

-- Fields of the advanced condition dialog, both builds, the date first
-- (DataType 3, TypeValue 2: the row the period shortcuts fill).
CREATE TEMP TABLE ck_condition_fields (Family text, SerialNo integer, FieldsName citext, Zh citext, En citext,
                                       DataType integer, TypeValue integer);
INSERT INTO ck_condition_fields VALUES
    ('move', 1, 'a.OrderDate', '单据日期', 'Date', 3, 2), ('move', 2, 'a.OrderNo', '单据编号', 'Bill No', 1, 1),
    ('move', 3, 'd.StoreName', '调出仓库名称', 'Out-Warehouse', 1, 1),
    ('move', 4, 'c.StoreName', '调入仓库名称', 'In-Warehouse', 1, 1),
    ('move', 5, 'a.Memo', '备注', 'Memo', 1, 1), ('move', 6, 'a.Amount', '金额', 'Amount', 2, 1),
    ('note', 1, 'a.OrderDate', '单据日期', 'Date', 3, 2), ('note', 2, 'a.OrderNo', '单据编号', 'Bill No', 1, 1),
    ('note', 3, 's.StoreName', '仓库名称', 'Warehouse', 1, 1), ('note', 4, 'a.Memo', '备注', 'Memo', 1, 1),
    ('note', 5, 'a.CKAmount', '成本金额', 'Cost Amount', 2, 1),
    ('lines', 7, 'g.GoodsCode', '商品编号', 'Goods Code', 1, 1),
    ('lines', 8, 'g.GoodsName', '商品名称', 'Goods Name', 1, 1),
    ('lines', 9, 'l.Quantity', '数量', 'Quantity', 2, 1);
CREATE TEMP TABLE ck_condition_modules (ModuleNo citext, Family text);
INSERT INTO ck_condition_modules VALUES
    ('frmQryCKMoveTotal', 'move'), ('frmQryCKMoveDetail', 'move'), ('frmQryCKMoveDetail', 'lines'),
    ('frmQryCKOtherInOutTotal', 'note'), ('frmQryCKOtherInOutDetail', 'note'), ('frmQryCKOtherInOutDetail', 'lines'),
    ('frmQryCKLoseTotal', 'note'), ('frmQryCKLoseDetail', 'note'), ('frmQryCKLoseDetail', 'lines');
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, f.FieldsName, f.Zh, f.DataType, f.TypeValue
FROM ck_condition_modules m JOIN ck_condition_fields f ON f.Family = m.Family ORDER BY m.ModuleNo, f.SerialNo;
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, f.FieldsName, f.En, f.DataType, f.TypeValue
FROM ck_condition_modules m JOIN ck_condition_fields f ON f.Family = m.Family ORDER BY m.ModuleNo, f.SerialNo;
DROP TABLE ck_condition_modules, ck_condition_fields;

-- The six windows under the warehouse menu's document reports (this file's
-- ids: 790 to 799).
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (790, 'frmQryCKMoveTotal', '调拨汇总表', 1, '000503'),
    (791, 'frmQryCKMoveDetail', '调拨明细表', 1, '000503'),
    (792, 'frmQryCKOtherInOutTotal', '其他出入库汇总表', 1, '000503'),
    (793, 'frmQryCKOtherInOutDetail', '其他出入库明细表', 1, '000503'),
    (794, 'frmQryCKLoseTotal', '仓库报损汇总表', 1, '000503'),
    (795, 'frmQryCKLoseDetail', '仓库报损明细表', 1, '000503');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmQryCKMoveTotal', 'Warehouse Allocation Bill summary'),
             ('frmQryCKMoveDetail', 'Warehouse Allocation Bill list'),
             ('frmQryCKOtherInOutTotal', 'Other In-and-Out Bill summary'),
             ('frmQryCKOtherInOutDetail', 'Other In-and-Out Bill list'),
             ('frmQryCKLoseTotal', 'Abandon bill summary'), ('frmQryCKLoseDetail', 'Abandon bill list'))
    AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
