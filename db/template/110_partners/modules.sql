-- Staff, warehouse and partner windows with rights of their own, one main row
-- each in both catalogues under the same ModuleId. The lists' rights also
-- govern adding and editing in their pickers.
INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES
    ('frmSupplierInfo', '供应商资料', 1),
    ('frmClientInfo', '客户资料', 1),
    ('frmClientLevelInfo', '客户级别资料', 1),
    ('frmSupplierType', '供应商类别', 1),
    ('frmClientTpye', '客户类别', 1),
    ('frmEmployeeInfo', '员工资料', 1),
    ('frmDepartMent', '部门资料', 1),
    ('frmStoreInfo', '仓库资料', 1);
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain
FROM XTModule m
JOIN (VALUES ('frmSupplierInfo', 'Supplier'), ('frmClientInfo', 'Client'), ('frmClientLevelInfo', 'Client Level'),
             ('frmSupplierType', 'Supplier Type'), ('frmClientTpye', 'Client Type'),
             ('frmEmployeeInfo', 'Employee'), ('frmDepartMent', 'Department'), ('frmStoreInfo', 'Warehouse'))
     AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
SELECT setval(pg_get_serial_sequence('xtmodulee', 'moduleid'), (SELECT max(ModuleId) FROM XTModuleE));
