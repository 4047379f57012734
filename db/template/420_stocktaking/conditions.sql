-- Filterable fields of the stocktakes' pickers, both builds (their amounts
-- are costs and stay out). Expressions name the aliases of the pickers' texts.
SELECT AddFilterField(m, f, zh, en, t, v) FROM (VALUES
    ('frmSelectCKCheck', 'a.OrderNo', '单号', 'Bill No', 1, 1),
    ('frmSelectCKCheck', 'a.OrderDate', '日期', 'Date', 3, 2),
    ('frmSelectCKCheck', 'a.StoreNo', '盘点仓库', 'Warehouse', 5, 13),
    ('frmSelectCKCheck', 'p.AutoCode', '部门', 'Department', 4, 26),
    ('frmSelectCKCheck', 'a.EmployeeNo', '业务员', 'Salesman', 5, 14),
    ('frmSelectCKCheck', 'a.Operator', '制单人', 'Operator', 1, 1),
    ('frmSelectCKAllCheck', 'a.OrderNo', '单号', 'Bill No', 1, 1),
    ('frmSelectCKAllCheck', 'a.OrderDate', '日期', 'Date', 3, 2),
    ('frmSelectCKAllCheck', 'a.StoreNo', '盘点仓库', 'Warehouse', 5, 13),
    ('frmSelectCKAllCheck', 'p.AutoCode', '部门', 'Department', 4, 26),
    ('frmSelectCKAllCheck', 'a.EmployeeNo', '业务员', 'Salesman', 5, 14),
    ('frmSelectCKAllCheck', 'a.Operator', '制单人', 'Operator', 1, 1),
    ('frmSelectInputCheck', 'a.OrderNo', '单号', 'Bill No', 1, 1),
    ('frmSelectInputCheck', 'a.OrderDate', '日期', 'Date', 3, 2),
    ('frmSelectInputCheck', 'a.WholeOrderNo', '盘点单号', 'Check Bill No', 1, 1),
    ('frmSelectInputCheck', 'a.StoreNo', '盘点仓库', 'Warehouse', 5, 13),
    ('frmSelectInputCheck', 'p.AutoCode', '部门', 'Department', 4, 26),
    ('frmSelectInputCheck', 'a.EmployeeNo', '业务员', 'Salesman', 5, 14),
    ('frmSelectInputCheck', 'a.Operator', '制单人', 'Operator', 1, 1))
    AS c(m, f, zh, en, t, v);
