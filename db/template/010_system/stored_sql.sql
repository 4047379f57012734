-- The headings of the column settings' tree (DataType '0'): every key a user
-- may set (ClientUseFlag 1) hangs under the heading that names its category.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag) VALUES
    ('ColumnGroup1', '单据', '0', 1), ('ColumnGroup2', '基本资料', '0', 1), ('ColumnGroup3', '报表', '0', 1),
    ('ColumnGroup4', '资料选择', '0', 1);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag) VALUES
    ('ColumnGroup1', 'Bill', '0', 1), ('ColumnGroup2', 'Basic Data', '0', 1), ('ColumnGroup3', 'Report', '0', 1),
    ('ColumnGroup4', 'Choose Data', '0', 1);

-- The operator list and its record dialog. The password hash is no column of
-- the list: the dialog writes it on its own and never shows it.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLUser', '操作员资料', '基本资料', 1,
     $sql$select a.UserNo, a.UserCode, a.UserName, a.StopFlag, a.SystemFlag from JBUser a where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Operators', 'Basic Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLUser';

INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT 'SQLUser', v.SerialNo, v.Field, v.Caption, v.Width, v.Visible, v.KeyFlag, v.Caption, v.Width, v.Visible
FROM (VALUES (1, 'UserNo', '操作员序号', 80, 0, 1),
             (2, 'UserCode', '操作员编号', 100, 1, 0),
             (3, 'UserName', '操作员名称', 140, 1, 0),
             (4, 'StopFlag', '停用', 50, 1, 0),
             (5, 'SystemFlag', '系统管理员', 80, 1, 0))
    AS v(SerialNo, Field, Caption, Width, Visible, KeyFlag);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Operator No'), (2, 'Operator Code'), (3, 'Operator Name'), (4, 'Stopped'),
             (5, 'Administrator')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLUser';
