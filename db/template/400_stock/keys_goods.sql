-- Stock rows and document lines keep their goods from being deleted.
ALTER TABLE CKCurrStore ADD CONSTRAINT ckcurrstore_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
ALTER TABLE CKCostMemo ADD CONSTRAINT ckcostmemo_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
ALTER TABLE CKJHCheckDetail ADD CONSTRAINT ckjhcheckdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
ALTER TABLE CKXSCheckDetail ADD CONSTRAINT ckxscheckdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
