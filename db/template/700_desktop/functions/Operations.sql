-- The business summary of the days p_Begin to p_End (both included) for the
-- shop p_Shop (empty: every shop), one row. Sales figures count the audited
-- sales delivery notes, red copies included (their lines and amounts are
-- negated), so a reversed note nets to nothing: HSaleQty the lines of
-- deliveries, HSaleOutQty those of return receipts, HSaleAmount deliveries
-- less returns. HCashAmount and HBankCardAmount: what audited client
-- receipts brought into the settlement accounts below the chart's 现金
-- (21120015) and 银行存款 (21120016). The till's figures stay 0 until the
-- front-desk sales tables exist.
CREATE FUNCTION Operations(p_Begin date, p_End date, p_Shop text)
RETURNS TABLE (ShopQty integer, QSaleQty numeric, QSaleAmount numeric, QSaleOutQty numeric, QCashAmount numeric,
               QCardAmount numeric, QBankCardAmount numeric, QOrtherAmount numeric, HSaleQty numeric,
               HSaleOutQty numeric, HSaleAmount numeric, HCashAmount numeric, HBankCardAmount numeric)
LANGUAGE sql STABLE AS $$
    WITH notes AS (
        SELECT a.OrderNo, a.InOutTypeNo, coalesce(a.Amount, 0) AS Amount FROM CKXSCheck a
        WHERE a.CheckFlag = 1 AND a.OrderDate >= p_Begin AND a.OrderDate < p_End + 1
    ), lines AS (
        -- Each note's lines through the key's index: hashing every line of
        -- the table by its citext key costs more than the period's notes.
        SELECT coalesce(sum(d.Quantity) FILTER (WHERE coalesce(n.InOutTypeNo, 1) <> 2), 0) AS SaleQty,
               coalesce(sum(d.Quantity) FILTER (WHERE n.InOutTypeNo = 2), 0) AS OutQty
        FROM notes n CROSS JOIN LATERAL (SELECT sum(l.Quantity) AS Quantity FROM CKXSCheckDetail l
                                         WHERE l.OrderNo = n.OrderNo) d
    ), receipts AS (
        SELECT o.TypeNo AS Chart,
               CASE r.PayType WHEN 1 THEN coalesce(r.Amount, 0) - coalesce(r.TAdjustAmount, 0)
                              WHEN 3 THEN 0 WHEN 4 THEN 0 ELSE coalesce(r.Amount, 0) END AS Money
        FROM XSReceive r
        JOIN JBAccountDetail a ON a.AccSubjectNo = r.RePayType
        JOIN JBAccountObj t ON t.TypeNo = a.TypeNo
        JOIN JBAccountObj o ON o.TypeNo IN ('21120015', '21120016') AND t.AutoCode LIKE o.AutoCode || '%'
        WHERE r.CheckFlag = 1 AND r.OrderDate >= p_Begin AND r.OrderDate < p_End + 1
    )
    SELECT (SELECT count(*) FROM QTShop s WHERE coalesce(p_Shop, '') = '' OR s.ShopNo = p_Shop)::integer,
           0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric,
           l.SaleQty, l.OutQty,
           (SELECT coalesce(sum(CASE WHEN n.InOutTypeNo = 2 THEN -n.Amount ELSE n.Amount END), 0) FROM notes n),
           (SELECT coalesce(sum(Money), 0) FROM receipts WHERE Chart = '21120015'),
           (SELECT coalesce(sum(Money), 0) FROM receipts WHERE Chart = '21120016')
    FROM lines l
$$;
