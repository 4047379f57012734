-- Stored SQL of the account, settlement-account, expense and in/out type
-- lists and pickers, both builds. Each text names its table a and ends with
-- its condition; the key, code and name columns are in one table only, so
-- searches and the record dialogs' key condition need no prefix. A picker's
-- text carries every column its record dialog binds.

-- Settlement accounts.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLRePayTypeInfo', '结算帐户', '基本资料', 1,
     $sql$select a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, a.BankNo, b.TypeName, a.BeginAmount, a.Amount, a.SysFlag, a.TypeNo from JBAccountDetail a left join JBAccountObj b on b.TypeNo = a.TypeNo where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Payment Account', 'Basic Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLRePayTypeInfo';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLRePayTypeInfo', 1, 'AccSubjectNo', '帐户序号', 80, 0, 1, '帐户序号', 80, 0),
    ('SQLRePayTypeInfo', 2, 'AccSubjectCode', '帐户编号', 80, 1, 0, '帐户编号', 80, 1),
    ('SQLRePayTypeInfo', 3, 'AccSubjectName', '帐户名称', 140, 1, 0, '帐户名称', 140, 1),
    ('SQLRePayTypeInfo', 4, 'BankNo', '银行帐号', 140, 1, 0, '银行帐号', 140, 1),
    ('SQLRePayTypeInfo', 5, 'TypeName', '会计科目', 100, 1, 0, '会计科目', 100, 1),
    ('SQLRePayTypeInfo', 6, 'BeginAmount', '期初金额', 90, 1, 0, '期初金额', 90, 1),
    ('SQLRePayTypeInfo', 7, 'Amount', '当前余额', 90, 1, 0, '当前余额', 90, 1),
    ('SQLRePayTypeInfo', 8, 'SysFlag', '系统默认', 40, 0, 0, '系统默认', 40, 0),
    ('SQLRePayTypeInfo', 9, 'TypeNo', '科目序号', 80, 0, 0, '科目序号', 80, 0);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Account No'), (2, 'Account Code'), (3, 'Account Name'), (4, 'Bank Account'),
             (5, 'Accounting Subject'), (6, 'Opening Balance'), (7, 'Balance'), (8, 'System'),
             (9, 'Subject No')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLRePayTypeInfo';

-- Settlement methods: the same accounts without their balances.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLBalanceType', '结算方式', '基本资料', 1,
     $sql$select a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, b.TypeName, a.SysFlag, a.TypeNo from JBAccountDetail a left join JBAccountObj b on b.TypeNo = a.TypeNo where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Payment method', 'Basic Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLBalanceType';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLBalanceType', 1, 'AccSubjectNo', '帐户序号', 80, 0, 1, '帐户序号', 80, 0),
    ('SQLBalanceType', 2, 'AccSubjectCode', '帐户编号', 80, 1, 0, '帐户编号', 80, 1),
    ('SQLBalanceType', 3, 'AccSubjectName', '帐户名称', 140, 1, 0, '帐户名称', 140, 1),
    ('SQLBalanceType', 4, 'TypeName', '会计科目', 100, 1, 0, '会计科目', 100, 1),
    ('SQLBalanceType', 5, 'SysFlag', '系统默认', 40, 0, 0, '系统默认', 40, 0),
    ('SQLBalanceType', 6, 'TypeNo', '科目序号', 80, 0, 0, '科目序号', 80, 0);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Account No'), (2, 'Account Code'), (3, 'Account Name'), (4, 'Accounting Subject'),
             (5, 'System'), (6, 'Subject No')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLBalanceType';

-- Settlement-account picker: the list's text and columns, the balances
-- hidden.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT 'SQLSelectRePay', '选择结算帐户', '资料选择', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLRePayTypeInfo';
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT 'SQLSelectRePay', 'Choose payment account', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlDataE WHERE DataNo = 'SQLRePayTypeInfo';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT 'SQLSelectRePay', SerialNo, SqFieldName, SqCFieldName, FieldWidth,
       CASE WHEN SqFieldName IN ('BeginAmount', 'Amount') THEN 0 ELSE VisibleFlag END, KeyFlag,
       CClientName, ClientWidth, CASE WHEN SqFieldName IN ('BeginAmount', 'Amount') THEN 0 ELSE ClientVisibleFlag END
