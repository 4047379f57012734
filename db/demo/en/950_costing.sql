UPDATE CKAdjustPc SET Memo = 'Cost lowered by a supplier rebate' WHERE Memo = '供应商返利调整成本';
