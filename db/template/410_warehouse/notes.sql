-- Purchase receipts (CKJHCheck) and sales deliveries (CKXSCheck): the unit
-- columns of their lines, the stored SQL of both notes and their pickers,
-- both builds, with the column settings the grids read.
ALTER TABLE CKJHCheckDetail ADD COLUMN IF NOT EXISTS UnitQuantity numeric(18,4),
                            ADD COLUMN IF NOT EXISTS UnitPrice numeric(18,6);
ALTER TABLE CKXSCheckDetail ADD COLUMN IF NOT EXISTS UnitQuantity numeric(18,4),
                            ADD COLUMN IF NOT EXISTS UnitPrice numeric(18,6);
CREATE INDEX IF NOT EXISTS CKJHCheck_BillOrderNo ON CKJHCheck (BillOrderNo);
CREATE INDEX IF NOT EXISTS CKXSCheck_BillOrderNo ON CKXSCheck (BillOrderNo);

-- The detail texts alias the line table a and bring no other OrderNo into
-- scope, so " where OrderNo=" and " where a.OrderNo=" both select the lines.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLCKJHCheck', '采购入库单', '单据', 1,
     $sql$select a.*, s.SupplierCode, s.SupplierName, st.StoreCode, st.StoreName, p.DepartmentName, e.EmployeeName, r.AccSubjectName as RePayName from CKJHCheck a left join JBSupplier s on s.SupplierNo = a.SupplierNo left join JBStore st on st.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo left join JBAccountDetail r on r.AccSubjectNo = a.RePayType$sql$),
    ('SQLCKJHCheckeDetail', '采购入库单明细', '单据', 1,
     $sql$select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from CKJHCheckDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLSelectCKJH', '选择进货入库单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, s.SupplierName, st.StoreName, a.InOutTypeNo, case a.InOutTypeNo when 2 then 'CKJHCheckRe' else 'CKJHCheck' end::citext as OrderKind, a.BillOrderNo, a.Amount, a.PayAmount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.RedFlag, a.HasRed, a.Memo from CKJHCheck a left join JBSupplier s on s.SupplierNo = a.SupplierNo left join JBStore st on st.StoreNo = a.StoreNo$sql$),
    ('SQLSelectCKJHDetail', '选择进货入库单明细', '资料选择', 1,
     $sql$select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, a.Quantity, a.Price, a.Amount from CKJHCheckDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLCKXSCheck', '销售出库单', '单据', 1,
     $sql$select a.*, c.ClientCode, c.ClientName, st.StoreCode, st.StoreName, p.DepartmentName, e.EmployeeName, r.AccSubjectName as RePayName from CKXSCheck a left join JBClient c on c.ClientNo = a.ClientNo left join JBStore st on st.StoreNo = a.StoreNo left join JBDepartMent p on p.DepartmentNo = a.DepartmentNo left join JBEmployee e on e.EmployeeNo = a.EmployeeNo left join JBAccountDetail r on r.AccSubjectNo = a.RePayType$sql$),
    ('SQLCKXSCheckeDetail', '销售出库单明细', '单据', 1,
     $sql$select a.*, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, g.SmallUnitQty, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName from CKXSCheckDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$),
    ('SQLSelectCKXS', '选择销售出库单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, c.ClientName, st.StoreName, a.InOutTypeNo, case a.InOutTypeNo when 2 then 'CKXSCheckRe' else 'CKXSCheck' end::citext as OrderKind, a.BillOrderNo, a.Amount, a.PayAmount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.RedFlag, a.HasRed, a.Memo from CKXSCheck a left join JBClient c on c.ClientNo = a.ClientNo left join JBStore st on st.StoreNo = a.StoreNo$sql$),
    ('SQLSelectCKXSDetail', '选择销售出库单明细', '资料选择', 1,
     $sql$select a.OrderNo, a.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, a.Quantity, a.Price, a.Amount from CKXSCheckDetail a left join JBGoods g on g.GoodsNo = a.GoodsNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, CASE d.DataType WHEN '单据' THEN 'Bill' ELSE 'Choose Data' END, d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLCKJHCheck', 'Purchase Bill'), ('SQLCKJHCheckeDetail', 'Purchase Bill lines'),
             ('SQLSelectCKJH', 'Select Purchase Bill'), ('SQLSelectCKJHDetail', 'Select Purchase Bill lines'),
             ('SQLCKXSCheck', 'Sales Bill'), ('SQLCKXSCheckeDetail', 'Sales Bill lines'),
             ('SQLSelectCKXS', '选择销售出库单'), ('SQLSelectCKXSDetail', 'Sales Bill lines'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Column settings: the note's own columns (partner and amount columns
-- differ by side: J purchase, X sales, * both), then the shown names.
CREATE TEMP TABLE note_columns (Side text, Part text, SerialNo integer, Field citext, Zh citext, En citext,
                                Width integer, Visible smallint, ReadOnly smallint);
INSERT INTO note_columns VALUES
    ('*', 'M', 1, 'OrderNo', '单号', 'Bill No', 110, 1, 1),
    ('*', 'M', 2, 'OrderDate', '日期', 'Date', 90, 1, 0),
    ('J', 'M', 3, 'SupplierNo', '供应商编号', 'Supplier No', 80, 0, 1),
    ('X', 'M', 3, 'ClientNo', '客户编号', 'Client No', 80, 0, 1),
    ('*', 'M', 4, 'StoreNo', '仓库编号', 'Store No', 80, 0, 1),
    ('*', 'M', 5, 'InOutTypeNo', '类型', 'Type', 50, 0, 1),
    ('*', 'M', 6, 'BillOrderNo', '订单号', 'Order No', 110, 1, 1),
    ('*', 'M', 7, 'DepartmentNo', '部门编号', 'Department No', 80, 0, 1),
    ('*', 'M', 8, 'EmployeeNo', '业务员编号', 'Salesman No', 80, 0, 1),
    ('*', 'M', 9, 'Operator', '制单人', 'Operator', 70, 1, 1),
    ('*', 'M', 10, 'Amount', '金额', 'Amount', 90, 1, 1),
    ('*', 'M', 11, 'CKAmount', '成本金额', 'Cost Amount', 90, 1, 1),
    ('*', 'M', 12, 'PayAmount', '已结金额', 'Paid Amount', 90, 1, 1),
    ('*', 'M', 13, 'AdjustAmount', '调整金额', 'Adjusted', 90, 1, 1),
    ('*', 'M', 14, 'PatchAmount', '补差金额', 'Patch Amount', 90, 0, 1),
    ('*', 'M', 15, 'RecordCount', '记录数', 'Records', 50, 0, 1),
    ('*', 'M', 16, 'CollateType', '结款', 'Paid', 40, 0, 1),
    ('*', 'M', 17, 'RePayType', '结算帐户编号', 'Account No', 80, 0, 1),
    ('J', 'M', 18, 'JHPayOrderNO', '付款单号', 'Payment No', 110, 1, 1),
    ('X', 'M', 18, 'XSReceiveOrderNO', '收款单号', 'Receipt No', 110, 1, 1),
    ('*', 'M', 19, 'Memo', '备注', 'Memo', 150, 1, 0),
    ('*', 'M', 20, 'CheckFlag', '审核', 'Audited', 40, 1, 1),
    ('*', 'M', 21, 'CheckMan', '审核人', 'Auditor', 70, 1, 1),
    ('*', 'M', 22, 'CheckDate', '审核日期', 'Audit Date', 90, 1, 1),
    ('*', 'M', 23, 'RedFlag', '红单', 'Red Bill', 40, 1, 1),
    ('*', 'M', 24, 'RedMan', '冲红人', 'Invalidated by', 70, 1, 1),
    ('*', 'M', 25, 'RedDate', '冲红日期', 'Invalidated on', 90, 1, 1),
    ('*', 'M', 26, 'HasRed', '已冲红', 'Invalidated', 40, 1, 1),
    ('J', 'M', 27, 'SupplierCode', '供应商代码', 'Supplier Code', 80, 0, 1),
    ('J', 'M', 28, 'SupplierName', '供应商', 'Supplier', 150, 1, 0),
    ('X', 'M', 27, 'ClientCode', '客户代码', 'Client Code', 80, 0, 1),
    ('X', 'M', 28, 'ClientName', '客户', 'Client', 150, 1, 0),
    ('*', 'M', 29, 'StoreCode', '仓库代码', 'Store Code', 80, 0, 1),
    ('*', 'M', 30, 'StoreName', '仓库', 'Store', 100, 1, 0),
    ('*', 'M', 31, 'DepartmentName', '部门', 'Department', 100, 1, 0),
    ('*', 'M', 32, 'EmployeeName', '业务员', 'Salesman', 80, 1, 0),
    ('*', 'M', 33, 'RePayName', '结算帐户', 'Account', 100, 1, 0),
    ('*', 'D', 1, 'OrderNo', '单号', 'Bill No', 100, 0, 1),
    ('*', 'D', 2, 'SerialNo', '行号', 'Line', 40, 0, 1),
    ('*', 'D', 3, 'GoodsNo', '商品编号', 'Goods No', 90, 0, 1),
    ('*', 'D', 4, 'GoodsCode', '商品代码', 'Goods Code', 90, 1, 0),
    ('*', 'D', 5, 'GoodsName', '商品名称', 'Goods Name', 160, 1, 0),
    ('*', 'D', 6, 'BarCode', '条码', 'Bar Code', 100, 1, 1),
    ('*', 'D', 7, 'Model', '规格型号', 'Model', 80, 1, 1),
    ('*', 'D', 8, 'Unit', '单位', 'Unit', 50, 1, 0),
    ('*', 'D', 9, 'Quantity', '数量', 'Quantity', 70, 1, 0),
    ('*', 'D', 10, 'UnitRate', '换算率', 'Rate', 60, 0, 1),
    ('*', 'D', 11, 'UnitQuantity', '单位数量', 'Unit Quantity', 70, 0, 1),
    ('*', 'D', 12, 'UnitPrice', '单位单价', 'Unit Price', 70, 0, 1),
    ('*', 'D', 13, 'MixUnit', '辅助单位', 'Mixed Unit', 80, 1, 1),
    ('*', 'D', 14, 'OrigPrice', '原价', 'List Price', 70, 1, 0),
    ('*', 'D', 15, 'DisCount', '折扣%', 'Discount%', 60, 1, 0),
    ('*', 'D', 16, 'Price', '单价', 'Price', 70, 1, 0),
    ('J', 'D', 17, 'BuyAmount', '金额', 'Amount', 80, 1, 1),
    ('X', 'D', 17, 'SaleAmount', '金额', 'Amount', 80, 1, 1),
    ('*', 'D', 18, 'TaxRate', '税率%', 'Tax%', 50, 1, 0),
    ('*', 'D', 19, 'TaxAmount', '税额', 'Tax', 70, 1, 1),
    ('*', 'D', 20, 'Amount', '价税合计', 'Total', 80, 1, 1),
    ('*', 'D', 21, 'CKPrice', '成本价', 'Cost Price', 70, 1, 1),
    ('*', 'D', 22, 'CKAmount', '成本金额', 'Cost Amount', 80, 1, 1),
    ('*', 'D', 23, 'PatchPrice', '补差价', 'Patch Price', 70, 0, 1),
    ('*', 'D', 24, 'PatchAmount', '补差金额', 'Patch Amount', 80, 0, 1),
    ('*', 'D', 25, 'RelatedOrderNo', '订单号', 'Order No', 100, 1, 1),
    ('*', 'D', 26, 'OrderSerialNo', '订单行号', 'Order Line', 50, 0, 1),
    ('*', 'D', 27, 'Memo', '备注', 'Memo', 120, 1, 0),
    ('*', 'D', 28, 'BaseUnit', '基本单位', 'Base Unit', 60, 0, 1),
    ('*', 'D', 29, 'SmallUnit', '小单位', 'Small Unit', 60, 0, 1),
    ('*', 'D', 30, 'SmallUnitQty', '小单位数量', 'Small Unit Qty', 60, 0, 1),
    ('*', 'D', 31, 'BigUnit', '大单位', 'Big Unit', 60, 0, 1),
    ('*', 'D', 32, 'BigUnitQty', '大单位数量', 'Big Unit Qty', 60, 0, 1),
    ('*', 'D', 33, 'ProduceArea', '产地', 'Origin', 80, 0, 1),
    ('*', 'D', 34, 'ProduceName', '生产厂家', 'Producer', 80, 0, 1);
CREATE TEMP TABLE note_keys (DataNo citext, Side text, Part text);
INSERT INTO note_keys VALUES ('SQLCKJHCheck', 'J', 'M'), ('SQLCKJHCheckeDetail', 'J', 'D'),
                             ('SQLCKXSCheck', 'X', 'M'), ('SQLCKXSCheckeDetail', 'X', 'D');
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT k.DataNo, c.SerialNo, c.Field, c.Zh, c.Width, c.ReadOnly, c.Visible,
       CASE WHEN c.Field = 'OrderNo' THEN 1 ELSE 0 END, c.Zh, c.Width, c.Visible
FROM note_keys k JOIN note_columns c ON c.Part = k.Part AND c.Side IN ('*', k.Side);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT k.DataNo, c.SerialNo, c.Field, c.En, c.Width, c.ReadOnly, c.Visible,
       CASE WHEN c.Field = 'OrderNo' THEN 1 ELSE 0 END, c.En, c.Width, c.Visible
FROM note_keys k JOIN note_columns c ON c.Part = k.Part AND c.Side IN ('*', k.Side);
DROP TABLE note_keys;
DROP TABLE note_columns;

-- The pickers' columns, as their statements list them.
CREATE TEMP TABLE pick_columns (Side text, Part text, SerialNo integer, Field citext, Zh citext, En citext,
                                Width integer);
INSERT INTO pick_columns VALUES
    ('*', 'M', 1, 'OrderNo', '单号', 'Bill No', 110),
    ('*', 'M', 2, 'OrderDate', '日期', 'Date', 90),
    ('J', 'M', 3, 'SupplierName', '供应商', 'Supplier', 140),
    ('X', 'M', 3, 'ClientName', '客户', 'Client', 140),
    ('*', 'M', 4, 'StoreName', '仓库', 'Warehouse', 90),
    ('*', 'M', 5, 'OrderKind', '类型', 'Type', 140),
    ('*', 'M', 6, 'BillOrderNo', '订单号', 'Order No', 110),
    ('*', 'M', 7, 'Amount', '金额', 'Amount', 90),
    ('*', 'M', 8, 'PayAmount', '已结金额', 'Paid Amount', 90),
    ('*', 'M', 9, 'Operator', '制单人', 'Operator', 70),
    ('*', 'M', 10, 'CheckFlag', '审核', 'Audited', 40),
    ('*', 'M', 11, 'CheckMan', '审核人', 'Auditor', 70),
    ('*', 'M', 12, 'CheckDate', '审核日期', 'Audit Date', 90),
    ('*', 'M', 13, 'RedFlag', '红单', 'Red', 40),
    ('*', 'M', 14, 'HasRed', '已冲红', 'Reversed', 40),
    ('*', 'M', 15, 'Memo', '备注', 'Memo', 120),
    ('*', 'D', 1, 'OrderNo', '单号', 'Bill No', 110),
    ('*', 'D', 2, 'SerialNo', '行号', 'Line', 40),
    ('*', 'D', 3, 'GoodsCode', '商品编号', 'Goods Code', 90),
    ('*', 'D', 4, 'GoodsName', '商品名称', 'Goods Name', 140),
    ('*', 'D', 5, 'Model', '规格', 'Model', 80),
    ('*', 'D', 6, 'Unit', '单位', 'Unit', 50),
    ('*', 'D', 7, 'Quantity', '数量', 'Quantity', 70),
    ('*', 'D', 8, 'Price', '单价', 'Price', 70),
    ('*', 'D', 9, 'Amount', '金额', 'Amount', 80);
CREATE TEMP TABLE pick_keys (DataNo citext, Side text, Part text);
INSERT INTO pick_keys VALUES ('SQLSelectCKJH', 'J', 'M'), ('SQLSelectCKJHDetail', 'J', 'D'),
                             ('SQLSelectCKXS', 'X', 'M'), ('SQLSelectCKXSDetail', 'X', 'D');
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT k.DataNo, c.SerialNo, c.Field, c.Zh, c.Width, 1, 1, CASE WHEN c.Field = 'OrderNo' THEN 1 ELSE 0 END,
       c.Zh, c.Width, 1
FROM pick_keys k JOIN pick_columns c ON c.Part = k.Part AND c.Side IN ('*', k.Side);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT k.DataNo, c.SerialNo, c.Field, c.En, c.Width, 1, 1, CASE WHEN c.Field = 'OrderNo' THEN 1 ELSE 0 END,
       c.En, c.Width, 1
FROM pick_keys k JOIN pick_columns c ON c.Part = k.Part AND c.Side IN ('*', k.Side);
DROP TABLE pick_keys;
DROP TABLE pick_columns;

-- Both windows with rights of their own (this file's ids: 420 to 449) under
-- the purchasing and sales groups, whose kinds reach 结款 (bCollate); the
-- pickers carry no rights.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (420, 'frmCKJHOrder', '采购入库单', 1, '0003'),
    (421, 'frmCKXSOrder', '销售出库单', 1, '0004');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m JOIN (VALUES ('frmCKJHOrder', 'Purchase Bill'), ('frmCKXSOrder', 'Sales Bill')) AS e(No, Name)
    ON e.No = m.ModuleNo;
