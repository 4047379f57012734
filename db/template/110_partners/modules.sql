-- Staff, warehouse and partner windows with rights of their own, one main row
-- each in both catalogues under the same fixed ModuleId (this file's ids are
-- 200 to 299). The lists' rights also govern adding and editing in their
-- pickers.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (200, 'frmSupplierInfo', '供应商资料', 1, '0001'),
    (201, 'frmClientInfo', '客户资料', 1, '0001'),
    (202, 'frmClientLevelInfo', '客户级别资料', 1, '000101'),
    (203, 'frmSupplierType', '供应商类别', 1, '000101'),
    (204, 'frmClientTpye', '客户类别', 1, '000101'),
    (205, 'frmEmployeeInfo', '员工资料', 1, '00010201'),
    (206, 'frmDepartMent', '部门资料', 1, '00010201'),
    (207, 'frmStoreInfo', '仓库资料', 1, '0001');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmSupplierInfo', 'Supplier'), ('frmClientInfo', 'Client'), ('frmClientLevelInfo', 'Client Level'),
             ('frmSupplierType', 'Supplier Type'), ('frmClientTpye', 'Client Type'),
             ('frmEmployeeInfo', 'Employee'), ('frmDepartMent', 'Department'), ('frmStoreInfo', 'Warehouse'))
     AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
