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

-- The three category trees as import targets: their code and name are what
-- the import offers; the key, parent and tree code it writes itself.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT v.DataNo, v.Name, '基本资料', 1, v.DataSql
FROM (VALUES
    ('SQLGoodsType', '商品类别资料',
     'select a.GoodsTypeNo, a.GoodsTypeCode, a.GoodsTypeName, a.ParentNo, a.AutoCode from JBGoodsType a where %s'),
    ('SQLClientType', '客户类别资料',
     'select a.TypeNo, a.TypeCode, a.TypeName, a.ParentNo, a.AutoCode from JBClientType a where %s'),
    ('SQLSupplierType', '供应商类别资料',
     'select a.SupplierTypeNo, a.SupplierTypeCode, a.SupplierTypeName, a.ParentNo, a.AutoCode from JBSupplierType a where %s')
) AS v(DataNo, Name, DataSql)
ON CONFLICT (DataNo) DO NOTHING;
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Basic Data', d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLGoodsType', 'Goods Type'), ('SQLClientType', 'Client Type'), ('SQLSupplierType', 'Supplier Type'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo
ON CONFLICT (DataNo) DO NOTHING;

CREATE TEMP TABLE category_columns (DataNo citext, SerialNo integer, Field citext, Zh citext, En citext,
                                    Width integer, Visible smallint, KeyFlag smallint);
INSERT INTO category_columns VALUES
    ('SQLGoodsType', 1, 'GoodsTypeNo', '类别序号', 'Type Serial', 80, 0, 1),
    ('SQLGoodsType', 2, 'GoodsTypeCode', '类别代码', 'Type Code', 90, 1, 0),
    ('SQLGoodsType', 3, 'GoodsTypeName', '类别名称', 'Type Name', 150, 1, 0),
    ('SQLClientType', 1, 'TypeNo', '类别序号', 'Type Serial', 80, 0, 1),
    ('SQLClientType', 2, 'TypeCode', '类别代码', 'Type Code', 90, 1, 0),
    ('SQLClientType', 3, 'TypeName', '类别名称', 'Type Name', 150, 1, 0),
    ('SQLSupplierType', 1, 'SupplierTypeNo', '类别序号', 'Type Serial', 80, 0, 1),
    ('SQLSupplierType', 2, 'SupplierTypeCode', '类别代码', 'Type Code', 90, 1, 0),
    ('SQLSupplierType', 3, 'SupplierTypeName', '类别名称', 'Type Name', 150, 1, 0);
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT c.DataNo, c.SerialNo, c.Field, c.Zh, c.Width, c.Visible, c.KeyFlag, c.Zh, c.Width, c.Visible
FROM category_columns c
WHERE NOT EXISTS (SELECT 1 FROM XTSqlField f WHERE f.DataNo = c.DataNo);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT c.DataNo, c.SerialNo, c.Field, c.En, c.Width, c.Visible, c.KeyFlag, c.En, c.Width, c.Visible
FROM category_columns c
WHERE NOT EXISTS (SELECT 1 FROM XTSqlFieldE f WHERE f.DataNo = c.DataNo);
DROP TABLE category_columns;
