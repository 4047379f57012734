-- The label window with rights of its own, in both catalogues under a fixed
-- ModuleId (this file's ids are 530 to 539), granted under the master-data
-- menu that opens it; its export-type choice follows it.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (530, 'frmPrintBarcode', '条码打印', 1, '0001');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmPrintBarcode', 'Print Barcode Labels')) AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
