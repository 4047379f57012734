UPDATE CKCheck SET Memo = 'Month-end stocktake' WHERE Memo = '月末盘点';
