-- A new whole-store stocktake (仓库盘点单（方法2）) filled by "开始盘点" and
-- saved, written without the program's SQL: the check takes the next number
-- of its numbering (serial scheme: organisation code, prefix, counter of
-- ${digits} digits), today's date, the operator, the warehouse, BeginTime the
-- server's time, Amount 0; a line per stock row of the warehouse in goods
-- order: book quantity = its stock, the goods' cost price, difference 0,
-- nothing counted yet; the save is logged.
-- Parameters, each replaced by a quoted literal:
-- ${store} the warehouse,
-- ${prefix} the organisation code, ${digits} the counter's digits, ${user}
-- the operator's name, ${computer} the workstation, ${log} the log text.
-- Locks: only the numbering row (the counter is taken with one UPDATE); the
-- stock is read as it stands, as the window reads it. No refusals (the
-- window has checked the warehouse).
-- Keys are compared as plain text (byte-wise): the stock carries each goods
-- key as the goods row holds it.
BEGIN;
WITH n AS (
    UPDATE JBBill SET OrderNo = OrderNo + 1 WHERE BillName = 'CKWholeCheck'
    RETURNING ${prefix} || PreNo || CASE WHEN length(OrderNo::text) >= CAST(${digits} AS integer) THEN OrderNo::text
                                         ELSE lpad(OrderNo::text, CAST(${digits} AS integer), '0') END AS no
), h AS (
    INSERT INTO CKWholeCheck (OrderNo, OrderDate, Operator, StoreNo, BeginTime, Amount, CheckFlag)
    SELECT no, current_date, ${user}, ${store}, to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS'), 0, 0 FROM n
    RETURNING OrderNo
)
INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, Quantity, CKPrice)
SELECT h.OrderNo, row_number() OVER (ORDER BY s.GoodsNo::text), s.GoodsNo, coalesce(s.Quantity, 0), 0,
       coalesce(g.CostPrice, 0)
FROM h
CROSS JOIN CKCurrStore s
LEFT JOIN JBGoods g ON g.GoodsNo::text = s.GoodsNo::text
WHERE s.StoreNo::text = CAST(${store} AS text);
INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log});
COMMIT;
