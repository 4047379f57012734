-- The cash-and-bank detail of the accounts whose code contains ${code},
-- written by hand: per account its opening row (beginning amount and every
-- audited movement before the first day, summed in one pass), then the
-- movements from ${begin} to before ${endnext} by date, number and line,
-- each with the balance after it, its movement kind and its document's
-- kind. Movements are matched to the accounts by key and a transfer's lines
-- to their header by number as plain text, byte by byte (the keys as the
-- program wrote them), and ordered by their numbers byte by byte (the order
-- of citext for numbers of letters and digits).
WITH a AS MATERIALIZED (
    SELECT CAST(AccSubjectNo AS text) AS acc, AccSubjectNo, AccSubjectCode, AccSubjectName, coalesce(BeginAmount, 0) AS BeginAmount
    FROM JBAccountDetail WHERE strpos(AccSubjectCode, ${code}) > 0
), m (acc, day, no, serial, kind, inamt, outamt) AS (
    SELECT CAST(RePayType AS text), OrderDate, CAST(OrderNo AS text), 0, 'JHPay', 0,
           CASE PayType WHEN 1 THEN coalesce(Amount, 0) - coalesce(TAdjustAmount, 0) ELSE coalesce(Amount, 0) END
    FROM JHPay WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(RePayType AS text), OrderDate, CAST(OrderNo AS text), 0, 'XSReceive',
           CASE PayType WHEN 1 THEN coalesce(Amount, 0) - coalesce(TAdjustAmount, 0) ELSE coalesce(Amount, 0) END, 0
    FROM XSReceive WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(RePayType AS text), OrderDate, CAST(OrderNo AS text), 0, 'CWExpense', 0, coalesce(Amount, 0)
    FROM CWExpense WHERE CheckFlag = 1 AND OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(RePayType AS text), OrderDate, CAST(OrderNo AS text), 0, 'CWInCome', coalesce(Amount, 0), 0
    FROM CWInCome WHERE CheckFlag = 1 AND OrderDate < ${endnext}
    UNION ALL
    SELECT CAST(s.acc AS text), b.OrderDate, CAST(b.OrderNo AS text), d.SerialNo, s.kind, s.inamt, s.outamt
    FROM CWBank b JOIN CWBankDetail d ON CAST(d.OrderNo AS text) = CAST(b.OrderNo AS text)
    CROSS JOIN LATERAL (VALUES (d.OutRePayType, 'CWBankOut', 0, coalesce(d.Amount, 0)),
                               (d.InRePayType, 'CWBankIn', coalesce(d.Amount, 0), 0)) s (acc, kind, inamt, outamt)
    WHERE b.CheckFlag = 1 AND b.OrderDate < ${endnext}
), mine AS MATERIALIZED (
    SELECT m.* FROM m JOIN a ON a.acc = m.acc
), o AS (
    SELECT a.*, a.BeginAmount + coalesce(x.before, 0) AS opening, coalesce(x.moved, false) AS moved
    FROM a LEFT JOIN (SELECT acc, sum(inamt - outamt) FILTER (WHERE day < ${begin}) AS before,
                             bool_or(day >= ${begin}) AS moved FROM mine GROUP BY acc) x ON x.acc = a.acc
), r AS (
    SELECT o.acc, 0 AS part, CAST(${begin} AS timestamp) AS day, NULL AS no, 0 AS serial, 'BEGIN' AS kind,
           NULL::numeric AS inamt, NULL::numeric AS outamt, o.opening AS delta
    FROM o WHERE o.opening <> 0 OR o.moved
    UNION ALL
    SELECT m.acc, 1, m.day, m.no, m.serial, m.kind, m.inamt, m.outamt, m.inamt - m.outamt
    FROM mine m WHERE m.day >= ${begin}
)
SELECT o.AccSubjectNo, o.AccSubjectCode, o.AccSubjectName, r.day,
       CASE r.kind WHEN 'BEGIN' THEN '期初结存' WHEN 'JHPay' THEN '采购付款' WHEN 'XSReceive' THEN '销售收款'
                   WHEN 'CWExpense' THEN '其他费用' WHEN 'CWInCome' THEN '其他收入' WHEN 'CWBankOut' THEN '转帐支出'
                   WHEN 'CWBankIn' THEN '转帐收入' END,
       r.no, r.inamt, r.outamt,
       sum(r.delta) OVER (PARTITION BY r.acc ORDER BY r.part, r.day, r.no COLLATE "C", r.serial, r.kind COLLATE "C" ROWS UNBOUNDED PRECEDING),
       r.kind, CASE WHEN r.kind IN ('CWBankOut', 'CWBankIn') THEN 'CWBank' WHEN r.kind <> 'BEGIN' THEN r.kind END
FROM r JOIN o ON o.acc = r.acc
WHERE o.opening <> 0 OR o.moved
ORDER BY o.AccSubjectCode, o.acc COLLATE "C", r.part, r.day, r.no COLLATE "C", r.serial, r.kind COLLATE "C";
