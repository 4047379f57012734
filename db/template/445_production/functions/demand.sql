-- Demand planning. The movements of a goods and their labels are decided
-- here once: P_MrpCalSCPlan hands them to the netting, the netting stores
-- them in SCMrpPlanBala under the same labels, and P_GetTSStoreQty sums
-- those labels for the stock forecast.
--   销售订单    undelivered remainder of audited open sales-order lines,
--               by delivery date; demand (InOutFlag 1)
--   加工单用料  material of audited unfinished manufacturing orders not yet
--               taken, by the order's start date; demand
--   采购订单    unreceived remainder of audited open purchase orders, by
--               delivery date; receipt (InOutFlag 0)
--   主生产计划  stored plans' remainder not yet in manufacturing orders
--               (stopped ones aside, audited or not), by finish date; receipt
--   加工单      audited unfinished manufacturing orders' product not yet
--               received, by end date; receipt
--   建议生产    a suggestion of the netting; receipt

-- Sales-order lines open for planning: audited, not stopped, finished or
-- reversed, something left to deliver, of goods that are assembled, not
-- yet planned, delivered between the two days; order number and goods code
-- filter when not empty.
CREATE FUNCTION P_AutoCreatePlan(FromDay timestamp, ToDay timestamp, OrderFilter citext, CodeFilter citext)
RETURNS TABLE (btSelect boolean, OrderDate timestamp(3), DeliveryDate timestamp(3), OrderNo citext,
               SerialNo integer, GoodsNo citext, GoodsCode citext, GoodsName citext, Model citext, BaseUnit citext,
               Quantity double precision, PQuantity double precision, FinishDate timestamp(3))
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT false, h.OrderDate, coalesce(h.DeliveryDate, h.OrderDate), d.OrderNo, d.SerialNo, d.GoodsNo, g.GoodsCode,
           g.GoodsName, g.Model, g.BaseUnit, CAST(d.Quantity AS double precision),
           CAST(coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0) AS double precision),
           coalesce(h.DeliveryDate, h.OrderDate)
    FROM XSOrderDetail d
    JOIN XSOrder h ON h.OrderNo = d.OrderNo
    JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
    WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) = 0 AND coalesce(h.FinishFlag, 0) = 0
      AND coalesce(h.RedFlag, 0) = 0 AND coalesce(h.HasRed, 0) = 0
      AND coalesce(d.PlanFlag, 0) = 0 AND coalesce(g.CombineFlag, 0) = 1
      AND coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0) > 0
      AND coalesce(h.DeliveryDate, h.OrderDate) >= CAST(P_AutoCreatePlan.FromDay AS date)
      AND coalesce(h.DeliveryDate, h.OrderDate) < CAST(P_AutoCreatePlan.ToDay AS date) + 1
      AND (coalesce(P_AutoCreatePlan.OrderFilter, '') = '' OR d.OrderNo = P_AutoCreatePlan.OrderFilter)
      AND (coalesce(P_AutoCreatePlan.CodeFilter, '') = '' OR g.GoodsCode = P_AutoCreatePlan.CodeFilter)
    ORDER BY coalesce(h.DeliveryDate, h.OrderDate), d.OrderNo, d.SerialNo;
END $$;

