-- The bulletin and memo lists; the memo list's condition names the owner.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLFZAffiche', '公告栏', '基本资料', 1,
     $sql$select a.AfficheNo, a.AfficheDate, a.AfficheMan, a.AfficheSubject, a.AfficheContent, a.AfficheManNo from FZAffiche a where %s$sql$),
    ('SQLFZMemory', '备忘录', '基本资料', 1,
     $sql$select a.FZMemoryNo, a.MemoryDate, a.ExcutDate, a.MemoryContent, a.ExcuteFlag, a.Operator, a.OperatorNo from FZMemory a where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, CASE DataNo WHEN 'SQLFZAffiche' THEN 'Bulletin Board' ELSE 'Personal Memorandum' END, 'Basic Data',
       ClientUseFlag, DataSql
FROM XTSqlData WHERE DataNo IN ('SQLFZAffiche', 'SQLFZMemory');

INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT v.DataNo, v.SerialNo, v.Field, v.Caption, v.Width, v.Visible, v.KeyFlag, v.Caption, v.Width, v.Visible
FROM (VALUES
    ('SQLFZAffiche', 1, 'AfficheNo', '公告编号', 90, 0, 1),
    ('SQLFZAffiche', 2, 'AfficheDate', '公告时间', 130, 1, 0),
    ('SQLFZAffiche', 3, 'AfficheMan', '公告人', 80, 1, 0),
    ('SQLFZAffiche', 4, 'AfficheSubject', '公告主题', 200, 1, 0),
    ('SQLFZAffiche', 5, 'AfficheContent', '公告内容', 300, 1, 0),
    ('SQLFZAffiche', 6, 'AfficheManNo', '公告人序号', 60, 0, 0),
    ('SQLFZMemory', 1, 'FZMemoryNo', '备忘编号', 90, 0, 1),
    ('SQLFZMemory', 2, 'MemoryDate', '记录时间', 130, 1, 0),
    ('SQLFZMemory', 3, 'ExcutDate', '执行时间', 130, 1, 0),
    ('SQLFZMemory', 4, 'MemoryContent', '备忘内容', 300, 1, 0),
    ('SQLFZMemory', 5, 'ExcuteFlag', '已执行', 50, 1, 0),
    ('SQLFZMemory', 6, 'Operator', '操作员', 80, 1, 0),
    ('SQLFZMemory', 7, 'OperatorNo', '操作员序号', 60, 0, 0)
) AS v(DataNo, SerialNo, Field, Caption, Width, Visible, KeyFlag);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES
    ('SQLFZAffiche', 1, 'Bulletin No'), ('SQLFZAffiche', 2, 'Posted'), ('SQLFZAffiche', 3, 'Posted by'),
    ('SQLFZAffiche', 4, 'Subject'), ('SQLFZAffiche', 5, 'Contents'), ('SQLFZAffiche', 6, 'Operator No'),
    ('SQLFZMemory', 1, 'Memo No'), ('SQLFZMemory', 2, 'Written'), ('SQLFZMemory', 3, 'Execution time'),
    ('SQLFZMemory', 4, 'Contents'), ('SQLFZMemory', 5, 'Finishied'), ('SQLFZMemory', 6, 'Operator'),
    ('SQLFZMemory', 7, 'Operator No')
) AS e(DataNo, SerialNo, Caption) ON e.DataNo = f.DataNo AND e.SerialNo = f.SerialNo
WHERE f.DataNo IN ('SQLFZAffiche', 'SQLFZMemory');
