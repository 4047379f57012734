-- The rows the finance queries read. Other expense and other income lines
-- with their account, department and salesman; the expense and income
-- lines of every expense document by item; the movements of the
-- settlement accounts.

-- Other expense (OrderKind CWExpense) and other income (CWInCome) lines of
-- every saved document; a red copy's amounts are negative.
CREATE VIEW V_CWDocumentLine AS
SELECT a.OrderKind, a.OrderNo, a.OrderDate, a.RePayType, ac.AccSubjectCode, ac.AccSubjectName, dp.DepartmentName,
       em.EmployeeName, a.Operator, coalesce(a.CheckFlag, 0) AS CheckFlag, coalesce(a.RedFlag, 0) AS RedFlag,
       coalesce(a.HasRed, 0) AS HasRed, a.Memo, d.SerialNo, d.ExpenseNo, d.ExpenseCode, d.ExpenseName,
       coalesce(d.Amount, 0) AS Amount, d.Memo AS LineMemo
FROM (SELECT 'CWExpense'::citext AS OrderKind, OrderNo, OrderDate, RePayType, DepartmentNo, EmployeeNo,
             Operator, CheckFlag, RedFlag, HasRed, Memo
      FROM CWExpense
      UNION ALL
      SELECT 'CWInCome', OrderNo, OrderDate, RePayType, DepartmentNo, EmployeeNo, Operator, CheckFlag, RedFlag,
             HasRed, Memo
      FROM CWInCome) a
JOIN (SELECT 'CWExpense'::citext AS OrderKind, OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount, Memo
      FROM CWExpenseDetail
      UNION ALL
      SELECT 'CWInCome', OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount, Memo
      FROM CWInComeDetail) d ON d.OrderKind = a.OrderKind AND d.OrderNo = a.OrderNo
LEFT JOIN JBAccountDetail ac ON ac.AccSubjectNo = a.RePayType
LEFT JOIN JBDepartMent dp ON dp.DepartmentNo = a.DepartmentNo
LEFT JOIN JBEmployee em ON em.EmployeeNo = a.EmployeeNo;

-- The caption of an expense document by its kind, Chinese or English.
CREATE FUNCTION ExpenseBillTypeName(OrderKind citext, English integer) RETURNS citext
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN coalesce(English, 0) = 0 THEN k.Caption ELSE k.CaptionE END FROM XTOrderKind k
    WHERE k.OrderKind = ExpenseBillTypeName.OrderKind
$$;

-- Expense lines of the purchase and sales expense bills and the other
-- expenses, and the lines of the other income (Income 1), with the
-- partner of a bill; OrderKind names the table.
CREATE VIEW V_ExpenseItemLine AS
SELECT 'JHExpense'::citext AS OrderKind, 0 AS Income, a.OrderNo, a.OrderDate, s.SupplierName AS PartnerName,
       dp.DepartmentName, em.EmployeeName, a.Operator, coalesce(a.CheckFlag, 0) AS CheckFlag, a.Memo, d.SerialNo,
       d.ExpenseNo, d.ExpenseCode, d.ExpenseName, coalesce(d.Amount, 0) AS Amount
FROM JHExpense a
JOIN JHExpenseDetail d ON d.OrderNo = a.OrderNo
LEFT JOIN JBSupplier s ON s.SupplierNo = a.SupplierNo
LEFT JOIN JBDepartMent dp ON dp.DepartmentNo = a.DepartmentNo
LEFT JOIN JBEmployee em ON em.EmployeeNo = a.EmployeeNo
UNION ALL
SELECT 'XSExpense', 0, a.OrderNo, a.OrderDate, c.ClientName, dp.DepartmentName, em.EmployeeName, a.Operator,
       coalesce(a.CheckFlag, 0), a.Memo, d.SerialNo, d.ExpenseNo, d.ExpenseCode, d.ExpenseName, coalesce(d.Amount, 0)
FROM XSExpense a
JOIN XSExpenseDetail d ON d.OrderNo = a.OrderNo
LEFT JOIN JBClient c ON c.ClientNo = a.ClientNo
LEFT JOIN JBDepartMent dp ON dp.DepartmentNo = a.DepartmentNo
LEFT JOIN JBEmployee em ON em.EmployeeNo = a.EmployeeNo
UNION ALL
SELECT l.OrderKind, CASE l.OrderKind WHEN 'CWInCome' THEN 1 ELSE 0 END, l.OrderNo, l.OrderDate, NULL::citext,
       l.DepartmentName, l.EmployeeName, l.Operator, l.CheckFlag, l.Memo, l.SerialNo, l.ExpenseNo, l.ExpenseCode,
       l.ExpenseName, l.Amount
FROM V_CWDocumentLine l;

