-- The day-end, the till-sale viewer and the shift log, granted under the
-- front-desk group (ids 5510 to 5519).
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (5510, 'frmQTDaySale_Total', '零售数据日结', 1, '0002'),
    (5511, 'frmQTSaleOrder', '前台零售单', 1, '0002'),
    (5512, 'frmQTOnOverLog', '收银员交接班日志', 1, '0002');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmQTDaySale_Total', 'POS sales daily-balance'), ('frmQTSaleOrder', 'Front-POS bill'),
             ('frmQTOnOverLog', 'Cashier Log'))
     AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
