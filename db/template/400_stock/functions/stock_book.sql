-- The stock's book (CKStockBook): every change of a stock row's quantity or
-- value is written down as the row took it, by the statement triggers on
-- CKCurrStore below, whatever wrote the row. So the book of a goods and
-- warehouse always adds up to its stock row, and the stock ledger, which
-- reads the book, closes at the stock.
--
-- What a change is shown as comes from the operation's context, which the
-- operation names before it moves any stock (CKBookAs): the document being
-- audited, un-audited or reversed (its table and number; a red copy's
-- number for its reversal), the recalculation of costs (CS), or nothing (a
-- change made otherwise is booked as a stock adjustment, TZ). A document's
-- change is booked under the stock document whose lines moved: the
-- document itself, or the note an order's audit generates (known only once
-- the note is stored: its rows wait for the end of the transaction,
-- CKStockBookClose). A change of value alone is a cost change of its own
-- kind: of the cost adjustment (TJ), of the recalculation (CS), or of a
-- document whose cost moved the value of what other warehouses hold (CB).
--
-- An un-audit takes its document's changes back: per goods and warehouse it
-- touches, the document's rows and its own are replaced by what they leave
-- together, a change of value (CB; TJ for a cost adjustment) where the cost
-- moved in between, nothing where they cancel out; the document's rows it
-- did not touch stay, marked as left by it (UnCheck, CKBookAs), as does what
-- it left.

-- Names the operation whose stock changes follow, for the rest of the
-- transaction: the document's table (or CS for the recalculation) and
-- number, and whether it takes the document's changes back (an un-audit).
-- An un-audit marks every row of its document as left by it (UnCheck) at
-- once, whether or not it moves any stock: one that finds the cost already
-- back where the audit found it changes no stock row, yet takes the
-- document back all the same. What it does move replaces the rows it
-- touches (CKBookChanges).
CREATE FUNCTION CKBookAs(Kind text, No text, Undo boolean DEFAULT false)
RETURNS void LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    IF coalesce(Kind, '') = '' THEN
        PERFORM set_config('hv.book', '', true);
        RETURN;
    END IF;
    PERFORM set_config('hv.book', jsonb_build_object('kind', Kind, 'no', No, 'undo', coalesce(Undo, false))::text, true);
    IF coalesce(Undo, false) THEN
        UPDATE CKStockBook b SET UnCheck = 1
        WHERE KeyText(CAST(b.SourceNo AS text)) = KeyText(No) AND b.SourceKind = Kind AND b.UnCheck = 0;
    END IF;
END $$;

-- A stock document as its changes are booked: its kind, date, department
-- and salesman, with what tells its movements' kinds apart. Nothing for a
-- table that is no stock document or a number it does not hold.
CREATE FUNCTION CKBookDocument(DocTable text, No citext,
                               OUT OrderKind citext, OUT OrderDate timestamp, OUT DepartmentNo citext,
                               OUT EmployeeNo citext, OUT Direction integer, OUT InStoreNo citext,
                               OUT ProductNo citext)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    CASE lower(DocTable)
    WHEN 'ckjhcheck' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo, a.InOutTypeNo INTO OrderDate, DepartmentNo, EmployeeNo, Direction
        FROM CKJHCheck a WHERE a.OrderNo = No;
    WHEN 'ckxscheck' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo, a.InOutTypeNo INTO OrderDate, DepartmentNo, EmployeeNo, Direction
        FROM CKXSCheck a WHERE a.OrderNo = No;
    WHEN 'ckinitstore' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo INTO OrderDate, DepartmentNo, EmployeeNo
        FROM CKInitStore a WHERE a.OrderNo = No;
    WHEN 'ckmove' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo, a.InStoreNo INTO OrderDate, DepartmentNo, EmployeeNo, InStoreNo
        FROM CKMove a WHERE a.OrderNo = No;
    WHEN 'ckotherinout' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo, a.InOutFlag INTO OrderDate, DepartmentNo, EmployeeNo, Direction
        FROM CKOtherInOut a WHERE a.OrderNo = No;
    WHEN 'cklose' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo INTO OrderDate, DepartmentNo, EmployeeNo
        FROM CKLose a WHERE a.OrderNo = No;
    WHEN 'ckcheck' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo INTO OrderDate, DepartmentNo, EmployeeNo
        FROM CKCheck a WHERE a.OrderNo = No;
    WHEN 'ckwholecheck' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo INTO OrderDate, DepartmentNo, EmployeeNo
        FROM CKWholeCheck a WHERE a.OrderNo = No;
    WHEN 'ckcombine' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo, a.GoodsNo INTO OrderDate, DepartmentNo, EmployeeNo, ProductNo
        FROM CKCombine a WHERE a.OrderNo = No;
    WHEN 'ckdepart' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo, a.GoodsNo INTO OrderDate, DepartmentNo, EmployeeNo, ProductNo
        FROM CKDepart a WHERE a.OrderNo = No;
    WHEN 'sctakematerial' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo INTO OrderDate, DepartmentNo, EmployeeNo
        FROM SCTakeMaterial a WHERE a.OrderNo = No;
    WHEN 'screturnmaterial' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo INTO OrderDate, DepartmentNo, EmployeeNo
        FROM SCReturnMaterial a WHERE a.OrderNo = No;
    WHEN 'scinstoreorder' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo INTO OrderDate, DepartmentNo, EmployeeNo
        FROM SCInStoreOrder a WHERE a.OrderNo = No;
    WHEN 'ckadjustpc' THEN
        SELECT a.OrderDate, a.DepartmentNo, a.EmployeeNo INTO OrderDate, DepartmentNo, EmployeeNo
        FROM CKAdjustPc a WHERE a.OrderNo = No;
    ELSE
        RETURN;
    END CASE;
    IF FOUND THEN
        OrderKind := CKDocKindOf(DocTable, Direction);
    END IF;
