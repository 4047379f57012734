-- Master plans and manufacturing orders under the production group, whose
-- kinds reach 反审核 (this file's ids: 4450 to 4459); the pickers carry none.
-- The demand-planning tools and the stock forecast are dialogs (4455 on).
-- The order's 完工 takes the window's audit right.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (4450, 'frmSCMPlan', '主生产计划单', 1, '0006'),
    (4451, 'frmSCManuOrder', '加工单', 1, '0006'),
    (4455, 'frmAutoCreatePlan', '销售订单转生产主计划单', 1, '0006'),
    (4456, 'frmSCSOmrpBala', '销售订单需求整合', 1, '0006'),
    (4457, 'frmMRPCalculate', 'MRP运算', 1, '0006'),
    (4458, 'frmQrySCRequery', '需求整合查询', 1, '0006');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmSCMPlan', 'MPS Bill'), ('frmSCManuOrder', 'Manufacture Bill'),
             ('frmAutoCreatePlan', 'Sales Order change to MPS'),
             ('frmSCSOmrpBala', 'Sale Order Integration confirmation'), ('frmMRPCalculate', 'MRP calculate'),
             ('frmQrySCRequery', 'MPS query')) AS e(ModuleNo, Name)
    ON e.ModuleNo = m.ModuleNo;

-- Default print templates: the plan on one page; the order's header with
-- its product, then the materials.
SELECT AddDefaultReport('frmSCMPlan', '主生产计划单', $xml$<HalvantaReport version="1" title="主生产计划单">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">主生产计划单</Text></Band>
 <Band type="MasterData" name="Head" height="28" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">制单人：[Operator]</Text>
  <Text y="7" width="62">商品：[GoodsName]</Text><Text x="64" y="7" width="62">规格：[Model]</Text><Text x="128" y="7" width="62">计划生产数：[Quantity] [BaseUnit]</Text>
  <Text y="14" width="62">计划完工日期：[FinishDate]</Text><Text x="64" y="14" width="62">销售订单：[SaleORder]</Text><Text x="128" y="14" width="62">已加工数：[ManuQuantity]</Text>
  <Text y="21" width="190">备注：[Memo]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>
</HalvantaReport>$xml$);
SELECT AddDefaultReport('frmSCManuOrder', '加工单', $xml$<HalvantaReport version="1" title="加工单">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">加工单</Text></Band>
 <Band type="MasterData" name="Head" height="29" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">部门车间：[DepartmentName]</Text>
  <Text y="7" width="62">商品：[GoodsName]</Text><Text x="64" y="7" width="62">规格：[Model]</Text><Text x="128" y="7" width="62">生产数量：[Quantity] [BaseUnit]</Text>
  <Text y="14" width="62">开工日期：[BeginDate]</Text><Text x="64" y="14" width="62">完工日期：[EndDate]</Text><Text x="128" y="14" width="62">主生产计划：[MPlanOrderNo]</Text>
  <Text y="21" width="25" frame="ltrb" bold="1">商品编号</Text><Text x="25" y="21" width="70" frame="ltrb" bold="1">商品名称</Text><Text x="95" y="21" width="25" frame="ltrb" bold="1">规格</Text><Text x="120" y="21" width="20" frame="ltrb" bold="1">单位</Text><Text x="140" y="21" width="25" frame="ltrb" bold="1" align="right">数量</Text><Text x="165" y="21" width="25" frame="ltrb" bold="1" align="right">已领数量</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  <Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="70" frame="ltrb">[GoodsName]</Text><Text x="95" width="25" frame="ltrb">[Model]</Text><Text x="120" width="20" frame="ltrb">[BaseUnit]</Text><Text x="140" width="25" frame="ltrb" align="right">[Quantity]</Text><Text x="165" width="25" frame="ltrb" align="right">[TakeQuantity]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>
</HalvantaReport>$xml$);
