-- Stock ledger summary (仓库出入库汇总表) of one period over every warehouse,
-- written without the program's query, for the window's query without
-- filters, from the stock's book (CKStockBook: one row per change of a
-- stock row, signed as the stock moved, with the ledger column it falls in:
-- 1 purchases, 2 other receipts, 3 sales, 4 other issues): per goods that
-- has any change before the period's end, in goods-code order, its stock
-- and amount before the period, what came in by purchase, what came in
-- otherwise, what went out by sale, what went out otherwise (both as
-- positive figures), and the stock and amount after it.
-- Parameters, each replaced by a quoted literal:
-- ${begin} the first day,
-- ${endnext} the day after the last.
-- Reads only: no locks, no refusals. The book's rows are folded per goods
-- and kind of figure first (a few rows per goods, nothing sorted), then
-- spread into columns; keys are compared as plain text (byte-wise): the
-- book carries each key as the goods row holds it.
WITH per (goods, k, q, a) AS (
    SELECT GoodsNo::text COLLATE "C", CASE WHEN OrderDate < ${begin} THEN 0 ELSE Class END, sum(Quantity), sum(Amount)
    FROM CKStockBook
    WHERE OrderDate < ${endnext}
    GROUP BY 1, 2
), s AS (
    SELECT goods,
           sum(q) FILTER (WHERE k = 0) AS pq, sum(a) FILTER (WHERE k = 0) AS pa,
           sum(q) FILTER (WHERE k = 1) AS bq, sum(a) FILTER (WHERE k = 1) AS ba,
           sum(q) FILTER (WHERE k = 2) AS nbq, sum(a) FILTER (WHERE k = 2) AS nba,
           -sum(q) FILTER (WHERE k = 3) AS sq, -sum(a) FILTER (WHERE k = 3) AS sa,
           -sum(q) FILTER (WHERE k = 4) AS nsq, -sum(a) FILTER (WHERE k = 4) AS nsa,
           sum(q) AS eq, sum(a) AS ea
    FROM per GROUP BY goods
)
SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit,
       coalesce(s.pq, 0) AS BeginQuantity, coalesce(s.pa, 0) AS BeginAmount,
       coalesce(s.bq, 0) AS TBuyQuantity, coalesce(s.ba, 0) AS TBuyAmount,
       coalesce(s.nbq, 0) AS TNotBuyQuantity, coalesce(s.nba, 0) AS TNotBuyAmount,
       coalesce(s.sq, 0) AS TSaleQuantity, coalesce(s.sa, 0) AS TSaleAmount,
       coalesce(s.nsq, 0) AS TNotSaleQuantity, coalesce(s.nsa, 0) AS TNotSaleAmount,
       s.eq AS EndQuantity, s.ea AS EndAmount
FROM JBGoods g
JOIN s ON s.goods = g.GoodsNo::text
ORDER BY g.GoodsCode
