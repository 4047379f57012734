-- The goods and price of each line of P_ApplyCostPrices: of a goods named
-- twice, its last line.
CREATE FUNCTION P_CostPriceLines(Lines jsonb)
RETURNS TABLE (GoodsNo citext, Price numeric)
LANGUAGE sql IMMUTABLE AS $f$
    SELECT DISTINCT ON (CAST(e.v->>'goods' AS citext)) CAST(e.v->>'goods' AS citext), CAST(e.v->>'price' AS numeric)
    FROM jsonb_array_elements(coalesce(Lines, '[]')) WITH ORDINALITY AS e(v, k)
    WHERE coalesce(e.v->>'goods', '') <> ''
    ORDER BY CAST(e.v->>'goods' AS citext), e.k DESC;
$f$;

-- The cost adjustment's posting: each line's price (in the lines' order, so
-- of a goods named twice the last line wins) becomes the goods' cost and
-- the cost of each of its stock rows, whose value follows; no quantity
-- moves. Lines is a JSON array of {"goods", "price"}; a price missing or
-- below zero is refused. The goods rows are locked first, then their stock
-- rows, the order every cost update takes.
CREATE FUNCTION P_ApplyCostPrices(Lines jsonb)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_Missing citext;
BEGIN
    IF EXISTS (SELECT 1 FROM P_CostPriceLines(Lines) p WHERE p.Price IS NULL OR p.Price < 0) THEN
        RAISE EXCEPTION 'a cost price must be given and not below zero' USING ERRCODE = 'HV003';
    END IF;
    SELECT p.GoodsNo INTO v_Missing FROM P_CostPriceLines(Lines) p
    WHERE NOT EXISTS (SELECT 1 FROM JBGoods g WHERE g.GoodsNo = p.GoodsNo) LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'goods "%" do not exist', v_Missing USING ERRCODE = 'HV002';
    END IF;
    PERFORM 1 FROM JBGoods g JOIN P_CostPriceLines(Lines) p ON p.GoodsNo = g.GoodsNo
    ORDER BY KeyText(CAST(g.GoodsNo AS text)) FOR NO KEY UPDATE OF g;
    PERFORM 1 FROM CKCurrStore c JOIN P_CostPriceLines(Lines) p ON p.GoodsNo = c.GoodsNo
    ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo FOR NO KEY UPDATE OF c;
    UPDATE JBGoods g SET CostPrice = p.Price FROM P_CostPriceLines(Lines) p WHERE g.GoodsNo = p.GoodsNo;
    UPDATE CKCurrStore c SET CostPrice = p.Price, Amount = round(coalesce(c.Quantity, 0) * p.Price, 4)
    FROM P_CostPriceLines(Lines) p WHERE c.GoodsNo = p.GoodsNo;
END $$;

