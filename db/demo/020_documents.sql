-- A month of business, day by day (n: days before the set's creation).
DO $$
DECLARE
    W1 constant text := '1111000001'; -- 总仓
    W2 constant text := '1111000002'; -- 门市仓
    p1 text; p3 text; p4 text; p8 text; x3 text; x4 text; x5 text; x14 text;
    r1 text; r2 text; r5 text; d1 text; d2 text; d6 text;
BEGIN
    PERFORM pg_temp.initstore(30, 1, W1,
        '0001:8,0002:12,0003:5,0004:6,0005:6,0006:5,0007:2,0008:6,0009:300,0010:80,0011:12,0012:30,0013:40,'
        '0014:60,0015:500,0016:80,0017:1000,0018:800,0019:600,0020:300,0021:200,0022:60,0023:300,0024:200,'
        '0025:300,0026:40,0027:50,0028:4,0029:40,0030:30,0031:60,0032:100,0033:40,0034:150,0035:300,0036:120,'
        '0037:50,0038:30,0039:8,0040:20');
    PERFORM pg_temp.initstore(30, 2, W2, '0009:100,0017:300,0020:100,0025:100,0035:100,0040:10');

    -- purchase order settle types: 0 order only, 1 goods, 2 advance, 3 goods and money
    p1 := pg_temp.trade('JHOrder', 28, 1, '1111000001', W1, 1, NULL, 0, '001', '0009:200:18,0010:40:36,0014:50:6.5');
    PERFORM pg_temp.trade('JHOrder', 27, 1, '1111000002', W1, 3, '002', 0, '002',
                          '0017:600:1.1,0018:400:0.8,0020:200:3.5,0022:30:8.5');
    p3 := pg_temp.trade('JHOrder', 26, 1, '1111000003', W1, 0, NULL, 0, '002', '0025:200:2.2,0019:300:0.5,0023:200:1.3');
    p4 := pg_temp.trade('JHOrder', 25, 1, '1111000004', W1, 2, '002', 3000, '001', '0027:60:28,0029:30:45,0030:20:55');
    PERFORM pg_temp.trade('XSOrder', 25, 1, '1111000001', W1, 1, NULL, 0, '003', '0001:2:1380,0009:20:24.5,0017:100:2');
    r1 := pg_temp.note('CKJHCheck', 24, 1, '1111000003', W1, 0, NULL, '002', NULL, p3);
    PERFORM pg_temp.trade('XSOrder', 24, 1, '1111000002', W1, 3, '001', 0, '004', '0034:30:7.5,0035:60:4.5,0015:100:2');
    x3 := pg_temp.trade('XSOrder', 23, 1, '1111000003', W1, 0, NULL, 0, '003', '0020:100:6,0021:50:7.5,0019:200:1');
    r2 := pg_temp.note('CKJHCheck', 22, 1, '1111000005', W1, 0, NULL, '002', '0009:150:18,0010:30:36');
    x4 := pg_temp.trade('XSOrder', 22, 1, '1111000004', W1, 2, '002', 2000, '006', '0002:3:459,0012:10:99');
    PERFORM pg_temp.pay('JHPay', 21, 1, '1111000003', 1, '002', '002', 0, r1 || ':850');
    d1 := pg_temp.note('CKXSCheck', 21, 1, '1111000003', W1, 0, NULL, '003', NULL, x3);
    PERFORM pg_temp.note('CKJHCheck', 20, 1, '1111000006', W1, 1, '001', '001', '0034:80:4.5,0035:200:2.8,0036:60:3');
    d2 := pg_temp.note('CKXSCheck', 20, 1, '1111000005', W1, 0, NULL, '004', '0025:40:4,0022:5:15,0026:3:35');
    -- Two notes came in from the hand-held terminals.
    UPDATE CKJHCheck SET Operator = '手机端用户' WHERE OrderNo = r2;
    UPDATE CKXSCheck SET Operator = '手机端用户' WHERE OrderNo = d2;
    r5 := pg_temp.note('CKJHCheck', 19, 1, '1111000004', W1, 0, NULL, '001', NULL, p4);
    PERFORM pg_temp.note('CKXSCheck', 19, 1, '1111000006', W1, 1, '001', '006', '0035:50:4.5,0034:20:7.5');
    PERFORM pg_temp.trade('JHOrder', 18, 1, '1111000001', W1, 1, NULL, 0, '001', '0001:4:1050,0002:6:320,0004:3:260');
    d6 := pg_temp.note('CKXSCheck', 18, 1, '1111000004', W1, 0, NULL, '006', NULL, x4);
    PERFORM pg_temp.pay('XSReceive', 18, 1, '1111000003', 1, '002', '003', 0, d1 || ':1175');
    PERFORM pg_temp.pay('JHPay', 17, 1, '1111000004', 3, NULL, '001', 0, r5 || ':3000');
    x5 := pg_temp.trade('XSOrder', 17, 1, '1111000007', W1, 1, NULL, 0, '003', '0003:1:1890,0011:3:198,0016:10:14');
    PERFORM pg_temp.pay('JHPay', 16, 1, '1111000005', 1, '002', '002', 0, r2 || ':2000');
    PERFORM pg_temp.trade('XSOrder', 16, 1, '1111000008', W1, 3, '002', 0, '004', '0009:80:24.5,0017:300:2,0020:80:6');
    PERFORM pg_temp.pay('XSReceive', 16, 1, '1111000004', 3, NULL, '006', 0, d6 || ':2000');
    PERFORM pg_temp.trade('JHOrder', 15, 1, '1111000002', W1, 3, '002', 0, '002', '0021:100:4.2,0024:100:1.5,0026:20:22');
    PERFORM pg_temp.pay('XSReceive', 15, 1, '1111000005', 1, '001', '004', 0, d2 || ':340');
    PERFORM pg_temp.expense('JHExpense', 14, 1, '1111000002', '对方垫付', '002', '001:120,002:30');
    PERFORM pg_temp.trade('XSOrder', 14, 1, '1111000009', W1, 1, NULL, 0, '003', '0006:1:598,0004:2:368,0021:60:7.5');
    PERFORM pg_temp.trade('XSOrder', 13, 1, '1111000010', W1, 1, NULL, 0, '006', '0037:10:15,0034:40:7.5,0038:10:18');
    PERFORM pg_temp.trade('JHOrder', 12, 1, '1111000005', W1, 1, NULL, 0, '002', '0009:200:17.5,0016:40:9');
    PERFORM pg_temp.expense('XSExpense', 12, 1, '1111000004', '我方垫付', '006', '001:80');
    PERFORM pg_temp.trade('XSOrder', 11, 1, '1111000011', W1, 3, '002', 0, '004',
                          '0027:20:45,0029:15:69,0030:10:85,0031:20:12');
    PERFORM pg_temp.trade('JHReOrder', 10, 1, '1111000001', W1, 1, NULL, 0, '001', '0014:10:6.5', p1);
    -- The shop warehouse takes cups and tissues from the main one.
    PERFORM pg_temp.stocknote('CKMove', 10, 1, W1, W2, '005', '0034:20,0035:30');
    PERFORM pg_temp.pay('JHPay', 9, 1, '1111000001', 5, '001', '001', 1000);
    -- Gift sets a supplier sent along, and calculators and notebooks the
    -- office took for its own use.
    PERFORM pg_temp.stocknote('CKOtherInOut', 9, 1, W1, NULL, '005', '0040:5', 0, 1);
    PERFORM pg_temp.trade('XSOrder', 9, 1, '1111000012', W1, 1, NULL, 0, '006', '0017:200:2,0018:150:1.5,0023:50:2.5');
    p8 := pg_temp.trade('JHOrder', 8, 1, '1111000006', W1, 0, NULL, 0, '001', '0037:30:9.5,0038:40:12');
    PERFORM pg_temp.trade('XSReOrder', 8, 1, '1111000007', W1, 1, NULL, 0, '003', '0016:2:14', x5);
    PERFORM pg_temp.trade('XSOrder', 7, 1, '1111000001', W1, 1, NULL, 0, '003', '0007:1:3280,0028:1:369,0011:2:198');
    PERFORM pg_temp.stocknote('CKOtherInOut', 7, 1, W1, NULL, '005', '0026:2,0020:10', 1, 3);
    PERFORM pg_temp.note('CKJHCheck', 6, 1, '1111000006', W1, 0, NULL, '001', NULL, p8);
    PERFORM pg_temp.pay('XSReceive', 6, 1, '1111000001', 5, '002', '003', 1500);
    PERFORM pg_temp.trade('XSOrder', 5, 1, '1111000002', W1, 3, '001', 0, '004', '0035:80:4.5,0036:30:5,0015:150:2');
    -- Tissues spoilt by a leak in the shop.
    PERFORM pg_temp.stocknote('CKLose', 5, 1, W2, NULL, '005', '0035:4');
    PERFORM pg_temp.trade('XSOrder', 4, 1, '1111000005', W1, 1, NULL, 0, '004', '0039:2:55,0024:20:3');
    PERFORM pg_temp.trade('JHOrder', 3, 1, '1111000003', W1, 1, NULL, 0, '002', '0017:500:1.1,0025:100:2.2');
    x14 := pg_temp.trade('XSOrder', 2, 1, '1111000003', W1, 0, NULL, 0, '003', '0020:50:6,0025:60:4');
    PERFORM pg_temp.note('CKXSCheck', 1, 1, '1111000003', W1, 0, NULL, '003', NULL, x14);

    -- Waiting for the auditor.
    PERFORM pg_temp.trade('JHOrder', 1, 1, '1111000004', W1, 0, NULL, 0, '001', '0028:5:280,0039:10:38', NULL, false);
    PERFORM pg_temp.pay('JHPay', 1, 1, '1111000001', 5, '002', '001', 500, NULL, false);
    PERFORM pg_temp.trade('XSOrder', 1, 1, '1111000006', W2, 1, NULL, 0, '006', '0009:20:24.5,0017:50:2', NULL, false);
    PERFORM pg_temp.note('CKXSCheck', 1, 2, '1111000008', W1, 0, NULL, '004', '0029:2:69', NULL, false);
    PERFORM pg_temp.pay('XSReceive', 1, 1, '1111000009', 5, '002', '003', 800, NULL, false);
END $$;
