-- The stocktake windows with rights of their own (this file's ids: 470 to
-- 489) under the warehouse group, whose kinds reach 反审核; the pickers and
-- dialogs carry no rights.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (470, 'frmCKCheck', '仓库盘点单（方法1）', 1, '0005'),
    (471, 'frmCKAllCheck', '仓库盘点单（方法2）', 1, '0005'),
    (472, 'frmCKInputCheck', '盘点数录入单(方法2)', 1, '0005');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m JOIN (VALUES ('frmCKCheck', 'Cehck Bill(first method)'),
                             ('frmCKAllCheck', 'Check Bill(second method)'),
                             ('frmCKInputCheck', 'Input Quantity Bill( sencond method)')) AS e(No, Name)
    ON e.No = m.ModuleNo;
