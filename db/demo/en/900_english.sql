-- The English build's demo books: the same figures under English names.
UPDATE JBOrgan SET OrganName = 'Demo Trading Co., Ltd.', LegMan = 'Zhou Ming',
                   Address = 'No. 1 Wensan Road, Xihu District, Hangzhou';

UPDATE JBBrand b SET BrandName = v.n, ProduceArea = v.a, ProducerName = v.p
FROM (VALUES ('01', 'Deli', 'Ningbo', 'Deli Group'), ('02', 'M&G', 'Shanghai', 'M&G Stationery'),
             ('03', 'HP', 'USA', 'HP Inc.')) AS v(c, n, a, p)
WHERE b.BrandCode = v.c;

UPDATE JBGoodsType t SET GoodsTypeName = v.n
FROM (VALUES ('01', 'Office equipment'), ('02', 'Office supplies'), ('03', 'Stationery'),
             ('04', 'Computer accessories'), ('05', 'Household goods')) AS v(c, n)
WHERE t.GoodsTypeCode = v.c;

UPDATE JBGoods g SET GoodsName = v.n, BaseUnit = v.u, ProduceArea = 'China'
FROM (VALUES
    ('0001', 'Laser printer', 'pc'), ('0002', 'Inkjet printer', 'pc'), ('0003', 'Multifunction printer', 'pc'),
    ('0004', 'Paper shredder', 'pc'), ('0005', 'Binding machine', 'pc'), ('0006', 'Money counter', 'pc'),
    ('0007', 'Projector', 'pc'), ('0008', 'Time clock', 'pc'), ('0009', 'A4 copy paper', 'pack'),
    ('0010', 'A3 copy paper', 'pack'), ('0011', 'Toner cartridge', 'pc'), ('0012', 'Ink cartridge', 'pc'),
    ('0013', 'Ribbon', 'pc'), ('0014', 'Fax paper', 'roll'), ('0015', 'Till roll', 'roll'),
    ('0016', 'Label paper', 'roll'), ('0017', 'Gel pen', 'pc'), ('0018', 'Ballpoint pen', 'pc'),
    ('0019', 'Pencil', 'pc'), ('0020', 'Notebook', 'book'), ('0021', 'File folder', 'pc'),
    ('0022', 'Stapler', 'pc'), ('0023', 'Staples', 'box'), ('0024', 'Paper clips', 'box'),
    ('0025', 'Sticky notes', 'pad'), ('0026', 'Calculator', 'pc'), ('0027', 'USB stick', 'pc'),
    ('0028', 'External hard disk', 'pc'), ('0029', 'Wireless mouse', 'pc'), ('0030', 'Keyboard', 'pc'),
    ('0031', 'Mouse pad', 'pc'), ('0032', 'Network cable', 'pc'), ('0033', 'Power strip', 'pc'),
    ('0034', 'Paper cups', 'pack'), ('0035', 'Tissues', 'pack'), ('0036', 'Rubbish bags', 'roll'),
    ('0037', 'Hand soap', 'bottle'), ('0038', 'Bottled water', 'barrel'), ('0039', 'Coffee', 'box'),
    ('0040', 'Stationery gift set', 'set')) AS v(c, n, u)
WHERE g.GoodsCode = v.c;
UPDATE JBGoods g SET Model = v.m
FROM (VALUES ('0009', '70g 500 sheets'), ('0010', '70g 500 sheets'), ('0012', 'HP803 black'),
             ('0017', '0.5mm black'), ('0018', '0.7mm blue'), ('0020', 'B5 80 pages'), ('0021', 'A4 double clip'),
             ('0022', 'No. 12'), ('0031', 'Large'), ('0032', 'Cat 5e 3m'), ('0033', '6 sockets 3m'),
             ('0034', '250ml 50 cups'), ('0035', '3-ply 130 sheets'), ('0039', 'Instant 48 sticks'),
             ('0040', 'Gel pen+notebook+stapler')) AS v(c, m)
WHERE g.GoodsCode = v.c;
UPDATE JBGoods SET BigUnit = 'carton' WHERE BigUnit = '箱';
UPDATE JBGoods SET BigUnit = 'box', SmallUnit = 'pc' WHERE BigUnit = '盒';

UPDATE JBDepartMent d SET DepartmentName = v.n
FROM (VALUES ('01', 'Purchasing'), ('02', 'Sales'), ('03', 'Warehouse')) AS v(c, n)
WHERE d.DepartmentCode = v.c;

UPDATE JBEmployee e SET EmployeeName = v.n, Sex = v.s, Duty = v.d
FROM (VALUES ('001', 'Zhang Wei', 'Male', 'Purchasing manager'), ('002', 'Li Na', 'Female', 'Buyer'),
             ('003', 'Wang Fang', 'Female', 'Sales manager'), ('004', 'Liu Yang', 'Male', 'Sales representative'),
             ('005', 'Chen Jing', 'Female', 'Warehouse supervisor'),
             ('006', 'Yang Lei', 'Male', 'Sales representative')) AS v(c, n, s, d)
WHERE e.EmployeeCode = v.c;

