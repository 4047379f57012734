-- Filterable fields of the cost adjustment's picker and of the goods price
-- list, both builds. Expressions name the aliases of the windows' texts.
SELECT AddFilterField(m, f, zh, en, t, v) FROM (VALUES
    ('frmSelectCKAdjPrice', 'a.OrderNo', '单号', 'Bill No', 1, 1),
    ('frmSelectCKAdjPrice', 'a.OrderDate', '日期', 'Date', 3, 2),
    ('frmSelectCKAdjPrice', 'a.DepartmentName', '部门', 'Department', 1, 1),
    ('frmSelectCKAdjPrice', 'a.EmployeeName', '业务员', 'Salesman', 1, 1),
    ('frmSelectCKAdjPrice', 'a.Operator', '制单人', 'Operator', 1, 1),
    ('frmSetGoodsPrice', 'a.GoodsCode', '商品代码', 'Goods Code', 1, 1),
    ('frmSetGoodsPrice', 'a.GoodsName', '商品名称', 'Goods Name', 1, 1),
    ('frmSetGoodsPrice', 'a.Model', '规格型号', 'Model', 1, 1),
    ('frmSetGoodsPrice', 'a.BRefPrice', '参考进价', 'Ref. Purchase Price', 2, 1),
    ('frmSetGoodsPrice', 'a.SRefPrice', '参考售价', 'Ref. Sale Price', 2, 1))
    AS c(m, f, zh, en, t, v);
