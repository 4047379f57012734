-- Default print templates: the plan on one page; the order's header with
-- its product, then the materials.
SELECT AddDefaultReport('frmSCMPlan', '{主生产计划单|MPS Bill}', DocumentDays($xml$<HalvantaReport version="1" title="{主生产计划单|MPS Bill}">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">{主生产计划单|MPS Bill}</Text></Band>
 <Band type="MasterData" name="Head" height="28" dataset="frDBDataSet2">
  <Text width="62">{单号：|Bill No: }[OrderNo]</Text><Text x="64" width="62">{日期：|Date: }[OrderDate]</Text><Text x="128" width="62">{制单人：|Operator: }[Operator]</Text>
  <Text y="7" width="62">{商品：|Goods: }[GoodsName]</Text><Text x="64" y="7" width="62">{规格：|Model: }[Model]</Text><Text x="128" y="7" width="62">{计划生产数：|Quantity: }[Quantity] [BaseUnit]</Text>
  <Text y="14" width="62">{计划完工日期：|Finish Date: }[FinishDate]</Text><Text x="64" y="14" width="62">{销售订单：|Sales Order: }[SaleORder]</Text><Text x="128" y="14" width="62">{已加工数：|In Production: }[ManuQuantity]</Text>
  <Text y="21" width="190">{备注：|Memo: }[Memo]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">{打印人：|Printed by: }[操作员]</Text></Band>
</HalvantaReport>$xml$));
SELECT AddDefaultNoteReport('frmSCManuOrder', '{加工单|Manufacture Bill}', 29, $xml$<Text width="62">{单号：|Bill No: }[OrderNo]</Text><Text x="64" width="62">{日期：|Date: }[OrderDate]</Text><Text x="128" width="62">{部门车间：|Workshop: }[DepartmentName]</Text>
  <Text y="7" width="62">{商品：|Goods: }[GoodsName]</Text><Text x="64" y="7" width="62">{规格：|Model: }[Model]</Text><Text x="128" y="7" width="62">{生产数量：|Quantity: }[Quantity] [BaseUnit]</Text>
  <Text y="14" width="62">{开工日期：|Begin Date: }[BeginDate]</Text><Text x="64" y="14" width="62">{完工日期：|End Date: }[EndDate]</Text><Text x="128" y="14" width="62">{主生产计划：|MPS Bill: }[MPlanOrderNo]</Text>
  <Text y="21" width="25" frame="ltrb" bold="1">{商品编号|Goods Code}</Text><Text x="25" y="21" width="70" frame="ltrb" bold="1">{商品名称|Goods Name}</Text><Text x="95" y="21" width="25" frame="ltrb" bold="1">{规格|Model}</Text><Text x="120" y="21" width="20" frame="ltrb" bold="1">{单位|Unit}</Text><Text x="140" y="21" width="25" frame="ltrb" bold="1" align="right">{数量|Quantity}</Text><Text x="165" y="21" width="25" frame="ltrb" bold="1" align="right">{已领数量|Taken Qty}</Text>$xml$,
    $xml$<Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="70" frame="ltrb">[GoodsName]</Text><Text x="95" width="25" frame="ltrb">[Model]</Text><Text x="120" width="20" frame="ltrb">[BaseUnit]</Text><Text x="140" width="25" frame="ltrb" align="right">[Quantity]</Text><Text x="165" width="25" frame="ltrb" align="right">[TakeQuantity]</Text>$xml$);
