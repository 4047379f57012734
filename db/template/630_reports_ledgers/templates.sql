-- Default print templates of the ledgers, arrears lists and analyses, made
-- from the grid columns of their stored SQL (so after it).
SELECT AddDefaultQueryReport('frmQryPayTotal', 'SQLQryPayTotal', '应付款总帐');
SELECT AddDefaultQueryReport('frmQryPayDetail', 'SQLQryPayDetail', '应付款明细');
SELECT AddDefaultQueryReport('frmQryRecTotal', 'SQLQryRecTotal', '应收款总帐');
SELECT AddDefaultQueryReport('frmQryRecDetail', 'SQLQryRecDetail', '应收款明细表');
SELECT AddDefaultQueryReport('frmQrySupplierTotal', 'SqlQrySupplierTotal', '供应商欠款统计');
SELECT AddDefaultQueryReport('frmQryClientTotal', 'SqlQryClientQKTotal', '客户催款统计表');
SELECT AddDefaultQueryReport('frmQryCKJHCheckAlas', 'SqlQryCKJHCheckAlas', '商品采购价格分析表');
SELECT AddDefaultQueryReport('frmQryCKXSCheckAlas', 'SqlQryCKXSCheckAlas', '商品销售价格分析表');
