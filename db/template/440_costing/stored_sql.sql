-- Cost adjustment notes (CKAdjustPc), their picker and the goods price
-- list: stored SQL of both builds with the column settings the grids read,
-- the windows' modules and the note's default print template. The note
-- carries its department and salesman names itself; the detail texts alias
-- the line table a and bring no other OrderNo into scope; the picker's
-- master text ends before its WHERE with the note aliased a.

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLCKAdjPrice', '成本调价单', '单据', 1,
     $sql$select a.* from CKAdjustPc a$sql$),
    ('SQLCKAdjPriceDetail', '成本调价单明细', '单据', 1,
     $sql$select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from CKAdjustPcDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLSelectCKAdjPrice', '选择成本调价单', '单据选择', 1,
     $sql$select a.OrderNo, a.OrderDate, a.DepartmentName, a.EmployeeName, a.Amount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from CKAdjustPc a$sql$),
    ('SQLSelectCKAdjPriceDetail', '选择成本调价单明细', '单据选择', 1,
     $sql$select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, g.Model, a.Unit, a.Quantity, a.CKOPrice, a.CkNPrice, a.Price, a.Amount from CKAdjustPcDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    -- The price list: one goods row each, updatable by its key.
    ('SqlSetGoodsPrice', '设置商品价格', '报表', 1,
     $sql$select a.GoodsNo, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, a.BRefPrice, a.SRefPrice, a.BPriceLevel1, a.BPriceLevel2, a.BPriceLevel3, a.BPriceLevel4, a.SPriceLevel1, a.SPriceLevel2, a.SPriceLevel3, a.SPriceLevel4, a.MaxBPrice, a.MinSPrice from JBGoods a where %s order by a.GoodsCode, a.GoodsNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, CASE d.DataType WHEN '单据' THEN 'Bill' WHEN '报表' THEN 'Report' ELSE 'Choose Bill' END,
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

SELECT AddDefaultReport('frmCKAdjPrice', '成本调价单', $xml$<HalvantaReport version="1" title="成本调价单">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">成本调价单</Text></Band>
 <Band type="MasterData" name="Head" height="22" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">部门：[DepartmentName]</Text>
  <Text y="7" width="62">业务员：[EmployeeName]</Text><Text x="64" y="7" width="62">备注：[Memo]</Text><Text x="128" y="7" width="62">调价金额：[Amount]</Text>
  <Text y="14" width="25" frame="ltrb" bold="1">商品代码</Text><Text x="25" y="14" width="50" frame="ltrb" bold="1">商品名称</Text><Text x="75" y="14" width="23" frame="ltrb" bold="1" align="right">库存数量</Text><Text x="98" y="14" width="23" frame="ltrb" bold="1" align="right">原成本价</Text><Text x="121" y="14" width="23" frame="ltrb" bold="1" align="right">新成本价</Text><Text x="144" y="14" width="23" frame="ltrb" bold="1" align="right">调价差额</Text><Text x="167" y="14" width="23" frame="ltrb" bold="1" align="right">调价金额</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  <Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="50" frame="ltrb">[GoodsName]</Text><Text x="75" width="23" frame="ltrb" align="right">[Quantity]</Text><Text x="98" width="23" frame="ltrb" align="right">[CKOPrice]</Text><Text x="121" width="23" frame="ltrb" align="right">[CkNPrice]</Text><Text x="144" width="23" frame="ltrb" align="right">[Price]</Text><Text x="167" width="23" frame="ltrb" align="right">[Amount]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>
</HalvantaReport>$xml$);
SELECT AddDefaultReport('frmSetGoodsPrice', '设置商品价格', $xml$<HalvantaReport version="1" title="设置商品价格">
 <Page width="210" height="297" orientation="portrait"/>
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">设置商品价格</Text></Band>
 <Band type="PageHeader" name="Head" height="7"><Text width="30" frame="ltrb" bold="1" align="center">商品代码</Text><Text x="30" width="70" frame="ltrb" bold="1" align="center">商品名称</Text><Text x="100" width="30" frame="ltrb" bold="1" align="center">基本单位</Text><Text x="130" width="30" frame="ltrb" bold="1" align="center">参考进价</Text><Text x="160" width="30" frame="ltrb" bold="1" align="center">参考售价</Text></Band>
 <Band type="MasterData" name="Rows" height="7" dataset="frDBDataSet1"><Text width="30" frame="ltrb">[GoodsCode]</Text><Text x="30" width="70" frame="ltrb">[GoodsName]</Text><Text x="100" width="30" frame="ltrb">[BaseUnit]</Text><Text x="130" width="30" frame="ltrb" align="right">[BRefPrice]</Text><Text x="160" width="30" frame="ltrb" align="right">[SRefPrice]</Text></Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>
</HalvantaReport>$xml$);
