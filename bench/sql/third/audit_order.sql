-- The audit of a purchase order settled with goods (清货), written by hand
-- apart from the other two: the goods come into the order's warehouse at
-- the lines' prices, each goods' moving-average cost over every warehouse
-- is worked out once from the stock read under its locks (every stock row
-- of the goods re-valued at it), the goods' last purchase price and date
-- are the order's, the memo of the cost each goods had is kept for the
-- un-audit, the supplier owes the order's amount more, an audited receipt
-- (the next number of its numbering) copies the order and its lines, the
-- order's lines count what was received, and the order is stamped audited
-- and finished when every line is; the audit is logged.
-- Refuses a missing or audited order: the flag is read under the order's
-- row lock. Locks in the system's order, each set in key order: the
-- order's row (its lines are written under it), the supplier's, the goods
-- rows by their lowered key, in a mode foreign-key checks do not wait on,
-- the goods' stock rows by goods and warehouse (a missing one of the
-- order's warehouse made first), then the memos, the numbering row and the
-- log, each statement taking its locks only once the one before has taken
-- all of its own.
-- Every goods and stock row is reached by a key probe through an index,
-- never by hashing or sorting the 20,000 goods or 40,000 stock rows,
-- whatever the statistics say; the rows found are written back by their
-- row address. A goods is one row of the work however many lines name it
-- (their value at their prices; the window folds them in line by line, the
-- same for one line per goods, as the benches' orders have). No JIT.
-- ${no} the order, ${prefix} and ${digits} the numbering, ${user} the
-- operator, ${memo} the receipt's memo, ${computer} and ${log} the log line.
BEGIN;
-- The stock's book takes the stock changes that follow under the operation
-- named, as the program names its own before it moves any stock.
SELECT set_config('hv.book', json_build_object('kind', 'JHOrder', 'no', ${no}, 'undo', false)::text, true);
SET LOCAL jit = off;
DO $$
DECLARE
    v_flag integer;
BEGIN
    SELECT coalesce(CheckFlag, 0) INTO v_flag FROM JHOrder WHERE OrderNo = ${no} FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION '空单不能审核！';
    ELSIF v_flag = 1 THEN
        RAISE EXCEPTION '该单已审核，不能再次审核。';
    END IF;
END $$;
UPDATE JBSupplier s SET NeedPay = coalesce(s.NeedPay, 0) + coalesce(o.Amount, 0)
FROM JHOrder o WHERE o.OrderNo = ${no} AND s.SupplierNo = o.SupplierNo;
SELECT count(*)
FROM (SELECT DISTINCT lower(CAST(GoodsNo AS text)) AS key, GoodsNo FROM JHOrderDetail
      WHERE OrderNo = ${no} AND GoodsNo IS NOT NULL ORDER BY 1) l
CROSS JOIN LATERAL (SELECT 1 FROM JBGoods g WHERE g.GoodsNo = l.GoodsNo FOR NO KEY UPDATE) g;
INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
SELECT o.StoreNo, g.GoodsNo, 0, g.CostPrice, 0
FROM JHOrder o
CROSS JOIN (SELECT DISTINCT lower(CAST(GoodsNo AS text)) AS key, GoodsNo FROM JHOrderDetail
            WHERE OrderNo = ${no} AND GoodsNo IS NOT NULL) l
CROSS JOIN LATERAL (SELECT g.GoodsNo, g.CostPrice FROM JBGoods g WHERE g.GoodsNo = l.GoodsNo OFFSET 0) g
WHERE o.OrderNo = ${no}
  AND NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE c.StoreNo = o.StoreNo AND c.GoodsNo = l.GoodsNo OFFSET 0)
