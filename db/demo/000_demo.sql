-- Demo books: a small trading company a month into its year. Master data
-- and documents go in unaudited; the documents listed in DemoAudit are then
-- audited in that order (date order) by the program's own postings, so the
-- balances come from the postings. Dates count back from the day the set is
-- created. The helpers live in pg_temp and end with the session.
CREATE TABLE DemoAudit (Seq serial PRIMARY KEY, TableName text NOT NULL, OrderNo text NOT NULL);

-- The day n days back. A document's date is a day, as the program stores
-- the dates it takes (and the audits the days they run on).
CREATE FUNCTION pg_temp.d(n integer) RETURNS timestamp(3) LANGUAGE sql AS
$$ SELECT (current_date - n)::timestamp $$;

-- An EAN-13 code: twelve digits and their check digit.
CREATE FUNCTION pg_temp.ean13(digits text) RETURNS text LANGUAGE sql AS
$$ SELECT digits || (10 - sum(substr(digits, i, 1)::integer * CASE i % 2 WHEN 0 THEN 3 ELSE 1 END) % 10) % 10
   FROM generate_series(1, 12) AS i $$;

-- Document number k of bill BillName on day n: prefix, date, daily counter.
CREATE FUNCTION pg_temp.no(bill text, n integer, k integer) RETURNS text LANGUAGE sql AS
$$ SELECT (SELECT PreNo FROM JBBill WHERE BillName = bill) || to_char(current_date - n, 'YYYYMMDD') || '-'
          || lpad(k::text, 4, '0') $$;

