-- The production notes in the English build's words.
UPDATE SCTakeMaterial SET Memo = 'Materials for the gift sets' WHERE Memo = '礼盒生产领料';
UPDATE SCReturnMaterial SET Memo = 'Taken too many, returned' WHERE Memo = '多领退回';
UPDATE SCInStoreOrder SET Memo = 'Gift sets received' WHERE Memo = '礼盒验收入库';