-- The dated movements of every goods of Goods in the order the netting
-- runs over them: by day, receipts of a day before its demands (the goods
-- mixed; each goods' own rows are in its order). One statement for any
-- number of goods: the open documents are read whole and kept by a hash of
-- the goods, and the flags are tested as "not 1", which the planner
-- estimates as most rows (a test "= 0" on a coalesce it takes for a few).
-- Lines are summed and rows ordered on the lowered keys (KeyText), each
-- lowered once, not at every comparison of a sort (a third of the time
-- for 20,000 lines); a group's document number is its header's.
-- The demand of the sales orders that run RunKey leaves out
-- (SCMrpOrder_Temp) is not there. A plan is a planned receipt from the
-- moment it is stored, audited or not, until it is stopped, so a run right
-- after a confirmation does not suggest the same shortfall again.
-- Each row comes under the key of Goods that names its goods, as given
-- (the first of keys naming one goods), whatever case the documents wrote
-- it in: the caller matches rows by that key as it is, never by lowering
-- keys itself.
CREATE FUNCTION P_MrpCalSCPlanGoods(Goods citext[], RunKey citext DEFAULT NULL)
RETURNS TABLE (GoodsNo citext, WorkDate timestamp(3), OrderName citext, OrderNo citext, InOutFlag integer,
               Quantity numeric)
LANGUAGE sql STABLE AS $$
    WITH g AS MATERIALIZED (
        SELECT DISTINCT ON (KeyText(v)) v, KeyText(v) AS k FROM unnest(Goods) WITH ORDINALITY AS u(v, n)
        ORDER BY KeyText(v), n)
    SELECT g.v, m.WorkDate, CAST(m.OrderName AS citext), m.OrderNo, m.InOutFlag, m.Quantity
    FROM (
        SELECT min(d.GoodsNo) AS GoodsNo, coalesce(h.DeliveryDate, h.OrderDate) AS WorkDate, '销售订单' AS OrderName,
               min(h.OrderNo) AS OrderNo, 1 AS InOutFlag,
               sum(coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0)) AS Quantity
        FROM XSOrderDetail d JOIN XSOrder h ON h.OrderNo = d.OrderNo
        WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) <> 1
          AND coalesce(h.FinishFlag, 0) <> 1 AND coalesce(h.RedFlag, 0) <> 1 AND coalesce(h.HasRed, 0) <> 1
          AND coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0) > 0
          AND NOT EXISTS (SELECT 1 FROM SCMrpOrder_Temp x WHERE x.RunKey = P_MrpCalSCPlanGoods.RunKey
                                                             AND x.OrderNo = h.OrderNo)
        GROUP BY KeyText(d.GoodsNo), KeyText(h.OrderNo), coalesce(h.DeliveryDate, h.OrderDate)
        UNION ALL
        SELECT min(d.GoodsNo), coalesce(o.BeginDate, o.OrderDate), '加工单用料', min(o.OrderNo), 1,
               sum(coalesce(d.Quantity, 0) - coalesce(d.TakeQuantity, 0))
        FROM SCManuOrderDetail d JOIN SCManuOrder o ON o.OrderNo = d.OrderNo
        WHERE o.CheckFlag = 1 AND coalesce(o.InAllFlag, 0) <> 1
          AND coalesce(d.Quantity, 0) - coalesce(d.TakeQuantity, 0) > 0
        GROUP BY KeyText(d.GoodsNo), KeyText(o.OrderNo), coalesce(o.BeginDate, o.OrderDate)
        UNION ALL
        SELECT min(d.GoodsNo), coalesce(h.DeliveryDate, h.OrderDate), '采购订单', min(h.OrderNo), 0,
               sum(coalesce(d.Quantity, 0) - coalesce(d.InStoreQty, 0))
        FROM JHOrderDetail d JOIN JHOrder h ON h.OrderNo = d.OrderNo
        WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) <> 1
          AND coalesce(h.FinishFlag, 0) <> 1 AND coalesce(h.RedFlag, 0) <> 1 AND coalesce(h.HasRed, 0) <> 1
          AND coalesce(d.Quantity, 0) - coalesce(d.InStoreQty, 0) > 0
        GROUP BY KeyText(d.GoodsNo), KeyText(h.OrderNo), coalesce(h.DeliveryDate, h.OrderDate)
        UNION ALL
        SELECT p.GoodsNo, p.FinishDate, '主生产计划', p.OrderNo, 0, coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0)
        FROM SCMPlan p
        WHERE coalesce(p.StopFlag, 0) <> 1
          AND coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0) > 0
        UNION ALL
        SELECT o.GoodsNo, coalesce(o.EndDate, o.OrderDate), '加工单', o.OrderNo, 0,
               coalesce(o.Quantity, 0) - coalesce(o.InStoreQty, 0)
        FROM SCManuOrder o
        WHERE o.CheckFlag = 1 AND coalesce(o.InAllFlag, 0) <> 1
          AND coalesce(o.Quantity, 0) - coalesce(o.InStoreQty, 0) > 0
    ) m
    JOIN g ON g.k = KeyText(m.GoodsNo)
    ORDER BY m.WorkDate, m.InOutFlag, KeyText(m.OrderNo);
