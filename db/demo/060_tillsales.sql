-- Two days of the shop's till sales as the till program writes them; the
-- day-end has taken over the first day, the second waits for the next run.
CREATE FUNCTION pg_temp.tillsale(n integer, k integer, cashier text, adjust numeric, lines text)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    no text := 'POS' || to_char(current_date - n, 'YYYYMMDD') || lpad(k::text, 4, '0');
    item text; part text[]; serial integer := 0; total numeric := 0;
BEGIN
    FOREACH item IN ARRAY string_to_array(lines, ',') LOOP
        part := string_to_array(item, ':');
        serial := serial + 1;
        INSERT INTO QTSaleORderDetail (OrderNo, SerialNo, GoodsNo, ShopTemNo, Quantity, OrigPrice, Price, Discount,
                                       Amount, CKPrice, CKAmount)
        SELECT no, serial, g.GoodsNo, '1111000001', CAST(part[2] AS numeric), CAST(part[3] AS numeric),
               CAST(part[3] AS numeric), 100, CAST(part[2] AS numeric) * CAST(part[3] AS numeric), g.CostPrice,
               round(CAST(part[2] AS numeric) * coalesce(g.CostPrice, 0), 4)
        FROM JBGoods g WHERE g.GoodsNo = pg_temp.goods(part[1]);
        total := total + CAST(part[2] AS numeric) * CAST(part[3] AS numeric);
    END LOOP;
    INSERT INTO QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, EmployeeNo, CardsCode, Operator, Amount,
                             RealAmount, CashAmount, AdjustAmount, TotalFlag)
    SELECT no, pg_temp.d(n) + make_interval(hours => 9 + k), '1111000001', '1111000002', cashier, NULL,
           CASE WHEN k = 2 THEN 'VIP0001' END, c.CashierName, total, total - adjust, total - adjust, adjust, 0
    FROM QTCashier c WHERE c.CashierNo = cashier;
END $$;

SELECT pg_temp.tillsale(2, 1, '1111000001', 0.5, '0009:1:24.5,0017:4:2');
SELECT pg_temp.tillsale(2, 2, '1111000001', 0, '0020:2:6,0025:3:4');
SELECT pg_temp.tillsale(2, 3, '1111000002', 0, '0017:-1:2');
INSERT INTO QTOnOverORder (OrderNo, ShopNo, CashierNo, OnTime, OnBoxAmount, SaleAmount, GetAmount, OverTime,
                           OverAmount, CashAmount)
VALUES ('BC' || to_char(current_date - 2, 'YYYYMMDD') || '01', '1111000001', '1111000001', pg_temp.d(2) + interval '9 hours',
        200, 67.5, 50, pg_temp.d(2) + interval '18 hours', 217.5, 67.5);

-- After the audits have posted the opening stock: the day-end of the first
-- day, as the program runs it (numbers drawn for the documents it stores),
-- then the second day's sales, waiting for the next run.
CREATE FUNCTION pg_temp.demo_english() RETURNS integer LANGUAGE sql AS $$ SELECT 0 $$;
CREATE FUNCTION pg_temp.demo_after_audits() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    numbers jsonb := '[]';
    g record;
BEGIN
    FOR g IN SELECT * FROM P_QTDayEndTake() LOOP
        numbers := numbers || jsonb_build_object('group', g.GroupNo, 'note', pg_temp.no('CKXSCheck', 2, 90 + g.GroupNo),
                                                 'receipt', pg_temp.no('XSReceive', 2, 90 + g.GroupNo));
    END LOOP;
    IF EXISTS (SELECT 1 FROM P_QTDayEndPost(numbers, 1, (SELECT UserName FROM JBUser WHERE SystemFlag = 1
                                                          ORDER BY UserNo LIMIT 1), pg_temp.demo_english())) THEN
        RAISE EXCEPTION 'demo: the day-end would take stock below zero';
    END IF;
    PERFORM pg_temp.tillsale(1, 1, '1111000002', 0.3, '0035:2:4.5,0017:1:2');
    PERFORM pg_temp.tillsale(1, 2, '1111000001', 0, '0009:2:24.5');
    -- Put by on a deposit.
    UPDATE QTSaleORder SET LayByFlag = 1, Deposit = 20, Balance = 29, CardsCode = NULL
    WHERE OrderNo = 'POS' || to_char(current_date - 1, 'YYYYMMDD') || '0002';
END $$;
