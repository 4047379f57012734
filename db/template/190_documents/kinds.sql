-- The kinds of documents and of stock movements: a code each, the captions
-- both builds show, and for a document kind the table it is stored in and
-- the window that shows it. Lists, the desktop and every drill-down go by
-- the code; a caption is only ever shown. The upgrade of an older set runs
-- this file again: a set that has the kinds keeps them.

-- Document kinds in the order the document list offers them. A table
-- holding two kinds (receipts and returns on one note) has a code per
-- kind.
CREATE TABLE IF NOT EXISTS XTOrderKind (
    OrderKind citext COLLATE "C" PRIMARY KEY,
    SerialNo  integer NOT NULL UNIQUE,
    TableName citext NOT NULL,
    Caption   citext NOT NULL,
    CaptionE  citext NOT NULL,
    FormName  citext NOT NULL
);
INSERT INTO XTOrderKind (OrderKind, SerialNo, TableName, Caption, CaptionE, FormName) VALUES
    ('JHOrder', 1, 'JHOrder', '进货订单', 'Purchase Order', 'frmBuyOrder'),
    ('JHReOrder', 2, 'JHReOrder', '进货退回单', 'Purchase Return Order', 'frmBuyReturnOrder'),
    ('XSOrder', 3, 'XSOrder', '销售订单', 'Sales Order', 'frmSaleOrder'),
    ('XSReOrder', 4, 'XSReOrder', '销售退回单', 'Sales Return Order', 'frmSaleReturnOrder'),
    ('CKJHCheck', 5, 'CKJHCheck', '采购收货入库单', 'Purchase receiving in-warehouse', 'frmCKJHOrder'),
    ('CKJHCheckRe', 6, 'CKJHCheck', '采购退货出库单', 'Purchase return out-warehouse', 'frmCKJHOrder'),
    ('CKXSCheck', 7, 'CKXSCheck', '销售发货出库单', 'Sales deliver out-warehouse', 'frmCKXSOrder'),
    ('CKXSCheckRe', 8, 'CKXSCheck', '销售退货入库单', 'Sales return in-warehouse', 'frmCKXSOrder'),
    ('JHExpense', 9, 'JHExpense', '采购费用单', 'Purchase Expense Bill', 'frmJHExpense'),
    ('JHPay', 10, 'JHPay', '采购付款单', 'Payment Bill', 'frmJHPay'),
    ('XSExpense', 11, 'XSExpense', '销售费用单', 'Sales Expense Bill', 'frmXSExpense'),
    ('XSReceive', 12, 'XSReceive', '销售收款单', 'Gathering Bill', 'frmXSPay'),
    ('CKInitStore', 13, 'CKInitStore', '期初库存录入单', 'Input Beginning Stock', 'frmInitStoreGoods'),
    ('CKMove', 14, 'CKMove', '调拨单', 'Warehouse Allocation Bill', 'frmCKMove'),
    ('CKOtherInOut', 15, 'CKOtherInOut', '其他收发货单', 'Other In-and-Out Bill', 'frmCKOtherInOut'),
    ('CKCombine', 16, 'CKCombine', '组装单', 'Assembling Bill', 'frmCKCombine'),
    ('CKDepart', 17, 'CKDepart', '拆卸单', 'Teardown Bill', 'frmCKDepart'),
    ('CKLose', 18, 'CKLose', '报损单', 'Abandon Bill', 'frmCKLose'),
    ('CKCheck', 19, 'CKCheck', '盘点单(方法一)', 'Cehck Bill(first method)', 'frmCKCheck'),
    ('CKWholeCheck', 20, 'CKWholeCheck', '盘点单(方法二)', 'Check Bill(second method)', 'frmCKAllCheck'),
    ('CKSaveCheck', 21, 'CKSaveCheck', '盘点数录入单(方法二)', 'Input Quantity Bill( sencond method)', 'frmCKInputCheck'),
    ('CWExpense', 22, 'CWExpense', '其他费用单', 'Other-Expense Bill', 'frmCWExpense'),
    ('CWInCome', 23, 'CWInCome', '其他收入单', 'Other-Income Bill', 'frmCWIncome'),
    ('CWBank', 24, 'CWBank', '银行存取款单', 'Saving && Drawing', 'frmCWBank'),
    ('SCMPlan', 25, 'SCMPlan', '主生产计划单', 'MPS', 'frmSCMPlan'),
    ('SCManuOrder', 26, 'SCManuOrder', '生产单', 'Manufacture Bill', 'frmSCManuOrder'),
    ('SCTakeMaterial', 27, 'SCTakeMaterial', '领料单', 'Taken-material Bill', 'frmSCTakeMaterial'),
    ('SCReturnMaterial', 28, 'SCReturnMaterial', '退料单', 'Returned-material  Bill', 'frmReturnMaterial'),
    ('SCInStoreOrder', 29, 'SCInStoreOrder', '生产验收入库单', 'Manufacture Stock-in', 'frmSCInStoreOrder'),
    ('CKAdjustPc', 30, 'CKAdjustPc', '成本调价单', 'Cost-adjusting Bill', 'frmCKAdjPrice')
ON CONFLICT DO NOTHING;

-- Stock movement kinds: the ledger's type captions. BEGIN is the opening
-- balance of a ledger, no document's movement.
CREATE TABLE IF NOT EXISTS XTMoveKind (
    MoveKind citext COLLATE "C" PRIMARY KEY,
    Caption  citext NOT NULL,
    CaptionE citext NOT NULL
);
INSERT INTO XTMoveKind (MoveKind, Caption, CaptionE) VALUES
    ('BEGIN', '期初结存', 'Beginning balance'),
    ('JH1', '进货收货', 'Purchase receipt'), ('JH2', '进货退货', 'Purchase return'),
    ('XS1', '销售出货', 'Sales delivery'), ('XS2', '销售退货', 'Sales return'),
    ('QC', '期初录入', 'Beginning stock'),
    ('DB1', '调拨入库', 'Transfer in'), ('DB2', '调拨出库', 'Transfer out'),
    ('QT1', '其他入库', 'Other receipt'), ('QT2', '其他出库', 'Other issue'),
    ('BS', '报损出库', 'Loss'),
    ('PD1', '盘盈入库', 'Stocktaking gain'), ('PD2', '盘亏出库', 'Stocktaking loss'),
    ('ZZ1', '组装入库', 'Assembly in'), ('ZZ2', '组装出库', 'Assembly out'),
    ('CF1', '拆分入库', 'Teardown in'), ('CF2', '拆分出库', 'Teardown out'),
    ('LL', '生产加工领料', 'Material issue'), ('TL', '生产加工退料', 'Material return'),
    ('SC', '生产加工验收入库', 'Production receipt')
ON CONFLICT DO NOTHING;
