-- What a cost memo keeps of a goods' stock to tell later that nothing
-- moved since: the quantity over every warehouse and the row version of
-- each stock row, for the goods of the lowered Keys that have stock rows.
-- Read and written by this one rule (P_InOutCurrStockMoves), each goods'
-- rows found by its lowered key (CKCurrStore_GoodsKey) whatever the
-- statistics say (on a set never analyzed the planner read every stock
-- row against the list of keys); inlined into the statements that call it.
CREATE FUNCTION P_CostMemoStates(Keys text[])
RETURNS TABLE (key text, stock numeric, versions text) LANGUAGE sql STABLE AS $$
    SELECT k.key, s.stock, s.versions
    FROM (SELECT DISTINCT u.key FROM unnest(Keys) u(key)) k
    CROSS JOIN LATERAL (SELECT count(*) AS rows_, coalesce(sum(c.Quantity), 0) AS stock,
                               string_agg(CAST(c.xmin AS text), ',' ORDER BY c.StoreNo) AS versions
                        FROM CKCurrStore c WHERE KeyText(CAST(c.GoodsNo AS text)) = k.key) s
    WHERE s.rows_ > 0;
$$;
