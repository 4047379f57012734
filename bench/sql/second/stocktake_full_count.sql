-- Audit of a single stocktake sheet (仓库盘点单（方法1）) as a full count,
-- written without the program's SQL: each counted line is booked against the
-- stock read under the lock, not the book it was filled with (whatever moved
-- since is overwritten by the count): the first line of a goods takes the
-- warehouse's quantity as its book quantity, any further line of it 0, and
-- each line's difference is its count less that book (its amount at the
-- line's price); every goods the warehouse holds that is not on the sheet
-- joins it counted 0 (book quantity = its stock, difference = -stock, at the
-- goods' cost price; unit the base unit, unit quantity 0), numbered after the
-- last line in goods order; the warehouse's stock becomes the count
-- (quantity, and the amount at the row's cost price; no cost update), so a
-- goods not on the sheet ends at 0; the sheet's Amount becomes the sum of its
-- lines, BeginTime and EndTime the server's time; the sheet is stamped
-- audited (CheckDate the server's day) and the audit logged.
-- Parameters, each replaced by a quoted literal:
-- ${no} the sheet,
-- ${user} the operator's name, ${computer} the workstation, ${log} the log
-- text.
-- Locks: the sheet's header row first (its flag is decided under it), then
-- every stock row of the warehouse by goods (a full count reads and rewrites
-- them all; a counted goods without one gets one first); goods rows are only
-- read.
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
-- The stock's book takes the stock changes that follow under the operation
-- named, as the program names its own before it moves any stock.
SELECT set_config('hv.book', json_build_object('kind', 'CKCheck', 'no', ${no}, 'undo', false)::text, true);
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

    -- A counted goods without a stock row in the warehouse gets one at 0.
    INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
    SELECT a.StoreNo, g.GoodsNo, 0, g.CostPrice, 0
    FROM CKCheck a
    JOIN (SELECT DISTINCT GoodsNo::text AS goods FROM CKCheckDetail WHERE OrderNo = ${no} AND GoodsNo IS NOT NULL) d
      ON true
    JOIN JBGoods g ON g.GoodsNo::text = d.goods
    WHERE a.OrderNo = ${no}
      AND NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE c.StoreNo::text = v_store AND c.GoodsNo::text = d.goods)
    ORDER BY lower(d.goods)
    ON CONFLICT DO NOTHING;

    -- The warehouse's stock rows locked by goods; the counted lines booked
    -- against them; the goods not on the sheet added counted 0; each row
    -- set to its goods' count.
    WITH s AS MATERIALIZED (
        SELECT c.ctid AS tid, c.GoodsNo, c.GoodsNo::text AS goods, coalesce(c.Quantity, 0) AS Quantity
        FROM CKCurrStore c WHERE c.StoreNo::text = v_store ORDER BY lower(c.GoodsNo::text), c.StoreNo FOR UPDATE
    ), lines AS MATERIALIZED (
        SELECT d.ctid AS tid, d.GoodsNo::text AS goods, coalesce(d.RealQuantity, 0) AS counted, d.CKPrice,
               d.AccountQuantity, d.Quantity, d.CKAmount,
               row_number() OVER (PARTITION BY d.GoodsNo::text ORDER BY d.SerialNo) AS turn
        FROM CKCheckDetail d WHERE d.OrderNo = ${no} AND d.GoodsNo IS NOT NULL
    ), booked AS MATERIALIZED (
        SELECT l.*, CASE WHEN l.turn = 1 THEN coalesce(s.Quantity, 0) ELSE 0 END AS book
        FROM lines l LEFT JOIN s ON s.goods = l.goods
    ), rebooked AS (
        UPDATE CKCheckDetail d
        SET AccountQuantity = b.book, Quantity = b.counted - b.book,
            CKAmount = round((b.counted - b.book) * coalesce(b.CKPrice, 0), 4)
        FROM booked b
        WHERE d.ctid = ANY (ARRAY(SELECT tid FROM booked)) AND d.ctid = b.tid
          AND (b.AccountQuantity IS DISTINCT FROM b.book OR b.Quantity IS DISTINCT FROM b.counted - b.book
               OR b.CKAmount IS DISTINCT FROM round((b.counted - b.book) * coalesce(b.CKPrice, 0), 4))
    ), sheet AS MATERIALIZED (
        SELECT goods, sum(counted) AS q FROM lines GROUP BY 1
    ), added AS (
        INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, MixUnit, AccountQuantity,
                                   RealQuantity, Quantity, CKPrice, CKAmount)
        SELECT ${no}, v_last + row_number() OVER (ORDER BY s.goods), s.GoodsNo, g.BaseUnit, 1, 0,
               '0' || coalesce(g.BaseUnit, ''), s.Quantity, 0, -s.Quantity, g.CostPrice, -s.Quantity * g.CostPrice
        FROM s
        LEFT JOIN JBGoods g ON g.GoodsNo::text = s.goods
        WHERE NOT EXISTS (SELECT 1 FROM sheet WHERE sheet.goods = s.goods)
    ), upd AS (
        UPDATE CKCurrStore c SET Quantity = x.q, Amount = round(x.q * coalesce(c.CostPrice, 0), 4)
        FROM (SELECT s.tid, coalesce(sheet.q, 0) AS q FROM s LEFT JOIN sheet ON sheet.goods = s.goods) x
        WHERE c.ctid = x.tid
          AND (x.q IS DISTINCT FROM c.Quantity OR round(x.q * coalesce(c.CostPrice, 0), 4) IS DISTINCT FROM c.Amount)
        RETURNING c.GoodsNo::text AS goods, c.Quantity
    )
    SELECT x.goods, x.Quantity INTO v_bad FROM upd x WHERE x.Quantity < 0 LIMIT 1;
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
