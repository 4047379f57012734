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
-- CWBankOut, CWBankIn. The kind is told by its bytes: the kinds are the
-- view's own words, no citext comparison each.
CREATE FUNCTION AccountLedgerMoves(pAccounts citext[], pFrom timestamp, pTo timestamp)
RETURNS TABLE (AccSubjectNo citext, OrderDate timestamp, OrderNo citext, SerialNo integer, Kind text,
               InAmount numeric, OutAmount numeric)
LANGUAGE sql STABLE AS $$
    SELECT m.AccSubjectNo, m.OrderDate::timestamp, m.OrderNo, m.SerialNo,
           CASE WHEN CAST(m.OrderKind AS text) = 'CWBank' THEN CASE m.Side WHEN 1 THEN 'CWBankOut' ELSE 'CWBankIn' END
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
-- The movements before the period are summed inside each document table:
-- per kind of document the ledger shows (XTLedgerKind), the one branch of
-- V_AccountMove of that kind (the others stopped before they read a row),
-- in the one pass that reads its rows, by their account key as spelled (a
-- handful of groups, hashed; the audit flag a filter of the sums, so a table
-- never analyzed is not guessed to give a few rows to sort): no row of a
-- year passes through the union to be summed there. Only the sums are
-- matched to the accounts. The period's rows are read by date; a row's account is the
-- place of its lowered key (KeyText, as citext compares) among the chosen
-- accounts', whatever the join estimates say. The rows are sorted once for
-- both the balance and the order (numbers by their lowered bytes, the
-- order citext gives them). One statement the caller's query takes in
-- whole: no rows copied through a function's result, and no dates: no
-- rows.
CREATE FUNCTION QryAccountDetail(pBeginDate timestamp, pEndDate timestamp, pCode text, pName text,
                                 pEnglish integer DEFAULT 0)
RETURNS TABLE (AccSubjectNo citext, AccSubjectCode citext, AccSubjectName citext, OrderDate timestamp, Type citext,
               OrderNo citext, NowInAmount numeric, NowOutAmount numeric, EndAmount numeric, Kind citext,
               OrderKind citext)
LANGUAGE sql STABLE AS $$
    WITH a AS MATERIALIZED (
        SELECT a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, coalesce(a.BeginAmount, 0) AS BeginAmount,
               KeyText(CAST(a.AccSubjectNo AS text)) AS Key,
               row_number() OVER (ORDER BY a.AccSubjectCode COLLATE "zh-x-icu", a.AccSubjectNo) AS Place
        FROM JBAccountDetail a, AccountLedgerKeys(pCode, pName) c (Keys)
        WHERE pBeginDate IS NOT NULL AND pEndDate IS NOT NULL AND (c.Keys IS NULL OR a.AccSubjectNo = ANY (c.Keys))),
    p AS MATERIALIZED (
        SELECT array_agg(a.Key ORDER BY a.Place) AS Keys FROM a),
    o AS (
        SELECT s.Spelling, s.Delta
        FROM (SELECT DISTINCT l.OrderKind FROM XTLedgerKind l WHERE l.Ledger = 'CW' AND l.OrderKind IS NOT NULL) k
        CROSS JOIN LATERAL (
            SELECT CAST(m.AccSubjectNo AS text) AS Spelling, sum(m.Delta) FILTER (WHERE m.CheckFlag = 1) AS Delta
            FROM V_AccountMove m WHERE m.OrderKind = k.OrderKind AND m.OrderDate < pBeginDate GROUP BY 1) s),
    b AS MATERIALIZED (
        SELECT a.Place, a.BeginAmount + coalesce(s.Delta, 0) AS Be
        FROM a LEFT JOIN (SELECT array_position(p.Keys, KeyText(o.Spelling)) AS Place, sum(o.Delta) AS Delta
                          FROM o, p GROUP BY 1) s ON s.Place = a.Place),
    m AS MATERIALIZED (
        SELECT array_position(p.Keys, KeyText(CAST(m.AccSubjectNo AS text))) AS Place, m.OrderDate, m.OrderNo,
               m.SerialNo, m.Kind, m.InAmount, m.OutAmount
        FROM AccountLedgerMoves(NULL, pBeginDate, date_trunc('day', pEndDate) + interval '1 day') m, p
        WHERE KeyText(CAST(m.AccSubjectNo AS text)) = ANY (p.Keys)),
    r AS (
        SELECT b.Place, 0 AS Part, pBeginDate AS OrderDate, NULL::citext AS OrderNo, 0 AS SerialNo,
               'BEGIN'::text AS Kind, NULL::numeric AS InAmount, NULL::numeric AS OutAmount, b.Be AS Delta
        FROM b
        WHERE b.Be <> 0 OR EXISTS (SELECT 1 FROM m WHERE m.Place = b.Place)
        UNION ALL
        SELECT m.Place, 1, m.OrderDate, m.OrderNo, m.SerialNo, m.Kind, m.InAmount, m.OutAmount,
               m.InAmount - m.OutAmount
        FROM m),
    k AS MATERIALIZED (
        SELECT CAST(k.MoveKind AS text) AS MoveKind, k.Caption, k.CaptionE, k.OrderKind FROM XTLedgerKind k
        WHERE k.Ledger = 'CW')
    SELECT a.AccSubjectNo, a.AccSubjectCode, a.AccSubjectName, r.OrderDate,
           CASE WHEN coalesce(pEnglish, 0) = 0 THEN t.Caption ELSE t.CaptionE END, r.OrderNo, r.InAmount, r.OutAmount,
           sum(r.Delta) OVER (PARTITION BY r.Place ORDER BY r.Part, r.OrderDate, KeyText(CAST(r.OrderNo AS text)),
                                                            r.SerialNo, r.Kind COLLATE "C"
                              ROWS UNBOUNDED PRECEDING),
           r.Kind::citext, t.OrderKind
    FROM r JOIN a ON a.Place = r.Place
    LEFT JOIN k t ON t.MoveKind = r.Kind
    ORDER BY r.Place, r.Part, r.OrderDate, KeyText(CAST(r.OrderNo AS text)), r.SerialNo, r.Kind COLLATE "C"
$$;

-- The total: per account with an opening or a movement of the period its
-- opening BeginAmount, the period's receipts and payments and the balance
-- EndAmount at the end, from one pass over the movements up to its end.
-- Sums are hashed, never sorted: the audit flag filters the movements, and
-- tables never analyzed then give estimates of a few rows, for which the
-- planner sorts and spills 100,000 movements to disk (and the sort
-- forbidden, JIT would compile for the penalty's cost).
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
