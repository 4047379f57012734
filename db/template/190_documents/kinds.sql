-- The kinds of documents and of stock movements: a code each, the captions
-- both builds show, and for a document kind the table it is stored in and
-- the window that shows it. Lists, the desktop and every drill-down go by
-- the code; a caption is only ever shown. The upgrade of an older set runs
-- this file again: a set that has the kinds keeps them.

-- Document kinds in the order the document list offers them. A table
-- holding two kinds (receipts and returns on one note) has a code per
-- kind. Captions are written as lists and grids show them (one ampersand).
CREATE TABLE IF NOT EXISTS XTOrderKind (
    OrderKind citext PRIMARY KEY,
    SerialNo  integer NOT NULL UNIQUE,
    TableName citext COLLATE "zh-x-icu" NOT NULL,
    Caption   citext COLLATE "zh-x-icu" NOT NULL,
    CaptionE  citext COLLATE "zh-x-icu" NOT NULL,
    FormName  citext COLLATE "zh-x-icu" NOT NULL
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
    ('CWBank', 24, 'CWBank', '银行存取款单', 'Saving & Drawing', 'frmCWBank'),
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
    MoveKind citext PRIMARY KEY,
    Caption  citext COLLATE "zh-x-icu" NOT NULL,
    CaptionE citext COLLATE "zh-x-icu" NOT NULL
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
    ('SC', '生产加工验收入库', 'Production receipt'),
    -- Changes of the stock's value without a movement, and changes made
    -- outside any document (CKStockBook).
    ('CB', '成本变动', 'Cost change'), ('TJ', '成本调价', 'Cost adjustment'),
    ('CS', '重算成本', 'Cost recalculation'), ('TZ', '库存调整', 'Stock adjustment')
ON CONFLICT DO NOTHING;

-- Movement kinds of the money ledgers: the payables (Ledger JH), the
-- receivables (XS) and cash and bank (CW). Their type captions, and the
-- kind of document a movement is (none for the opening balance, BEGIN).
-- A payables or receivables kind: N1 a received (delivered) note, N2 a
-- returned one, F1 a bill the partner advanced, F2 one we advanced, P1..P5
-- a payment or receipt of that type.
CREATE TABLE IF NOT EXISTS XTLedgerKind (
    Ledger    citext NOT NULL,
    MoveKind  citext NOT NULL,
    Caption   citext COLLATE "zh-x-icu" NOT NULL,
    CaptionE  citext COLLATE "zh-x-icu" NOT NULL,
    OrderKind citext,
    PRIMARY KEY (Ledger, MoveKind)
);
INSERT INTO XTLedgerKind (Ledger, MoveKind, Caption, CaptionE, OrderKind) VALUES
    ('JH', 'BEGIN', '期初应付', 'Beginning payable', NULL),
    ('JH', 'N1', '进货收货', 'Purchase receiving', 'CKJHCheck'),
    ('JH', 'N2', '进货退回', 'Purchase return', 'CKJHCheckRe'),
    ('JH', 'F1', '对方垫付', 'supplier pay on behalf of us', 'JHExpense'),
    ('JH', 'F2', '我方垫付', 'we pay on behalf of supplier', 'JHExpense'),
    ('JH', 'P1', '应付款', 'Account payable', 'JHPay'),
    ('JH', 'P2', '预付款', 'Advance payment', 'JHPay'),
    ('JH', 'P3', '预付冲应付', 'Advance payment offset account payable', 'JHPay'),
    ('JH', 'P4', '应付转预付', 'Account payable turn advance paymen', 'JHPay'),
    ('JH', 'P5', '直接付款', 'Direct payment', 'JHPay'),
    ('XS', 'BEGIN', '期初应收', 'Beginning receivable', NULL),
    ('XS', 'N1', '销售出货', 'Sales deliver', 'CKXSCheck'),
    ('XS', 'N2', '销售退回', 'Sales return', 'CKXSCheckRe'),
    ('XS', 'F1', '对方垫付', 'client pay on behalf of us', 'XSExpense'),
    ('XS', 'F2', '我方垫付', 'we pay on behalf of client', 'XSExpense'),
    ('XS', 'P1', '应收款', 'Account receivable', 'XSReceive'),
    ('XS', 'P2', '预收款', 'Advance gathering', 'XSReceive'),
    ('XS', 'P3', '预收冲应收', 'Advance gathering offset account receivable', 'XSReceive'),
    ('XS', 'P4', '应收转预收', 'Acccount receivable turn advance gathering', 'XSReceive'),
    ('XS', 'P5', '直接收款', 'Direct gathering', 'XSReceive'),
    ('CW', 'BEGIN', '期初结存', 'Beginning Amount', NULL),
    ('CW', 'JHPay', '采购付款', 'Purchase payment', 'JHPay'),
    ('CW', 'XSReceive', '销售收款', 'Sales gathering', 'XSReceive'),
    ('CW', 'CWExpense', '其他费用', 'Other-expense', 'CWExpense'),
    ('CW', 'CWInCome', '其他收入', 'Other-income', 'CWInCome'),
    ('CW', 'CWBankOut', '转帐支出', 'Account drawing', 'CWBank'),
    ('CW', 'CWBankIn', '转帐收入', 'Account saving', 'CWBank')
ON CONFLICT DO NOTHING;

-- The caption of a money ledger's movement kind in the build asked for.
CREATE FUNCTION LedgerKindCaption(pLedger text, pKind text, pEnglish integer) RETURNS citext
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN coalesce(pEnglish, 0) = 0 THEN k.Caption ELSE k.CaptionE END FROM XTLedgerKind k
    WHERE k.Ledger = CAST(pLedger AS citext) AND k.MoveKind = CAST(pKind AS citext)
$$;
