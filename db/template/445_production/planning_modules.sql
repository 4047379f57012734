-- Master plans and manufacturing orders under the production group, whose
-- kinds reach 反审核 (this file's ids: 4450 to 4459); the pickers carry none.
-- The demand-planning tools and the stock forecast are dialogs (4455 on).
-- The order's 完工 takes the window's audit right.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (4450, 'frmSCMPlan', '主生产计划单', 1, '0006'),
    (4451, 'frmSCManuOrder', '加工单', 1, '0006'),
    (4455, 'frmAutoCreatePlan', '销售订单转生产主计划单', 1, '0006'),
    (4456, 'frmSCSOmrpBala', '销售订单需求整合', 1, '0006'),
    (4457, 'frmMRPCalculate', 'MRP运算', 1, '0006'),
    (4458, 'frmQrySCRequery', '需求整合查询', 1, '0006');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmSCMPlan', 'MPS Bill'), ('frmSCManuOrder', 'Manufacture Bill'),
             ('frmAutoCreatePlan', 'Sales Order change to MPS'),
             ('frmSCSOmrpBala', 'Sale Order Integration confirmation'), ('frmMRPCalculate', 'MRP calculate'),
             ('frmQrySCRequery', 'MPS query')) AS e(ModuleNo, Name)
    ON e.ModuleNo = m.ModuleNo;