END $$;

-- The note an order's audit generated, for the orders whose audit moves
-- stock through a note of their own (settled with the goods).
CREATE FUNCTION CKBookOrderNote(OrderTable text, No citext, OUT NoteTable text, OUT NoteNo citext)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    CASE lower(OrderTable)
    WHEN 'jhorder' THEN
        NoteTable := 'CKJHCheck';
        SELECT nullif(o.CKJHCheckOrderNO, '') INTO NoteNo FROM JHOrder o WHERE o.OrderNo = No;
    WHEN 'jhreorder' THEN
        NoteTable := 'CKJHCheck';
        SELECT nullif(o.CKJHCheckOrderNO, '') INTO NoteNo FROM JHReOrder o WHERE o.OrderNo = No;
    WHEN 'xsorder' THEN
        NoteTable := 'CKXSCheck';
        SELECT nullif(o.CKXSCheckOrderNO, '') INTO NoteNo FROM XSOrder o WHERE o.OrderNo = No;
    WHEN 'xsreorder' THEN
        NoteTable := 'CKXSCheck';
        SELECT nullif(o.CKXSCheckOrderNO, '') INTO NoteNo FROM XSReOrder o WHERE o.OrderNo = No;
    ELSE
        NoteTable := NULL;
    END CASE;
END $$;

-- Books the changes of one statement on CKCurrStore, what it added to each
-- row it changed: Goods, Stores, Quantities and Amounts, one place a row.
-- The rows of an order's audit wait for its note (Open: this transaction);
-- an un-audit's are taken together with its document's. Its plans, and the
-- foreign-key checks of its rows, are the session's kept ones whatever the
-- posting that moved the stock plans with: planned again for each row, a
-- key check of 20,000 rows took a second.
CREATE FUNCTION CKBookChanges(Goods citext[], Stores citext[], Quantities numeric[], Amounts numeric[])
RETURNS void LANGUAGE plpgsql SET jit = off SET enable_nestloop = off SET plan_cache_mode = auto AS $$
DECLARE
    v_Book jsonb := CAST(nullif(current_setting('hv.book', true), '') AS jsonb);
    v_Kind text := v_Book->>'kind';
    v_No citext := v_Book->>'no';
    v_Undo boolean := coalesce(CAST(v_Book->>'undo' AS boolean), false);
    v_Pending boolean := false;
    v_Doc record;
