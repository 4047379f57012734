-- The warehouse queries' default print templates, made from the grid
-- columns of their stored SQL (so after it).
SELECT AddDefaultQueryReport('frmQryAllOrderMsg', 'SQLQryAllOrderMsg', '单据汇总信息');
SELECT AddDefaultQueryReport('frmQryCKCurrStoreDetail', 'SQLQryCKCurrStore', '库存明细表');
SELECT AddDefaultQueryReport('frmQryCKGoodsLack', 'SQLQryCKGoodsLack', '库存不足报警');
SELECT AddDefaultQueryReport('frmQryCKOverTotal', 'SQLQryCKGoodsAlarm', '库存积压报警');
SELECT AddDefaultQueryReport('frmQryCKTotal', 'SQLQryCKTotal', '仓库出入库汇总表');
SELECT AddDefaultQueryReport('frmQryCKDetail', 'SQLQryCKDetail', '库存收发明细表');
