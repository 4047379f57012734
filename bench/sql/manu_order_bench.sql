-- A manufacturing order of 5 of the product 2222000001 taken from its bill
-- of materials, saved and audited, written by hand: the header, all its
-- lines in one statement (the components times 5 at their cost price, in
-- code order), and the audit (the order's posting function, the audit
-- stamp). The same rows as the window leaves, under the number 'HAND'.
INSERT INTO SCManuOrder (OrderNo, OrderDate, Operator, DepartmentNo, DepartmentName, GoodsNo, GoodsCode, GoodsName,
                         Model, BaseUnit, Quantity, CKPrice, CKAmount, BeginDate, EndDate, InStoreQty, InAllFlag,
                         CheckFlag, RedFlag, HasRed)
SELECT 'HAND', localtimestamp(0), '系统管理员', 'D1', '总装车间', g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model,
       g.BaseUnit, 5, g.CostPrice, 0, current_date, current_date + 7, 0, 0, 0, 0, 0
FROM JBGoods g WHERE g.GoodsNo = '2222000001';
INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, CKPrice,
                               Quantity)
SELECT 'HAND', row_number() OVER (ORDER BY b.GoodsCode, a.CGoodsNo), a.CGoodsNo, b.GoodsCode, b.GoodsName, b.BarCode,
       b.Model, b.BaseUnit, coalesce(b.CostPrice, 0), a.Quantity * 5
FROM JBGoodsCombine a JOIN JBGoods b ON b.GoodsNo = a.CGoodsNo
WHERE a.GoodsNo = '2222000001';
SELECT P_SCManuOrderCheck('HAND');
UPDATE SCManuOrder SET CheckFlag = 1, CheckMan = '系统管理员', CheckDate = current_date WHERE OrderNo = 'HAND';
