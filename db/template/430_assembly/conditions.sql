-- Filterable fields of the assembly and dismantling pickers, both builds
-- (their amounts are costs and stay out). Expressions name the aliases of
-- the pickers' texts.
SELECT AddFilterField(m, f, zh, en, t, v) FROM (VALUES
    ('frmSelectCKCombine', 'a.OrderNo', '单号', 'Bill No', 1, 1),
    ('frmSelectCKCombine', 'a.OrderDate', '日期', 'Date', 3, 2),
    ('frmSelectCKCombine', 'a.StoreNo', '仓库', 'Store', 5, 13),
    ('frmSelectCKCombine', 'g.GoodsCode', '商品代码', 'Goods Code', 1, 1),
    ('frmSelectCKCombine', 'g.GoodsName', '商品名称', 'Goods Name', 1, 1),
    ('frmSelectCKCombine', 'a.Quantity', '数量', 'Quantity', 2, 1),
    ('frmSelectCKCombine', 'p.AutoCode', '部门', 'Department', 4, 26),
    ('frmSelectCKCombine', 'a.EmployeeNo', '业务员', 'Salesman', 5, 14),
    ('frmSelectCKCombine', 'a.Operator', '制单人', 'Operator', 1, 1),
    ('frmSelectCKCombine', 'a.RedFlag', '红单', 'Red Bill', 6, 34),
    ('frmSelectCKCombine', 'a.HasRed', '已冲红', 'Invalidated', 6, 34),
    ('frmSelectCKDepart', 'a.OrderNo', '单号', 'Bill No', 1, 1),
    ('frmSelectCKDepart', 'a.OrderDate', '日期', 'Date', 3, 2),
    ('frmSelectCKDepart', 'a.StoreNo', '仓库', 'Store', 5, 13),
    ('frmSelectCKDepart', 'g.GoodsCode', '商品代码', 'Goods Code', 1, 1),
    ('frmSelectCKDepart', 'g.GoodsName', '商品名称', 'Goods Name', 1, 1),
    ('frmSelectCKDepart', 'a.Quantity', '数量', 'Quantity', 2, 1),
    ('frmSelectCKDepart', 'p.AutoCode', '部门', 'Department', 4, 26),
    ('frmSelectCKDepart', 'a.EmployeeNo', '业务员', 'Salesman', 5, 14),
    ('frmSelectCKDepart', 'a.Operator', '制单人', 'Operator', 1, 1),
    ('frmSelectCKDepart', 'a.RedFlag', '红单', 'Red Bill', 6, 34),
    ('frmSelectCKDepart', 'a.HasRed', '已冲红', 'Invalidated', 6, 34))
    AS c(m, f, zh, en, t, v);
