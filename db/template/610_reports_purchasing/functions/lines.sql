-- The rows the purchasing queries read: every saved document line with its
-- partner, warehouse, goods and audit state. The stored texts filter and
-- group them; analyses keep the audited ones.

-- The type text of a purchase note, Chinese or English.
CREATE FUNCTION JHNoteType(InOutTypeNo integer, English integer) RETURNS citext
LANGUAGE sql IMMUTABLE AS $$
    SELECT (CASE WHEN coalesce(English, 0) = 0 THEN
        CASE InOutTypeNo WHEN 2 THEN '进货退回' ELSE '进货收货' END
    ELSE
        CASE InOutTypeNo WHEN 2 THEN 'Purchase return' ELSE 'Purchase receiving' END
    END)::citext
$$;

-- The type text of a supplier payment, Chinese or English.
CREATE FUNCTION JHPayTypeName(PayType integer, English integer) RETURNS citext
LANGUAGE sql IMMUTABLE AS $$
    SELECT (CASE WHEN coalesce(English, 0) = 0 THEN
        CASE PayType WHEN 1 THEN '应付款' WHEN 2 THEN '预付款' WHEN 3 THEN '预付冲应付' WHEN 4 THEN '应付转预付'
                     WHEN 5 THEN '直接付款' END
    ELSE
        CASE PayType WHEN 1 THEN 'Account payable' WHEN 2 THEN 'Advance payment'
                     WHEN 3 THEN 'Advance payment offset account payable'
                     WHEN 4 THEN 'Account payable turn advance paymen' WHEN 5 THEN 'Direct payment' END
    END)::citext
$$;

