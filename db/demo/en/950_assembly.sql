-- The assembly and dismantling notes in the English build's words.
UPDATE CKCombine SET Memo = 'Gift sets made up' WHERE Memo = '礼盒备货';
UPDATE CKDepart SET Memo = 'Gift set opened for retail' WHERE Memo = '礼盒拆开零售';
UPDATE CKCombineDetail d SET Unit = g.BaseUnit, MixUnit = trim_scale(d.Quantity)::text || g.BaseUnit
FROM JBGoods g WHERE g.GoodsNo = d.GoodsNo;
UPDATE CKDepartDetail d SET Unit = g.BaseUnit, MixUnit = trim_scale(d.Quantity)::text || g.BaseUnit
FROM JBGoods g WHERE g.GoodsNo = d.GoodsNo;
