-- Top-ups of stored-value cards. Every add, edit and delete runs here, in
-- the one lock order: the cards it touches (the top-up's card as stored
-- and the card it goes to) by key, then the top-up row, then the cards'
-- change numbers, before anything changes. Balances move relatively to
-- what they hold under the lock, so what the till spent meanwhile stays
-- spent; the till's own spending is its business. The back office never
-- takes a card below zero: taking back, lowering or moving away a top-up
-- the card has already spent is refused. A top-up keeps the balance its
-- card had when it was chosen (EndAmount, "上次卡余额"): editing its amount
-- changes nothing before it, however much of it the till spent since. A
-- card's number stays while its top-ups or the till's sales name it: the
-- books add its balance up by that number. Refusals:
--   HV020  'card "<code>" balance <balance>': the card would go below zero
--   HV021  'card "<code>" is no stored-value card' (or does not exist)
--   HV022  'top-up "<key>" does not exist': deleted meanwhile
--   HV023  'card "<code>" is named by top-ups or till sales': its number
--          would change

-- Locks what a top-up operation touches: the stored top-up p_AddCardNo
-- (null: a new one) and the card p_CardsCode it goes to (null: none).
CREATE FUNCTION P_QTTopUpLock(p_AddCardNo citext, p_CardsCode citext) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_Read citext;
    v_Locked citext;
BEGIN
    -- The write intent on the cards first, before any row lock: a card
    -- record's save, which takes the whole table first, then waits for us
    -- at its start instead of holding the table while we wait for its row.
    LOCK TABLE QTCards IN ROW EXCLUSIVE MODE;
    SELECT t.CardsCode INTO v_Read FROM QTADDCardAmount t WHERE t.AddCardNo = p_AddCardNo;
    PERFORM 1 FROM QTCards c WHERE c.CardsCode IN (v_Read, p_CardsCode) ORDER BY c.CardNo FOR UPDATE;
    IF p_AddCardNo IS NOT NULL THEN
        SELECT t.CardsCode INTO v_Locked FROM QTADDCardAmount t WHERE t.AddCardNo = p_AddCardNo FOR UPDATE;
        -- Moved to another card before we held its card: start over.
        IF v_Locked IS DISTINCT FROM v_Read THEN
            RAISE EXCEPTION 'top-up "%" moved to another card meanwhile', p_AddCardNo
                USING ERRCODE = 'serialization_failure';
        END IF;
    END IF;
    -- One session at a time hands out change numbers and top-up keys, until
    -- it commits: the till fetches cards by change number and misses none.
    PERFORM pg_advisory_xact_lock(hashtext('QTCards.DownLogNo'));
END $$;

-- Locks the stored card p_CardNo for the save of its record, which gives it
-- the number p_CardsCode: refused (HV023), letter case included, while its
-- top-ups or the till's sales name the number it has. A top-up or sale
-- that names it meanwhile holds the card's row first, so it is seen here.
CREATE FUNCTION P_QTCardSaveLock(p_CardNo citext, p_CardsCode citext) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_Code citext;
BEGIN
    -- As P_QTTopUpLock: the write intent before the row.
    LOCK TABLE QTCards IN ROW EXCLUSIVE MODE;
    SELECT c.CardsCode INTO v_Code FROM QTCards c WHERE c.CardNo = p_CardNo FOR UPDATE;
    IF CAST(v_Code AS text) IS DISTINCT FROM CAST(p_CardsCode AS text)
       AND (EXISTS (SELECT 1 FROM QTADDCardAmount t WHERE t.CardsCode = v_Code)
            OR EXISTS (SELECT 1 FROM QTSaleORder s WHERE coalesce(s.CardsCode, '') <> '' AND s.CardsCode = v_Code)) THEN
        RAISE EXCEPTION 'card "%" is named by top-ups or till sales', v_Code USING ERRCODE = 'HV023';
    END IF;
END $$;

