-- A whole check (method 2) filled by hand: a new check of ${store}, numbered
-- from JBBill, with a line per stock row of the warehouse by goods code,
-- each with its book quantity, not yet counted (no count, no difference),
-- at the goods' cost. ${prefix} and
-- ${digits} the numbering, ${user} the operator, ${computer} and ${log} the
-- log line.
BEGIN;
WITH n AS (
    UPDATE JBBill SET OrderNo = OrderNo + 1 WHERE BillName = 'CKWholeCheck'
    RETURNING ${prefix} || PreNo || lpad(CAST(OrderNo AS text), CAST(${digits} AS integer), '0') AS no
), h AS (
    INSERT INTO CKWholeCheck (OrderNo, OrderDate, Operator, StoreNo, Amount, CheckFlag)
    SELECT n.no, current_date, ${user}, ${store}, 0, 0 FROM n
)
INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount)
SELECT n.no, row_number() OVER (ORDER BY g.GoodsCode, c.GoodsNo), c.GoodsNo, coalesce(c.Quantity, 0), NULL, 0,
       coalesce(g.CostPrice, 0), NULL
FROM n, CKCurrStore c LEFT JOIN JBGoods g ON g.GoodsNo = c.GoodsNo
WHERE c.StoreNo = ${store};
INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log});
COMMIT;
