-- The payables (Sales 0) and receivables (Sales 1) ledgers. The balance is
-- what the partner owes net of advances: NeedPay - AdvanceAmount
-- (NeedRecive - AdvanceAmount). Every audited document that moves it is one
-- movement, red copies and generated documents included, so the ledger
-- closes on the balance the postings keep.

-- The partners a ledger shows: by exact code and name, a blank text asks
-- for nothing; null when neither asks (every partner).
CREATE FUNCTION PartnerLedgerKeys(pSales integer, pCode text, pName text) RETURNS citext[]
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN btrim(coalesce(pCode, '')) = '' AND btrim(coalesce(pName, '')) = '' THEN NULL
                WHEN coalesce(pSales, 0) = 0 THEN
        ARRAY(SELECT s.SupplierNo FROM JBSupplier s
              WHERE (btrim(coalesce(pCode, '')) = '' OR s.SupplierCode = btrim(pCode))
                AND (btrim(coalesce(pName, '')) = '' OR s.SupplierName = btrim(pName)))
    ELSE
        ARRAY(SELECT c.ClientNo FROM JBClient c
              WHERE (btrim(coalesce(pCode, '')) = '' OR c.ClientCode = btrim(pCode))
                AND (btrim(coalesce(pName, '')) = '' OR c.ClientName = btrim(pName)))
    END
$$;

-- What a payment or receipt of a type moves, as the postings do: 1 lowers
-- the open balance by the amount (the adjustment part of it), 2 raises the
-- advance, 3 lowers both, 4 raises both, 5 lowers the open balance.
CREATE FUNCTION PartnerPayMove(pPayType integer, pAmount numeric, pAdjust numeric,
                               OUT FK numeric, OUT YF numeric, OUT Adj numeric)
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE pPayType WHEN 1 THEN coalesce(pAmount, 0) - coalesce(pAdjust, 0)
                         WHEN 3 THEN coalesce(pAmount, 0) - coalesce(pAdjust, 0)
                         WHEN 4 THEN -coalesce(pAmount, 0)
                         WHEN 5 THEN coalesce(pAmount, 0) ELSE 0 END::numeric,
           CASE pPayType WHEN 2 THEN coalesce(pAmount, 0) WHEN 3 THEN -coalesce(pAmount, 0)
                         WHEN 4 THEN coalesce(pAmount, 0) ELSE 0 END::numeric,
           CASE WHEN pPayType IN (1, 3) THEN coalesce(pAdjust, 0) ELSE 0 END::numeric
$$;

-- The movements of the partners (null: all) before EndNext, one row per
-- document.
-- Kind (XTLedgerKind of ledger JH or XS): N1 a received (delivered) note,
-- N2 a returned one; F1 a bill the partner advanced, F2 one we advanced
-- (own expenses move nothing); P1..P5 a payment or receipt of that type. HK raises the balance by the notes, FY
-- by the bills; FK is the fall of the open balance less the adjustment, YF
-- the rise of the advance, Adj the adjustment. The movement of the
-- balance is HK + FY - FK - YF - Adj.
CREATE FUNCTION PartnerLedgerMoves(pSales integer, pPartners citext[], pEndNext timestamp)
RETURNS TABLE (PartnerNo citext, OrderDate timestamp, OrderNo citext, Kind text, HK numeric, FY numeric,
               FK numeric, YF numeric, Adj numeric)
