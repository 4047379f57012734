-- The lines of the three documents the terminals print, by colour and size,
-- which the English build's print server also hands its templates. Goods
-- here carry no colour or size, so each line is one colour-and-size line
-- with both left empty; the server sorts them by line, colour and size.
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT t.DataNo, t.Name, 'Bill', 1,
       'select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, CAST('''' AS citext) AS ColorName, '
       || 'CAST('''' AS citext) AS SizeName from ' || t.Lines || ' a left join JBGoods g on g.GoodsNo = a.GoodsNo'
FROM (VALUES ('SQLCKXSCheckeDetailCS', 'Sales Bill lines by colour and size', 'CKXSCheckDetail'),
             ('SQLCKMoveDetailCS', 'Warehouse Allocation Bill lines by colour and size', 'CKMoveDetail'),
             ('SQLCKCheckeDetailCS', 'Check Bill(first method) lines by colour and size', 'CKCheckDetail'))
     AS t(DataNo, Name, Lines);
