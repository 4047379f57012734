-- The structure's default print template: the structure as Expand returns
-- it, indented by level.
SELECT AddDefaultReport('frmSCBom', '{物料清单|Material list}', $xml$<HalvantaReport version="1" title="{物料清单|Material list}">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">{物料清单|Material list}</Text></Band>
 <Band type="PageHeader" name="Head" height="7">
  <Text width="30" frame="ltrb" bold="1">{商品代码|Goods Code}</Text><Text x="30" width="60" frame="ltrb" bold="1">{商品名称|Goods Name}</Text><Text x="90" width="30" frame="ltrb" bold="1">{规格|Model}</Text><Text x="120" width="15" frame="ltrb" bold="1">{单位|Unit}</Text><Text x="135" width="22" frame="ltrb" bold="1" align="right">{数量|Quantity}</Text><Text x="157" width="33" frame="ltrb" bold="1" align="right">{总数量|Total Quantity}</Text>
 </Band>
 <Band type="MasterData" name="Rows" height="7" dataset="frDBDataSet1">
  <Text width="30" frame="ltrb">[GoodsCode]</Text><Text x="30" width="60" frame="ltrb">[ShowName]</Text><Text x="90" width="30" frame="ltrb">[Model]</Text><Text x="120" width="15" frame="ltrb">[BaseUnit]</Text><Text x="135" width="22" frame="ltrb" align="right">[Quantity]</Text><Text x="157" width="33" frame="ltrb" align="right">[TotalQuantity]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">{打印人：|Printed by: }[操作员]</Text></Band>
</HalvantaReport>$xml$);
