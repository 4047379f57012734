-- The retail day-end in two steps inside the caller's transaction, so that
-- nothing of a failed run stays and the numbers it drew roll back with it:
--   P_QTDayEndTake   one run at a time per account set; takes and marks the
--                    till sales not yet taken over (a sale the till commits
--                    later is left for the next run), locks what the posting
--                    will change and returns the groups (direction, sale
--                    day, warehouse, shopping guide), for which the caller
--                    then draws a delivery-note and a receipt number each;
--   P_QTDayEndPost   stores the groups as audited delivery notes and
--                    receipts of the retail client '0' on the retail account
--                    '003', moves the stock and the account and flags the
--                    taken sales; the notes are marked as the day-end's.
-- Direction 1 is sales (lines with a quantity of 0 or more), -1 returns
-- (negative lines, counted positive from here on).

CREATE FUNCTION P_QTDayEndTake()
RETURNS TABLE (GroupNo integer, Direction integer, SaleDate date, StoreNo citext, EmployeeNo citext)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
    -- A second workstation is told at once instead of waiting for the
    -- first run's postings.
    IF NOT pg_try_advisory_xact_lock(hashtext('P_QTDayEnd')) THEN
        RAISE EXCEPTION 'a retail day-end is running on another workstation' USING ERRCODE = 'HV010';
    END IF;
    DROP TABLE IF EXISTS pg_temp.QTDayEndSale, pg_temp.QTDayEndLine, pg_temp.QTDayEndGroup;

    -- The sales of this run: marked and locked by this statement; what the
    -- till commits after it is not seen.
    CREATE TEMP TABLE QTDayEndSale (
        OrderNo citext PRIMARY KEY, SaleDate date, StoreNo citext, EmployeeNo citext, Adjust numeric, Dir integer
    ) ON COMMIT DROP;
    WITH m AS (
        UPDATE QTSaleORder s SET Memo = '1' WHERE coalesce(s.TotalFlag, 0) = 0
        RETURNING s.OrderNo, s.OrderDate, s.StoreNo, s.EmployeeNo, s.AdjustAmount)
    INSERT INTO QTDayEndSale (OrderNo, SaleDate, StoreNo, EmployeeNo, Adjust)
    SELECT m.OrderNo, CAST(m.OrderDate AS date), nullif(m.StoreNo, ''), nullif(m.EmployeeNo, ''),
           coalesce(m.AdjustAmount, 0)
    FROM m;
    -- A sale whose lines are all taken back rounds in the returns; any
    -- other in the sales.
    UPDATE QTDayEndSale t SET Dir = CASE WHEN EXISTS (SELECT 1 FROM QTSaleORderDetail d WHERE d.OrderNo = t.OrderNo)
                                          AND NOT EXISTS (SELECT 1 FROM QTSaleORderDetail d
                                                          WHERE d.OrderNo = t.OrderNo AND coalesce(d.Quantity, 0) >= 0)
                                         THEN -1 ELSE 1 END;

    CREATE TEMP TABLE QTDayEndLine ON COMMIT DROP AS
    SELECT l.Dir, l.SaleDate, l.StoreNo, l.EmployeeNo, l.GoodsNo, l.Price, l.Discount, l.CKPrice, l.Memo,
           sum(l.Dir * l.Quantity) AS Quantity, sum(l.Dir * l.Amount) AS Amount,
           sum(l.Dir * l.CKAmount) AS CKAmount
    FROM (SELECT CASE WHEN coalesce(d.Quantity, 0) >= 0 THEN 1 ELSE -1 END AS Dir, t.SaleDate, t.StoreNo,
                 t.EmployeeNo, d.GoodsNo, d.Price, d.Discount, d.CKPrice, coalesce(d.Memo, '') AS Memo,
                 coalesce(d.Quantity, 0) AS Quantity, coalesce(d.Amount, 0) AS Amount,
                 coalesce(d.CKAmount, 0) AS CKAmount
          FROM QTDayEndSale t JOIN QTSaleORderDetail d ON d.OrderNo = t.OrderNo) l
    GROUP BY l.Dir, l.SaleDate, l.StoreNo, l.EmployeeNo, l.GoodsNo, l.Price, l.Discount, l.CKPrice, l.Memo;

    -- The rounding a group gives away: of the sales of this run with the
    -- group's direction, day, warehouse and guide, so each counts once.
    CREATE TEMP TABLE QTDayEndGroup ON COMMIT DROP AS
    SELECT CAST(row_number() OVER (ORDER BY g.Dir DESC, g.SaleDate, g.StoreNo, g.EmployeeNo NULLS FIRST) AS integer)
               AS GroupNo,
           g.Dir, g.SaleDate, g.StoreNo, g.EmployeeNo, g.Amount,
           coalesce((SELECT sum(t.Adjust) FROM QTDayEndSale t
                     WHERE t.Dir = g.Dir AND t.SaleDate = g.SaleDate AND t.StoreNo IS NOT DISTINCT FROM g.StoreNo
                       AND t.EmployeeNo IS NOT DISTINCT FROM g.EmployeeNo), 0) AS Adjust,
           CAST(NULL AS citext) AS NoteNo, CAST(NULL AS citext) AS ReceiptNo
    FROM (SELECT l.Dir, l.SaleDate, l.StoreNo, l.EmployeeNo, sum(l.Amount) AS Amount FROM QTDayEndLine l
          GROUP BY l.Dir, l.SaleDate, l.StoreNo, l.EmployeeNo) g;

    -- What the posting changes, in the one lock order, before the caller
    -- draws the numbers: the retail client in the mode the notes' foreign
    -- keys take, the retail account (either made by the posting when the
    -- set has lost it), then the stock rows of every group by goods and
    -- warehouse, a missing one made first.
    PERFORM 1 FROM JBClient c WHERE c.ClientNo = '0' FOR KEY SHARE;
    PERFORM 1 FROM JBAccountDetail a WHERE a.AccSubjectNo = '003' FOR UPDATE;
    INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
    SELECT s.StoreNo, g.GoodsNo, 0, g.CostPrice, 0
    FROM (SELECT DISTINCT l.StoreNo, l.GoodsNo FROM QTDayEndLine l WHERE l.StoreNo IS NOT NULL) s
    JOIN JBGoods g ON g.GoodsNo = s.GoodsNo
    ORDER BY KeyText(CAST(g.GoodsNo AS text)), s.StoreNo
    ON CONFLICT ON CONSTRAINT ckcurrstore_pkey DO NOTHING;
    PERFORM 1 FROM CKCurrStore c
    WHERE EXISTS (SELECT 1 FROM QTDayEndLine l WHERE l.StoreNo = c.StoreNo AND l.GoodsNo = c.GoodsNo)
    ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo FOR NO KEY UPDATE;

    RETURN QUERY SELECT g.GroupNo, g.Dir, g.SaleDate, g.StoreNo, g.EmployeeNo FROM QTDayEndGroup g
                 ORDER BY g.GroupNo;
