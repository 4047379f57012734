-- Stock ledger summary (仓库出入库汇总表) of one period over every warehouse,
-- written without the program's query, for the window's query without
-- filters: per goods that has any audited movement before the period's end,
-- in goods-code order, its stock and cost amount before the period, what
-- came in by purchase (receipts less purchase returns, at their amount
-- without tax), what came in otherwise, what went out by sale (deliveries
-- less sales returns, at cost), what went out otherwise, and the stock and
-- amount after it.
-- Movements (audited documents, each line at its cost amount unless said):
-- opening stock in; transfers in and out; other receipts in, other issues
-- out; losses out; assembly: the product in, its components out; teardown:
-- the product out, its parts in; stocktakes: a gain in, a loss out;
-- material issues out, material returns in; finished-goods receipts: the
-- product in.
-- Parameters, each replaced by a quoted literal:
-- ${begin} the first day,
-- ${endnext} the day after the last.
-- Reads only: no locks, no refusals. Each document kind is summed per goods
-- on its own: its headers (a few thousand) hashed once, its lines matched to
-- them and folded into a few rows per goods, so no line is sorted; keys are
-- compared as plain text (byte-wise): lines carry each key as its header and
-- goods rows hold it; the 20,000 result rows are then put in code order.
-- The planner may share the reading of the lines among parallel workers, as
-- it may for the window's query.
WITH big (goods, cls, q, a) AS (
    -- Purchases and sales, the bulk of the lines: summed per goods and class
    -- of their header (cls: 0 purchase before the period, 1 purchase in it,
    -- +2 a purchase return; 4 to 7 the same for sales), so each line costs
    -- one look-up of its header and two additions.
    SELECT d.GoodsNo::text, h.cls, sum(d.Quantity), sum(d.BuyAmount)
    FROM (SELECT OrderNo::text AS no, CASE WHEN OrderDate >= ${begin} THEN 1 ELSE 0 END
                                      + CASE WHEN InOutTypeNo = 2 THEN 2 ELSE 0 END AS cls
          FROM CKJHCheck WHERE CheckFlag = 1 AND OrderDate < ${endnext}) h
    JOIN CKJHCheckDetail d ON d.OrderNo::text = h.no
    GROUP BY 1, 2
    UNION ALL
    SELECT d.GoodsNo::text, 4 + h.cls, sum(d.Quantity), sum(d.CKAmount)
    FROM (SELECT OrderNo::text AS no, CASE WHEN OrderDate >= ${begin} THEN 1 ELSE 0 END
                                      + CASE WHEN InOutTypeNo = 2 THEN 2 ELSE 0 END AS cls
          FROM CKXSCheck WHERE CheckFlag = 1 AND OrderDate < ${endnext}) h
    JOIN CKXSCheckDetail d ON d.OrderNo::text = h.no
    GROUP BY 1, 2
), per (goods, pq, pa, bq, ba, nbq, nba, sq, sa, nsq, nsa) AS (
    SELECT goods,
           sum(CASE cls WHEN 0 THEN q WHEN 2 THEN -q WHEN 4 THEN -q WHEN 6 THEN q END),
           sum(CASE cls WHEN 0 THEN a WHEN 2 THEN -a WHEN 4 THEN -a WHEN 6 THEN a END),
           sum(CASE cls WHEN 1 THEN q WHEN 3 THEN -q END), sum(CASE cls WHEN 1 THEN a WHEN 3 THEN -a END),
           NULL::numeric, NULL::numeric,
           sum(CASE cls WHEN 5 THEN q WHEN 7 THEN -q END), sum(CASE cls WHEN 5 THEN a WHEN 7 THEN -a END),
           NULL::numeric, NULL::numeric
    FROM big GROUP BY goods
    UNION ALL
    -- Every other movement, signed: +1 in, -1 out.
    SELECT m.goods,
           sum(m.dir * m.q) FILTER (WHERE m.d < ${begin}),
           sum(m.dir * m.a) FILTER (WHERE m.d < ${begin}),
           NULL, NULL,
           sum(m.q) FILTER (WHERE m.d >= ${begin} AND m.dir > 0),
           sum(m.a) FILTER (WHERE m.d >= ${begin} AND m.dir > 0),
           NULL, NULL,
           sum(m.q) FILTER (WHERE m.d >= ${begin} AND m.dir < 0),
           sum(m.a) FILTER (WHERE m.d >= ${begin} AND m.dir < 0)
    FROM (
        SELECT d.GoodsNo::text AS goods, h.OrderDate AS d, 1 AS dir, d.Quantity AS q, d.CKAmount AS a
        FROM CKInitStore h JOIN CKInitStoreDetail d ON d.OrderNo::text = h.OrderNo::text
        WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext}
        UNION ALL
        SELECT d.GoodsNo::text, h.OrderDate, x.dir, d.Quantity, d.CKAmount
        FROM CKMove h JOIN CKMoveDetail d ON d.OrderNo::text = h.OrderNo::text CROSS JOIN (VALUES (1), (-1)) x (dir)
        WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext}
        UNION ALL
        SELECT d.GoodsNo::text, h.OrderDate, CASE WHEN h.InOutFlag = 1 THEN -1 ELSE 1 END, d.Quantity, d.CKAmount
        FROM CKOtherInOut h JOIN CKOtherInOutDetail d ON d.OrderNo::text = h.OrderNo::text
        WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext}
        UNION ALL
        SELECT d.GoodsNo::text, h.OrderDate, -1, d.Quantity, d.CKAmount
        FROM CKLose h JOIN CKLoseDetail d ON d.OrderNo::text = h.OrderNo::text
        WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext}
        UNION ALL
        SELECT h.GoodsNo::text, h.OrderDate, 1, h.Quantity, h.CKAmount
        FROM CKCombine h WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext}
        UNION ALL
        SELECT d.GoodsNo::text, h.OrderDate, -1, d.Quantity, d.CKAmount
        FROM CKCombine h JOIN CKCombineDetail d ON d.OrderNo::text = h.OrderNo::text
        WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext}
        UNION ALL
        SELECT h.GoodsNo::text, h.OrderDate, -1, h.Quantity, h.CKAmount
        FROM CKDepart h WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext}
        UNION ALL
        SELECT d.GoodsNo::text, h.OrderDate, 1, d.Quantity, d.CKAmount
        FROM CKDepart h JOIN CKDepartDetail d ON d.OrderNo::text = h.OrderNo::text
        WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext}
        UNION ALL
        SELECT d.GoodsNo::text, h.OrderDate, CASE WHEN d.Quantity < 0 THEN -1 ELSE 1 END, abs(d.Quantity),
               CASE WHEN d.Quantity < 0 THEN -d.CKAmount ELSE d.CKAmount END
        FROM CKCheck h JOIN CKCheckDetail d ON d.OrderNo::text = h.OrderNo::text
        WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext} AND d.Quantity <> 0
        UNION ALL
        SELECT d.GoodsNo::text, h.OrderDate, CASE WHEN d.Quantity < 0 THEN -1 ELSE 1 END, abs(d.Quantity),
               CASE WHEN d.Quantity < 0 THEN -d.CKAmount ELSE d.CKAmount END
        FROM CKWholeCheck h JOIN CKWholeCheckDetail d ON d.OrderNo::text = h.OrderNo::text
        WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext} AND d.Quantity <> 0
        UNION ALL
        SELECT d.GoodsNo::text, h.OrderDate, -1, d.Quantity, d.CKAmount
        FROM SCTakeMaterial h JOIN SCTakeMaterialDetail d ON d.OrderNo::text = h.OrderNo::text
        WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext}
        UNION ALL
        SELECT d.GoodsNo::text, h.OrderDate, 1, d.Quantity, d.CKAmount
        FROM SCReturnMaterial h JOIN SCReturnMaterialDetail d ON d.OrderNo::text = h.OrderNo::text
        WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext}
        UNION ALL
        SELECT h.GoodsNo::text, h.OrderDate, 1, h.Quantity, h.CKAmount
        FROM SCInStoreOrder h WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext}
    ) m
    GROUP BY 1
), s AS (
    SELECT goods,
           coalesce(sum(pq), 0) AS pq, coalesce(sum(pa), 0) AS pa, coalesce(sum(bq), 0) AS bq, coalesce(sum(ba), 0) AS ba,
           coalesce(sum(nbq), 0) AS nbq, coalesce(sum(nba), 0) AS nba, coalesce(sum(sq), 0) AS sq,
           coalesce(sum(sa), 0) AS sa, coalesce(sum(nsq), 0) AS nsq, coalesce(sum(nsa), 0) AS nsa
    FROM per GROUP BY goods
)
SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit,
       s.pq AS BeginQuantity, s.pa AS BeginAmount, s.bq AS TBuyQuantity, s.ba AS TBuyAmount,
       s.nbq AS TNotBuyQuantity, s.nba AS TNotBuyAmount, s.sq AS TSaleQuantity, s.sa AS TSaleAmount,
       s.nsq AS TNotSaleQuantity, s.nsa AS TNotSaleAmount,
       s.pq + s.bq + s.nbq - s.sq - s.nsq AS EndQuantity, s.pa + s.ba + s.nba - s.sa - s.nsa AS EndAmount
FROM JBGoods g
JOIN s ON s.goods = g.GoodsNo::text
ORDER BY g.GoodsCode