-- The settlement accounts a ledger shows: code containing the code text,
-- name equal to the name text; a blank text asks for nothing. Null when
-- neither asks (every account).
CREATE FUNCTION AccountLedgerKeys(pCode text, pName text) RETURNS citext[]
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN btrim(coalesce(pCode, '')) = '' AND btrim(coalesce(pName, '')) = '' THEN NULL ELSE
        ARRAY(SELECT a.AccSubjectNo FROM JBAccountDetail a
              WHERE (btrim(coalesce(pCode, '')) = '' OR strpos(a.AccSubjectCode, CAST(btrim(pCode) AS citext)) > 0)
                AND (btrim(coalesce(pName, '')) = '' OR a.AccSubjectName = CAST(btrim(pName) AS citext)))
    END
$$;

-- The movements of the accounts (null: every one) dated from pFrom (null:
-- from the start) to before pTo, one row per audited document line that
-- moves one (V_AccountMove). Kind: JHPay, XSReceive, CWExpense, CWInCome,
-- CWBankOut, CWBankIn.
CREATE FUNCTION AccountLedgerMoves(pAccounts citext[], pFrom timestamp, pTo timestamp)
RETURNS TABLE (AccSubjectNo citext, OrderDate timestamp, OrderNo citext, SerialNo integer, Kind text,
               InAmount numeric, OutAmount numeric)
LANGUAGE sql STABLE AS $$
    SELECT m.AccSubjectNo, m.OrderDate::timestamp, m.OrderNo, m.SerialNo,
           CASE WHEN m.OrderKind = 'CWBank' THEN CASE m.Side WHEN 1 THEN 'CWBankOut' ELSE 'CWBankIn' END
                ELSE m.OrderKind::text END,
           CASE m.Side WHEN 2 THEN m.Delta ELSE 0 END::numeric, CASE m.Side WHEN 1 THEN -m.Delta ELSE 0 END::numeric
    FROM V_AccountMove m
    WHERE m.CheckFlag = 1 AND (pAccounts IS NULL OR m.AccSubjectNo = ANY (pAccounts))
      AND (pFrom IS NULL OR m.OrderDate >= pFrom) AND m.OrderDate < pTo
$$;

