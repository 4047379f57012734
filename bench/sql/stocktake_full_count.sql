-- The audit of a single stocktake sheet (method 1) as a full count, written
-- by hand as one transaction: the counted lines booked against the stock
-- read under lock (AccountQuantity, the difference and its value at the
-- line's price; a goods on several lines booked on its first), every other
-- goods of the warehouse added as a line counted 0 (numbered after the
-- sheet's last line by goods code, at the goods' cost), the stock set to
-- the counts, the sheet audited with its amount and times, the log line.
-- Refuses a missing or audited sheet (the flag read under the sheet's row
-- lock). Locks the sheet's row, then every stock row of its warehouse by
-- goods (a missing one of a counted goods made first); only the lines and
-- stock rows whose figures change are written. The warehouse's rows are
-- found and joined by their keys as plain text, byte by byte (the sheet's
-- lines carry the keys as the program wrote them), and the new lines are
-- ordered by the goods code lowered once each, the order of citext. No
-- JIT: compiling the statement costs more than it saves. ${no} the sheet,
-- ${user} the operator, ${computer} and ${log} the log line.
BEGIN;
-- The stock's book takes the stock changes that follow under the operation
-- named, as the program names its own before it moves any stock.
SELECT set_config('hv.book', json_build_object('kind', 'CKCheck', 'no', ${no}, 'undo', false)::text, true);
SET LOCAL jit = off;
DO $$
DECLARE
    v_flag integer;
BEGIN
    SELECT coalesce(CheckFlag, 0) INTO v_flag FROM CKCheck WHERE OrderNo = ${no} FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION '空单不能审核！';
    ELSIF v_flag = 1 THEN
        RAISE EXCEPTION '该单已审核，不能再次审核。';
    END IF;
END $$;
INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
SELECT a.StoreNo, g.GoodsNo, 0, g.CostPrice, 0
FROM CKCheck a JOIN CKCheckDetail d ON d.OrderNo = a.OrderNo JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
WHERE a.OrderNo = ${no}
  AND NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE CAST(c.StoreNo AS text) = CAST(a.StoreNo AS text)
                                                AND CAST(c.GoodsNo AS text) = CAST(d.GoodsNo AS text))
ORDER BY lower(CAST(g.GoodsNo AS text))
ON CONFLICT DO NOTHING;
SELECT count(*) FROM (SELECT 1 FROM CKCurrStore c
                      WHERE CAST(c.StoreNo AS text) = (SELECT CAST(StoreNo AS text) FROM CKCheck WHERE OrderNo = ${no})
                      ORDER BY lower(CAST(c.GoodsNo AS text)) FOR NO KEY UPDATE) l;
WITH stock AS MATERIALIZED (
    SELECT c.ctid AS tid, CAST(c.GoodsNo AS text) AS goods, c.GoodsNo, coalesce(c.Quantity, 0) AS book, c.CostPrice
    FROM CKCurrStore c
    WHERE CAST(c.StoreNo AS text) = (SELECT CAST(StoreNo AS text) FROM CKCheck WHERE OrderNo = ${no})
), lines AS MATERIALIZED (
    SELECT d.ctid AS tid, CAST(d.GoodsNo AS text) AS goods, d.RealQuantity AS real, d.CKPrice, d.AccountQuantity,
           d.Quantity, d.CKAmount, row_number() OVER (PARTITION BY CAST(d.GoodsNo AS text) ORDER BY d.SerialNo) AS turn
    FROM CKCheckDetail d WHERE d.OrderNo = ${no} AND coalesce(CAST(d.GoodsNo AS text), '') <> ''
), counted AS MATERIALIZED (
    SELECT l.*, CASE WHEN l.turn = 1 THEN coalesce(s.book, 0) ELSE 0 END AS book,
           round((coalesce(l.real, 0) - CASE WHEN l.turn = 1 THEN coalesce(s.book, 0) ELSE 0 END) * coalesce(l.CKPrice, 0), 4)
               AS amount
    FROM lines l LEFT JOIN stock s ON s.goods = l.goods
), booked AS (
    UPDATE CKCheckDetail d SET AccountQuantity = c.book, Quantity = coalesce(c.real, 0) - c.book, CKAmount = c.amount
    FROM counted c
    WHERE d.ctid = c.tid AND (c.AccountQuantity IS DISTINCT FROM c.book OR c.Quantity IS DISTINCT FROM coalesce(c.real, 0) - c.book
                              OR c.CKAmount IS DISTINCT FROM c.amount)
), added AS MATERIALIZED (
    SELECT s.GoodsNo, s.book, g.BaseUnit, g.CostPrice,
           row_number() OVER (ORDER BY lower(CAST(g.GoodsCode AS text)), s.goods) AS k
    FROM stock s LEFT JOIN JBGoods g ON CAST(g.GoodsNo AS text) = s.goods
    WHERE NOT EXISTS (SELECT 1 FROM lines l WHERE l.goods = s.goods)
), inserted AS (
    INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, MixUnit, AccountQuantity,
                               RealQuantity, Quantity, CKPrice, CKAmount)
    SELECT ${no}, n.last + a.k, a.GoodsNo, a.BaseUnit, 1, 0, '0' || coalesce(a.BaseUnit, ''), a.book, 0, -a.book,
           a.CostPrice, round(-a.book * coalesce(a.CostPrice, 0), 4)
    FROM added a, (SELECT coalesce(max(SerialNo), 0) AS last FROM CKCheckDetail WHERE OrderNo = ${no}) n
), moved AS (
    UPDATE CKCurrStore c SET Quantity = t.after, Amount = round(t.after * coalesce(c.CostPrice, 0), 4)
    FROM (SELECT s.tid, coalesce(x.counted, 0) AS after
          FROM stock s LEFT JOIN (SELECT goods, sum(coalesce(real, 0)) AS counted FROM counted GROUP BY goods) x
            ON x.goods = s.goods) t
    WHERE c.ctid = t.tid
      AND (c.Quantity IS DISTINCT FROM t.after OR c.Amount IS DISTINCT FROM round(t.after * coalesce(c.CostPrice, 0), 4))
), logged AS (
    INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
    VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log})
)
UPDATE CKCheck a
SET Amount = (SELECT coalesce(sum(d.CKAmount), 0) FROM CKCheckDetail d
              WHERE d.OrderNo = a.OrderNo AND coalesce(CAST(d.GoodsNo AS text), '') = '')
             + (SELECT coalesce(sum(amount), 0) FROM counted)
             + (SELECT coalesce(sum(round(-book * coalesce(CostPrice, 0), 4)), 0) FROM added),
    BeginTime = to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS'),
    EndTime = to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS'),
    CheckFlag = 1, CheckMan = ${user}, CheckDate = current_date
WHERE a.OrderNo = ${no};
COMMIT;