LANGUAGE sql STABLE AS $$
    SELECT a.SupplierNo, a.OrderDate::timestamp, a.OrderNo, CASE WHEN a.InOutTypeNo = 2 THEN 'N2' ELSE 'N1' END,
           CASE WHEN a.InOutTypeNo = 2 THEN -coalesce(a.Amount, 0) ELSE coalesce(a.Amount, 0) END, 0, 0, 0, 0
    FROM CKJHCheck a
    WHERE pSales = 0 AND a.CheckFlag = 1 AND (pPartners IS NULL OR a.SupplierNo = ANY (pPartners)) AND a.OrderDate < pEndNext
    UNION ALL
    SELECT x.SupplierNo, x.OrderDate::timestamp, x.OrderNo, CASE WHEN x.ExpenseType = '对方垫付' THEN 'F1' ELSE 'F2' END,
           0, CASE WHEN x.ExpenseType = '对方垫付' THEN coalesce(x.Amount, 0) ELSE -coalesce(x.Amount, 0) END, 0, 0, 0
    FROM JHExpense x
    WHERE pSales = 0 AND x.CheckFlag = 1 AND x.ExpenseType IN ('对方垫付', '我方垫付')
      AND (pPartners IS NULL OR x.SupplierNo = ANY (pPartners)) AND x.OrderDate < pEndNext
    UNION ALL
    SELECT p.SupplierNo, p.OrderDate::timestamp, p.OrderNo, 'P' || coalesce(p.PayType, 0), 0, 0, m.FK, m.YF, m.Adj
    FROM JHPay p
    CROSS JOIN LATERAL PartnerPayMove(p.PayType, p.Amount, p.TAdjustAmount) m
    WHERE pSales = 0 AND p.CheckFlag = 1 AND (pPartners IS NULL OR p.SupplierNo = ANY (pPartners)) AND p.OrderDate < pEndNext
    UNION ALL
    SELECT a.ClientNo, a.OrderDate::timestamp, a.OrderNo, CASE WHEN a.InOutTypeNo = 2 THEN 'N2' ELSE 'N1' END,
           CASE WHEN a.InOutTypeNo = 2 THEN -coalesce(a.Amount, 0) ELSE coalesce(a.Amount, 0) END, 0, 0, 0, 0
    FROM CKXSCheck a
    WHERE pSales = 1 AND a.CheckFlag = 1 AND (pPartners IS NULL OR a.ClientNo = ANY (pPartners)) AND a.OrderDate < pEndNext
    UNION ALL
    SELECT x.ClientNo, x.OrderDate::timestamp, x.OrderNo, CASE WHEN x.ExpenseType = '对方垫付' THEN 'F1' ELSE 'F2' END,
           0, CASE WHEN x.ExpenseType = '我方垫付' THEN coalesce(x.Amount, 0) ELSE -coalesce(x.Amount, 0) END, 0, 0, 0
    FROM XSExpense x
    WHERE pSales = 1 AND x.CheckFlag = 1 AND x.ExpenseType IN ('对方垫付', '我方垫付')
      AND (pPartners IS NULL OR x.ClientNo = ANY (pPartners)) AND x.OrderDate < pEndNext
    UNION ALL
    SELECT p.ClientNo, p.OrderDate::timestamp, p.OrderNo, 'P' || coalesce(p.PayType, 0), 0, 0, m.FK, m.YF, m.Adj
    FROM XSReceive p
    CROSS JOIN LATERAL PartnerPayMove(p.PayType, p.Amount, p.TAdjustAmount) m
    WHERE pSales = 1 AND p.CheckFlag = 1 AND (pPartners IS NULL OR p.ClientNo = ANY (pPartners)) AND p.OrderDate < pEndNext
$$;

-- The partners chosen and their code, name and opening PreAmount.
CREATE FUNCTION PartnerLedgerPartners(pSales integer, pPartners citext[])
RETURNS TABLE (PartnerNo citext, PartnerCode citext, PartnerName citext, PreAmount numeric)
LANGUAGE sql STABLE AS $$
    SELECT s.SupplierNo, s.SupplierCode, s.SupplierName, coalesce(s.PreAmount, 0)::numeric
    FROM JBSupplier s WHERE pSales = 0 AND (pPartners IS NULL OR s.SupplierNo = ANY (pPartners))
    UNION ALL
    SELECT c.ClientNo, c.ClientCode, c.ClientName, coalesce(c.PreAmount, 0)::numeric
    FROM JBClient c WHERE pSales = 1 AND (pPartners IS NULL OR c.ClientNo = ANY (pPartners))
$$;

-- The detail: per partner with an opening or a movement of the period an
-- opening row (PreAmount and every movement before BeginDate), then the
-- period's documents by date and number, EnAmount the balance after each.
-- Each row carries its movement kind, the kind's caption in the build
-- asked for (Type) and the document's kind. No dates: no rows.
CREATE FUNCTION PartnerLedgerDetail(pSales integer, pBeginDate timestamp, pEndDate timestamp, pCode text,
                                    pName text, pEnglish integer)
