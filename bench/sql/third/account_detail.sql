-- The cash-and-bank detail of the accounts whose code contains ${code},
-- written by hand apart from the other two: per account with an opening or
-- a movement of the period its opening row (beginning amount and every
-- audited movement before ${begin}), then the period's audited movements
-- up to before ${endnext} by date, number and line, each with the balance
-- after it, its movement kind and its document's kind.
-- The openings are summed inside each document table, in the one pass that
-- reads its rows before the period, by account key as spelled (byte by
-- byte: a handful of groups, hashed), and only those sums are matched to
-- the accounts, case-blind as the keys compare; the audit flag is a filter
-- of the sums, so a table never analyzed is not guessed to give a few rows
-- to sort. The period's rows are read by their date, each table through its
-- date index, and matched to the chosen accounts by key. A transfer's lines
-- are joined to their header by number as plain text (a line carries its
-- header's number as it was written). The rows are sorted once, for the
-- balance and the order, by the account's place and the numbers' lowered
-- bytes (the order of citext).
WITH a AS MATERIALIZED (
    SELECT AccSubjectNo, AccSubjectCode, AccSubjectName, coalesce(BeginAmount, 0) AS BeginAmount,
           row_number() OVER (ORDER BY AccSubjectCode, AccSubjectNo) AS place
    FROM JBAccountDetail WHERE strpos(AccSubjectCode, ${code}) > 0
), pay AS MATERIALIZED (
    SELECT CAST(RePayType AS text) AS spelling,
           -sum(CASE PayType WHEN 1 THEN coalesce(Amount, 0) - coalesce(TAdjustAmount, 0) ELSE coalesce(Amount, 0) END)
               FILTER (WHERE CheckFlag = 1 AND PayType IN (1, 2, 5)) AS delta
    FROM JHPay WHERE OrderDate < ${begin} GROUP BY 1
), rcv AS MATERIALIZED (
    SELECT CAST(RePayType AS text) AS spelling,
           sum(CASE PayType WHEN 1 THEN coalesce(Amount, 0) - coalesce(TAdjustAmount, 0) ELSE coalesce(Amount, 0) END)
               FILTER (WHERE CheckFlag = 1 AND PayType IN (1, 2, 5)) AS delta
    FROM XSReceive WHERE OrderDate < ${begin} GROUP BY 1
), exp AS MATERIALIZED (
    SELECT CAST(RePayType AS text) AS spelling, -sum(coalesce(Amount, 0)) FILTER (WHERE CheckFlag = 1) AS delta
    FROM CWExpense WHERE OrderDate < ${begin} GROUP BY 1
), inc AS MATERIALIZED (
    SELECT CAST(RePayType AS text) AS spelling, sum(coalesce(Amount, 0)) FILTER (WHERE CheckFlag = 1) AS delta
    FROM CWInCome WHERE OrderDate < ${begin} GROUP BY 1
), bank AS MATERIALIZED (
    -- Transfers summed by their pair of accounts.
    SELECT CAST(d.OutRePayType AS text) AS out, CAST(d.InRePayType AS text) AS inn,
           sum(coalesce(d.Amount, 0)) FILTER (WHERE h.CheckFlag = 1) AS amt
    FROM CWBank h JOIN CWBankDetail d ON CAST(d.OrderNo AS text) = CAST(h.OrderNo AS text)
    WHERE h.OrderDate < ${begin} GROUP BY 1, 2
), before (spelling, delta) AS (
    SELECT spelling, delta FROM pay
    UNION ALL SELECT spelling, delta FROM rcv
    UNION ALL SELECT spelling, delta FROM exp
    UNION ALL SELECT spelling, delta FROM inc
    UNION ALL SELECT out, -amt FROM bank
    UNION ALL SELECT inn, amt FROM bank
), opening AS (
    SELECT a.AccSubjectNo, a.BeginAmount + coalesce(sum(b.delta), 0) AS amount
    FROM a LEFT JOIN (SELECT spelling, sum(delta) AS delta FROM before GROUP BY 1) b
      ON CAST(b.spelling AS citext) = a.AccSubjectNo
    GROUP BY a.AccSubjectNo, a.BeginAmount
), moves (acc, day, no, serial, kind, inamt, outamt) AS (
    SELECT RePayType, OrderDate, OrderNo, 0, 'JHPay', 0,
           CASE PayType WHEN 1 THEN coalesce(Amount, 0) - coalesce(TAdjustAmount, 0) ELSE coalesce(Amount, 0) END
    FROM JHPay WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND OrderDate >= ${begin} AND OrderDate < ${endnext}
    UNION ALL
    SELECT RePayType, OrderDate, OrderNo, 0, 'XSReceive',
           CASE PayType WHEN 1 THEN coalesce(Amount, 0) - coalesce(TAdjustAmount, 0) ELSE coalesce(Amount, 0) END, 0
    FROM XSReceive WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND OrderDate >= ${begin} AND OrderDate < ${endnext}
    UNION ALL
    SELECT RePayType, OrderDate, OrderNo, 0, 'CWExpense', 0, coalesce(Amount, 0)
    FROM CWExpense WHERE CheckFlag = 1 AND OrderDate >= ${begin} AND OrderDate < ${endnext}
    UNION ALL
    SELECT RePayType, OrderDate, OrderNo, 0, 'CWInCome', coalesce(Amount, 0), 0
    FROM CWInCome WHERE CheckFlag = 1 AND OrderDate >= ${begin} AND OrderDate < ${endnext}
    UNION ALL
    SELECT s.acc, h.OrderDate, h.OrderNo, d.SerialNo, s.kind, s.inamt, s.outamt
    FROM CWBank h JOIN CWBankDetail d ON CAST(d.OrderNo AS text) = CAST(h.OrderNo AS text)
    CROSS JOIN LATERAL (VALUES (d.OutRePayType, 'CWBankOut', 0, coalesce(d.Amount, 0)),
                               (d.InRePayType, 'CWBankIn', coalesce(d.Amount, 0), 0)) s (acc, kind, inamt, outamt)
    WHERE h.CheckFlag = 1 AND h.OrderDate >= ${begin} AND h.OrderDate < ${endnext}
), mine AS MATERIALIZED (
    SELECT a.place, m.day, m.no, m.serial, m.kind, m.inamt, m.outamt
    FROM moves m JOIN a ON a.AccSubjectNo = m.acc
), shown AS (
    SELECT a.place, o.amount FROM opening o JOIN a ON a.AccSubjectNo = o.AccSubjectNo
    WHERE o.amount <> 0 OR EXISTS (SELECT 1 FROM mine m WHERE m.place = a.place)
), r AS (
    SELECT s.place, 0 AS part, CAST(${begin} AS timestamp) AS day, NULL::citext AS no, 0 AS serial,
           'BEGIN' AS kind, NULL::numeric AS inamt, NULL::numeric AS outamt, s.amount AS delta
    FROM shown s
    UNION ALL
    SELECT m.place, 1, m.day, m.no, m.serial, m.kind, m.inamt, m.outamt, m.inamt - m.outamt
    FROM mine m
)
SELECT a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, r.day,
       CASE r.kind WHEN 'BEGIN' THEN '期初结存' WHEN 'JHPay' THEN '采购付款' WHEN 'XSReceive' THEN '销售收款'
                   WHEN 'CWExpense' THEN '其他费用' WHEN 'CWInCome' THEN '其他收入' WHEN 'CWBankOut' THEN '转帐支出'
                   WHEN 'CWBankIn' THEN '转帐收入' END,
       r.no, r.inamt, r.outamt,
       sum(r.delta) OVER (PARTITION BY r.place ORDER BY r.part, r.day, lower(CAST(r.no AS text)) COLLATE "C",
                                                            r.serial, r.kind COLLATE "C" ROWS UNBOUNDED PRECEDING),
       r.kind, CASE WHEN r.kind IN ('CWBankOut', 'CWBankIn') THEN 'CWBank' WHEN r.kind <> 'BEGIN' THEN r.kind END
FROM r JOIN a ON a.place = r.place
ORDER BY r.place, r.part, r.day, lower(CAST(r.no AS text)) COLLATE "C", r.serial,
         r.kind COLLATE "C"