-- The accounts chosen (null: every one) with, from one pass over their
-- movements before pEndNext: the opening balance at pBeginDate (BeginAmount
-- and every movement before), the receipts and payments of the days from
-- pBeginDate and whether those days move them. The movements are summed by
-- their account key as spelled, byte by byte (a cheap hash, a handful of
-- groups), and only those sums are matched to the accounts case-blind; a
-- choice of accounts keeps the movements whose key lowers as one of theirs
-- (KeyText, cheaper than citext's equality for each movement).
CREATE FUNCTION AccountLedgerTotals(pAccounts citext[], pBeginDate timestamp, pEndNext timestamp)
RETURNS TABLE (AccSubjectNo citext, AccSubjectCode citext, AccSubjectName citext, Be numeric, InAmount numeric,
               OutAmount numeric, Moved boolean)
LANGUAGE sql STABLE AS $$
    SELECT a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, coalesce(a.BeginAmount, 0) + coalesce(sum(s.Before), 0),
           coalesce(sum(s.InAmount), 0), coalesce(-sum(s.OutAmount), 0), coalesce(bool_or(s.Moved), false)
    FROM JBAccountDetail a
    LEFT JOIN (SELECT CAST(m.AccSubjectNo AS text) AS Spelling,
                      sum(m.Delta) FILTER (WHERE m.OrderDate < pBeginDate) AS Before,
                      sum(m.Delta) FILTER (WHERE m.Side = 2 AND m.OrderDate >= pBeginDate) AS InAmount,
                      sum(m.Delta) FILTER (WHERE m.Side = 1 AND m.OrderDate >= pBeginDate) AS OutAmount,
                      bool_or(m.OrderDate >= pBeginDate) AS Moved
               FROM V_AccountMove m
               WHERE m.CheckFlag = 1 AND m.OrderDate < pEndNext
                 AND (pAccounts IS NULL OR KeyText(CAST(m.AccSubjectNo AS text))
                                           = ANY (ARRAY(SELECT KeyText(CAST(k AS text)) FROM unnest(pAccounts) k)))
               GROUP BY 1) s
        ON CAST(s.Spelling AS citext) = a.AccSubjectNo
    WHERE pAccounts IS NULL OR a.AccSubjectNo = ANY (pAccounts)
    GROUP BY a.AccSubjectNo
$$;

-- The cash-and-bank ledger detail: per account with an opening or a
-- movement of the period its opening row first, then the period's
-- movements by date, number and line, EndAmount the balance after each.
-- Each row carries its movement kind (XTLedgerKind of ledger CW), the
-- kind's caption in the build asked for (Type) and the document's kind.
-- The movements before the period are read once, for the openings; those
-- of the period once, for the rows, sorted once for both the balance and
-- the order (numbers by their lowered bytes, the order citext gives them).
-- Sums are hashed, never sorted: unanalyzed tables give estimates of a few
-- rows, for which the planner sorts and spills 100,000 movements to disk
-- (and the sort forbidden, JIT would compile for the penalty's cost). No
-- dates: no rows.
CREATE FUNCTION QryAccountDetail(pBeginDate timestamp, pEndDate timestamp, pCode text, pName text,
                                 pEnglish integer DEFAULT 0)
RETURNS TABLE (AccSubjectNo citext, AccSubjectCode citext, AccSubjectName citext, OrderDate timestamp, Type citext,
               OrderNo citext, NowInAmount numeric, NowOutAmount numeric, EndAmount numeric, Kind citext,
               OrderKind citext)
LANGUAGE plpgsql STABLE SET enable_sort = off SET jit = off AS $$
DECLARE
    vAccounts citext[];
    vEndNext timestamp;
BEGIN
    IF pBeginDate IS NULL OR pEndDate IS NULL THEN
        RETURN;
    END IF;
    vAccounts := AccountLedgerKeys(pCode, pName);
    vEndNext := date_trunc('day', pEndDate) + interval '1 day';
    -- Planned for each call's values: the filters decide the plan.
    RETURN QUERY EXECUTE '
    WITH m AS MATERIALIZED (
        SELECT * FROM AccountLedgerMoves($1, $2, $3)),
    b AS MATERIALIZED (
        SELECT o.AccSubjectNo, o.AccSubjectCode, o.AccSubjectName, o.Be,
               row_number() OVER (ORDER BY o.AccSubjectCode COLLATE "zh-x-icu", o.AccSubjectNo) AS Place
        FROM AccountLedgerTotals($1, $2, $2) o
        WHERE o.Be <> 0 OR EXISTS (SELECT 1 FROM m WHERE m.AccSubjectNo = o.AccSubjectNo)),
    r AS (
        SELECT b.AccSubjectNo, 0 AS Part, $2 AS OrderDate, NULL::citext AS OrderNo, 0 AS SerialNo,
               ''BEGIN''::text AS Kind, NULL::numeric AS InAmount, NULL::numeric AS OutAmount, b.Be AS Delta
        FROM b
        UNION ALL
        SELECT m.AccSubjectNo, 1, m.OrderDate, m.OrderNo, m.SerialNo, m.Kind, m.InAmount, m.OutAmount,
               m.InAmount - m.OutAmount
        FROM m),
    k AS MATERIALIZED (
        SELECT CAST(k.MoveKind AS text) AS MoveKind, k.Caption, k.CaptionE, k.OrderKind FROM XTLedgerKind k
        WHERE k.Ledger = ''CW'')
    SELECT b.AccSubjectNo, b.AccSubjectCode, b.AccSubjectName, r.OrderDate,
           CASE WHEN $4 = 0 THEN t.Caption ELSE t.CaptionE END, r.OrderNo, r.InAmount, r.OutAmount,
           sum(r.Delta) OVER (PARTITION BY b.Place ORDER BY r.Part, r.OrderDate, KeyText(CAST(r.OrderNo AS text)),
                                                            r.SerialNo, r.Kind COLLATE "C"
                              ROWS UNBOUNDED PRECEDING),
           r.Kind::citext, t.OrderKind
    FROM r JOIN b ON b.AccSubjectNo = r.AccSubjectNo
    LEFT JOIN k t ON t.MoveKind = r.Kind
    ORDER BY b.Place, r.Part, r.OrderDate, KeyText(CAST(r.OrderNo AS text)), r.SerialNo, r.Kind COLLATE "C"'
    USING vAccounts, pBeginDate, vEndNext, coalesce(pEnglish, 0);
END
$$;

-- The total: per account with an opening or a movement of the period its
-- opening BeginAmount, the period's receipts and payments and the balance
-- EndAmount at the end, from one pass over the movements up to its end.
-- Planned as the detail is (sums hashed, no JIT).
CREATE FUNCTION QryAccountTotal(pBeginDate timestamp, pEndDate timestamp, pCode text, pName text)
RETURNS TABLE (AccSubjectNo citext, AccSubjectCode citext, AccSubjectName citext, BeginAmount numeric,
               NowInAmount numeric, NowOutAmount numeric, EndAmount numeric)
LANGUAGE plpgsql STABLE SET enable_sort = off SET jit = off AS $$
DECLARE
    vAccounts citext[];
    vEndNext timestamp;
BEGIN
    IF pBeginDate IS NULL OR pEndDate IS NULL THEN
        RETURN;
    END IF;
    vAccounts := AccountLedgerKeys(pCode, pName);
    vEndNext := date_trunc('day', pEndDate) + interval '1 day';
    RETURN QUERY EXECUTE '
    SELECT t.AccSubjectNo, t.AccSubjectCode, t.AccSubjectName, t.Be, t.InAmount, t.OutAmount,
           t.Be + t.InAmount - t.OutAmount
    FROM AccountLedgerTotals($1, $2, $3) t
    WHERE t.Be <> 0 OR t.Moved
    ORDER BY t.AccSubjectCode COLLATE "zh-x-icu", t.AccSubjectNo'
    USING vAccounts, pBeginDate, vEndNext;
END
$$;
