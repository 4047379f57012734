-- The audit of a purchase order settled with goods (清货), written by hand
-- as one transaction: the receipt it generates (numbered from JBBill) with
-- its lines, the stock and moving-average cost of each goods (the cost over
-- every warehouse, the quantity in the order's), the goods' last purchase
-- price, the memo of the cost each goods had (CKCostMemo, which the
-- un-audit reads), the supplier's payable, the order lines' received
-- quantities, the order's audit and finish flags and the log line.
-- Refuses a missing or audited order (the flag read under the order's row
-- lock). Locks in the system's order: the order's row, the supplier's
-- (its update), the goods rows by their lowered key, the goods' stock rows
-- by goods and warehouse (a missing one of the order's warehouse made
-- first), then the memos, the numbering row and the log: the number is
-- drawn by a statement of its own once every stock row is locked (within
-- one statement the numbering would be taken as soon as the receipt asks
-- for it). Each goods and its stock rows are looked up by
-- key in their indexes, once; the rows found are written back by their row
-- address, and the lines are grouped by goods as plain text, byte by byte
-- (a document's lines carry its goods' keys as the program wrote them).
-- Several lines of one goods move it as one (their value at their prices;
-- the program folds them in line by line). No JIT: the statement is
-- planned for a few hundred rows and compiling costs more than it saves.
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
FROM (SELECT DISTINCT lower(CAST(d.GoodsNo AS text)) AS goods, d.GoodsNo FROM JHOrderDetail d WHERE d.OrderNo = ${no}
      ORDER BY 1) l
CROSS JOIN LATERAL (SELECT 1 FROM JBGoods g WHERE g.GoodsNo = l.GoodsNo FOR NO KEY UPDATE) g;
INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
SELECT o.StoreNo, g.GoodsNo, 0, g.CostPrice, 0
FROM JHOrder o JOIN JHOrderDetail d ON d.OrderNo = o.OrderNo JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
WHERE o.OrderNo = ${no}
ORDER BY lower(CAST(g.GoodsNo AS text))
ON CONFLICT DO NOTHING;
WITH o AS MATERIALIZED (
    SELECT OrderNo, OrderDate, SupplierNo, StoreNo, CAST(StoreNo AS text) AS store, DepartmentNo, EmployeeNo, Operator,
           RePayType, RecordCount, RedFlag, RedDate, RedMan
    FROM JHOrder WHERE OrderNo = ${no}
), d AS MATERIALIZED (
    SELECT ctid AS tid, * FROM JHOrderDetail WHERE OrderNo = ${no}
), l AS MATERIALIZED (
    SELECT CAST(d.GoodsNo AS text) AS goods, min(d.GoodsNo) AS GoodsNo, sum(d.Quantity) AS move,
           sum(d.Quantity * d.Price) AS value,
           (array_agg(d.Price ORDER BY d.SerialNo DESC))[1] AS price
    FROM d GROUP BY 1
), stock AS MATERIALIZED (
    SELECT c.tid, l.goods, c.store, c.Quantity
    FROM (SELECT goods, GoodsNo FROM l ORDER BY lower(goods)) l
    CROSS JOIN LATERAL (SELECT c.ctid AS tid, CAST(c.StoreNo AS text) AS store, c.Quantity FROM CKCurrStore c
                        WHERE c.GoodsNo = l.GoodsNo ORDER BY c.StoreNo FOR NO KEY UPDATE) c
), g AS MATERIALIZED (
    SELECT g.tid, l.goods, g.GoodsNo, g.CostPrice
    FROM l CROSS JOIN LATERAL (SELECT g.ctid AS tid, g.GoodsNo, g.CostPrice FROM JBGoods g WHERE g.GoodsNo = l.GoodsNo
                               FOR NO KEY UPDATE) g
), c AS MATERIALIZED (
    SELECT l.goods, g.GoodsNo, l.move, l.price, g.CostPrice AS before, s.total,
           CASE WHEN s.total > 0 AND s.total + l.move > 0 AND s.total * coalesce(g.CostPrice, 0) + l.value >= 0
                THEN round((s.total * coalesce(g.CostPrice, 0) + l.value) / (s.total + l.move), 6)
                WHEN s.total <= 0 AND l.move > 0 AND l.price >= 0 THEN round(l.price, 6) END AS after
    FROM l JOIN g ON g.goods = l.goods
    JOIN (SELECT goods, coalesce(sum(Quantity), 0) AS total FROM stock GROUP BY goods) s ON s.goods = l.goods
), moved AS (
    UPDATE CKCurrStore t
    SET CostPrice = coalesce(c.after, t.CostPrice),
        Quantity = CASE WHEN s.store = o.store THEN t.Quantity + c.move ELSE t.Quantity END,
        Amount = round(CASE WHEN s.store = o.store THEN t.Quantity + c.move ELSE t.Quantity END
                       * coalesce(c.after, t.CostPrice, 0), 4)
    FROM stock s JOIN c ON c.goods = s.goods, o
    WHERE t.ctid = ANY (ARRAY(SELECT tid FROM stock)) AND t.ctid = s.tid AND (s.store = o.store OR c.after IS NOT NULL)
    RETURNING s.goods, s.store, t.Quantity, CAST(t.xmin AS text) AS version
), rows_after AS (
    SELECT goods, store, Quantity, version FROM moved
    UNION ALL
    SELECT s.goods, s.store, s.Quantity, NULL FROM stock s JOIN c ON c.goods = s.goods, o
    WHERE NOT (s.store = o.store OR c.after IS NOT NULL)
), priced AS (
    UPDATE JBGoods t SET CostPrice = coalesce(c.after, t.CostPrice), LastBuyPrice = c.price, LastBuyDate = o.OrderDate
    FROM g JOIN c ON c.goods = g.goods, o WHERE t.ctid = ANY (ARRAY(SELECT tid FROM g)) AND t.ctid = g.tid
), memo AS (
    INSERT INTO CKCostMemo (DocKey, GoodsNo, Move, CostBefore, CostAfter, StockAfter, StockRows)
    SELECT 'frmbuyorder:' || o.OrderNo, c.GoodsNo, c.move, coalesce(c.before, 0), coalesce(c.after, c.before, 0),
           a.stock, a.versions
    FROM c CROSS JOIN o
    JOIN (SELECT goods, sum(Quantity) AS stock, string_agg(version, ',' ORDER BY store) AS versions FROM rows_after GROUP BY goods) a
      ON a.goods = c.goods
    ON CONFLICT (DocKey, GoodsNo) DO UPDATE SET Move = EXCLUDED.Move, CostBefore = EXCLUDED.CostBefore,
        CostAfter = EXCLUDED.CostAfter, StockAfter = EXCLUDED.StockAfter, StockRows = EXCLUDED.StockRows
)
SELECT count(*) FROM c;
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
    FROM n, o, (SELECT coalesce(sum(Amount), 0) AS Amount, coalesce(sum(coalesce(BuyAmount, 0)), 0) AS BuyAmount FROM d) t
), receipt_lines AS (
    INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, BuyAmount, TaxRate,
                                 TaxAmount, Amount, CKPrice, CKAmount, PatchPrice, PatchAmount, Unit, MixUnit, UnitRate,
                                 RelatedOrderNo, OrderSerialNo, Memo)
    SELECT n.no, d.SerialNo, d.GoodsNo, d.Quantity, d.OrigPrice, d.Price, d.DisCount, d.BuyAmount, d.TaxRate,
           d.TaxAmount, d.Amount, d.Price, d.BuyAmount, 0, 0, d.Unit, d.MixUnit, d.UnitRate, d.OrderNo, d.SerialNo, d.Memo
    FROM n, d
), received AS (
    UPDATE JHOrderDetail t SET InStoreQty = coalesce(t.InStoreQty, 0) + t.Quantity
    FROM d WHERE t.ctid = ANY (ARRAY(SELECT tid FROM d)) AND t.ctid = d.tid
    RETURNING abs(coalesce(t.InStoreQty, 0)) < abs(coalesce(t.Quantity, 0)) AS open
), logged AS (
    INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
    VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log})
)
UPDATE JHOrder t SET CKJHCheckOrderNO = n.no, CheckMan = ${user}, CheckDate = current_date, CheckFlag = 1,
    FinishFlag = CASE WHEN EXISTS (SELECT 1 FROM received WHERE open) THEN 0 ELSE 1 END
FROM n WHERE t.OrderNo = ${no};
COMMIT;
