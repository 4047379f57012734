-- The opening-stock note's default print template: the header from the
-- window's master row, then its lines.
SELECT AddDefaultReport('frmInitStoreGoods', '初始化库存商品录入单', $xml$<HalvantaReport version="1" title="初始化库存商品录入单">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">初始化库存商品录入单</Text></Band>
 <Band type="MasterData" name="Head" height="22" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">仓库：[StoreName]</Text>
  <Text y="7" width="62">部门：[DepartmentName]</Text><Text x="64" y="7" width="62">业务员：[EmployeeName]</Text><Text x="128" y="7" width="62">成本金额：[CKAmount]</Text>
  <Text y="14" width="25" frame="ltrb" bold="1">商品代码</Text><Text x="25" y="14" width="60" frame="ltrb" bold="1">商品名称</Text><Text x="85" y="14" width="20" frame="ltrb" bold="1">单位</Text><Text x="105" y="14" width="25" frame="ltrb" bold="1" align="right">数量</Text><Text x="130" y="14" width="30" frame="ltrb" bold="1" align="right">成本价</Text><Text x="160" y="14" width="30" frame="ltrb" bold="1" align="right">成本金额</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  <Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="60" frame="ltrb">[GoodsName]</Text><Text x="85" width="20" frame="ltrb">[Unit]</Text><Text x="105" width="25" frame="ltrb" align="right">[Quantity]</Text><Text x="130" width="30" frame="ltrb" align="right">[CKPrice]</Text><Text x="160" width="30" frame="ltrb" align="right">[CKAmount]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>
</HalvantaReport>$xml$);
