-- Stored SQL of the opening-stock note and its picker, both builds. The
-- note's texts carry every table column plus the names the window shows;
-- the picker's master text ends before its WHERE with CKInitStore aliased a.
-- A header's names are looked up by key one by one (lateral, OFFSET 0): the
-- header is read a row at a time, and planning the joins' orders cost more
-- than the read.

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLCKInitStore', '初始化库存商品录入', '单据', 1,
     $sql$select a.*, s.StoreCode, s.StoreName, p.DepartmentName, e.EmployeeName from CKInitStore a left join lateral (select s.StoreCode, s.StoreName from JBStore s where s.StoreNo = a.StoreNo offset 0) s on true left join lateral (select p.DepartmentName from JBDepartMent p where p.DepartmentNo = a.DepartmentNo offset 0) p on true left join lateral (select e.EmployeeName from JBEmployee e where e.EmployeeNo = a.EmployeeNo offset 0) e on true$sql$),
    ('SQLCKInitStoreDetail', '初始化库存商品录入明细', '单据', 1,
     $sql$select d.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from CKInitStoreDetail d left join JBGoods g on g.GoodsNo = d.GoodsNo$sql$),
    ('SelectSQLInitStore', '选择期初库存录入单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, s.StoreName, p.DepartmentName, e.EmployeeName, a.CKAmount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from CKInitStore a left join JBStore s on s.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo$sql$),
    ('SelectSQLInitStoreDetail', '选择期初库存录入单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, d.Quantity, d.CKPrice, d.CKAmount from CKInitStoreDetail d left join JBGoods g on g.GoodsNo = d.GoodsNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, CASE d.DataType WHEN '单据' THEN 'Bill' ELSE 'Choose Data' END, d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLCKInitStore', 'Input begining stock'), ('SQLCKInitStoreDetail', 'Input begining stock lines'),
             ('SelectSQLInitStore', 'Bill List'), ('SelectSQLInitStoreDetail', 'Bill List lines'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Columns: key, serial, field, Chinese and English captions, width,
-- visible, read-only.
CREATE TEMP TABLE init_store_columns (DataNo citext, SerialNo integer, Field citext, Zh citext, En citext,
                                      Width integer, Visible smallint, ReadOnly smallint);
INSERT INTO init_store_columns VALUES
    ('SQLCKInitStore', 1, 'OrderNo', '单号', 'Bill No', 110, 1, 1),
    ('SQLCKInitStore', 2, 'OrderDate', '日期', 'Date', 90, 1, 0),
    ('SQLCKInitStore', 3, 'Operator', '制单人', 'Operator', 70, 1, 1),
    ('SQLCKInitStore', 4, 'StoreNo', '仓库编号', 'Store No', 80, 0, 1),
    ('SQLCKInitStore', 5, 'DepartmentNo', '部门编号', 'Department No', 80, 0, 1),
    ('SQLCKInitStore', 6, 'EmployeeNo', '业务员编号', 'Salesman No', 80, 0, 1),
    ('SQLCKInitStore', 7, 'Memo', '备注', 'Memo', 150, 1, 0),
    ('SQLCKInitStore', 8, 'CKAmount', '成本金额', 'Cost Amount', 90, 1, 1),
    ('SQLCKInitStore', 9, 'CheckFlag', '审核', 'Audited', 40, 1, 1),
    ('SQLCKInitStore', 10, 'CheckMan', '审核人', 'Auditor', 70, 1, 1),
    ('SQLCKInitStore', 11, 'CheckDate', '审核日期', 'Audit Date', 90, 1, 1),
    ('SQLCKInitStore', 12, 'RedFlag', '红单', 'Red Bill', 40, 1, 1),
    ('SQLCKInitStore', 13, 'RedMan', '冲红人', 'Invalidated by', 70, 1, 1),
    ('SQLCKInitStore', 14, 'RedDate', '冲红日期', 'Invalidated on', 90, 1, 1),
    ('SQLCKInitStore', 15, 'HasRed', '已冲红', 'Invalidated', 40, 1, 1),
    ('SQLCKInitStore', 16, 'StoreCode', '仓库代码', 'Store Code', 80, 0, 1),
    ('SQLCKInitStore', 17, 'StoreName', '仓库', 'Store', 100, 1, 0),
    ('SQLCKInitStore', 18, 'DepartmentName', '部门', 'Department', 100, 1, 0),
    ('SQLCKInitStore', 19, 'EmployeeName', '业务员', 'Salesman', 80, 1, 0),
    ('SQLCKInitStoreDetail', 1, 'OrderNo', '单号', 'Bill No', 100, 0, 1),
    ('SQLCKInitStoreDetail', 2, 'SerialNo', '行号', 'Line', 40, 0, 1),
    ('SQLCKInitStoreDetail', 3, 'GoodsNo', '商品编号', 'Goods No', 90, 0, 1),
    ('SQLCKInitStoreDetail', 4, 'GoodsCode', '商品代码', 'Goods Code', 90, 1, 0),
    ('SQLCKInitStoreDetail', 5, 'GoodsName', '商品名称', 'Goods Name', 160, 1, 0),
    ('SQLCKInitStoreDetail', 6, 'BarCode', '条码', 'Bar Code', 100, 1, 1),
    ('SQLCKInitStoreDetail', 7, 'Model', '规格型号', 'Model', 90, 1, 1),
    ('SQLCKInitStoreDetail', 8, 'Unit', '单位', 'Unit', 50, 1, 0),
    ('SQLCKInitStoreDetail', 9, 'Quantity', '数量', 'Quantity', 70, 1, 0),
    ('SQLCKInitStoreDetail', 10, 'CKPrice', '成本价', 'Cost Price', 80, 1, 0),
    ('SQLCKInitStoreDetail', 11, 'CKAmount', '成本金额', 'Cost Amount', 90, 1, 1),
    ('SQLCKInitStoreDetail', 12, 'StoreNo', '仓库编号', 'Store No', 80, 0, 1),
    ('SQLCKInitStoreDetail', 13, 'MixUnit', '单位换算', 'Unit Rate Text', 70, 0, 1),
    ('SQLCKInitStoreDetail', 14, 'UnitRate', '换算率', 'Unit Rate', 60, 0, 1),
    ('SQLCKInitStoreDetail', 15, 'UnitQuantity', '单位数量', 'Unit Quantity', 70, 0, 1),
    ('SQLCKInitStoreDetail', 16, 'BaseUnit', '基本单位', 'Base Unit', 50, 0, 1),
    ('SQLCKInitStoreDetail', 17, 'SmallUnit', '小单位', 'Small Unit', 50, 0, 1),
    ('SQLCKInitStoreDetail', 18, 'SmallUnitQty', '小单位数量', 'Small Unit Qty', 50, 0, 1),
    ('SQLCKInitStoreDetail', 19, 'BigUnit', '大单位', 'Big Unit', 50, 0, 1),
    ('SQLCKInitStoreDetail', 20, 'BigUnitQty', '大单位数量', 'Big Unit Qty', 50, 0, 1),
    ('SQLCKInitStoreDetail', 21, 'ProduceArea', '产地', 'Producing Area', 80, 0, 1),
    ('SQLCKInitStoreDetail', 22, 'ProduceName', '生产厂家', 'Producer', 80, 0, 1),
    ('SelectSQLInitStore', 1, 'OrderNo', '单号', 'Bill No', 110, 1, 1),
    ('SelectSQLInitStore', 2, 'OrderDate', '日期', 'Date', 90, 1, 1),
    ('SelectSQLInitStore', 3, 'StoreName', '仓库', 'Store', 100, 1, 1),
    ('SelectSQLInitStore', 4, 'DepartmentName', '部门', 'Department', 100, 1, 1),
    ('SelectSQLInitStore', 5, 'EmployeeName', '业务员', 'Salesman', 80, 1, 1),
    ('SelectSQLInitStore', 6, 'CKAmount', '成本金额', 'Cost Amount', 90, 1, 1),
    ('SelectSQLInitStore', 7, 'Operator', '制单人', 'Operator', 70, 1, 1),
    ('SelectSQLInitStore', 8, 'CheckFlag', '审核', 'Audited', 40, 1, 1),
    ('SelectSQLInitStore', 9, 'CheckMan', '审核人', 'Auditor', 70, 1, 1),
    ('SelectSQLInitStore', 10, 'CheckDate', '审核日期', 'Audit Date', 90, 1, 1),
    ('SelectSQLInitStore', 11, 'Memo', '备注', 'Memo', 150, 1, 1),
    ('SelectSQLInitStoreDetail', 1, 'OrderNo', '单号', 'Bill No', 100, 0, 1),
    ('SelectSQLInitStoreDetail', 2, 'SerialNo', '行号', 'Line', 40, 1, 1),
    ('SelectSQLInitStoreDetail', 3, 'GoodsCode', '商品代码', 'Goods Code', 90, 1, 1),
    ('SelectSQLInitStoreDetail', 4, 'GoodsName', '商品名称', 'Goods Name', 160, 1, 1),
    ('SelectSQLInitStoreDetail', 5, 'Model', '规格型号', 'Model', 90, 1, 1),
    ('SelectSQLInitStoreDetail', 6, 'Unit', '单位', 'Unit', 50, 1, 1),
    ('SelectSQLInitStoreDetail', 7, 'Quantity', '数量', 'Quantity', 70, 1, 1),
    ('SelectSQLInitStoreDetail', 8, 'CKPrice', '成本价', 'Cost Price', 80, 1, 1),
    ('SelectSQLInitStoreDetail', 9, 'CKAmount', '成本金额', 'Cost Amount', 90, 1, 1);
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, Zh, Width, ReadOnly, Visible, CASE WHEN Field = 'OrderNo' THEN 1 ELSE 0 END,
       Zh, Width, Visible
FROM init_store_columns;
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, En, Width, ReadOnly, Visible, CASE WHEN Field = 'OrderNo' THEN 1 ELSE 0 END,
       En, Width, Visible
FROM init_store_columns;
DROP TABLE init_store_columns;
