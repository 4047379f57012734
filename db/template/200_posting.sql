-- The lock order of the whole system. Every function here and every
-- operation of the program that writes the books takes its locks in this
-- order of tables, and within one table in the order of the rows' keys,
-- every lock statement of a table sorting by the same key expression (the
-- goods key as KeyText gives it). An operation that touches several rows
-- of one kind (the two warehouses of a transfer, two cards, the clients of
-- a share or move, a card and its top-ups) locks all of them, in that
-- order, before it changes any. No posting or save takes a table that
-- postings write by LOCK TABLE: a posting locks its rows first and writes
-- them later, and a table lock taken in between would wait for it while it
-- waits for the table (only an operation over whole tables, the system
-- rebuild or an import, takes table locks, first of all). Two operations
-- that meet then queue instead of deadlocking; what is left (a
-- serialization failure) the program's one retry (RetryOnConflict) runs
-- again before the user hears of it.
--   0. the save lock of a master-data table (LockTableSaves), taken first
--      by every save of its records, keys and change numbers taken under it;
--   1. the document being saved, audited, un-audited or reversed: its
--      header row, then its lines;
--   2. the documents it draws on, upstream first: plans, manufacturing and
--      trade orders (header, then lines by OrderNo, SerialNo), then the
--      notes and payments of those orders; an operation over documents of
--      one kind (the recalculation over the deliveries) takes their headers
--      by key;
--   3. clients and suppliers (JBClient, JBSupplier) by key, then what hangs
--      on them (KHOPChange, the client-relations rows);
--   4. settlement accounts (JBAccountDetail) by key;
--   5. cards (QTCards) by key, then their top-ups (QTADDCardAmount) and
--      vouchers (QTVoucher) by key;
--   6. bills of materials (JBGoodsCombine), under the one structure lock
--      every save of a component list takes first;
--   7. goods (JBGoods) by key, in a mode foreign-key checks do not wait on;
--   8. stock rows (CKCurrStore) by goods, then warehouse;
--   9. memos of what a posting replaced (CKCostMemo), numbering rows
--      (JBBill), and last the log (XTUserLog), which is only written.
-- An audit whose stock moves before its partner's and account's balances
-- locks the partner and account rows first; a document it generates draws
-- its number after the stock rows are locked.

-- Stock, cost and order progress: the only writers of CKCurrStore.Quantity,
-- of the goods' cost price and of the progress columns of order lines.
-- Each locks the rows it decides on before reading them, so two
-- workstations posting the same goods or order line queue up instead of
-- both passing a check. They raise with these states, which the client
-- turns into its own messages:
--   HV001  no warehouse (or no goods) given for a stock movement
--   HV002  the order line or goods named does not exist
--   HV003  a flag outside its values

-- Moves the goods' stock in the warehouse: in (InOutFlag 0) or out (1) by
-- Quantity. A movement that lowers the stock below zero answers ReturnMsg 1;
-- with NegInFlag 1 it is then not applied, with NegInFlag 0 it is. Raising
-- the stock is never refused. ReturnQty is the stock after the call.
CREATE FUNCTION P_InOutCurrStock(GoodsNo citext, StoreNo citext, Quantity double precision, NegInFlag integer,
                                 InOutFlag integer, OUT ReturnMsg integer, OUT ReturnQty double precision)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_Goods citext := P_InOutCurrStock.GoodsNo;
    v_Store citext := P_InOutCurrStock.StoreNo;
    v_Move numeric := coalesce(P_InOutCurrStock.Quantity, 0)::numeric;
    v_Now numeric;
    v_Cost numeric;
BEGIN
    IF coalesce(v_Store, '') = '' OR coalesce(v_Goods, '') = '' THEN
        RAISE EXCEPTION 'stock movement of goods "%" without a warehouse or goods', v_Goods USING ERRCODE = 'HV001';
    END IF;
    IF P_InOutCurrStock.InOutFlag NOT IN (0, 1) OR P_InOutCurrStock.NegInFlag NOT IN (0, 1) THEN
        RAISE EXCEPTION 'stock movement with InOutFlag % and NegInFlag %', P_InOutCurrStock.InOutFlag,
            P_InOutCurrStock.NegInFlag USING ERRCODE = 'HV003';
    END IF;
    IF P_InOutCurrStock.InOutFlag = 1 THEN
        v_Move := -v_Move;
    END IF;

    INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
    SELECT v_Store, g.GoodsNo, 0, g.CostPrice, 0 FROM JBGoods g WHERE g.GoodsNo = v_Goods
    ON CONFLICT ON CONSTRAINT ckcurrstore_pkey DO NOTHING;
    SELECT coalesce(c.Quantity, 0), c.CostPrice INTO v_Now, v_Cost
    FROM CKCurrStore c WHERE c.StoreNo = v_Store AND c.GoodsNo = v_Goods FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'goods "%" do not exist', v_Goods USING ERRCODE = 'HV002';
    END IF;

    ReturnMsg := 0;
    IF v_Move < 0 AND v_Now + v_Move < 0 THEN
        ReturnMsg := 1;
        IF P_InOutCurrStock.NegInFlag = 1 THEN
            ReturnQty := v_Now;
            RETURN;
        END IF;
    END IF;
    UPDATE CKCurrStore c SET Quantity = v_Now + v_Move, Amount = round((v_Now + v_Move) * coalesce(v_Cost, 0), 4)
    WHERE c.StoreNo = v_Store AND c.GoodsNo = v_Goods
    RETURNING c.Quantity INTO v_Now;
    ReturnQty := v_Now;
END $$;

