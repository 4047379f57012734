-- Cash-and-bank ledger total (现金银行汇总表) of one period, written without
-- the program's query: per settlement account its balance before the period
-- (the opening balance BeginAmount plus every audited movement before it),
-- what came in and went out in the period, and the balance after it; every
-- account, in account order.
-- Movements are what the audits post to JBAccountDetail.Amount: other
-- expenses out of and other income into RePayType, each bank transfer line
-- out of OutRePayType and into InRePayType, supplier payments out of and
-- client receipts into RePayType (type 1 by its money part Amount -
-- TAdjustAmount, types 2 and 5 by Amount; types 3 and 4 move no account).
-- Parameters, each replaced by a quoted literal:
-- ${begin} the first day,
-- ${endnext} the day after the last.
-- Reads only: no locks, no refusals. Each document table is summed per
-- account on its own (a handful of groups), so no movement is sorted or
-- hashed one by one; account keys are compared as plain text (byte-wise):
-- documents carry the key as the account row holds it.
WITH per (acc, pre, i, o) AS (
    SELECT RePayType::text, -sum(Amount) FILTER (WHERE OrderDate < ${begin}),
           0, sum(Amount) FILTER (WHERE OrderDate >= ${begin})
    FROM CWExpense WHERE CheckFlag = 1 AND OrderDate < ${endnext} GROUP BY 1
    UNION ALL
    SELECT RePayType::text, sum(Amount) FILTER (WHERE OrderDate < ${begin}),
           sum(Amount) FILTER (WHERE OrderDate >= ${begin}), 0
    FROM CWInCome WHERE CheckFlag = 1 AND OrderDate < ${endnext} GROUP BY 1
    UNION ALL
    SELECT x.acc, x.sign * t.pre, CASE WHEN x.sign > 0 THEN t.cur ELSE 0 END, CASE WHEN x.sign < 0 THEN t.cur ELSE 0 END
    FROM (SELECT b.OutRePayType::text AS outacc, b.InRePayType::text AS inacc,
                 sum(b.Amount) FILTER (WHERE h.OrderDate < ${begin}) AS pre,
                 sum(b.Amount) FILTER (WHERE h.OrderDate >= ${begin}) AS cur
          FROM CWBank h JOIN CWBankDetail b ON b.OrderNo::text = h.OrderNo::text
          WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext} GROUP BY 1, 2) t
    CROSS JOIN LATERAL (VALUES (t.outacc, -1), (t.inacc, 1)) x (acc, sign)
    UNION ALL
    SELECT RePayType::text, -sum(m) FILTER (WHERE OrderDate < ${begin}), 0, sum(m) FILTER (WHERE OrderDate >= ${begin})
    FROM (SELECT RePayType, OrderDate, CASE WHEN PayType = 1 THEN Amount - coalesce(TAdjustAmount, 0) ELSE Amount END AS m
          FROM JHPay WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND OrderDate < ${endnext}) p GROUP BY 1
    UNION ALL
    SELECT RePayType::text, sum(m) FILTER (WHERE OrderDate < ${begin}), sum(m) FILTER (WHERE OrderDate >= ${begin}), 0
    FROM (SELECT RePayType, OrderDate, CASE WHEN PayType = 1 THEN Amount - coalesce(TAdjustAmount, 0) ELSE Amount END AS m
          FROM XSReceive WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND OrderDate < ${endnext}) r GROUP BY 1
), s AS (
    SELECT acc, sum(pre) AS pre, sum(i) AS i, sum(o) AS o FROM per GROUP BY acc
)
SELECT a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, b.begin AS BeginAmount,
       coalesce(s.i, 0) AS NowInAmount, coalesce(s.o, 0) AS NowOutAmount,
       b.begin + coalesce(s.i, 0) - coalesce(s.o, 0) AS EndAmount
FROM JBAccountDetail a
LEFT JOIN s ON s.acc = a.AccSubjectNo::text
CROSS JOIN LATERAL (SELECT coalesce(a.BeginAmount, 0) + coalesce(s.pre, 0)) b (begin)
ORDER BY a.AccSubjectNo::text
