-- Default print templates of the sales order and the sales return:
-- the header from the window's master (frDBDataSet2), one row a line
-- (frDBDataSet1), the total in figures and in words.
SELECT AddDefaultReport('frmSaleOrder', '销售订单', $t$<HalvantaReport version="1" title="销售订单">
 <Band type="ReportTitle" name="Title" height="30">
  <Text y="0" width="190" height="10" size="16" bold="1" align="center">销售订单</Text>
  <Text y="12" width="60">单号 [frDBDataSet2.OrderNo]</Text>
  <Text x="65" y="12" width="60">日期 [frDBDataSet2.OrderDate]</Text>
  <Text x="130" y="12" width="60">发货日期 [frDBDataSet2.DeliveryDate]</Text>
  <Text y="18" width="95">客户 [frDBDataSet2.ClientName]</Text>
  <Text x="100" y="18" width="90">订货仓库 [frDBDataSet2.StoreName]</Text>
  <Text y="24" width="95">业务员 [frDBDataSet2.EmployeeName]</Text>
  <Text x="100" y="24" width="90">备注 [frDBDataSet2.Memo]</Text>
 </Band>
 <Band type="PageHeader" name="Head" height="7">
  <Text width="25" frame="ltrb" bold="1">商品编号</Text><Text x="25" width="55" frame="ltrb" bold="1">商品名称</Text>
  <Text x="80" width="15" frame="ltrb" bold="1">单位</Text><Text x="95" width="20" frame="ltrb" bold="1" align="right">数量</Text>
  <Text x="115" width="20" frame="ltrb" bold="1" align="right">单价</Text><Text x="135" width="25" frame="ltrb" bold="1" align="right">税额</Text>
  <Text x="160" width="30" frame="ltrb" bold="1" align="right">金额</Text>
 </Band>
 <Band type="MasterData" name="Lines" height="6" dataset="frDBDataSet1">
  <Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="55" frame="ltrb">[GoodsName]</Text>
  <Text x="80" width="15" frame="ltrb">[Unit]</Text><Text x="95" width="20" frame="ltrb" align="right">[Quantity]</Text>
  <Text x="115" width="20" frame="ltrb" align="right">[Price]</Text><Text x="135" width="25" frame="ltrb" align="right">[TaxAmount]</Text>
  <Text x="160" width="30" frame="ltrb" align="right">[Amount]</Text>
 </Band>
 <Band type="ReportSummary" name="Sum" height="14">
  <Text width="95">合计 [SUM(Amount)]</Text><Text x="95" width="95">大写 [ChangeToCh(SUM(Amount))]</Text>
  <Text y="7" width="60">制单人 [frDBDataSet2.Operator]</Text><Text x="65" y="7" width="60">审核人 [frDBDataSet2.CheckMan]</Text>
 </Band>
</HalvantaReport>$t$);
SELECT AddDefaultReport('frmSaleReturnOrder', '销售退回单', $t$<HalvantaReport version="1" title="销售退回单">
 <Band type="ReportTitle" name="Title" height="30">
  <Text y="0" width="190" height="10" size="16" bold="1" align="center">销售退回单</Text>
  <Text y="12" width="60">单号 [frDBDataSet2.OrderNo]</Text>
  <Text x="65" y="12" width="60">日期 [frDBDataSet2.OrderDate]</Text>
  <Text x="130" y="12" width="60">订单号 [frDBDataSet2.ReturnOrderNo]</Text>
  <Text y="18" width="95">客户 [frDBDataSet2.ClientName]</Text>
  <Text x="100" y="18" width="90">仓库 [frDBDataSet2.StoreName]</Text>
  <Text y="24" width="95">业务员 [frDBDataSet2.EmployeeName]</Text>
  <Text x="100" y="24" width="90">备注 [frDBDataSet2.Memo]</Text>
 </Band>
 <Band type="PageHeader" name="Head" height="7">
  <Text width="25" frame="ltrb" bold="1">商品编号</Text><Text x="25" width="55" frame="ltrb" bold="1">商品名称</Text>
  <Text x="80" width="15" frame="ltrb" bold="1">单位</Text><Text x="95" width="20" frame="ltrb" bold="1" align="right">数量</Text>
  <Text x="115" width="20" frame="ltrb" bold="1" align="right">单价</Text><Text x="135" width="25" frame="ltrb" bold="1" align="right">税额</Text>
  <Text x="160" width="30" frame="ltrb" bold="1" align="right">金额</Text>
 </Band>
 <Band type="MasterData" name="Lines" height="6" dataset="frDBDataSet1">
  <Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="55" frame="ltrb">[GoodsName]</Text>
  <Text x="80" width="15" frame="ltrb">[Unit]</Text><Text x="95" width="20" frame="ltrb" align="right">[Quantity]</Text>
  <Text x="115" width="20" frame="ltrb" align="right">[Price]</Text><Text x="135" width="25" frame="ltrb" align="right">[TaxAmount]</Text>
  <Text x="160" width="30" frame="ltrb" align="right">[Amount]</Text>
 </Band>
 <Band type="ReportSummary" name="Sum" height="14">
  <Text width="95">合计 [SUM(Amount)]</Text><Text x="95" width="95">大写 [ChangeToCh(SUM(Amount))]</Text>
  <Text y="7" width="60">制单人 [frDBDataSet2.Operator]</Text><Text x="65" y="7" width="60">审核人 [frDBDataSet2.CheckMan]</Text>
 </Band>
</HalvantaReport>$t$);
