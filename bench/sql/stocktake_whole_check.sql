-- The summary and audit of a whole check (method 2) written by hand, in one
-- transaction: the check's row locked; its goods' stock rows in its
-- warehouse locked in key order; each goods' count summed over the check's
-- audited count sheets of that warehouse (0 for a goods nobody counted, a
-- line appended for a goods counted but not on the check); the lines booked
-- against the stock (AccountQuantity, the difference and its value at the
-- line's price); the stock set to the counts; the check audited with its
-- amount and times; the log line. ${no} the check, ${user} the operator,
-- ${computer} and ${log} the log line.
BEGIN;
SELECT 1 FROM CKWholeCheck WHERE OrderNo = ${no} FOR UPDATE;
SELECT 1 FROM CKCurrStore c JOIN CKWholeCheck a ON a.StoreNo = c.StoreNo
WHERE a.OrderNo = ${no} AND c.GoodsNo IN (SELECT GoodsNo FROM CKWholeCheckDetail WHERE OrderNo = ${no})
ORDER BY c.GoodsNo FOR UPDATE OF c;
CREATE TEMP TABLE hw_counted ON COMMIT DROP AS
SELECT d.GoodsNo, sum(coalesce(d.Quantity, 0)) AS counted
FROM CKSaveCheck s JOIN CKSaveCheckDetail d ON d.OrderNo = s.OrderNo JOIN CKWholeCheck a ON a.OrderNo = s.WholeOrderNo
WHERE s.WholeOrderNo = ${no} AND s.CheckFlag = 1 AND s.StoreNo = a.StoreNo AND coalesce(d.GoodsNo, '') <> ''
GROUP BY d.GoodsNo;
INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount)
SELECT ${no}, n.last + row_number() OVER (ORDER BY g.GoodsCode, k.GoodsNo), k.GoodsNo, 0, k.counted, k.counted,
       g.CostPrice, 0
FROM hw_counted k JOIN JBGoods g ON g.GoodsNo = k.GoodsNo
CROSS JOIN (SELECT coalesce(max(SerialNo), 0) AS last FROM CKWholeCheckDetail WHERE OrderNo = ${no}) n
WHERE NOT EXISTS (SELECT 1 FROM CKWholeCheckDetail d WHERE d.OrderNo = ${no} AND d.GoodsNo = k.GoodsNo);
UPDATE CKWholeCheckDetail d
SET RealQuantity = coalesce(k.counted, 0), AccountQuantity = coalesce(c.Quantity, 0),
    Quantity = coalesce(k.counted, 0) - coalesce(c.Quantity, 0),
    CKAmount = round((coalesce(k.counted, 0) - coalesce(c.Quantity, 0)) * coalesce(d.CKPrice, 0), 4)
FROM CKWholeCheck a
JOIN CKWholeCheckDetail x ON x.OrderNo = a.OrderNo
LEFT JOIN hw_counted k ON k.GoodsNo = x.GoodsNo
LEFT JOIN CKCurrStore c ON c.StoreNo = a.StoreNo AND c.GoodsNo = x.GoodsNo
WHERE a.OrderNo = ${no} AND d.OrderNo = a.OrderNo AND d.SerialNo = x.SerialNo;
UPDATE CKCurrStore c SET Quantity = c.Quantity + d.Quantity, Amount = round((c.Quantity + d.Quantity) * coalesce(c.CostPrice, 0), 4)
FROM CKWholeCheck a JOIN CKWholeCheckDetail d ON d.OrderNo = a.OrderNo
WHERE a.OrderNo = ${no} AND c.StoreNo = a.StoreNo AND c.GoodsNo = d.GoodsNo AND d.Quantity <> 0;
UPDATE CKWholeCheck a SET Amount = (SELECT coalesce(sum(d.CKAmount), 0) FROM CKWholeCheckDetail d WHERE d.OrderNo = a.OrderNo),
    BeginTime = to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS'), EndTime = to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS'),
    CheckFlag = 1, CheckMan = ${user}, CheckDate = current_date
WHERE a.OrderNo = ${no};
INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log});
COMMIT;
