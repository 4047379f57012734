-- What a cost memo keeps of a goods' stock to tell later that nothing
-- moved since: the quantity over every warehouse and the row version of
-- each stock row, for the goods of the lowered Keys at once, by key. Read
-- and written by this one rule (P_InOutCurrStockMoves), found by the
-- lowered key (CKCurrStore_GoodsKey); inlined into the statements that
-- call it.
CREATE FUNCTION P_CostMemoStates(Keys text[])
RETURNS TABLE (key text, stock numeric, versions text) LANGUAGE sql STABLE AS $$
    SELECT KeyText(CAST(c.GoodsNo AS text)), coalesce(sum(c.Quantity), 0),
           string_agg(CAST(c.xmin AS text), ',' ORDER BY c.StoreNo)
    FROM CKCurrStore c
    WHERE KeyText(CAST(c.GoodsNo AS text)) = ANY (Keys)
    GROUP BY 1;
$$;
