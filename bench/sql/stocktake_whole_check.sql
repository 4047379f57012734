-- The summary and audit of a whole check (method 2), written by hand as
-- one transaction: each goods' count summed over the check's audited count
-- sheets of its warehouse (0 for a goods nobody counted; a goods counted
-- but not on the check appended as a line, numbered after the last by goods
-- code); the lines booked against the stock read under lock (AccountQuantity,
-- the difference and its value at the line's price; a goods on several
-- lines booked on its first); the stock set to the counts; the check audited
-- with its amount and times; the log line. Refuses a missing or audited
-- check, one without an audited count sheet of its warehouse and one with a
-- count sheet still waiting for its audit (all read under the check's row
-- lock). Locks the check's row, then the stock rows of its goods in its
-- warehouse by goods (missing ones made first); only the lines and stock
-- rows whose figures change are written. The counts are summed once into a
-- table of the transaction; keys are joined and grouped as plain text, byte
-- by byte (the lines carry the keys as the program wrote them). No JIT:
-- compiling the statement costs more than it saves. ${no} the check,
-- ${user} the operator, ${computer} and ${log} the log line.
BEGIN;
-- The stock's book takes the stock changes that follow under the operation
-- named, as the program names its own before it moves any stock.
SELECT set_config('hv.book', json_build_object('kind', 'CKWholeCheck', 'no', ${no}, 'undo', false)::text, true);
SET LOCAL jit = off;
DO $$
DECLARE
    v_flag integer;
    v_store text;
BEGIN
    SELECT coalesce(CheckFlag, 0), CAST(StoreNo AS text) INTO v_flag, v_store FROM CKWholeCheck WHERE OrderNo = ${no} FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION '空单不能审核！';
    ELSIF v_flag = 1 THEN
        RAISE EXCEPTION '该单已审核，不能再次审核。';
    ELSIF NOT EXISTS (SELECT 1 FROM CKSaveCheck s WHERE s.WholeOrderNo = ${no} AND s.CheckFlag = 1
                                                  AND CAST(s.StoreNo AS text) IS NOT DISTINCT FROM v_store) THEN
        RAISE EXCEPTION '没有找到该单的盘点数据录入单(方法2),请先录入盘点数据！';
    ELSIF EXISTS (SELECT 1 FROM CKSaveCheck s WHERE s.WholeOrderNo = ${no} AND coalesce(s.CheckFlag, 0) = 0) THEN
        RAISE EXCEPTION '该单的盘点数据录入单(方法2)有单据未审核,请先审核！';
    END IF;
END $$;
CREATE TEMP TABLE hw_counted ON COMMIT DROP AS
SELECT CAST(d.GoodsNo AS text) AS goods, min(d.GoodsNo) AS GoodsNo, sum(coalesce(d.Quantity, 0)) AS counted
FROM CKSaveCheck s JOIN CKSaveCheckDetail d ON CAST(d.OrderNo AS text) = CAST(s.OrderNo AS text)
WHERE s.WholeOrderNo = ${no} AND s.CheckFlag = 1
  AND CAST(s.StoreNo AS text) IS NOT DISTINCT FROM (SELECT CAST(StoreNo AS text) FROM CKWholeCheck WHERE OrderNo = ${no})
  AND coalesce(CAST(d.GoodsNo AS text), '') <> ''
GROUP BY 1;
INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
SELECT a.StoreNo, g.GoodsNo, 0, g.CostPrice, 0
FROM CKWholeCheck a
JOIN (SELECT CAST(GoodsNo AS text) AS goods FROM CKWholeCheckDetail WHERE OrderNo = ${no}
      UNION SELECT goods FROM hw_counted) k ON true
JOIN JBGoods g ON CAST(g.GoodsNo AS text) = k.goods
WHERE a.OrderNo = ${no}
  AND NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE CAST(c.StoreNo AS text) = CAST(a.StoreNo AS text)
                                                AND CAST(c.GoodsNo AS text) = k.goods)
ORDER BY lower(k.goods)
ON CONFLICT DO NOTHING;
SELECT count(*) FROM (SELECT 1 FROM CKCurrStore c
                      WHERE CAST(c.StoreNo AS text) = (SELECT CAST(StoreNo AS text) FROM CKWholeCheck WHERE OrderNo = ${no})
                        AND CAST(c.GoodsNo AS text) IN (SELECT CAST(GoodsNo AS text) FROM CKWholeCheckDetail WHERE OrderNo = ${no}
                                                        UNION ALL SELECT goods FROM hw_counted)
                      ORDER BY lower(CAST(c.GoodsNo AS text)) FOR NO KEY UPDATE) l;
