-- Stored SQL of the master-data pickers and lists, both builds.

-- The goods picker: the master table aliased a; code, name and AutoCode
-- each in one table only, so searches and the category filter need no
-- prefix; the text ends with its condition, to which searches and the
-- record dialog append theirs. Cost prices are not shown.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectGoods', '选择商品', '资料选择', 1,
     $sql$select a.GoodsNo, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, a.BarCode, b.GoodsTypeName, a.BRefPrice, a.SRefPrice, b.AutoCode from JBGoods a left join JBGoodsType b on a.GoodsTypeNo = b.GoodsTypeNo where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Goods', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectGoods';

INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectGoods', 1, 'GoodsNo', '商品序号', 80, 0, 1, '商品序号', 80, 0),
    ('SQLSelectGoods', 2, 'GoodsCode', '商品编号', 90, 1, 0, '商品编号', 90, 1),
    ('SQLSelectGoods', 3, 'GoodsName', '商品名称', 160, 1, 0, '商品名称', 160, 1),
    ('SQLSelectGoods', 4, 'Model', '规格型号', 100, 1, 0, '规格型号', 100, 1),
    ('SQLSelectGoods', 5, 'BaseUnit', '单位', 50, 1, 0, '单位', 50, 1),
    ('SQLSelectGoods', 6, 'BarCode', '条形码', 110, 1, 0, '条形码', 110, 1),
    ('SQLSelectGoods', 7, 'GoodsTypeName', '商品类别', 90, 1, 0, '商品类别', 90, 1),
    ('SQLSelectGoods', 8, 'BRefPrice', '参考进价', 80, 1, 0, '参考进价', 80, 1),
    ('SQLSelectGoods', 9, 'SRefPrice', '参考售价', 80, 1, 0, '参考售价', 80, 1),
    ('SQLSelectGoods', 10, 'AutoCode', '类别编码', 80, 0, 0, '类别编码', 80, 0);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Goods No'), (2, 'Goods Code'), (3, 'Goods Name'), (4, 'Model'), (5, 'Unit'),
             (6, 'Barcode'), (7, 'Goods Type'), (8, 'Ref. Purchase Price'), (9, 'Ref. Sale Price'),
             (10, 'Type Code')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectGoods';
