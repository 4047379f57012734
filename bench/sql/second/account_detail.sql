-- Cash-and-bank ledger detail (现金银行明细表) of one period, written without
-- the program's query: for each settlement account whose code contains
-- ${code} (case-blind; empty: every account), in account order, its opening
-- row "期初结存" (the opening balance BeginAmount plus every audited movement
-- before the period), then each audited movement of the period by date and
-- number with what came in, what went out and the balance after it.
-- Movements as the audits post them to JBAccountDetail.Amount: other
-- expenses "其他费用" out of and other income "其他收入" into RePayType, each
-- bank transfer line "转帐支出" out of OutRePayType and "转帐收入" into
-- InRePayType, supplier payments "采购付款" out of and client receipts
-- "销售收款" into RePayType (type 1 by its money part Amount - TAdjustAmount,
-- types 2 and 5 by Amount; types 3 and 4 move no account).
-- Parameters, each replaced by a quoted literal:
-- ${begin} the first day,
-- ${endnext} the day after the last, ${code} the account-code filter.
-- Reads only: no locks, no refusals. The accounts are chosen first, and each
-- document table is read by its account-and-date index where it has one;
-- account keys are compared as plain text (byte-wise): documents carry the
-- key as the account row holds it.
WITH acc AS MATERIALIZED (
    SELECT AccSubjectNo::text AS acc, AccSubjectNo, AccSubjectCode, AccSubjectName, coalesce(BeginAmount, 0) AS BeginAmount
    FROM JBAccountDetail
    WHERE ${code} = '' OR AccSubjectCode LIKE '%' || ${code} || '%'
), mv (acc, d, type, no, i, o, kind, orderkind) AS (
    SELECT RePayType::text, OrderDate, '其他费用', OrderNo, 0, Amount, 'CWExpense', 'CWExpense'
    FROM CWExpense WHERE CheckFlag = 1 AND OrderDate < ${endnext} AND RePayType::text IN (SELECT acc FROM acc)
    UNION ALL
    SELECT RePayType::text, OrderDate, '其他收入', OrderNo, Amount, 0, 'CWInCome', 'CWInCome'
    FROM CWInCome WHERE CheckFlag = 1 AND OrderDate < ${endnext} AND RePayType::text IN (SELECT acc FROM acc)
    UNION ALL
    SELECT b.OutRePayType::text, h.OrderDate, '转帐支出', h.OrderNo, 0, b.Amount, 'CWBankOut', 'CWBank'
    FROM CWBank h JOIN CWBankDetail b ON b.OrderNo::text = h.OrderNo::text
    WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext} AND b.OutRePayType::text IN (SELECT acc FROM acc)
    UNION ALL
    SELECT b.InRePayType::text, h.OrderDate, '转帐收入', h.OrderNo, b.Amount, 0, 'CWBankIn', 'CWBank'
    FROM CWBank h JOIN CWBankDetail b ON b.OrderNo::text = h.OrderNo::text
    WHERE h.CheckFlag = 1 AND h.OrderDate < ${endnext} AND b.InRePayType::text IN (SELECT acc FROM acc)
    UNION ALL
    SELECT RePayType::text, OrderDate, '采购付款', OrderNo, 0,
           CASE WHEN PayType = 1 THEN Amount - coalesce(TAdjustAmount, 0) ELSE Amount END, 'JHPay', 'JHPay'
    FROM JHPay WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND OrderDate < ${endnext}
                 AND RePayType::text IN (SELECT acc FROM acc)
    UNION ALL
    SELECT RePayType::text, OrderDate, '销售收款', OrderNo,
           CASE WHEN PayType = 1 THEN Amount - coalesce(TAdjustAmount, 0) ELSE Amount END, 0, 'XSReceive', 'XSReceive'
    FROM XSReceive WHERE CheckFlag = 1 AND PayType IN (1, 2, 5) AND OrderDate < ${endnext}
                     AND RePayType::text IN (SELECT acc FROM acc)
), pre AS (
    SELECT acc, sum(i - o) AS pre FROM mv WHERE d < ${begin} GROUP BY acc
), rows AS (
    SELECT a.acc, 0 AS part, CAST(${begin} AS timestamp) AS d, '期初结存' AS type, NULL::citext AS no,
           NULL::numeric AS i, NULL::numeric AS o, a.BeginAmount + coalesce(p.pre, 0) AS delta, 'BEGIN' AS kind,
           NULL AS orderkind
    FROM acc a LEFT JOIN pre p ON p.acc = a.acc
    UNION ALL
    SELECT acc, 1, d, type, no, i, o, i - o, kind, orderkind FROM mv WHERE d >= ${begin}
)
SELECT a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, r.d AS OrderDate, r.type::citext AS Type, r.no AS OrderNo,
       r.i AS NowInAmount, r.o AS NowOutAmount,
       sum(r.delta) OVER (PARTITION BY r.acc ORDER BY r.part, r.d, r.no::text, r.kind ROWS UNBOUNDED PRECEDING) AS EndAmount,
       r.kind::citext AS Kind, r.orderkind::citext AS OrderKind
FROM rows r JOIN acc a ON a.acc = r.acc
ORDER BY r.acc, r.part, r.d, r.no::text, r.kind