BEGIN
    IF v_Kind IS NOT NULL AND NOT v_Undo THEN
        -- An order's note is drawn after the stock moves.
        v_Pending := (SELECT n.NoteTable IS NOT NULL FROM CKBookOrderNote(v_Kind, v_No) n);
    END IF;
    SELECT * INTO v_Doc FROM CKBookDocument(CASE WHEN v_Pending THEN NULL ELSE v_Kind END, v_No);
    IF v_Undo THEN
        -- What the document and its un-audit leave together, per goods and
        -- warehouse this statement touched: a change of value where its
        -- cost moved in between, shown under the document it was booked as.
        -- The document's rows are found by its number's lowered bytes, and
        -- matched to the changes by their keys' (citext's equality), in one
        -- hash each way whatever the statistics say.
        WITH c AS MATERIALIZED (
            SELECT KeyText(CAST(c.goods AS text)) AS gkey, KeyText(CAST(c.store AS text)) AS skey, c.goods, c.store,
                   c.qty, c.amount
            FROM unnest(Goods, Stores, Quantities, Amounts) AS c(goods, store, qty, amount)),
        gone AS (
            DELETE FROM CKStockBook b USING (SELECT DISTINCT c.gkey, c.skey FROM c) t
            WHERE KeyText(CAST(b.SourceNo AS text)) = KeyText(CAST(v_No AS text)) AND b.SourceKind = v_Kind
              AND KeyText(CAST(b.GoodsNo AS text)) = t.gkey AND KeyText(CAST(b.StoreNo AS text)) = t.skey
            RETURNING t.gkey, t.skey, b.GoodsNo, b.StoreNo, b.Quantity, b.Amount, b.OrderKind, b.OrderNo,
                      b.DepartmentNo, b.EmployeeNo),
        both_ AS (
            SELECT g.gkey, g.skey, g.GoodsNo, g.StoreNo, g.Quantity, g.Amount, g.OrderKind, g.OrderNo, g.DepartmentNo,
                   g.EmployeeNo
            FROM gone g
            UNION ALL
            SELECT c.gkey, c.skey, c.goods, c.store, c.qty, c.amount, v_Doc.OrderKind,
                   CASE WHEN v_Doc.OrderKind IS NOT NULL THEN v_No END, v_Doc.DepartmentNo, v_Doc.EmployeeNo
            FROM c),
        left_ AS (
            SELECT min(b.GoodsNo) AS GoodsNo, min(b.StoreNo) AS StoreNo, sum(b.Quantity) AS Quantity,
                   sum(b.Amount) AS Amount, max(b.OrderKind) AS OrderKind, max(b.OrderNo) AS OrderNo,
                   max(b.DepartmentNo) AS DepartmentNo, max(b.EmployeeNo) AS EmployeeNo
            FROM both_ b GROUP BY b.gkey, b.skey)
        INSERT INTO CKStockBook (OrderDate, MoveKind, Class, OrderKind, OrderNo, GoodsNo, StoreNo, DepartmentNo,
                                 EmployeeNo, Quantity, Amount, SourceKind, SourceNo, UnCheck)
        SELECT clock_timestamp()::timestamp(3), k.MoveKind, CKMoveClassOf(k.MoveKind, l.Quantity, l.Amount),
               l.OrderKind, l.OrderNo, l.GoodsNo, l.StoreNo, l.DepartmentNo, l.EmployeeNo, l.Quantity, l.Amount,
               v_Kind, v_No, 1
        FROM left_ l
        CROSS JOIN LATERAL (SELECT CKBookKindOf(v_Kind, NULL, NULL, NULL, NULL, NULL, l.GoodsNo, l.StoreNo, 0)
                                AS MoveKind) k
        WHERE l.Quantity <> 0 OR l.Amount <> 0;
        RETURN;
    END IF;
    INSERT INTO CKStockBook (OrderDate, MoveKind, Class, OrderKind, OrderNo, GoodsNo, StoreNo, DepartmentNo, EmployeeNo,
                             Quantity, Amount, SourceKind, SourceNo, Open)
    SELECT coalesce(v_Doc.OrderDate, clock_timestamp()::timestamp(3)), k.MoveKind,
           CKMoveClassOf(k.MoveKind, c.qty, c.amount), v_Doc.OrderKind,
           CASE WHEN v_Doc.OrderKind IS NOT NULL THEN v_No END, c.goods, c.store, v_Doc.DepartmentNo,
           v_Doc.EmployeeNo, c.qty, c.amount, v_Kind, v_No, CASE WHEN v_Pending THEN pg_current_xact_id() END
    FROM unnest(Goods, Stores, Quantities, Amounts) AS c(goods, store, qty, amount)
    CROSS JOIN LATERAL (SELECT CKBookKindOf(v_Kind, v_Kind, v_Doc.OrderKind, v_Doc.Direction, v_Doc.InStoreNo,
                                            v_Doc.ProductNo, c.goods, c.store, c.qty) AS MoveKind) k;
    IF v_Pending THEN
        INSERT INTO CKStockBookOpen (Tx) VALUES (pg_current_xact_id()) ON CONFLICT DO NOTHING;
    END IF;
END $$;

