-- Default print templates of the stocktake documents: the header from the
-- window's master row, then its lines.
SELECT AddDefaultReport('frmCKCheck', '仓库盘点单（方法1）', $xml$<HalvantaReport version="1" title="仓库盘点单（方法1）">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">仓库盘点单（方法1）</Text></Band>
 <Band type="MasterData" name="Head" height="22" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">仓库：[StoreName]</Text>
  <Text y="7" width="62">开始：[BeginTime]</Text><Text x="64" y="7" width="62">结束：[EndTime]</Text><Text x="128" y="7" width="62" format="0.00">金额：[Amount]</Text>
  <Text x="0" y="14" width="25" frame="ltrb" bold="1">商品代码</Text><Text x="25" y="14" width="50" frame="ltrb" bold="1">商品名称</Text><Text x="75" y="14" width="15" frame="ltrb" bold="1">单位</Text><Text x="90" y="14" width="25" frame="ltrb" bold="1" align="right">帐面数量</Text><Text x="115" y="14" width="25" frame="ltrb" bold="1" align="right">盘点数量</Text><Text x="140" y="14" width="25" frame="ltrb" bold="1" align="right">盘盈亏数量</Text><Text x="165" y="14" width="25" frame="ltrb" bold="1" align="right">盘盈亏金额</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  <Text x="0" width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="50" frame="ltrb">[GoodsName]</Text><Text x="75" width="15" frame="ltrb">[Unit]</Text><Text x="90" width="25" frame="ltrb" align="right">[AccountQuantity]</Text><Text x="115" width="25" frame="ltrb" align="right">[RealQuantity]</Text><Text x="140" width="25" frame="ltrb" align="right">[Quantity]</Text><Text x="165" width="25" frame="ltrb" align="right">[CKAmount]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>
</HalvantaReport>$xml$);
SELECT AddDefaultReport('frmCKAllCheck', '仓库盘点单（方法2）', $xml$<HalvantaReport version="1" title="仓库盘点单（方法2）">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">仓库盘点单（方法2）</Text></Band>
 <Band type="MasterData" name="Head" height="22" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">仓库：[StoreName]</Text>
  <Text y="7" width="62">开始：[BeginTime]</Text><Text x="64" y="7" width="62">结束：[EndTime]</Text><Text x="128" y="7" width="62" format="0.00">金额：[Amount]</Text>
  <Text x="0" y="14" width="25" frame="ltrb" bold="1">商品代码</Text><Text x="25" y="14" width="50" frame="ltrb" bold="1">商品名称</Text><Text x="75" y="14" width="15" frame="ltrb" bold="1">单位</Text><Text x="90" y="14" width="25" frame="ltrb" bold="1" align="right">帐面数量</Text><Text x="115" y="14" width="25" frame="ltrb" bold="1" align="right">盘点数量</Text><Text x="140" y="14" width="25" frame="ltrb" bold="1" align="right">盘盈亏数量</Text><Text x="165" y="14" width="25" frame="ltrb" bold="1" align="right">盘盈亏金额</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  <Text x="0" width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="50" frame="ltrb">[GoodsName]</Text><Text x="75" width="15" frame="ltrb">[BaseUnit]</Text><Text x="90" width="25" frame="ltrb" align="right">[AccountQuantity]</Text><Text x="115" width="25" frame="ltrb" align="right">[RealQuantity]</Text><Text x="140" width="25" frame="ltrb" align="right">[Quantity]</Text><Text x="165" width="25" frame="ltrb" align="right">[CKAmount]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>
</HalvantaReport>$xml$);
SELECT AddDefaultReport('frmCKInputCheck', '盘点数录入单(方法2)', $xml$<HalvantaReport version="1" title="盘点数录入单(方法2)">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">盘点数录入单(方法2)</Text></Band>
 <Band type="MasterData" name="Head" height="22" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">仓库：[StoreName]</Text>
  <Text y="7" width="62">盘点单号：[WholeOrderNo]</Text><Text x="64" y="7" width="62">部门：[DepartmentName]</Text><Text x="128" y="7" width="62">业务员：[EmployeeName]</Text>
  <Text x="0" y="14" width="30" frame="ltrb" bold="1">商品代码</Text><Text x="30" y="14" width="80" frame="ltrb" bold="1">商品名称</Text><Text x="110" y="14" width="20" frame="ltrb" bold="1">单位</Text><Text x="130" y="14" width="30" frame="ltrb" bold="1" align="right">盘点数量</Text><Text x="160" y="14" width="30" frame="ltrb" bold="1">备注</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  <Text x="0" width="30" frame="ltrb">[GoodsCode]</Text><Text x="30" width="80" frame="ltrb">[GoodsName]</Text><Text x="110" width="20" frame="ltrb">[Unit]</Text><Text x="130" width="30" frame="ltrb" align="right">[Quantity]</Text><Text x="160" width="30" frame="ltrb">[Memo]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>
</HalvantaReport>$xml$);
