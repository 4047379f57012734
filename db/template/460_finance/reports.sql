-- Default print templates of the cash and bank documents: the header from
-- the window's master row, then the lines.
SELECT AddDefaultReport(CAST(t.ModuleNo AS citext), CAST(t.Title AS citext), replace($xml$<HalvantaReport version="1" title="{title}">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">{title}</Text></Band>
 <Band type="MasterData" name="Head" height="22" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">结算帐户：[RePayName]</Text>
  <Text y="7" width="62">部门：[DepartmentName]</Text><Text x="64" y="7" width="62">业务员：[EmployeeName]</Text><Text x="128" y="7" width="62">金额：[Amount]</Text>
  <Text y="14" width="35" frame="ltrb" bold="1">项目编号</Text><Text x="35" y="14" width="70" frame="ltrb" bold="1">项目名称</Text><Text x="105" y="14" width="35" frame="ltrb" bold="1" align="right">金额</Text><Text x="140" y="14" width="50" frame="ltrb" bold="1">备注</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  <Text width="35" frame="ltrb">[ExpenseCode]</Text><Text x="35" width="70" frame="ltrb">[ExpenseName]</Text><Text x="105" width="35" frame="ltrb" align="right">[Amount]</Text><Text x="140" width="50" frame="ltrb">[Memo]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text><Text x="100" y="2" width="90">审核人：[CheckMan]</Text></Band>
</HalvantaReport>$xml$, '{title}', t.Title))
FROM (VALUES ('frmCWExpense', '其他费用单'), ('frmCWIncome', '其他收入单')) AS t(ModuleNo, Title);
SELECT AddDefaultReport('frmCWBank', '银行存取款单', $xml$<HalvantaReport version="1" title="银行存取款单">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">银行存取款单</Text></Band>
 <Band type="MasterData" name="Head" height="22" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">金额：[Amount]</Text>
  <Text y="7" width="62">部门：[DepartmentName]</Text><Text x="64" y="7" width="62">业务员：[EmployeeName]</Text><Text x="128" y="7" width="62">备注：[Memo]</Text>
  <Text y="14" width="55" frame="ltrb" bold="1">转出帐户</Text><Text x="55" y="14" width="55" frame="ltrb" bold="1">转入帐户</Text><Text x="110" y="14" width="35" frame="ltrb" bold="1" align="right">金额</Text><Text x="145" y="14" width="45" frame="ltrb" bold="1">备注</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  <Text width="55" frame="ltrb">[OutRePayName]</Text><Text x="55" width="55" frame="ltrb">[InRePayName]</Text><Text x="110" width="35" frame="ltrb" align="right">[Amount]</Text><Text x="145" width="45" frame="ltrb">[Memo]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text><Text x="100" y="2" width="90">审核人：[CheckMan]</Text></Band>
</HalvantaReport>$xml$);