-- The goods' moving-average cost after Move units at Price come onto (or,
-- negative, go off) Stock units at Cost, Stock counted over every warehouse
-- before the movement; null when the cost stays. When nothing, or a value
-- below zero, would be left, what is left keeps the current cost: a cost
-- never goes negative (a receipt reversed after sales).
CREATE FUNCTION P_MovedCost(Stock numeric, Cost numeric, Move numeric, Price numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN Stock > 0 AND Stock + Move > 0 AND Stock * coalesce(Cost, 0) + Move * Price >= 0
                THEN round((Stock * coalesce(Cost, 0) + Move * Price) / (Stock + Move), 6)
                WHEN Stock <= 0 AND Move > 0 AND Price >= 0 THEN round(Price, 6) END;
$$;

-- Folds a movement of BuyQty at BuyPrice (InOutFlag 0 in, 1 out) into the
-- goods' moving-average cost, over the stock of every warehouse before the
-- movement. Called before the line's stock movement.
CREATE FUNCTION P_UpdateCostPrice(GoodsNo citext, BuyQty double precision, BuyPrice double precision,
                                  InOutFlag integer)
RETURNS void LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_Goods citext := P_UpdateCostPrice.GoodsNo;
    v_Qty numeric := coalesce(P_UpdateCostPrice.BuyQty, 0)::numeric;
    v_Price numeric := coalesce(P_UpdateCostPrice.BuyPrice, 0)::numeric;
    v_Cost numeric;
    v_Stock numeric;
    v_New numeric;
BEGIN
    IF P_UpdateCostPrice.InOutFlag NOT IN (0, 1) THEN
        RAISE EXCEPTION 'cost update with InOutFlag %', P_UpdateCostPrice.InOutFlag USING ERRCODE = 'HV003';
    END IF;
    IF P_UpdateCostPrice.InOutFlag = 1 THEN
        v_Qty := -v_Qty;
    END IF;
    -- The goods row first, then its stock rows: every cost update takes
    -- them in this order. The goods row in a mode that foreign-key checks
    -- do not wait on: a note moving or saving a line of these goods takes
    -- a key-share lock on it, and must not deadlock against the cost.
    SELECT coalesce(g.CostPrice, 0) INTO v_Cost FROM JBGoods g WHERE g.GoodsNo = v_Goods FOR NO KEY UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'goods "%" do not exist', v_Goods USING ERRCODE = 'HV002';
    END IF;
    SELECT coalesce(sum(s.Quantity), 0) INTO v_Stock
    FROM (SELECT c.Quantity FROM CKCurrStore c WHERE c.GoodsNo = v_Goods
          ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo FOR NO KEY UPDATE) s;

    v_New := P_MovedCost(v_Stock, v_Cost, v_Qty, v_Price);
    IF v_New IS NULL THEN
        RETURN;
    END IF;
    UPDATE JBGoods g SET CostPrice = v_New WHERE g.GoodsNo = v_Goods;
    UPDATE CKCurrStore c SET CostPrice = v_New, Amount = round(coalesce(c.Quantity, 0) * v_New, 4)
    WHERE c.GoodsNo = v_Goods;
END $$;

-- A line of a stock posting as it is handed in: the goods, its quantity
-- (the posting's InOutFlag says in or out) and the price a cost update
-- values it at.
CREATE TYPE P_StockMove AS (goods citext, qty numeric, price numeric);

-- The lines of a JSON array of {"goods", "qty", "price"}, in their order, at
-- the precision the single-line procedures take them.
CREATE FUNCTION P_StockMovesOf(Lines jsonb)
RETURNS P_StockMove[] LANGUAGE sql IMMUTABLE AS $$
    SELECT coalesce(array_agg(CAST(ROW(CAST(e.v->>'goods' AS citext),
                                       CAST(coalesce(CAST(e.v->>'qty' AS double precision), 0) AS numeric),
                                       CAST(coalesce(CAST(e.v->>'price' AS double precision), 0) AS numeric))
                                   AS P_StockMove) ORDER BY e.k), '{}')
    FROM jsonb_array_elements(coalesce(Lines, '[]')) WITH ORDINALITY AS e(v, k);
$$;

-- A line as P_InOutCurrStockMoves works on it: place k, goods, signed move,
-- price, its turn among the lines of the same goods and how many they are.
CREATE TYPE P_StockLine AS (k integer, goods citext, move numeric, price numeric, turn integer, turns integer);

-- The lines worked out once. The goods are grouped by their lower-case text
-- compared byte by byte: the very equality of citext, without lower-casing
-- both sides of every comparison of the sort.
CREATE FUNCTION P_StockLinesOf(Moves P_StockMove[], InOutFlag integer)
RETURNS P_StockLine[] LANGUAGE sql IMMUTABLE AS $$
    SELECT coalesce(array_agg(CAST(ROW(x.k, x.goods, x.move, x.price, x.turn, x.turns) AS P_StockLine) ORDER BY x.k),
                    '{}')
    FROM (SELECT CAST(e.k AS integer) AS k, e.goods,
                 CASE WHEN InOutFlag = 1 THEN -1 ELSE 1 END * coalesce(e.qty, 0) AS move, coalesce(e.price, 0) AS price,
                 CAST(row_number() OVER (PARTITION BY KeyText(CAST(e.goods AS text)) ORDER BY e.k) AS integer)
                     AS turn,
                 CAST(count(*) OVER (PARTITION BY KeyText(CAST(e.goods AS text))) AS integer) AS turns
          FROM unnest(coalesce(Moves, '{}')) WITH ORDINALITY AS e(goods, qty, price, k)) x;
$$;

-- The stock movement of many lines into or out of one warehouse, each with
-- its cost first when UpdateCost, with the same answers and effects as
-- P_UpdateCostPrice and P_InOutCurrStock called line by line in their order:
-- a turn takes each goods' next line, so lines of different goods move
-- together and lines of one goods one after the other. One answer per
-- line, n its place. The lines are worked out once (P_StockLinesOf) and
-- every statement below reads them from that array.
--
-- DocKey names the document posting (its window and number). A posting
-- that moves the cost keeps, per goods, the cost it replaced and the state
-- it left (CKCostMemo); when the same document later takes exactly that
-- movement back (its un-audit) and neither the goods' stock nor its cost
-- has moved since, the cost it replaced comes back as it was, instead of
-- the average worked backwards, which rounding would leave a little off.
--
-- LastBuy, given by a purchase received: each goods' last purchase price
-- becomes the price of its last line, with LastBuyDate, in the same write
-- as its cost (a goods row written twice would leave two new versions of
-- it, each put into every index of the goods).
--
-- No JIT compilation: a posting of many lines is costed high enough to
-- call for it, and compiling takes longer than running the statements.
--
-- Rows are locked in the one key order of the goods, their lower-case
-- text byte by byte (KeyText), which citext's equality matches. A line
-- finds its stock row by that text too (CKCurrStore_GoodsKey): one
-- lower-casing per line instead of two per comparison of a descent; the
-- warehouse is compared the same way, so that no plan walks all the rows
-- of the warehouse by the primary key for each line. Both sides are
-- lowered by KeyText, the expression of the stock rows' index: lower() of
-- a key column alone would keep its "C" collation and leave a letter
-- beyond ASCII unlowered, so such a goods would find no stock row.
CREATE FUNCTION P_InOutCurrStockMoves(StoreNo citext, Moves P_StockMove[], NegInFlag integer, InOutFlag integer,
                                      UpdateCost boolean, DocKey citext DEFAULT NULL, LastBuy boolean DEFAULT false,
                                      LastBuyDate timestamp DEFAULT NULL)
RETURNS TABLE (n integer, GoodsNo citext, ReturnMsg integer, ReturnQty double precision)
LANGUAGE plpgsql SET jit = off SET plan_cache_mode = auto AS $$
#variable_conflict use_column
DECLARE
    v_Store citext := P_InOutCurrStockMoves.StoreNo;
    v_StoreKey text := KeyText(CAST(P_InOutCurrStockMoves.StoreNo AS text)); -- the warehouse as its stock rows are matched
    v_Neg integer := P_InOutCurrStockMoves.NegInFlag;
    v_Flag integer := P_InOutCurrStockMoves.InOutFlag;
    v_Cost boolean := coalesce(P_InOutCurrStockMoves.UpdateCost, false);
    v_Doc citext := CASE WHEN coalesce(P_InOutCurrStockMoves.UpdateCost, false)
                         THEN nullif(P_InOutCurrStockMoves.DocKey, '') END;
    v_Lines P_StockLine[] := P_StockLinesOf(P_InOutCurrStockMoves.Moves, P_InOutCurrStockMoves.InOutFlag);
    v_LastBuy boolean := coalesce(P_InOutCurrStockMoves.LastBuy, false);
    v_LastBuyDate timestamp := P_InOutCurrStockMoves.LastBuyDate;
    v_Rounds integer;
    v_Bad record;
    v_Exact jsonb := '{}';      -- goods -> the cost put back after its last line
    v_Memos citext[] := '{}';   -- goods with a memo of this document: taken back, or replaced
    v_Undone text[] := '{}';    -- the keys of the goods whose memo this posting takes back
    -- The goods locked, as the lock found them: key, lowered key and the
    -- cost before this posting (which a memo keeps).
    v_Goods citext[] := '{}';
    v_Keys text[] := '{}';
    v_Costs numeric[] := '{}';
    v_AllKnown boolean := false; -- every line's goods was found as it was locked
    -- The memos to write, a row per goods (goods, move, cost before and
    -- after, stock after, its rows' versions).
    v_MemoGoods citext[];
    v_MemoMoves numeric[];
    v_MemoBefore numeric[];
    v_MemoAfter numeric[];
    v_MemoStock numeric[];
    v_MemoRows text[];
BEGIN
    SELECT max(l.turn) INTO v_Rounds FROM unnest(v_Lines) l;
    IF v_Rounds IS NULL THEN
        RETURN;
    END IF;
    -- Many lines are planned for their number at each call: the plan a
    -- session keeps after a few calls counts on a handful of lines (for
    -- 20,000 it takes three times as long). Few lines keep the kept plan;
    -- planning would cost them more than it saves.
    IF cardinality(v_Lines) > 100 THEN
        PERFORM set_config('plan_cache_mode', 'force_custom_plan', true);
    END IF;

    -- The first line that cannot move, with the refusal the line-by-line
    -- calls would raise there.
    IF v_Cost AND v_Flag NOT IN (0, 1) THEN
        RAISE EXCEPTION 'cost update with InOutFlag %', v_Flag USING ERRCODE = 'HV003';
    END IF;
    -- Every lock before the first movement, always in one order, so two
    -- workstations posting the same goods queue instead of deadlocking:
    -- the goods rows by key (when they are written), in a mode that the
    -- foreign-key checks of other notes' lines and stock rows do not wait
    -- on; then the stock rows by goods and warehouse (below). Found by key
    -- in their index (the lines' keys as an array): on a table without
    -- statistics the planner would hash every goods row's key to find a few
    -- lines. As many goods locked as the lines name tell that every line
    -- names goods: then no line looks its goods up again.
    IF v_Cost OR v_LastBuy THEN
        -- Each goods by its own look-up, in key order: a look-up of all
        -- the keys at once checks every row found against every key (the
        -- goods' hash index finds candidates only), a few hundred
        -- lowerings a row. The keys are put in their order first, then
        -- locked one row at a time in it.
        SELECT coalesce(array_agg(l.goods ORDER BY l.key), '{}') INTO v_Goods
        FROM (SELECT DISTINCT ON (KeyText(CAST(l.goods AS text))) KeyText(CAST(l.goods AS text)) AS key, l.goods
              FROM unnest(v_Lines) l) l;
        WITH x AS MATERIALIZED (
            SELECT l.n, g.GoodsNo, KeyText(CAST(g.GoodsNo AS text)) AS key, coalesce(g.CostPrice, 0) AS cost
            FROM unnest(v_Goods) WITH ORDINALITY AS l(goods, n)
            CROSS JOIN LATERAL (SELECT g.GoodsNo, g.CostPrice FROM JBGoods g WHERE g.GoodsNo = l.goods
                                FOR NO KEY UPDATE) g)
        SELECT coalesce(array_agg(x.GoodsNo ORDER BY x.n), '{}'), coalesce(array_agg(x.key ORDER BY x.n), '{}'),
               coalesce(array_agg(x.cost ORDER BY x.n), '{}')
        INTO v_Goods, v_Keys, v_Costs FROM x;
        v_AllKnown := cardinality(v_Keys) = (SELECT count(DISTINCT KeyText(CAST(l.goods AS text))) FROM unnest(v_Lines) l);
    END IF;
    -- Otherwise the goods are looked up where a cost moves or no stock row
    -- stands for them.
    SELECT l.goods, NOT EXISTS (SELECT 1 FROM JBGoods g WHERE g.GoodsNo = l.goods) AS unknown INTO v_Bad
    FROM unnest(v_Lines) l
    WHERE coalesce(v_Store, '') = '' OR coalesce(CAST(l.goods AS text), '') = '' OR v_Flag NOT IN (0, 1) OR v_Neg NOT IN (0, 1)
       OR (NOT v_AllKnown
           AND (v_Cost OR NOT EXISTS (SELECT 1 FROM CKCurrStore c
                                      WHERE KeyText(CAST(c.GoodsNo AS text)) = KeyText(CAST(l.goods AS text))
                                        AND KeyText(CAST(c.StoreNo AS text)) = v_StoreKey OFFSET 0))
           AND NOT EXISTS (SELECT 1 FROM JBGoods g WHERE g.GoodsNo = l.goods OFFSET 0))
    ORDER BY l.k LIMIT 1;
    IF FOUND THEN
        IF v_Cost AND v_Bad.unknown THEN
            RAISE EXCEPTION 'goods "%" do not exist', v_Bad.goods USING ERRCODE = 'HV002';
        ELSIF coalesce(v_Store, '') = '' OR coalesce(v_Bad.goods, '') = '' THEN
            RAISE EXCEPTION 'stock movement of goods "%" without a warehouse or goods', v_Bad.goods
                USING ERRCODE = 'HV001';
        ELSIF v_Flag NOT IN (0, 1) OR v_Neg NOT IN (0, 1) THEN
            RAISE EXCEPTION 'stock movement with InOutFlag % and NegInFlag %', v_Flag, v_Neg USING ERRCODE = 'HV003';
        END IF;
        RAISE EXCEPTION 'goods "%" do not exist', v_Bad.goods USING ERRCODE = 'HV002';
    END IF;

    -- The stock rows: a missing one is made first (the conflict clause for
    -- one made meanwhile), found by key in their index as the goods are.
    -- A line finds its stock row by the lowered key, and the goods is
    -- looked up only without one (the conflict clause also takes a goods'
    -- second line).
    INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
    SELECT v_Store, g.GoodsNo, 0, g.CostPrice, 0 FROM unnest(v_Lines) l
    JOIN LATERAL (SELECT g.GoodsNo, g.CostPrice FROM JBGoods g WHERE g.GoodsNo = l.goods OFFSET 0) g ON true
    WHERE NOT EXISTS (SELECT 1 FROM CKCurrStore c
                      WHERE KeyText(CAST(c.GoodsNo AS text)) = KeyText(CAST(l.goods AS text))
                        AND KeyText(CAST(c.StoreNo AS text)) = v_StoreKey OFFSET 0)
    ORDER BY KeyText(CAST(g.GoodsNo AS text))
    ON CONFLICT ON CONSTRAINT ckcurrstore_pkey DO NOTHING;
    PERFORM 1 FROM CKCurrStore c
    WHERE KeyText(CAST(c.GoodsNo AS text)) = ANY (ARRAY(SELECT KeyText(CAST(l.goods AS text))
                                                                  FROM unnest(v_Lines) l))
      AND (v_Cost OR KeyText(CAST(c.StoreNo AS text)) = v_StoreKey)
    ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo FOR NO KEY UPDATE;

    -- The memos of this document's earlier posting, where it left any (a
    -- first audit finds none): which goods it takes back, and of those
    -- which moved neither stock nor cost since.
    IF v_Doc IS NOT NULL AND EXISTS (SELECT 1 FROM CKCostMemo m WHERE m.DocKey = v_Doc) THEN
        SELECT coalesce(jsonb_object_agg(x.goods, x.before) FILTER (WHERE x.undo AND x.same), '{}'),
               coalesce(array_agg(x.goods) FILTER (WHERE x.kept), '{}'),
               coalesce(array_agg(x.key) FILTER (WHERE x.undo), '{}')
        INTO v_Exact, v_Memos, v_Undone
        FROM (WITH s AS MATERIALIZED (SELECT * FROM P_CostMemoStates(v_Keys))
              SELECT CAST(b.goods AS text) AS goods, b.key, coalesce(m.CostBefore, 0) AS before,
                     coalesce(m.Move = -l.move, false) AS undo, m.DocKey IS NOT NULL AS kept,
                     coalesce(m.StockAfter = s.stock AND m.CostAfter = b.cost AND m.StockRows = s.versions, false)
                         AS same
              FROM unnest(v_Goods, v_Keys, v_Costs) AS b(goods, key, cost)
              JOIN (SELECT KeyText(CAST(l.goods AS text)) AS key, sum(l.move) AS move FROM unnest(v_Lines) l
                    GROUP BY 1) l ON l.key = b.key
              LEFT JOIN CKCostMemo m ON m.DocKey = v_Doc AND m.GoodsNo = b.goods
              -- Nothing moved since: no stock row of the goods was written again.
              LEFT JOIN s ON s.key = b.key) x;
    END IF;

    FOR v_Turn IN 1..v_Rounds LOOP
        -- Under the locks: the new cost (null: unchanged) over the stock of
        -- every warehouse, then this warehouse's movement at that cost. A
        -- refused line stays unmoved when negative stock is refused.
        RETURN QUERY
        WITH s AS MATERIALIZED (
            SELECT l.k, l.goods, l.move, l.price, v_LastBuy AND l.turn = l.turns AS lastbuy,
                   c.CostPrice AS rowcost, coalesce(c.Quantity, 0) AS now,
                   CASE WHEN NOT v_Cost THEN NULL
                        WHEN l.turn = l.turns AND v_Exact ? CAST(g.GoodsNo AS text)
                        THEN CAST(v_Exact->>CAST(g.GoodsNo AS text) AS numeric)
                        ELSE P_MovedCost(t.stock, g.CostPrice, l.move, l.price) END AS cost
            FROM unnest(v_Lines) l
            -- By its key, whatever the table's statistics say.
            JOIN LATERAL (SELECT c.CostPrice, c.Quantity FROM CKCurrStore c
                          WHERE KeyText(CAST(c.GoodsNo AS text)) = KeyText(CAST(l.goods AS text))
                            AND KeyText(CAST(c.StoreNo AS text)) = v_StoreKey OFFSET 0) c ON true
            LEFT JOIN JBGoods g ON g.GoodsNo = l.goods
            LEFT JOIN LATERAL (SELECT coalesce(sum(a.Quantity), 0) AS stock FROM CKCurrStore a
                               WHERE v_Cost AND KeyText(CAST(a.GoodsNo AS text))
                                                = KeyText(CAST(l.goods AS text))) t ON true
            WHERE l.turn = v_Turn
        ), d AS MATERIALIZED (
            SELECT s.*, CASE WHEN s.move < 0 AND s.now + s.move < 0 THEN 1 ELSE 0 END AS msg,
                   NOT (s.move < 0 AND s.now + s.move < 0 AND v_Neg IS NOT DISTINCT FROM 1) AS moves
            FROM s
        ), priced AS (
            UPDATE JBGoods g
            SET CostPrice = coalesce(d.cost, g.CostPrice),
                LastBuyPrice = CASE WHEN d.lastbuy THEN d.price ELSE g.LastBuyPrice END,
                LastBuyDate = CASE WHEN d.lastbuy THEN v_LastBuyDate ELSE g.LastBuyDate END
            FROM d WHERE g.GoodsNo = d.goods AND (d.cost IS NOT NULL OR d.lastbuy)
        ), moved AS (
            UPDATE CKCurrStore c
            SET CostPrice = coalesce(d.cost, c.CostPrice),
                Quantity = CASE WHEN KeyText(CAST(c.StoreNo AS text)) = v_StoreKey AND d.moves
                                THEN d.now + d.move ELSE c.Quantity END,
                Amount = CASE WHEN KeyText(CAST(c.StoreNo AS text)) = v_StoreKey AND d.moves
                              THEN round((d.now + d.move) * coalesce(d.cost, d.rowcost, 0), 4)
                              ELSE round(coalesce(c.Quantity, 0) * d.cost, 4) END
            FROM d
            WHERE KeyText(CAST(c.GoodsNo AS text)) = KeyText(CAST(d.goods AS text))
              AND ((KeyText(CAST(c.StoreNo AS text)) = v_StoreKey AND d.moves) OR d.cost IS NOT NULL)
        )
        SELECT d.k, d.goods, d.msg,
               CAST(CASE WHEN d.moves THEN CAST(d.now + d.move AS numeric(18,4)) ELSE d.now END AS double precision)
        FROM d ORDER BY d.k;
    END LOOP;

    -- Kept for the posting that takes this one back; a posting taken back
    -- leaves nothing, another replaces the memo it finds. The memos are
    -- worked out under the posting's own plans (the state after for all
    -- goods at once, the cost before as the lock read it); then the plans
    -- are cached again: the foreign-key check of each memo row would
    -- otherwise be planned once per row, and the rows are written from
    -- what was worked out, which no kept plan can join the slow way. No
    -- other posting of the document or of its goods runs meanwhile (their
    -- rows are locked), so the memos found are all there are: plain
    -- inserts, without the conflict check that doubles each one's work on
    -- the key.
    IF v_Doc IS NOT NULL THEN
        WITH s AS MATERIALIZED (SELECT * FROM P_CostMemoStates(v_Keys))
        SELECT array_agg(b.goods), array_agg(l.move), array_agg(b.cost), array_agg(coalesce(g.CostPrice, 0)),
               array_agg(coalesce(s.stock, 0)), array_agg(s.versions)
        INTO v_MemoGoods, v_MemoMoves, v_MemoBefore, v_MemoAfter, v_MemoStock, v_MemoRows
        FROM unnest(v_Goods, v_Keys, v_Costs) AS b(goods, key, cost)
        JOIN (SELECT KeyText(CAST(l.goods AS text)) AS key, sum(l.move) AS move FROM unnest(v_Lines) l
              GROUP BY 1) l ON l.key = b.key
        JOIN LATERAL (SELECT g.CostPrice FROM JBGoods g WHERE g.GoodsNo = b.goods OFFSET 0) g ON true
        LEFT JOIN s ON s.key = b.key
        WHERE NOT EXISTS (SELECT 1 FROM unnest(v_Undone) u(key) WHERE u.key = b.key);
        PERFORM set_config('plan_cache_mode', 'auto', true);
        IF cardinality(v_Memos) > 0 THEN
            DELETE FROM CKCostMemo m WHERE m.DocKey = v_Doc AND m.GoodsNo = ANY (v_Memos);
        END IF;
        INSERT INTO CKCostMemo (DocKey, GoodsNo, Move, CostBefore, CostAfter, StockAfter, StockRows)
        SELECT v_Doc, m.goods, m.move, m.before, m.after, m.stock, m.versions
        FROM unnest(v_MemoGoods, v_MemoMoves, v_MemoBefore, v_MemoAfter, v_MemoStock, v_MemoRows)
             AS m(goods, move, before, after, stock, versions);
    END IF;
END $$;

-- The same with the lines as a JSON array of {"goods", "qty", "price"}.
CREATE FUNCTION P_InOutCurrStockLines(StoreNo citext, Lines jsonb, NegInFlag integer, InOutFlag integer,
                                      UpdateCost boolean, DocKey citext DEFAULT NULL)
RETURNS TABLE (n integer, GoodsNo citext, ReturnMsg integer, ReturnQty double precision)
LANGUAGE sql AS $$
    SELECT m.n, m.GoodsNo, m.ReturnMsg, m.ReturnQty
    FROM P_InOutCurrStockMoves(StoreNo, P_StockMovesOf(Lines), NegInFlag, InOutFlag, UpdateCost, DocKey) m;
$$;

-- The lock step of an operation that moves the lines' stock in several
-- warehouses (a transfer's two sides), called before the first movement:
-- every line's stock row in each of StoreNos, made first where missing,
-- locked in the one order of stock rows (by goods, then warehouse). With
-- Cost the goods rows come first and then the goods' rows in every
-- warehouse, as a cost update takes them. Two transfers in opposite
-- directions then queue at their first common row instead of each holding
-- the warehouse the other one waits for. The movements lock the same rows
-- again, which waits for nothing.
CREATE FUNCTION P_LockStockRows(StoreNos citext[], Moves P_StockMove[], Cost boolean DEFAULT false)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF Cost THEN
        PERFORM 1 FROM JBGoods g WHERE g.GoodsNo IN (SELECT m.goods FROM unnest(Moves) m)
        ORDER BY KeyText(CAST(g.GoodsNo AS text)) FOR NO KEY UPDATE;
    END IF;
    INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
    SELECT s.no, g.GoodsNo, 0, g.CostPrice, 0
    FROM JBGoods g CROSS JOIN (SELECT DISTINCT s.no FROM unnest(StoreNos) s(no) WHERE coalesce(s.no, '') <> '') s
    WHERE g.GoodsNo IN (SELECT m.goods FROM unnest(Moves) m)
      AND NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE c.StoreNo = s.no AND c.GoodsNo = g.GoodsNo)
    ORDER BY KeyText(CAST(g.GoodsNo AS text)), s.no
    ON CONFLICT ON CONSTRAINT ckcurrstore_pkey DO NOTHING;
    PERFORM 1 FROM CKCurrStore c
    WHERE KeyText(CAST(c.GoodsNo AS text)) IN (SELECT KeyText(CAST(m.goods AS text))
                                                         FROM unnest(Moves) m)
      AND (Cost OR c.StoreNo = ANY (StoreNos))
    ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo FOR NO KEY UPDATE;
END $$;

-- The progress of one kind of order (below), one body per kind made from
-- one text: its statements name their tables, so a session plans each once
-- and keeps it, not at every call as statements built at run time are.
DO $hv_progress$
DECLARE
    k record;
    -- The lines with their place, signed move and turn among the lines
    -- naming the same order line.
    c_Lines CONSTANT text := 'WITH l AS (SELECT e.k, CAST(e.v->>''no'' AS citext) AS no, '
        'CAST(e.v->>''serial'' AS integer) AS serial, '
        'CASE WHEN AddFlag = 1 THEN -1 ELSE 1 END * CAST(coalesce(CAST(e.v->>''qty'' AS double precision), 0) AS numeric) AS move, '
        'row_number() OVER (PARTITION BY CAST(e.v->>''no'' AS citext), CAST(e.v->>''serial'' AS integer) ORDER BY e.k) AS turn '
        'FROM jsonb_array_elements(Lines) WITH ORDINALITY AS e(v, k)) ';
BEGIN
    FOR k IN SELECT * FROM (VALUES ('JHOrder', 'InStoreQty'), ('JHReOrder', 'InStoreQty'), ('XSOrder', 'OutStoreQty'),
                                   ('XSReOrder', 'OutStoreQty')) v(master, done)
    LOOP
        EXECUTE format($body$
CREATE OR REPLACE FUNCTION P_OrderProgress_%1$s(Lines jsonb, AddFlag integer)
RETURNS void LANGUAGE plpgsql AS $f$
DECLARE
    v_Missing boolean;
    v_No citext;
    v_Serial integer;
    v_Rounds integer;
BEGIN
    -- The master rows first: two notes of one order queue up here.
    PERFORM 1 FROM %1$s m WHERE m.OrderNo IN (SELECT CAST(e.v->>'no' AS citext) FROM jsonb_array_elements(Lines) e(v))
    ORDER BY m.OrderNo FOR UPDATE;
    -- The first line naming no order line, and the turns, in one statement.
    %4$s SELECT bad.missing, bad.no, bad.serial, (SELECT max(l.turn) FROM l) INTO v_Missing, v_No, v_Serial, v_Rounds
    FROM (SELECT 1) one LEFT JOIN LATERAL (SELECT true AS missing, l.no, l.serial FROM l WHERE NOT EXISTS
        (SELECT 1 FROM %2$s d WHERE d.OrderNo = l.no AND d.SerialNo = l.serial) ORDER BY l.k LIMIT 1) bad ON true;
    IF v_Missing THEN
        RAISE EXCEPTION 'line %% of order "%%" does not exist', v_Serial, v_No USING ERRCODE = 'HV002';
    END IF;
    FOR v_Turn IN 1..v_Rounds LOOP
        %4$s UPDATE %2$s d SET %3$s = coalesce(d.%3$s, 0) + l.move FROM l
        WHERE l.turn = v_Turn AND d.OrderNo = l.no AND d.SerialNo = l.serial;
    END LOOP;
    %4$s UPDATE %1$s m SET FinishFlag = CASE WHEN EXISTS (SELECT 1 FROM %2$s d
        WHERE d.OrderNo = m.OrderNo AND abs(coalesce(d.%3$s, 0)) < abs(coalesce(d.Quantity, 0))) THEN 0 ELSE 1 END
    WHERE m.OrderNo IN (SELECT l.no FROM l);
END $f$;
$body$, k.master, k.master || 'Detail', k.done, c_Lines);
    END LOOP;
END
$hv_progress$;

-- Adds (AddFlag 0) or takes back (1) Quantity on the progress of an order
-- line: JXFlag 0 purchase order and 1 purchase return (InStoreQty), 2 sales
-- order and 3 sales return (OutStoreQty). The document is finished when
-- every line has come as far as its quantity. Lines is a JSON array of
-- {"no", "serial", "qty"}, moved as if line by line in their order. The orders'
-- master rows are locked first, in key order; a line named twice moves once
-- per naming.
CREATE FUNCTION P_UpdateJXOrderFinishiLines(Lines jsonb, AddFlag integer, JXFlag integer)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF JXFlag IS NULL OR JXFlag NOT IN (0, 1, 2, 3) THEN
        RAISE EXCEPTION 'order progress with JXFlag %', JXFlag USING ERRCODE = 'HV003';
    END IF;
    IF AddFlag IS DISTINCT FROM 0 AND AddFlag IS DISTINCT FROM 1 THEN
        RAISE EXCEPTION 'order progress with AddFlag %', AddFlag USING ERRCODE = 'HV003';
    END IF;
    IF Lines IS NULL OR jsonb_array_length(Lines) = 0 THEN
        RETURN;
    END IF;
    CASE JXFlag
        WHEN 0 THEN PERFORM P_OrderProgress_JHOrder(Lines, AddFlag);
        WHEN 1 THEN PERFORM P_OrderProgress_JHReOrder(Lines, AddFlag);
        WHEN 2 THEN PERFORM P_OrderProgress_XSOrder(Lines, AddFlag);
        ELSE PERFORM P_OrderProgress_XSReOrder(Lines, AddFlag);
    END CASE;
END $$;

-- One line of it.
CREATE FUNCTION P_UpdateJXOrderFinishi(OrderNo citext, SerialNo integer, Quantity double precision,
                                       AddFlag integer, JXFlag integer)
RETURNS void LANGUAGE sql AS $$
    SELECT P_UpdateJXOrderFinishiLines(jsonb_build_array(jsonb_build_object('no', OrderNo, 'serial', SerialNo,
                                                                            'qty', Quantity)), AddFlag, JXFlag);
$$;

-- The lines of a purchase order its audit posts, as stored, in their order:
-- those naming goods (the lines the order's window shows with a goods
-- code: a line's goods exists by its foreign key, and every goods has a
-- code). Inlined into the statements that read them.
CREATE FUNCTION P_PostedBuyOrderLines(OrderNo citext)
RETURNS SETOF JHOrderDetail LANGUAGE sql STABLE AS $$
    SELECT d.* FROM JHOrderDetail d
    WHERE d.OrderNo = P_PostedBuyOrderLines.OrderNo AND d.GoodsNo IS NOT NULL
    ORDER BY d.SerialNo;
$$;

-- The stock movement of those lines, at their prices.
CREATE FUNCTION P_BuyOrderStockMoves(OrderNo citext)
RETURNS P_StockMove[] LANGUAGE sql STABLE AS $$
    SELECT coalesce(array_agg(CAST(ROW(d.GoodsNo, coalesce(d.Quantity, 0), coalesce(d.Price, 0)) AS P_StockMove)
                              ORDER BY d.SerialNo), '{}')
    FROM P_PostedBuyOrderLines(OrderNo) d;
$$;

-- The receipt (CKJHCheck, number Receipt) a purchase order's audit
-- generates, written audited from the order as stored, whose row the audit
-- holds locked: its header from the order's, stamped by CheckMan on
-- CheckDate, its lines from the posted lines (each valued at its price),
-- its totals the lines' sums. The order names the receipt, and its lines'
-- received quantities grow by theirs (P_UpdateJXOrderFinishiLines).
CREATE FUNCTION P_BuyOrderReceipt(OrderNo citext, Receipt citext, Memo citext, CheckMan citext, CheckDate timestamp)
RETURNS void LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_No citext := P_BuyOrderReceipt.OrderNo;
    v_Receipt citext := P_BuyOrderReceipt.Receipt;
BEGIN
    INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, BuyAmount, TaxRate,
                                 TaxAmount, Amount, CKPrice, CKAmount, PatchPrice, PatchAmount, Unit, MixUnit, UnitRate,
                                 RelatedOrderNo, OrderSerialNo, Memo)
    SELECT v_Receipt, d.SerialNo, d.GoodsNo, d.Quantity, d.OrigPrice, d.Price, d.DisCount, d.BuyAmount, d.TaxRate,
           d.TaxAmount, d.Amount, d.Price, d.BuyAmount, 0, 0, d.Unit, d.MixUnit, d.UnitRate, d.OrderNo, d.SerialNo,
           d.Memo
    FROM P_PostedBuyOrderLines(v_No) d;
    INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, DepartmentNo, EmployeeNo,
                           Operator, PayAmount, Amount, CKAmount, PatchAmount, CheckFlag, CheckDate, CheckMan, RePayType,
                           RecordCount, Memo, RedFlag, RedDate, RedMan, CollateType)
    SELECT v_Receipt, o.OrderDate, nullif(o.SupplierNo, ''), nullif(o.StoreNo, ''), 1, o.OrderNo,
           nullif(o.DepartmentNo, ''), nullif(o.EmployeeNo, ''), o.Operator, 0, t.Amount, t.CKAmount, 0, 1,
           P_BuyOrderReceipt.CheckDate, P_BuyOrderReceipt.CheckMan, nullif(o.RePayType, ''), o.RecordCount,
           P_BuyOrderReceipt.Memo, coalesce(o.RedFlag, 0), o.RedDate, o.RedMan,
           CASE WHEN o.SettleTypeFlag = 3 THEN 1 ELSE 0 END
    FROM JHOrder o
    CROSS JOIN (SELECT coalesce(sum(d.Amount), 0) AS Amount, coalesce(sum(coalesce(d.CKAmount, 0)), 0) AS CKAmount
                FROM CKJHCheckDetail d WHERE d.OrderNo = v_Receipt) t
    WHERE o.OrderNo = v_No;
    UPDATE JHOrder o SET CKJHCheckOrderNO = v_Receipt WHERE o.OrderNo = v_No;
    PERFORM P_UpdateJXOrderFinishiLines(
        (SELECT jsonb_agg(jsonb_build_object('no', d.OrderNo, 'serial', d.SerialNo, 'qty', coalesce(d.Quantity, 0))
                          ORDER BY d.SerialNo)
         FROM P_PostedBuyOrderLines(v_No) d), 0, 0);
END $$;

-- A note's audit draws only on orders that are audited and not reversed,
-- as stored under their locks (taken here in key order, before the lines
-- move, as P_UpdateJXOrderFinishiLines takes them): the first order named
-- by Lines ({"no"}) of the kind JXFlag that is not (or is gone); no row
-- when all are.
CREATE FUNCTION P_OrderNotAudited(Lines jsonb, JXFlag integer)
RETURNS TABLE (OrderNo citext)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_Master text;
    v_Orders citext[];
BEGIN
    IF JXFlag IS NULL OR JXFlag NOT IN (0, 1, 2, 3) THEN
        RAISE EXCEPTION 'order progress with JXFlag %', JXFlag USING ERRCODE = 'HV003';
    END IF;
    v_Master := (ARRAY['JHOrder', 'JHReOrder', 'XSOrder', 'XSReOrder'])[JXFlag + 1];
    SELECT coalesce(array_agg(DISTINCT CAST(e.v->>'no' AS citext)), '{}') INTO v_Orders
    FROM jsonb_array_elements(coalesce(Lines, '[]')) AS e(v)
    WHERE coalesce(e.v->>'no', '') <> '';
    EXECUTE format('SELECT 1 FROM %s m WHERE m.OrderNo = ANY ($1) ORDER BY m.OrderNo FOR UPDATE', v_Master)
        USING v_Orders;
    RETURN QUERY EXECUTE format(
        'SELECT n.no FROM unnest($1) AS n(no) LEFT JOIN %s m ON m.OrderNo = n.no '
        'WHERE coalesce(m.CheckFlag, 0) <> 1 OR coalesce(m.RedFlag, 0) = 1 OR coalesce(m.HasRed, 0) = 1 '
        'ORDER BY n.no LIMIT 1', v_Master) USING v_Orders;
END $$;

-- The signed move per manufacturing-order line of P_UpdateManuFinishiLines.
CREATE FUNCTION P_ManuMoves(Lines jsonb, AddFlag integer)
RETURNS TABLE (no citext, serial integer, move numeric)
LANGUAGE sql IMMUTABLE AS $f$
    SELECT CAST(e.v->>'no' AS citext), CAST(e.v->>'serial' AS integer),
           sum(CASE WHEN AddFlag = 1 THEN -1 ELSE 1 END
               * CAST(coalesce(CAST(e.v->>'qty' AS double precision), 0) AS numeric))
    FROM jsonb_array_elements(coalesce(Lines, '[]')) AS e(v)
    GROUP BY 1, 2;
$f$;

-- Adds (AddFlag 0) or takes back (1) each line's quantity on the issued
-- quantity (TakeQuantity) of the manufacturing-order line it names. Lines is
-- a JSON array of {"no", "serial", "qty"}; a line named twice moves by the
-- sum. The orders' master rows are locked first, in key order, so issues,
-- returns and receipts of one order queue up. The issued quantity never
-- falls below what receipts consumed (UsedQty): such a move is refused
-- (HV005, naming the order line, the issued quantity it would leave and
-- the consumed one).
CREATE FUNCTION P_UpdateManuFinishiLines(Lines jsonb, AddFlag integer)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_No citext;
    v_Serial integer;
    v_Take numeric;
    v_Used numeric;
BEGIN
    IF AddFlag IS DISTINCT FROM 0 AND AddFlag IS DISTINCT FROM 1 THEN
        RAISE EXCEPTION 'manufacturing progress with AddFlag %', AddFlag USING ERRCODE = 'HV003';
    END IF;
    IF Lines IS NULL OR jsonb_array_length(Lines) = 0 THEN
        RETURN;
    END IF;
    PERFORM 1 FROM SCManuOrder m WHERE m.OrderNo IN (SELECT l.no FROM P_ManuMoves(Lines, AddFlag) l) ORDER BY m.OrderNo FOR UPDATE;
    SELECT l.no, l.serial INTO v_No, v_Serial FROM P_ManuMoves(Lines, AddFlag) l
    WHERE NOT EXISTS (SELECT 1 FROM SCManuOrderDetail d WHERE d.OrderNo = l.no AND d.SerialNo = l.serial)
    ORDER BY l.no, l.serial LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'line % of order "%" does not exist', v_Serial, v_No USING ERRCODE = 'HV002';
    END IF;
    UPDATE SCManuOrderDetail d SET TakeQuantity = coalesce(d.TakeQuantity, 0) + l.move
    FROM P_ManuMoves(Lines, AddFlag) l WHERE d.OrderNo = l.no AND d.SerialNo = l.serial;
    SELECT d.OrderNo, d.SerialNo, coalesce(d.TakeQuantity, 0), coalesce(d.UsedQty, 0)
    INTO v_No, v_Serial, v_Take, v_Used
    FROM SCManuOrderDetail d JOIN P_ManuMoves(Lines, AddFlag) l ON d.OrderNo = l.no AND d.SerialNo = l.serial
    WHERE l.move < 0 AND coalesce(d.TakeQuantity, 0) < coalesce(d.UsedQty, 0)
    ORDER BY d.OrderNo, d.SerialNo LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'line % of order "%" issued % below used %', v_Serial, v_No, trim_scale(v_Take),
            trim_scale(v_Used) USING ERRCODE = 'HV005';
    END IF;
END $$;

-- One line of it.
CREATE FUNCTION P_UpdateManuFinishi(OrderNo citext, SerialNo integer, Quantity double precision, AddFlag integer)
RETURNS void LANGUAGE sql AS $$
    SELECT P_UpdateManuFinishiLines(jsonb_build_array(jsonb_build_object('no', OrderNo, 'serial', SerialNo,
                                                                        'qty', Quantity)), AddFlag);
$$;
