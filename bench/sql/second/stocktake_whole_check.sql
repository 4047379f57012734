-- Audit of a whole-store stocktake (仓库盘点单（方法2）) with its summary,
-- written without the program's SQL: the audited count sheets naming the
-- check are summed per goods into each line's counted RealQuantity (0 for a
-- goods nobody counted), its difference Quantity = counted - book and
-- CKAmount = difference x CKPrice; goods counted but not on the check are
-- appended (book quantity = their stock in the warehouse, the goods' cost
-- price), numbered after the last line in goods order; every line's
-- difference is posted into the warehouse's stock (quantity, and the amount
-- at the row's cost price; no cost update); the check's Amount becomes the
-- sum of its lines, BeginTime and EndTime the server's time; the check is
-- stamped audited (CheckDate the server's day) and the audit logged. Missed
-- and extra goods are taken as confirmed (the window asks the operator).
-- Parameters, each replaced by a quoted literal:
-- ${no} the check,
-- ${user} the operator's name, ${computer} the workstation, ${log} the log
-- text.
-- Locks: the check's header row first (its flag is decided under it), then
-- the count sheets' headers in key order (shared: their flags decide what
-- is summed), then the stock rows the differences change, in key order;
-- goods rows are only read.
-- Refusals: "空单不能审核！" (no such check), "该单已审核，不能再次审核。"
-- (already audited), "没有找到该单的盘点数据录入单(方法2),请先录入盘点数据！"
-- (no audited count sheet), "该单的盘点数据录入单(方法2)有单据未审核,请先审核！"
-- (a count sheet not audited), and the negative-stock refusal when a
-- difference would leave a stock below zero (negative stock not allowed).
-- Keys are compared as plain text (byte-wise): lines and stock carry each
-- goods key as the goods row holds it. The tables may never have been
-- analyzed: a nested loop planned on a guess of one row would compare every
-- line with every count, so the transaction plans without them and
-- without merge joins, which sort both sides (and without compiling its
-- short statements).
BEGIN;
SET LOCAL enable_nestloop = off;
SET LOCAL enable_mergejoin = off;
SET LOCAL jit = off;
DO $audit$
DECLARE
    v_flag     smallint;
    v_store    text;
    v_now      text := to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS');
    v_audited  integer;
    v_open     integer;
    v_last     integer;
    v_bad      record;
