-- Audit of a purchase order settled with goods (进货订单, 清货), written
-- without the program's SQL: the order generates an audited purchase receipt
-- (the next number of its numbering, serial scheme: organisation code,
-- prefix, counter of ${digits} digits) with the order's header and a line per
-- order line at the line's price (cost = price); the goods come into the
-- order's warehouse, each goods' cost becomes the weighted average of its
-- stock over every warehouse and what came in (every stock row of the goods
-- re-valued at it, the cost memo left for the un-audit), its last purchase
-- price and date those of the order; the supplier owes the order's amount
-- more; the order's lines count what was received, the order is finished
-- when every line is, and it is stamped audited (CheckDate the server's day)
-- with the receipt's number; the audit is logged. Only the 清货 settlement is
-- reproduced (the benches' orders).
-- Parameters, each replaced by a quoted literal:
-- ${no} the order,
-- ${prefix} the organisation code, ${digits} the counter's digits, ${user}
-- the operator's name, ${memo} the receipt's memo, ${computer} the
-- workstation, ${log} the log text.
-- Locks, in the system's order: the order's header row (its flag is decided
-- under it), its lines, the supplier row, the goods rows by their lowered key
-- (in a mode foreign-key checks do not wait on), their stock rows by goods,
-- then warehouse, the numbering row.
-- Refusals: "空单不能审核！" (no such order or no goods line),
-- "该单已审核，不能再次审核。" (already audited), and the negative-stock
-- refusal when a line would leave a stock below zero.
-- The goods and stock rows of the lines are reached through their key
-- indexes, one look-up per line's goods, never by hashing or sorting every
-- goods and stock row (statistics or their absence may suggest either for a
-- few hundred lines; each would lower 20,000 keys through the collation):
-- the transaction plans with nested loops only. The lines' own sets are
-- matched as plain text (byte-wise): lines, stock and memo carry each goods
-- key as the goods row holds it.
BEGIN;
-- The stock's book takes the stock changes that follow under the operation
-- named, as the program names its own before it moves any stock.
SELECT set_config('hv.book', json_build_object('kind', 'JHOrder', 'no', ${no}, 'undo', false)::text, true);
SET LOCAL enable_hashjoin = off;
SET LOCAL enable_mergejoin = off;
SET LOCAL jit = off;
DO $audit$
DECLARE
    o       record;
    v_lines integer;
    v_rk    text;
    v_bad   record;
BEGIN
    SELECT OrderNo, OrderDate, Operator, SupplierNo, StoreNo, StoreNo::text AS store, DepartmentNo, EmployeeNo,
           RePayType, RecordCount, coalesce(Amount, 0) AS Amount, coalesce(CheckFlag, 0) AS CheckFlag,
           RedFlag, RedMan, RedDate
    INTO o FROM JHOrder WHERE OrderNo = ${no} FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION '空单不能审核！';
    ELSIF o.CheckFlag = 1 THEN
        RAISE EXCEPTION '该单已审核，不能再次审核。';
    END IF;

    -- The order's lines (what was received), the goods and their stock rows,
    -- each locked in key order.
    UPDATE JHOrderDetail SET InStoreQty = coalesce(InStoreQty, 0) + Quantity
    WHERE OrderNo = ${no} AND GoodsNo IS NOT NULL;
    GET DIAGNOSTICS v_lines = ROW_COUNT;
    IF v_lines = 0 THEN
        RAISE EXCEPTION '空单不能审核！';
    END IF;
    UPDATE JBSupplier SET NeedPay = coalesce(NeedPay, 0) + o.Amount WHERE SupplierNo = o.SupplierNo;
    PERFORM 1 FROM JBGoods g
    WHERE g.GoodsNo IN (SELECT GoodsNo FROM JHOrderDetail WHERE OrderNo = ${no})
    ORDER BY lower(g.GoodsNo::text) FOR NO KEY UPDATE;
    -- A goods without a stock row in the order's warehouse gets one (at 0)
    -- before the stock rows are locked.
    INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
    SELECT o.StoreNo, g.GoodsNo, 0, g.CostPrice, 0 FROM JBGoods g
    WHERE g.GoodsNo IN (SELECT GoodsNo FROM JHOrderDetail WHERE OrderNo = ${no})
      AND NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE c.StoreNo = o.StoreNo AND c.GoodsNo = g.GoodsNo)
    ORDER BY lower(g.GoodsNo::text)
    ON CONFLICT DO NOTHING;
    PERFORM 1 FROM CKCurrStore c
    WHERE c.GoodsNo IN (SELECT GoodsNo FROM JHOrderDetail WHERE OrderNo = ${no})
    ORDER BY lower(c.GoodsNo::text), c.StoreNo FOR NO KEY UPDATE;

    UPDATE JHOrder h
    SET CheckFlag = 1, CheckMan = ${user}, CheckDate = current_date,
        FinishFlag = CASE WHEN EXISTS (SELECT 1 FROM JHOrderDetail d WHERE d.OrderNo = ${no}
                                       AND coalesce(d.InStoreQty, 0) < coalesce(d.Quantity, 0)) THEN 0 ELSE 1 END
    WHERE h.OrderNo = ${no};

    UPDATE JBBill SET OrderNo = OrderNo + 1 WHERE BillName = 'CKJHCheck'
    RETURNING ${prefix} || PreNo || CASE WHEN length(OrderNo::text) >= CAST(${digits} AS integer) THEN OrderNo::text
                                         ELSE lpad(OrderNo::text, CAST(${digits} AS integer), '0') END
    INTO v_rk;
    UPDATE JHOrder SET CKJHCheckOrderNO = v_rk WHERE OrderNo = ${no};

    INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, DepartmentNo, EmployeeNo,
                           Operator, PayAmount, Amount, CKAmount, PatchAmount, CheckFlag, CheckDate, CheckMan, RePayType,
                           RecordCount, Memo, RedFlag, RedDate, RedMan, CollateType)
    SELECT v_rk, o.OrderDate, o.SupplierNo, o.StoreNo, 1, o.OrderNo, o.DepartmentNo, o.EmployeeNo, o.Operator, 0,
           coalesce(sum(d.Amount), 0), coalesce(sum(d.BuyAmount), 0), 0, 1, current_date, ${user}, o.RePayType,
           o.RecordCount, ${memo}, o.RedFlag, o.RedDate, o.RedMan, 0
    FROM JHOrderDetail d WHERE d.OrderNo = ${no} AND d.GoodsNo IS NOT NULL;
    INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, BuyAmount, TaxRate,
                                 TaxAmount, Amount, CKPrice, CKAmount, PatchPrice, PatchAmount, Unit, MixUnit, UnitRate,
                                 RelatedOrderNo, OrderSerialNo, Memo)
    SELECT v_rk, d.SerialNo, d.GoodsNo, d.Quantity, d.OrigPrice, d.Price, d.DisCount, d.BuyAmount, d.TaxRate,
           d.TaxAmount, d.Amount, d.Price, d.BuyAmount, 0, 0, d.Unit, d.MixUnit, d.UnitRate, d.OrderNo, d.SerialNo,
           d.Memo
    FROM JHOrderDetail d WHERE d.OrderNo = ${no} AND d.GoodsNo IS NOT NULL;

    -- Cost and stock per goods: the weighted average over every warehouse.
    WITH mv AS MATERIALIZED (
        SELECT d.GoodsNo::text AS goods, min(d.GoodsNo) AS GoodsNo, sum(d.Quantity) AS q, sum(d.Quantity * d.Price) AS amt,
               max(d.Price) FILTER (WHERE d.SerialNo = last.s) AS lastprice
        FROM JHOrderDetail d
        JOIN (SELECT GoodsNo::text AS goods, max(SerialNo) AS s FROM JHOrderDetail
              WHERE OrderNo = ${no} AND GoodsNo IS NOT NULL GROUP BY 1) last ON last.goods = d.GoodsNo::text
        WHERE d.OrderNo = ${no} AND d.GoodsNo IS NOT NULL GROUP BY 1
    ), st AS MATERIALIZED (
        SELECT c.GoodsNo::text AS goods, sum(coalesce(c.Quantity, 0)) AS stock
        FROM CKCurrStore c WHERE c.GoodsNo IN (SELECT GoodsNo FROM mv) GROUP BY 1
    ), cost AS MATERIALIZED (
        SELECT mv.goods, mv.GoodsNo, mv.q, mv.lastprice, g.CostPrice AS before, coalesce(st.stock, 0) + mv.q AS stockafter,
               CASE WHEN coalesce(st.stock, 0) <= 0 AND mv.q > 0 THEN round(mv.amt / mv.q, 6)
                    WHEN coalesce(st.stock, 0) + mv.q > 0
                        THEN round((coalesce(st.stock, 0) * coalesce(g.CostPrice, 0) + mv.amt) / (coalesce(st.stock, 0) + mv.q), 6)
                    ELSE g.CostPrice END AS after
        FROM mv LEFT JOIN st ON st.goods = mv.goods JOIN JBGoods g ON g.GoodsNo = mv.GoodsNo
    ), goods AS (
        UPDATE JBGoods g SET CostPrice = cost.after, LastBuyPrice = cost.lastprice, LastBuyDate = o.OrderDate
        FROM cost WHERE g.GoodsNo = cost.GoodsNo
    ), upd AS (
        UPDATE CKCurrStore c
        SET Quantity = coalesce(c.Quantity, 0) + CASE WHEN c.StoreNo::text = o.store THEN cost.q ELSE 0 END,
            CostPrice = cost.after,
            Amount = (coalesce(c.Quantity, 0) + CASE WHEN c.StoreNo::text = o.store THEN cost.q ELSE 0 END) * cost.after
        FROM cost WHERE c.GoodsNo = cost.GoodsNo
        RETURNING c.StoreNo::text AS store, c.GoodsNo::text AS goods, c.Quantity, c.xmin::text AS version
    ), rows AS MATERIALIZED (
        SELECT * FROM upd
    ), memo AS (
        INSERT INTO CKCostMemo (DocKey, GoodsNo, Move, CostBefore, CostAfter, StockAfter, StockRows)
        SELECT 'frmbuyorder:' || o.OrderNo, cost.GoodsNo, cost.q, cost.before, cost.after, cost.stockafter,
               (SELECT string_agg(r.version, ',' ORDER BY r.store) FROM rows r WHERE r.goods = cost.goods)
        FROM cost
    )
    SELECT r.goods, r.Quantity INTO v_bad FROM rows r WHERE r.Quantity < 0 LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION '商品"%" 的出库数量可能使库存变为负数！该商品当前库存为%

如果允许负库存，请在帐套参数中设置。',
            (SELECT GoodsName FROM JBGoods WHERE GoodsNo::text = v_bad.goods), v_bad.Quantity;
    END IF;
END $audit$;
INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log});
COMMIT;