END $$;

-- Numbers: a JSON array of {"group", "note", "receipt"}, one per group of
-- P_QTDayEndTake. NegInFlag 1 refuses negative stock: the first line that
-- would go below zero comes back (goods, name, stock) and nothing more is
-- posted; the caller rolls back. No row back: posted.
CREATE FUNCTION P_QTDayEndPost(Numbers jsonb, NegInFlag integer, CheckMan citext, English integer)
RETURNS TABLE (GoodsNo citext, GoodsName citext, StockQty double precision)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_Operator citext := CASE WHEN English = 1 THEN 'Retail Cashier' ELSE '零售收银员' END;
    v_Group record;
    v_Bad record;
BEGIN
    IF to_regclass('pg_temp.qtdayendgroup') IS NULL THEN
        RAISE EXCEPTION 'no retail day-end has taken its sales in this transaction' USING ERRCODE = 'HV003';
    END IF;
    UPDATE QTDayEndGroup g SET NoteNo = n.v->>'note', ReceiptNo = n.v->>'receipt'
    FROM jsonb_array_elements(coalesce(Numbers, '[]')) AS n(v)
    WHERE g.GroupNo = CAST(n.v->>'group' AS integer);
    IF EXISTS (SELECT 1 FROM QTDayEndGroup g WHERE coalesce(g.NoteNo, '') = '' OR coalesce(g.ReceiptNo, '') = '') THEN
        RAISE EXCEPTION 'a retail day-end group without its document numbers' USING ERRCODE = 'HV003';
    END IF;

    -- The retail client and account, for a set that has lost them.
    INSERT INTO JBClient (ClientNo, ClientCode, ClientName, PriceLevel, AccounType, PreAmount, AdvanceAmount,
                          NeedRecive, StopFlag, NewFlag)
    VALUES ('0', 'RetailClient-999', CASE WHEN English = 1 THEN 'Retail_Customer' ELSE '零售顾客' END, 0, 0, 0, 0, 0,
            0, 0)
    ON CONFLICT DO NOTHING;
    INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo)
    VALUES ('003', '003', CASE WHEN English = 1 THEN 'Retail Account' ELSE '零售帐户' END, '21120015')
    ON CONFLICT DO NOTHING;
    -- What P_QTDayEndTake locked, named again in the one lock order before
    -- the posting (held already, so nothing waits): the taken sales, then
    -- the retail account.
    PERFORM 1 FROM QTSaleORder s WHERE s.OrderNo IN (SELECT t.OrderNo FROM QTDayEndSale t)
    ORDER BY s.OrderNo FOR NO KEY UPDATE;
    PERFORM 1 FROM JBAccountDetail a WHERE a.AccSubjectNo = '003' FOR UPDATE;

    -- Delivery notes (returns: InOutTypeNo 2), audited, settled by their
    -- receipts: what was paid, and the rounding, count with the note's sign.
    INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, BillOrderNo, DepartmentNo,
                           CollateType, EmployeeNo, Operator, PayAmount, Amount, AdjustAmount, CKAmount, PatchAmount,
                           CheckFlag, CheckDate, CheckMan, RePayType, RecordCount, XSReceiveOrderNO, Memo)
    SELECT g.NoteNo, g.SaleDate, '0', g.StoreNo, CASE g.Dir WHEN 1 THEN 1 ELSE 2 END, '', NULL, 1, g.EmployeeNo,
           v_Operator, g.Dir * (g.Amount - g.Adjust), g.Amount, g.Dir * g.Adjust, 0, 0, 1,
           CAST(clock_timestamp() AS date), CheckMan, '003', NULL, g.ReceiptNo, P_QTDayEndMemo(g.Dir, g.NoteNo, English)
    FROM QTDayEndGroup g ORDER BY g.GroupNo;

    -- Lines at the goods' current cost, not the till's.
    INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, DisCount, SaleAmount, Amount, TaxRate,
                                 TaxAmount, CKPrice, CKAmount, PatchPrice, PatchAmount, Unit, MixUnit, UnitRate,
                                 RelatedOrderNo, OrderSerialNo, Memo)
    SELECT x.NoteNo, x.n, x.GoodsNo, x.Quantity, x.Price, x.Discount, x.Amount, x.Amount, NULL, 0, x.Cost,
           round(x.Cost * x.Quantity, 4), 0, 0, NULL, NULL, 1, '', x.n, x.Memo
    FROM (SELECT g.NoteNo, l.GoodsNo, l.Quantity, l.Price, l.Discount, l.Amount, l.Memo,
                 coalesce((SELECT j.CostPrice FROM JBGoods j WHERE j.GoodsNo = l.GoodsNo), 0) AS Cost,
                 CAST(row_number() OVER (PARTITION BY g.GroupNo ORDER BY l.GoodsNo, l.Price, l.Discount, l.CKPrice,
                                         l.Memo) AS integer) AS n
          FROM QTDayEndGroup g
          JOIN QTDayEndLine l ON l.Dir = g.Dir AND l.SaleDate = g.SaleDate
                             AND l.StoreNo IS NOT DISTINCT FROM g.StoreNo
                             AND l.EmployeeNo IS NOT DISTINCT FROM g.EmployeeNo) x;
    UPDATE CKXSCheck a SET CKAmount = (SELECT coalesce(sum(coalesce(d.CKAmount, 0)), 0) FROM CKXSCheckDetail d
                                       WHERE d.OrderNo = a.OrderNo),
                           Amount = (SELECT coalesce(sum(d.Amount), 0) FROM CKXSCheckDetail d
                                     WHERE d.OrderNo = a.OrderNo)
    WHERE a.OrderNo IN (SELECT g.NoteNo FROM QTDayEndGroup g);

    -- Stock, group by group in their order: sales go out, returns come in;
    -- the cost stays.
    FOR v_Group IN SELECT g.GroupNo, g.Dir, g.StoreNo, g.NoteNo FROM QTDayEndGroup g ORDER BY g.GroupNo LOOP
        -- The stock's book shows the group's movements as its note's.
        PERFORM CKBookAs('CKXSCheck', v_Group.NoteNo);
        SELECT r.GoodsNo, r.ReturnQty INTO v_Bad
        FROM P_InOutCurrStockLines(
                 v_Group.StoreNo,
                 (SELECT jsonb_agg(jsonb_build_object('goods', d.GoodsNo, 'qty', d.Quantity, 'price', 0)
                                   ORDER BY d.SerialNo)
                  FROM CKXSCheckDetail d WHERE d.OrderNo = v_Group.NoteNo),
                 NegInFlag, CASE v_Group.Dir WHEN 1 THEN 1 ELSE 0 END, false) r
        WHERE r.ReturnMsg = 1
        ORDER BY r.n LIMIT 1;
        IF FOUND AND NegInFlag = 1 THEN
            RETURN QUERY SELECT v_Bad.GoodsNo, (SELECT j.GoodsName FROM JBGoods j WHERE j.GoodsNo = v_Bad.GoodsNo),
                                v_Bad.ReturnQty;
            RETURN;
        END IF;
    END LOOP;

    -- The receipts: a return group's pays money back, with its line equal
    -- to its header.
    INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, DepartmentNo, EmployeeNo, Operator, PayType, RePayType,
                           CheckFlag, CheckMan, CheckDate, LastAmount, Amount, TAdjustAmount, RecordCount, BillOrderNo,
                           Memo)
    SELECT g.ReceiptNo, g.SaleDate, '0', NULL, g.EmployeeNo, v_Operator, 1, '003', 1, CheckMan,
           CAST(clock_timestamp() AS date), 0, g.Dir * g.Amount, g.Dir * g.Adjust, 1, g.NoteNo,
           P_QTDayEndMemo(g.Dir, g.NoteNo, English)
    FROM QTDayEndGroup g ORDER BY g.GroupNo;
    INSERT INTO XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount, Memo)
    SELECT g.ReceiptNo, 1, g.NoteNo, 1, g.Dir * (g.Amount - g.Adjust), g.Dir * g.Adjust, g.Dir * g.Amount, ''
    FROM QTDayEndGroup g ORDER BY g.GroupNo;

    UPDATE JBAccountDetail a
    SET Amount = coalesce(a.Amount, 0) + (SELECT coalesce(sum(g.Dir * (g.Amount - g.Adjust)), 0) FROM QTDayEndGroup g)
    WHERE a.AccSubjectNo = '003';

    INSERT INTO QTDayEndNote (OrderNo) SELECT g.NoteNo FROM QTDayEndGroup g;

    -- Exactly the sales this run took, in both builds.
    UPDATE QTSaleORder s SET TotalFlag = 1, Memo = ''
    FROM QTDayEndSale t WHERE s.OrderNo = t.OrderNo;
