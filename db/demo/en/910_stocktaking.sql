UPDATE CKCheck SET Memo = 'Month-end stocktake' WHERE Memo = '月末盘点';
UPDATE CKCheckDetail d SET Unit = g.BaseUnit, MixUnit = trim_scale(d.RealQuantity)::text || g.BaseUnit
FROM JBGoods g WHERE g.GoodsNo = d.GoodsNo;
