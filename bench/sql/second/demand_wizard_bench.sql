-- The demand consolidation wizard's step to its suggestions (销售订单需求整合,
-- "下一步" with every sales-order line ticked and the safety stock
-- considered), written without the program's SQL: for every goods of the
-- open sales-order lines it offers (audited orders not stopped, finished or
-- reversed, lines not yet planned and still to deliver, goods that can be
-- assembled) the run's rows are written under the run key 'hand-written':
-- the opening row "期初库存" (its stock in the planning warehouses, now),
-- each dated movement in date order, receipts before demands on one day -
-- open purchase-order lines "采购订单" (to receive, by delivery date), plans
-- not stopped "主生产计划" (still to manufacture, by finish date),
-- manufacturing orders not completed "加工单" (to receive, by finish date) in;
-- open sales-order lines "销售订单" (to deliver, by delivery date), the
-- materials of those manufacturing orders "加工单用料" (still to issue, by
-- start date) out - and a suggestion "建议生产", dated the day before, for
-- each movement that takes the balance over the safety stock below zero, by
-- the shortfall, the balance then starting again from zero.
-- The balance is computed set-based: with S the running sum of the opening
-- stock less the safety stock and the movements, the production suggested
-- up to a movement is the deepest dip of S so far below zero, and each
-- suggestion the growth of that.
-- No parameters: the benchmark's choices (every line ticked, the safety
-- stock considered) are written in; the caller clears the rows of an earlier
-- run under 'hand-written' beforehand, untimed, as the wizard's cancel clears
-- its own.
-- Reads the documents without locks (the wizard locks nothing; the rows are
-- the run's own); no refusals.
-- Keys are compared as plain text (byte-wise): lines carry each key as the
-- goods and header rows hold it. The tables may never have been analyzed: a
-- nested loop planned on a guess of one row would compare every line with
-- every header, so the transaction plans without them and without
-- merge joins, which sort both sides (and without compiling its statement).
BEGIN;
SET LOCAL enable_nestloop = off;
SET LOCAL enable_mergejoin = off;
SET LOCAL jit = off;
WITH goods AS MATERIALIZED (
    SELECT DISTINCT d.GoodsNo::text AS goods
    FROM XSOrder h
    JOIN XSOrderDetail d ON d.OrderNo::text = h.OrderNo::text
    JOIN JBGoods g ON g.GoodsNo::text = d.GoodsNo::text
    WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) = 0 AND coalesce(h.FinishFlag, 0) = 0
      AND coalesce(h.RedFlag, 0) = 0 AND coalesce(h.HasRed, 0) = 0 AND coalesce(d.PlanFlag, 0) = 0
      AND coalesce(g.CombineFlag, 0) = 1 AND d.Quantity - coalesce(d.OutStoreQty, 0) > 0
), opening AS MATERIALIZED (
    SELECT x.goods, coalesce(s.q, 0) AS q, coalesce(g.MinStorage, 0) AS safety
    FROM goods x
    JOIN JBGoods g ON g.GoodsNo::text = x.goods
    LEFT JOIN (SELECT c.GoodsNo::text AS goods, sum(c.Quantity) AS q
               FROM CKCurrStore c JOIN JBStore st ON st.StoreNo::text = c.StoreNo::text
               WHERE coalesce(st.MrpFlag, 0) = 1 GROUP BY 1) s ON s.goods = x.goods
), mv (goods, d, name, no, flag, q) AS (
    SELECT d.GoodsNo::text, h.DeliveryDate, '销售订单', h.OrderNo, 1, d.Quantity - coalesce(d.OutStoreQty, 0)
    FROM XSOrder h JOIN XSOrderDetail d ON d.OrderNo::text = h.OrderNo::text
    WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) = 0 AND coalesce(h.FinishFlag, 0) = 0
      AND coalesce(h.RedFlag, 0) = 0 AND coalesce(h.HasRed, 0) = 0 AND d.Quantity - coalesce(d.OutStoreQty, 0) > 0
      AND d.GoodsNo::text IN (SELECT goods FROM goods)
    UNION ALL
    SELECT d.GoodsNo::text, h.DeliveryDate, '采购订单', h.OrderNo, 0, d.Quantity - coalesce(d.InStoreQty, 0)
    FROM JHOrder h JOIN JHOrderDetail d ON d.OrderNo::text = h.OrderNo::text
    WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) = 0 AND coalesce(h.FinishFlag, 0) = 0
      AND coalesce(h.RedFlag, 0) = 0 AND coalesce(h.HasRed, 0) = 0 AND d.Quantity - coalesce(d.InStoreQty, 0) > 0
      AND d.GoodsNo::text IN (SELECT goods FROM goods)
    UNION ALL
    SELECT p.GoodsNo::text, p.FinishDate, '主生产计划', p.OrderNo, 0, p.Quantity - coalesce(p.ManuQuantity, 0)
    FROM SCMPlan p
    WHERE coalesce(p.StopFlag, 0) = 0 AND p.Quantity - coalesce(p.ManuQuantity, 0) > 0
      AND p.GoodsNo::text IN (SELECT goods FROM goods)
    UNION ALL
    SELECT m.GoodsNo::text, m.EndDate, '加工单', m.OrderNo, 0, m.Quantity - coalesce(m.InStoreQty, 0)
    FROM SCManuOrder m
    WHERE m.CheckFlag = 1 AND coalesce(m.InAllFlag, 0) = 0 AND m.Quantity - coalesce(m.InStoreQty, 0) > 0
      AND m.GoodsNo::text IN (SELECT goods FROM goods)
    UNION ALL
    SELECT d.GoodsNo::text, m.BeginDate, '加工单用料', m.OrderNo, 1, d.Quantity - coalesce(d.TakeQuantity, 0)
    FROM SCManuOrder m JOIN SCManuOrderDetail d ON d.OrderNo::text = m.OrderNo::text
    WHERE m.CheckFlag = 1 AND coalesce(m.InAllFlag, 0) = 0 AND d.Quantity - coalesce(d.TakeQuantity, 0) > 0
      AND d.GoodsNo::text IN (SELECT goods FROM goods)
), seqd AS (
    SELECT mv.*, o.q - o.safety + sum(CASE WHEN mv.flag = 0 THEN mv.q ELSE -mv.q END) OVER w AS s, row_number() OVER w AS seq
    FROM mv JOIN opening o ON o.goods = mv.goods
    WINDOW w AS (PARTITION BY mv.goods ORDER BY mv.d, mv.flag, mv.no::text, mv.name ROWS UNBOUNDED PRECEDING)
), made AS (
    -- What was suggested up to and including each movement.
    SELECT seqd.*, greatest(0, -min(s) OVER (PARTITION BY goods ORDER BY seq ROWS UNBOUNDED PRECEDING)) AS made
    FROM seqd
), steps AS (
    SELECT made.*, made - coalesce(lag(made) OVER (PARTITION BY goods ORDER BY seq), 0) AS suggested FROM made
)
INSERT INTO SCMrpPlanBala (RunKey, GoodsNo, WorkDate, OrderName, OrderNo, IsZhengHe, InOutFlag, Quantity, IsSafe)
SELECT 'hand-written', r.goods, r.d, r.name, r.no, 0, r.flag, r.q, 1
FROM (
    SELECT goods, 0::bigint AS seq, 0 AS part, clock_timestamp()::timestamp(3) AS d, '期初库存' AS name, ''::citext AS no,
           0 AS flag, q
    FROM opening
    UNION ALL
    SELECT goods, seq, 1, d - INTERVAL '1 day', '建议生产', '', 0, suggested FROM steps WHERE suggested > 0
    UNION ALL
    SELECT goods, seq, 2, d, name, no, flag, q FROM steps
) r
ORDER BY r.goods, r.seq, r.part;
COMMIT;
