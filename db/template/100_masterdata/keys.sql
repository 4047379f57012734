-- Goods in use are not deleted: their barcodes and component lists refer to
-- them, and a goods names its brand.
ALTER TABLE JBGoods ADD CONSTRAINT jbgoods_brandno_fkey
    FOREIGN KEY (BrandNo) REFERENCES JBBrand (BrandNo);
ALTER TABLE JBGoodsBarCode ADD CONSTRAINT jbgoodsbarcode_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
ALTER TABLE JBGoodsCombine ADD CONSTRAINT jbgoodscombine_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
ALTER TABLE JBGoodsCombine ADD CONSTRAINT jbgoodscombine_cgoodsno_fkey
    FOREIGN KEY (CGoodsNo) REFERENCES JBGoods (GoodsNo);