-- The cost adjustment note OrderNo's posting, on its lines as stored. The
-- audit (Audit true) first writes onto each line the goods' cost at this
-- moment, read under the goods' lock, as its old price, with the difference
-- to the new price and that difference's value over the line's quantity
-- (and the note's total); then each new price becomes the goods' cost
-- (P_ApplyCostPrices). The un-audit puts back the old prices the audit
-- wrote, so the cost returns to what the audit replaced whatever it was
-- when the note was saved. A line's missing price counts 0.
CREATE FUNCTION P_ApplyCostAdjustment(OrderNo citext, Audit boolean)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_No citext := P_ApplyCostAdjustment.OrderNo;
    v_Lines jsonb;
BEGIN
    -- The note's row (the caller holds it already), then the goods.
    PERFORM 1 FROM CKAdjustPc a WHERE a.OrderNo = v_No FOR UPDATE;
    IF Audit THEN
        PERFORM 1 FROM JBGoods g WHERE g.GoodsNo IN (SELECT d.GoodsNo FROM CKAdjustPcDetail d WHERE d.OrderNo = v_No)
        ORDER BY KeyText(CAST(g.GoodsNo AS text)) FOR NO KEY UPDATE;
        UPDATE CKAdjustPcDetail d
        SET CKOPrice = coalesce(g.CostPrice, 0),
            Price = coalesce(d.CkNPrice, 0) - coalesce(g.CostPrice, 0),
            Amount = round((coalesce(d.CkNPrice, 0) - coalesce(g.CostPrice, 0)) * coalesce(d.Quantity, 0), 4)
        FROM JBGoods g WHERE d.OrderNo = v_No AND g.GoodsNo = d.GoodsNo;
        UPDATE CKAdjustPc a SET Amount = (SELECT coalesce(sum(d.Amount), 0) FROM CKAdjustPcDetail d
                                          WHERE d.OrderNo = v_No)
        WHERE a.OrderNo = v_No;
    END IF;
    SELECT jsonb_agg(jsonb_build_object('goods', d.GoodsNo,
                                        'price', coalesce(CASE WHEN Audit THEN d.CkNPrice ELSE d.CKOPrice END, 0))
                     ORDER BY d.SerialNo)
    INTO v_Lines FROM CKAdjustPcDetail d WHERE d.OrderNo = v_No AND coalesce(d.GoodsNo, '') <> '';
    PERFORM P_ApplyCostPrices(v_Lines);
END $$;

-- What the recalculation of cost prices reads: per line, the goods, its
-- signed quantity and signed value at the basis the audits pass to the cost
-- function (quantity and ex-tax line price). Audited purchase receipts come
-- in, audited purchase returns go out; red copies carry negated quantities
-- and cancel what they reverse. Other receipts that fold a price into the
-- cost join this view with a UNION ALL arm of their own.
CREATE VIEW V_CKCostReceipt AS
SELECT d.GoodsNo,
       CASE WHEN a.InOutTypeNo = 1 THEN 1 ELSE -1 END * coalesce(d.Quantity, 0) AS Quantity,
       CASE WHEN a.InOutTypeNo = 1 THEN 1 ELSE -1 END * coalesce(d.Quantity, 0) * coalesce(d.Price, 0) AS Amount
FROM CKJHCheckDetail d
JOIN CKJHCheck a ON a.OrderNo = d.OrderNo
WHERE a.CheckFlag = 1 AND d.GoodsNo IS NOT NULL AND coalesce(d.Quantity, 0) <> 0;

-- The weighted average cost of each goods over V_CKCostReceipt, where it is
-- one: a net quantity above zero at a value not below zero. Any other goods
-- keeps the cost it has.
CREATE VIEW V_CKRecalcCost AS
SELECT r.GoodsNo, round(sum(r.Amount) / sum(r.Quantity), 6) AS CostPrice
FROM V_CKCostReceipt r
GROUP BY r.GoodsNo
HAVING sum(r.Quantity) > 0 AND sum(r.Amount) >= 0;

-- One statement of the cost recalculation (Step 1 to 8), run by the caller
-- in order inside one transaction; returns the rows it wrote.
--   1 goods: the recalculated cost where there is one
--   2 stock rows: the cost of their goods (a row whose goods has none keeps
--     its own, none at all reads 0)
--   3 stock rows: value := quantity x cost
--   4 retail sales lines: cost price of their goods (when the till's tables
--     are there)
--   5 delivery lines: cost price of their goods
--   6 retail sales lines: cost value
--   7 delivery lines: cost value
--   8 deliveries: the sum of their lines' cost values
-- Only rows whose value changes are written, so a second run writes none.
-- Step 1 first takes every lock the run needs, in the one lock order: the
-- deliveries and till sales (whose lines follow their header), the goods,
-- then the stock rows. An audit meeting the run waits for it, or the run for the audit,
-- and neither holds what the other waits for.
CREATE FUNCTION P_RecalcCostPrice(Step integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_Rows integer := 0;
BEGIN
    CASE Step
    WHEN 1 THEN
        -- The stock's book shows the values it changes as the run's.
        PERFORM CKBookAs('CS', NULL);
        PERFORM 1 FROM CKXSCheck a ORDER BY a.OrderNo FOR NO KEY UPDATE;
        IF to_regclass('qtsaleorder') IS NOT NULL THEN
            EXECUTE 'SELECT count(*) FROM (SELECT 1 FROM QTSaleOrder a ORDER BY a.OrderNo FOR NO KEY UPDATE) l';
        END IF;
        PERFORM 1 FROM JBGoods g ORDER BY KeyText(CAST(g.GoodsNo AS text)) FOR NO KEY UPDATE;
        PERFORM 1 FROM CKCurrStore c ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo FOR NO KEY UPDATE;
        UPDATE JBGoods g SET CostPrice = r.CostPrice FROM V_CKRecalcCost r
        WHERE g.GoodsNo = r.GoodsNo AND g.CostPrice IS DISTINCT FROM r.CostPrice;
    WHEN 2 THEN
        UPDATE CKCurrStore c SET CostPrice = n.CostPrice
        FROM (SELECT c2.StoreNo, c2.GoodsNo, coalesce(g.CostPrice, c2.CostPrice, 0) AS CostPrice
              FROM CKCurrStore c2 LEFT JOIN JBGoods g ON g.GoodsNo = c2.GoodsNo) n
        WHERE c.StoreNo = n.StoreNo AND c.GoodsNo = n.GoodsNo AND c.CostPrice IS DISTINCT FROM n.CostPrice;
    WHEN 3 THEN
        UPDATE CKCurrStore c SET Amount = round(coalesce(c.Quantity, 0) * coalesce(c.CostPrice, 0), 4)
        WHERE c.Amount IS DISTINCT FROM round(coalesce(c.Quantity, 0) * coalesce(c.CostPrice, 0), 4);
    WHEN 4 THEN
        IF to_regclass('qtsaleorderdetail') IS NOT NULL THEN
            EXECUTE 'UPDATE QTSaleOrderDetail d SET CKPrice = coalesce(g.CostPrice, 0) FROM JBGoods g '
                    'WHERE g.GoodsNo = d.GoodsNo AND d.CKPrice IS DISTINCT FROM coalesce(g.CostPrice, 0)';
        END IF;
    WHEN 5 THEN
        UPDATE CKXSCheckDetail d SET CKPrice = coalesce(g.CostPrice, 0) FROM JBGoods g
        WHERE g.GoodsNo = d.GoodsNo AND d.CKPrice IS DISTINCT FROM coalesce(g.CostPrice, 0);
    WHEN 6 THEN
        IF to_regclass('qtsaleorderdetail') IS NOT NULL THEN
            EXECUTE 'UPDATE QTSaleOrderDetail d SET CKAmount = round(coalesce(d.CKPrice, 0) * coalesce(d.Quantity, 0), 4) '
                    'WHERE d.CKAmount IS DISTINCT FROM round(coalesce(d.CKPrice, 0) * coalesce(d.Quantity, 0), 4)';
        END IF;
    WHEN 7 THEN
        UPDATE CKXSCheckDetail d SET CKAmount = round(coalesce(d.CKPrice, 0) * coalesce(d.Quantity, 0), 4)
        WHERE d.CKAmount IS DISTINCT FROM round(coalesce(d.CKPrice, 0) * coalesce(d.Quantity, 0), 4);
    WHEN 8 THEN
        UPDATE CKXSCheck a SET CKAmount = s.CKAmount
        FROM (SELECT d.OrderNo, coalesce(sum(coalesce(d.CKAmount, 0)), 0) AS CKAmount
              FROM CKXSCheckDetail d GROUP BY d.OrderNo) s
        WHERE a.OrderNo = s.OrderNo AND a.CKAmount IS DISTINCT FROM s.CKAmount;
    ELSE
        RAISE EXCEPTION 'no cost recalculation step %', Step USING ERRCODE = 'HV003';
    END CASE;
    GET DIAGNOSTICS v_Rows = ROW_COUNT;
    RETURN v_Rows;
END $$;
