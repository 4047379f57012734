-- The cash-and-bank detail of the accounts whose code contains ${code},
-- written by hand: per account its opening row (beginning amount and every
-- audited movement before the first day, summed in one pass), then the
-- movements from ${begin} to before ${endnext} by date, number and line, each
-- with the balance after it, its movement kind and its document's kind.
WITH a AS (
    SELECT AccSubjectNo, AccSubjectCode, AccSubjectName, coalesce(BeginAmount, 0) AS BeginAmount
    FROM JBAccountDetail WHERE strpos(AccSubjectCode, ${code}) > 0
), m (acc, day, no, serial, kind, inamt, outamt) AS (
    SELECT RePayType, OrderDate, OrderNo, 0, 'JHPay', 0,
           CASE PayType WHEN 1 THEN coalesce(Amount, 0) - coalesce(TAdjustAmount, 0) ELSE coalesce(Amount, 0) END
    FROM JHPay WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND RePayType IN (SELECT AccSubjectNo FROM a)
      AND OrderDate < ${endnext}
    UNION ALL
    SELECT RePayType, OrderDate, OrderNo, 0, 'XSReceive',
           CASE PayType WHEN 1 THEN coalesce(Amount, 0) - coalesce(TAdjustAmount, 0) ELSE coalesce(Amount, 0) END, 0
    FROM XSReceive WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND RePayType IN (SELECT AccSubjectNo FROM a)
      AND OrderDate < ${endnext}
    UNION ALL
    SELECT RePayType, OrderDate, OrderNo, 0, 'CWExpense', 0, coalesce(Amount, 0) FROM CWExpense
    WHERE CheckFlag = 1 AND RePayType IN (SELECT AccSubjectNo FROM a) AND OrderDate < ${endnext}
    UNION ALL
    SELECT RePayType, OrderDate, OrderNo, 0, 'CWInCome', coalesce(Amount, 0), 0 FROM CWInCome
    WHERE CheckFlag = 1 AND RePayType IN (SELECT AccSubjectNo FROM a) AND OrderDate < ${endnext}
    UNION ALL
    SELECT d.OutRePayType, b.OrderDate, b.OrderNo, d.SerialNo, 'CWBankOut', 0, coalesce(d.Amount, 0)
    FROM CWBank b JOIN CWBankDetail d ON d.OrderNo = b.OrderNo
    WHERE b.CheckFlag = 1 AND d.OutRePayType IN (SELECT AccSubjectNo FROM a) AND b.OrderDate < ${endnext}
    UNION ALL
    SELECT d.InRePayType, b.OrderDate, b.OrderNo, d.SerialNo, 'CWBankIn', coalesce(d.Amount, 0), 0
    FROM CWBank b JOIN CWBankDetail d ON d.OrderNo = b.OrderNo
    WHERE b.CheckFlag = 1 AND d.InRePayType IN (SELECT AccSubjectNo FROM a) AND b.OrderDate < ${endnext}
), o AS (
    SELECT a.*, a.BeginAmount + coalesce(sum(m.inamt - m.outamt) FILTER (WHERE m.day < ${begin}), 0) AS opening,
           coalesce(bool_or(m.day >= ${begin}), false) AS moved
    FROM a LEFT JOIN m ON m.acc = a.AccSubjectNo GROUP BY a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, a.BeginAmount
), r AS (
    SELECT o.AccSubjectNo, 0 AS part, ${begin} AS day, NULL AS no, 0 AS serial, 'BEGIN' AS kind,
           NULL::numeric AS inamt, NULL::numeric AS outamt, o.opening AS delta
    FROM o WHERE o.opening <> 0 OR o.moved
    UNION ALL
    SELECT m.acc, 1, m.day, m.no, m.serial, m.kind, m.inamt, m.outamt, m.inamt - m.outamt
    FROM m JOIN o ON o.AccSubjectNo = m.acc WHERE m.day >= ${begin} AND (o.opening <> 0 OR o.moved)
)
SELECT o.AccSubjectNo, o.AccSubjectCode, o.AccSubjectName, r.day,
       CASE r.kind WHEN 'BEGIN' THEN '期初结存' WHEN 'JHPay' THEN '采购付款' WHEN 'XSReceive' THEN '销售收款'
                   WHEN 'CWExpense' THEN '其他费用' WHEN 'CWInCome' THEN '其他收入' WHEN 'CWBankOut' THEN '转帐支出'
                   WHEN 'CWBankIn' THEN '转帐收入' END,
       r.no, r.inamt, r.outamt,
       sum(r.delta) OVER (PARTITION BY r.AccSubjectNo ORDER BY r.part, r.day, r.no, r.serial, r.kind ROWS UNBOUNDED PRECEDING),
       r.kind, CASE WHEN r.kind IN ('CWBankOut', 'CWBankIn') THEN 'CWBank' WHEN r.kind <> 'BEGIN' THEN r.kind END
FROM r JOIN o ON o.AccSubjectNo = r.AccSubjectNo
ORDER BY o.AccSubjectCode, o.AccSubjectNo, r.part, r.day, r.no, r.serial, r.kind;
