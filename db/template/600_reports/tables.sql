-- Indexes the queries need: every document table behind the document list
-- and the stock movements is read by date, their lines by goods.
CREATE INDEX IF NOT EXISTS JHOrder_OrderDate ON JHOrder (OrderDate);
CREATE INDEX IF NOT EXISTS JHReOrder_OrderDate ON JHReOrder (OrderDate);
CREATE INDEX IF NOT EXISTS XSOrder_OrderDate ON XSOrder (OrderDate);
CREATE INDEX IF NOT EXISTS XSReOrder_OrderDate ON XSReOrder (OrderDate);
CREATE INDEX IF NOT EXISTS JHPay_OrderDate ON JHPay (OrderDate);
CREATE INDEX IF NOT EXISTS XSReceive_OrderDate ON XSReceive (OrderDate);
CREATE INDEX IF NOT EXISTS JHExpense_OrderDate ON JHExpense (OrderDate);
CREATE INDEX IF NOT EXISTS XSExpense_OrderDate ON XSExpense (OrderDate);
CREATE INDEX IF NOT EXISTS CKJHCheck_OrderDate ON CKJHCheck (OrderDate);
CREATE INDEX IF NOT EXISTS CKXSCheck_OrderDate ON CKXSCheck (OrderDate);
CREATE INDEX IF NOT EXISTS CKInitStore_OrderDate ON CKInitStore (OrderDate);
-- A purchase or sales line finds its header by the number's bytes (V_CKMovement).
CREATE INDEX IF NOT EXISTS CKJHCheck_OrderBytes ON CKJHCheck ((CAST(OrderNo AS text)));
CREATE INDEX IF NOT EXISTS CKXSCheck_OrderBytes ON CKXSCheck ((CAST(OrderNo AS text)));
CREATE INDEX IF NOT EXISTS CKJHCheckDetail_GoodsNo ON CKJHCheckDetail (GoodsNo);
CREATE INDEX IF NOT EXISTS CKXSCheckDetail_GoodsNo ON CKXSCheckDetail (GoodsNo);
CREATE INDEX IF NOT EXISTS CKInitStoreDetail_GoodsNo ON CKInitStoreDetail (GoodsNo);
CREATE INDEX IF NOT EXISTS CKCurrStore_GoodsNo ON CKCurrStore (GoodsNo);
CREATE INDEX IF NOT EXISTS JBGoods_GoodsTypeNo ON JBGoods (GoodsTypeNo);
-- When a stock document's movements were made (set by the trigger of
-- functions/post_time.sql as the document is stored audited): the ledger
-- lists the movements of one day in that order.
ALTER TABLE CKJHCheck ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE CKXSCheck ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE CKInitStore ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE CKMove ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE CKOtherInOut ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE CKLose ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE CKCheck ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE CKWholeCheck ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE CKCombine ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE CKDepart ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE SCTakeMaterial ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE SCReturnMaterial ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
ALTER TABLE SCInStoreOrder ADD COLUMN IF NOT EXISTS PostTime timestamp(3);
