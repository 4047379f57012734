-- Runs last, so every table of the template is there to be catalogued.
-- One row per table of the books that exists when the template is built.
INSERT INTO XTTables (TableName, TLevel, TType, SysDefault)
SELECT v.TableName, v.TLevel, v.TType, v.SysDefault
FROM (VALUES
    -- system tables
    ('XTSqlData', -3, 0, 1), ('XTSqlDataE', -3, 0, 1), ('XTSqlField', -3, 0, 1), ('XTSqlFieldE', -3, 0, 1),
    ('XTModule', -3, 0, 1), ('XTModuleE', -3, 0, 1), ('XTModuleGroup', -3, 0, 1), ('XTModuleGroupE', -3, 0, 1),
    ('XTSysRight', -3, 0, 1), ('XTGroupRight', -3, 0, 1), ('XTFCondition', -3, 0, 1), ('XTFConditionE', -3, 0, 1),
    ('XTSetField', -3, 0, 1), ('XTTables', -3, 0, 1), ('XTUpgrade', -3, 0, 1), ('XTReport', -3, 0, 1),
    ('JBBill', -3, 0, 1), ('XTOrderKind', -3, 0, 1), ('XTMoveKind', -3, 0, 1), ('XTLedgerKind', -3, 0, 1),
    -- company, operators, log
    ('JBOrgan', -2, 1, 0), ('JBUser', -2, 1, 0), ('XTUserLog', -2, 0, 0),
    -- categories and lookups
    ('XTOPRight', -1, 1, 0), ('JBGoodsType', -1, 1, 0), ('JBClientType', -1, 1, 0), ('JBSupplierType', -1, 1, 0),
    ('JBDepartMent', -1, 1, 0), ('JBExpenseType', -1, 1, 0), ('JBAccountObj', -1, 1, 1), ('JBBrand', -1, 1, 0),
    ('JBStore', 1, 1, 0), ('JBSTInOutType', -1, 1, 0), ('JBClientLevel', -1, 1, 0), ('KHBChanceLevel', -1, 1, 0),
    ('KHBClientKind', -1, 1, 0), ('KHBCreditLevel', -1, 1, 0), ('KHBIndustry', -1, 1, 0),
    ('KHBInterviewType', -1, 1, 0), ('KHBSourece', -1, 1, 0), ('KHBStatus', -1, 1, 0), ('KHContactKind', -1, 1, 0),
    ('KHContactMeans', -1, 1, 0), ('QTShop', 2, 1, 0), ('QTSysSet', -1, 1, 0), ('MB_SysSet', -1, 1, 0),
    -- master data
    ('JBGoods', 0, 1, 0), ('JBClient', 1, 1, 0), ('JBSupplier', 1, 1, 0), ('JBEmployee', 0, 1, 0),
    ('JBAccountDetail', 0, 1, 0), ('JBBank', 0, 1, 0), ('JBExpense', 0, 1, 0), ('QTShopTem', 3, 1, 0),
    ('QTCashier', 3, 1, 0),
    ('JBGoodsBarCode', 1, 1, 0), ('JBGoodsCombine', 1, 1, 0), ('QTCashierRight', 4, 1, 0), ('QTCards', 1, 1, 0),
    -- opening stock (kept with master data)
    ('CKInitStore', 2, 1, 0), ('CKInitStoreDetail', 3, 1, 0),
    -- running data
    ('CKCurrStore', 2, 0, 0), ('CKCostMemo', 2, 0, 0), ('CKStockBook', 2, 0, 0), ('CKStockBookOpen', 2, 0, 0),
    ('KHOPChange', 2, 0, 0), ('FZOAInfo', 2, 0, 0), ('FZAffiche', 2, 0, 0),
    ('FZMemory', 2, 0, 0), ('FZMemoryNo', 2, 0, 0), ('QTCardDiscount', 2, 0, 0), ('QTADDCardAmount', 2, 0, 0),
    ('QTVoucher', 2, 0, 0),
    -- documents
    ('JHOrder', 3, 0, 0), ('JHReOrder', 3, 0, 0), ('XSOrder', 3, 0, 0), ('XSReOrder', 3, 0, 0),
    ('CKJHCheck', 3, 0, 0), ('CKXSCheck', 3, 0, 0), ('CKMove', 3, 0, 0), ('CKLose', 3, 0, 0),
    ('CKCombine', 3, 0, 0), ('CKCheck', 3, 0, 0), ('CKDepart', 3, 0, 0), ('CKOtherInOut', 3, 0, 0),
    ('CKWholeCheck', 3, 0, 0), ('CKAdjustPc', 3, 0, 0), ('CWBank', 3, 0, 0),
    ('CWExpense', 3, 0, 0), ('CWInCome', 3, 0, 0), ('JHExpense', 3, 0, 0), ('XSExpense', 3, 0, 0),
    ('JHPay', 3, 0, 0), ('XSReceive', 3, 0, 0), ('SCMPlan', 3, 0, 0), ('SCMrp', 3, 0, 0),
    ('SCMrpPlanBala', 3, 0, 0), ('SCMrpOrder_Temp', 3, 0, 0), ('QTSaleOrder', 3, 0, 0), ('QTOnOverORder', 3, 0, 0),
    -- document lines
    ('JHOrderDetail', 4, 0, 0), ('JHReOrderDetail', 4, 0, 0), ('XSOrderDetail', 4, 0, 0),
    ('XSReOrderDetail', 4, 0, 0), ('CKJHCheckDetail', 4, 0, 0), ('CKXSCheckDetail', 4, 0, 0),
    ('CKMoveDetail', 4, 0, 0), ('CKLoseDetail', 4, 0, 0), ('CKCombineDetail', 4, 0, 0), ('CKCheckDetail', 4, 0, 0),
    ('CKDepartDetail', 4, 0, 0), ('CKOtherInOutDetail', 4, 0, 0),
    ('CKWholeCheckDetail', 4, 0, 0), ('CKAdjustPcDetail', 4, 0, 0), ('CWBankDetail', 4, 0, 0),
    ('CWExpenseDetail', 4, 0, 0), ('CWInComeDetail', 4, 0, 0), ('JHExpenseDetail', 4, 0, 0),
    ('XSExpenseDetail', 4, 0, 0), ('JHPayDetail', 4, 0, 0), ('XSReceiveDetail', 4, 0, 0),
    ('SCMrpDetail', 4, 0, 0), ('QTSaleOrderDetail', 4, 0, 0), ('QTDayEndNote', 4, 0, 0),
    -- a whole check's count sheets refer to it, and their lines to them
    ('CKSaveCheck', 4, 0, 0), ('CKSaveCheckDetail', 5, 0, 0),
    -- the production chain: a manufacturing order refers to its plan, the
    -- issues, returns and receipts to the order and its lines
    ('SCManuOrder', 4, 0, 0), ('SCManuOrderDetail', 5, 0, 0), ('SCTakeMaterial', 5, 0, 0),
    ('SCReturnMaterial', 5, 0, 0), ('SCInStoreOrder', 5, 0, 0), ('SCTakeMaterialDetail', 6, 0, 0),
    ('SCReturnMaterialDetail', 6, 0, 0), ('SCInStoreOrderDetail', 6, 0, 0),
    -- settlement links
    ('JHPayOrderNO', 5, 0, 0), ('XSReceiveOrderNO', 5, 0, 0),
    -- client relations records
    ('KHContactMan', 2, 0, 0), ('KHContact', 3, 0, 0), ('KHSaleChance', 3, 0, 0), ('KHSaleChanceDetail', 4, 0, 0),
    ('KHServer', 3, 0, 0), ('KHInterview', 3, 0, 0), ('KHCompact', 3, 0, 0), ('KHStop', 3, 0, 0)
) AS v(TableName, TLevel, TType, SysDefault)
WHERE to_regclass(v.TableName) IS NOT NULL;