-- Moves the balance of the locked card p_CardsCode by p_Move and gives it
-- the next change number; returns the balance before.
CREATE FUNCTION P_QTCardMove(p_CardsCode citext, p_Move numeric) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    v_Before numeric;
BEGIN
    UPDATE QTCards c SET Amount = coalesce(c.Amount, 0) + p_Move,
                         DownLogNo = (SELECT coalesce(max(k.DownLogNo), 0) + 1 FROM QTCards k)
    WHERE c.CardsCode = p_CardsCode
    RETURNING c.Amount - p_Move INTO v_Before;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'card "%" is no stored-value card', p_CardsCode USING ERRCODE = 'HV021';
    END IF;
    RETURN v_Before;
END $$;

-- Refuses (HV020) taking p_Take off the locked card p_CardsCode when that
-- leaves it below zero.
CREATE FUNCTION P_QTCardCanGive(p_CardsCode citext, p_Take numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_Balance numeric;
BEGIN
    SELECT coalesce(c.Amount, 0) INTO v_Balance FROM QTCards c WHERE c.CardsCode = p_CardsCode;
    IF FOUND AND p_Take > 0 AND v_Balance - p_Take < 0 THEN
        RAISE EXCEPTION 'card "%" balance %', p_CardsCode, trim_scale(v_Balance) USING ERRCODE = 'HV020';
    END IF;
END $$;

-- Stores the top-up p_AddCardNo (p_New: a new row under that key, taken
-- after P_QTTopUpLock) of p_Amount on the stored-value card p_CardsCode:
-- the stored amount comes off its card, the new one goes onto the card
-- given. A new top-up, or one moved to another card, finds that card's
-- balance without it; one edited on its card keeps the balance it found.
-- Returns the balance kept (EndAmount).
CREATE FUNCTION P_QTTopUpSave(p_AddCardNo citext, p_New boolean, p_CardsCode citext, p_Amount numeric,
                              p_AddDate timestamp(3), p_Operator citext) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    v_Old QTADDCardAmount%ROWTYPE;
    v_Type citext;
    v_End numeric;
BEGIN
    PERFORM P_QTTopUpLock(CASE WHEN p_New THEN NULL ELSE p_AddCardNo END, p_CardsCode);
    SELECT c.CardType INTO v_Type FROM QTCards c WHERE c.CardsCode = p_CardsCode;
    IF NOT FOUND OR coalesce(v_Type, '') NOT IN ('储值卡', 'Saving card') THEN
        RAISE EXCEPTION 'card "%" is no stored-value card', p_CardsCode USING ERRCODE = 'HV021';
    END IF;
    IF NOT p_New THEN
        SELECT * INTO v_Old FROM QTADDCardAmount t WHERE t.AddCardNo = p_AddCardNo;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'top-up "%" does not exist', p_AddCardNo USING ERRCODE = 'HV022';
        END IF;
        IF v_Old.CardsCode = p_CardsCode THEN
            PERFORM P_QTCardCanGive(p_CardsCode, v_Old.Amount - p_Amount);
        ELSE
            PERFORM P_QTCardCanGive(v_Old.CardsCode, v_Old.Amount);
        END IF;
        PERFORM P_QTCardMove(v_Old.CardsCode, -v_Old.Amount);
    END IF;
    v_End := P_QTCardMove(p_CardsCode, p_Amount);
    -- What the till spent of it since is no balance it found.
    IF NOT p_New AND v_Old.CardsCode = p_CardsCode THEN
        v_End := v_Old.EndAmount;
    END IF;
    IF p_New THEN
        INSERT INTO QTADDCardAmount (AddCardNo, CardsCode, EndAmount, Amount, AddDate, Operator)
        VALUES (p_AddCardNo, p_CardsCode, v_End, p_Amount, p_AddDate, p_Operator);
    ELSE
        UPDATE QTADDCardAmount t SET CardsCode = p_CardsCode, EndAmount = v_End, Amount = p_Amount,
                                     AddDate = p_AddDate, Operator = p_Operator
        WHERE t.AddCardNo = p_AddCardNo;
    END IF;
    RETURN v_End;
END $$;

-- A stored top-up's amount onto its card (p_Sign 1; the top-up keeps the
-- balance it found, as for rows written elsewhere: the demo books) or back
-- off it (-1), refused below zero.
CREATE FUNCTION P_QTTopUpMove(p_AddCardNo citext, p_Sign integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_Row QTADDCardAmount%ROWTYPE;
BEGIN
    PERFORM P_QTTopUpLock(p_AddCardNo, NULL);
    SELECT * INTO v_Row FROM QTADDCardAmount t WHERE t.AddCardNo = p_AddCardNo;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    IF p_Sign > 0 THEN
        UPDATE QTADDCardAmount t SET EndAmount = P_QTCardMove(v_Row.CardsCode, v_Row.Amount)
        WHERE t.AddCardNo = p_AddCardNo;
    ELSE
        PERFORM P_QTCardCanGive(v_Row.CardsCode, v_Row.Amount);
        PERFORM P_QTCardMove(v_Row.CardsCode, -v_Row.Amount);
    END IF;
END $$;

-- Deletes the top-up p_AddCardNo and takes its amount back off its card;
-- one deleted meanwhile is gone already.
CREATE FUNCTION P_QTTopUpDelete(p_AddCardNo citext) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM P_QTTopUpMove(p_AddCardNo, -1);
    DELETE FROM QTADDCardAmount t WHERE t.AddCardNo = p_AddCardNo;
END $$;

-- Vouchers p_Count from the start number p_Start: code p_Prefix and the
-- number zero-filled to p_Width digits (never cut), keys p_Org and a 6-digit
-- serial from p_FirstSerial, one change number each. Refuses, before any is
-- written, a code that exists (unique violation naming it).
CREATE FUNCTION P_QTVoucherBatch(p_Org citext, p_FirstSerial bigint, p_Prefix citext, p_Start bigint,
                                 p_Width integer, p_Count integer, p_Amount numeric, p_Begin timestamp(3),
                                 p_End timestamp(3)) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    taken citext;
    base integer;
BEGIN
    LOCK TABLE QTVoucher IN SHARE ROW EXCLUSIVE MODE;
    CREATE TEMP TABLE IF NOT EXISTS qt_voucher_batch (i integer, code citext) ON COMMIT DROP;
    TRUNCATE qt_voucher_batch;
    INSERT INTO qt_voucher_batch
    SELECT g, p_Prefix || CASE WHEN length((p_Start + g)::text) >= p_Width THEN (p_Start + g)::text
                               ELSE lpad((p_Start + g)::text, p_Width, '0') END
    FROM generate_series(0, p_Count - 1) g;
    SELECT b.code INTO taken FROM qt_voucher_batch b JOIN QTVoucher v ON v.VoucherCode = b.code
    ORDER BY b.i LIMIT 1;
    IF taken IS NOT NULL THEN
        RAISE EXCEPTION 'voucher % exists', taken USING ERRCODE = 'unique_violation';
    END IF;
    IF p_FirstSerial + p_Count - 1 > 999999 THEN
        RAISE EXCEPTION 'no voucher keys left' USING ERRCODE = 'unique_violation';
    END IF;
    SELECT coalesce(max(DownLogNo), 0) INTO base FROM QTVoucher;
    INSERT INTO QTVoucher (VoucherNo, VoucherCode, Amount, BeginDate, EndDate, IsBack, DownLogNo)
    SELECT p_Org || lpad((p_FirstSerial + b.i)::text, 6, '0'), b.code, p_Amount, p_Begin, p_End, 0, base + 1 + b.i
    FROM qt_voucher_batch b;
    RETURN p_Count;
END $$;
