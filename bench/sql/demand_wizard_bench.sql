-- The consolidation wizard's netting written by hand: every goods of the
-- sales-order lines open for planning, all of them ticked, the safety
-- stock considered. It leaves the same SCMrpPlanBala rows as the wizard's
-- run (under the run key 'hand-written'): per goods the opening row, then
-- each dated movement in order, a suggestion before each one that takes
-- the balance above the safety stock below zero, lifting it back to zero.
-- The balance is walked with window functions, in numeric: with B the
-- running sum of the movements from the opening less the safety stock and
-- F its running minimum (never above 0), a movement needs F before it less
-- F after it. The open documents are read whole and joined to the goods'
-- openings; flags are tested as "not 1", which the planner estimates well.
DELETE FROM SCMrpPlanBala WHERE RunKey = 'hand-written';
WITH goods AS (
    SELECT DISTINCT d.GoodsNo
    FROM XSOrderDetail d
    JOIN XSOrder h ON h.OrderNo = d.OrderNo
    JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
    WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) <> 1 AND coalesce(h.FinishFlag, 0) <> 1
      AND coalesce(h.RedFlag, 0) <> 1 AND coalesce(h.HasRed, 0) <> 1 AND coalesce(d.PlanFlag, 0) <> 1
      AND coalesce(g.CombineFlag, 0) = 1 AND coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0) > 0
), opening AS (
    SELECT g.GoodsNo, coalesce(s.Quantity, 0) AS Quantity, coalesce(j.MinStorage, 0) AS Safety
    FROM goods g
    JOIN JBGoods j ON j.GoodsNo = g.GoodsNo
    LEFT JOIN (SELECT c.GoodsNo, sum(c.Quantity) AS Quantity
               FROM CKCurrStore c JOIN JBStore b ON b.StoreNo = c.StoreNo
               WHERE coalesce(b.MrpFlag, 0) = 1 GROUP BY c.GoodsNo) s ON s.GoodsNo = g.GoodsNo
), moves AS (
    SELECT d.GoodsNo, coalesce(h.DeliveryDate, h.OrderDate) AS WorkDate, '销售订单' AS OrderName, h.OrderNo,
           1 AS InOutFlag, sum(d.Quantity - coalesce(d.OutStoreQty, 0)) AS Quantity
    FROM XSOrderDetail d JOIN XSOrder h ON h.OrderNo = d.OrderNo
    WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) <> 1 AND coalesce(h.FinishFlag, 0) <> 1
      AND coalesce(h.RedFlag, 0) <> 1 AND coalesce(h.HasRed, 0) <> 1
      AND d.Quantity - coalesce(d.OutStoreQty, 0) > 0
    GROUP BY 1, 2, 4
    UNION ALL
    SELECT d.GoodsNo, coalesce(o.BeginDate, o.OrderDate), '加工单用料', o.OrderNo, 1,
           sum(d.Quantity - coalesce(d.TakeQuantity, 0))
    FROM SCManuOrderDetail d JOIN SCManuOrder o ON o.OrderNo = d.OrderNo
    WHERE o.CheckFlag = 1 AND coalesce(o.InAllFlag, 0) <> 1 AND d.Quantity - coalesce(d.TakeQuantity, 0) > 0
    GROUP BY 1, 2, 4
    UNION ALL
    SELECT d.GoodsNo, coalesce(h.DeliveryDate, h.OrderDate), '采购订单', h.OrderNo, 0,
           sum(d.Quantity - coalesce(d.InStoreQty, 0))
    FROM JHOrderDetail d JOIN JHOrder h ON h.OrderNo = d.OrderNo
    WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) <> 1 AND coalesce(h.FinishFlag, 0) <> 1
      AND coalesce(h.RedFlag, 0) <> 1 AND coalesce(h.HasRed, 0) <> 1 AND d.Quantity - coalesce(d.InStoreQty, 0) > 0
    GROUP BY 1, 2, 4
    UNION ALL
    SELECT p.GoodsNo, p.FinishDate, '主生产计划', p.OrderNo, 0, p.Quantity - coalesce(p.ManuQuantity, 0)
    FROM SCMPlan p
    WHERE coalesce(p.StopFlag, 0) <> 1 AND p.Quantity - coalesce(p.ManuQuantity, 0) > 0
    UNION ALL
    SELECT o.GoodsNo, coalesce(o.EndDate, o.OrderDate), '加工单', o.OrderNo, 0, o.Quantity - coalesce(o.InStoreQty, 0)
    FROM SCManuOrder o
    WHERE o.CheckFlag = 1 AND coalesce(o.InAllFlag, 0) <> 1 AND o.Quantity - coalesce(o.InStoreQty, 0) > 0
), walked AS (
    SELECT m.*, row_number() OVER w AS k,
           o.Quantity - o.Safety + sum(CASE WHEN m.InOutFlag = 0 THEN m.Quantity ELSE -m.Quantity END) OVER w AS Balance
    FROM moves m JOIN opening o ON o.GoodsNo = m.GoodsNo
    WINDOW w AS (PARTITION BY m.GoodsNo ORDER BY m.WorkDate, m.InOutFlag, m.OrderNo ROWS UNBOUNDED PRECEDING)
), floored AS (
    SELECT w.*, least(0, min(w.Balance) OVER (PARTITION BY w.GoodsNo ORDER BY w.k)) AS Floor FROM walked w
), lifted AS (
    SELECT f.*, coalesce(lag(f.Floor) OVER (PARTITION BY f.GoodsNo ORDER BY f.k), 0) - f.Floor AS Shortfall
    FROM floored f
)
INSERT INTO SCMrpPlanBala (RunKey, GoodsNo, WorkDate, OrderName, OrderNo, IsZhengHe, InOutFlag, Quantity, IsSafe)
SELECT 'hand-written', r.GoodsNo, r.WorkDate, r.OrderName, r.OrderNo, 0, r.InOutFlag, r.Quantity, 1
FROM (SELECT o.GoodsNo, localtimestamp(3) AS WorkDate, '期初库存' AS OrderName, '' AS OrderNo, 0 AS InOutFlag,
             o.Quantity, 0 AS k, 0 AS part
      FROM opening o
      UNION ALL
      SELECT l.GoodsNo, l.WorkDate - interval '1 day', '建议生产', '', 0, l.Shortfall, l.k, 0
      FROM lifted l WHERE l.Shortfall > 0
      UNION ALL
      SELECT l.GoodsNo, l.WorkDate, l.OrderName, l.OrderNo, l.InOutFlag, l.Quantity, l.k, 1 FROM lifted l) r
ORDER BY r.GoodsNo, r.k, r.part;
