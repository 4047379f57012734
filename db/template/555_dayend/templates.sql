-- The default print template of the till-sale viewer: the sale's header
-- (frDBDataSet2), one row per line (frDBDataSet1), the totals.
SELECT AddDefaultReport('frmQTSaleOrder', '{前台零售单|Front-POS bill}', $xml$<HalvantaReport version="1" title="{前台零售单|Front-POS bill}">
 <Band type="ReportTitle" name="Title" height="32">
  <Text width="190" height="10" size="16" bold="1" align="center">{前台零售单|Front-POS bill}</Text>
  <Text y="12" width="62">{单号：|Bill No: }[frDBDataSet2.OrderNo]</Text><Text x="64" y="12" width="62">{日期：|Date: }[frDBDataSet2.OrderDate]</Text>
  <Text x="128" y="12" width="62">{零售店：|Shop: }[frDBDataSet2.ShopName]</Text>
  <Text y="18" width="62">{仓库：|Warehouse: }[frDBDataSet2.StoreName]</Text><Text x="64" y="18" width="62">{收银员：|Cashier: }[frDBDataSet2.CashierName]</Text>
  <Text x="128" y="18" width="62">{导购员：|Shopping guide: }[frDBDataSet2.EmployeeName]</Text>
  <Text y="24" width="62">{卡号：|Card No: }[frDBDataSet2.CardCode]</Text><Text x="64" y="24" width="126">{备注：|Memo: }[frDBDataSet2.Memo]</Text>
 </Band>
 <Band type="PageHeader" name="Head" height="7">
  <Text width="25" frame="ltrb" bold="1" align="center">{商品编号|Goods code}</Text><Text x="25" width="39" frame="ltrb" bold="1" align="center">{商品名称|Goods name}</Text>
  <Text x="64" width="12" frame="ltrb" bold="1" align="center">{单位|Unit}</Text><Text x="76" width="21" frame="ltrb" bold="1" align="center">{数量|Quantity}</Text>
  <Text x="97" width="18" frame="ltrb" bold="1" align="center">{单价|Price}</Text><Text x="115" width="20" frame="ltrb" bold="1" align="center">{折扣(%)|Disc.(%)}</Text>
  <Text x="135" width="30" frame="ltrb" bold="1" align="center">{优惠金额|Disc. Amount}</Text><Text x="165" width="25" frame="ltrb" bold="1" align="center">{金额|Amount}</Text>
 </Band>
 <Band type="MasterData" name="Lines" height="6" dataset="frDBDataSet1">
  <Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="39" frame="ltrb">[GoodsName]</Text>
  <Text x="64" width="12" frame="ltrb">[BaseUnit]</Text><Text x="76" width="21" frame="ltrb">[Quantity]</Text>
  <Text x="97" width="18" frame="ltrb">[Price]</Text><Text x="115" width="20" frame="ltrb">[Discount]</Text>
  <Text x="135" width="30" frame="ltrb">[DisAmount]</Text><Text x="165" width="25" frame="ltrb">[Amount]</Text>
 </Band>
 <Band type="ReportSummary" name="Sum" height="20">
  <Text width="62">{总金额：|Total: }[frDBDataSet2.Amount]</Text><Text x="64" width="62">{抹零金额：|Rounding: }[frDBDataSet2.AdjustAmount]</Text>
  <Text x="128" width="62">{应收金额：|Amount due: }[frDBDataSet2.RealAmount]</Text>
  <Text y="7" width="62">{现金：|Cash: }[frDBDataSet2.CashAmount]</Text><Text x="64" y="7" width="62">{储值卡：|Stored-value card: }[frDBDataSet2.CardAmount]</Text>
  <Text x="128" y="7" width="62">{银行卡：|Bank card: }[frDBDataSet2.BankCardAmount]</Text>
  <Text y="14" width="62">{购物券：|Vouchers: }[frDBDataSet2.Card1Amount]</Text><Text x="128" y="14" width="62">{打印人：|Printed by: }[操作员]</Text>
 </Band>
</HalvantaReport>$xml$);
