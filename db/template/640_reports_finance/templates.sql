-- Default print templates of the finance queries, made from the grid
-- columns of their stored SQL (so after it).
SELECT AddDefaultQueryReport(CAST(m.ModuleNo AS citext), CAST(m.DataNo AS citext), CAST(m.Title AS citext))
FROM (VALUES ('frmQryCWExpenseDetail', 'SQLQryCWExpenseDetail', '其他费用明细表'),
             ('frmQryCWExpenseTotal', 'SQLQryCWExpenseTotal', '其他费用汇总表'),
             ('frmQryCWInComeDetail', 'SQLQryCWInComeDetail', '其他收入明细表'),
             ('frmQryCWInComeTotal', 'SQLQryCWInComeTotal', '其他收入单汇总表'),
             ('frmQryExpenseDetail', 'SQLExpenseDetail', '费用明细'),
             ('frmQryExpenseTotal', 'SQLExpenseTotal', '费用汇总表'),
             ('frmQryInComeDetail', 'SQLIncomeDetail', '其他收入单明细'),
             ('frmQryInComeTotal', 'SQLCWIncomeTotal', '其他收入汇总'),
             ('frmQryAccountTotal', 'SqlQryAccountTotal', '现金银行汇总表'),
             ('frmQryAccountDetail', 'SqlQryAccountDetail', '现金银行明细表')) AS m(ModuleNo, DataNo, Title);