END $$;

-- The memo of the documents a group generates.
CREATE FUNCTION P_QTDayEndMemo(Dir integer, NoteNo citext, English integer) RETURNS citext
LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(CASE WHEN English = 1 AND Dir = 1 THEN 'The bill is generated from Sales Order(POS)''' || NoteNo || ''''
                     WHEN English = 1 THEN 'The bill is generated from Sales Return Order(POS)''' || NoteNo || ''''
                     ELSE '由(零售)单《日结》的方式生成' END AS citext)
$$;

-- The goods whose stock in a warehouse would fall below zero after the till
-- lines waiting for a day-end: every waiting line counts (UNION ALL).
CREATE FUNCTION QTSaleCheckList()
RETURNS TABLE (StoreCode citext, StoreName citext, GoodsCode citext, GoodsName citext, Model citext,
               BaseUnit citext, QTQuantity numeric, STQuantity numeric, Quantity numeric)
LANGUAGE sql STABLE AS $$
    SELECT s.StoreCode, s.StoreName, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, sum(u.QTQuantity),
           sum(u.STQuantity), sum(u.Quantity)
    FROM (SELECT v.StoreNo, v.GoodsNo, v.Quantity AS QTQuantity, 0 AS STQuantity, -v.Quantity AS Quantity
          FROM V_QTSaleDetail v
          UNION ALL
          SELECT c.StoreNo, c.GoodsNo, 0, coalesce(c.Quantity, 0), coalesce(c.Quantity, 0) FROM CKCurrStore c) u
    JOIN JBStore s ON s.StoreNo = u.StoreNo
    JOIN JBGoods g ON g.GoodsNo = u.GoodsNo
    GROUP BY s.StoreNo, s.StoreCode, s.StoreName, g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit
    HAVING sum(u.Quantity) < 0 AND sum(u.QTQuantity) > 0
    ORDER BY s.StoreCode, g.GoodsCode
$$;
