-- Audit of a whole-store stocktake (仓库盘点单（方法2）) with its summary,
-- written without the program's SQL: the audited count sheets naming the
-- check are summed per goods into each line's counted RealQuantity (0 for a
-- goods nobody counted); each line is booked against the stock read under
-- the lock, not the book it was filled with (whatever moved since is
-- overwritten by the count): the first line of a goods takes the
-- warehouse's quantity as its book quantity, any further line of it 0, its
-- difference Quantity = counted - book and CKAmount = difference x CKPrice;
-- goods counted but not on the check are appended (book quantity = their
-- stock in the warehouse, the goods' cost price), numbered after the last
-- line in goods order; the warehouse's stock of the goods becomes the count
-- (quantity, and the amount at the row's cost price; no cost update), the
-- difference of each line posted; the check's Amount becomes the
-- sum of its lines, BeginTime and EndTime the server's time; the check is
-- stamped audited (CheckDate the server's day) and the audit logged. Missed
-- and extra goods are taken as confirmed (the window asks the operator).
-- Parameters, each replaced by a quoted literal:
-- ${no} the check,
-- ${user} the operator's name, ${computer} the workstation, ${log} the log
-- text.
-- Locks: the check's header row first (its flag is decided under it), then
-- the count sheets' headers in key order (shared: their flags decide what
-- is summed), then the stock rows of the check's and the counted goods by
-- goods (a missing one made first); goods rows are only read.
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
-- The stock's book takes the stock changes that follow under the operation
-- named, as the program names its own before it moves any stock.
SELECT set_config('hv.book', json_build_object('kind', 'CKWholeCheck', 'no', ${no}, 'undo', false)::text, true);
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

    -- A goods of the check or counted without a stock row in the warehouse
    -- gets one at 0.
    INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
    SELECT a.StoreNo, g.GoodsNo, 0, g.CostPrice, 0
    FROM CKWholeCheck a
    JOIN (SELECT GoodsNo::text AS goods FROM CKWholeCheckDetail WHERE OrderNo = ${no} AND GoodsNo IS NOT NULL
          UNION
          SELECT d.GoodsNo::text FROM CKSaveCheck h JOIN CKSaveCheckDetail d ON d.OrderNo::text = h.OrderNo::text
          WHERE h.WholeOrderNo = ${no} AND h.CheckFlag = 1 AND d.GoodsNo IS NOT NULL) k ON true
    JOIN JBGoods g ON g.GoodsNo::text = k.goods
    WHERE a.OrderNo = ${no}
      AND NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE c.StoreNo::text = v_store AND c.GoodsNo::text = k.goods)
    ORDER BY lower(k.goods)
    ON CONFLICT DO NOTHING;

    -- The summary and the posting: the counts summed per goods; the stock
    -- rows of the goods locked by goods; each line booked against them, the
    -- counted goods not on the check appended; the rows set to the counts.
    WITH counted AS MATERIALIZED (
        SELECT d.GoodsNo::text AS goods, min(d.GoodsNo) AS GoodsNo, sum(d.Quantity) AS q
        FROM CKSaveCheck h JOIN CKSaveCheckDetail d ON d.OrderNo::text = h.OrderNo::text
        WHERE h.WholeOrderNo = ${no} AND h.CheckFlag = 1 AND d.GoodsNo IS NOT NULL
        GROUP BY 1
    ), s AS MATERIALIZED (
        SELECT c.ctid AS tid, c.GoodsNo::text AS goods, coalesce(c.Quantity, 0) AS book
        FROM CKCurrStore c
        WHERE c.StoreNo::text = v_store
          AND c.GoodsNo::text IN (SELECT GoodsNo::text FROM CKWholeCheckDetail WHERE OrderNo = ${no}
                                  UNION ALL SELECT goods FROM counted)
        ORDER BY lower(c.GoodsNo::text) FOR UPDATE
    ), lines AS MATERIALIZED (
        SELECT l.ctid AS tid, l.GoodsNo::text AS goods, l.RealQuantity, l.AccountQuantity, l.Quantity, l.CKPrice,
               l.CKAmount, row_number() OVER (PARTITION BY l.GoodsNo::text ORDER BY l.SerialNo) AS turn
        FROM CKWholeCheckDetail l WHERE l.OrderNo = ${no}
    ), booked AS MATERIALIZED (
        SELECT l.*, coalesce(counted.q, 0) AS real,
               CASE WHEN l.goods IS NULL THEN l.AccountQuantity WHEN l.turn = 1 THEN coalesce(s.book, 0) ELSE 0 END AS book
        FROM lines l LEFT JOIN counted ON counted.goods = l.goods LEFT JOIN s ON s.goods = l.goods
    ), summed AS (
        UPDATE CKWholeCheckDetail l
        SET RealQuantity = b.real, AccountQuantity = b.book, Quantity = b.real - b.book,
            CKAmount = (b.real - b.book) * b.CKPrice
        FROM booked b
        WHERE l.ctid = b.tid
          AND (b.RealQuantity IS DISTINCT FROM b.real OR b.AccountQuantity IS DISTINCT FROM b.book
               OR b.Quantity IS DISTINCT FROM b.real - b.book
               OR b.CKAmount IS DISTINCT FROM round((b.real - b.book) * b.CKPrice, 4))
    ), extra AS MATERIALIZED (
        SELECT c.goods, c.GoodsNo, c.q, coalesce(s.book, 0) AS book
        FROM counted c LEFT JOIN s ON s.goods = c.goods
        WHERE NOT EXISTS (SELECT 1 FROM lines WHERE lines.goods = c.goods)
    ), appended AS (
        INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice,
                                        CKAmount)
        SELECT ${no}, v_last + row_number() OVER (ORDER BY e.goods), e.GoodsNo, e.book, e.q, e.q - e.book, g.CostPrice,
               (e.q - e.book) * g.CostPrice
        FROM extra e LEFT JOIN JBGoods g ON g.GoodsNo::text = e.goods
    ), after AS (
        SELECT goods, sum(real) AS q FROM booked WHERE goods IS NOT NULL GROUP BY 1
        UNION ALL
        SELECT goods, q FROM extra
    ), upd AS (
        UPDATE CKCurrStore c SET Quantity = a.q, Amount = round(a.q * coalesce(c.CostPrice, 0), 4)
        FROM s JOIN after a ON a.goods = s.goods
        WHERE c.ctid = s.tid
          AND (c.Quantity IS DISTINCT FROM a.q OR c.Amount IS DISTINCT FROM round(a.q * coalesce(c.CostPrice, 0), 4))
        RETURNING c.GoodsNo::text AS goods, c.Quantity
    )
    SELECT x.goods, x.Quantity INTO v_bad FROM upd x WHERE x.Quantity < 0 LIMIT 1;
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
