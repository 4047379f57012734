-- Filterable fields of the material issue, material return and finished-
-- goods receipt pickers, both builds (their amounts are costs and stay out).
-- Expressions name the aliases of the pickers' texts.
SELECT AddFilterField(m, f, zh, en, t, v) FROM (VALUES
    ('frmSelectSCTakeMaterial', 'a.OrderNo', '单号', 'Bill No', 1, 1),
    ('frmSelectSCTakeMaterial', 'a.OrderDate', '日期', 'Date', 3, 2),
    ('frmSelectSCTakeMaterial', 'a.StoreNo', '仓库', 'Store', 5, 13),
    ('frmSelectSCTakeMaterial', 'p.AutoCode', '部门车间', 'Workshop', 4, 26),
    ('frmSelectSCTakeMaterial', 'a.EmployeeNo', '生产工人', 'Employee', 5, 15),
    ('frmSelectSCTakeMaterial', 'a.Operator', '制单人', 'Operator', 1, 1),
    ('frmSelectSCTakeMaterial', 'a.RedFlag', '红单', 'Red Bill', 6, 34),
    ('frmSelectSCTakeMaterial', 'a.HasRed', '已冲红', 'Invalidated', 6, 34),
    ('frmSelectReturnMaterial', 'a.OrderNo', '单号', 'Bill No', 1, 1),
    ('frmSelectReturnMaterial', 'a.OrderDate', '日期', 'Date', 3, 2),
    ('frmSelectReturnMaterial', 'a.StoreNo', '仓库', 'Store', 5, 13),
    ('frmSelectReturnMaterial', 'p.AutoCode', '部门车间', 'Workshop', 4, 26),
    ('frmSelectReturnMaterial', 'a.EmployeeNo', '生产工人', 'Employee', 5, 15),
    ('frmSelectReturnMaterial', 'a.Operator', '制单人', 'Operator', 1, 1),
    ('frmSelectReturnMaterial', 'a.RedFlag', '红单', 'Red Bill', 6, 34),
    ('frmSelectReturnMaterial', 'a.HasRed', '已冲红', 'Invalidated', 6, 34),
    ('frmSelectSCInstore', 'a.OrderNo', '单号', 'Bill No', 1, 1),
    ('frmSelectSCInstore', 'a.OrderDate', '日期', 'Date', 3, 2),
    ('frmSelectSCInstore', 'a.StoreNo', '仓库', 'Store', 5, 13),
    ('frmSelectSCInstore', 'p.AutoCode', '部门车间', 'Workshop', 4, 26),
    ('frmSelectSCInstore', 'a.EmployeeNo', '生产工人', 'Employee', 5, 15),
    ('frmSelectSCInstore', 'a.ManuOrderNo', '生产单号', 'Manufacture Bill No.', 1, 1),
    ('frmSelectSCInstore', 'a.GoodsName', '商品名称', 'Goods Name', 1, 1),
    ('frmSelectSCInstore', 'a.Quantity', '数量', 'Quantity', 2, 1),
    ('frmSelectSCInstore', 'a.Operator', '制单人', 'Operator', 1, 1),
    ('frmSelectSCInstore', 'a.RedFlag', '红单', 'Red Bill', 6, 34),
    ('frmSelectSCInstore', 'a.HasRed', '已冲红', 'Invalidated', 6, 34))
    AS c(m, f, zh, en, t, v);
