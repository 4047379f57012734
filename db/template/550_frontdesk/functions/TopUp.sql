-- A top-up's amount onto its card (p_Sign 1) or back off it (-1), read from
-- the stored top-up row under its lock; the card's balance is re-read under
-- the card's lock and moves relatively, so what the till spent meanwhile
-- stays spent. Onto the card, the top-up keeps the balance it found
-- (EndAmount). The card gets the next change number. A card that is not
-- there refuses the move.
CREATE FUNCTION P_QTTopUpMove(p_AddCardNo citext, p_Sign integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    t QTADDCardAmount%ROWTYPE;
    balance numeric;
    n integer;
BEGIN
    LOCK TABLE QTCards IN SHARE ROW EXCLUSIVE MODE;
    SELECT * INTO t FROM QTADDCardAmount WHERE AddCardNo = p_AddCardNo FOR UPDATE;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    SELECT coalesce(Amount, 0) INTO balance FROM QTCards WHERE CardsCode = t.CardsCode FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'card % not found', t.CardsCode USING ERRCODE = 'P0002';
    END IF;
    SELECT coalesce(max(DownLogNo), 0) + 1 INTO n FROM QTCards;
    UPDATE QTCards SET Amount = coalesce(Amount, 0) + p_Sign * t.Amount, DownLogNo = n
    WHERE CardsCode = t.CardsCode;
    IF p_Sign > 0 THEN
        UPDATE QTADDCardAmount SET EndAmount = balance WHERE AddCardNo = p_AddCardNo;
    END IF;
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
