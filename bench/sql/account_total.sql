-- The cash-and-bank summary written by hand: each account's opening (its
-- beginning amount and every audited movement before the first day), the
-- period's receipts and payments and its balance at the end, every account
-- with an opening or a movement, by code; one pass over the audited
-- movements up to the last day. The movements are grouped by their
-- account's key and a transfer's lines joined to their header by its
-- number as plain text, byte by byte (the keys as the program wrote them,
-- from the accounts and the headers). ${begin}: the first day, ${endnext}:
-- the day after the last.
WITH m (acc, day, inamt, outamt) AS (
    SELECT CAST(RePayType AS text), OrderDate, 0,
           CASE PayType WHEN 1 THEN coalesce(Amount, 0) - coalesce(TAdjustAmount, 0) ELSE coalesce(Amount, 0) END
    FROM JHPay WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(RePayType AS text), OrderDate,
           CASE PayType WHEN 1 THEN coalesce(Amount, 0) - coalesce(TAdjustAmount, 0) ELSE coalesce(Amount, 0) END, 0
    FROM XSReceive WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(RePayType AS text), OrderDate, 0, coalesce(Amount, 0) FROM CWExpense WHERE CheckFlag = 1 AND OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(RePayType AS text), OrderDate, coalesce(Amount, 0), 0 FROM CWInCome WHERE CheckFlag = 1 AND OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(s.acc AS text), b.OrderDate, s.inamt, s.outamt
    FROM CWBank b JOIN CWBankDetail d ON CAST(d.OrderNo AS text) = CAST(b.OrderNo AS text)
    CROSS JOIN LATERAL (VALUES (d.OutRePayType, 0, coalesce(d.Amount, 0)), (d.InRePayType, coalesce(d.Amount, 0), 0)) s (acc, inamt, outamt)
    WHERE b.CheckFlag = 1 AND b.OrderDate < ${endnext}
), s AS (
    SELECT acc, sum(inamt - outamt) FILTER (WHERE day < ${begin}) AS before,
           sum(inamt) FILTER (WHERE day >= ${begin}) AS inamt, sum(outamt) FILTER (WHERE day >= ${begin}) AS outamt,
           bool_or(day >= ${begin}) AS moved
    FROM m GROUP BY acc
)
SELECT a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, coalesce(a.BeginAmount, 0) + coalesce(s.before, 0),
       coalesce(s.inamt, 0), coalesce(s.outamt, 0),
       coalesce(a.BeginAmount, 0) + coalesce(s.before, 0) + coalesce(s.inamt, 0) - coalesce(s.outamt, 0)
FROM JBAccountDetail a LEFT JOIN s ON s.acc = CAST(a.AccSubjectNo AS text)
WHERE coalesce(a.BeginAmount, 0) + coalesce(s.before, 0) <> 0 OR coalesce(s.moved, false)
ORDER BY a.AccSubjectCode, a.AccSubjectNo;
