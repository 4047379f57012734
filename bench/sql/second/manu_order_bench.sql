-- A manufacturing order (加工单) of the benchmark's product with 1,000
-- components, saved and audited, written without the program's SQL: the
-- order takes the next number of its numbering (stored as 'HAND', the name
-- the benchmark tells the hand-written order by), today's date, the
-- operator, the department D1, the product 大机器 chosen by name among the
-- goods that can be assembled (its code, name, model, unit and cost price),
-- the quantity 5, start today and finish a week later; its lines are the
-- product's bill of materials in component order, each component's
-- quantity times 5 at the component's cost price; the save and the audit
-- (CheckDate the server's day) are logged. No plan is taken over, so no
-- plan's quantity moves; the audit posts nothing else.
-- No parameters: the benchmark's values are written in (its order has none
-- to pass) but the workstation the log names, ${computer}.
-- Locks: the numbering row (the counter is taken with one UPDATE), then the
-- new order's header row for the audit (its flag is decided under it).
-- Refusals: "该单已审核，不能再次审核。" (already audited), and "商品不能为空！ "
-- when no goods of that name can be assembled.
-- Keys are compared as plain text (byte-wise): the bill of materials carries
-- each goods key as the goods row holds it.
BEGIN;
DO $save$
DECLARE
    p       record;
    v_flag  smallint;
BEGIN
    SELECT GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, coalesce(CostPrice, 0) AS CostPrice INTO p
    FROM JBGoods WHERE GoodsName = '大机器' AND coalesce(CombineFlag, 0) = 1 AND coalesce(StopFlag, 0) = 0
    ORDER BY GoodsNo::text LIMIT 1;
    IF NOT FOUND THEN
        RAISE EXCEPTION '商品不能为空！ ';
    END IF;

    -- The save: the number consumed, the header and the scaled components.
    UPDATE JBBill SET OrderNo = OrderNo + 1 WHERE BillName = 'SCManuOrder';
    INSERT INTO SCManuOrder (OrderNo, OrderDate, Operator, DepartmentNo, DepartmentName, GoodsNo, GoodsCode, GoodsName,
                             Model, BaseUnit, Quantity, CKPrice, CKAmount, BeginDate, EndDate, InStoreQty, InAllFlag,
                             CheckFlag)
    VALUES ('HAND', current_date, '系统管理员', 'D1', '总装车间', p.GoodsNo, p.GoodsCode, p.GoodsName, p.Model, p.BaseUnit,
            5, p.CostPrice, NULL, current_date, current_date + 7, 0, 0, 0);
    INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, CKPrice,
                                   Quantity)
    SELECT 'HAND', row_number() OVER (ORDER BY c.CGoodsNo::text), c.CGoodsNo, g.GoodsCode, g.GoodsName, g.BarCode,
           g.Model, g.BaseUnit, coalesce(g.CostPrice, 0), c.Quantity * 5
    FROM JBGoodsCombine c LEFT JOIN JBGoods g ON g.GoodsNo::text = c.CGoodsNo::text
    WHERE c.GoodsNo = p.GoodsNo;
    INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
    VALUES ('系统管理员', clock_timestamp()::timestamp(3), ${computer}, '新增[加工单]完毕,单据编号为(HAND)');

    -- The audit, its flag decided under the header's lock.
    SELECT coalesce(CheckFlag, 0) INTO v_flag FROM SCManuOrder WHERE OrderNo = 'HAND' FOR UPDATE;
    IF v_flag = 1 THEN
        RAISE EXCEPTION '该单已审核，不能再次审核。';
    END IF;
    UPDATE SCManuOrder SET CheckFlag = 1, CheckMan = '系统管理员', CheckDate = current_date WHERE OrderNo = 'HAND';
    INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
    VALUES ('系统管理员', clock_timestamp()::timestamp(3), ${computer}, '审核[加工单 ]完毕,单据编号为(HAND)');
END $save$;
COMMIT;
