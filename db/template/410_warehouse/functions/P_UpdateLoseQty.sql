-- The written-off quantity of a warehouse's goods (CKCurrStore.LoseQty),
-- kept by the loss notes: the lines' quantities added (AddFlag 1) or taken
-- back (0), one statement for all lines, a goods named twice added twice.
-- A goods without a stock row gets one with no stock. Lines is a JSON array
-- of {"goods", "qty"}. The stock rows are taken in goods order, as the
-- stock postings take them.
CREATE FUNCTION P_UpdateLoseQty(StoreNo citext, Lines jsonb, AddFlag integer)
RETURNS void LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_Store citext := P_UpdateLoseQty.StoreNo;
BEGIN
    IF coalesce(v_Store, '') = '' THEN
        RAISE EXCEPTION 'written-off quantity without a warehouse' USING ERRCODE = 'HV001';
    END IF;
    IF AddFlag IS NULL OR AddFlag NOT IN (0, 1) THEN
        RAISE EXCEPTION 'written-off quantity with AddFlag %', AddFlag USING ERRCODE = 'HV003';
    END IF;
    INSERT INTO CKCurrStore AS c (StoreNo, GoodsNo, Quantity, CostPrice, Amount, LoseQty)
    SELECT v_Store, l.goods, 0, g.CostPrice, 0, sum(l.qty) * CASE WHEN AddFlag = 1 THEN 1 ELSE -1 END
    FROM (SELECT CAST(e->>'goods' AS citext) AS goods,
                 CAST(coalesce(CAST(e->>'qty' AS double precision), 0) AS numeric) AS qty
          FROM jsonb_array_elements(coalesce(Lines, '[]')) AS e) l
    LEFT JOIN JBGoods g ON g.GoodsNo = l.goods
    WHERE coalesce(l.goods, '') <> ''
    GROUP BY l.goods, g.CostPrice
    ORDER BY l.goods
    ON CONFLICT ON CONSTRAINT ckcurrstore_pkey
    DO UPDATE SET LoseQty = coalesce(c.LoseQty, 0) + EXCLUDED.LoseQty;
END $$;
