-- The stock ledger's summary written by hand: per goods moved before
-- ${endnext}, the opening (every audited movement before ${begin}), the
-- period's purchases, other receipts, sales and other issues (quantity and
-- amount, purchases at their purchase amount, the rest at cost) and the
-- balance at the end; every goods with a movement, ordered by code. Lines
-- are joined to their headers by number, summed by goods and joined to the
-- goods by key as plain text, byte by byte (the keys as the program wrote
-- them); the rows ordered by the goods code lowered once each, the order of
-- citext.
WITH v (goods, day, class, qty, amt) AS (
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, 1, CASE a.InOutTypeNo WHEN 2 THEN -d.Quantity ELSE d.Quantity END,
           CASE a.InOutTypeNo WHEN 2 THEN -coalesce(d.BuyAmount, 0) ELSE coalesce(d.BuyAmount, 0) END
    FROM CKJHCheck a JOIN CKJHCheckDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
    WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, 3, CASE a.InOutTypeNo WHEN 2 THEN d.Quantity ELSE -d.Quantity END,
           CASE a.InOutTypeNo WHEN 2 THEN coalesce(d.CKAmount, 0) ELSE -coalesce(d.CKAmount, 0) END
    FROM CKXSCheck a JOIN CKXSCheckDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
    WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, 2, d.Quantity, coalesce(d.CKAmount, 0)
    FROM CKInitStore a JOIN CKInitStoreDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
    WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, s.class, s.sign * d.Quantity, s.sign * coalesce(d.CKAmount, 0)
    FROM CKMove a JOIN CKMoveDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text) CROSS JOIN (VALUES (2, 1), (4, -1)) s(class, sign)
    WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, CASE a.InOutFlag WHEN 1 THEN 4 ELSE 2 END,
           CASE a.InOutFlag WHEN 1 THEN -d.Quantity ELSE d.Quantity END,
           CASE a.InOutFlag WHEN 1 THEN -coalesce(d.CKAmount, 0) ELSE coalesce(d.CKAmount, 0) END
    FROM CKOtherInOut a JOIN CKOtherInOutDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
    WHERE a.CheckFlag = 1 AND a.InOutFlag IN (0, 1) AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, 4, -d.Quantity, -coalesce(d.CKAmount, 0)
    FROM CKLose a JOIN CKLoseDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
    WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, CASE WHEN d.Quantity < 0 THEN 4 ELSE 2 END, d.Quantity, coalesce(d.CKAmount, 0)
    FROM CKCheck a JOIN CKCheckDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
    WHERE a.CheckFlag = 1 AND coalesce(d.Quantity, 0) <> 0 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, CASE WHEN d.Quantity < 0 THEN 4 ELSE 2 END, d.Quantity, coalesce(d.CKAmount, 0)
    FROM CKWholeCheck a JOIN CKWholeCheckDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
    WHERE a.CheckFlag = 1 AND coalesce(d.Quantity, 0) <> 0 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(a.GoodsNo AS text), a.OrderDate, 2, a.Quantity, coalesce(a.CKAmount, 0)
    FROM CKCombine a WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, 4, -d.Quantity, -coalesce(d.CKAmount, 0)
    FROM CKCombine a JOIN CKCombineDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
    WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(a.GoodsNo AS text), a.OrderDate, 4, -a.Quantity, -coalesce(a.CKAmount, 0)
    FROM CKDepart a WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, 2, d.Quantity, coalesce(d.CKAmount, 0)
    FROM CKDepart a JOIN CKDepartDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
    WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, 4, -d.Quantity, -coalesce(d.CKAmount, 0)
    FROM SCTakeMaterial a JOIN SCTakeMaterialDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
    WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(d.GoodsNo AS text), a.OrderDate, 2, d.Quantity, coalesce(d.CKAmount, 0)
    FROM SCReturnMaterial a JOIN SCReturnMaterialDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
    WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(a.GoodsNo AS text), a.OrderDate, 2, a.Quantity, round(coalesce(a.Quantity, 0) * coalesce(a.CKPrice, 0), 4)
    FROM SCInStoreOrder a WHERE a.CheckFlag = 1 AND a.OrderDate < ${endnext}
), s AS (
    SELECT goods, sum(qty) FILTER (WHERE day < ${begin}) AS bq, sum(amt) FILTER (WHERE day < ${begin}) AS ba,
           sum(qty) FILTER (WHERE day >= ${begin} AND class = 1) AS q1, sum(amt) FILTER (WHERE day >= ${begin} AND class = 1) AS a1,
           sum(qty) FILTER (WHERE day >= ${begin} AND class = 2) AS q2, sum(amt) FILTER (WHERE day >= ${begin} AND class = 2) AS a2,
           -sum(qty) FILTER (WHERE day >= ${begin} AND class = 3) AS q3, -sum(amt) FILTER (WHERE day >= ${begin} AND class = 3) AS a3,
           -sum(qty) FILTER (WHERE day >= ${begin} AND class = 4) AS q4, -sum(amt) FILTER (WHERE day >= ${begin} AND class = 4) AS a4,
           sum(qty) AS eq, sum(amt) AS ea
    FROM v GROUP BY goods
)
SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, coalesce(s.bq, 0), coalesce(s.ba, 0),
       coalesce(s.q1, 0), coalesce(s.a1, 0), coalesce(s.q2, 0), coalesce(s.a2, 0), coalesce(s.q3, 0), coalesce(s.a3, 0),
       coalesce(s.q4, 0), coalesce(s.a4, 0), s.eq, s.ea
FROM s JOIN JBGoods g ON CAST(g.GoodsNo AS text) = s.goods
ORDER BY lower(CAST(g.GoodsCode AS text)), CAST(g.GoodsNo AS text);
