-- What each stored document does to the settlement accounts: Delta is
-- added to JBAccountDetail.Amount of AccSubjectNo when the document is
-- audited, Side 1 taking money out and 2 bringing it in. A payment takes
-- out what it paid (type 1 net of its adjustment, 2 and 5; the others
-- only move the partner's balances), a receipt brings it in; an expense
-- takes its header amount out of its account, an income brings it in, a
-- transfer line takes its amount out of OutRePayType and brings it into
-- InRePayType. A red copy carries negated amounts, so its rows cancel the
-- reversed ones. The cash and bank postings, the cash-and-bank ledger and
-- the books check all read the moves here. CheckFlag is the document's
-- own, so that the planner knows how many of its rows are audited.
CREATE VIEW V_AccountMove AS
SELECT 'JHPay'::citext AS OrderKind, p.OrderNo, p.OrderDate, 0 AS SerialNo, 1 AS Side,
       p.RePayType AS AccSubjectNo,
       -(CASE p.PayType WHEN 1 THEN coalesce(p.Amount, 0) - coalesce(p.TAdjustAmount, 0)
                        ELSE coalesce(p.Amount, 0) END) AS Delta, p.CheckFlag
FROM JHPay p
WHERE p.PayType IN (1, 2, 5)
UNION ALL
SELECT 'XSReceive'::citext, r.OrderNo, r.OrderDate, 0, 2, r.RePayType,
       CASE r.PayType WHEN 1 THEN coalesce(r.Amount, 0) - coalesce(r.TAdjustAmount, 0) ELSE coalesce(r.Amount, 0) END,
       r.CheckFlag
FROM XSReceive r
WHERE r.PayType IN (1, 2, 5)
UNION ALL
SELECT 'CWExpense'::citext, a.OrderNo, a.OrderDate, 0, 1, a.RePayType, -coalesce(a.Amount, 0), a.CheckFlag
FROM CWExpense a
UNION ALL
SELECT 'CWInCome'::citext, a.OrderNo, a.OrderDate, 0, 2, a.RePayType, coalesce(a.Amount, 0), a.CheckFlag
FROM CWInCome a
UNION ALL
-- A transfer line takes out of its out-account and brings into its
-- in-account, read once for both (its two sides a plain product: no
-- per-line rescan). A line carries its header's number in the header's
-- bytes (numbers.sql): joined byte by byte, no number lowered.
SELECT 'CWBank'::citext, a.OrderNo, a.OrderDate, d.SerialNo, s.Side,
       CASE s.Side WHEN 1 THEN d.OutRePayType ELSE d.InRePayType END,
       CASE s.Side WHEN 1 THEN -coalesce(d.Amount, 0) ELSE coalesce(d.Amount, 0) END, a.CheckFlag
FROM CWBank a JOIN CWBankDetail d ON CAST(d.OrderNo AS text) = CAST(a.OrderNo AS text)
CROSS JOIN (VALUES (1), (2)) AS s(Side);

-- Posts (Sign 1) or takes back (Sign -1) the account moves of document
-- OrderNo of table CWExpense, CWInCome or CWBank as stored, inside the
-- caller's transaction: the document's row lock first, then one relative
-- update per account in key order (two transfers between the same accounts
-- in opposite directions never wait on each other crosswise). Returns 0
-- when posted, 1 when a move names no account (nothing is moved then).
CREATE FUNCTION P_PostCWDocument(pTable text, pOrderNo citext, pSign integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    vKind citext;
    r record;
BEGIN
    SELECT t INTO vKind FROM unnest(ARRAY['CWExpense', 'CWInCome', 'CWBank']::citext[]) t WHERE t = CAST(pTable AS citext);
    IF vKind IS NULL THEN
        RAISE EXCEPTION 'P_PostCWDocument: % is no cash or bank document', pTable;
    END IF;
    IF pSign IS NULL OR pSign NOT IN (1, -1) THEN
        RAISE EXCEPTION 'P_PostCWDocument: sign % is neither 1 nor -1', pSign;
    END IF;
    EXECUTE format('SELECT 1 FROM %I WHERE OrderNo = $1 FOR UPDATE', lower(vKind)) USING pOrderNo;
    IF EXISTS (SELECT 1 FROM V_AccountMove m
               WHERE m.OrderKind = vKind AND m.OrderNo = pOrderNo AND coalesce(m.AccSubjectNo, '') = '') THEN
        RETURN 1;
    END IF;
    FOR r IN SELECT m.AccSubjectNo, sum(m.Delta) AS Delta FROM V_AccountMove m
             WHERE m.OrderKind = vKind AND m.OrderNo = pOrderNo
             GROUP BY m.AccSubjectNo ORDER BY m.AccSubjectNo LOOP
        CONTINUE WHEN r.Delta = 0;
        UPDATE JBAccountDetail SET Amount = coalesce(Amount, 0) + pSign * r.Delta WHERE AccSubjectNo = r.AccSubjectNo;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'P_PostCWDocument: no settlement account %', r.AccSubjectNo;
        END IF;
    END LOOP;
    RETURN 0;
END $$;
