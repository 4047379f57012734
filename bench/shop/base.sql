-- The shop every benchmark of a path users wait on runs on: 20,000 goods in
-- 50 categories and 20 brands, 2 warehouses holding every goods, 200
-- suppliers, 2,000 clients, 10 departments with 40 employees, the operator
-- 101 and the template's cash (001) and bank (002) accounts. Keys as the
-- program makes them.
INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('101', 'boss', '李四', 1);
INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode)
SELECT '11' || lpad(d::text, 4, '0'), lpad(d::text, 2, '0'), '部门' || d, '', lpad(d::text, 4, '0')
FROM generate_series(1, 10) d;
INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo, StopFlag)
SELECT '12' || lpad(e::text, 4, '0'), lpad(e::text, 3, '0'), '职员' || e, '11' || lpad((e % 10 + 1)::text, 4, '0'), 0
FROM generate_series(1, 40) e;
INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode)
SELECT '13' || lpad(t::text, 4, '0'), lpad(t::text, 3, '0'), '类别' || t, '', lpad(t::text, 4, '0')
FROM generate_series(1, 50) t;
INSERT INTO JBBrand (BrandNo, BrandCode, BrandName, StopFlag)
SELECT '14' || lpad(b::text, 4, '0'), lpad(b::text, 2, '0'), '品牌' || b, 0 FROM generate_series(1, 20) b;
INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, BarCode, BRefPrice, SRefPrice, CostPrice,
                     LastBuyPrice, GoodsTypeNo, BrandNo, StopFlag, MinStorage, MaxStorage)
SELECT '1111' || lpad(g::text, 6, '0'), lpad(g::text, 5, '0'), '商品' || g, 'M' || (g % 97), '个',
       '69' || lpad(g::text, 11, '0'), 2, 3, 2, 2, '13' || lpad((g % 50 + 1)::text, 4, '0'),
       '14' || lpad((g % 20 + 1)::text, 4, '0'), 0, 10, 1000
FROM generate_series(1, 20000) g;
INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag)
VALUES ('111101', '01', '总仓', 0), ('111102', '02', '分仓', 0);
INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
SELECT s.StoreNo, g.GoodsNo, 100, 2, 200 FROM JBStore s CROSS JOIN JBGoods g;
INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, StopFlag)
SELECT '15' || lpad(p::text, 4, '0'), lpad(p::text, 3, '0'), '供应商' || p, 0, 0 FROM generate_series(1, 200) p;
INSERT INTO JBClient (ClientNo, ClientCode, ClientName, NeedRecive, StopFlag)
SELECT '16' || lpad(k::text, 4, '0'), lpad(k::text, 4, '0'), '客户' || k, 0, 0 FROM generate_series(1, 2000) k;
UPDATE JBAccountDetail SET BeginAmount = 1000000, Amount = 1000000 WHERE AccSubjectNo IN ('001', '002');
