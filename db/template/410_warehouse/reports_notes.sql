-- Default print templates of the purchase receipt and the sales delivery:
-- the header from the window's master row, then the lines.
SELECT AddDefaultReport('frmCKJHOrder', '采购入库单', $xml$<HalvantaReport version="1" title="采购入库单">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">采购入库单</Text></Band>
 <Band type="MasterData" name="Head" height="22" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">供应商：[SupplierName]</Text>
  <Text y="7" width="62">仓库：[StoreName]</Text><Text x="64" y="7" width="62">订单号：[BillOrderNo]</Text><Text x="128" y="7" width="62">金额：[Amount]</Text>
  <Text y="14" width="25" frame="ltrb" bold="1">商品代码</Text><Text x="25" y="14" width="60" frame="ltrb" bold="1">商品名称</Text><Text x="85" y="14" width="20" frame="ltrb" bold="1">单位</Text><Text x="105" y="14" width="25" frame="ltrb" bold="1" align="right">数量</Text><Text x="130" y="14" width="30" frame="ltrb" bold="1" align="right">单价</Text><Text x="160" y="14" width="30" frame="ltrb" bold="1" align="right">价税合计</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  <Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="60" frame="ltrb">[GoodsName]</Text><Text x="85" width="20" frame="ltrb">[Unit]</Text><Text x="105" width="25" frame="ltrb" align="right">[Quantity]</Text><Text x="130" width="30" frame="ltrb" align="right">[Price]</Text><Text x="160" width="30" frame="ltrb" align="right">[Amount]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>
</HalvantaReport>$xml$);
SELECT AddDefaultReport('frmCKXSOrder', '销售出库单', $xml$<HalvantaReport version="1" title="销售出库单">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">销售出库单</Text></Band>
 <Band type="MasterData" name="Head" height="22" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">客户：[ClientName]</Text>
  <Text y="7" width="62">仓库：[StoreName]</Text><Text x="64" y="7" width="62">订单号：[BillOrderNo]</Text><Text x="128" y="7" width="62">金额：[Amount]</Text>
  <Text y="14" width="25" frame="ltrb" bold="1">商品代码</Text><Text x="25" y="14" width="60" frame="ltrb" bold="1">商品名称</Text><Text x="85" y="14" width="20" frame="ltrb" bold="1">单位</Text><Text x="105" y="14" width="25" frame="ltrb" bold="1" align="right">数量</Text><Text x="130" y="14" width="30" frame="ltrb" bold="1" align="right">单价</Text><Text x="160" y="14" width="30" frame="ltrb" bold="1" align="right">价税合计</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  <Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="60" frame="ltrb">[GoodsName]</Text><Text x="85" width="20" frame="ltrb">[Unit]</Text><Text x="105" width="25" frame="ltrb" align="right">[Quantity]</Text><Text x="130" width="30" frame="ltrb" align="right">[Price]</Text><Text x="160" width="30" frame="ltrb" align="right">[Amount]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>
</HalvantaReport>$xml$);
