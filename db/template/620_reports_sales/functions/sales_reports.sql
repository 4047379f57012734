-- The goods the monthly report and the slow-moving statistics list: code
-- and name contain the texts; a category text chooses the goods of every
-- category whose name contains it, with their sub-categories. Empty texts
-- choose nothing out.
CREATE FUNCTION XSReportGoods(pGoodsTypeName text, pGoodsCode text, pGoodsName text)
RETURNS TABLE (GoodsNo citext, GoodsCode citext, GoodsName citext, Model citext, BaseUnit citext,
               GoodsTypeName citext)
LANGUAGE sql STABLE AS $$
    SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, t.GoodsTypeName
    FROM JBGoods g LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo
    WHERE (coalesce(pGoodsCode, '') = '' OR g.GoodsCode LIKE '%' || CKLikeText(pGoodsCode) || '%')
      AND (coalesce(pGoodsName, '') = '' OR g.GoodsName LIKE '%' || CKLikeText(pGoodsName) || '%')
      AND (coalesce(pGoodsTypeName, '') = '' OR EXISTS (
              SELECT 1 FROM JBGoodsType k
              WHERE k.GoodsTypeName LIKE '%' || CKLikeText(pGoodsTypeName) || '%'
                AND t.AutoCode LIKE CKLikeText(k.AutoCode) || '%'))
$$;

-- The monthly sales report of the month of MonthDate (any day of it), per
-- goods: stock before the month (Be) and through its end (En) as the stock
-- ledger counts it (the stock's book), deliveries (Sale) and sales returns (SaleRe) of the
-- month at cost, RealSale their difference. Goods without any movement up
-- to the month's end are left out; no month, no rows.
CREATE FUNCTION QryCKXSMonthTotal(pMonthDate timestamp, pGoodsTypeName text, pGoodsCode text, pGoodsName text)
RETURNS TABLE (GoodsNo citext, GoodsCode citext, GoodsName citext, Model citext, BaseUnit citext,
               GoodsTypeName citext, BeQuantity numeric, BeAmount numeric, SaleQuantity numeric,
               SaleCKAmount numeric, SaleReQuantity numeric, SaleReCKAmount numeric, RealSaleQuantity numeric,
               RealSaleCKAmount numeric, EnQuantity numeric, EnAmount numeric)
LANGUAGE sql STABLE AS $$
    WITH m AS (SELECT date_trunc('month', pMonthDate) AS b, date_trunc('month', pMonthDate) + interval '1 month' AS e),
    goods AS (SELECT * FROM XSReportGoods(pGoodsTypeName, pGoodsCode, pGoodsName)),
    s AS (
        SELECT v.GoodsNo,
               coalesce(sum(v.Quantity) FILTER (WHERE v.OrderDate < m.b), 0) AS bq,
               coalesce(sum(v.Amount) FILTER (WHERE v.OrderDate < m.b), 0) AS ba,
               coalesce(-sum(v.Quantity) FILTER (WHERE v.OrderDate >= m.b AND v.MoveKind = 'XS1'), 0) AS sq,
               coalesce(-sum(v.Amount) FILTER (WHERE v.OrderDate >= m.b AND v.MoveKind = 'XS1'), 0) AS sa,
               coalesce(sum(v.Quantity) FILTER (WHERE v.OrderDate >= m.b AND v.MoveKind = 'XS2'), 0) AS rq,
               coalesce(sum(v.Amount) FILTER (WHERE v.OrderDate >= m.b AND v.MoveKind = 'XS2'), 0) AS ra,
               sum(v.Quantity) AS eq, sum(v.Amount) AS ea
        FROM CKStockBook v CROSS JOIN m
        WHERE v.OrderDate < m.e AND v.GoodsNo IN (SELECT goods.GoodsNo FROM goods)
        GROUP BY v.GoodsNo)
    SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, g.GoodsTypeName,
           s.bq, s.ba, s.sq, s.sa, s.rq, s.ra, s.sq - s.rq, s.sa - s.ra, s.eq, s.ea
    FROM s JOIN goods g ON g.GoodsNo = s.GoodsNo
    WHERE pMonthDate IS NOT NULL
    ORDER BY g.GoodsCode, g.GoodsNo
$$;

-- Slow-moving goods: per goods the net audited sales (OutQuantity, at cost
-- OutCKAmount) of the dates, client, department, salesman and warehouse
-- given, and the current stock (Quantity, Amount) of the warehouse given;
-- kept when the sales are below pOutQuantity and the stock above pQuantity.
-- A null date or bound drops its test; goods never sold count 0.
CREATE FUNCTION QryXSZSTotal(pBeginDate timestamp, pEndDate timestamp, pGoodsTypeName text, pGoodsCode text,
                             pGoodsName text, pClientCode text, pClientName text, pDepartmentName text,
                             pEmployeeName text, pOutQuantity numeric, pQuantity numeric, pStoreName text)
RETURNS TABLE (GoodsNo citext, GoodsCode citext, GoodsName citext, Model citext, BaseUnit citext,
               GoodsTypeName citext, Quantity numeric, Amount numeric, OutQuantity numeric, OutCKAmount numeric)
LANGUAGE sql STABLE AS $$
    WITH goods AS (SELECT * FROM XSReportGoods(pGoodsTypeName, pGoodsCode, pGoodsName)),
    sold AS (
        SELECT v.GoodsNo, sum(v.Quantity) AS q, sum(v.CKAmount) AS a
        FROM V_XSCheckLine v
        WHERE v.CheckFlag = 1
          AND (pBeginDate IS NULL OR v.OrderDate >= date_trunc('day', pBeginDate))
          AND (pEndDate IS NULL OR v.OrderDate < date_trunc('day', pEndDate) + interval '1 day')
          AND (coalesce(pClientCode, '') = '' OR v.ClientCode LIKE '%' || CKLikeText(pClientCode) || '%')
          AND (coalesce(pClientName, '') = '' OR v.ClientName = pClientName)
          AND (coalesce(pDepartmentName, '') = '' OR v.DepartmentName = pDepartmentName)
          AND (coalesce(pEmployeeName, '') = '' OR v.EmployeeName = pEmployeeName)
          AND (coalesce(pStoreName, '') = '' OR v.StoreName = pStoreName)
        GROUP BY v.GoodsNo),
    stock AS (
        SELECT c.GoodsNo, sum(c.Quantity) AS q, sum(c.Amount) AS a
        FROM CKCurrStore c JOIN JBStore s ON s.StoreNo = c.StoreNo
        WHERE coalesce(pStoreName, '') = '' OR s.StoreName = pStoreName
        GROUP BY c.GoodsNo)
    SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, g.GoodsTypeName,
           coalesce(st.q, 0), coalesce(st.a, 0), coalesce(so.q, 0), coalesce(so.a, 0)
    FROM goods g LEFT JOIN sold so ON so.GoodsNo = g.GoodsNo LEFT JOIN stock st ON st.GoodsNo = g.GoodsNo
    WHERE (pOutQuantity IS NULL OR coalesce(so.q, 0) < pOutQuantity)
      AND (pQuantity IS NULL OR coalesce(st.q, 0) > pQuantity)
    ORDER BY g.GoodsCode, g.GoodsNo
$$;
