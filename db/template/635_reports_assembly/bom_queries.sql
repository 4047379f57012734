-- The where-used window prints as a query window does (its stored SQL
-- lives with the bills of materials).
SELECT AddDefaultQueryReport('frmSCCBOM', 'SQLQryCSCBOM', '产品结构逆向展开');
