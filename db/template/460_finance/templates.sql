-- Default print templates of the cash and bank documents: the header from
-- the window's master row, then the lines.
SELECT AddDefaultNoteReport(CAST(t.ModuleNo AS citext), CAST(t.Title AS citext), 22, $xml$<Text width="62">{单号：|Bill No: }[OrderNo]</Text><Text x="64" width="62">{日期：|Date: }[OrderDate]</Text><Text x="128" width="62">{结算帐户：|Account: }[RePayName]</Text>
  <Text y="7" width="62">{部门：|Department: }[DepartmentName]</Text><Text x="64" y="7" width="62">{业务员：|Salesman: }[EmployeeName]</Text><Text x="128" y="7" width="62">{金额：|Amount: }[Amount]</Text>
  <Text y="14" width="35" frame="ltrb" bold="1">{项目编号|Item Code}</Text><Text x="35" y="14" width="70" frame="ltrb" bold="1">{项目名称|Item Name}</Text><Text x="105" y="14" width="35" frame="ltrb" bold="1" align="right">{金额|Amount}</Text><Text x="140" y="14" width="50" frame="ltrb" bold="1">{备注|Memo}</Text>$xml$,
    $xml$<Text width="35" frame="ltrb">[ExpenseCode]</Text><Text x="35" width="70" frame="ltrb">[ExpenseName]</Text><Text x="105" width="35" frame="ltrb" align="right">[Amount]</Text><Text x="140" width="50" frame="ltrb">[Memo]</Text>$xml$,
    $xml$<Text x="100" y="2" width="90">{审核人：|Auditor: }[CheckMan]</Text>$xml$)
FROM (VALUES ('frmCWExpense', '{其他费用单|Other-Expense Bill}'), ('frmCWIncome', '{其他收入单|Other-Income Bill}')) AS t(ModuleNo, Title);
SELECT AddDefaultNoteReport('frmCWBank', '{银行存取款单|Saving & Drawing}', 22, $xml$<Text width="62">{单号：|Bill No: }[OrderNo]</Text><Text x="64" width="62">{日期：|Date: }[OrderDate]</Text><Text x="128" width="62">{金额：|Amount: }[Amount]</Text>
  <Text y="7" width="62">{部门：|Department: }[DepartmentName]</Text><Text x="64" y="7" width="62">{业务员：|Salesman: }[EmployeeName]</Text><Text x="128" y="7" width="62">{备注：|Memo: }[Memo]</Text>
  <Text y="14" width="55" frame="ltrb" bold="1">{转出帐户|From Account}</Text><Text x="55" y="14" width="55" frame="ltrb" bold="1">{转入帐户|To Account}</Text><Text x="110" y="14" width="35" frame="ltrb" bold="1" align="right">{金额|Amount}</Text><Text x="145" y="14" width="45" frame="ltrb" bold="1">{备注|Memo}</Text>$xml$,
    $xml$<Text width="55" frame="ltrb">[OutRePayName]</Text><Text x="55" width="55" frame="ltrb">[InRePayName]</Text><Text x="110" width="35" frame="ltrb" align="right">[Amount]</Text><Text x="145" width="45" frame="ltrb">[Memo]</Text>$xml$,
    $xml$<Text x="100" y="2" width="90">{审核人：|Auditor: }[CheckMan]</Text>$xml$);
