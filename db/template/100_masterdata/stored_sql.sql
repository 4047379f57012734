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

-- The goods list and the goods record dialog: every column of the record
-- but the picture, with the category and brand names; the record dialog
-- appends its key condition, so key, code and name stand in one table only.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLGoods', '商品资料', '基本资料', 1,
     $sql$select a.GoodsNo, a.GoodsCode, a.GoodsName, a.BarCode, a.Model, a.BaseUnit, a.GoodsTypeNo, b.GoodsTypeName, a.BrandNo, c.BrandName, a.Clolor, a.Weight, a.ProduceArea, a.ProduceName, a.SmallUnit, a.SmallUnitQty, a.BigUnit, a.BigUnitQty, a.BRefPrice, a.SRefPrice, a.CostPrice, a.BPriceLevel1, a.BPriceLevel2, a.BPriceLevel3, a.BPriceLevel4, a.SPriceLevel1, a.SPriceLevel2, a.SPriceLevel3, a.SPriceLevel4, a.MaxBPrice, a.MinSPrice, a.SUBRefPrice, a.SUSRefPrice, a.BUBRefPrice, a.BUSRefPrice, a.MemberPrice, a.SUMemberPrice, a.BMemberPrice, a.MaxStorage, a.MinStorage, a.StopFlag, a.NewFlag, a.StoreFlag, a.DiscountFlag, a.CombineFlag, a.SalesType, a.SBeginDate, a.SEndDate, a.SalesQty, a.FinishSaleQty, a.SalesPrice, a.LastBuyPrice, a.LastBuyDate, a.Memo, a.DownLogNo, b.AutoCode from JBGoods a left join JBGoodsType b on a.GoodsTypeNo = b.GoodsTypeNo left join JBBrand c on a.BrandNo = c.BrandNo where %s$sql$),
    ('SQLBrand', '品牌资料', '基本资料', 1,
     $sql$select a.BrandNo, a.BrandCode, a.BrandName, a.ProduceArea, a.ProducerName, a.LegName, a.Telephone, a.Fax, a.Email, a.Url, a.Memo, a.StopFlag, a.DownLogNo from JBBrand a where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, CASE DataNo WHEN 'SQLGoods' THEN 'Goods' ELSE 'Brand' END, 'Basic Data', ClientUseFlag, DataSql
FROM XTSqlData WHERE DataNo IN ('SQLGoods', 'SQLBrand');

INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT v.DataNo, v.SerialNo, v.Field, v.Caption, v.Width, v.Visible, v.KeyFlag, v.Caption, v.Width, v.Visible
FROM (VALUES
    ('SQLGoods', 1, 'GoodsNo', '商品序号', 80, 0, 1),
    ('SQLGoods', 2, 'GoodsCode', '商品编号', 90, 1, 0),
    ('SQLGoods', 3, 'GoodsName', '商品名称', 160, 1, 0),
    ('SQLGoods', 4, 'BarCode', '条形码', 110, 1, 0),
    ('SQLGoods', 5, 'Model', '型号规格', 100, 1, 0),
    ('SQLGoods', 6, 'BaseUnit', '基本单位', 60, 1, 0),
    ('SQLGoods', 7, 'GoodsTypeName', '商品类别', 90, 1, 0),
    ('SQLGoods', 8, 'BrandName', '品牌', 80, 1, 0),
    ('SQLGoods', 9, 'BRefPrice', '参考进价', 80, 1, 0),
    ('SQLGoods', 10, 'SRefPrice', '参考售价', 80, 1, 0),
    ('SQLGoods', 11, 'CostPrice', '成本价', 80, 1, 0),
    ('SQLGoods', 12, 'SmallUnit', '小件单位', 60, 1, 0),
    ('SQLGoods', 13, 'SmallUnitQty', '小件内装数', 70, 1, 0),
    ('SQLGoods', 14, 'BigUnit', '大件单位', 60, 1, 0),
    ('SQLGoods', 15, 'BigUnitQty', '大件内装数', 70, 1, 0),
    ('SQLGoods', 16, 'ProduceArea', '产地', 80, 1, 0),
    ('SQLGoods', 17, 'StopFlag', '停用', 40, 1, 0),
    ('SQLGoods', 18, 'Memo', '备注', 120, 1, 0),
    ('SQLBrand', 1, 'BrandNo', '品牌序号', 80, 0, 1),
    ('SQLBrand', 2, 'BrandCode', '品牌编号', 90, 1, 0),
    ('SQLBrand', 3, 'BrandName', '品牌名称', 140, 1, 0),
    ('SQLBrand', 4, 'ProduceArea', '产地', 90, 1, 0),
    ('SQLBrand', 5, 'ProducerName', '生产商', 140, 1, 0),
    ('SQLBrand', 6, 'LegName', '法人代表', 80, 1, 0),
    ('SQLBrand', 7, 'Telephone', '电话', 100, 1, 0),
    ('SQLBrand', 8, 'Fax', '传真', 100, 1, 0),
    ('SQLBrand', 9, 'Email', 'Email', 120, 1, 0),
    ('SQLBrand', 10, 'Url', '网址', 120, 1, 0),
    ('SQLBrand', 11, 'Memo', '备注', 120, 1, 0),
    ('SQLBrand', 12, 'StopFlag', '停用', 40, 1, 0)
) AS v(DataNo, SerialNo, Field, Caption, Width, Visible, KeyFlag);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES
    ('SQLGoods', 1, 'Goods No'), ('SQLGoods', 2, 'Goods Code'), ('SQLGoods', 3, 'Goods Name'),
    ('SQLGoods', 4, 'Barcode'), ('SQLGoods', 5, 'Model'), ('SQLGoods', 6, 'Unit'), ('SQLGoods', 7, 'Goods Type'),
    ('SQLGoods', 8, 'Brand'), ('SQLGoods', 9, 'Ref. Purchase Price'), ('SQLGoods', 10, 'Ref. Sale Price'),
    ('SQLGoods', 11, 'Cost Price'), ('SQLGoods', 12, 'Small Unit'), ('SQLGoods', 13, 'Small Unit Qty'),
    ('SQLGoods', 14, 'Packing Unit'), ('SQLGoods', 15, 'Packing Unit Qty'), ('SQLGoods', 16, 'Place of Production'),
    ('SQLGoods', 17, 'Stopped'), ('SQLGoods', 18, 'Memo'),
    ('SQLBrand', 1, 'Brand No'), ('SQLBrand', 2, 'Brand Code'), ('SQLBrand', 3, 'Brand Name'),
    ('SQLBrand', 4, 'Place of Production'), ('SQLBrand', 5, 'Producer'), ('SQLBrand', 6, 'Legal Representative'),
    ('SQLBrand', 7, 'Telephone'), ('SQLBrand', 8, 'Fax'), ('SQLBrand', 9, 'Email'), ('SQLBrand', 10, 'Url'),
    ('SQLBrand', 11, 'Memo'), ('SQLBrand', 12, 'Not used')
) AS e(DataNo, SerialNo, Caption) ON e.DataNo = f.DataNo AND e.SerialNo = f.SerialNo
WHERE f.DataNo IN ('SQLGoods', 'SQLBrand');
