-- Cost adjustment notes (CKAdjustPc), their picker and the goods price
-- list: stored SQL of both builds with the column settings the grids read
-- and the windows' modules (their print templates are in templates.sql).
-- The note carries its department and salesman names itself; the detail
-- texts alias the line table a and bring no other OrderNo into scope; the
-- picker's master text ends before its WHERE with the note aliased a.

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLCKAdjPrice', '成本调价单', '单据', 1,
     $sql$select a.* from CKAdjustPc a$sql$),
    ('SQLCKAdjPriceDetail', '成本调价单明细', '单据', 1,
     $sql$select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from CKAdjustPcDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLSelectCKAdjPrice', '选择成本调价单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, a.DepartmentName, a.EmployeeName, a.Amount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from CKAdjustPc a$sql$),
    ('SQLSelectCKAdjPriceDetail', '选择成本调价单明细', '资料选择', 1,
     $sql$select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, a.Quantity, a.CKOPrice, a.CkNPrice, a.Price, a.Amount from CKAdjustPcDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    -- The price list: one goods row each, updatable by its key.
    ('SqlSetGoodsPrice', '设置商品价格', '报表', 1,
     $sql$select a.GoodsNo, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, a.BRefPrice, a.SRefPrice, a.BPriceLevel1, a.BPriceLevel2, a.BPriceLevel3, a.BPriceLevel4, a.SPriceLevel1, a.SPriceLevel2, a.SPriceLevel3, a.SPriceLevel4, a.MaxBPrice, a.MinSPrice from JBGoods a where %s order by a.GoodsCode, a.GoodsNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, CASE d.DataType WHEN '单据' THEN 'Bill' WHEN '报表' THEN 'Report' ELSE 'Choose Data' END,
       d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLCKAdjPrice', 'Cost-adjusting Bill'), ('SQLCKAdjPriceDetail', 'Cost-adjusting Bill lines'),
             ('SQLSelectCKAdjPrice', 'Bill List'), ('SQLSelectCKAdjPriceDetail', 'Bill List lines'),
             ('SqlSetGoodsPrice', 'Set Goods Price'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Grid columns: the captions of each field, then each key's fields in
-- order ("-" hidden, "+" editable; the rest read-only).
CREATE TEMP TABLE cost_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO cost_captions VALUES
    ('OrderNo', '单号', 'Bill No', 110), ('OrderDate', '日期', 'Date', 90), ('Operator', '制单人', 'Operator', 70),
    ('DepartmentNo', '部门编号', 'Department No', 80), ('DepartmentName', '部门', 'Department', 100),
    ('EmployeeNo', '业务员编号', 'Salesman No', 80), ('EmployeeName', '业务员', 'Salesman', 80),
    ('Memo', '备注', 'Memo', 150), ('Amount', '调价金额', 'Adjusted Amount', 110),
    ('CheckFlag', '审核', 'Audited', 40), ('CheckMan', '审核人', 'Auditor', 70), ('CheckDate', '审核日期', 'Audit Date', 90),
    ('SerialNo', '行号', 'Line', 40), ('GoodsNo', '商品编号', 'Goods No', 90), ('GoodsCode', '商品代码', 'Goods Code', 90),
    ('GoodsName', '商品名称', 'Goods Name', 160), ('BarCode', '条码', 'Bar Code', 100), ('Model', '规格型号', 'Model', 90),
    ('Unit', '单位', 'Unit', 50), ('UnitQuantity', '单位数量', 'Unit Quantity', 85),
    ('MixUnit', '单位换算', 'Unit Rate Text', 90), ('UnitRate', '换算率', 'Unit Rate', 60),
    ('Quantity', '库存数量', 'Stock Quantity', 100), ('CKOPrice', '原成本价', 'Old Cost Price', 100),
    ('CkNPrice', '新成本价', 'New Cost Price', 100), ('Price', '调价差额', 'Price Difference', 110),
    ('BaseUnit', '基本单位', 'Base Unit', 50), ('SmallUnit', '小单位', 'Small Unit', 50),
    ('SmallUnitQty', '小单位数量', 'Small Unit Qty', 50), ('BigUnit', '大单位', 'Big Unit', 50),
    ('BigUnitQty', '大单位数量', 'Big Unit Qty', 50), ('ProduceArea', '产地', 'Producing Area', 80),
    ('ProduceName', '生产厂家', 'Producer', 80),
    ('BRefPrice', '参考进价', 'Ref. Purchase Price', 120), ('SRefPrice', '参考售价', 'Ref. Sale Price', 100),
    ('BPriceLevel1', '进价一', 'Purchase Price 1', 110), ('BPriceLevel2', '进价二', 'Purchase Price 2', 110),
    ('BPriceLevel3', '进价三', 'Purchase Price 3', 110), ('BPriceLevel4', '进价四', 'Purchase Price 4', 110),
    ('SPriceLevel1', '售价一', 'Sale Price 1', 90), ('SPriceLevel2', '售价二', 'Sale Price 2', 90),
    ('SPriceLevel3', '售价三', 'Sale Price 3', 90), ('SPriceLevel4', '售价四', 'Sale Price 4', 90),
    ('MaxBPrice', '最高进价', 'Max Purchase Price', 120), ('MinSPrice', '最低售价', 'Min Sale Price', 100);
CREATE TEMP TABLE cost_fields (DataNo citext, Fields text[]);
INSERT INTO cost_fields VALUES
    ('SQLCKAdjPrice', '{OrderNo,+OrderDate,Operator,-DepartmentNo,-EmployeeNo,+Memo,Amount,CheckFlag,CheckMan,CheckDate,+DepartmentName,+EmployeeName}'),
    ('SQLCKAdjPriceDetail', '{-OrderNo,-SerialNo,-GoodsNo,+GoodsCode,+GoodsName,BarCode,Model,Unit,Quantity,CKOPrice,+CkNPrice,+Price,Amount,-UnitQuantity,-MixUnit,-UnitRate,-BaseUnit,-SmallUnit,-SmallUnitQty,-BigUnit,-BigUnitQty,-ProduceArea,-ProduceName}'),
    ('SQLSelectCKAdjPrice', '{OrderNo,OrderDate,DepartmentName,EmployeeName,Amount,Operator,CheckFlag,CheckMan,CheckDate,Memo}'),
    ('SQLSelectCKAdjPriceDetail', '{-OrderNo,SerialNo,GoodsCode,GoodsName,Model,Unit,Quantity,CKOPrice,CkNPrice,Price,Amount}'),
    ('SqlSetGoodsPrice', '{-*GoodsNo,GoodsCode,GoodsName,Model,BaseUnit,+BRefPrice,+SRefPrice,+BPriceLevel1,+BPriceLevel2,+BPriceLevel3,+BPriceLevel4,+SPriceLevel1,+SPriceLevel2,+SPriceLevel3,+SPriceLevel4,+MaxBPrice,+MinSPrice}');
SELECT AddSqlFields('cost_fields', 'cost_captions', 'OrderNo');
DROP TABLE cost_fields, cost_captions;

-- The windows with rights of their own (this file's ids: 440 to 449): the
-- note under the warehouse group, whose kinds reach 反审核; the price list
-- under the master data's other records. The picker carries no rights, nor
-- does the recalculation, which only an administrator may run.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (440, 'frmCKAdjPrice', '成本调价单', 1, '0005'),
    (441, 'frmSetGoodsPrice', '设置商品价格', 1, '000102');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmCKAdjPrice', 'Cost-adjusting Bill'), ('frmSetGoodsPrice', 'Set Goods Sales Price'))
    AS e(No, Name) ON e.No = m.ModuleNo;
