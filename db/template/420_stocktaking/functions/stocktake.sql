-- The audit of a stocktake posts each line's difference against the book
-- quantity of that moment, not the one read when the line was filled: the
-- stock rows of the counted goods are locked, their quantities written back
-- onto the lines as AccountQuantity, and Quantity := RealQuantity - book,
-- so after the posting the stock equals the count whatever moved between
-- filling and audit. A goods on several lines is booked on its first line
-- (the others post their whole count), so the stock ends at the sum of its
-- counts. Called inside the audit's transaction, after the sheet's row
-- lock; Kind is 'CKCheck' or 'CKWholeCheck'. Renews Amount as a save of
-- the sheet does; BeginTime, when the count began, only where none is set.
-- With FullCount (a single sheet only) the uncounted goods join the sheet
-- here (P_CKCheckAddUncounted), after the locks: every stock row of the
-- warehouse is then a row of a goods on the sheet, so all of them are
-- locked, the counted lines read their book first, and the added lines
-- are written once with the book quantity read under the lock.
-- Serials and Counts (a whole check's summary) give lines their new counts,
-- written in the same rewrite as the book: a line inserted or rewritten in
-- this transaction has its keys checked again at every rewrite.
-- The lines it joins were mostly inserted in this same transaction, so the
-- planner has no statistics for them and would nest the line join: minutes
-- for a warehouse of 20,000 goods. Hash joins keep it linear. Only the
-- lines whose figures change are written: a line rewritten for nothing
-- costs a new row version and an entry in every index.
CREATE FUNCTION P_CKStocktakeBook(Kind text, OrderNo citext, FullCount boolean DEFAULT false,
                                  Serials integer[] DEFAULT NULL, Counts numeric[] DEFAULT NULL)
RETURNS void LANGUAGE plpgsql SET enable_nestloop = off SET jit = off AS $$
DECLARE
    v_No citext := P_CKStocktakeBook.OrderNo;
    v_Store citext;
    v_Lines text;
BEGIN
    -- Only these two names reach the statements below.
    IF Kind NOT IN ('CKCheck', 'CKWholeCheck') THEN
        RAISE EXCEPTION 'no stocktake "%"', Kind USING ERRCODE = 'HV003';
    END IF;
    v_Lines := Kind || 'Detail';
    -- The sheet's row (the caller's audit holds it already), then its stock
    -- rows, as the lock order has them.
    EXECUTE format('SELECT StoreNo FROM %s WHERE OrderNo = $1 FOR UPDATE', Kind) INTO v_Store USING v_No;
    IF coalesce(v_Store, '') = '' THEN
        RAISE EXCEPTION 'stocktake "%" without a warehouse', v_No USING ERRCODE = 'HV001';
    END IF;
    -- A counted goods without a stock row gets one at 0 (the conflict
    -- clause for one made meanwhile, or for the goods' second line), then
    -- every row of the counted goods is locked in key order. A line finds
    -- its stock row by the lowered goods key (CKCurrStore_GoodsKey), and
    -- the goods is looked up only without one: no scan of every goods and
    -- stock row when few are counted. Goods are sorted and grouped by their
    -- lower-case text: the order and equality of citext, at a fraction of
    -- the cost. KeyText gives that text without the ICU call for an ASCII
    -- key; the stock row's side keeps lower(), the expression of its index.
    EXECUTE format('INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) '
                   'SELECT $1, g.GoodsNo, 0, g.CostPrice, 0 FROM %s d '
                   'JOIN LATERAL (SELECT g.GoodsNo, g.CostPrice FROM JBGoods g WHERE g.GoodsNo = d.GoodsNo OFFSET 0) g '
                   '  ON true '
                   'WHERE d.OrderNo = $2 AND NOT EXISTS (SELECT 1 FROM CKCurrStore c '
                   '  WHERE KeyText(CAST(c.GoodsNo AS text)) = KeyText(CAST(d.GoodsNo AS text)) '
                   '    AND KeyText(CAST(c.StoreNo AS text)) = KeyText(CAST($1 AS text)) OFFSET 0) '
                   'ORDER BY KeyText(CAST(g.GoodsNo AS text)) '
                   'ON CONFLICT ON CONSTRAINT ckcurrstore_pkey DO NOTHING', v_Lines)
        USING v_Store, v_No;
    IF FullCount AND Kind = 'CKCheck' THEN
        PERFORM 1 FROM CKCurrStore c WHERE c.StoreNo = v_Store
        ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo FOR UPDATE;
    ELSE
        EXECUTE format('SELECT count(*) FROM (SELECT 1 FROM CKCurrStore c '
                       'WHERE KeyText(CAST(c.StoreNo AS text)) = KeyText(CAST($1 AS text)) '
                       '  AND KeyText(CAST(c.GoodsNo AS text)) IN '
                       '(SELECT KeyText(CAST(d.GoodsNo AS text)) FROM %s d WHERE d.OrderNo = $2) '
                       'ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo FOR UPDATE OF c) l', v_Lines)
            USING v_Store, v_No;
    END IF;
    EXECUTE format(
        'UPDATE %1$s d SET RealQuantity = b.Real, AccountQuantity = b.Book, Quantity = coalesce(b.Real, 0) - b.Book, '
        'CKAmount = round((coalesce(b.Real, 0) - b.Book) * coalesce(d.CKPrice, 0), 4) '
        'FROM (SELECT x.SerialNo, coalesce(n.Counted, x.RealQuantity) AS Real, '
        '             CASE WHEN row_number() OVER (PARTITION BY KeyText(CAST(x.GoodsNo AS text)) '
        '                                          ORDER BY x.SerialNo) = 1 '
        '             THEN coalesce(c.Quantity, 0) ELSE 0 END AS Book '
        '      FROM %1$s x LEFT JOIN CKCurrStore c '
        '             ON KeyText(CAST(c.GoodsNo AS text)) = KeyText(CAST(x.GoodsNo AS text)) '
        '            AND KeyText(CAST(c.StoreNo AS text)) = KeyText(CAST($1 AS text)) '
        '      LEFT JOIN unnest(CAST($3 AS integer[]), CAST($4 AS numeric[])) n (SerialNo, Counted) '
        '             ON n.SerialNo = x.SerialNo '
        '      WHERE x.OrderNo = $2 AND coalesce(CAST(x.GoodsNo AS text), '''') <> '''') b '
        'WHERE d.OrderNo = $2 AND d.SerialNo = b.SerialNo '
        '  AND (d.RealQuantity IS DISTINCT FROM b.Real '
        '       OR d.AccountQuantity IS DISTINCT FROM b.Book '
        '       OR d.Quantity IS DISTINCT FROM coalesce(b.Real, 0) - b.Book '
        '       OR d.CKAmount IS DISTINCT FROM round((coalesce(b.Real, 0) - b.Book) * coalesce(d.CKPrice, 0), 4))',
        v_Lines)
        USING v_Store, v_No, Serials, Counts;
    IF FullCount AND Kind = 'CKCheck' THEN
        PERFORM P_CKCheckAddUncounted(v_No);
    END IF;
    EXECUTE format('UPDATE %1$s a SET Amount = (SELECT coalesce(sum(d.CKAmount), 0) FROM %2$s d WHERE d.OrderNo = a.OrderNo), '
                   'BeginTime = coalesce(nullif(trim(a.BeginTime), ''''), to_char(clock_timestamp(), ''YYYY-MM-DD HH24:MI:SS'')) '
                   'WHERE a.OrderNo = $1', Kind, v_Lines)
        USING v_No;
END $$;

-- The lines "开始盘点" gives a whole check of a warehouse: each stock row
-- of it, numbered in goods-code order, with its book quantity, the goods'
-- cost and what the lines show of the goods, in their order (one sort
-- numbers and orders them). The window's fill reads them and the save of a
-- fresh fill stores them (P_CKWholeCheckFill). The last row's Stamp tells
-- the rows apart from any others (null on the others): it sums a hash of
-- the versions (xmin) of the stock and goods row each line comes from,
-- which any committed change of them replaces (their order follows from
-- them), so a save that stored lines of the same stamp stored the lines the
-- window read, which it then keeps. The numbers and the stamp are worked
-- out in the one pass over the sorted rows. The warehouse's rows and their
-- goods are matched by their keys lowered once each (KeyText), not lowered
-- again at each comparison and hash.
CREATE FUNCTION P_CKWholeCheckStock(StoreNo citext)
RETURNS TABLE (SerialNo integer, GoodsNo citext, GoodsCode citext, GoodsName citext, BarCode citext, Model citext,
               BaseUnit citext, SmallUnit citext, SmallUnitQty numeric, BigUnit citext, BigUnitQty numeric,
               ProduceArea citext, ProduceName citext, Book numeric, Cost numeric, Stamp text)
LANGUAGE sql STABLE AS $$
    SELECT CAST(row_number() OVER w AS integer), a.GoodsNo, b.GoodsCode, b.GoodsName, b.BarCode, b.Model, b.BaseUnit,
           b.SmallUnit, b.SmallUnitQty, b.BigUnit, b.BigUnitQty, b.ProduceArea, b.ProduceName, coalesce(a.Quantity, 0),
           coalesce(b.CostPrice, 0),
           CASE WHEN lead(1) OVER w IS NULL
                THEN CAST(sum(hashint8extended(CAST(CAST(a.xmin AS text) AS bigint),
                                               coalesce(CAST(CAST(b.xmin AS text) AS bigint), 0))) OVER w AS text)
           END
    FROM CKCurrStore a LEFT JOIN JBGoods b ON KeyText(CAST(b.GoodsNo AS text)) = KeyText(CAST(a.GoodsNo AS text))
    WHERE KeyText(CAST(a.StoreNo AS text)) = KeyText(CAST($1 AS text))
    WINDOW w AS (ORDER BY b.GoodsCode, a.GoodsNo ROWS UNBOUNDED PRECEDING)
$$;

-- The save of a new whole check freshly filled: its lines are stored from
-- its warehouse's stock in one statement, not sent back from the client
-- row by row. Not yet counted: no count, no difference and no value.
-- Returns the stamp of the lines it stored ('' for none).
CREATE FUNCTION P_CKWholeCheckFill(OrderNo citext)
RETURNS text LANGUAGE plpgsql SET jit = off AS $$
DECLARE
    v_Stamp text;
BEGIN
    WITH s AS MATERIALIZED (
        SELECT w.OrderNo AS No, s.*
        FROM CKWholeCheck w CROSS JOIN LATERAL P_CKWholeCheckStock(w.StoreNo) s
        WHERE w.OrderNo = P_CKWholeCheckFill.OrderNo
    ), stored AS (
        INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice,
                                        CKAmount)
        SELECT s.No, s.SerialNo, s.GoodsNo, s.Book, NULL, 0, s.Cost, NULL FROM s
    )
    SELECT max(s.Stamp) INTO v_Stamp FROM s;
    RETURN coalesce(v_Stamp, '');
END $$;

-- The full count of a single sheet: every stock row of its warehouse whose
-- goods is not on the sheet is added as a line counted 0 (rows at 0 too),
-- numbered after the sheet's last line in goods-code order. Returns how
-- many lines were added. (Sorted by the codes' KeyText in the codes'
-- collation: the order of citext without lower-casing at every comparison,
-- and without lower() of a "zh-x-icu" text, which lowers through ICU at
-- several times the cost.) Hash joins on the
-- keys' KeyText, each key lowered once: a look-up by key per stock row is
-- a citext comparison chain per goods, and a hash of a citext lowers it
-- again at every probe. Planned at
-- each call (EXECUTE), as the summary below, but not through the
-- function's plan_cache_mode: that would plan the foreign-key checks of
-- every added line again too (a second for 20,000 lines).
CREATE FUNCTION P_CKCheckAddUncounted(OrderNo citext)
RETURNS integer LANGUAGE plpgsql SET enable_nestloop = off SET jit = off AS $$
DECLARE
    v_Added integer;
BEGIN
    EXECUTE
    'INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, MixUnit, AccountQuantity,
                                RealQuantity, Quantity, CKPrice, CKAmount)
     SELECT $1, coalesce((SELECT max(d.SerialNo) FROM CKCheckDetail d WHERE d.OrderNo = $1), 0)
                + row_number() OVER (ORDER BY KeyText(CAST(g.GoodsCode AS text)) COLLATE "zh-x-icu",
                                                 KeyText(CAST(c.GoodsNo AS text))),
            c.GoodsNo, g.BaseUnit, 1, 0, ''0'' || coalesce(g.BaseUnit, ''''), coalesce(c.Quantity, 0), 0,
            -coalesce(c.Quantity, 0), g.CostPrice, round(-coalesce(c.Quantity, 0) * coalesce(g.CostPrice, 0), 4)
     FROM CKCurrStore c
     LEFT JOIN JBGoods g ON KeyText(CAST(g.GoodsNo AS text)) = KeyText(CAST(c.GoodsNo AS text))
     WHERE KeyText(CAST(c.StoreNo AS text)) = (SELECT KeyText(CAST(a.StoreNo AS text)) FROM CKCheck a WHERE a.OrderNo = $1)
       AND NOT EXISTS (SELECT 1 FROM CKCheckDetail b
                       WHERE b.OrderNo = $1 AND KeyText(CAST(b.GoodsNo AS text)) = KeyText(CAST(c.GoodsNo AS text)))'
    USING OrderNo;
    GET DIAGNOSTICS v_Added = ROW_COUNT;
    RETURN v_Added;
END $$;

-- The posting of a full count, right after its book (P_CKStocktakeBook
-- with FullCount, same transaction): every stock row of the sheet's
-- warehouse is locked and belongs to a goods on the sheet, the first line
-- of a goods booked with the stock read under the lock, its other lines
-- with 0. Posting every line's difference as P_CKStocktakePost does thus
-- brings a row to the sum of its goods' counts, and the stock a line
-- leaves is the sum of the counts of its goods up to it: the rows are set
-- to the counts (only those that change written) without reading the
-- stock again, locking it twice or carrying 20,000 moves through work
-- tables. The answers and errors are P_CKStocktakePost's over the same
-- lines: the first line that takes its goods below zero (a count below
-- zero, the only way there), n its place among the lines with a goods,
-- with the stock it met (NegInFlag 1: refused, nothing moves) or left.
CREATE FUNCTION P_CKCheckFullCountPost(OrderNo citext, NegInFlag integer)
RETURNS TABLE (n integer, GoodsNo citext, ReturnQty double precision)
LANGUAGE plpgsql SET jit = off SET enable_nestloop = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
    v_No citext := P_CKCheckFullCountPost.OrderNo;
    v_StoreKey text;
    v_Refused record;
    v_Left boolean := false;
    v_Empty boolean;
    v_Below boolean;
BEGIN
    SELECT KeyText(CAST(a.StoreNo AS text)) INTO v_StoreKey FROM CKCheck a WHERE a.OrderNo = v_No;
    IF NOT EXISTS (SELECT 1 FROM CKCheckDetail d WHERE d.OrderNo = v_No AND d.GoodsNo IS NOT NULL) THEN
        RETURN;
    END IF;
    IF NegInFlag IS NULL OR NegInFlag NOT IN (0, 1) THEN
        RAISE EXCEPTION 'stock movement with InOutFlag % and NegInFlag %', 0, NegInFlag USING ERRCODE = 'HV003';
    END IF;
    -- An empty goods has no stock row (every other goods has one now).
    SELECT coalesce(bool_or(CAST(d.GoodsNo AS text) = ''), false), coalesce(bool_or(d.RealQuantity < 0), false)
    INTO v_Empty, v_Below FROM CKCheckDetail d WHERE d.OrderNo = v_No;
    IF v_Empty THEN
        RAISE EXCEPTION 'stock movement of goods "%" without a warehouse or goods', '' USING ERRCODE = 'HV001';
    END IF;
    IF v_Below THEN
        SELECT l.k, l.GoodsNo, l.after - l.move AS before, l.after INTO v_Refused
        FROM (SELECT CAST(row_number() OVER (ORDER BY d.SerialNo) AS integer) AS k, d.GoodsNo,
                     coalesce(d.Quantity, 0) AS move,
                     sum(coalesce(d.RealQuantity, 0)) OVER (PARTITION BY KeyText(CAST(d.GoodsNo AS text))
                                                           ORDER BY d.SerialNo) AS after
              FROM CKCheckDetail d WHERE d.OrderNo = v_No AND d.GoodsNo IS NOT NULL) l
        WHERE l.move < 0 AND l.after < 0 ORDER BY l.k LIMIT 1;
        v_Left := FOUND;
        IF v_Left AND NegInFlag = 1 THEN
            RETURN QUERY SELECT v_Refused.k, v_Refused.GoodsNo, CAST(v_Refused.before AS double precision);
            RETURN;
        END IF;
    END IF;
    -- Every row of the warehouse is a goods on the sheet: a row without a
    -- count other than 0 goes to 0 (the goods added, mostly).
    UPDATE CKCurrStore c
    SET Quantity = t.counted, Amount = round(t.counted * coalesce(c.CostPrice, 0), 4)
    FROM (SELECT c.ctid AS tid, coalesce(x.counted, 0) AS counted
          FROM CKCurrStore c
          LEFT JOIN (SELECT KeyText(CAST(d.GoodsNo AS text)) AS key, sum(d.RealQuantity) AS counted
                     FROM CKCheckDetail d WHERE d.OrderNo = v_No AND d.GoodsNo IS NOT NULL AND d.RealQuantity <> 0
                     GROUP BY 1) x ON x.key = KeyText(CAST(c.GoodsNo AS text))
          WHERE KeyText(CAST(c.StoreNo AS text)) = v_StoreKey) t
    WHERE c.ctid = t.tid
      AND (c.Quantity IS DISTINCT FROM t.counted OR c.Amount IS DISTINCT FROM round(t.counted * coalesce(c.CostPrice, 0), 4));
    IF v_Left THEN
        RETURN QUERY SELECT v_Refused.k, v_Refused.GoodsNo, CAST(CAST(v_Refused.after AS numeric(18,4)) AS double precision);
    END IF;
END $$;

-- The warehouse of a whole check whose count sheets may be summed: refuses
-- (HV004) when none of its warehouse is audited or one is still waiting.
CREATE FUNCTION P_CKWholeCheckCounted(OrderNo citext)
RETURNS citext LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_No citext := P_CKWholeCheckCounted.OrderNo;
    v_Store citext;
BEGIN
    SELECT w.StoreNo INTO v_Store FROM CKWholeCheck w WHERE w.OrderNo = v_No;
    IF NOT EXISTS (SELECT 1 FROM CKSaveCheck s WHERE s.WholeOrderNo = v_No AND coalesce(s.CheckFlag, 0) = 1
                   AND s.StoreNo IS NOT DISTINCT FROM v_Store) THEN
        RAISE EXCEPTION 'no audited count sheet of stocktake "%"', v_No USING ERRCODE = 'HV004';
    END IF;
    IF EXISTS (SELECT 1 FROM CKSaveCheck s WHERE s.WholeOrderNo = v_No AND coalesce(s.CheckFlag, 0) = 0) THEN
        RAISE EXCEPTION 'a count sheet of stocktake "%" waits for its audit', v_No USING ERRCODE = 'HV004';
    END IF;
    RETURN v_Store;
END $$;

-- The numbers of a whole check's audited count sheets of its warehouse.
-- Their lines are read through the lines' key (d.OrderNo = ANY (...)): a
-- join would hash every count sheet line's number, lowering it, at twice
-- the cost.
CREATE FUNCTION P_CKWholeCheckSheets(OrderNo citext, StoreNo citext)
RETURNS citext[] LANGUAGE sql STABLE AS $$
    SELECT ARRAY(SELECT s.OrderNo FROM CKSaveCheck s
                 WHERE s.WholeOrderNo = P_CKWholeCheckSheets.OrderNo AND coalesce(s.CheckFlag, 0) = 1
                   AND s.StoreNo IS NOT DISTINCT FROM P_CKWholeCheckSheets.StoreNo)
$$;

-- What a whole check's audited count sheets of its warehouse counted: each
-- goods once, by its key as stock rows match it, with the total of its
-- counts. The summary and the audit read the counts through it.
CREATE FUNCTION P_CKWholeCheckCounts(OrderNo citext, StoreNo citext)
RETURNS TABLE (GoodsKey text, GoodsNo citext, Quantity numeric) LANGUAGE sql STABLE AS $$
    SELECT KeyText(CAST(d.GoodsNo AS text)), min(d.GoodsNo), sum(coalesce(d.Quantity, 0))
    FROM CKSaveCheckDetail d
    WHERE d.OrderNo = ANY (P_CKWholeCheckSheets(P_CKWholeCheckCounts.OrderNo, P_CKWholeCheckCounts.StoreNo))
      AND coalesce(CAST(d.GoodsNo AS text), '') <> ''
    GROUP BY 1
$$;

-- The summary of a whole check's audited count sheets of its warehouse:
-- every line's count becomes the goods' total over them (0 when nobody
-- counted it, a missed goods); goods counted but not on the check are
-- appended with their totals (extra goods). Refuses (HV004) when no count
-- sheet is audited or one is still waiting. Returns the missed and the
-- extra lines. With Book the book quantities follow (P_CKStocktakeBook), and
-- a line's new count is written with them in one rewrite. Planned at each
-- call: the plan a session keeps after a few calls guesses at the number
-- of lines, and for a warehouse's worth it takes twice as long.
CREATE FUNCTION P_CKWholeCheckSum(OrderNo citext, Book boolean DEFAULT false)
RETURNS TABLE (SerialNo integer, GoodsNo citext, Missed boolean, Extra boolean)
LANGUAGE plpgsql SET enable_nestloop = off SET jit = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
    v_No citext := P_CKWholeCheckSum.OrderNo;
    v_Store citext;
    v_Serials integer[];
    v_Counts numeric[];
BEGIN
    v_Store := P_CKWholeCheckCounted(v_No);
    -- One row per goods (the grouping sees to it; a key on citext would only
    -- cost its comparisons). Grouped by the lower-case text compared byte
    -- by byte: the equality of citext without its collation.
    CREATE TEMP TABLE IF NOT EXISTS pd_counted (GoodsNo citext, Quantity numeric, GoodsKey text COLLATE "C")
        ON COMMIT DROP;
    DELETE FROM pd_counted;
    INSERT INTO pd_counted SELECT c.GoodsNo, c.Quantity, c.GoodsKey FROM P_CKWholeCheckCounts(v_No, v_Store) c;
    -- Every line is answered, the unchanged ones without being rewritten.
    CREATE TEMP TABLE IF NOT EXISTS pd_lines (SerialNo integer PRIMARY KEY, GoodsNo citext, Counted numeric,
                                              Missed boolean, Changed boolean) ON COMMIT DROP;
    DELETE FROM pd_lines;
    INSERT INTO pd_lines
    SELECT w.SerialNo, w.GoodsNo, coalesce(c.Quantity, 0), c.GoodsNo IS NULL,
           w.RealQuantity IS DISTINCT FROM coalesce(c.Quantity, 0)
    FROM CKWholeCheckDetail w LEFT JOIN pd_counted c ON c.GoodsKey = KeyText(CAST(w.GoodsNo AS text))
    WHERE w.OrderNo = v_No;
    UPDATE CKWholeCheckDetail w SET RealQuantity = l.Counted
    FROM pd_lines l WHERE w.OrderNo = v_No AND w.SerialNo = l.SerialNo AND l.Changed
      AND (NOT P_CKWholeCheckSum.Book OR coalesce(CAST(l.GoodsNo AS text), '') = '');
    RETURN QUERY SELECT l.SerialNo, l.GoodsNo, l.Missed, false FROM pd_lines l;
    RETURN QUERY
    INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice,
                                    CKAmount)
    SELECT v_No, coalesce((SELECT max(d.SerialNo) FROM CKWholeCheckDetail d WHERE d.OrderNo = v_No), 0)
                 + row_number() OVER (ORDER BY g.GoodsCode, c.GoodsNo),
           c.GoodsNo, 0, c.Quantity, c.Quantity, g.CostPrice, 0
    FROM (SELECT c.GoodsNo, c.Quantity FROM pd_counted c
          WHERE NOT EXISTS (SELECT 1 FROM CKWholeCheckDetail d
                            WHERE d.OrderNo = v_No
                              AND KeyText(CAST(d.GoodsNo AS text)) = c.GoodsKey) OFFSET 0) c
    JOIN LATERAL (SELECT g.GoodsCode, g.CostPrice FROM JBGoods g WHERE g.GoodsNo = c.GoodsNo OFFSET 0) g ON true
    RETURNING CKWholeCheckDetail.SerialNo, CKWholeCheckDetail.GoodsNo, false, true;
    IF P_CKWholeCheckSum.Book THEN
        SELECT array_agg(l.SerialNo), array_agg(l.Counted) INTO v_Serials, v_Counts
        FROM pd_lines l WHERE l.Changed AND coalesce(CAST(l.GoodsNo AS text), '') <> '';
        PERFORM P_CKStocktakeBook('CKWholeCheck', v_No, false, v_Serials, v_Counts);
    END IF;
END $$;

-- The audit's summary, book and posting of a whole check, inside the
-- audit's transaction after the check's row lock: the effects, answers and
-- errors of P_CKWholeCheckSum with its book and then P_CKStocktakePost over
-- the lines. Where each goods is on one line at most and no count is below
-- zero (a count sheet's lines make it so), that is: every line counted at
-- its goods' total, booked at its stock row read under the lock, the row
-- set to the count; nothing is refused. Once a look at the lines and the
-- counts finds that case, it is written in one statement, without work
-- tables; any other goes the general way. Missing stock rows are made
-- first, then the rows are locked in the one order, as the book does. Only
-- what changes is written. Joins are hashed: the lines and counts were
-- mostly written in this transaction, and the planner's guesses at their
-- numbers would sort both sides of each join. The counts' totals are
-- grouped in order: hashed, each of 20,000 goods keeps a sum's state (a
-- third of the time of the totals); the other groups are hashed.
CREATE FUNCTION P_CKWholeCheckPost(OrderNo citext, NegInFlag integer)
RETURNS TABLE (n integer, GoodsNo citext, ReturnQty double precision)
LANGUAGE plpgsql SET enable_nestloop = off SET enable_mergejoin = off SET jit = off SET enable_hashagg = on SET work_mem = '32MB'
SET plan_cache_mode = force_custom_plan
AS $$
#variable_conflict use_column
DECLARE
    v_No citext := P_CKWholeCheckPost.OrderNo;
    v_Store citext;
    v_StoreKey text;
    v_Done boolean := false;
BEGIN
    -- The check first (the audit holds it already), then its lines, then stock.
    PERFORM 1 FROM CKWholeCheck w WHERE w.OrderNo = v_No FOR UPDATE;
    v_Store := P_CKWholeCheckCounted(v_No);
    v_StoreKey := KeyText(CAST(v_Store AS text));
    -- Whether this check goes the short way, and (only then) a stock row
    -- at 0 for each goods counted or on a line without one here (the
    -- conflict clause for one made meanwhile): one read of the lines and
    -- counts for both.
    IF coalesce(v_Store, '') <> '' AND NegInFlag IN (0, 1) THEN
        WITH lines AS MATERIALIZED (
            SELECT CAST(d.GoodsNo AS text) AS goods FROM CKWholeCheckDetail d
            WHERE d.OrderNo = v_No AND d.GoodsNo IS NOT NULL
        ), simple AS MATERIALIZED (
            -- No line without a goods, no goods on two lines, and no total
            -- below zero (which needs a count below zero: the totals are only
            -- summed when a count sheet of the check has one).
            SELECT NOT EXISTS (SELECT 1 FROM lines l GROUP BY KeyText(l.goods)
                               HAVING count(*) > 1 OR bool_or(l.goods = ''))
               AND (NOT EXISTS (SELECT 1 FROM CKSaveCheckDetail d JOIN CKSaveCheck s ON s.OrderNo = d.OrderNo
                                WHERE s.WholeOrderNo = v_No AND d.Quantity < 0)
                    OR NOT EXISTS (SELECT 1 FROM P_CKWholeCheckCounts(v_No, v_Store) c WHERE c.Quantity < 0)) AS ok
        ), made AS (
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
            SELECT v_Store, g.GoodsNo, 0, g.CostPrice, 0
            FROM (SELECT DISTINCT k.goods
                  FROM (SELECT l.goods FROM lines l WHERE l.goods <> ''
                        UNION ALL
                        SELECT CAST(d.GoodsNo AS text) FROM CKSaveCheckDetail d
                        WHERE d.OrderNo = ANY (P_CKWholeCheckSheets(v_No, v_Store))
                          AND coalesce(CAST(d.GoodsNo AS text), '') <> '') k
                  -- The row of the same text first (cheap hashing), by key only
                  -- for the rest; what is left is made distinct.
                  WHERE NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE CAST(c.GoodsNo AS text) = k.goods
                                                                 AND c.StoreNo = v_Store)) k
            JOIN LATERAL (SELECT g.GoodsNo, g.CostPrice FROM JBGoods g WHERE g.GoodsNo = CAST(k.goods AS citext) OFFSET 0) g
              ON true
            WHERE (SELECT p.ok FROM simple p)
              AND NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE KeyText(CAST(c.GoodsNo AS text)) = KeyText(k.goods)
                                                           AND KeyText(CAST(c.StoreNo AS text)) = v_StoreKey OFFSET 0)
            ORDER BY KeyText(CAST(g.GoodsNo AS text))
            ON CONFLICT ON CONSTRAINT ckcurrstore_pkey DO NOTHING
        )
        SELECT p.ok INTO v_Done FROM simple p;
    END IF;
    -- Any other check the general way, before this one locks a stock row.
    IF NOT v_Done THEN
        PERFORM count(*) FROM P_CKWholeCheckSum(v_No, true);
        RETURN QUERY SELECT * FROM P_CKStocktakePost('CKWholeCheck', v_No, NegInFlag, 0);
        RETURN;
    END IF;
    -- The stock rows are locked by a statement of their own: the one below
    -- sees the rows as they were when it started, and a row another
    -- workstation changed before its lock there would be booked at its new
    -- quantity but not written (the new row is not that statement's).
    PERFORM 1 FROM CKCurrStore c
    WHERE KeyText(CAST(c.StoreNo AS text)) = v_StoreKey
      AND KeyText(CAST(c.GoodsNo AS text)) IN (SELECT KeyText(CAST(d.GoodsNo AS text)) FROM CKWholeCheckDetail d
                                               WHERE d.OrderNo = v_No
                                               UNION ALL
                                               SELECT k.GoodsKey FROM P_CKWholeCheckCounts(v_No, v_Store) k)
    ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo FOR UPDATE OF c;
    -- Lines and counts joined once by key: each key is on one row (a line,
    -- a counted goods or both), and each row meets its stock row once. The
    -- counts are summed in order (until the function returns).
    PERFORM set_config('enable_hashagg', 'off', true);
    WITH counted AS MATERIALIZED (
        SELECT c.GoodsKey AS key, c.GoodsNo, c.Quantity AS q FROM P_CKWholeCheckCounts(v_No, v_Store) c
    ), lines AS MATERIALIZED (
        SELECT d.ctid AS tid, d.SerialNo, KeyText(CAST(d.GoodsNo AS text)) AS key, d.RealQuantity,
               d.AccountQuantity, d.Quantity, d.CKPrice, d.CKAmount
        FROM CKWholeCheckDetail d WHERE d.OrderNo = v_No
    ), stock AS MATERIALIZED (
        SELECT c.ctid AS tid, KeyText(CAST(c.GoodsNo AS text)) AS key, coalesce(c.Quantity, 0) AS book
        FROM CKCurrStore c
        WHERE KeyText(CAST(c.StoreNo AS text)) = v_StoreKey
          AND KeyText(CAST(c.GoodsNo AS text)) IN (SELECT l.key FROM lines l UNION ALL SELECT k.key FROM counted k)
        ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo FOR UPDATE OF c
    ), booked AS MATERIALIZED (
        SELECT l.tid, l.SerialNo, coalesce(l.key, k.key) AS key, k.GoodsNo AS counted, coalesce(k.q, 0) AS real,
               l.RealQuantity, l.AccountQuantity, l.Quantity, l.CKPrice, l.CKAmount, l.key IS NOT NULL AS moves,
               s.tid AS stock, s.book, round((coalesce(k.q, 0) - s.book) * coalesce(l.CKPrice, 0), 4) AS amount
        FROM lines l FULL JOIN counted k ON k.key = l.key LEFT JOIN stock s ON s.key = coalesce(l.key, k.key)
    ), extra AS MATERIALIZED (
        SELECT b.counted AS GoodsNo, b.real AS q, b.book, b.stock, g.CostPrice,
               coalesce((SELECT max(l.SerialNo) FROM lines l), 0)
                   + row_number() OVER (ORDER BY g.GoodsCode, b.counted) AS SerialNo
        FROM booked b JOIN LATERAL (SELECT g.GoodsCode, g.CostPrice FROM JBGoods g
                                    WHERE g.GoodsNo = b.counted OFFSET 0) g ON true
        WHERE b.tid IS NULL
    ), rewritten AS (
        UPDATE CKWholeCheckDetail d
        SET RealQuantity = b.real,
            AccountQuantity = CASE WHEN b.moves THEN b.book ELSE d.AccountQuantity END,
            Quantity = CASE WHEN b.moves THEN b.real - b.book ELSE d.Quantity END,
            CKAmount = CASE WHEN b.moves THEN b.amount ELSE d.CKAmount END
        FROM booked b
        WHERE d.ctid = b.tid
          AND (b.RealQuantity IS DISTINCT FROM b.real
               OR (b.moves AND (b.AccountQuantity IS DISTINCT FROM b.book OR b.Quantity IS DISTINCT FROM b.real - b.book
                                OR b.CKAmount IS DISTINCT FROM b.amount)))
    ), appended AS (
        INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice,
                                        CKAmount)
        SELECT v_No, e.SerialNo, e.GoodsNo, e.book, e.q, e.q - e.book, e.CostPrice,
               round((e.q - e.book) * coalesce(e.CostPrice, 0), 4)
        FROM extra e WHERE e.stock IS NOT NULL
        RETURNING CKAmount
    ), moved AS (
        UPDATE CKCurrStore c SET Quantity = b.real, Amount = round(b.real * coalesce(c.CostPrice, 0), 4)
        FROM booked b
        WHERE c.ctid = b.stock
          AND (c.Quantity IS DISTINCT FROM b.real OR c.Amount IS DISTINCT FROM round(b.real * coalesce(c.CostPrice, 0), 4))
    ), totalled AS (
        UPDATE CKWholeCheck a
        SET Amount = (SELECT coalesce(sum(CASE WHEN b.moves THEN b.amount ELSE b.CKAmount END), 0) FROM booked b
                      WHERE b.tid IS NOT NULL)
                     + (SELECT coalesce(sum(p.CKAmount), 0) FROM appended p),
            BeginTime = coalesce(nullif(trim(a.BeginTime), ''), to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS'))
        WHERE a.OrderNo = v_No
    )
    SELECT true INTO v_Done;
END $$;

-- What an audit or summary of a whole check meets first, read in one call
-- without writing anything: whether it is audited, whether a count sheet of
-- its warehouse is audited and whether one still waits, and (when summing
-- may go on) whether the summary (P_CKWholeCheckSum) would find a line
-- missed or a goods extra: an audit with neither goes on without showing
-- the summed lines first. Goods are matched by their exact text first
-- (cheap hashing) and only what that leaves by their lower-case text, the
-- equality of citext. Planned at each call, as the summary.
CREATE FUNCTION P_CKWholeCheckGaps(OrderNo citext)
RETURNS TABLE (Audited boolean, Counted boolean, Waiting boolean, Gaps boolean)
LANGUAGE plpgsql STABLE SET enable_nestloop = off SET enable_mergejoin = off SET jit = off
SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
    v_No citext := P_CKWholeCheckGaps.OrderNo;
    v_Audited boolean;
    v_Counted boolean;
    v_Waiting boolean;
    v_Store citext;
BEGIN
    SELECT coalesce(w.CheckFlag, 0) = 1, w.StoreNo INTO v_Audited, v_Store FROM CKWholeCheck w WHERE w.OrderNo = v_No;
    IF NOT FOUND THEN
        RETURN QUERY SELECT false, false, false, false;
        RETURN;
    END IF;
    SELECT coalesce(bool_or(coalesce(s.CheckFlag, 0) = 1 AND s.StoreNo IS NOT DISTINCT FROM v_Store), false),
           coalesce(bool_or(coalesce(s.CheckFlag, 0) = 0), false)
    INTO v_Counted, v_Waiting FROM CKSaveCheck s WHERE s.WholeOrderNo = v_No;
    IF v_Audited OR NOT v_Counted OR v_Waiting THEN
        RETURN QUERY SELECT v_Audited, v_Counted, v_Waiting, false;
        RETURN;
    END IF;
    RETURN QUERY
    WITH counted AS MATERIALIZED (
        SELECT CAST(d.GoodsNo AS text) AS goods
        FROM CKSaveCheckDetail d
        WHERE d.OrderNo = ANY (P_CKWholeCheckSheets(v_No, v_Store)) AND coalesce(CAST(d.GoodsNo AS text), '') <> ''
    ), lines AS MATERIALIZED (
        SELECT CAST(w.GoodsNo AS text) AS goods FROM CKWholeCheckDetail w WHERE w.OrderNo = v_No
    ), lone AS MATERIALIZED (
        -- Lines and counts without a partner of the same text, in one join.
        SELECT l.goods AS line, c.goods AS counted, c.goods IS NULL AS isline
        FROM lines l FULL JOIN counted c ON c.goods = l.goods
        WHERE l.goods IS NULL OR c.goods IS NULL
    )
    SELECT false, true, false,
           EXISTS (SELECT 1 FROM lone l
                   WHERE l.isline AND NOT EXISTS (SELECT 1 FROM counted c WHERE KeyText(c.goods) = KeyText(l.line)))
        OR EXISTS (SELECT 1 FROM lone c
                   WHERE NOT c.isline
                     AND NOT EXISTS (SELECT 1 FROM lines l WHERE KeyText(l.goods) = KeyText(c.counted))
                     AND EXISTS (SELECT 1 FROM JBGoods g WHERE g.GoodsNo = CAST(c.counted AS citext)));
END $$;

-- The lines a stocktake posts, in their order: each line with a goods moves
-- its difference (Quantity), as P_InOutCurrStockMoves takes them (the
-- lines' key to the goods sees that the goods exist). Read on the server,
-- so that the lines of a whole warehouse do not travel to the client and
-- back.
CREATE FUNCTION P_CKStocktakeMoves(Kind text, OrderNo citext)
RETURNS P_StockMove[] LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
    v_Moves P_StockMove[];
BEGIN
    -- Only these two names reach the statement below.
    IF Kind NOT IN ('CKCheck', 'CKWholeCheck') THEN
        RAISE EXCEPTION 'no stocktake "%"', Kind USING ERRCODE = 'HV003';
    END IF;
    EXECUTE format('SELECT coalesce(array_agg(CAST(ROW(a.GoodsNo, coalesce(a.Quantity, 0), 0) AS P_StockMove) '
                   'ORDER BY a.SerialNo), ''{}'') FROM %s a WHERE a.OrderNo = $1 AND a.GoodsNo IS NOT NULL', Kind || 'Detail')
        INTO v_Moves USING OrderNo;
    RETURN v_Moves;
END $$;

-- The posting of a stocktake's lines (as P_CKStocktakeMoves reads them)
-- into or out of its warehouse, InOutFlag 1 for its un-audit, without a
-- cost update: the effects and the first refused line (n its place among
-- the lines, the goods, the stock it leaves) that P_InOutCurrStockMoves
-- over the same lines would give, set-based. A goods' lines move it by
-- their sum in one write, and a line is refused (ReturnMsg 1 there) when it
-- takes the stock left by the lines before it below zero; a refusal that
-- leaves a line unmoved (NegInFlag 1) goes line by line through
-- P_InOutCurrStockMoves, for its exact answers. Raises as that function:
-- HV001 without a warehouse or goods, HV002 a goods that does not exist,
-- HV003 a flag outside its values.
CREATE FUNCTION P_CKStocktakePost(Kind text, OrderNo citext, NegInFlag integer, InOutFlag integer)
RETURNS TABLE (n integer, GoodsNo citext, ReturnQty double precision)
LANGUAGE plpgsql SET jit = off SET enable_nestloop = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
    v_No citext := P_CKStocktakePost.OrderNo;
    v_Store citext;
    v_StoreKey text;
    v_First record;
    v_Bad record;
    v_Refused record;
BEGIN
    -- Only these two names reach the statements below.
    IF Kind NOT IN ('CKCheck', 'CKWholeCheck') THEN
        RAISE EXCEPTION 'no stocktake "%"', Kind USING ERRCODE = 'HV003';
    END IF;
    EXECUTE format('SELECT StoreNo FROM %s WHERE OrderNo = $1', Kind) INTO v_Store USING v_No;
    v_StoreKey := KeyText(CAST(v_Store AS text));
    -- The lines in their order, each goods by its key as stock rows match it.
    CREATE TEMP TABLE IF NOT EXISTS pd_moves (k integer, goods citext, key text COLLATE "C", move numeric)
        ON COMMIT DROP;
    DELETE FROM pd_moves;
    EXECUTE format('INSERT INTO pd_moves SELECT CAST(row_number() OVER (ORDER BY a.SerialNo) AS integer), a.GoodsNo, '
                   'KeyText(CAST(a.GoodsNo AS text)), '
                   'CASE WHEN $2 = 1 THEN -1 ELSE 1 END * CAST(coalesce(a.Quantity, 0) AS numeric) '
                   'FROM %s a WHERE a.OrderNo = $1 AND a.GoodsNo IS NOT NULL', Kind || 'Detail')
        USING v_No, InOutFlag;
    SELECT m.k, m.goods INTO v_First FROM pd_moves m ORDER BY m.k LIMIT 1;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    IF coalesce(v_Store, '') = '' THEN
        RAISE EXCEPTION 'stock movement of goods "%" without a warehouse or goods', v_First.goods
            USING ERRCODE = 'HV001';
    END IF;
    IF InOutFlag IS NULL OR InOutFlag NOT IN (0, 1) OR NegInFlag IS NULL OR NegInFlag NOT IN (0, 1) THEN
        RAISE EXCEPTION 'stock movement with InOutFlag % and NegInFlag %', InOutFlag, NegInFlag USING ERRCODE = 'HV003';
    END IF;

    -- A goods without a stock row here gets one at 0, then the rows of the
    -- lines' goods are locked in the one order (an audit holds them already).
    INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
    SELECT v_Store, g.GoodsNo, 0, g.CostPrice, 0
    FROM (SELECT DISTINCT m.goods, m.key FROM pd_moves m
          WHERE NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE KeyText(CAST(c.GoodsNo AS text)) = m.key
                                                         AND KeyText(CAST(c.StoreNo AS text)) = v_StoreKey)) m
    JOIN JBGoods g ON g.GoodsNo = m.goods
    ORDER BY KeyText(CAST(g.GoodsNo AS text))
    ON CONFLICT ON CONSTRAINT ckcurrstore_pkey DO NOTHING;
    PERFORM 1 FROM CKCurrStore c
    WHERE KeyText(CAST(c.StoreNo AS text)) = v_StoreKey AND KeyText(CAST(c.GoodsNo AS text)) IN (SELECT m.key FROM pd_moves m)
    ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo FOR NO KEY UPDATE;

    -- Each line with the stock the lines before it leave; a line without a
    -- stock row names an empty or unknown goods.
    CREATE TEMP TABLE IF NOT EXISTS pd_posted (k integer, goods citext, move numeric, before numeric, found boolean)
        ON COMMIT DROP;
    DELETE FROM pd_posted;
    INSERT INTO pd_posted
    SELECT m.k, m.goods, m.move,
           coalesce(c.Quantity, 0) + coalesce(sum(m.move) OVER (PARTITION BY m.key ORDER BY m.k
                                                                ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0),
           c.key IS NOT NULL
    FROM pd_moves m
    LEFT JOIN (SELECT KeyText(CAST(c.GoodsNo AS text)) AS key, c.Quantity FROM CKCurrStore c
               WHERE KeyText(CAST(c.StoreNo AS text)) = v_StoreKey) c ON c.key = m.key;
    SELECT p.goods INTO v_Bad FROM pd_posted p WHERE NOT p.found ORDER BY p.k LIMIT 1;
    IF FOUND THEN
        IF coalesce(CAST(v_Bad.goods AS text), '') = '' THEN
            RAISE EXCEPTION 'stock movement of goods "%" without a warehouse or goods', v_Bad.goods
                USING ERRCODE = 'HV001';
        END IF;
        RAISE EXCEPTION 'goods "%" do not exist', v_Bad.goods USING ERRCODE = 'HV002';
    END IF;
    SELECT p.k, p.goods, p.before, p.before + p.move AS after INTO v_Refused
    FROM pd_posted p WHERE p.move < 0 AND p.before + p.move < 0 ORDER BY p.k LIMIT 1;
    -- Refused, nothing moves (the caller rolls back): the first line that
    -- would go below zero, with the stock it met, as the line-by-line
    -- posting answers it (every line before it moved there too).
    IF FOUND AND NegInFlag = 1 THEN
        RETURN QUERY SELECT v_Refused.k, v_Refused.goods, CAST(v_Refused.before AS double precision);
        RETURN;
    END IF;

    UPDATE CKCurrStore c
    SET Quantity = coalesce(c.Quantity, 0) + t.move,
        Amount = round((coalesce(c.Quantity, 0) + t.move) * coalesce(c.CostPrice, 0), 4)
    FROM (SELECT m.key, sum(m.move) AS move FROM pd_moves m GROUP BY m.key) t
    WHERE KeyText(CAST(c.GoodsNo AS text)) = t.key AND KeyText(CAST(c.StoreNo AS text)) = v_StoreKey;
    IF v_Refused.k IS NOT NULL THEN
        RETURN QUERY SELECT v_Refused.k, v_Refused.goods, CAST(CAST(v_Refused.after AS numeric(18,4)) AS double precision);
    END IF;
END $$;
