-- The audit of a purchase order settled with goods (清货) written by hand,
-- in one transaction: the order's row locked and marked audited; the
-- receipt it generates, numbered from JBBill, with its lines; the goods and
-- their stock rows locked in key order; the goods' moving-average cost over
-- every warehouse and last purchase price; the stock of the order's
-- warehouse and the value of each warehouse's stock at the new cost; the
-- memo of the cost each goods had; the supplier's payable; the order
-- lines' received quantities and the order's finish flag; the log line.
-- ${no} the order, ${prefix} and ${digits} the numbering, ${user} the
-- operator, ${memo} the receipt's memo, ${computer} and ${log} the log line.
BEGIN;
SELECT 1 FROM JHOrder WHERE OrderNo = ${no} FOR UPDATE;
WITH n AS (
    UPDATE JBBill SET OrderNo = OrderNo + 1 WHERE BillName = 'CKJHCheck'
    RETURNING ${prefix} || PreNo || lpad(CAST(OrderNo AS text), CAST(${digits} AS integer), '0') AS no
), l AS (
    INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, BuyAmount, TaxRate,
                                 TaxAmount, Amount, CKPrice, CKAmount, PatchPrice, PatchAmount, Unit, MixUnit, UnitRate,
                                 RelatedOrderNo, OrderSerialNo, Memo)
    SELECT n.no, d.SerialNo, d.GoodsNo, d.Quantity, d.OrigPrice, d.Price, d.DisCount, d.BuyAmount, d.TaxRate,
           d.TaxAmount, d.Amount, d.Price, d.BuyAmount, 0, 0, d.Unit, d.MixUnit, d.UnitRate, d.OrderNo, d.SerialNo, d.Memo
    FROM n, JHOrderDetail d WHERE d.OrderNo = ${no}
), h AS (
    INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, DepartmentNo, EmployeeNo,
                           Operator, PayAmount, Amount, CKAmount, PatchAmount, CheckFlag, CheckDate, CheckMan, RePayType,
                           RecordCount, Memo, RedFlag, RedDate, RedMan, CollateType)
    SELECT n.no, o.OrderDate, o.SupplierNo, o.StoreNo, 1, o.OrderNo, o.DepartmentNo, o.EmployeeNo, o.Operator, 0,
           t.Amount, t.BuyAmount, 0, 1, current_date, ${user}, o.RePayType, o.RecordCount, ${memo},
           coalesce(o.RedFlag, 0), o.RedDate, o.RedMan, 0
    FROM n, JHOrder o,
         LATERAL (SELECT coalesce(sum(d.Amount), 0) AS Amount, coalesce(sum(coalesce(d.BuyAmount, 0)), 0) AS BuyAmount
                  FROM JHOrderDetail d WHERE d.OrderNo = o.OrderNo) t
    WHERE o.OrderNo = ${no}
)
UPDATE JHOrder SET CKJHCheckOrderNO = n.no, CheckMan = ${user}, CheckDate = current_date, CheckFlag = 1
FROM n WHERE JHOrder.OrderNo = ${no};
SELECT 1 FROM JBGoods WHERE GoodsNo IN (SELECT GoodsNo FROM JHOrderDetail WHERE OrderNo = ${no})
ORDER BY GoodsNo FOR NO KEY UPDATE;
INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
SELECT o.StoreNo, g.GoodsNo, 0, g.CostPrice, 0
FROM JHOrder o JOIN JHOrderDetail d ON d.OrderNo = o.OrderNo JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
WHERE o.OrderNo = ${no} ORDER BY g.GoodsNo
ON CONFLICT ON CONSTRAINT ckcurrstore_pkey DO NOTHING;
SELECT 1 FROM CKCurrStore WHERE GoodsNo IN (SELECT GoodsNo FROM JHOrderDetail WHERE OrderNo = ${no})
ORDER BY GoodsNo, StoreNo FOR NO KEY UPDATE;
WITH l AS (
    SELECT d.GoodsNo AS goods, sum(d.Quantity) AS move, (array_agg(d.Price ORDER BY d.SerialNo DESC))[1] AS price
    FROM JHOrderDetail d WHERE d.OrderNo = ${no} GROUP BY d.GoodsNo
), c AS MATERIALIZED (
    SELECT l.goods, l.move, l.price, g.CostPrice AS before, s.stock,
           CASE WHEN s.stock > 0 AND s.stock + l.move > 0 AND s.stock * coalesce(g.CostPrice, 0) + l.move * l.price >= 0
                THEN round((s.stock * coalesce(g.CostPrice, 0) + l.move * l.price) / (s.stock + l.move), 6)
                WHEN s.stock <= 0 AND l.move > 0 AND l.price >= 0 THEN round(l.price, 6) END AS after
    FROM l JOIN JBGoods g ON g.GoodsNo = l.goods
    CROSS JOIN LATERAL (SELECT coalesce(sum(c.Quantity), 0) AS stock FROM CKCurrStore c WHERE c.GoodsNo = l.goods) s
), moved AS (
    UPDATE CKCurrStore s
    SET CostPrice = coalesce(c.after, s.CostPrice),
        Quantity = CASE WHEN s.StoreNo = o.StoreNo THEN s.Quantity + c.move ELSE s.Quantity END,
        Amount = round(CASE WHEN s.StoreNo = o.StoreNo THEN s.Quantity + c.move ELSE s.Quantity END
                       * coalesce(c.after, s.CostPrice, 0), 4)
    FROM c, JHOrder o
    WHERE o.OrderNo = ${no} AND s.GoodsNo = c.goods AND (s.StoreNo = o.StoreNo OR c.after IS NOT NULL)
    RETURNING s.GoodsNo, s.StoreNo, s.Quantity, CAST(s.xmin AS text) AS version
), after AS (
    SELECT m.GoodsNo, m.StoreNo, m.Quantity, m.version FROM moved m
    UNION ALL
    SELECT s.GoodsNo, s.StoreNo, s.Quantity, CAST(s.xmin AS text) FROM CKCurrStore s JOIN c ON s.GoodsNo = c.goods
    WHERE NOT EXISTS (SELECT 1 FROM moved m WHERE m.GoodsNo = s.GoodsNo AND m.StoreNo = s.StoreNo)
), priced AS (
    UPDATE JBGoods g SET CostPrice = coalesce(c.after, g.CostPrice), LastBuyPrice = c.price,
                         LastBuyDate = (SELECT OrderDate FROM JHOrder WHERE OrderNo = ${no})
    FROM c WHERE g.GoodsNo = c.goods
)
INSERT INTO CKCostMemo (DocKey, GoodsNo, Move, CostBefore, CostAfter, StockAfter, StockRows)
SELECT 'frmbuyorder:' || ${no}, c.goods, c.move, coalesce(c.before, 0), coalesce(c.after, c.before, 0),
       coalesce(a.stock, 0), a.versions
