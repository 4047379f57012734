-- Stored SQL of the finance queries, both builds. The document reports
-- list every saved other expense and other income; the reports by item
-- and the cash-and-bank ledger count audited documents only (red copies
-- net out their reversed ones). The ledger binds named parameters (the
-- English text asks for English type names).
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLQryCWExpenseDetail', '其他费用明细表', '报表', 1,
     $sql$select a.* from V_CWDocumentLine a where a.OrderKind = 'CWExpense' and %s order by a.OrderDate, a.OrderNo, a.SerialNo$sql$),
    ('SQLQryCWExpenseTotal', '其他费用汇总表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, a.AccSubjectName, a.DepartmentName, a.EmployeeName, a.Operator, a.CheckFlag, a.RedFlag, a.Memo, sum(a.Amount) as Amount from V_CWDocumentLine a where a.OrderKind = 'CWExpense' and %s group by a.OrderNo, a.OrderDate, a.AccSubjectName, a.DepartmentName, a.EmployeeName, a.Operator, a.CheckFlag, a.RedFlag, a.Memo order by a.OrderDate, a.OrderNo$sql$),
    ('SQLQryCWInComeDetail', '其他收入明细表', '报表', 1,
     $sql$select a.* from V_CWDocumentLine a where a.OrderKind = 'CWInCome' and %s order by a.OrderDate, a.OrderNo, a.SerialNo$sql$),
    ('SQLQryCWInComeTotal', '其他收入单汇总表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, a.AccSubjectName, a.DepartmentName, a.EmployeeName, a.Operator, a.CheckFlag, a.RedFlag, a.Memo, sum(a.Amount) as Amount from V_CWDocumentLine a where a.OrderKind = 'CWInCome' and %s group by a.OrderNo, a.OrderDate, a.AccSubjectName, a.DepartmentName, a.EmployeeName, a.Operator, a.CheckFlag, a.RedFlag, a.Memo order by a.OrderDate, a.OrderNo$sql$),
    ('SQLExpenseDetail', '费用明细', '报表', 1,
     $sql$select ExpenseBillTypeName(b.OrderKind, 0) as Type, b.* from V_ExpenseItemLine b where b.Income = 0 and b.CheckFlag = 1 and %s order by b.OrderDate, b.OrderNo, b.SerialNo$sql$),
    ('SQLExpenseTotal', '费用汇总表', '报表', 1,
     $sql$select b.ExpenseCode, b.ExpenseName, count(distinct b.OrderNo) as BillCount, sum(b.Amount) as Amount from V_ExpenseItemLine b where b.Income = 0 and b.CheckFlag = 1 and %s group by b.ExpenseCode, b.ExpenseName order by b.ExpenseCode$sql$),
    ('SQLIncomeDetail', '其他收入单明细', '报表', 1,
     $sql$select ExpenseBillTypeName(c.OrderKind, 0) as Type, c.* from V_ExpenseItemLine c where c.Income = 1 and c.CheckFlag = 1 and %s order by c.OrderDate, c.OrderNo, c.SerialNo$sql$),
    ('SQLCWIncomeTotal', '其他收入汇总', '报表', 1,
     $sql$select c.ExpenseCode, c.ExpenseName, count(distinct c.OrderNo) as BillCount, sum(c.Amount) as Amount from V_ExpenseItemLine c where c.Income = 1 and c.CheckFlag = 1 and %s group by c.ExpenseCode, c.ExpenseName order by c.ExpenseCode$sql$),
    ('SqlQryAccountTotal', '现金银行汇总表', '报表', 1,
     $sql$select * from QryAccountTotal(CAST(:BeginDate AS timestamp), CAST(:EndDate AS timestamp), CAST(:AccSubjectCode AS text), CAST(:AccSubjectName AS text))$sql$),
    ('SqlQryAccountDetail', '现金银行明细表', '报表', 1,
     $sql$select * from QryAccountDetail(CAST(:BeginDate AS timestamp), CAST(:EndDate AS timestamp), CAST(:AccSubjectCode AS text), CAST(:AccSubjectName AS text), 0)$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Report', d.ClientUseFlag,
       CASE WHEN d.DataNo = 'SqlQryAccountDetail' THEN regexp_replace(d.DataSql, ', 0\)$', ', 1)')
            WHEN d.DataNo IN ('SQLExpenseDetail', 'SQLIncomeDetail') THEN replace(d.DataSql, 'OrderKind, 0)', 'OrderKind, 1)')
            ELSE d.DataSql END
FROM XTSqlData d
JOIN (VALUES ('SQLQryCWExpenseDetail', 'Other-Expense Bill list'), ('SQLQryCWExpenseTotal', 'Other-Expense Bill summary'),
             ('SQLQryCWInComeDetail', 'Other-Income Bill list'), ('SQLQryCWInComeTotal', 'Other-Income Bill summary'),
             ('SQLExpenseDetail', 'Expense list'), ('SQLExpenseTotal', 'Expense summary'),
             ('SQLIncomeDetail', 'Other-income list'), ('SQLCWIncomeTotal', 'Other-income summary'),
             ('SqlQryAccountTotal', 'Cash & Bank summary'), ('SqlQryAccountDetail', 'Cash & Bank list'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Grid columns: the captions of each field, then each key's fields in
-- order ("-" hidden, "*" the key column; "Field=中文=English" gives a
-- caption of its own).
CREATE TEMP TABLE cw_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO cw_captions VALUES
    ('OrderNo', '单据编号', 'Bill No', 110), ('OrderDate', '单据日期', 'Date', 130), ('Type', '单据类型', 'Bill Type', 100),
    ('OrderKind', '单据表', 'Bill Table', 80), ('Kind', '业务类型代码', 'Type Code', 60), ('AccSubjectNo', '帐户内码', 'Account No', 70),
    ('AccSubjectCode', '帐户编号', 'Account Code', 80), ('AccSubjectName', '结算帐户', 'Account', 110),
    ('PartnerName', '往来单位', 'Partner', 140), ('DepartmentName', '部门', 'Department', 90),
    ('EmployeeName', '业务员', 'Salesman', 80), ('ExpenseCode', '项目编号', 'Item Code', 80),
    ('ExpenseName', '项目名称', 'Item', 130), ('Amount', '金额', 'Amount', 90), ('BillCount', '单据数', 'Bills', 60),
    ('Operator', '制单人', 'Operator', 70), ('CheckFlag', '审核', 'Audited', 40), ('RedFlag', '冲红', 'Red', 40),
    ('Memo', '备注', 'Memo', 150), ('LineMemo', '行备注', 'Line Memo', 120), ('SerialNo', '行号', 'Line', 40),
    ('BeginAmount', '期初金额', 'Beginning', 100), ('NowInAmount', '本期收入', 'Received', 100),
    ('NowOutAmount', '本期支出', 'Paid Out', 100), ('EndAmount', '余额', 'Balance', 100);
CREATE TEMP TABLE cw_fields (DataNo citext, Fields text[]);
INSERT INTO cw_fields VALUES
    ('SQLQryCWExpenseDetail', '{*OrderNo,OrderDate,AccSubjectName,ExpenseCode,ExpenseName,Amount,LineMemo,DepartmentName,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-SerialNo}'),
    ('SQLQryCWExpenseTotal', '{*OrderNo,OrderDate,AccSubjectName,Amount,DepartmentName,EmployeeName,Operator,CheckFlag,RedFlag,Memo}'),
    ('SQLQryCWInComeDetail', '{*OrderNo,OrderDate,AccSubjectName,ExpenseCode,ExpenseName,Amount,LineMemo,DepartmentName,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-SerialNo}'),
    ('SQLQryCWInComeTotal', '{*OrderNo,OrderDate,AccSubjectName,Amount,DepartmentName,EmployeeName,Operator,CheckFlag,RedFlag,Memo}'),
    ('SQLExpenseDetail', '{*OrderNo,OrderDate,Type,PartnerName,ExpenseCode,ExpenseName,Amount,DepartmentName,EmployeeName,Operator,Memo,-OrderKind,-SerialNo}'),
    ('SQLExpenseTotal', '{*ExpenseCode,ExpenseName,BillCount,Amount}'),
    ('SQLIncomeDetail', '{*OrderNo,OrderDate,Type,ExpenseCode,ExpenseName,Amount,DepartmentName,EmployeeName,Operator,Memo,-OrderKind,-SerialNo}'),
    ('SQLCWIncomeTotal', '{*ExpenseCode,ExpenseName,BillCount,Amount}'),
    ('SqlQryAccountTotal', '{AccSubjectCode,AccSubjectName,BeginAmount,NowInAmount,NowOutAmount,EndAmount=期末余额=Ending,-*AccSubjectNo}'),
    ('SqlQryAccountDetail', '{AccSubjectCode,AccSubjectName,OrderDate,Type=业务类型=Type,*OrderNo,NowInAmount,NowOutAmount,EndAmount,-AccSubjectNo,-Kind,-OrderKind=单据类型代码=Bill Type Code}');
SELECT AddSqlFields('cw_fields', 'cw_captions');
DROP TABLE cw_fields, cw_captions;
