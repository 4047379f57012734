-- The assembly and dismantling notes in the English build's words.
UPDATE CKCombine SET Memo = 'Gift sets made up' WHERE Memo = '礼盒备货';
UPDATE CKDepart SET Memo = 'Gift set opened for retail' WHERE Memo = '礼盒拆开零售';