RETURNS TABLE (PartnerNo citext, PartnerCode citext, PartnerName citext, OrderDate timestamp, OrderNO citext,
               Type citext, HKAmount numeric, FYAmount numeric, FKAmount numeric, YFAmount numeric,
               AdjustAmount numeric, EnAmount numeric, Kind citext, OrderKind citext)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    vPartners citext[];
BEGIN
    IF pBeginDate IS NULL OR pEndDate IS NULL THEN
        RETURN;
    END IF;
    vPartners := PartnerLedgerKeys(pSales, pCode, pName);
    -- Planned for each call's values: the filters decide the plan.
    RETURN QUERY EXECUTE '
    WITH m AS (
        SELECT * FROM PartnerLedgerMoves($1, $2, date_trunc(''day'', $4) + interval ''1 day'')),
    b AS (
        SELECT p.PartnerNo, p.PartnerCode, p.PartnerName,
               p.PreAmount + coalesce(sum(m.HK + m.FY - m.FK - m.YF - m.Adj) FILTER (WHERE m.OrderDate < $3), 0)
                   AS Be,
               coalesce(bool_or(m.OrderDate >= $3), false) AS Moved
        FROM PartnerLedgerPartners($1, $2) p
        LEFT JOIN m ON m.PartnerNo = p.PartnerNo
        GROUP BY p.PartnerNo, p.PartnerCode, p.PartnerName, p.PreAmount),
    r AS (
        SELECT b.PartnerNo, 0 AS Part, $3 AS OrderDate, NULL::citext AS OrderNo, ''BEGIN'' AS Kind,
               NULL::numeric AS HK, NULL::numeric AS FY, NULL::numeric AS FK, NULL::numeric AS YF,
               NULL::numeric AS Adj, b.Be AS Delta
        FROM b WHERE b.Be <> 0 OR b.Moved
        UNION ALL
        SELECT m.PartnerNo, 1, m.OrderDate, m.OrderNo, m.Kind, m.HK, m.FY, m.FK, m.YF, m.Adj,
               m.HK + m.FY - m.FK - m.YF - m.Adj
        FROM m WHERE m.OrderDate >= $3)
    SELECT b.PartnerNo, b.PartnerCode, b.PartnerName, r.OrderDate, r.OrderNo,
           CASE WHEN $5 = 0 THEN t.Caption ELSE t.CaptionE END, r.HK, r.FY, r.FK, r.YF, r.Adj,
           sum(r.Delta) OVER (PARTITION BY r.PartnerNo ORDER BY r.Part, r.OrderDate, r.OrderNo
                              ROWS UNBOUNDED PRECEDING),
           r.Kind::citext, t.OrderKind
    FROM r JOIN b ON b.PartnerNo = r.PartnerNo
    LEFT JOIN XTLedgerKind t ON t.Ledger = CASE WHEN $1 = 0 THEN ''JH'' ELSE ''XS'' END AND t.MoveKind = r.Kind
    ORDER BY b.PartnerCode, b.PartnerNo, r.Part, r.OrderDate, r.OrderNo'
    USING pSales, vPartners, pBeginDate, pEndDate, coalesce(pEnglish, 0);
END
$$;

-- The total: per partner with an opening or a movement of the period its
-- opening BeAmount, the period's sums and the balance EnAmount at the end.
CREATE FUNCTION PartnerLedgerTotal(pSales integer, pBeginDate timestamp, pEndDate timestamp, pCode text,
                                   pName text)