ORDER BY l.key
ON CONFLICT DO NOTHING;
-- Stock, cost and memo: the stock rows are locked before any is written.
WITH o AS MATERIALIZED (
    SELECT OrderNo, OrderDate, lower(CAST(StoreNo AS text)) AS store FROM JHOrder WHERE OrderNo = ${no}
), l AS MATERIALIZED (
    SELECT l.key, g.tid, g.GoodsNo, g.CostPrice AS before, l.move, l.value, l.price
    FROM (SELECT lower(CAST(GoodsNo AS text)) AS key, min(GoodsNo) AS GoodsNo, sum(Quantity) AS move,
                 sum(Quantity * Price) AS value, (array_agg(Price ORDER BY SerialNo DESC))[1] AS price
          FROM JHOrderDetail WHERE OrderNo = ${no} AND GoodsNo IS NOT NULL GROUP BY 1) l
    CROSS JOIN LATERAL (SELECT g.ctid AS tid, g.GoodsNo, g.CostPrice FROM JBGoods g WHERE g.GoodsNo = l.GoodsNo
                        OFFSET 0) g
), stock AS MATERIALIZED (
    SELECT l.key, c.tid, c.store, c.Quantity, c.version
    FROM (SELECT key, GoodsNo FROM l ORDER BY key) l
    CROSS JOIN LATERAL (SELECT c.ctid AS tid, lower(CAST(c.StoreNo AS text)) AS store, c.Quantity,
                               CAST(c.xmin AS text) AS version
                        FROM CKCurrStore c WHERE c.GoodsNo = l.GoodsNo ORDER BY c.StoreNo FOR NO KEY UPDATE) c
), c AS MATERIALIZED (
    SELECT l.key, l.tid, l.GoodsNo, l.move, l.price, l.before,
           CASE WHEN s.total > 0 AND s.total + l.move > 0 AND s.total * coalesce(l.before, 0) + l.value >= 0
                THEN round((s.total * coalesce(l.before, 0) + l.value) / (s.total + l.move), 6)
                WHEN s.total <= 0 AND l.move > 0 AND l.price >= 0 THEN round(l.price, 6) END AS after
    FROM l JOIN (SELECT key, coalesce(sum(Quantity), 0) AS total FROM stock GROUP BY key) s ON s.key = l.key
), moved AS (
    UPDATE CKCurrStore r
    SET CostPrice = coalesce(c.after, r.CostPrice),
        Quantity = CASE WHEN s.store = o.store THEN coalesce(r.Quantity, 0) + c.move ELSE r.Quantity END,
        Amount = CASE WHEN s.store = o.store
                      THEN round((coalesce(r.Quantity, 0) + c.move) * coalesce(c.after, r.CostPrice, 0), 4)
                      ELSE round(coalesce(r.Quantity, 0) * c.after, 4) END
    FROM stock s JOIN c ON c.key = s.key, o
    WHERE r.ctid = ANY (ARRAY(SELECT tid FROM stock)) AND r.ctid = s.tid AND (s.store = o.store OR c.after IS NOT NULL)
    RETURNING s.key, s.store, r.Quantity, CAST(r.xmin AS text) AS version
), after AS (
    SELECT key, store, Quantity, version FROM moved
    UNION ALL
    SELECT s.key, s.store, s.Quantity, s.version FROM stock s JOIN c ON c.key = s.key, o
    WHERE NOT (s.store = o.store OR c.after IS NOT NULL)
), priced AS (
    UPDATE JBGoods g SET CostPrice = coalesce(c.after, g.CostPrice), LastBuyPrice = c.price, LastBuyDate = o.OrderDate
    FROM c, o WHERE g.ctid = ANY (ARRAY(SELECT tid FROM c)) AND g.ctid = c.tid
)
INSERT INTO CKCostMemo (DocKey, GoodsNo, Move, CostBefore, CostAfter, StockAfter, StockRows)
SELECT 'frmbuyorder:' || o.OrderNo, c.GoodsNo, c.move, coalesce(c.before, 0), coalesce(c.after, c.before, 0),
       a.stock, a.versions
FROM c CROSS JOIN o
JOIN (SELECT key, sum(Quantity) AS stock, string_agg(version, ',' ORDER BY store) AS versions FROM after GROUP BY key) a
  ON a.key = c.key