UPDATE JBStore s SET StoreName = v.n, Place = v.p
FROM (VALUES ('01', 'Main warehouse', 'No. 8 Storage Park, Sandun, Hangzhou'),
             ('02', 'Shop warehouse', 'No. 1 Wensan Road, Hangzhou')) AS v(c, n, p)
WHERE s.StoreCode = v.c;

UPDATE JBSTInOutType t SET Name = v.n
FROM (VALUES (1, 'Free goods received'), (2, 'Samples returned'), (3, 'Internal use'), (4, 'Samples given'))
    AS v(c, n) WHERE t.STInOutTypeNo = v.c;

UPDATE JBSupplierType t SET SupplierTypeName = v.n
FROM (VALUES ('01', 'Manufacturer'), ('02', 'Wholesaler')) AS v(c, n) WHERE t.SupplierTypeCode = v.c;
UPDATE JBClientType t SET TypeName = v.n
FROM (VALUES ('01', 'Companies'), ('02', 'Retail shops'), ('03', 'Schools and offices')) AS v(c, n)
WHERE t.TypeCode = v.c;
UPDATE JBClientLevel l SET LevelName = v.n
FROM (VALUES ('01', 'Gold'), ('02', 'Silver'), ('03', 'Standard')) AS v(c, n) WHERE l.LevelCode = v.c;

UPDATE JBSupplier s SET SupplierName = v.n, LinkMan = v.l, Address = v.a
FROM (VALUES
    ('001', 'East China Office Equipment Co.', 'Zhao Gang', 'No. 88 Hongmei Road, Shanghai'),
    ('002', 'Ningbo Deli Stationery Wholesale', 'Sun Li', 'No. 1 Deli Road, Ninghai'),
    ('003', 'Shanghai M&G Distribution', 'Qian Jin', 'No. 3 Jinqian Road, Shanghai'),
    ('004', 'Hangzhou Digital Accessories Mall', 'Wu Qiang', 'No. 4 Moganshan Road, Hangzhou'),
    ('005', 'Zhejiang Paper Co., Ltd.', 'Zheng Min', 'No. 5 Paper Road, Yuhang'),
    ('006', 'Hangcheng Household Wholesale Market', 'Feng Tao', 'No. 6 Jiefang Road, Hangzhou')) AS v(c, n, l, a)
WHERE s.SupplierCode = v.c;

UPDATE JBClient c SET ClientName = v.n, LinkMan = v.l, Address = v.a
FROM (VALUES
    ('001', 'Mingda Technology Co., Ltd.', 'He Ping', 'No. 101 Jiangnan Avenue, Binjiang District, Hangzhou'),
    ('002', 'Sunshine Supermarket', 'Xu Min', 'No. 102 Tianmushan Road, Xihu District, Hangzhou'),
    ('003', 'Hangzhou No. 2 Middle School', 'Mr Cao', 'No. 103 Fengqi Road, Shangcheng District, Hangzhou'),
    ('004', 'Hengtong Logistics Co., Ltd.', 'Yan Jun', 'No. 104 Logistics Park, Xiaoshan District, Hangzhou'),
    ('005', 'Xixi Law Firm', 'Ms Jin', 'No. 105 Wen''er Road, Xihu District, Hangzhou'),
    ('006', 'Haoyouduo Convenience Store', 'Tao Hong', 'No. 106 Yan''an Road, Xiacheng District, Hangzhou'),
    ('007', 'Huaxing Advertising', 'Jiang Tao', 'No. 107 Hushu South Road, Gongshu District, Hangzhou'),
    ('008', 'Zhejiang University City College', 'Mr Qi', 'No. 108 Huzhou Street, Gongshu District, Hangzhou'),
    ('009', 'Xihu District Government Office', 'Director Xie', 'No. 109 Baochu Road, Xihu District, Hangzhou'),
    ('010', 'Kangqiao Hospital', 'Dr Zou', 'No. 110 Kangqiao Road, Gongshu District, Hangzhou'),
    ('011', 'Innovation Software Park', 'Manager Yu', 'No. 111 Wangshang Road, Binjiang District, Hangzhou'),
    ('012', 'Chengdong Stationery Shop', 'Mr Bai', 'No. 112 Airport Road, Jianggan District, Hangzhou'))
    AS v(c, n, l, a)
WHERE c.ClientCode = v.c;

UPDATE JBExpense x SET ExpenseName = v.n
FROM (VALUES ('001', 'Freight'), ('002', 'Handling'), ('003', 'Advertising')) AS v(c, n) WHERE x.ExpenseCode = v.c;
UPDATE JHExpenseDetail d SET ExpenseName = x.ExpenseName FROM JBExpense x WHERE x.ExpenseNo = d.ExpenseNo;
UPDATE XSExpenseDetail d SET ExpenseName = x.ExpenseName FROM JBExpense x WHERE x.ExpenseNo = d.ExpenseNo;

UPDATE JBUser SET UserName = 'Purchasing clerk' WHERE UserNo = '002';
UPDATE JBUser SET UserName = 'Sales clerk' WHERE UserNo = '003';
UPDATE CKInitStore SET Memo = 'Opening stock';
