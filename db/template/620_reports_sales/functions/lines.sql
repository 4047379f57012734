-- The lines the sales queries read, with the names their filters compare.
-- Every saved document is here with its audit state; the analyses keep the
-- audited ones (CheckFlag = 1: red copies included, their lines carry
-- negated quantities).

-- Sales order (Kind 1) and sales return order (Kind 2) lines with their
-- progress: OutStoreQty delivered (returned) so far, NotOutQty the rest.
CREATE VIEW V_XSOrderLine AS
SELECT 1 AS Kind, a.OrderNo, a.OrderDate, a.Operator, a.CheckFlag, a.RedFlag, a.HasRed, a.FinishFlag, a.StopFlag,
       a.ClientNo, c.ClientCode, c.ClientName, s.StoreCode, s.StoreName, e.EmployeeName, p.DepartmentName,
       b.SerialNo, b.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, b.Price, b.TaxRate,
       b.Quantity, coalesce(b.OutStoreQty, 0) AS OutStoreQty, b.Quantity - coalesce(b.OutStoreQty, 0) AS NotOutQty,
       b.SaleAmount, b.TaxAmount, b.Amount, a.DeliveryDate, b.Memo
FROM XSOrder a JOIN XSOrderDetail b ON b.OrderNo = a.OrderNo
LEFT JOIN JBClient c ON c.ClientNo = a.ClientNo
LEFT JOIN JBStore s ON s.StoreNo = coalesce(b.StoreNo, a.StoreNo)
LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo
LEFT JOIN JBDepartMent p ON p.DepartmentNo = a.DepartmentNo
LEFT JOIN JBGoods g ON g.GoodsNo = b.GoodsNo
UNION ALL
SELECT 2, a.OrderNo, a.OrderDate, a.Operator, a.CheckFlag, a.RedFlag, a.HasRed, a.FinishFlag, a.StopFlag,
       a.ClientNo, c.ClientCode, c.ClientName, s.StoreCode, s.StoreName, e.EmployeeName, p.DepartmentName,
       b.SerialNo, b.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, b.Price, b.TaxRate,
       b.Quantity, coalesce(b.OutStoreQty, 0), b.Quantity - coalesce(b.OutStoreQty, 0),
       b.SaleAmount, b.TaxAmount, b.Amount, NULL, b.Memo
FROM XSReOrder a JOIN XSReOrderDetail b ON b.OrderNo = a.OrderNo
LEFT JOIN JBClient c ON c.ClientNo = a.ClientNo
LEFT JOIN JBStore s ON s.StoreNo = coalesce(b.StoreNo, a.StoreNo)
LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo
LEFT JOIN JBDepartMent p ON p.DepartmentNo = a.DepartmentNo
LEFT JOIN JBGoods g ON g.GoodsNo = b.GoodsNo;

-- Sales delivery lines, signed as the sale goes: a return note's
-- (InOutTypeNo 2) quantities and amounts are negative. SaleAmount is the
-- net amount without tax, CKAmount the cost stamped at audit.
CREATE VIEW V_XSCheckLine AS
SELECT a.OrderNo, a.OrderDate, a.InOutTypeNo, a.Operator, a.CheckFlag, a.RedFlag, a.HasRed, a.CollateType,
       a.ClientNo, c.ClientCode, c.ClientName, a.StoreNo, s.StoreCode, s.StoreName,
       a.DepartmentNo, p.DepartmentName, a.EmployeeNo, e.EmployeeCode, e.EmployeeName,
       b.SerialNo, b.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, g.GoodsTypeNo,
       t.GoodsTypeCode, t.GoodsTypeName, t.AutoCode AS GoodstypeAutoCode, b.Price, b.CKPrice, b.TaxRate,
       CASE a.InOutTypeNo WHEN 2 THEN -b.Quantity ELSE b.Quantity END AS Quantity,
       CASE a.InOutTypeNo WHEN 2 THEN -coalesce(b.SaleAmount, 0) ELSE coalesce(b.SaleAmount, 0) END AS SaleAmount,
       CASE a.InOutTypeNo WHEN 2 THEN -coalesce(b.TaxAmount, 0) ELSE coalesce(b.TaxAmount, 0) END AS TaxAmount,
       CASE a.InOutTypeNo WHEN 2 THEN -coalesce(b.Amount, 0) ELSE coalesce(b.Amount, 0) END AS Amount,
       CASE a.InOutTypeNo WHEN 2 THEN -coalesce(b.CKAmount, 0) ELSE coalesce(b.CKAmount, 0) END AS CKAmount,
       b.Memo
FROM CKXSCheck a JOIN CKXSCheckDetail b ON b.OrderNo = a.OrderNo
LEFT JOIN JBClient c ON c.ClientNo = a.ClientNo
LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
LEFT JOIN JBDepartMent p ON p.DepartmentNo = a.DepartmentNo
LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo
LEFT JOIN JBGoods g ON g.GoodsNo = b.GoodsNo
LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo;
