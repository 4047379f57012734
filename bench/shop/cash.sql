-- A year of cash and bank: 200,000 audited movements over 2024 of the cash
-- (001) and bank (002) accounts, a few minutes apart: other expenses and
-- income, transfers between the two, supplier payments and client receipts.
INSERT INTO CWExpense (OrderNo, OrderDate, RePayType, DepartmentNo, Amount, CheckFlag)
SELECT 'FY' || lpad(n::text, 6, '0'), TIMESTAMP '2024-01-01' + n * INTERVAL '157 seconds', '00' || (n % 2 + 1),
       '11' || lpad((n % 10 + 1)::text, 4, '0'), 10 + n % 90, 1
FROM generate_series(1, 200000) n WHERE n % 10 < 3;
INSERT INTO CWInCome (OrderNo, OrderDate, RePayType, DepartmentNo, Amount, CheckFlag)
SELECT 'SR' || lpad(n::text, 6, '0'), TIMESTAMP '2024-01-01' + n * INTERVAL '157 seconds', '00' || (n % 2 + 1),
       '11' || lpad((n % 10 + 1)::text, 4, '0'), 20 + n % 70, 1
FROM generate_series(1, 200000) n WHERE n % 10 IN (3, 4);
INSERT INTO CWBank (OrderNo, OrderDate, Amount, CheckFlag)
SELECT 'YH' || lpad(n::text, 6, '0'), TIMESTAMP '2024-01-01' + n * INTERVAL '157 seconds', 5 + n % 40, 1
FROM generate_series(1, 200000) n WHERE n % 10 IN (5, 6);
INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, InRePayType, Amount)
SELECT 'YH' || lpad(n::text, 6, '0'), 1, CASE WHEN n % 2 = 0 THEN '001' ELSE '002' END,
       CASE WHEN n % 2 = 0 THEN '002' ELSE '001' END, 5 + n % 40
FROM generate_series(1, 200000) n WHERE n % 10 IN (5, 6);
INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, TAdjustAmount, RePayType, CheckFlag)
SELECT 'FK' || lpad(n::text, 6, '0'), TIMESTAMP '2024-01-01' + n * INTERVAL '157 seconds',
       '15' || lpad((n % 200 + 1)::text, 4, '0'), 1 + n % 2, 30 + n % 50, n % 3, '00' || (n % 2 + 1), 1
FROM generate_series(1, 200000) n WHERE n % 10 IN (7, 8);
INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, TAdjustAmount, RePayType, CheckFlag)
SELECT 'SK' || lpad(n::text, 6, '0'), TIMESTAMP '2024-01-01' + n * INTERVAL '157 seconds',
       '16' || lpad((n % 2000 + 1)::text, 4, '0'), 1 + n % 2, 40 + n % 60, n % 4, '00' || (n % 2 + 1), 1
FROM generate_series(1, 200000) n WHERE n % 10 = 9;
