-- Default print templates of the supplier payment, the client receipt and
-- the purchase and sales expense bills: the header from the window's master
-- (frDBDataSet2; the partner on a row of its own across the page, where a
-- long name stands whole), one row per line (frDBDataSet1: a paid document,
-- in a type small enough for its two document numbers, its date and the
-- English build's captions to stand whole; an expense item), the total in
-- figures and in words.
WITH lines (Kind, Extra, Head, Cells) AS (VALUES
    ('pay', '<Text x="128" y="12" width="62">{结算帐户：|Account: }[frDBDataSet2.RePayName]</Text>
  <Text x="128" y="24" width="62">{金额：|Amount: }[frDBDataSet2.Amount]</Text>',
     '<Text width="31.5" size="9" frame="ltrb" bold="1" align="center">{单据号|Bill No}</Text><Text x="31.5" width="19.5" size="9" frame="ltrb" bold="1" align="center">{单据日期|Bill Date}</Text>
  <Text x="51" width="31.5" size="9" frame="ltrb" bold="1" align="center">{原单号|Source Bill}</Text><Text x="82.5" width="21" size="9" frame="ltrb" bold="1" align="center">{应结金额|{due}}</Text>
  <Text x="103.5" width="20" size="9" frame="ltrb" bold="1" align="center">{已结金额|Settled}</Text><Text x="123.5" width="23" size="9" frame="ltrb" bold="1" align="center">{本次结算|Settle Now}</Text>
  <Text x="146.5" width="24" size="9" frame="ltrb" bold="1" align="center">{调整金额|Adjustment}</Text><Text x="170.5" width="19.5" size="9" frame="ltrb" bold="1" align="center">{金额|Amount}</Text>',
     '<Text width="31.5" size="9" frame="ltrb">[PayOrderNo]</Text><Text x="31.5" width="19.5" size="9" frame="ltrb">[PDOrderDate]</Text>
  <Text x="51" width="31.5" size="9" frame="ltrb">[PDRelateOrderNo]</Text><Text x="82.5" width="21" size="9" frame="ltrb">[NeedPayAmount]</Text>
  <Text x="103.5" width="20" size="9" frame="ltrb">[RealPayAmount]</Text><Text x="123.5" width="23" size="9" frame="ltrb">[NowCollated]</Text>
  <Text x="146.5" width="24" size="9" frame="ltrb">[Adjust]</Text><Text x="170.5" width="19.5" size="9" frame="ltrb">[Amount]</Text>'),
    ('expense', '<Text x="128" y="12" width="62">{费用类型：|Expense type: }[frDBDataSet2.ExpenseType]</Text>
  <Text x="128" y="24" width="62">{结算帐户：|Account: }[frDBDataSet2.RePayName]</Text>',
     '<Text width="35" frame="ltrb" bold="1" align="center">{费用代码|Expense Code}</Text><Text x="35" width="70" frame="ltrb" bold="1" align="center">{费用名称|Expense Name}</Text>
  <Text x="105" width="35" frame="ltrb" bold="1" align="center">{金额|Amount}</Text><Text x="140" width="50" frame="ltrb" bold="1" align="center">{备注|Memo}</Text>',
     '<Text width="35" frame="ltrb">[ExpenseCode]</Text><Text x="35" width="70" frame="ltrb">[ExpenseName]</Text>
  <Text x="105" width="35" frame="ltrb">[Amount]</Text><Text x="140" width="50" frame="ltrb">[Memo]</Text>'))
SELECT AddDefaultReport(CAST(t.ModuleNo AS citext), CAST(t.Title AS citext),
                        DocumentDays(replace(replace(replace(replace(replace(replace(replace($xml$<HalvantaReport version="1" title="{title}">
 <Band type="ReportTitle" name="Title" height="38">
  <Text width="190" height="10" size="16" bold="1" align="center">{title}</Text>
  <Text y="12" width="62">{单号：|Bill No: }[frDBDataSet2.OrderNo]</Text><Text x="64" y="12" width="62">{日期：|Date: }[frDBDataSet2.OrderDate]</Text>
  <Text y="18" width="190">{partnerCaption}[frDBDataSet2.{partner}]</Text>
  <Text y="24" width="62">{部门：|Department: }[frDBDataSet2.DepartmentName]</Text><Text x="64" y="24" width="62">{业务员：|Salesman: }[frDBDataSet2.EmployeeName]</Text>
  {extra}<Text y="30" width="190">{备注：|Memo: }[frDBDataSet2.Memo]</Text>
 </Band>
 <Band type="PageHeader" name="Head" height="7">
  {head}
 </Band>
 <Band type="MasterData" name="Lines" height="6" dataset="frDBDataSet1">
  {cells}
 </Band>
 <Band type="ReportSummary" name="Sum" height="14">
  <Text width="95">{合计|Total:} [frDBDataSet2.Amount]</Text><Text x="95" width="95">{大写 [ChangeToCh(frDBDataSet2.Amount)]|}</Text>
  <Text y="7" width="62">{制单人：|Operator: }[frDBDataSet2.Operator]</Text><Text x="64" y="7" width="62">{审核人：|Auditor: }[frDBDataSet2.CheckMan]</Text>
  <Text x="128" y="7" width="62">{打印人：|Printed by: }[操作员]</Text>
 </Band>
</HalvantaReport>$xml$, '{title}', t.Title), '{partnerCaption}', t.PartnerCaption), '{partner}', t.Partner),
                                '{extra}', l.Extra), '{head}', l.Head), '{cells}', l.Cells), '{due}', t.Due)))
-- Due: what a paid document leaves to settle, in the English build's words.
FROM (VALUES ('frmJHPay', 'pay', '{进货付款单|Payment Bill}', '{供应商：|Supplier: }', 'SupplierName', 'Payable'),
             ('frmXSPay', 'pay', '{销售收款单|Gathering Bill}', '{客户：|Client: }', 'ClientName', 'Receivable'),
             ('frmJHExpense', 'expense', '{进货费用单|Purchase Expense Bill}', '{供应商：|Supplier: }', 'SupplierName', ''),
             ('frmXSExpense', 'expense', '{销售费用单|Sales Expense Bill}', '{客户：|Client: }', 'ClientName', ''))
     AS t(ModuleNo, Kind, Title, PartnerCaption, Partner, Due)
JOIN lines l ON l.Kind = t.Kind;
