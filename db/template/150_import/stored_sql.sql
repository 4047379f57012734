-- The member cards' columns offered to the import, where no other area
-- defined them first.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLCards', '会员资料', '基本资料', 1, 'select a.CardNo, a.CardsCode, a.HolderNAme, a.BirhtDate, a.CardType, a.SalesType, a.Discount from QTCards a where %s')
ON CONFLICT (DataNo) DO NOTHING;
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Member', 'Basic Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLCards'
ON CONFLICT (DataNo) DO NOTHING;

INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT 'SQLCards', v.SerialNo, v.Field, v.Caption, v.Width, v.Visible, v.KeyFlag, v.Caption, v.Width, v.Visible
FROM (VALUES
    (1, 'CardNo', '卡序号', 80, 0, 1),
    (2, 'CardsCode', '卡号', 100, 1, 0),
    (3, 'HolderNAme', '姓名', 90, 1, 0),
    (4, 'BirhtDate', '生日', 90, 1, 0),
    (5, 'CardType', '卡类型', 90, 1, 0),
    (6, 'SalesType', '优惠方式', 90, 1, 0),
    (7, 'Discount', '折扣', 60, 1, 0)
) AS v(SerialNo, Field, Caption, Width, Visible, KeyFlag)
WHERE NOT EXISTS (SELECT 1 FROM XTSqlField WHERE DataNo = 'SQLCards');
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Card Serial'), (2, 'Card No'), (3, 'Name'), (4, 'Birthday'), (5, 'Card Type'),
             (6, 'Sales Type'), (7, 'Discount')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLCards' AND NOT EXISTS (SELECT 1 FROM XTSqlFieldE WHERE DataNo = 'SQLCards');
