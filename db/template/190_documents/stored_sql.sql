-- Stored SQL of the document pickers, both builds. A master text lists one
-- kind of document with its table aliased a and ends before its WHERE (the
-- picker adds the caller's condition, the audit status and the date range
-- on a.); a sales text joins JBClient once, so the operator's client
-- condition reads its OperatorRight. A line text's rows carry OrderNo and
-- SerialNo; the picker adds the document's number.

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectBOrder', '选择进货订单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, b.SupplierName, c.StoreName, a.Amount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from JHOrder a left join JBSupplier b on b.SupplierNo = a.SupplierNo left join JBStore c on c.StoreNo = a.StoreNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Purchase Order', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectBOrder';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectBOrder', 1, 'OrderNo', '单号', 110, 1, 1, '单号', 110, 1),
    ('SQLSelectBOrder', 2, 'OrderDate', '日期', 90, 1, 0, '日期', 90, 1),
    ('SQLSelectBOrder', 3, 'SupplierName', '供应商', 160, 1, 0, '供应商', 160, 1),
    ('SQLSelectBOrder', 4, 'StoreName', '仓库', 100, 1, 0, '仓库', 100, 1),
    ('SQLSelectBOrder', 5, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectBOrder', 6, 'Operator', '制单人', 70, 1, 0, '制单人', 70, 1),
    ('SQLSelectBOrder', 7, 'CheckFlag', '审核', 40, 1, 0, '审核', 40, 1),
    ('SQLSelectBOrder', 8, 'CheckMan', '审核人', 70, 1, 0, '审核人', 70, 1),
    ('SQLSelectBOrder', 9, 'CheckDate', '审核日期', 90, 1, 0, '审核日期', 90, 1),
    ('SQLSelectBOrder', 10, 'Memo', '备注', 150, 1, 0, '备注', 150, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Date'), (3, 'Supplier'), (4, 'Store'), (5, 'Amount'), (6, 'Operator'), (7, 'Audited'), (8, 'Auditor'), (9, 'Audit Date'), (10, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectBOrder';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectBOrderDetail', '选择进货订单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, d.Quantity, d.Price, d.BuyAmount, d.TaxAmount, d.Amount, d.InStoreQty, d.Memo from JHOrderDetail d left join JBGoods g on g.GoodsNo = d.GoodsNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Purchase Order Lines', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectBOrderDetail';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectBOrderDetail', 1, 'OrderNo', '单号', 100, 0, 1, '单号', 100, 0),
    ('SQLSelectBOrderDetail', 2, 'SerialNo', '行号', 40, 1, 0, '行号', 40, 1),
    ('SQLSelectBOrderDetail', 3, 'GoodsCode', '商品编号', 90, 1, 0, '商品编号', 90, 1),
    ('SQLSelectBOrderDetail', 4, 'GoodsName', '商品名称', 160, 1, 0, '商品名称', 160, 1),
    ('SQLSelectBOrderDetail', 5, 'Model', '规格型号', 100, 1, 0, '规格型号', 100, 1),
    ('SQLSelectBOrderDetail', 6, 'Unit', '单位', 50, 1, 0, '单位', 50, 1),
    ('SQLSelectBOrderDetail', 7, 'Quantity', '数量', 70, 1, 0, '数量', 70, 1),
    ('SQLSelectBOrderDetail', 8, 'Price', '单价', 80, 1, 0, '单价', 80, 1),
    ('SQLSelectBOrderDetail', 9, 'BuyAmount', '不含税金额', 90, 1, 0, '不含税金额', 90, 1),
    ('SQLSelectBOrderDetail', 10, 'TaxAmount', '税额', 80, 1, 0, '税额', 80, 1),
    ('SQLSelectBOrderDetail', 11, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectBOrderDetail', 12, 'InStoreQty', '已入库数量', 80, 1, 0, '已入库数量', 80, 1),
    ('SQLSelectBOrderDetail', 13, 'Memo', '备注', 120, 1, 0, '备注', 120, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Line'), (3, 'Goods Code'), (4, 'Goods Name'), (5, 'Model'), (6, 'Unit'), (7, 'Quantity'), (8, 'Price'), (9, 'Amount excl. Tax'), (10, 'Tax'), (11, 'Amount'), (12, 'Received'), (13, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectBOrderDetail';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectBReOrder', '选择进货退货单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, b.SupplierName, c.StoreName, a.ReturnOrderNo, a.Amount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from JHReOrder a left join JBSupplier b on b.SupplierNo = a.SupplierNo left join JBStore c on c.StoreNo = a.StoreNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Purchase Return', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectBReOrder';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectBReOrder', 1, 'OrderNo', '单号', 110, 1, 1, '单号', 110, 1),
    ('SQLSelectBReOrder', 2, 'OrderDate', '日期', 90, 1, 0, '日期', 90, 1),
    ('SQLSelectBReOrder', 3, 'SupplierName', '供应商', 160, 1, 0, '供应商', 160, 1),
    ('SQLSelectBReOrder', 4, 'StoreName', '仓库', 100, 1, 0, '仓库', 100, 1),
    ('SQLSelectBReOrder', 5, 'ReturnOrderNo', '原订单号', 90, 1, 0, '原订单号', 90, 1),
    ('SQLSelectBReOrder', 6, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectBReOrder', 7, 'Operator', '制单人', 70, 1, 0, '制单人', 70, 1),
    ('SQLSelectBReOrder', 8, 'CheckFlag', '审核', 40, 1, 0, '审核', 40, 1),
    ('SQLSelectBReOrder', 9, 'CheckMan', '审核人', 70, 1, 0, '审核人', 70, 1),
    ('SQLSelectBReOrder', 10, 'CheckDate', '审核日期', 90, 1, 0, '审核日期', 90, 1),
    ('SQLSelectBReOrder', 11, 'Memo', '备注', 150, 1, 0, '备注', 150, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Date'), (3, 'Supplier'), (4, 'Store'), (5, 'Order No'), (6, 'Amount'), (7, 'Operator'), (8, 'Audited'), (9, 'Auditor'), (10, 'Audit Date'), (11, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectBReOrder';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectBReOrderDetail', '选择进货退货单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, d.Quantity, d.Price, d.BuyAmount, d.TaxAmount, d.Amount, d.InStoreQty, d.Memo from JHReOrderDetail d left join JBGoods g on g.GoodsNo = d.GoodsNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Purchase Return Lines', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectBReOrderDetail';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectBReOrderDetail', 1, 'OrderNo', '单号', 100, 0, 1, '单号', 100, 0),
    ('SQLSelectBReOrderDetail', 2, 'SerialNo', '行号', 40, 1, 0, '行号', 40, 1),
    ('SQLSelectBReOrderDetail', 3, 'GoodsCode', '商品编号', 90, 1, 0, '商品编号', 90, 1),
    ('SQLSelectBReOrderDetail', 4, 'GoodsName', '商品名称', 160, 1, 0, '商品名称', 160, 1),
    ('SQLSelectBReOrderDetail', 5, 'Model', '规格型号', 100, 1, 0, '规格型号', 100, 1),
    ('SQLSelectBReOrderDetail', 6, 'Unit', '单位', 50, 1, 0, '单位', 50, 1),
    ('SQLSelectBReOrderDetail', 7, 'Quantity', '数量', 70, 1, 0, '数量', 70, 1),
    ('SQLSelectBReOrderDetail', 8, 'Price', '单价', 80, 1, 0, '单价', 80, 1),
    ('SQLSelectBReOrderDetail', 9, 'BuyAmount', '不含税金额', 90, 1, 0, '不含税金额', 90, 1),
    ('SQLSelectBReOrderDetail', 10, 'TaxAmount', '税额', 80, 1, 0, '税额', 80, 1),
    ('SQLSelectBReOrderDetail', 11, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectBReOrderDetail', 12, 'InStoreQty', '已入库数量', 80, 1, 0, '已入库数量', 80, 1),
    ('SQLSelectBReOrderDetail', 13, 'Memo', '备注', 120, 1, 0, '备注', 120, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Line'), (3, 'Goods Code'), (4, 'Goods Name'), (5, 'Model'), (6, 'Unit'), (7, 'Quantity'), (8, 'Price'), (9, 'Amount excl. Tax'), (10, 'Tax'), (11, 'Amount'), (12, 'Received'), (13, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectBReOrderDetail';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectSOrder', '选择销售订单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, b.ClientName, c.StoreName, a.Amount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from XSOrder a left join JBClient b on b.ClientNo = a.ClientNo left join JBStore c on c.StoreNo = a.StoreNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Sales Order', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectSOrder';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectSOrder', 1, 'OrderNo', '单号', 110, 1, 1, '单号', 110, 1),
    ('SQLSelectSOrder', 2, 'OrderDate', '日期', 90, 1, 0, '日期', 90, 1),
    ('SQLSelectSOrder', 3, 'ClientName', '客户', 160, 1, 0, '客户', 160, 1),
    ('SQLSelectSOrder', 4, 'StoreName', '仓库', 100, 1, 0, '仓库', 100, 1),
    ('SQLSelectSOrder', 5, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectSOrder', 6, 'Operator', '制单人', 70, 1, 0, '制单人', 70, 1),
    ('SQLSelectSOrder', 7, 'CheckFlag', '审核', 40, 1, 0, '审核', 40, 1),
    ('SQLSelectSOrder', 8, 'CheckMan', '审核人', 70, 1, 0, '审核人', 70, 1),
    ('SQLSelectSOrder', 9, 'CheckDate', '审核日期', 90, 1, 0, '审核日期', 90, 1),
    ('SQLSelectSOrder', 10, 'Memo', '备注', 150, 1, 0, '备注', 150, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Date'), (3, 'Client'), (4, 'Store'), (5, 'Amount'), (6, 'Operator'), (7, 'Audited'), (8, 'Auditor'), (9, 'Audit Date'), (10, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectSOrder';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectSOrderDetail', '选择销售订单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, d.Quantity, d.Price, d.SaleAmount, d.TaxAmount, d.Amount, d.OutStoreQty, d.Memo from XSOrderDetail d left join JBGoods g on g.GoodsNo = d.GoodsNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Sales Order Lines', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectSOrderDetail';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectSOrderDetail', 1, 'OrderNo', '单号', 100, 0, 1, '单号', 100, 0),
    ('SQLSelectSOrderDetail', 2, 'SerialNo', '行号', 40, 1, 0, '行号', 40, 1),
    ('SQLSelectSOrderDetail', 3, 'GoodsCode', '商品编号', 90, 1, 0, '商品编号', 90, 1),
    ('SQLSelectSOrderDetail', 4, 'GoodsName', '商品名称', 160, 1, 0, '商品名称', 160, 1),
    ('SQLSelectSOrderDetail', 5, 'Model', '规格型号', 100, 1, 0, '规格型号', 100, 1),
    ('SQLSelectSOrderDetail', 6, 'Unit', '单位', 50, 1, 0, '单位', 50, 1),
    ('SQLSelectSOrderDetail', 7, 'Quantity', '数量', 70, 1, 0, '数量', 70, 1),
    ('SQLSelectSOrderDetail', 8, 'Price', '单价', 80, 1, 0, '单价', 80, 1),
    ('SQLSelectSOrderDetail', 9, 'SaleAmount', '不含税金额', 90, 1, 0, '不含税金额', 90, 1),
    ('SQLSelectSOrderDetail', 10, 'TaxAmount', '税额', 80, 1, 0, '税额', 80, 1),
    ('SQLSelectSOrderDetail', 11, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectSOrderDetail', 12, 'OutStoreQty', '已出库数量', 80, 1, 0, '已出库数量', 80, 1),
    ('SQLSelectSOrderDetail', 13, 'Memo', '备注', 120, 1, 0, '备注', 120, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Line'), (3, 'Goods Code'), (4, 'Goods Name'), (5, 'Model'), (6, 'Unit'), (7, 'Quantity'), (8, 'Price'), (9, 'Amount excl. Tax'), (10, 'Tax'), (11, 'Amount'), (12, 'Delivered'), (13, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectSOrderDetail';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectSReOrder', '选择销售退回单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, b.ClientName, c.StoreName, a.ReturnOrderNo, a.Amount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from XSReOrder a left join JBClient b on b.ClientNo = a.ClientNo left join JBStore c on c.StoreNo = a.StoreNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Sales Return', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectSReOrder';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectSReOrder', 1, 'OrderNo', '单号', 110, 1, 1, '单号', 110, 1),
    ('SQLSelectSReOrder', 2, 'OrderDate', '日期', 90, 1, 0, '日期', 90, 1),
    ('SQLSelectSReOrder', 3, 'ClientName', '客户', 160, 1, 0, '客户', 160, 1),
    ('SQLSelectSReOrder', 4, 'StoreName', '仓库', 100, 1, 0, '仓库', 100, 1),
    ('SQLSelectSReOrder', 5, 'ReturnOrderNo', '原订单号', 90, 1, 0, '原订单号', 90, 1),
    ('SQLSelectSReOrder', 6, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectSReOrder', 7, 'Operator', '制单人', 70, 1, 0, '制单人', 70, 1),
    ('SQLSelectSReOrder', 8, 'CheckFlag', '审核', 40, 1, 0, '审核', 40, 1),
    ('SQLSelectSReOrder', 9, 'CheckMan', '审核人', 70, 1, 0, '审核人', 70, 1),
    ('SQLSelectSReOrder', 10, 'CheckDate', '审核日期', 90, 1, 0, '审核日期', 90, 1),
    ('SQLSelectSReOrder', 11, 'Memo', '备注', 150, 1, 0, '备注', 150, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Date'), (3, 'Client'), (4, 'Store'), (5, 'Order No'), (6, 'Amount'), (7, 'Operator'), (8, 'Audited'), (9, 'Auditor'), (10, 'Audit Date'), (11, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectSReOrder';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectSReOrderDetail', '选择销售退回单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit as Unit, d.Quantity, d.Price, d.SaleAmount, d.TaxAmount, d.Amount, d.OutStoreQty, d.Memo from XSReOrderDetail d left join JBGoods g on g.GoodsNo = d.GoodsNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Sales Return Lines', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectSReOrderDetail';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectSReOrderDetail', 1, 'OrderNo', '单号', 100, 0, 1, '单号', 100, 0),
    ('SQLSelectSReOrderDetail', 2, 'SerialNo', '行号', 40, 1, 0, '行号', 40, 1),
    ('SQLSelectSReOrderDetail', 3, 'GoodsCode', '商品编号', 90, 1, 0, '商品编号', 90, 1),
    ('SQLSelectSReOrderDetail', 4, 'GoodsName', '商品名称', 160, 1, 0, '商品名称', 160, 1),
    ('SQLSelectSReOrderDetail', 5, 'Model', '规格型号', 100, 1, 0, '规格型号', 100, 1),
    ('SQLSelectSReOrderDetail', 6, 'Unit', '单位', 50, 1, 0, '单位', 50, 1),
    ('SQLSelectSReOrderDetail', 7, 'Quantity', '数量', 70, 1, 0, '数量', 70, 1),
    ('SQLSelectSReOrderDetail', 8, 'Price', '单价', 80, 1, 0, '单价', 80, 1),
    ('SQLSelectSReOrderDetail', 9, 'SaleAmount', '不含税金额', 90, 1, 0, '不含税金额', 90, 1),
    ('SQLSelectSReOrderDetail', 10, 'TaxAmount', '税额', 80, 1, 0, '税额', 80, 1),
    ('SQLSelectSReOrderDetail', 11, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectSReOrderDetail', 12, 'OutStoreQty', '已出库数量', 80, 1, 0, '已出库数量', 80, 1),
    ('SQLSelectSReOrderDetail', 13, 'Memo', '备注', 120, 1, 0, '备注', 120, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Line'), (3, 'Goods Code'), (4, 'Goods Name'), (5, 'Model'), (6, 'Unit'), (7, 'Quantity'), (8, 'Price'), (9, 'Amount excl. Tax'), (10, 'Tax'), (11, 'Amount'), (12, 'Delivered'), (13, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectSReOrderDetail';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectJHExpense', '选择进货费用单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, b.SupplierName, a.ExpenseType, a.Amount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from JHExpense a left join JBSupplier b on b.SupplierNo = a.SupplierNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Purchase Expense', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectJHExpense';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectJHExpense', 1, 'OrderNo', '单号', 110, 1, 1, '单号', 110, 1),
    ('SQLSelectJHExpense', 2, 'OrderDate', '日期', 90, 1, 0, '日期', 90, 1),
    ('SQLSelectJHExpense', 3, 'SupplierName', '供应商', 160, 1, 0, '供应商', 160, 1),
    ('SQLSelectJHExpense', 4, 'ExpenseType', '费用类型', 90, 1, 0, '费用类型', 90, 1),
    ('SQLSelectJHExpense', 5, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectJHExpense', 6, 'Operator', '制单人', 70, 1, 0, '制单人', 70, 1),
    ('SQLSelectJHExpense', 7, 'CheckFlag', '审核', 40, 1, 0, '审核', 40, 1),
    ('SQLSelectJHExpense', 8, 'CheckMan', '审核人', 70, 1, 0, '审核人', 70, 1),
    ('SQLSelectJHExpense', 9, 'CheckDate', '审核日期', 90, 1, 0, '审核日期', 90, 1),
    ('SQLSelectJHExpense', 10, 'Memo', '备注', 150, 1, 0, '备注', 150, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Date'), (3, 'Supplier'), (4, 'Expense Type'), (5, 'Amount'), (6, 'Operator'), (7, 'Audited'), (8, 'Auditor'), (9, 'Audit Date'), (10, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectJHExpense';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectJHExpenseDetail', '选择进货费用单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, d.ExpenseCode, d.ExpenseName, d.Amount, d.Memo from JHExpenseDetail d$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Purchase Expense Lines', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectJHExpenseDetail';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectJHExpenseDetail', 1, 'OrderNo', '单号', 100, 0, 1, '单号', 100, 0),
    ('SQLSelectJHExpenseDetail', 2, 'SerialNo', '行号', 40, 1, 0, '行号', 40, 1),
    ('SQLSelectJHExpenseDetail', 3, 'ExpenseCode', '费用编号', 90, 1, 0, '费用编号', 90, 1),
    ('SQLSelectJHExpenseDetail', 4, 'ExpenseName', '费用名称', 160, 1, 0, '费用名称', 160, 1),
    ('SQLSelectJHExpenseDetail', 5, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectJHExpenseDetail', 6, 'Memo', '备注', 150, 1, 0, '备注', 150, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Line'), (3, 'Expense Code'), (4, 'Expense Name'), (5, 'Amount'), (6, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectJHExpenseDetail';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectJHPay', '选择付款单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, b.SupplierName, a.PayType, a.Amount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from JHPay a left join JBSupplier b on b.SupplierNo = a.SupplierNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Payment', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectJHPay';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectJHPay', 1, 'OrderNo', '单号', 110, 1, 1, '单号', 110, 1),
    ('SQLSelectJHPay', 2, 'OrderDate', '日期', 90, 1, 0, '日期', 90, 1),
    ('SQLSelectJHPay', 3, 'SupplierName', '供应商', 160, 1, 0, '供应商', 160, 1),
    ('SQLSelectJHPay', 4, 'PayType', '付款类型', 90, 1, 0, '付款类型', 90, 1),
    ('SQLSelectJHPay', 5, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectJHPay', 6, 'Operator', '制单人', 70, 1, 0, '制单人', 70, 1),
    ('SQLSelectJHPay', 7, 'CheckFlag', '审核', 40, 1, 0, '审核', 40, 1),
    ('SQLSelectJHPay', 8, 'CheckMan', '审核人', 70, 1, 0, '审核人', 70, 1),
    ('SQLSelectJHPay', 9, 'CheckDate', '审核日期', 90, 1, 0, '审核日期', 90, 1),
    ('SQLSelectJHPay', 10, 'Memo', '备注', 150, 1, 0, '备注', 150, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Date'), (3, 'Supplier'), (4, 'Pay Type'), (5, 'Amount'), (6, 'Operator'), (7, 'Audited'), (8, 'Auditor'), (9, 'Audit Date'), (10, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectJHPay';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectJHPayDetail', '选择付款单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, d.PayOrderNo, d.NeedPayAmount, d.RealPayAmount, d.NowCollated, d.Adjust, d.Amount, d.Memo from JHPayDetail d$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Payment Lines', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectJHPayDetail';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectJHPayDetail', 1, 'OrderNo', '单号', 100, 0, 1, '单号', 100, 0),
    ('SQLSelectJHPayDetail', 2, 'SerialNo', '行号', 40, 1, 0, '行号', 40, 1),
    ('SQLSelectJHPayDetail', 3, 'PayOrderNo', '结算单号', 110, 1, 0, '结算单号', 110, 1),
    ('SQLSelectJHPayDetail', 4, 'NeedPayAmount', '应结金额', 90, 1, 0, '应结金额', 90, 1),
    ('SQLSelectJHPayDetail', 5, 'RealPayAmount', '已结金额', 90, 1, 0, '已结金额', 90, 1),
    ('SQLSelectJHPayDetail', 6, 'NowCollated', '本次结算', 90, 1, 0, '本次结算', 90, 1),
    ('SQLSelectJHPayDetail', 7, 'Adjust', '调整金额', 80, 1, 0, '调整金额', 80, 1),
    ('SQLSelectJHPayDetail', 8, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectJHPayDetail', 9, 'Memo', '备注', 120, 1, 0, '备注', 120, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Line'), (3, 'Settled Bill'), (4, 'Amount Due'), (5, 'Settled'), (6, 'Settled Now'), (7, 'Adjustment'), (8, 'Amount'), (9, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectJHPayDetail';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectXSExpense', '选择销售费用单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, b.ClientName, a.ExpenseType, a.Amount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from XSExpense a left join JBClient b on b.ClientNo = a.ClientNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Sales Expense', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectXSExpense';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectXSExpense', 1, 'OrderNo', '单号', 110, 1, 1, '单号', 110, 1),
    ('SQLSelectXSExpense', 2, 'OrderDate', '日期', 90, 1, 0, '日期', 90, 1),
    ('SQLSelectXSExpense', 3, 'ClientName', '客户', 160, 1, 0, '客户', 160, 1),
    ('SQLSelectXSExpense', 4, 'ExpenseType', '费用类型', 90, 1, 0, '费用类型', 90, 1),
    ('SQLSelectXSExpense', 5, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectXSExpense', 6, 'Operator', '制单人', 70, 1, 0, '制单人', 70, 1),
    ('SQLSelectXSExpense', 7, 'CheckFlag', '审核', 40, 1, 0, '审核', 40, 1),
    ('SQLSelectXSExpense', 8, 'CheckMan', '审核人', 70, 1, 0, '审核人', 70, 1),
    ('SQLSelectXSExpense', 9, 'CheckDate', '审核日期', 90, 1, 0, '审核日期', 90, 1),
    ('SQLSelectXSExpense', 10, 'Memo', '备注', 150, 1, 0, '备注', 150, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Date'), (3, 'Client'), (4, 'Expense Type'), (5, 'Amount'), (6, 'Operator'), (7, 'Audited'), (8, 'Auditor'), (9, 'Audit Date'), (10, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectXSExpense';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectXSExpenseDetail', '选择销售费用单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, d.ExpenseCode, d.ExpenseName, d.Amount, d.Memo from XSExpenseDetail d$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Sales Expense Lines', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectXSExpenseDetail';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectXSExpenseDetail', 1, 'OrderNo', '单号', 100, 0, 1, '单号', 100, 0),
    ('SQLSelectXSExpenseDetail', 2, 'SerialNo', '行号', 40, 1, 0, '行号', 40, 1),
    ('SQLSelectXSExpenseDetail', 3, 'ExpenseCode', '费用编号', 90, 1, 0, '费用编号', 90, 1),
    ('SQLSelectXSExpenseDetail', 4, 'ExpenseName', '费用名称', 160, 1, 0, '费用名称', 160, 1),
    ('SQLSelectXSExpenseDetail', 5, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectXSExpenseDetail', 6, 'Memo', '备注', 150, 1, 0, '备注', 150, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Line'), (3, 'Expense Code'), (4, 'Expense Name'), (5, 'Amount'), (6, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectXSExpenseDetail';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectXSPay', '选择销售收款单', '资料选择', 1,
     $sql$select a.OrderNo, a.OrderDate, b.ClientName, a.PayType, a.Amount, a.Operator, a.CheckFlag, a.CheckMan, a.CheckDate, a.Memo from XSReceive a left join JBClient b on b.ClientNo = a.ClientNo$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Sales Receipt', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectXSPay';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectXSPay', 1, 'OrderNo', '单号', 110, 1, 1, '单号', 110, 1),
    ('SQLSelectXSPay', 2, 'OrderDate', '日期', 90, 1, 0, '日期', 90, 1),
    ('SQLSelectXSPay', 3, 'ClientName', '客户', 160, 1, 0, '客户', 160, 1),
    ('SQLSelectXSPay', 4, 'PayType', '收款类型', 90, 1, 0, '收款类型', 90, 1),
    ('SQLSelectXSPay', 5, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectXSPay', 6, 'Operator', '制单人', 70, 1, 0, '制单人', 70, 1),
    ('SQLSelectXSPay', 7, 'CheckFlag', '审核', 40, 1, 0, '审核', 40, 1),
    ('SQLSelectXSPay', 8, 'CheckMan', '审核人', 70, 1, 0, '审核人', 70, 1),
    ('SQLSelectXSPay', 9, 'CheckDate', '审核日期', 90, 1, 0, '审核日期', 90, 1),
    ('SQLSelectXSPay', 10, 'Memo', '备注', 150, 1, 0, '备注', 150, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Date'), (3, 'Client'), (4, 'Receipt Type'), (5, 'Amount'), (6, 'Operator'), (7, 'Audited'), (8, 'Auditor'), (9, 'Audit Date'), (10, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectXSPay';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLSelectXSPayDetail', '选择销售收款单明细', '资料选择', 1,
     $sql$select d.OrderNo, d.SerialNo, d.PayOrderNo, d.NeedPayAmount, d.RealPayAmount, d.NowCollated, d.Adjust, d.Amount, d.Memo from XSReceiveDetail d$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT DataNo, 'Choose Sales Receipt Lines', 'Choose Data', ClientUseFlag, DataSql FROM XTSqlData WHERE DataNo = 'SQLSelectXSPayDetail';
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag) VALUES
    ('SQLSelectXSPayDetail', 1, 'OrderNo', '单号', 100, 0, 1, '单号', 100, 0),
    ('SQLSelectXSPayDetail', 2, 'SerialNo', '行号', 40, 1, 0, '行号', 40, 1),
    ('SQLSelectXSPayDetail', 3, 'PayOrderNo', '结算单号', 110, 1, 0, '结算单号', 110, 1),
    ('SQLSelectXSPayDetail', 4, 'NeedPayAmount', '应结金额', 90, 1, 0, '应结金额', 90, 1),
    ('SQLSelectXSPayDetail', 5, 'RealPayAmount', '已结金额', 90, 1, 0, '已结金额', 90, 1),
    ('SQLSelectXSPayDetail', 6, 'NowCollated', '本次结算', 90, 1, 0, '本次结算', 90, 1),
    ('SQLSelectXSPayDetail', 7, 'Adjust', '调整金额', 80, 1, 0, '调整金额', 80, 1),
    ('SQLSelectXSPayDetail', 8, 'Amount', '金额', 90, 1, 0, '金额', 90, 1),
    ('SQLSelectXSPayDetail', 9, 'Memo', '备注', 120, 1, 0, '备注', 120, 1);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES (1, 'Bill No'), (2, 'Line'), (3, 'Settled Bill'), (4, 'Amount Due'), (5, 'Settled'), (6, 'Settled Now'), (7, 'Adjustment'), (8, 'Amount'), (9, 'Memo')) AS e(SerialNo, Caption) ON e.SerialNo = f.SerialNo
WHERE f.DataNo = 'SQLSelectXSPayDetail';