FROM XTSqlField WHERE DataNo = 'SQLRePayTypeInfo';
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT 'SQLSelectRePay', e.SerialNo, e.SqFieldName, e.SqCFieldName, e.FieldWidth, f.VisibleFlag, e.KeyFlag,
       e.CClientName, e.ClientWidth, f.ClientVisibleFlag
FROM XTSqlFieldE e JOIN XTSqlField f ON f.DataNo = 'SQLSelectRePay' AND f.SerialNo = e.SerialNo
WHERE e.DataNo = 'SQLRePayTypeInfo';

-- Expense and income items; AutoCode of the category for the tree.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLExpense', '费用/收入项目资料', '基本资料', 1,
     $sql$select a.ExpenseNo, a.ExpenseCode, a.ExpenseName, b.TypeName, a.Memo, a.TypeNo, b.AutoCode from JBExpense a left join JBExpenseType b on b.TypeNo = a.TypeNo where %s$sql$),
    ('SQLSelectExpense', '选择费用/收入项目', '资料选择', 1,
     $sql$select a.ExpenseNo, a.ExpenseCode, a.ExpenseName, b.TypeName, a.Memo, a.TypeNo, b.AutoCode from JBExpense a left join JBExpenseType b on b.TypeNo = a.TypeNo where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, CASE DataNo WHEN 'SQLExpense' THEN 'Expense/Income ' ELSE 'Choose Expense/Income' END,
       CASE DataNo WHEN 'SQLExpense' THEN 'Basic Data' ELSE 'Choose Data' END, ClientUseFlag, DataSql
FROM XTSqlData WHERE DataNo IN ('SQLExpense', 'SQLSelectExpense');
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT k.DataNo, c.SerialNo, c.SqFieldName, c.Caption, c.Width, c.Visible, c.KeyFlag, c.Caption, c.Width, c.Visible
FROM (VALUES ('SQLExpense'), ('SQLSelectExpense')) AS k(DataNo)
CROSS JOIN (VALUES (1, 'ExpenseNo', '项目序号', 80, 0, 1), (2, 'ExpenseCode', '项目编号', 80, 1, 0),
                   (3, 'ExpenseName', '项目名称', 140, 1, 0), (4, 'TypeName', '项目类别', 100, 1, 0),
                   (5, 'Memo', '备注', 160, 1, 0), (6, 'TypeNo', '类别序号', 80, 0, 0),
                   (7, 'AutoCode', '类别编码', 80, 0, 0))
    AS c(SerialNo, SqFieldName, Caption, Width, Visible, KeyFlag);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Item No'), (2, 'Item Code'), (3, 'Item Name'), (4, 'Item Type'), (5, 'Memo'),
             (6, 'Type No'), (7, 'Type Code')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo IN ('SQLExpense', 'SQLSelectExpense');

-- Types of other receipts and issues, with the direction in words.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSTInOutType', '其他收发货类型', '基本资料', 1,
     $sql$select a.STInOutTypeNo, a.Name, case a.InOutFlag when 0 then '入库类' when 1 then '出库类' end as InOutName, a.InOutFlag, a.SysFlag from JBSTInOutType a where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSTInOutType', 'Other in-and-out warehouse types', 'Basic Data', 1,
     $sql$select a.STInOutTypeNo, a.Name, case a.InOutFlag when 0 then 'In-Warehouse Type' when 1 then 'Out-Warehouse Type' end as InOutName, a.InOutFlag, a.SysFlag from JBSTInOutType a where %s$sql$);
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSTInOutType', 1, 'STInOutTypeNo', '类型序号', 70, 1, 1, '类型序号', 70, 1),
    ('SQLSTInOutType', 2, 'Name', '名称', 160, 1, 0, '名称', 160, 1),
    ('SQLSTInOutType', 3, 'InOutName', '出入库类型', 90, 1, 0, '出入库类型', 90, 1),
    ('SQLSTInOutType', 4, 'InOutFlag', '出入库标志', 40, 0, 0, '出入库标志', 40, 0),
    ('SQLSTInOutType', 5, 'SysFlag', '系统默认', 40, 0, 0, '系统默认', 40, 0);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Type No'), (2, 'Name'), (3, 'In-and-Out Warehouse Type'), (4, 'Direction'),
             (5, 'System')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSTInOutType';
