-- The ledgers, arrears lists and price analyses in both catalogues under
-- fixed ModuleIds (this file's ids are 780 to 799): the ledgers and arrears
-- under the receivables-and-payables report group, the analyses under the
-- price group.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (780, 'frmQryPayTotal', '应付款总帐', 1, '000908'),
    (781, 'frmQryPayDetail', '应付款明细', 1, '000908'),
    (782, 'frmQrySupplierTotal', '供应商欠款统计', 1, '000908'),
    (783, 'frmQryRecTotal', '应收款总帐', 1, '000908'),
    (784, 'frmQryRecDetail', '应收款明细表', 1, '000908'),
    (785, 'frmQryClientTotal', '客户催款统计表', 1, '000908'),
    (786, 'frmQryCKJHCheckAlas', '商品采购价格分析表', 1, '000905'),
    (787, 'frmQryCKXSCheckAlas', '商品销售价格分析表', 1, '000905');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmQryPayTotal', 'Payable  summary'), ('frmQryPayDetail', 'Payable  list'),
             ('frmQrySupplierTotal', 'Purchase un-payment Bill '), ('frmQryRecTotal', 'Receivable summary'),
             ('frmQryRecDetail', 'Receivable list'), ('frmQryClientTotal', 'Sales un-gathering bill'),
             ('frmQryCKJHCheckAlas', 'Purchase price analysis'), ('frmQryCKXSCheckAlas', 'Salse price analysis'))
    AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
