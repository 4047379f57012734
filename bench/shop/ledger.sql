-- A year of stock movements for the ledgers: the opening of every goods in
-- both warehouses on the last day of 2023, then 10,000 purchase receipts and
-- 10,000 sales deliveries of 50 lines each over 2024 (1,000,000 lines),
-- audited, spread over the goods, warehouses, partners and salesmen.
INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag)
VALUES ('QC000001', '2023-12-31', '111101', 4000000, 1), ('QC000002', '2023-12-31', '111102', 4000000, 1);
INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice, CKAmount)
SELECT 'QC00000' || s, g, '1111' || lpad(g::text, 6, '0'), '11110' || s, 100, 2, 200
FROM generate_series(1, 2) s, generate_series(1, 20000) g;
INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, DepartmentNo, EmployeeNo, Operator,
                       Amount, CKAmount, RecordCount, CheckFlag)
SELECT 'RK' || lpad(n::text, 6, '0'), TIMESTAMP '2024-01-01 08:00' + (n % 366) * INTERVAL '1 day' + (n % 97) * INTERVAL '5 minutes',
       '15' || lpad((n % 200 + 1)::text, 4, '0'), '11110' || (n % 2 + 1), 1, '11' || lpad((n % 10 + 1)::text, 4, '0'),
       '12' || lpad((n % 40 + 1)::text, 4, '0'), '李四', 1000, 1000, 50, 1
FROM generate_series(1, 10000) n;
INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, Amount, CKPrice, CKAmount)
SELECT 'RK' || lpad(n::text, 6, '0'), l, '1111' || lpad(((n * 50 + l) % 20000 + 1)::text, 6, '0'), 10, 2, 20, 20, 2, 20
FROM generate_series(1, 10000) n, generate_series(1, 50) l;
INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, DepartmentNo, EmployeeNo, Operator,
                       Amount, CKAmount, RecordCount, CheckFlag)
SELECT 'CK' || lpad(n::text, 6, '0'), TIMESTAMP '2024-01-01 09:00' + (n % 366) * INTERVAL '1 day' + (n % 89) * INTERVAL '5 minutes',
       '16' || lpad((n % 2000 + 1)::text, 4, '0'), '11110' || (n % 2 + 1), 1, '11' || lpad((n % 10 + 1)::text, 4, '0'),
       '12' || lpad((n % 40 + 1)::text, 4, '0'), '李四', 600, 400, 50, 1
FROM generate_series(1, 10000) n;
INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, Amount, CKPrice, CKAmount)
SELECT 'CK' || lpad(n::text, 6, '0'), l, '1111' || lpad(((n * 37 + l * 7) % 20000 + 1)::text, 6, '0'), 4, 3, 12, 12, 2, 8
FROM generate_series(1, 10000) n, generate_series(1, 50) l;
