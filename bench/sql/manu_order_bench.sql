-- A manufacturing order of ${quantity} of the product ${product} for the
-- department ${department}, taken from its bill of materials, saved and
-- audited, written by hand as one transaction: its number drawn from
-- JBBill, the header (audited, of no master plan), a line per component
-- (the component's quantity per product times ${quantity}, at its cost
-- price, in the order of the components' codes) and the two log lines of
-- the save and the audit. A new order of no plan: no plan row to lock or
-- post, nothing to refuse. The components are joined to their goods by key
-- as plain text, byte by byte (the keys as the program wrote them), and
-- ordered by the goods code lowered once each, the order of citext.
-- ${prefix} and ${digits} the numbering, ${user} the operator, ${computer}
-- the workstation of the log lines.
BEGIN;
WITH n AS (
    UPDATE JBBill SET OrderNo = OrderNo + 1 WHERE BillName = 'SCManuOrder'
    RETURNING ${prefix} || PreNo || lpad(CAST(OrderNo AS text), CAST(${digits} AS integer), '0') AS no
), h AS (
    INSERT INTO SCManuOrder (OrderNo, OrderDate, Operator, DepartmentNo, DepartmentName, GoodsNo, GoodsCode, GoodsName,
                             Model, BaseUnit, Quantity, CKPrice, CKAmount, BeginDate, EndDate, InStoreQty, InAllFlag,
                             CheckFlag, CheckMan, CheckDate, RedFlag, HasRed)
    SELECT n.no, clock_timestamp()::timestamp(3), ${user}, d.DepartmentNo, d.DepartmentName, g.GoodsNo, g.GoodsCode,
           g.GoodsName, g.Model, g.BaseUnit, CAST(${quantity} AS numeric), g.CostPrice, NULL, current_date,
           current_date + 7, 0, 0, 1, ${user}, current_date, 0, 0
    FROM n, JBGoods g, JBDepartMent d WHERE g.GoodsNo = ${product} AND d.DepartmentNo = ${department}
), l AS (
    INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, CKPrice,
                                   Quantity, TakeQuantity, UsedQty)
    SELECT n.no, row_number() OVER (ORDER BY lower(CAST(b.GoodsCode AS text)), CAST(a.CGoodsNo AS text)), a.CGoodsNo,
           b.GoodsCode, b.GoodsName, b.BarCode, b.Model, b.BaseUnit, coalesce(b.CostPrice, 0),
           a.Quantity * CAST(${quantity} AS numeric), 0, 0
    FROM n, JBGoodsCombine a LEFT JOIN JBGoods b ON CAST(b.GoodsNo AS text) = CAST(a.CGoodsNo AS text)
    WHERE a.GoodsNo = ${product}
)
INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
SELECT ${user}, clock_timestamp()::timestamp(3), ${computer}, t.text
FROM n, LATERAL (VALUES (1, '新增[加工单]完毕,单据编号为(' || n.no || ')'), (2, '审核[加工单 ]完毕,单据编号为(' || n.no || ')')) t (k, text)
ORDER BY t.k;
COMMIT;
