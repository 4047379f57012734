-- Production, from material to product: against the manufacturing order of
-- the demo (memo '演示加工单') the workshop takes out all its materials, brings
-- two of the first back, the order is completed and its six sets are
-- received into the main warehouse at the cost of what they consumed. The
-- order is made here, audited and as its plan's take-over would make it,
-- only where no earlier script made it.
DO $$
DECLARE
    W1 CONSTANT text := '1111000001';
    ord text;
    product text := pg_temp.goods('0040');
    take text := pg_temp.no('SCTakeMaterial', 7, 1);
    back text := pg_temp.no('SCReturnMaterial', 6, 1);
    rcpt text := pg_temp.no('SCInStoreOrder', 5, 1);
    dept text;
    emp text;
BEGIN
    SELECT e.DepartmentNo, e.EmployeeNo INTO dept, emp FROM JBEmployee e WHERE e.EmployeeCode = '005';
    SELECT m.OrderNo INTO ord FROM SCManuOrder m WHERE m.Memo = '演示加工单';
    IF ord IS NULL THEN
        ord := pg_temp.no('SCManuOrder', 8, 1);
        INSERT INTO SCManuOrder (OrderNo, OrderDate, Operator, Memo, DepartmentNo, DepartmentName, EmployeeNo,
                                 EmployeeName, GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, Quantity, CKPrice,
                                 CKAmount, BeginDate, EndDate, InStoreQty, InAllFlag, CheckFlag, CheckMan, CheckDate)
        SELECT ord, pg_temp.d(8), '系统管理员', '演示加工单', dept, p.DepartmentName, emp, e.EmployeeName, g.GoodsNo,
               g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, 6, g.CostPrice, 0, date_trunc('day', pg_temp.d(8)),
               (current_date + 10)::timestamp, 0, 0, 1, '系统管理员', date_trunc('day', pg_temp.d(8))
        FROM JBEmployee e LEFT JOIN JBDepartMent p ON p.DepartmentNo = e.DepartmentNo CROSS JOIN JBGoods g
        WHERE e.EmployeeNo = emp AND g.GoodsNo = product;
        INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit,
                                       CKPrice, Quantity, TakeQuantity, UsedQty)
        SELECT ord, row_number() OVER (ORDER BY g.GoodsCode), g.GoodsNo, g.GoodsCode, g.GoodsName, g.BarCode, g.Model,
               g.BaseUnit, g.CostPrice, c.Quantity * 6, 0, 0
        FROM JBGoodsCombine c JOIN JBGoods g ON g.GoodsNo = c.CGoodsNo WHERE c.GoodsNo = product;
    END IF;

    -- Everything the order needs, then two of its first material back.
    INSERT INTO SCTakeMaterial (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo, EmployeeNo, Memo, CKAmount)
    VALUES (take, pg_temp.d(7), '系统管理员', W1, dept, emp, '礼盒生产领料', 0);
    INSERT INTO SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, Unit,
                                      MixUnit, UnitRate, UnitQuantity, Quantity, CKPrice, CKAmount, RelatedOrderNo,
                                      OrderSerialNo)
    SELECT take, d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.BaseUnit,
           trim_scale(d.Quantity)::text || g.BaseUnit, 1, d.Quantity, d.Quantity, g.CostPrice,
           round(d.Quantity * g.CostPrice, 4), d.OrderNo, d.SerialNo
    FROM SCManuOrderDetail d JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
    WHERE d.OrderNo = ord AND d.Quantity - coalesce(d.TakeQuantity, 0) > 0;
    UPDATE SCTakeMaterial SET CKAmount = (SELECT sum(CKAmount) FROM SCTakeMaterialDetail WHERE OrderNo = take)
    WHERE OrderNo = take;
    PERFORM pg_temp.queue('SCTakeMaterial', take);

    INSERT INTO SCReturnMaterial (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo, EmployeeNo, Memo, CKAmount)
    VALUES (back, pg_temp.d(6), '系统管理员', W1, dept, emp, '多领退回', 0);
    INSERT INTO SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit,
                                        Unit, MixUnit, UnitRate, UnitQuantity, Quantity, CKPrice, CKAmount,
                                        RelatedOrderNo, OrderSerialNo)
    SELECT back, 1, t.GoodsNo, t.GoodsCode, t.GoodsName, t.BarCode, t.Model, t.BaseUnit, t.Unit,
           '2' || t.BaseUnit, 1, 2, 2, t.CKPrice, round(2 * t.CKPrice, 4), t.RelatedOrderNo, t.OrderSerialNo
    FROM SCTakeMaterialDetail t WHERE t.OrderNo = take AND t.SerialNo = 1;
    UPDATE SCReturnMaterial SET CKAmount = (SELECT sum(CKAmount) FROM SCReturnMaterialDetail WHERE OrderNo = back)
    WHERE OrderNo = back;
    PERFORM pg_temp.queue('SCReturnMaterial', back);

    -- Received whole, which completes the order at the receipt's audit
    -- (after the issue and return, which need it open): the sets consume
    -- what was issued and not returned.
    INSERT INTO SCInStoreOrder (OrderNo, OrderDate, Operator, Memo, StoreNo, DepartmentNo, EmployeeNo, GoodsNo,
                                GoodsName, Model, BaseUnit, ManuOrderNo, Quantity, ManuQuantity, CKAmount, CKPrice)
    SELECT rcpt, pg_temp.d(5), '系统管理员', '礼盒验收入库', W1, dept, emp, m.GoodsNo, g.GoodsName, g.Model,
           g.BaseUnit, ord, m.Quantity, m.Quantity, 0, 0
    FROM SCManuOrder m JOIN JBGoods g ON g.GoodsNo = m.GoodsNo WHERE m.OrderNo = ord;
    INSERT INTO SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, Unit,
                                      MixUnit, UnitRate, UnitQuantity, Quantity, CKPrice, CKAmount, TakeQuantity,
                                      UsedQty, RelateOrderNo, OrderSerialNo)
    SELECT rcpt, d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.BaseUnit,
           trim_scale(q.used)::text || g.BaseUnit, 1, q.used, q.used, g.CostPrice, round(q.used * g.CostPrice, 4),
           q.taken, 0, d.OrderNo, d.SerialNo
    FROM SCManuOrderDetail d JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
    CROSS JOIN LATERAL (
        SELECT coalesce((SELECT sum(t.Quantity) FROM SCTakeMaterialDetail t
                         WHERE t.RelatedOrderNo = d.OrderNo AND t.OrderSerialNo = d.SerialNo), 0)
               - coalesce((SELECT sum(r.Quantity) FROM SCReturnMaterialDetail r
                           WHERE r.RelatedOrderNo = d.OrderNo AND r.OrderSerialNo = d.SerialNo), 0) AS taken) t0
    CROSS JOIN LATERAL (SELECT t0.taken, t0.taken AS used) q
    WHERE d.OrderNo = ord;
    UPDATE SCInStoreOrder h SET CKAmount = t.ck, CKPrice = round(t.ck / h.Quantity, 6)
    FROM (SELECT sum(CKAmount) ck FROM SCInStoreOrderDetail WHERE OrderNo = rcpt) t WHERE h.OrderNo = rcpt;
    PERFORM pg_temp.queue('SCInStoreOrder', rcpt);
END $$;