$$;

-- The dated movements of one goods, as P_MrpCalSCPlanGoods gives them.
CREATE FUNCTION P_MrpCalSCPlan(GoodsNo citext, RunKey citext DEFAULT NULL)
RETURNS TABLE (WorkDate timestamp(3), OrderName citext, OrderNo citext, InOutFlag integer, Quantity double precision)
LANGUAGE sql STABLE AS $$
    SELECT m.WorkDate, m.OrderName, m.OrderNo, m.InOutFlag, CAST(m.Quantity AS double precision)
    FROM P_MrpCalSCPlanGoods(ARRAY[GoodsNo], RunKey) m
    ORDER BY m.WorkDate, m.InOutFlag, KeyText(m.OrderNo);
$$;

-- The plans an MRP run is offered: audited, not stopped, with a quantity
-- not yet in production (the quantity shown).
CREATE FUNCTION P_MrpPlanORder()
RETURNS TABLE (btSelect boolean, PlanDate timestamp(3), FinishDate timestamp(3), OrderNo citext, GoodsNo citext,
               GoodsCode citext, GoodsName citext, Model citext, BaseUnit citext, Quantity double precision)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT false, p.OrderDate, p.FinishDate, p.OrderNo, p.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit,
           CAST(coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0) AS double precision)
    FROM SCMPlan p LEFT JOIN JBGoods g ON g.GoodsNo = p.GoodsNo
    WHERE p.CheckFlag = 1 AND coalesce(p.StopFlag, 0) = 0
      AND coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0) > 0
    ORDER BY p.FinishDate, p.OrderNo;
END $$;

-- The planning rows of one goods dated within a period (calendar days,
-- both ends included), summed by label: always one row. IsZhengHe 1 reads
-- the confirmed rows; 0 the trial rows of run RunKey (every trial row when
-- no run is named).
CREATE FUNCTION P_GetTSStoreQty(GoodsNo citext, BeginDate timestamp, EndDate timestamp, IsZhengHe integer,
                                RunKey citext DEFAULT NULL)
RETURNS TABLE (OrderNeedQty numeric, OtherNeedQty numeric, PlanReciveQty numeric, SCQty numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT coalesce(sum(b.Quantity) FILTER (WHERE b.OrderName = '销售订单'), 0),
           coalesce(sum(b.Quantity) FILTER (WHERE b.OrderName = '加工单用料'), 0),
           coalesce(sum(b.Quantity) FILTER (WHERE b.OrderName IN ('采购订单', '主生产计划', '加工单')), 0),
           coalesce(sum(b.Quantity) FILTER (WHERE b.OrderName = '建议生产'), 0)
    FROM SCMrpPlanBala b
    WHERE b.GoodsNo = P_GetTSStoreQty.GoodsNo
      AND coalesce(b.IsZhengHe, 0) = P_GetTSStoreQty.IsZhengHe
      AND (P_GetTSStoreQty.IsZhengHe <> 0 OR P_GetTSStoreQty.RunKey IS NULL
           OR KeyText(b.RunKey) = KeyText(P_GetTSStoreQty.RunKey))
      AND b.WorkDate >= CAST(P_GetTSStoreQty.BeginDate AS date)
      AND b.WorkDate < CAST(P_GetTSStoreQty.EndDate AS date) + 1;
END $$;