WITH stock AS MATERIALIZED (
    SELECT c.ctid AS tid, CAST(c.GoodsNo AS text) AS goods, coalesce(c.Quantity, 0) AS book
    FROM CKCurrStore c
    WHERE CAST(c.StoreNo AS text) = (SELECT CAST(StoreNo AS text) FROM CKWholeCheck WHERE OrderNo = ${no})
), lines AS MATERIALIZED (
    SELECT d.ctid AS tid, d.SerialNo, CAST(d.GoodsNo AS text) AS goods, d.CKPrice, d.RealQuantity, d.AccountQuantity,
           d.Quantity, d.CKAmount
    FROM CKWholeCheckDetail d WHERE d.OrderNo = ${no}
), extra AS MATERIALIZED (
    SELECT k.goods, k.GoodsNo, k.counted, g.CostPrice,
           (SELECT coalesce(max(SerialNo), 0) FROM lines) + row_number() OVER (ORDER BY lower(CAST(g.GoodsCode AS text)), k.goods)
               AS SerialNo
    FROM hw_counted k JOIN JBGoods g ON CAST(g.GoodsNo AS text) = k.goods
    WHERE NOT EXISTS (SELECT 1 FROM lines l WHERE l.goods = k.goods)
), booked AS MATERIALIZED (
    SELECT b.*, coalesce(b.real, 0) - b.book AS diff, round((coalesce(b.real, 0) - b.book) * coalesce(b.CKPrice, 0), 4) AS amount
    FROM (SELECT a.tid, a.goods, a.CKPrice, a.RealQuantity, a.AccountQuantity, a.Quantity, a.CKAmount, a.real,
                 CASE WHEN a.goods IS NULL OR a.goods = '' THEN a.AccountQuantity
                      WHEN row_number() OVER (PARTITION BY a.goods ORDER BY a.SerialNo) = 1 THEN coalesce(s.book, 0)
                      ELSE 0 END AS book,
                 coalesce(a.goods, '') <> '' AS moves
          FROM (SELECT l.tid, l.SerialNo, l.goods, l.CKPrice, l.RealQuantity, l.AccountQuantity, l.Quantity, l.CKAmount,
                       coalesce(k.counted, 0) AS real
                FROM lines l LEFT JOIN hw_counted k ON k.goods = l.goods
                UNION ALL
                SELECT NULL, e.SerialNo, e.goods, e.CostPrice, NULL, NULL, NULL, NULL, e.counted FROM extra e) a
          LEFT JOIN stock s ON s.goods = a.goods) b
), rewritten AS (
    UPDATE CKWholeCheckDetail d
    SET RealQuantity = b.real,
        AccountQuantity = CASE WHEN b.moves THEN b.book ELSE d.AccountQuantity END,
        Quantity = CASE WHEN b.moves THEN b.diff ELSE d.Quantity END,
        CKAmount = CASE WHEN b.moves THEN b.amount ELSE d.CKAmount END
    FROM booked b
    WHERE d.ctid = b.tid
      AND (b.RealQuantity IS DISTINCT FROM b.real
           OR (b.moves AND (b.AccountQuantity IS DISTINCT FROM b.book OR b.Quantity IS DISTINCT FROM b.diff
                            OR b.CKAmount IS DISTINCT FROM b.amount)))
), appended AS (
    INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount)
    SELECT ${no}, e.SerialNo, e.GoodsNo, b.book, e.counted, b.diff, e.CostPrice, b.amount
    FROM extra e JOIN booked b ON b.tid IS NULL AND b.goods = e.goods
), moved AS (
    UPDATE CKCurrStore c SET Quantity = t.after, Amount = round(t.after * coalesce(c.CostPrice, 0), 4)
    FROM (SELECT s.tid, s.book + m.diff AS after
          FROM stock s JOIN (SELECT goods, sum(diff) AS diff FROM booked WHERE moves GROUP BY goods) m ON m.goods = s.goods) t
    WHERE c.ctid = t.tid
      AND (c.Quantity IS DISTINCT FROM t.after OR c.Amount IS DISTINCT FROM round(t.after * coalesce(c.CostPrice, 0), 4))
), logged AS (
    INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
    VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log})
)
UPDATE CKWholeCheck a
SET Amount = (SELECT coalesce(sum(CASE WHEN moves THEN amount ELSE CKAmount END), 0) FROM booked),
    BeginTime = to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS'),
    EndTime = to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS'),
    CheckFlag = 1, CheckMan = ${user}, CheckDate = current_date
WHERE a.OrderNo = ${no};
COMMIT;