-- Purchase receipt and return note lines; a return's quantities and
-- amounts are negative (a red note's lines are negated already).
CREATE VIEW V_CKJHCheckLine AS
SELECT a.OrderNo, a.OrderDate, a.InOutTypeNo, a.SupplierNo, s.SupplierCode, s.SupplierName,
       a.StoreNo, st.StoreCode, st.StoreName, a.EmployeeNo, e.EmployeeCode, e.EmployeeName, dp.DepartmentName,
       a.Operator, coalesce(a.CheckFlag, 0) AS CheckFlag, coalesce(a.RedFlag, 0) AS RedFlag, a.Memo,
       d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, coalesce(d.Unit, g.BaseUnit) AS Unit,
       t.GoodsTypeCode, t.GoodsTypeName, t.AutoCode AS GoodstypeAutoCode,
       k.Sign * d.Quantity AS Quantity, d.Price, k.Sign * coalesce(d.BuyAmount, 0) AS BuyAmount, d.TaxRate,
       k.Sign * coalesce(d.TaxAmount, 0) AS TaxAmount, k.Sign * coalesce(d.Amount, 0) AS Amount
FROM CKJHCheck a
JOIN CKJHCheckDetail d ON d.OrderNo = a.OrderNo
CROSS JOIN LATERAL (SELECT CASE a.InOutTypeNo WHEN 2 THEN -1 ELSE 1 END AS Sign) k
LEFT JOIN JBSupplier s ON s.SupplierNo = a.SupplierNo
LEFT JOIN JBStore st ON st.StoreNo = a.StoreNo
LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo
LEFT JOIN JBDepartMent dp ON dp.DepartmentNo = a.DepartmentNo
LEFT JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo;

-- Purchase order and purchase-return order lines with their progress
-- (InStoreQty) and what is still open; OrderKind names the table.
CREATE VIEW V_JHOrderLine AS
SELECT o.OrderKind, o.OrderNo, o.OrderDate, o.SupplierNo, s.SupplierCode, s.SupplierName, st.StoreCode, st.StoreName,
       e.EmployeeName, o.Operator, coalesce(o.CheckFlag, 0) AS CheckFlag, coalesce(o.RedFlag, 0) AS RedFlag,
       coalesce(o.HasRed, 0) AS HasRed, o.Memo, d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, d.Unit,
       d.Quantity, d.Price, d.BuyAmount, d.TaxRate, d.TaxAmount, d.Amount, coalesce(d.InStoreQty, 0) AS InStoreQty,
       coalesce(d.Quantity, 0) - coalesce(d.InStoreQty, 0) AS NotInQty
FROM (SELECT 'JHOrder'::citext AS OrderKind, OrderNo, OrderDate, SupplierNo, StoreNo, EmployeeNo, Operator,
             CheckFlag, RedFlag, HasRed, Memo
      FROM JHOrder
      UNION ALL
      SELECT 'JHReOrder', OrderNo, OrderDate, SupplierNo, StoreNo, EmployeeNo, Operator, CheckFlag, RedFlag, HasRed, Memo
      FROM JHReOrder) o
JOIN (SELECT 'JHOrder'::citext AS OrderKind, OrderNo, SerialNo, GoodsNo, StoreNo, Unit, Quantity, Price, BuyAmount,
             TaxRate, TaxAmount, Amount, InStoreQty
      FROM JHOrderDetail
      UNION ALL
      SELECT 'JHReOrder', OrderNo, SerialNo, GoodsNo, StoreNo, Unit, Quantity, Price, BuyAmount, TaxRate, TaxAmount,
             Amount, InStoreQty
      FROM JHReOrderDetail) d ON d.OrderKind = o.OrderKind AND d.OrderNo = o.OrderNo
LEFT JOIN JBSupplier s ON s.SupplierNo = o.SupplierNo
LEFT JOIN JBStore st ON st.StoreNo = coalesce(d.StoreNo, o.StoreNo)
LEFT JOIN JBEmployee e ON e.EmployeeNo = o.EmployeeNo
LEFT JOIN JBGoods g ON g.GoodsNo = d.GoodsNo;

-- Purchase expense bill lines; a bill without lines shows as one row.
CREATE VIEW V_JHExpenseLine AS
SELECT a.OrderNo, a.OrderDate, a.SupplierNo, s.SupplierCode, s.SupplierName, a.ExpenseType, e.EmployeeName, a.Operator,
       coalesce(a.CheckFlag, 0) AS CheckFlag, coalesce(a.RedFlag, 0) AS RedFlag, a.Memo, d.SerialNo, d.ExpenseCode,
       d.ExpenseName, CASE WHEN d.OrderNo IS NULL THEN a.Amount ELSE d.Amount END AS Amount,
       coalesce(a.PayAmount, 0) AS PayAmount, coalesce(a.AdjustAmount, 0) AS AdjustAmount
FROM JHExpense a
LEFT JOIN JHExpenseDetail d ON d.OrderNo = a.OrderNo
LEFT JOIN JBSupplier s ON s.SupplierNo = a.SupplierNo
LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo;

-- Supplier payment lines (the document settled, what this payment settles
-- of it and the adjustment); a payment without lines shows as one row.
CREATE VIEW V_JHPayLine AS
SELECT a.OrderNo, a.OrderDate, a.SupplierNo, s.SupplierCode, s.SupplierName, a.PayType, ac.AccSubjectName,
       e.EmployeeName, a.Operator, coalesce(a.CheckFlag, 0) AS CheckFlag, coalesce(a.RedFlag, 0) AS RedFlag, a.Memo,
       coalesce(a.TAdjustAmount, 0) AS TAdjustAmount, a.Amount AS PayAmount, d.SerialNo, d.PayOrderNo,
       d.NeedPayAmount, d.RealPayAmount, coalesce(d.NowCollated, 0) AS NowCollated, coalesce(d.Adjust, 0) AS Adjust,
       CASE WHEN d.OrderNo IS NULL THEN a.Amount ELSE d.Amount END AS Amount
FROM JHPay a
LEFT JOIN JHPayDetail d ON d.OrderNo = a.OrderNo
LEFT JOIN JBSupplier s ON s.SupplierNo = a.SupplierNo
LEFT JOIN JBAccountDetail ac ON ac.AccSubjectNo = a.RePayType
LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo;