BEGIN
    SELECT coalesce(CheckFlag, 0), StoreNo::text INTO v_flag, v_store FROM CKWholeCheck WHERE OrderNo = ${no} FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION '空单不能审核！';
    ELSIF v_flag = 1 THEN
        RAISE EXCEPTION '该单已审核，不能再次审核。';
    END IF;

    SELECT count(*) FILTER (WHERE f = 1), count(*) FILTER (WHERE f = 0) INTO v_audited, v_open
    FROM (SELECT coalesce(CheckFlag, 0) AS f FROM CKSaveCheck WHERE WholeOrderNo = ${no} ORDER BY OrderNo::text FOR SHARE) s;
    IF v_audited = 0 THEN
        RAISE EXCEPTION '没有找到该单的盘点数据录入单(方法2),请先录入盘点数据！';
    ELSIF v_open > 0 THEN
        RAISE EXCEPTION '该单的盘点数据录入单(方法2)有单据未审核,请先审核！';
    END IF;

    SELECT coalesce(max(SerialNo), 0) INTO v_last FROM CKWholeCheckDetail WHERE OrderNo = ${no};

    -- The summary: counted quantities into the lines, counted goods not on
    -- the check appended.
    WITH counted AS MATERIALIZED (
        SELECT d.GoodsNo::text AS goods, min(d.GoodsNo) AS GoodsNo, sum(d.Quantity) AS q
        FROM CKSaveCheck h JOIN CKSaveCheckDetail d ON d.OrderNo::text = h.OrderNo::text
        WHERE h.WholeOrderNo = ${no} AND h.CheckFlag = 1 AND d.GoodsNo IS NOT NULL
        GROUP BY 1
    ), lines AS MATERIALIZED (
        SELECT l.ctid AS tid, l.GoodsNo::text AS goods, l.AccountQuantity, l.CKPrice
        FROM CKWholeCheckDetail l WHERE l.OrderNo = ${no}
    ), summed AS (
        UPDATE CKWholeCheckDetail l
        SET RealQuantity = x.real, Quantity = x.real - l.AccountQuantity, CKAmount = (x.real - l.AccountQuantity) * l.CKPrice
        FROM (SELECT lines.tid, coalesce(counted.q, 0) AS real FROM lines LEFT JOIN counted ON counted.goods = lines.goods) x
        WHERE l.ctid = x.tid
    )
    INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount)
    SELECT ${no}, v_last + row_number() OVER (ORDER BY e.goods), e.GoodsNo, e.book, e.q, e.q - e.book, g.CostPrice,
           (e.q - e.book) * g.CostPrice
    FROM (SELECT c.goods, c.GoodsNo, c.q,
                 (SELECT coalesce(sum(s.Quantity), 0) FROM CKCurrStore s
                  WHERE s.StoreNo = v_store AND s.GoodsNo = c.GoodsNo) AS book
          FROM counted c WHERE NOT EXISTS (SELECT 1 FROM lines WHERE lines.goods = c.goods)) e
    LEFT JOIN JBGoods g ON g.GoodsNo::text = e.goods;

    -- The differences into the stock, its rows locked in key order; a goods
    -- without a stock row in the warehouse gets one.
    WITH d AS MATERIALIZED (
        SELECT GoodsNo::text AS goods, min(GoodsNo) AS GoodsNo, sum(Quantity) AS q
        FROM CKWholeCheckDetail WHERE OrderNo = ${no} AND GoodsNo IS NOT NULL GROUP BY 1 HAVING sum(Quantity) <> 0
    ), s AS MATERIALIZED (
        SELECT c.ctid AS tid, c.GoodsNo::text AS goods
        FROM CKCurrStore c WHERE c.StoreNo::text = v_store AND c.GoodsNo::text IN (SELECT goods FROM d)
        ORDER BY c.GoodsNo::text FOR UPDATE
    ), upd AS (
        UPDATE CKCurrStore c SET Quantity = coalesce(c.Quantity, 0) + d.q, Amount = (coalesce(c.Quantity, 0) + d.q) * c.CostPrice
        FROM s JOIN d ON d.goods = s.goods
        WHERE c.ctid = s.tid
        RETURNING c.GoodsNo::text AS goods, c.Quantity
    ), ins AS (
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT v_store, d.GoodsNo, d.q, g.CostPrice, d.q * g.CostPrice
        FROM d LEFT JOIN JBGoods g ON g.GoodsNo::text = d.goods
        WHERE NOT EXISTS (SELECT 1 FROM s WHERE s.goods = d.goods)
        RETURNING GoodsNo::text AS goods, Quantity
    )
    SELECT x.goods, x.Quantity INTO v_bad FROM (SELECT * FROM upd UNION ALL SELECT * FROM ins) x
    WHERE x.Quantity < 0 LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION '商品"%" 的出库数量可能使库存变为负数！该商品当前库存为%

如果允许负库存，请在帐套参数中设置。',
            (SELECT GoodsName FROM JBGoods WHERE GoodsNo::text = v_bad.goods), v_bad.Quantity;
    END IF;

    UPDATE CKWholeCheck
    SET BeginTime = v_now, EndTime = v_now, CheckFlag = 1, CheckMan = ${user}, CheckDate = current_date,
        Amount = (SELECT coalesce(sum(CKAmount), 0) FROM CKWholeCheckDetail WHERE OrderNo = ${no})
    WHERE OrderNo = ${no};
END $audit$;
INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log});
COMMIT;
