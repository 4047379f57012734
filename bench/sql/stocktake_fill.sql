-- A whole check (method 2) filled and saved by hand, as "开始盘点" and the
-- save leave it: a new check of ${store} numbered from JBBill, with a line
-- per stock row of the warehouse in goods-code order, each with its book
-- quantity, not yet counted (no count, no difference), at the goods' cost;
-- the log line. A save of a new document: nothing to refuse, no row to lock
-- but the numbering row. The warehouse's rows are found and joined to their
-- goods by their keys as plain text, byte by byte (the keys as the program
-- wrote them), and ordered by the goods code lowered once each, the order
-- of citext. ${prefix} and ${digits} the numbering, ${user} the operator,
-- ${computer} and ${log} the log line ("#" in it the new number).
BEGIN;
SET LOCAL jit = off;
WITH n AS (
    UPDATE JBBill SET OrderNo = OrderNo + 1 WHERE BillName = 'CKWholeCheck'
    RETURNING ${prefix} || PreNo || lpad(CAST(OrderNo AS text), CAST(${digits} AS integer), '0') AS no
), h AS (
    INSERT INTO CKWholeCheck (OrderNo, OrderDate, Operator, StoreNo, Amount, CheckFlag)
    SELECT n.no, current_date, ${user}, ${store}, 0, 0 FROM n
), l AS (
    INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount)
    SELECT n.no, row_number() OVER (ORDER BY lower(CAST(g.GoodsCode AS text)), CAST(c.GoodsNo AS text)), c.GoodsNo,
           coalesce(c.Quantity, 0), NULL, 0, coalesce(g.CostPrice, 0), NULL
    FROM n, CKCurrStore c LEFT JOIN JBGoods g ON CAST(g.GoodsNo AS text) = CAST(c.GoodsNo AS text)
    WHERE CAST(c.StoreNo AS text) = CAST(${store} AS text)
)
INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
SELECT ${user}, clock_timestamp()::timestamp(3), ${computer}, replace(${log}, '#', n.no) FROM n;
COMMIT;
