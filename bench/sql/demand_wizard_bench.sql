-- The consolidation wizard's netting written by hand: every goods of the
-- sales-order lines open for planning, all of them ticked, the safety
-- stock considered. It leaves the same SCMrpPlanBala rows as the wizard's
-- run (under the run key 'hand-written'), in its order: per goods the
-- opening row (its stock in the planning warehouses), then each dated
-- movement in order (by day, receipts before demands, by number), a
-- suggestion before each one that takes the balance above the safety stock
-- below zero, lifting it back to zero. The balance is walked with window
-- functions in numeric: with B the running sum of the movements from the
-- opening less the safety stock and F its running minimum (never above 0),
-- a movement needs F before it less F after it. The open documents are
-- read whole; lines are joined to their headers, grouped by goods and
-- number and ordered by them as plain text, byte by byte (the keys as the
-- program wrote them). The planned goods and their openings are one
-- grouping of the assembled goods, the open lines' goods and the stock
-- rows, whatever the planner knows of the tables. Every join meets
-- thousands of rows on both sides, so no nested loop: on a shop never
-- analyzed the planner guessed one planned goods and walked every movement
-- once per goods (minutes). Writes nothing else and locks nothing: the
-- run's rows are its own. No JIT: compiling the statement costs more than
-- it saves.
BEGIN;
SET LOCAL enable_nestloop = off;
SET LOCAL jit = off;
WITH sales AS MATERIALIZED (
    SELECT CAST(d.GoodsNo AS text) AS goods, CAST(h.OrderNo AS text) AS no, coalesce(h.DeliveryDate, h.OrderDate) AS day,
           coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0) AS qty, coalesce(d.PlanFlag, 0) <> 1 AS open
    FROM XSOrderDetail d JOIN XSOrder h ON CAST(h.OrderNo AS text) = CAST(d.OrderNo AS text)
    WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) <> 1 AND coalesce(h.FinishFlag, 0) <> 1
      AND coalesce(h.RedFlag, 0) <> 1 AND coalesce(h.HasRed, 0) <> 1
      AND coalesce(d.Quantity, 0) - coalesce(d.OutStoreQty, 0) > 0
), opening AS MATERIALIZED (
    SELECT x.goods, min(x.GoodsNo) AS GoodsNo, sum(x.qty) AS qty, max(x.safety) AS safety
    FROM (SELECT CAST(j.GoodsNo AS text) AS goods, j.GoodsNo, 0 AS qty, coalesce(j.MinStorage, 0) AS safety,
                 1 AS assembled, 0 AS ordered
          FROM JBGoods j WHERE coalesce(j.CombineFlag, 0) = 1
          UNION ALL
          SELECT goods, NULL, 0, NULL, 0, 1 FROM sales WHERE open
          UNION ALL
          SELECT CAST(c.GoodsNo AS text), NULL, coalesce(c.Quantity, 0), NULL, 0, 0
          FROM CKCurrStore c JOIN JBStore b ON CAST(b.StoreNo AS text) = CAST(c.StoreNo AS text)
          WHERE coalesce(b.MrpFlag, 0) = 1) x
    GROUP BY x.goods HAVING max(x.assembled) = 1 AND max(x.ordered) = 1
), moves AS (
    SELECT goods, day, '销售订单' AS name, no, 1 AS inout, sum(qty) AS qty FROM sales GROUP BY goods, no, day
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), coalesce(o.BeginDate, o.OrderDate), '加工单用料', CAST(o.OrderNo AS text), 1,
           sum(coalesce(d.Quantity, 0) - coalesce(d.TakeQuantity, 0))
    FROM SCManuOrderDetail d JOIN SCManuOrder o ON CAST(o.OrderNo AS text) = CAST(d.OrderNo AS text)
    WHERE o.CheckFlag = 1 AND coalesce(o.InAllFlag, 0) <> 1 AND coalesce(d.Quantity, 0) - coalesce(d.TakeQuantity, 0) > 0
    GROUP BY 1, 2, 4
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), coalesce(h.DeliveryDate, h.OrderDate), '采购订单', CAST(h.OrderNo AS text), 0,
           sum(coalesce(d.Quantity, 0) - coalesce(d.InStoreQty, 0))
    FROM JHOrderDetail d JOIN JHOrder h ON CAST(h.OrderNo AS text) = CAST(d.OrderNo AS text)
    WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) <> 1 AND coalesce(h.FinishFlag, 0) <> 1
      AND coalesce(h.RedFlag, 0) <> 1 AND coalesce(h.HasRed, 0) <> 1 AND coalesce(d.Quantity, 0) - coalesce(d.InStoreQty, 0) > 0
    GROUP BY 1, 2, 4
    UNION ALL
    SELECT CAST(p.GoodsNo AS text), p.FinishDate, '主生产计划', CAST(p.OrderNo AS text), 0,
           coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0)
    FROM SCMPlan p
    WHERE coalesce(p.StopFlag, 0) <> 1 AND coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0) > 0
    UNION ALL
    SELECT CAST(o.GoodsNo AS text), coalesce(o.EndDate, o.OrderDate), '加工单', CAST(o.OrderNo AS text), 0,
           coalesce(o.Quantity, 0) - coalesce(o.InStoreQty, 0)
    FROM SCManuOrder o
    WHERE o.CheckFlag = 1 AND coalesce(o.InAllFlag, 0) <> 1 AND coalesce(o.Quantity, 0) - coalesce(o.InStoreQty, 0) > 0
), walked AS (
    SELECT m.*, o.GoodsNo, row_number() OVER w AS k,
           o.qty - o.safety + sum(CASE WHEN m.inout = 0 THEN m.qty ELSE -m.qty END) OVER w AS balance
    FROM moves m JOIN opening o ON o.goods = m.goods
    WINDOW w AS (PARTITION BY m.goods ORDER BY m.day, m.inout, m.no ROWS UNBOUNDED PRECEDING)
), lifted AS MATERIALIZED (
    SELECT f.*, coalesce(lag(f.floor) OVER (PARTITION BY f.goods ORDER BY f.k), 0) - f.floor AS shortfall
    FROM (SELECT w.*, least(0, min(w.balance) OVER (PARTITION BY w.goods ORDER BY w.k)) AS floor FROM walked w) f
)
INSERT INTO SCMrpPlanBala (RunKey, GoodsNo, WorkDate, OrderName, OrderNo, IsZhengHe, InOutFlag, Quantity, IsSafe)
SELECT 'hand-written', r.GoodsNo, r.day, r.name, r.no, 0, r.inout, r.qty, 1
FROM (SELECT o.goods, o.GoodsNo, localtimestamp(3) AS day, '期初库存' AS name, '' AS no, 0 AS inout, o.qty, 0 AS k, 0 AS part
      FROM opening o
      UNION ALL
      SELECT l.goods, l.GoodsNo, l.day - interval '1 day', '建议生产', '', 0, l.shortfall, l.k, 0
      FROM lifted l WHERE l.shortfall > 0
      UNION ALL
      SELECT l.goods, l.GoodsNo, l.day, l.name, l.no, l.inout, l.qty, l.k, 1 FROM lifted l) r
ORDER BY r.goods, r.k, r.part;
COMMIT;
