-- What the front-desk queries read: the till's sales line by line and sale
-- by sale, with the names of the rows they name (the counter of a line is
-- its own, else its shopping guide's).
CREATE VIEW V_QTSaleLine AS
SELECT a.OrderNo, a.OrderDate, a.ShopNo, p.ShopCode, p.ShopName, a.StoreNo, s.StoreCode, s.StoreName, a.CashierNo,
       c.CashierCode, c.CashierName, a.EmployeeNo, e.EmployeeCode, e.EmployeeName, a.CardsCode, k.HolderNAme,
       coalesce(a.TotalFlag, 0) AS TotalFlag, d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit,
       t.GoodsTypeCode, t.GoodsTypeName, t.AutoCode, coalesce(d.ShopTemNo, e.ShopTemNo) AS ShopTemNo, m.ShopTemCode,
       m.ShopTemName, coalesce(d.Quantity, 0) AS Quantity, d.Price, d.Discount, coalesce(d.DisAmount, 0) AS DisAmount,
       coalesce(d.Amount, 0) AS Amount
FROM QTSaleORder a
JOIN QTSaleORderDetail d ON d.OrderNo = a.OrderNo
LEFT JOIN QTShop p ON p.ShopNo = a.ShopNo
LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
LEFT JOIN QTCashier c ON c.CashierNo = a.CashierNo
LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo
LEFT JOIN QTCards k ON k.CardsCode = a.CardsCode
LEFT JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo
LEFT JOIN QTShopTem m ON m.ShopTemNo = coalesce(d.ShopTemNo, e.ShopTemNo);

CREATE VIEW V_QTSaleHead AS
SELECT a.OrderNo, a.OrderDate, a.ShopNo, p.ShopCode, p.ShopName, a.StoreNo, s.StoreName, a.CashierNo, c.CashierCode,
       c.CashierName, a.EmployeeNo, e.EmployeeCode, e.EmployeeName, a.CardsCode, k.HolderNAme,
       coalesce(a.Amount, 0) AS Amount, coalesce(a.RealAmount, 0) AS RealAmount,
       coalesce(a.CashAmount, 0) AS CashAmount, coalesce(a.CardAmount, 0) AS CardAmount,
       coalesce(a.BankCardAmount, 0) AS BankCardAmount, coalesce(a.Card1Amount, 0) AS Card1Amount,
       coalesce(a.AdjustAmount, 0) AS AdjustAmount, coalesce(a.LayByFlag, 0) AS LayByFlag,
       coalesce(a.Deposit, 0) AS Deposit, coalesce(a.Balance, 0) AS Balance, coalesce(a.TotalFlag, 0) AS TotalFlag
FROM QTSaleORder a
LEFT JOIN QTShop p ON p.ShopNo = a.ShopNo
LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
LEFT JOIN QTCashier c ON c.CashierNo = a.CashierNo
LEFT JOIN JBEmployee e ON e.EmployeeNo = a.EmployeeNo
LEFT JOIN QTCards k ON k.CardsCode = a.CardsCode;
