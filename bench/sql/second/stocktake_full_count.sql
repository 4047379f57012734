-- Audit of a single stocktake sheet (仓库盘点单（方法1）) as a full count,
-- written without the program's SQL: every goods the sheet's warehouse holds
-- that is not on the sheet joins it counted 0 (book quantity = its stock,
-- difference = -stock, at the goods' cost price; unit the base unit, unit
-- quantity 0), numbered after the last line in goods order; every line's
-- difference is posted into the warehouse's stock (quantity, and the amount
-- at the row's cost price; no cost update), so a goods not on the sheet ends
-- at 0; the sheet's Amount becomes the sum of its lines, BeginTime and
-- EndTime the server's time; the sheet is stamped audited (CheckDate the
-- server's day) and the audit logged.
-- Parameters, each replaced by a quoted literal:
-- ${no} the sheet,
-- ${user} the operator's name, ${computer} the workstation, ${log} the log
-- text.
-- Locks: the sheet's header row first (its flag is decided under it), then
-- every stock row of the warehouse in key order (a full count reads and
-- rewrites them all); goods rows are only read.
-- Refusals: "空单不能审核！" (no such sheet), "该单已审核，不能再次审核。"
-- (already audited), and the negative-stock refusal when a difference would
-- leave a stock below zero (negative stock not allowed).
-- Keys are compared as plain text (byte-wise): lines and stock carry each
-- goods key as the goods row holds it. The tables may never have been
-- analyzed: a nested loop planned on a guess of one row would compare every
-- line with every stock row, so the transaction plans without them and
-- without merge joins, which sort both sides (and without compiling its
-- short statements).
BEGIN;
SET LOCAL enable_nestloop = off;
SET LOCAL enable_mergejoin = off;
SET LOCAL jit = off;
DO $audit$
DECLARE
    v_flag  smallint;
    v_store text;
    v_now   text := to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS');
    v_last  integer;
    v_bad   record;
BEGIN
    SELECT coalesce(CheckFlag, 0), StoreNo::text INTO v_flag, v_store FROM CKCheck WHERE OrderNo = ${no} FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION '空单不能审核！';
    ELSIF v_flag = 1 THEN
        RAISE EXCEPTION '该单已审核，不能再次审核。';
    END IF;

    SELECT coalesce(max(SerialNo), 0) INTO v_last FROM CKCheckDetail WHERE OrderNo = ${no};

    -- The warehouse's stock rows locked in key order; the goods not on the
    -- sheet added counted 0; each row set to its stock plus its difference.
    WITH s AS MATERIALIZED (
        SELECT c.ctid AS tid, c.GoodsNo, c.GoodsNo::text AS goods, coalesce(c.Quantity, 0) AS Quantity
        FROM CKCurrStore c WHERE c.StoreNo::text = v_store ORDER BY c.GoodsNo::text FOR UPDATE
    ), sheet AS MATERIALIZED (
        SELECT GoodsNo::text AS goods, min(GoodsNo) AS GoodsNo, sum(Quantity) AS q
        FROM CKCheckDetail WHERE OrderNo = ${no} AND GoodsNo IS NOT NULL GROUP BY 1
    ), added AS (
        INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, MixUnit, AccountQuantity,
                                   RealQuantity, Quantity, CKPrice, CKAmount)
        SELECT ${no}, v_last + row_number() OVER (ORDER BY s.goods), s.GoodsNo, g.BaseUnit, 1, 0,
               '0' || coalesce(g.BaseUnit, ''), s.Quantity, 0, -s.Quantity, g.CostPrice, -s.Quantity * g.CostPrice
        FROM s
        LEFT JOIN JBGoods g ON g.GoodsNo::text = s.goods
        WHERE NOT EXISTS (SELECT 1 FROM sheet WHERE sheet.goods = s.goods)
    ), upd AS (
        UPDATE CKCurrStore c SET Quantity = x.q, Amount = x.q * c.CostPrice
        FROM (SELECT s.tid, s.Quantity + coalesce(sheet.q, -s.Quantity) AS q
              FROM s LEFT JOIN sheet ON sheet.goods = s.goods) x
        WHERE c.ctid = x.tid AND x.q IS DISTINCT FROM c.Quantity
        RETURNING c.GoodsNo::text AS goods, c.Quantity
    ), ins AS (
        -- A counted goods without a stock row in the warehouse gets one.
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT v_store, sheet.GoodsNo, sheet.q, g.CostPrice, sheet.q * g.CostPrice
        FROM sheet LEFT JOIN JBGoods g ON g.GoodsNo::text = sheet.goods
        WHERE NOT EXISTS (SELECT 1 FROM s WHERE s.goods = sheet.goods)
        RETURNING GoodsNo::text AS goods, Quantity
    )
    SELECT x.goods, x.Quantity INTO v_bad FROM (SELECT * FROM upd UNION ALL SELECT * FROM ins) x
    WHERE x.Quantity < 0 LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION '商品"%" 的出库数量可能使库存变为负数！该商品当前库存为%

如果允许负库存，请在帐套参数中设置。',
            (SELECT GoodsName FROM JBGoods WHERE GoodsNo::text = v_bad.goods), v_bad.Quantity;
    END IF;

    UPDATE CKCheck
    SET BeginTime = v_now, EndTime = v_now, CheckFlag = 1, CheckMan = ${user}, CheckDate = current_date,
        Amount = (SELECT coalesce(sum(CKAmount), 0) FROM CKCheckDetail WHERE OrderNo = ${no})
    WHERE OrderNo = ${no};
END $audit$;
INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log});
COMMIT;
