-- The books check: every balance the postings keep against what its
-- audited documents (red copies included, their figures negative) add up
-- to. Returns one row per balance that differs; a consistent set returns
-- none. Kind names the balance as Table.Column, KeyNo its goods, partner or
-- account, StoreNo the warehouse of a stock row; Booked is the balance as
-- stored, Moved its opening plus its documents.
--   stock:     CKCurrStore.Quantity = the movements of V_CKMovement (stocktakes
--              count there by the differences they posted, and
--              an assembly or dismantling by its product and its component
--              lines, each in the note's warehouse)
--   losses:    CKCurrStore.LoseQty = the audited loss lines (red ones negative)
--   payables:  NeedPay = PreAmount + receipts - returns - payments (types 1,
--              3, 5) + payable turned into advance (4) + expenses the supplier
--              advanced - those we advanced; AdvanceAmount = advances (2, 4)
--              - advances set against payables (3); the same for clients
--   accounts:  JBAccountDetail.Amount = BeginAmount + the moves of the
--              audited documents (V_AccountMove)
--   settled:   a warehouse note's PayAmount + AdjustAmount = NowCollated +
--              Adjust of the audited payment or receipt lines naming it
--              (TableType 1), generated and typed alike
--   valued:    CKCurrStore.Amount = its quantity x its cost price
--   book:      the stock's book (CKStockBook, which the stock ledger reads)
--              adds up to each stock row, quantity and value; and what it
--              shows under each document is the document's audited lines
--              (quantities per goods and warehouse; KeyNo document:goods);
--              a document not audited keeps in it only what its un-audit
--              left (KeyNo document:goods, Booked the rows it keeps)
--   production: a manufacturing-order line's TakeQuantity = the audited
--              issues naming it - the audited returns; its UsedQty = the
--              audited receipts' lines naming it; the order's InStoreQty =
--              its audited receipts (KeyNo order:line for a line)
--   planned:   SCMPlan.ManuQuantity = the quantities of its audited
--              manufacturing orders
--   cards:     QTCards.Amount = PreAmount (the balance a rebuild kept) + its
--              top-ups - what the till's sales took off the card
--              (CardAmount; a till return's is negative)
--   limits:    a manufacturing-order line never consumed more than was
--              issued to it (UsedQty within TakeQuantity), an order never
--              received more than its quantity (InStoreQty within
--              Quantity); a row only where one is passed, Booked the
--              counter and Moved its limit
-- A document an audit generates counts as itself: a note settled at once
-- and its payment, an expense bill and the payment settling it net out.

-- The partner effect of an expense bill's type text: 1 the partner
-- advanced, -1 we advanced, 0 our own expense. The English build's texts
-- count as well.
CREATE FUNCTION BooksExpenseSign(ExpenseType citext, Sales boolean) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
        WHEN trim(ExpenseType) IN ('对方垫付', 'supplier pay on behalf of us', 'client pay on behalf of us') THEN
            CASE WHEN Sales THEN -1 ELSE 1 END
        WHEN trim(ExpenseType) IN ('我方垫付', 'we pay on behalf of supplier', 'we pay on behalf of client') THEN
            CASE WHEN Sales THEN 1 ELSE -1 END
        ELSE 0 END
$$;

-- PL/pgSQL keeps the query's plan for the session: planned anew at each
-- call (as a SQL function's is) the many views cost a test several times
-- what running them on its few rows does.
CREATE FUNCTION CheckBooks()
RETURNS TABLE (Kind citext, KeyNo citext, StoreNo citext, Booked numeric, Moved numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
RETURN QUERY
WITH stock AS (
    SELECT coalesce(c.GoodsNo, m.GoodsNo) AS GoodsNo, coalesce(c.StoreNo, m.StoreNo) AS StoreNo,
           coalesce(c.Quantity, 0) AS Booked, coalesce(m.Quantity, 0) AS Moved
    FROM CKCurrStore c
    FULL JOIN (SELECT v.GoodsNo, v.StoreNo, sum(v.Quantity) AS Quantity FROM V_CKMovement v
               GROUP BY v.GoodsNo, v.StoreNo) m
      ON m.GoodsNo = c.GoodsNo AND m.StoreNo = c.StoreNo),
lost AS (
    SELECT coalesce(c.GoodsNo, l.GoodsNo) AS GoodsNo, coalesce(c.StoreNo, l.StoreNo) AS StoreNo,
           coalesce(c.LoseQty, 0) AS Booked, coalesce(l.Quantity, 0) AS Moved
    FROM CKCurrStore c
    FULL JOIN (SELECT d.GoodsNo, a.StoreNo, sum(d.Quantity) AS Quantity
               FROM CKLose a JOIN CKLoseDetail d ON d.OrderNo = a.OrderNo
               WHERE a.CheckFlag = 1 GROUP BY d.GoodsNo, a.StoreNo) l
      ON l.GoodsNo = c.GoodsNo AND l.StoreNo = c.StoreNo),
-- Payments and receipts of both sides; Sales true for a client's.
pays AS (
    SELECT false AS Sales, a.SupplierNo AS PartnerNo, a.PayType, coalesce(a.Amount, 0) AS Amount
    FROM JHPay a WHERE a.CheckFlag = 1
    UNION ALL
    SELECT true, a.ClientNo, a.PayType, coalesce(a.Amount, 0) FROM XSReceive a WHERE a.CheckFlag = 1),
docs AS (
    SELECT false AS Sales, a.SupplierNo AS PartnerNo,
           CASE a.InOutTypeNo WHEN 2 THEN -1 ELSE 1 END * coalesce(a.Amount, 0) AS Open, 0 AS Advance
    FROM CKJHCheck a WHERE a.CheckFlag = 1
    UNION ALL
    SELECT true, a.ClientNo, CASE a.InOutTypeNo WHEN 2 THEN -1 ELSE 1 END * coalesce(a.Amount, 0), 0
    FROM CKXSCheck a WHERE a.CheckFlag = 1
    UNION ALL
    SELECT false, a.SupplierNo, BooksExpenseSign(a.ExpenseType, false) * coalesce(a.Amount, 0), 0
    FROM JHExpense a WHERE a.CheckFlag = 1
    UNION ALL
    SELECT true, a.ClientNo, BooksExpenseSign(a.ExpenseType, true) * coalesce(a.Amount, 0), 0
    FROM XSExpense a WHERE a.CheckFlag = 1
    UNION ALL
    SELECT p.Sales, p.PartnerNo,
           CASE WHEN p.PayType IN (1, 3, 5) THEN -1 WHEN p.PayType = 4 THEN 1 ELSE 0 END * p.Amount,
           CASE WHEN p.PayType IN (2, 4) THEN 1 WHEN p.PayType = 3 THEN -1 ELSE 0 END * p.Amount
    FROM pays p),
sums AS (
    SELECT d.Sales, d.PartnerNo, sum(d.Open) AS Open, sum(d.Advance) AS Advance FROM docs d
    GROUP BY d.Sales, d.PartnerNo),
partners AS (
    SELECT false AS Sales, p.SupplierNo AS PartnerNo, p.NeedPay AS Open, p.AdvanceAmount AS Advance, p.PreAmount
    FROM JBSupplier p
    UNION ALL
    SELECT true, p.ClientNo, p.NeedRecive, p.AdvanceAmount, p.PreAmount FROM JBClient p),
balances AS (
    SELECT p.Sales, p.PartnerNo, coalesce(p.Open, 0) AS Open, coalesce(p.Advance, 0) AS Advance,
           coalesce(p.PreAmount, 0) + coalesce(s.Open, 0) AS MovedOpen, coalesce(s.Advance, 0) AS MovedAdvance
    FROM partners p LEFT JOIN sums s ON s.Sales = p.Sales AND s.PartnerNo = p.PartnerNo),
-- What the audited documents moved on each account.
money AS (
    SELECT m.AccSubjectNo, sum(m.Delta) AS Amount FROM V_AccountMove m
    WHERE m.CheckFlag = 1 AND coalesce(m.AccSubjectNo, '') <> '' GROUP BY m.AccSubjectNo),
accounts AS (
    SELECT coalesce(a.AccSubjectNo, m.AccSubjectNo) AS AccSubjectNo, coalesce(a.Amount, 0) AS Booked,
           coalesce(a.BeginAmount, 0) + coalesce(m.Amount, 0) AS Moved
    FROM JBAccountDetail a FULL JOIN money m ON m.AccSubjectNo = a.AccSubjectNo),
-- What the audited payments and receipts settled on each warehouse note.
settledLines AS (
    SELECT false AS Sales, d.PayOrderNo, sum(coalesce(d.NowCollated, 0) + coalesce(d.Adjust, 0)) AS Amount
    FROM JHPayDetail d JOIN JHPay a ON a.OrderNo = d.OrderNo
    WHERE a.CheckFlag = 1 AND coalesce(d.TableType, 1) = 1 GROUP BY d.PayOrderNo
    UNION ALL
    SELECT true, d.PayOrderNo, sum(coalesce(d.NowCollated, 0) + coalesce(d.Adjust, 0))
    FROM XSReceiveDetail d JOIN XSReceive a ON a.OrderNo = d.OrderNo
    WHERE a.CheckFlag = 1 AND coalesce(d.TableType, 1) = 1 GROUP BY d.PayOrderNo),
settled AS (
    SELECT false AS Sales, n.OrderNo, coalesce(n.PayAmount, 0) + coalesce(n.AdjustAmount, 0) AS Booked
    FROM CKJHCheck n
    UNION ALL
    SELECT true, n.OrderNo, coalesce(n.PayAmount, 0) + coalesce(n.AdjustAmount, 0) FROM CKXSCheck n),
-- What the audited issues, returns and receipts moved on each
-- manufacturing-order line.
manuLines AS (
    SELECT d.RelatedOrderNo AS OrderNo, d.OrderSerialNo AS SerialNo, d.Quantity AS Taken, 0 AS Used
    FROM SCTakeMaterialDetail d JOIN SCTakeMaterial a ON a.OrderNo = d.OrderNo
    WHERE a.CheckFlag = 1 AND coalesce(d.RelatedOrderNo, '') <> ''
    UNION ALL
    SELECT d.RelatedOrderNo, d.OrderSerialNo, -d.Quantity, 0
    FROM SCReturnMaterialDetail d JOIN SCReturnMaterial a ON a.OrderNo = d.OrderNo
    WHERE a.CheckFlag = 1 AND coalesce(d.RelatedOrderNo, '') <> ''
    UNION ALL
    SELECT a.ManuOrderNo, d.OrderSerialNo, 0, d.Quantity
    FROM SCInStoreOrderDetail d JOIN SCInStoreOrder a ON a.OrderNo = d.OrderNo
    WHERE a.CheckFlag = 1 AND coalesce(a.ManuOrderNo, '') <> '' AND d.OrderSerialNo IS NOT NULL),
manu AS (
    SELECT o.OrderNo || ':' || o.SerialNo AS KeyNo, coalesce(o.TakeQuantity, 0) AS Taken,
           coalesce(o.UsedQty, 0) AS Used, coalesce(m.Taken, 0) AS MovedTaken, coalesce(m.Used, 0) AS MovedUsed
    FROM SCManuOrderDetail o
    LEFT JOIN (SELECT l.OrderNo, l.SerialNo, sum(l.Taken) AS Taken, sum(l.Used) AS Used FROM manuLines l
               GROUP BY l.OrderNo, l.SerialNo) m ON m.OrderNo = o.OrderNo AND m.SerialNo = o.SerialNo),
received AS (
    SELECT o.OrderNo, coalesce(o.InStoreQty, 0) AS Booked, coalesce(r.Quantity, 0) AS Moved
    FROM SCManuOrder o
    LEFT JOIN (SELECT a.ManuOrderNo, sum(a.Quantity) AS Quantity FROM SCInStoreOrder a WHERE a.CheckFlag = 1
               GROUP BY a.ManuOrderNo) r ON r.ManuOrderNo = o.OrderNo),
book AS (
    SELECT coalesce(c.GoodsNo, b.GoodsNo) AS GoodsNo, coalesce(c.StoreNo, b.StoreNo) AS StoreNo,
           coalesce(c.Quantity, 0) AS Quantity, coalesce(c.Amount, 0) AS Amount,
           coalesce(b.Quantity, 0) AS BookQuantity, coalesce(b.Amount, 0) AS BookAmount
    FROM CKCurrStore c
    FULL JOIN (SELECT b.GoodsNo, b.StoreNo, sum(b.Quantity) AS Quantity, sum(b.Amount) AS Amount FROM CKStockBook b
               GROUP BY b.GoodsNo, b.StoreNo) b
      ON b.GoodsNo = c.GoodsNo AND b.StoreNo = c.StoreNo),
bookDocs AS (
    SELECT coalesce(v.OrderNo, b.OrderNo) AS OrderNo, coalesce(v.GoodsNo, b.GoodsNo) AS GoodsNo,
           coalesce(v.StoreNo, b.StoreNo) AS StoreNo, coalesce(b.Quantity, 0) AS Booked, coalesce(v.Quantity, 0) AS Moved
    FROM (SELECT v.OrderNo, v.GoodsNo, v.StoreNo, sum(v.Quantity) AS Quantity FROM V_CKMovement v
          GROUP BY v.OrderNo, v.GoodsNo, v.StoreNo) v
    FULL JOIN (SELECT b.OrderNo, b.GoodsNo, b.StoreNo, sum(b.Quantity) AS Quantity FROM CKStockBook b
               WHERE b.OrderNo IS NOT NULL GROUP BY b.OrderNo, b.GoodsNo, b.StoreNo) b
      ON b.OrderNo = v.OrderNo AND b.GoodsNo = v.GoodsNo AND b.StoreNo = v.StoreNo),
-- Movements booked under a document that is not audited (deleted, or
-- un-audited) that no un-audit took back.
bookUndone AS (
    SELECT b.SourceNo, b.GoodsNo, b.StoreNo, count(*) AS Kept
    FROM CKStockBook b
    WHERE b.UnCheck = 0 AND b.SourceNo IS NOT NULL
      AND EXISTS (SELECT 1 FROM XTOrderKind k WHERE k.TableName = b.SourceKind)
      AND NOT EXISTS (SELECT 1 FROM V_JXCOrderRow d JOIN XTOrderKind k ON k.OrderKind = d.OrderKind
                      WHERE k.TableName = b.SourceKind AND d.OrderNo = b.SourceNo AND d.CheckFlag = 1)
    GROUP BY b.SourceNo, b.GoodsNo, b.StoreNo),
cards AS (
    SELECT k.CardsCode, coalesce(k.Amount, 0) AS Booked,
           coalesce(k.PreAmount, 0) + coalesce(t.Amount, 0) - coalesce(s.Amount, 0) AS Moved
    FROM QTCards k
    LEFT JOIN (SELECT t.CardsCode, sum(t.Amount) AS Amount FROM QTADDCardAmount t GROUP BY t.CardsCode) t
      ON t.CardsCode = k.CardsCode
    LEFT JOIN (SELECT s.CardsCode, sum(coalesce(s.CardAmount, 0)) AS Amount FROM QTSaleORder s
               WHERE coalesce(s.CardsCode, '') <> '' GROUP BY s.CardsCode) s
      ON s.CardsCode = k.CardsCode)
SELECT r.Kind::citext, r.KeyNo::citext, r.StoreNo::citext, r.Booked, r.Moved
FROM (
    SELECT 'CKCurrStore.Quantity' AS Kind, s.GoodsNo AS KeyNo, s.StoreNo, s.Booked, s.Moved, 1 AS Part FROM stock s
    UNION ALL
    SELECT 'CKCurrStore.LoseQty', l.GoodsNo, l.StoreNo, l.Booked, l.Moved, 1 FROM lost l
    UNION ALL
    SELECT CASE WHEN b.Sales THEN 'JBClient.NeedRecive' ELSE 'JBSupplier.NeedPay' END, b.PartnerNo, NULL, b.Open,
           b.MovedOpen, CASE WHEN b.Sales THEN 4 ELSE 2 END
    FROM balances b
    UNION ALL
    SELECT CASE WHEN b.Sales THEN 'JBClient.AdvanceAmount' ELSE 'JBSupplier.AdvanceAmount' END, b.PartnerNo, NULL,
           b.Advance, b.MovedAdvance, CASE WHEN b.Sales THEN 5 ELSE 3 END
    FROM balances b
    UNION ALL
    SELECT 'JBAccountDetail.Amount', a.AccSubjectNo, NULL, a.Booked, a.Moved, 6 FROM accounts a
    UNION ALL
    SELECT CASE WHEN s.Sales THEN 'CKXSCheck.PayAmount' ELSE 'CKJHCheck.PayAmount' END, s.OrderNo, NULL, s.Booked,
           coalesce(l.Amount, 0), CASE WHEN s.Sales THEN 8 ELSE 7 END
    FROM settled s LEFT JOIN settledLines l ON l.Sales = s.Sales AND l.PayOrderNo = s.OrderNo
    UNION ALL
    SELECT 'CKCurrStore.Amount', c.GoodsNo, c.StoreNo, coalesce(c.Amount, 0),
           round(coalesce(c.Quantity, 0) * coalesce(c.CostPrice, 0), 4), 9
    FROM CKCurrStore c
    UNION ALL
    SELECT 'CKStockBook.Quantity', k.GoodsNo, k.StoreNo, k.BookQuantity, k.Quantity, 17 FROM book k
    UNION ALL
    SELECT 'CKStockBook.Amount', k.GoodsNo, k.StoreNo, k.BookAmount, k.Amount, 18 FROM book k
    UNION ALL
    SELECT 'CKStockBook.Document', d.OrderNo || ':' || d.GoodsNo, d.StoreNo, d.Booked, d.Moved, 19 FROM bookDocs d
    UNION ALL
    SELECT 'CKStockBook.UnCheck', u.SourceNo || ':' || u.GoodsNo, u.StoreNo, u.Kept, 0, 20 FROM bookUndone u
    UNION ALL
    SELECT 'SCMPlan.ManuQuantity', p.OrderNo, NULL, coalesce(p.ManuQuantity, 0),
           coalesce((SELECT sum(o.Quantity) FROM SCManuOrder o WHERE o.MPlanOrderNo = p.OrderNo AND o.CheckFlag = 1), 0), 10
    FROM SCMPlan p
    UNION ALL
    SELECT 'SCManuOrderDetail.TakeQuantity', m.KeyNo, NULL, m.Taken, m.MovedTaken, 11 FROM manu m
    UNION ALL
    SELECT 'SCManuOrderDetail.UsedQty', m.KeyNo, NULL, m.Used, m.MovedUsed, 12 FROM manu m
    UNION ALL
    SELECT 'SCManuOrder.InStoreQty', r.OrderNo, NULL, r.Booked, r.Moved, 13 FROM received r
    UNION ALL
    SELECT 'QTCards.Amount', c.CardsCode, NULL, c.Booked, c.Moved, 14 FROM cards c
    UNION ALL
    SELECT 'SCManuOrderDetail.UsedQty>TakeQuantity', m.KeyNo, NULL, m.Used, m.Taken, 15 FROM manu m
    WHERE round(m.Used, 4) > round(m.Taken, 4)
    UNION ALL
    SELECT 'SCManuOrder.InStoreQty>Quantity', o.OrderNo, NULL, coalesce(o.InStoreQty, 0), coalesce(o.Quantity, 0), 16
    FROM SCManuOrder o WHERE round(coalesce(o.InStoreQty, 0), 4) > round(coalesce(o.Quantity, 0), 4)
) r
WHERE round(r.Booked, 4) <> round(r.Moved, 4)
ORDER BY r.Part, r.KeyNo, r.StoreNo;
END
$$;
