-- Material issue and return notes and finished-goods receipts: stored SQL
-- of the documents and their pickers in both builds with the grids' column
-- settings. The document texts carry every table column plus the names the
-- window shows; the picker master texts end before their WHERE with the
-- document aliased a.
CREATE TEMP TABLE scm_kinds (Tbl citext, MasterKey citext, DetailKey citext, PickKey citext, PickDetailKey citext,
                             Zh citext, En citext, PickZh citext, Receipt boolean);
INSERT INTO scm_kinds VALUES
    ('SCTakeMaterial', 'SQLSCTakeMaterial', 'SQLSCTakeMaterialDetail', 'SelectSCTakeMaterial',
     'SelectSCTakeMaterialDetail', '领料单', 'Taken-material Bill', '选择领料单', false),
    ('SCReturnMaterial', 'SQLSCReturnMaterial', 'SQLSCReturnMaterialDetail', 'SelectReturnMaterial',
     'SelectReturnMaterialDetail', '退料单', 'Returned-material  Bill', '选择退料单', false),
    ('SCInStoreOrder', 'SQLSCInStoreOrder', 'SQLSCInStoreOrderDetail', 'SQLSelectSCInStore',
     'SQLSelectSCInStoreDetail', '生产验收入库单', 'Manufacture Stock-in', '选择生产入库单', true);

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT k.MasterKey, k.Zh, '单据', 1,
       format($sql$select a.*, s.StoreCode, s.StoreName, p.DepartmentName, e.EmployeeName%s from %s a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo%s$sql$,
              CASE WHEN k.Receipt THEN ', g.GoodsCode' ELSE '' END, k.Tbl,
              CASE WHEN k.Receipt THEN ' left join JBGoods g on g.GoodsNo = a.GoodsNo' ELSE '' END)
FROM scm_kinds k
UNION ALL
SELECT k.DetailKey, k.Zh || '明细', '单据', 1,
       format($sql$select a.*, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from %sDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$, k.Tbl)
FROM scm_kinds k
UNION ALL
SELECT k.PickKey, k.PickZh, '资料选择', 1,
       format($sql$select a.OrderNo, a.OrderDate, s.StoreName, p.DepartmentName, e.EmployeeName, %s a.CKAmount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.RedFlag, a.HasRed, a.Memo from %s a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$,
              CASE WHEN k.Receipt THEN 'a.ManuOrderNo, a.GoodsName, a.Quantity, a.CKPrice,' ELSE '' END, k.Tbl)
FROM scm_kinds k
UNION ALL
SELECT k.PickDetailKey, k.PickZh || '明细', '资料选择', 1,
       format($sql$select a.OrderNo, a.SerialNo, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, a.Quantity, a.CKPrice, a.CKAmount, a.%s from %sDetail a$sql$,
              CASE WHEN k.Receipt THEN 'RelateOrderNo' ELSE 'RelatedOrderNo' END, k.Tbl)
FROM scm_kinds k;
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, CASE WHEN d.DataNo = k.MasterKey THEN k.En WHEN d.DataNo = k.PickKey THEN k.PickZh
                      ELSE k.En || ' lines' END,
       CASE d.DataType WHEN '单据' THEN 'Bill' ELSE 'Choose Data' END, d.ClientUseFlag, d.DataSql
FROM XTSqlData d JOIN scm_kinds k ON d.DataNo IN (k.MasterKey, k.DetailKey, k.PickKey, k.PickDetailKey);