ON CONFLICT (DocKey, GoodsNo) DO UPDATE SET Move = EXCLUDED.Move, CostBefore = EXCLUDED.CostBefore,
    CostAfter = EXCLUDED.CostAfter, StockAfter = EXCLUDED.StockAfter, StockRows = EXCLUDED.StockRows;
-- The receipt under the next number, the order's progress and stamp, the log.
WITH o AS MATERIALIZED (
    SELECT OrderNo, OrderDate, SupplierNo, StoreNo, DepartmentNo, EmployeeNo, Operator, RePayType, RecordCount,
           RedFlag, RedDate, RedMan
    FROM JHOrder WHERE OrderNo = ${no}
), d AS MATERIALIZED (
    SELECT ctid AS tid, * FROM JHOrderDetail WHERE OrderNo = ${no}
), n AS (
    UPDATE JBBill SET OrderNo = OrderNo + 1 WHERE BillName = 'CKJHCheck'
    RETURNING ${prefix} || PreNo || lpad(CAST(OrderNo AS text),
                                         greatest(CAST(${digits} AS integer), length(CAST(OrderNo AS text))), '0') AS no
), receipt AS (
    INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, DepartmentNo, EmployeeNo,
                           Operator, PayAmount, Amount, CKAmount, PatchAmount, CheckFlag, CheckDate, CheckMan, RePayType,
                           RecordCount, Memo, RedFlag, RedDate, RedMan, CollateType)
    SELECT n.no, o.OrderDate, o.SupplierNo, o.StoreNo, 1, o.OrderNo, o.DepartmentNo, o.EmployeeNo, o.Operator, 0,
           t.Amount, t.BuyAmount, 0, 1, current_date, ${user}, o.RePayType, o.RecordCount, ${memo},
           coalesce(o.RedFlag, 0), o.RedDate, o.RedMan, 0
    FROM n, o, (SELECT coalesce(sum(Amount), 0) AS Amount, coalesce(sum(coalesce(BuyAmount, 0)), 0) AS BuyAmount
                FROM d WHERE GoodsNo IS NOT NULL) t
), receipt_lines AS (
    INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, BuyAmount, TaxRate,
                                 TaxAmount, Amount, CKPrice, CKAmount, PatchPrice, PatchAmount, Unit, MixUnit, UnitRate,
                                 RelatedOrderNo, OrderSerialNo, Memo)
    SELECT n.no, d.SerialNo, d.GoodsNo, d.Quantity, d.OrigPrice, d.Price, d.DisCount, d.BuyAmount, d.TaxRate,
           d.TaxAmount, d.Amount, d.Price, d.BuyAmount, 0, 0, d.Unit, d.MixUnit, d.UnitRate, d.OrderNo, d.SerialNo, d.Memo
    FROM n, d WHERE d.GoodsNo IS NOT NULL
), received AS (
    UPDATE JHOrderDetail t SET InStoreQty = coalesce(t.InStoreQty, 0) + t.Quantity
    FROM d WHERE t.ctid = ANY (ARRAY(SELECT tid FROM d WHERE GoodsNo IS NOT NULL)) AND t.ctid = d.tid
    RETURNING abs(coalesce(t.InStoreQty, 0)) < abs(coalesce(t.Quantity, 0)) AS open
), logged AS (
    INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
    VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log})
)
UPDATE JHOrder t SET CKJHCheckOrderNO = n.no, CheckMan = ${user}, CheckDate = current_date, CheckFlag = 1,
    FinishFlag = CASE WHEN EXISTS (SELECT 1 FROM received WHERE open)
                        OR EXISTS (SELECT 1 FROM d WHERE GoodsNo IS NULL
                                   AND abs(coalesce(InStoreQty, 0)) < abs(coalesce(Quantity, 0))) THEN 0 ELSE 1 END
FROM n WHERE t.OrderNo = ${no};
COMMIT;
