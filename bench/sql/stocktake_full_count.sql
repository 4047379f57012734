-- The audit of a single stocktake sheet (method 1) as a full count, written
-- by hand, in one transaction: the sheet's row and every stock row of its
-- warehouse locked in key order; the counted lines booked against the stock
-- (AccountQuantity, the difference and its value at the line's price); every
-- other goods of the warehouse added as a line counted 0, numbered after the
-- sheet's last line by goods code; the stock set to the counts; the sheet
-- audited with its amount and times; the log line. ${no} the sheet, ${user}
-- the operator, ${computer} and ${log} the log line.
BEGIN;
SELECT 1 FROM CKCheck WHERE OrderNo = ${no} FOR UPDATE;
SELECT 1 FROM CKCurrStore WHERE StoreNo = (SELECT StoreNo FROM CKCheck WHERE OrderNo = ${no})
ORDER BY GoodsNo FOR UPDATE;
UPDATE CKCheckDetail d
SET AccountQuantity = coalesce(c.Quantity, 0), Quantity = coalesce(d.RealQuantity, 0) - coalesce(c.Quantity, 0),
    CKAmount = round((coalesce(d.RealQuantity, 0) - coalesce(c.Quantity, 0)) * coalesce(d.CKPrice, 0), 4)
FROM CKCheck a JOIN CKCurrStore c ON c.StoreNo = a.StoreNo
WHERE a.OrderNo = ${no} AND d.OrderNo = a.OrderNo AND c.GoodsNo = d.GoodsNo;
INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, MixUnit, AccountQuantity,
                           RealQuantity, Quantity, CKPrice, CKAmount)
SELECT a.OrderNo, n.last + row_number() OVER (ORDER BY g.GoodsCode, c.GoodsNo), c.GoodsNo, g.BaseUnit, 1, 0,
       '0' || coalesce(g.BaseUnit, ''), coalesce(c.Quantity, 0), 0, -coalesce(c.Quantity, 0), g.CostPrice,
       round(-coalesce(c.Quantity, 0) * coalesce(g.CostPrice, 0), 4)
FROM CKCheck a
CROSS JOIN (SELECT coalesce(max(SerialNo), 0) AS last FROM CKCheckDetail WHERE OrderNo = ${no}) n
JOIN CKCurrStore c ON c.StoreNo = a.StoreNo
LEFT JOIN JBGoods g ON g.GoodsNo = c.GoodsNo
WHERE a.OrderNo = ${no} AND NOT EXISTS (SELECT 1 FROM CKCheckDetail d WHERE d.OrderNo = a.OrderNo AND d.GoodsNo = c.GoodsNo);
UPDATE CKCurrStore c SET Quantity = c.Quantity + d.Quantity, Amount = round((c.Quantity + d.Quantity) * coalesce(c.CostPrice, 0), 4)
FROM CKCheck a JOIN CKCheckDetail d ON d.OrderNo = a.OrderNo
WHERE a.OrderNo = ${no} AND c.StoreNo = a.StoreNo AND c.GoodsNo = d.GoodsNo AND d.Quantity <> 0;
UPDATE CKCheck a SET Amount = (SELECT coalesce(sum(d.CKAmount), 0) FROM CKCheckDetail d WHERE d.OrderNo = a.OrderNo),
    BeginTime = to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS'), EndTime = to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS'),
    CheckFlag = 1, CheckMan = ${user}, CheckDate = current_date
WHERE a.OrderNo = ${no};
INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log});
COMMIT;
