-- Stored SQL of the cash and bank documents and their pickers, both builds:
-- headers with the names of their department, salesman and settlement
-- account; lines as stored.
-- A header's names are looked up by key one by one (lateral, OFFSET 0): the
-- header is read a row at a time, and planning the joins' orders cost more
-- than the read.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLCWExpense', '其他费用单', '单据', 1,
     $sql$select a.*, dp.DepartmentName, em.EmployeeName, ac.AccSubjectName AS RePayName from CWExpense a left join lateral (select dp.DepartmentName from JBDepartMent dp where dp.DepartmentNo = a.DepartmentNo offset 0) dp on true left join lateral (select em.EmployeeName from JBEmployee em where em.EmployeeNo = a.EmployeeNo offset 0) em on true left join lateral (select ac.AccSubjectName from JBAccountDetail ac where ac.AccSubjectNo = a.RePayType offset 0) ac on true$sql$),
    ('SQLCWExpenseDetail', '其他费用单明细', '单据', 1,
     $sql$select d.* from CWExpenseDetail d$sql$),
    ('SQLCWIncome', '其他收入单', '单据', 1,
     $sql$select a.*, dp.DepartmentName, em.EmployeeName, ac.AccSubjectName AS RePayName from CWInCome a left join lateral (select dp.DepartmentName from JBDepartMent dp where dp.DepartmentNo = a.DepartmentNo offset 0) dp on true left join lateral (select em.EmployeeName from JBEmployee em where em.EmployeeNo = a.EmployeeNo offset 0) em on true left join lateral (select ac.AccSubjectName from JBAccountDetail ac where ac.AccSubjectNo = a.RePayType offset 0) ac on true$sql$),
    ('SQLCWIncomeDetail', '其他收入单明细', '单据', 1,
     $sql$select d.* from CWInComeDetail d$sql$),
    ('SQLCWBank', '银行存取款', '单据', 1,
     $sql$select a.*, dp.DepartmentName, em.EmployeeName from CWBank a left join JBDepartMent dp on dp.DepartmentNo = a.DepartmentNo left join JBEmployee em on em.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLCWBankDetail', '银行存取款明细', '单据', 1,
     $sql$select d.* from CWBankDetail d$sql$),
    ('SQLSelectCWExpense', '选择其他费用单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, ac.AccSubjectName AS RePayName, a.Amount, dp.DepartmentName, em.EmployeeName, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.RedFlag, a.HasRed, a.Memo from CWExpense a left join JBDepartMent dp on dp.DepartmentNo = a.DepartmentNo left join JBEmployee em on em.EmployeeNo = a.EmployeeNo left join JBAccountDetail ac on ac.AccSubjectNo = a.RePayType$sql$),
    ('SQLSelectCWExpenseDetail', '选择其他费用单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, d.ExpenseCode, d.ExpenseName, d.Amount, d.Memo from CWExpenseDetail d$sql$),
    ('SelectSQLCWIncome', '选择其他收入单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, ac.AccSubjectName AS RePayName, a.Amount, dp.DepartmentName, em.EmployeeName, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.RedFlag, a.HasRed, a.Memo from CWInCome a left join JBDepartMent dp on dp.DepartmentNo = a.DepartmentNo left join JBEmployee em on em.EmployeeNo = a.EmployeeNo left join JBAccountDetail ac on ac.AccSubjectNo = a.RePayType$sql$),
    ('SelectSQLCWIncomeDetail', '选择其他收入单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, d.ExpenseCode, d.ExpenseName, d.Amount, d.Memo from CWInComeDetail d$sql$),
    ('SQLSelectCWBank', '选择银行存取款单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, a.Amount, dp.DepartmentName, em.EmployeeName, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.RedFlag, a.HasRed, a.Memo from CWBank a left join JBDepartMent dp on dp.DepartmentNo = a.DepartmentNo left join JBEmployee em on em.EmployeeNo = a.EmployeeNo$sql$),
    ('SQLSelectCWBankDetail', '选择银行存取款单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, d.OutRePayName, d.InRePayName, d.Amount, d.Memo from CWBankDetail d$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, CASE d.DataType WHEN '单据' THEN 'Bill' ELSE 'Choose Data' END, d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLCWExpense', 'Other-Expense Bill'), ('SQLCWExpenseDetail', 'Other-Expense Bill lines'),
             ('SQLCWIncome', 'Other-Income Bill'), ('SQLCWIncomeDetail', 'Other-Income Bill lines'),
             ('SQLCWBank', 'Saving & Drawing'), ('SQLCWBankDetail', 'Saving & Drawing lines'),
             ('SQLSelectCWExpense', 'Choose Other-Expense Bill'),
             ('SQLSelectCWExpenseDetail', 'Choose Other-Expense Bill lines'),
             ('SelectSQLCWIncome', 'Choose Other-Income Bill'), ('SelectSQLCWIncomeDetail', 'Choose Other-Income Bill lines'),
             ('SQLSelectCWBank', 'Choose Saving & Drawing'), ('SQLSelectCWBankDetail', 'Choose Saving & Drawing lines'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Columns: key, serial, field, Chinese and English captions, width,
-- visible, read-only. The item code and both account keys are filled by
-- their look-ups only.
CREATE TEMP TABLE cw_columns (DataNo citext, SerialNo integer, Field citext, Zh citext, En citext,
                              Width integer, Visible smallint, ReadOnly smallint);
INSERT INTO cw_columns
SELECT k.DataNo, c.SerialNo, c.Field, c.Zh, c.En, c.Width, c.Visible, c.ReadOnly
FROM (VALUES ('SQLCWExpense'), ('SQLCWIncome')) AS k(DataNo)
CROSS JOIN (VALUES (1, 'OrderNo', '单号', 'Bill No', 110, 1, 1),
                   (2, 'OrderDate', '日期', 'Date', 90, 1, 0),
                   (3, 'Operator', '制单人', 'Operator', 70, 1, 1),
                   (4, 'RePayName', '结算帐户', 'Account', 120, 1, 0),
                   (5, 'Amount', '金额', 'Amount', 90, 1, 1),
                   (6, 'DepartmentName', '部门', 'Department', 100, 1, 0),
                   (7, 'EmployeeName', '业务员', 'Salesman', 80, 1, 0),
                   (8, 'CheckFlag', '审核', 'Audited', 40, 1, 1),
                   (9, 'HasRed', '已冲红', 'Invalidated', 40, 1, 1),
                   (10, 'Memo', '备注', 'Memo', 150, 1, 0))
    AS c(SerialNo, Field, Zh, En, Width, Visible, ReadOnly)
UNION ALL
SELECT k.DataNo, c.SerialNo, c.Field, c.Zh, c.En, c.Width, c.Visible, c.ReadOnly
FROM (VALUES ('SQLCWExpenseDetail'), ('SQLCWIncomeDetail')) AS k(DataNo)
CROSS JOIN (VALUES (1, 'OrderNo', '单号', 'Bill No', 100, 0, 1),
                   (2, 'SerialNo', '行号', 'Line', 40, 0, 1),
                   (3, 'ExpenseNo', '项目内码', 'Item No', 80, 0, 1),
                   (4, 'ExpenseCode', '项目编号', 'Item Code', 90, 1, 1),
                   (5, 'ExpenseName', '项目名称', 'Item Name', 180, 1, 0),
                   (6, 'Amount', '金额', 'Amount', 100, 1, 0),
                   (7, 'Memo', '备注', 'Memo', 200, 1, 0))
    AS c(SerialNo, Field, Zh, En, Width, Visible, ReadOnly)
UNION ALL
SELECT 'SQLCWBank', c.SerialNo, c.Field, c.Zh, c.En, c.Width, c.Visible, c.ReadOnly
FROM (VALUES (1, 'OrderNo', '单号', 'Bill No', 110, 1, 1),
             (2, 'OrderDate', '日期', 'Date', 90, 1, 0),
             (3, 'Operator', '制单人', 'Operator', 70, 1, 1),
             (4, 'Amount', '金额', 'Amount', 90, 1, 1),
             (5, 'DepartmentName', '部门', 'Department', 100, 1, 0),
             (6, 'EmployeeName', '业务员', 'Salesman', 80, 1, 0),
             (7, 'CheckFlag', '审核', 'Audited', 40, 1, 1),
             (8, 'HasRed', '已冲红', 'Invalidated', 40, 1, 1),
             (9, 'Memo', '备注', 'Memo', 150, 1, 0))
    AS c(SerialNo, Field, Zh, En, Width, Visible, ReadOnly)
UNION ALL
SELECT 'SQLCWBankDetail', c.SerialNo, c.Field, c.Zh, c.En, c.Width, c.Visible, c.ReadOnly
FROM (VALUES (1, 'OrderNo', '单号', 'Bill No', 100, 0, 1),
             (2, 'SerialNo', '行号', 'Line', 40, 0, 1),
             (3, 'OutRePayType', '转出帐户内码', 'From Account No', 80, 0, 1),
             (4, 'OutRePayName', '转出帐户', 'From Account', 160, 1, 0),
             (5, 'InRePayType', '转入帐户内码', 'To Account No', 80, 0, 1),
             (6, 'InRePayName', '转入帐户', 'To Account', 160, 1, 0),
             (7, 'Amount', '金额', 'Amount', 100, 1, 0),
             (8, 'Memo', '备注', 'Memo', 200, 1, 0))
    AS c(SerialNo, Field, Zh, En, Width, Visible, ReadOnly)
UNION ALL
SELECT k.DataNo, c.SerialNo, c.Field, c.Zh, c.En, c.Width, 1, 1
FROM (VALUES ('SQLSelectCWExpense'), ('SelectSQLCWIncome')) AS k(DataNo)
CROSS JOIN (VALUES (1, 'OrderNo', '单号', 'Bill No', 110), (2, 'OrderDate', '日期', 'Date', 90),
                   (3, 'RePayName', '结算帐户', 'Account', 120), (4, 'Amount', '金额', 'Amount', 90),
                   (5, 'DepartmentName', '部门', 'Department', 90), (6, 'EmployeeName', '业务员', 'Salesman', 80),
                   (7, 'Operator', '制单人', 'Operator', 70), (8, 'CheckFlag', '审核', 'Audited', 40),
                   (9, 'CheckMan', '审核人', 'Auditor', 70), (10, 'CheckDate', '审核日期', 'Audit Date', 90),
                   (11, 'RedFlag', '红单', 'Red Bill', 40), (12, 'HasRed', '已冲红', 'Invalidated', 40),
                   (13, 'Memo', '备注', 'Memo', 150))
    AS c(SerialNo, Field, Zh, En, Width)
UNION ALL
SELECT 'SQLSelectCWBank', c.SerialNo, c.Field, c.Zh, c.En, c.Width, 1, 1
FROM (VALUES (1, 'OrderNo', '单号', 'Bill No', 110), (2, 'OrderDate', '日期', 'Date', 90),
             (3, 'Amount', '金额', 'Amount', 90), (4, 'DepartmentName', '部门', 'Department', 90),
             (5, 'EmployeeName', '业务员', 'Salesman', 80), (6, 'Operator', '制单人', 'Operator', 70),
             (7, 'CheckFlag', '审核', 'Audited', 40), (8, 'CheckMan', '审核人', 'Auditor', 70),
             (9, 'CheckDate', '审核日期', 'Audit Date', 90), (10, 'RedFlag', '红单', 'Red Bill', 40),
             (11, 'HasRed', '已冲红', 'Invalidated', 40), (12, 'Memo', '备注', 'Memo', 150))
    AS c(SerialNo, Field, Zh, En, Width)
UNION ALL
SELECT k.DataNo, c.SerialNo, c.Field, c.Zh, c.En, c.Width, c.Visible, 1
FROM (VALUES ('SQLSelectCWExpenseDetail'), ('SelectSQLCWIncomeDetail')) AS k(DataNo)
CROSS JOIN (VALUES (1, 'OrderNo', '单号', 'Bill No', 100, 0), (2, 'SerialNo', '行号', 'Line', 40, 1),
                   (3, 'ExpenseCode', '项目编号', 'Item Code', 90, 1), (4, 'ExpenseName', '项目名称', 'Item Name', 160, 1),
                   (5, 'Amount', '金额', 'Amount', 90, 1), (6, 'Memo', '备注', 'Memo', 150, 1))
    AS c(SerialNo, Field, Zh, En, Width, Visible)
UNION ALL
SELECT 'SQLSelectCWBankDetail', c.SerialNo, c.Field, c.Zh, c.En, c.Width, c.Visible, 1
FROM (VALUES (1, 'OrderNo', '单号', 'Bill No', 100, 0), (2, 'SerialNo', '行号', 'Line', 40, 1),
             (3, 'OutRePayName', '转出帐户', 'From Account', 140, 1), (4, 'InRePayName', '转入帐户', 'To Account', 140, 1),
             (5, 'Amount', '金额', 'Amount', 90, 1), (6, 'Memo', '备注', 'Memo', 150, 1))
    AS c(SerialNo, Field, Zh, En, Width, Visible);
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, Zh, Width, ReadOnly, Visible, CASE WHEN Field = 'OrderNo' THEN 1 ELSE 0 END, Zh, Width,
       Visible
FROM cw_columns;
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, En, Width, ReadOnly, Visible, CASE WHEN Field = 'OrderNo' THEN 1 ELSE 0 END, En, Width,
       Visible
FROM cw_columns;
DROP TABLE cw_columns;