-- Grid columns: the captions of each field, then each key's fields in
-- order ("-" hidden, "+" editable; the rest read-only).
CREATE TEMP TABLE scm_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO scm_captions VALUES
    ('OrderNo', '单号', 'Bill No', 110), ('OrderDate', '日期', 'Date', 90), ('Operator', '制单人', 'Operator', 70),
    ('StoreNo', '仓库编号', 'Store No', 80), ('StoreCode', '仓库代码', 'Store Code', 80),
    ('StoreName', '仓库', 'Store', 100), ('DepartmentNo', '部门车间编号', 'Workshop No', 80),
    ('DepartmentName', '部门车间', 'Workshop', 100), ('EmployeeNo', '生产工人编号', 'Employee No', 80),
    ('EmployeeName', '生产工人', 'Employee', 80), ('Memo', '备注', 'Memo', 150),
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
    ('ProduceName', '生产厂家', 'Producer', 80), ('RelatedOrderNo', '加工单号', 'Manufacture Bill No.', 110),
    ('RelateOrderNo', '加工单号', 'Manufacture Bill No.', 110), ('OrderSerialNo', '加工单行号', 'Order Line', 50),
    ('TakeQuantity', '已领数量', 'Taken Qty', 70), ('UsedQty', '已耗用数量', 'Used Qty', 70),
    ('ManuOrderNo', '生产单号', 'Manufacture Bill No.', 110), ('ManuQuantity', '生产数量', 'Manufacture-Qty', 70);
CREATE TEMP TABLE scm_fields (DataNo citext, Fields text[]);
INSERT INTO scm_fields
SELECT k.MasterKey, CASE WHEN k.Receipt
    THEN CAST('{OrderNo,+OrderDate,Operator,-StoreNo,-DepartmentNo,-EmployeeNo,+Memo,-GoodsNo,GoodsName,Model,BaseUnit,ManuOrderNo,+Quantity,ManuQuantity,CKAmount,CKPrice,CheckFlag,CheckMan,CheckDate,RedFlag,RedMan,RedDate,HasRed,-StoreCode,+StoreName,+DepartmentName,+EmployeeName,-GoodsCode}' AS text[])
    ELSE CAST('{OrderNo,+OrderDate,Operator,-StoreNo,-DepartmentNo,-EmployeeNo,+Memo,CKAmount,CheckFlag,CheckMan,CheckDate,RedFlag,RedMan,RedDate,HasRed,-StoreCode,+StoreName,+DepartmentName,+EmployeeName}' AS text[]) END
FROM scm_kinds k
UNION ALL
SELECT k.DetailKey, CASE WHEN k.Receipt
    THEN CAST('{-OrderNo,-SerialNo,-GoodsNo,+GoodsCode,+GoodsName,BarCode,Model,BaseUnit,+Quantity,+CKPrice,CKAmount,TakeQuantity,UsedQty,RelateOrderNo,OrderSerialNo,-Unit,-MixUnit,-UnitRate,-UnitQuantity,-SmallUnit,-SmallUnitQty,-BigUnit,-BigUnitQty,-ProduceArea,-ProduceName}' AS text[])
    ELSE CAST('{-OrderNo,-SerialNo,-GoodsNo,+GoodsCode,+GoodsName,BarCode,Model,+Unit,+UnitQuantity,MixUnit,+Quantity,+CKPrice,CKAmount,RelatedOrderNo,OrderSerialNo,-UnitRate,-BaseUnit,-SmallUnit,-SmallUnitQty,-BigUnit,-BigUnitQty,-ProduceArea,-ProduceName}' AS text[]) END
FROM scm_kinds k
UNION ALL
SELECT k.PickKey, CASE WHEN k.Receipt
    THEN CAST('{OrderNo,OrderDate,StoreName,DepartmentName,EmployeeName,ManuOrderNo,GoodsName,Quantity,CKPrice,CKAmount,Operator,CheckFlag,CheckMan,CheckDate,RedFlag,HasRed,Memo}' AS text[])
    ELSE CAST('{OrderNo,OrderDate,StoreName,DepartmentName,EmployeeName,CKAmount,Operator,CheckFlag,CheckMan,CheckDate,RedFlag,HasRed,Memo}' AS text[]) END
FROM scm_kinds k
UNION ALL
SELECT k.PickDetailKey, CASE WHEN k.Receipt
    THEN CAST('{-OrderNo,SerialNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,CKPrice,CKAmount,RelateOrderNo}' AS text[])
    ELSE CAST('{-OrderNo,SerialNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,CKPrice,CKAmount,RelatedOrderNo}' AS text[]) END
FROM scm_kinds k;
SELECT AddSqlFields('scm_fields', 'scm_captions', 'OrderNo');
DROP TABLE scm_fields, scm_captions;
DROP TABLE scm_kinds;