-- The statement triggers of CKCurrStore (400_stock/stock_book.sql): what
-- each statement changed, row by row against the row as it was, handed on
-- as arrays (a row of text per change to build and take apart again cost
-- more than booking it).
CREATE FUNCTION CKStockBookInsert() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v record;
BEGIN
    SELECT array_agg(n.GoodsNo) AS g, array_agg(n.StoreNo) AS s, array_agg(coalesce(n.Quantity, 0)) AS q,
           array_agg(coalesce(n.Amount, 0)) AS a INTO v
    FROM CKStockBookNew n WHERE coalesce(n.Quantity, 0) <> 0 OR coalesce(n.Amount, 0) <> 0;
    IF v.g IS NOT NULL THEN
        PERFORM CKBookChanges(v.g, v.s, v.q, v.a);
    END IF;
    RETURN NULL;
END $$;

-- A row's key columns are matched to the row as it was by their bytes: an
-- update of the stock never rewrites its keys.
CREATE FUNCTION CKStockBookUpdate() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v record;
BEGIN
    SELECT array_agg(n.GoodsNo) AS g, array_agg(n.StoreNo) AS s, array_agg(c.qty) AS q, array_agg(c.amount) AS a
    INTO v
    FROM CKStockBookNew n
    JOIN CKStockBookOld o ON CAST(o.StoreNo AS text) = CAST(n.StoreNo AS text)
                         AND CAST(o.GoodsNo AS text) = CAST(n.GoodsNo AS text)
    CROSS JOIN LATERAL (SELECT coalesce(n.Quantity, 0) - coalesce(o.Quantity, 0) AS qty,
                               coalesce(n.Amount, 0) - coalesce(o.Amount, 0) AS amount) c
    WHERE c.qty <> 0 OR c.amount <> 0;
    IF v.g IS NOT NULL THEN
        PERFORM CKBookChanges(v.g, v.s, v.q, v.a);
    END IF;
    RETURN NULL;
END $$;

CREATE FUNCTION CKStockBookDelete() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v record;
BEGIN
    SELECT array_agg(o.GoodsNo) AS g, array_agg(o.StoreNo) AS s, array_agg(-coalesce(o.Quantity, 0)) AS q,
           array_agg(-coalesce(o.Amount, 0)) AS a INTO v
    FROM CKStockBookOld o WHERE coalesce(o.Quantity, 0) <> 0 OR coalesce(o.Amount, 0) <> 0;
    IF v.g IS NOT NULL THEN
        PERFORM CKBookChanges(v.g, v.s, v.q, v.a);
    END IF;
    RETURN NULL;
END $$;


-- At the end of a transaction whose order audit moved stock: its rows are
-- booked under the note the audit generated.
CREATE FUNCTION CKStockBookClose() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    s record;
    v_Note record;
    v_Doc record;
BEGIN
    FOR s IN SELECT DISTINCT b.SourceKind, b.SourceNo FROM CKStockBook b WHERE b.Open = NEW.Tx LOOP
        SELECT * INTO v_Note FROM CKBookOrderNote(s.SourceKind, s.SourceNo);
        SELECT * INTO v_Doc FROM CKBookDocument(v_Note.NoteTable, v_Note.NoteNo);
        UPDATE CKStockBook b
        SET OrderDate = coalesce(v_Doc.OrderDate, clock_timestamp()::timestamp(3)), OrderKind = v_Doc.OrderKind,
            OrderNo = CASE WHEN v_Doc.OrderKind IS NOT NULL THEN v_Note.NoteNo END,
            DepartmentNo = v_Doc.DepartmentNo, EmployeeNo = v_Doc.EmployeeNo,
            MoveKind = CKBookKindOf(s.SourceKind, v_Note.NoteTable, v_Doc.OrderKind, v_Doc.Direction, v_Doc.InStoreNo,
                                    v_Doc.ProductNo, b.GoodsNo, b.StoreNo, b.Quantity),
            Class = CKMoveClassOf(CKBookKindOf(s.SourceKind, v_Note.NoteTable, v_Doc.OrderKind, v_Doc.Direction,
                                               v_Doc.InStoreNo, v_Doc.ProductNo, b.GoodsNo, b.StoreNo, b.Quantity),
                                  b.Quantity, b.Amount),
            Open = NULL
        WHERE b.Open = NEW.Tx AND b.SourceKind = s.SourceKind AND b.SourceNo = s.SourceNo;
    END LOOP;
    DELETE FROM CKStockBookOpen o WHERE o.Tx = NEW.Tx;
    RETURN NULL;
END $$;