RETURNS TABLE (PartnerNo citext, PartnerCode citext, PartnerName citext, BeAmount numeric, HKAmount numeric,
               FYAmount numeric, FKAmount numeric, YFAmount numeric, AdjustAmount numeric, EnAmount numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    vPartners citext[];
BEGIN
    IF pBeginDate IS NULL OR pEndDate IS NULL THEN
        RETURN;
    END IF;
    vPartners := PartnerLedgerKeys(pSales, pCode, pName);
    -- Planned for each call's values: the filters decide the plan.
    RETURN QUERY EXECUTE '
    WITH m AS (
        SELECT * FROM PartnerLedgerMoves($1, $2, date_trunc(''day'', $4) + interval ''1 day'')),
    s AS (
        SELECT m.PartnerNo,
               sum(m.HK + m.FY - m.FK - m.YF - m.Adj) FILTER (WHERE m.OrderDate < $3) AS Before,
               sum(m.HK) FILTER (WHERE m.OrderDate >= $3) AS HK,
               sum(m.FY) FILTER (WHERE m.OrderDate >= $3) AS FY,
               sum(m.FK) FILTER (WHERE m.OrderDate >= $3) AS FK,
               sum(m.YF) FILTER (WHERE m.OrderDate >= $3) AS YF,
               sum(m.Adj) FILTER (WHERE m.OrderDate >= $3) AS Adj,
               bool_or(m.OrderDate >= $3) AS Moved
        FROM m GROUP BY m.PartnerNo),
    t AS (
        SELECT p.PartnerNo, p.PartnerCode, p.PartnerName, p.PreAmount + coalesce(s.Before, 0) AS Be,
               coalesce(s.HK, 0) AS HK, coalesce(s.FY, 0) AS FY, coalesce(s.FK, 0) AS FK, coalesce(s.YF, 0) AS YF,
               coalesce(s.Adj, 0) AS Adj, coalesce(s.Moved, false) AS Moved
        FROM PartnerLedgerPartners($1, $2) p
        LEFT JOIN s ON s.PartnerNo = p.PartnerNo)
    SELECT t.PartnerNo, t.PartnerCode, t.PartnerName, t.Be, t.HK, t.FY, t.FK, t.YF, t.Adj,
           t.Be + t.HK + t.FY - t.FK - t.YF - t.Adj
    FROM t WHERE t.Be <> 0 OR t.Moved
    ORDER BY t.PartnerCode COLLATE "zh-x-icu", t.PartnerNo'
    USING pSales, vPartners, pBeginDate, pEndDate;
END
$$;

-- The four ledgers under their own column names.
CREATE FUNCTION QryPayDetail(BeginDate timestamp, EndDate timestamp, SupplierCode text, SupplierName text,
                             English integer DEFAULT 0)
RETURNS TABLE (SupplierNo citext, SupplierCode citext, SupplierName citext, OrderDate timestamp, OrderNO citext,
               Type citext, HKAmount numeric, FYAmount numeric, FKAmount numeric, YFAmount numeric,
               AdjustAmount numeric, EnAmount numeric, Kind citext,
               OrderKind citext)
LANGUAGE sql STABLE AS $$
    SELECT * FROM PartnerLedgerDetail(0, $1, $2, $3, $4, $5)
$$;

CREATE FUNCTION QryPayTotal(BeginDate timestamp, EndDate timestamp, SupplierCode text, SupplierName text)
RETURNS TABLE (SupplierNo citext, SupplierCode citext, SupplierName citext, BeAmount numeric, HKAmount numeric,
               FYAmount numeric, FKAmount numeric, YFAmount numeric, AdjustAmount numeric, EnAmount numeric)
LANGUAGE sql STABLE AS $$
    SELECT * FROM PartnerLedgerTotal(0, $1, $2, $3, $4)
$$;

CREATE FUNCTION QryRecDetail(BeginDate timestamp, EndDate timestamp, ClientCode text, ClientName text,
                             English integer DEFAULT 0)
RETURNS TABLE (ClientNo citext, ClientCode citext, ClientName citext, OrderDate timestamp, OrderNO citext,
               Type citext, HKAmount numeric, FYAmount numeric, SKAmount numeric, YSAmount numeric,
               AdjustAmount numeric, EnAmount numeric, Kind citext,
               OrderKind citext)
LANGUAGE sql STABLE AS $$
    SELECT * FROM PartnerLedgerDetail(1, $1, $2, $3, $4, $5)
$$;

CREATE FUNCTION QryRecTotal(BeginDate timestamp, EndDate timestamp, ClientCode text, ClientName text)
RETURNS TABLE (ClientNo citext, ClientCode citext, ClientName citext, BeAmount numeric, HKAmount numeric,
               FYAmount numeric, SKAmount numeric, YSAmount numeric, AdjustAmount numeric, EnAmount numeric)
LANGUAGE sql STABLE AS $$
    SELECT * FROM PartnerLedgerTotal(1, $1, $2, $3, $4)
$$;

-- The price analysis of purchases (Sales 0) or sales (1): per goods the
-- audited, unreversed, non-red received (delivered) note lines of the days
-- BeginDate to EndDate: times, base quantity, ex-tax amount, lowest,
-- highest, weighted average and last price (by date, number, line) with
-- its partner. Goods by code and name containing the texts. No dates: no
-- rows.
CREATE FUNCTION QryPriceAnalysis(pSales integer, pBeginDate timestamp, pEndDate timestamp, pGoodsCode text,
                                 pGoodsName text)
RETURNS TABLE (GoodsNo citext, GoodsCode citext, GoodsName citext, Model citext, BaseUnit citext, Times bigint,
               Quantity numeric, Amount numeric, MinPrice numeric, MaxPrice numeric, AvgPrice numeric,
               LastPrice numeric, LastDate timestamp, PartnerName citext)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    vGoods citext[];
    vAll boolean := btrim(coalesce(pGoodsCode, '')) = '' AND btrim(coalesce(pGoodsName, '')) = '';
    vEndNext timestamp := date_trunc('day', pEndDate) + interval '1 day';
BEGIN
    IF pBeginDate IS NULL OR pEndDate IS NULL THEN
        RETURN;
    END IF;
    IF NOT vAll THEN
        vGoods := (CKLedgerKeys(NULL, btrim(pGoodsCode), btrim(pGoodsName), NULL, NULL, NULL, NULL)).Goods;
    END IF;
    -- Planned for each call's values: the filters decide the plan.
    RETURN QUERY EXECUTE '
    WITH l AS (
        SELECT d.GoodsNo, a.OrderDate, a.OrderNo, d.SerialNo, d.Quantity, coalesce(d.BuyAmount, 0) AS Net,
               a.SupplierNo AS PartnerNo
        FROM CKJHCheck a JOIN CKJHCheckDetail d ON d.OrderNo = a.OrderNo
        WHERE $1 = 0 AND a.CheckFlag = 1 AND coalesce(a.RedFlag, 0) = 0 AND coalesce(a.HasRed, 0) = 0
          AND coalesce(a.InOutTypeNo, 1) = 1 AND a.OrderDate >= $4 AND a.OrderDate < $5
          AND ($3 OR d.GoodsNo = ANY ($2)) AND coalesce(d.Quantity, 0) <> 0
        UNION ALL
        SELECT d.GoodsNo, a.OrderDate, a.OrderNo, d.SerialNo, d.Quantity, coalesce(d.SaleAmount, 0), a.ClientNo
        FROM CKXSCheck a JOIN CKXSCheckDetail d ON d.OrderNo = a.OrderNo
        WHERE $1 = 1 AND a.CheckFlag = 1 AND coalesce(a.RedFlag, 0) = 0 AND coalesce(a.HasRed, 0) = 0
          AND coalesce(a.InOutTypeNo, 1) = 1 AND a.OrderDate >= $4 AND a.OrderDate < $5
          AND ($3 OR d.GoodsNo = ANY ($2)) AND coalesce(d.Quantity, 0) <> 0),
    s AS (
        SELECT l.GoodsNo, count(*) AS Times, sum(l.Quantity) AS Quantity, sum(l.Net) AS Amount,
               min(l.Net / l.Quantity) AS MinPrice, max(l.Net / l.Quantity) AS MaxPrice,
               (array_agg(l.Net / l.Quantity ORDER BY l.OrderDate DESC, l.OrderNo DESC, l.SerialNo DESC))[1] AS LastPrice,
               max(l.OrderDate) AS LastDate,
               (array_agg(l.PartnerNo ORDER BY l.OrderDate DESC, l.OrderNo DESC, l.SerialNo DESC))[1] AS LastPartner
        FROM l GROUP BY l.GoodsNo)
    SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, s.Times, s.Quantity, s.Amount,
           round(s.MinPrice, 6), round(s.MaxPrice, 6),
           CASE WHEN s.Quantity <> 0 THEN round(s.Amount / s.Quantity, 6) END, round(s.LastPrice, 6),
           s.LastDate::timestamp, coalesce(sp.SupplierName, cl.ClientName)
    FROM s JOIN JBGoods g ON g.GoodsNo = s.GoodsNo
    LEFT JOIN JBSupplier sp ON $1 = 0 AND sp.SupplierNo = s.LastPartner
    LEFT JOIN JBClient cl ON $1 = 1 AND cl.ClientNo = s.LastPartner
    ORDER BY g.GoodsCode, g.GoodsNo'
    USING pSales, vGoods, vAll, pBeginDate, vEndNext;
END
$$;
