-- The stock ledger's summary written by hand, from the stock's book (every
-- change of a stock row, under the document that made it, which the ledger
-- reads): per goods booked before ${endnext}, the opening (every change
-- before ${begin}), the period's purchases, other receipts, sales and other
-- issues by the book's column of each change (quantity and amount; sales and
-- other issues as what went out) and the balance at the end; every goods
-- with a change, ordered by code. The book's rows are summed by goods key as
-- plain text, byte by byte (the keys as the program wrote them; grouped in
-- the C collation, which compares the bytes as they are), and joined
-- to the goods by it; the rows ordered by the goods code lowered once each,
-- the order of citext.
WITH s AS (
    SELECT CAST(GoodsNo AS text) COLLATE "C" AS goods,
           sum(Quantity) FILTER (WHERE OrderDate < ${begin}) AS bq, sum(Amount) FILTER (WHERE OrderDate < ${begin}) AS ba,
           sum(Quantity) FILTER (WHERE OrderDate >= ${begin} AND Class = 1) AS q1,
           sum(Amount) FILTER (WHERE OrderDate >= ${begin} AND Class = 1) AS a1,
           sum(Quantity) FILTER (WHERE OrderDate >= ${begin} AND Class = 2) AS q2,
           sum(Amount) FILTER (WHERE OrderDate >= ${begin} AND Class = 2) AS a2,
           -sum(Quantity) FILTER (WHERE OrderDate >= ${begin} AND Class = 3) AS q3,
           -sum(Amount) FILTER (WHERE OrderDate >= ${begin} AND Class = 3) AS a3,
           -sum(Quantity) FILTER (WHERE OrderDate >= ${begin} AND Class = 4) AS q4,
           -sum(Amount) FILTER (WHERE OrderDate >= ${begin} AND Class = 4) AS a4,
           sum(Quantity) AS eq, sum(Amount) AS ea
    FROM CKStockBook WHERE OrderDate < ${endnext}
    GROUP BY 1
)
SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, coalesce(s.bq, 0), coalesce(s.ba, 0),
       coalesce(s.q1, 0), coalesce(s.a1, 0), coalesce(s.q2, 0), coalesce(s.a2, 0), coalesce(s.q3, 0), coalesce(s.a3, 0),
       coalesce(s.q4, 0), coalesce(s.a4, 0), s.eq, s.ea
FROM s JOIN JBGoods g ON CAST(g.GoodsNo AS text) = s.goods
ORDER BY lower(CAST(g.GoodsCode AS text)), CAST(g.GoodsNo AS text);