CREATE FUNCTION pg_temp.goods(code text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE g text;
BEGIN
    SELECT GoodsNo INTO g FROM JBGoods WHERE GoodsCode = code;
    IF g IS NULL THEN RAISE EXCEPTION 'demo: no goods %', code; END IF;
    RETURN g;
END $$;

-- What an audit generates (the delivery of a settled order, the payment of
-- a note) is numbered on the audited document's day, after the numbers the
-- script gave that day: the program runs this before each audit.
CREATE FUNCTION pg_temp.demo_bill_day(day date) RETURNS void LANGUAGE plpgsql AS $$
DECLARE b record; line integer;
BEGIN
    PERFORM set_config('halvanta.bill_day', to_char(day, 'YYYY-MM-DD'), true);
    FOR b IN SELECT BillName, PreNo, to_regclass(BillName) AS tbl FROM JBBill WHERE to_regclass(BillName) IS NOT NULL LOOP
        EXECUTE format('SELECT max(CAST(substring(OrderNo FROM ''-([0-9]+)$'') AS integer)) FROM %s '
                       'WHERE OrderNo LIKE $1', b.tbl)
            INTO line USING b.PreNo || to_char(day, 'YYYYMMDD') || '-%';
        UPDATE JBBill SET BillDate = day, BillLine = coalesce(line, 0) WHERE BillName = b.BillName;
    END LOOP;
END $$;

CREATE FUNCTION pg_temp.queue(tbl text, no text) RETURNS void LANGUAGE sql AS
$$ INSERT INTO DemoAudit (TableName, OrderNo) VALUES (tbl, no) $$;

-- A purchase or sales order or return. lines: 'code:qty:price,...'; a
-- return names its order in src and takes each line's order line by goods.
CREATE FUNCTION pg_temp.trade(tbl text, n integer, k integer, partner text, store text, settle integer,
                              account text, pre numeric, emp text, lines text, src text DEFAULT NULL,
                              audit boolean DEFAULT true) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    sales boolean := tbl IN ('XSOrder', 'XSReOrder');
    ret boolean := tbl IN ('JHReOrder', 'XSReOrder');
    no text := pg_temp.no(tbl, n, k);
    amt text := CASE WHEN sales THEN 'SaleAmount' ELSE 'BuyAmount' END;
    item text; part text[]; g text; serial integer := 0; src_serial integer;
BEGIN
    EXECUTE format('INSERT INTO %s (OrderNo, OrderDate, Operator, %s, StoreNo, DepartmentNo, EmployeeNo, '
                   'SettleTypeFlag, PreAmount, RePayType, Discount, TaxRate, Memo) '
                   'SELECT $1, $2, $3, $4, $5, e.DepartmentNo, e.EmployeeNo, $6, $7, $8, 100, 0, NULL '
                   'FROM JBEmployee e WHERE e.EmployeeCode = $9',
                   tbl, CASE WHEN sales THEN 'ClientNo' ELSE 'SupplierNo' END)
        USING no, pg_temp.d(n), CASE WHEN sales THEN '销售员' ELSE '采购员' END, partner, store, settle, pre,
              account, emp;
    IF ret THEN
        EXECUTE format('UPDATE %s SET ReturnOrderNo = $1 WHERE OrderNo = $2', tbl) USING src, no;
    END IF;
    FOREACH item IN ARRAY string_to_array(lines, ',') LOOP
        part := string_to_array(item, ':');
        g := pg_temp.goods(part[1]);
        serial := serial + 1;
        EXECUTE format('INSERT INTO %s (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, MixUnit, UnitRate, '
                       'UnitPrice, UnitQuantity, OrigPrice, DisCount, Price, %s, TaxRate, TaxAmount, Amount) '
                       'SELECT $1, $2, GoodsNo, $3, $4, BaseUnit, $4::text || BaseUnit, 1, $5, $4, $5, 100, $5, '
                       'round($4 * $5, 4), 0, 0, round($4 * $5, 4) FROM JBGoods WHERE GoodsNo = $6',
                       tbl || 'Detail', amt)
            USING no, serial, store, part[2]::numeric, part[3]::numeric, g;
        IF sales THEN
            EXECUTE format('UPDATE %s d SET CKPrice = coalesce(g.CostPrice, 0), '
                           'CKAmount = round(d.Quantity * coalesce(g.CostPrice, 0), 4) FROM JBGoods g '
                           'WHERE g.GoodsNo = d.GoodsNo AND d.OrderNo = $1 AND d.SerialNo = $2', tbl || 'Detail')
                USING no, serial;
        END IF;
        IF ret THEN
            EXECUTE format('SELECT SerialNo FROM %s WHERE OrderNo = $1 AND GoodsNo = $2 ORDER BY SerialNo LIMIT 1',
                           CASE WHEN sales THEN 'XSOrderDetail' ELSE 'JHOrderDetail' END)
                INTO src_serial USING src, g;
            EXECUTE format('UPDATE %s SET RelateOrderNo = $1, OrderSerialNo = $2 WHERE OrderNo = $3 AND SerialNo = $4',
                           tbl || 'Detail')
                USING src, src_serial, no, serial;
        END IF;
    END LOOP;
    EXECUTE format('UPDATE %s h SET Amount = t.a, %s = t.a, TaxAmount = 0, RecordCount = t.c%s FROM '
                   '(SELECT sum(Amount) a, count(*) c%s FROM %s WHERE OrderNo = $1) t WHERE h.OrderNo = $1',
                   tbl, amt, CASE WHEN sales THEN ', CKAmount = t.ck' ELSE '' END,
                   CASE WHEN sales THEN ', sum(CKAmount) ck' ELSE '' END, tbl || 'Detail')
        USING no;
    IF audit THEN PERFORM pg_temp.queue(tbl, no); END IF;
    RETURN no;
END $$;

-- A purchase receipt or sales delivery: the lines given, or (lines null)
-- every line of the order src, which it then names.
CREATE FUNCTION pg_temp.note(tbl text, n integer, k integer, partner text, store text, paid integer,
                             account text, emp text, lines text, src text DEFAULT NULL,
                             audit boolean DEFAULT true) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    sales boolean := tbl = 'CKXSCheck';
    no text := pg_temp.no(tbl, n, k);
    amt text := CASE WHEN sales THEN 'SaleAmount' ELSE 'BuyAmount' END;
    item text; part text[]; serial integer := 0;
BEGIN
    EXECUTE format('INSERT INTO %s (OrderNo, OrderDate, Operator, %s, StoreNo, InOutTypeNo, BillOrderNo, '
                   'DepartmentNo, EmployeeNo, CollateType, RePayType, PatchAmount) '
                   'SELECT $1, $2, $3, $4, $5, 1, $6, e.DepartmentNo, e.EmployeeNo, $7, $8, 0 '
                   'FROM JBEmployee e WHERE e.EmployeeCode = $9',
                   tbl, CASE WHEN sales THEN 'ClientNo' ELSE 'SupplierNo' END)
        USING no, pg_temp.d(n), CASE WHEN sales THEN '销售员' ELSE '采购员' END, partner, store, src, paid,
              account, emp;
    IF lines IS NULL THEN
        EXECUTE format('INSERT INTO %s (OrderNo, SerialNo, GoodsNo, Quantity, Unit, MixUnit, UnitRate, OrigPrice, '
                       'DisCount, Price, %s, TaxRate, TaxAmount, Amount, CKPrice, CKAmount, PatchPrice, PatchAmount, '
                       'RelatedOrderNo, OrderSerialNo) '
                       'SELECT $1, SerialNo, GoodsNo, Quantity, Unit, MixUnit, UnitRate, OrigPrice, DisCount, Price, '
                       '%s, TaxRate, TaxAmount, Amount, %s, 0, 0, OrderNo, SerialNo FROM %s WHERE OrderNo = $2',
                       tbl || 'Detail', amt, amt,
                       CASE WHEN sales THEN 'CKPrice, CKAmount' ELSE 'Price, Amount' END,
                       CASE WHEN sales THEN 'XSOrderDetail' ELSE 'JHOrderDetail' END)
            USING no, src;
    ELSE
        FOREACH item IN ARRAY string_to_array(lines, ',') LOOP
            part := string_to_array(item, ':');
            serial := serial + 1;
            EXECUTE format('INSERT INTO %s (OrderNo, SerialNo, GoodsNo, Quantity, Unit, MixUnit, UnitRate, '
                           'OrigPrice, DisCount, Price, %s, TaxRate, TaxAmount, Amount, CKPrice, CKAmount, '
                           'PatchPrice, PatchAmount) '
                           'SELECT $1, $2, GoodsNo, $3, BaseUnit, $3::text || BaseUnit, 1, $4, 100, $4, '
                           'round($3 * $4, 4), 0, 0, round($3 * $4, 4), %s, 0, 0 FROM JBGoods WHERE GoodsNo = $5',
                           tbl || 'Detail', amt,
                           CASE WHEN sales THEN 'coalesce(CostPrice, 0), round($3 * coalesce(CostPrice, 0), 4)'
                                ELSE '$4, round($3 * $4, 4)' END)
                USING no, serial, part[2]::numeric, part[3]::numeric, pg_temp.goods(part[1]);
        END LOOP;
    END IF;
    EXECUTE format('UPDATE %s h SET Amount = t.a, CKAmount = t.ck, RecordCount = t.c FROM '
                   '(SELECT sum(Amount) a, sum(CKAmount) ck, count(*) c FROM %s WHERE OrderNo = $1) t '
                   'WHERE h.OrderNo = $1', tbl, tbl || 'Detail')
        USING no;
    IF audit THEN PERFORM pg_temp.queue(tbl, no); END IF;
    RETURN no;
END $$;

-- A payment (JHPay) or receipt (XSReceive). docs: 'number:amount,...' of
-- receipts or deliveries it settles (type 1); amount for the other types.
CREATE FUNCTION pg_temp.pay(tbl text, n integer, k integer, partner text, paytype integer, account text,
                            emp text, amount numeric, docs text DEFAULT NULL, audit boolean DEFAULT true)
    RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    sales boolean := tbl = 'XSReceive';
    no text := pg_temp.no(tbl, n, k);
    item text; part text[]; serial integer := 0; need numeric;
BEGIN
    EXECUTE format('INSERT INTO %s (OrderNo, OrderDate, Operator, %s, DepartmentNo, EmployeeNo, PayType, Amount, '
                   'TAdjustAmount, LastAmount, RePayType, RecordCount) '
                   'SELECT $1, $2, $3, $4, e.DepartmentNo, e.EmployeeNo, $5, $6, 0, 0, $7, 0 '
                   'FROM JBEmployee e WHERE e.EmployeeCode = $8',
                   tbl, CASE WHEN sales THEN 'ClientNo' ELSE 'SupplierNo' END)
        USING no, pg_temp.d(n), CASE WHEN sales THEN '销售员' ELSE '采购员' END, partner, paytype, amount, account,
              emp;
    IF docs IS NOT NULL THEN
        FOREACH item IN ARRAY string_to_array(docs, ',') LOOP
            part := string_to_array(item, ':');
            serial := serial + 1;
            EXECUTE format('SELECT Amount FROM %s WHERE OrderNo = $1', CASE WHEN sales THEN 'CKXSCheck' ELSE 'CKJHCheck' END)
                INTO need USING part[1];
            EXECUTE format('INSERT INTO %s (OrderNo, SerialNo, PayOrderNo, TableType, NeedPayAmount, RealPayAmount, '
                           'NowCollated, Adjust, Amount, PDOrderDate) VALUES ($1, $2, $3, 1, $4, 0, $5, 0, $5, $6)',
                           tbl || 'Detail')
                USING no, serial, part[1], need, part[2]::numeric, pg_temp.d(n);
        END LOOP;
        EXECUTE format('UPDATE %s SET Amount = (SELECT sum(NowCollated) FROM %s WHERE OrderNo = $1), RecordCount = $2 '
                       'WHERE OrderNo = $1', tbl, tbl || 'Detail')
            USING no, serial;
    END IF;
    IF audit THEN PERFORM pg_temp.queue(tbl, no); END IF;
    RETURN no;
END $$;

-- The item lines 'code:amount,...' of expense document no of table tbl
-- (the lines in tbl || 'Detail'); the header's Amount their sum; queued
-- for the audit.
CREATE FUNCTION pg_temp.expense_items(tbl text, no text, items text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    item text; part text[]; serial integer := 0;
BEGIN
    FOREACH item IN ARRAY string_to_array(items, ',') LOOP
        part := string_to_array(item, ':');
        serial := serial + 1;
        EXECUTE format('INSERT INTO %s (OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount) '
                       'SELECT $1, $2, ExpenseNo, ExpenseCode, ExpenseName, $3 FROM JBExpense WHERE ExpenseCode = $4',
                       tbl || 'Detail')
            USING no, serial, part[2]::numeric, part[1];
    END LOOP;
    EXECUTE format('UPDATE %s SET Amount = (SELECT sum(Amount) FROM %s WHERE OrderNo = $1) WHERE OrderNo = $1',
                   tbl, tbl || 'Detail')
        USING no;
    PERFORM pg_temp.queue(tbl, no);
    RETURN no;
END $$;

-- An expense bill: items 'code:amount,...' of expense items.
CREATE FUNCTION pg_temp.expense(tbl text, n integer, k integer, partner text, kind text, emp text, items text)
    RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    sales boolean := tbl = 'XSExpense';
    no text := pg_temp.no(CASE WHEN sales THEN 'XSExpens' ELSE 'JHExpense' END, n, k);
BEGIN
    EXECUTE format('INSERT INTO %s (OrderNo, OrderDate, Operator, %s, DepartmentNo, EmployeeNo, ExpenseType, '
                   'CollateType) SELECT $1, $2, $3, $4, e.DepartmentNo, e.EmployeeNo, $5, 0 '
                   'FROM JBEmployee e WHERE e.EmployeeCode = $6',
                   tbl, CASE WHEN sales THEN 'ClientNo' ELSE 'SupplierNo' END)
        USING no, pg_temp.d(n), CASE WHEN sales THEN '销售员' ELSE '采购员' END, partner, kind, emp;
    RETURN pg_temp.expense_items(tbl, no, items);
END $$;

-- Opening stock of a warehouse: lines 'code:qty,...' at the goods' purchase price.
CREATE FUNCTION pg_temp.initstore(n integer, k integer, store text, lines text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    no text := pg_temp.no('CKInitStore', n, k);
BEGIN
    INSERT INTO CKInitStore (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo, EmployeeNo, Memo)
    SELECT no, pg_temp.d(n), '系统管理员', store, e.DepartmentNo, e.EmployeeNo, '期初库存'
    FROM JBEmployee e WHERE e.EmployeeCode = '005';
    INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, MixUnit, UnitRate,
                                   UnitQuantity, CKPrice, CKAmount)
    SELECT no, row_number() OVER (ORDER BY x.i), g.GoodsNo, store, x.q, g.BaseUnit, x.q::text || g.BaseUnit, 1, x.q,
           g.BRefPrice, round(x.q * g.BRefPrice, 4)
    FROM (SELECT i, split_part(item, ':', 1) AS code, split_part(item, ':', 2)::numeric AS q
          FROM unnest(string_to_array(lines, ',')) WITH ORDINALITY AS t(item, i)) x
    JOIN JBGoods g ON g.GoodsCode = x.code;
    UPDATE CKInitStore SET CKAmount = (SELECT sum(CKAmount) FROM CKInitStoreDetail WHERE OrderNo = no)
    WHERE OrderNo = no;
    PERFORM pg_temp.queue('CKInitStore', no);
    RETURN no;
END $$;

-- A warehouse note of table tbl (CKMove, CKOtherInOut or CKLose): lines
-- 'code:qty,...' at the goods' cost (a transfer also at its sale price). A
-- transfer names its out- and in-warehouse; the other notes one warehouse
-- in src, an other receipt or issue its direction and business type.
CREATE FUNCTION pg_temp.stocknote(tbl text, n integer, k integer, store text, dest text, emp text, lines text,
                                  direction integer DEFAULT NULL, kind integer DEFAULT NULL)
    RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    no text := pg_temp.no(tbl, n, k);
    move boolean := tbl = 'CKMove';
BEGIN
    IF move THEN
        INSERT INTO CKMove (OrderNo, OrderDate, Operator, OutStoreNo, InStoreNo, DepartmentNo, EmployeeNo)
        SELECT no, pg_temp.d(n), '系统管理员', store, dest, e.DepartmentNo, e.EmployeeNo
        FROM JBEmployee e WHERE e.EmployeeCode = emp;
    ELSIF tbl = 'CKOtherInOut' THEN
        INSERT INTO CKOtherInOut (OrderNo, OrderDate, Operator, InOutFlag, InOutTypeNo, StoreNo, DepartmentNo,
                                  EmployeeNo)
        SELECT no, pg_temp.d(n), '系统管理员', direction, kind, store, e.DepartmentNo, e.EmployeeNo
        FROM JBEmployee e WHERE e.EmployeeCode = emp;
    ELSE
        INSERT INTO CKLose (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo, EmployeeNo)
        SELECT no, pg_temp.d(n), '系统管理员', store, e.DepartmentNo, e.EmployeeNo
        FROM JBEmployee e WHERE e.EmployeeCode = emp;
    END IF;
    EXECUTE format('INSERT INTO %s (OrderNo, SerialNo, GoodsNo, Quantity, Unit, MixUnit, UnitRate, UnitQuantity, '
                   'CKPrice, CKAmount%s) '
                   'SELECT $1, row_number() OVER (ORDER BY x.i), g.GoodsNo, x.q, g.BaseUnit, x.q::text || g.BaseUnit, '
                   '1, x.q, g.CostPrice, round(x.q * g.CostPrice, 4)%s '
                   'FROM (SELECT i, split_part(item, '':'', 1) AS code, split_part(item, '':'', 2)::numeric AS q '
                   '      FROM unnest(string_to_array($2, '','')) WITH ORDINALITY AS t(item, i)) x '
                   'JOIN JBGoods g ON g.GoodsCode = x.code',
                   tbl || 'Detail', CASE WHEN move THEN ', Price, Amount' ELSE '' END,
                   CASE WHEN move THEN ', g.SRefPrice, round(x.q * g.SRefPrice, 4)' ELSE '' END)
        USING no, lines;
    EXECUTE format('UPDATE %s h SET CKAmount = t.ck%s FROM (SELECT sum(CKAmount) ck, sum(%s) a FROM %s '
                   'WHERE OrderNo = $1) t WHERE h.OrderNo = $1',
                   tbl, CASE WHEN move THEN ', Amount = t.a' ELSE '' END,
                   CASE WHEN move THEN 'Amount' ELSE 'CKAmount' END, tbl || 'Detail')
        USING no;
    PERFORM pg_temp.queue(tbl, no);
    RETURN no;
END $$;