FROM c LEFT JOIN (SELECT a.GoodsNo, sum(a.Quantity) AS stock, string_agg(a.version, ',' ORDER BY a.StoreNo) AS versions
                  FROM after a GROUP BY a.GoodsNo) a ON a.GoodsNo = c.goods
ON CONFLICT (DocKey, GoodsNo) DO UPDATE SET Move = EXCLUDED.Move, CostBefore = EXCLUDED.CostBefore,
    CostAfter = EXCLUDED.CostAfter, StockAfter = EXCLUDED.StockAfter, StockRows = EXCLUDED.StockRows;
UPDATE JBSupplier SET NeedPay = coalesce(NeedPay, 0) + (SELECT coalesce(Amount, 0) FROM JHOrder WHERE OrderNo = ${no})
WHERE SupplierNo = (SELECT SupplierNo FROM JHOrder WHERE OrderNo = ${no});
UPDATE JHOrderDetail SET InStoreQty = coalesce(InStoreQty, 0) + Quantity WHERE OrderNo = ${no};
UPDATE JHOrder m SET FinishFlag = CASE WHEN EXISTS (SELECT 1 FROM JHOrderDetail d WHERE d.OrderNo = m.OrderNo
                                                    AND abs(coalesce(d.InStoreQty, 0)) < abs(coalesce(d.Quantity, 0)))
                                       THEN 0 ELSE 1 END
WHERE m.OrderNo = ${no};
INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent)
VALUES (${user}, clock_timestamp()::timestamp(3), ${computer}, ${log});
COMMIT;
