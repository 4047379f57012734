-- The front desk: the shop on the shop warehouse with two counters and two
-- cashiers, as the till program finds them.
INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo, Memo, DownLogNo) VALUES
    ('1111000001', '01', '文三路门市', '1111000002', '营业时间 9:00-21:00', 1);
INSERT INTO QTShopTem (ShopTemNo, ShopTemCode, ShopTemName, ShopNo, DownLogNo) VALUES
    ('1111000001', '01', '食品柜', '1111000001', 1),
    ('1111000002', '02', '日用品柜', '1111000001', 2);
INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo, Password, PremiumType, PremiumRate) VALUES
    ('1111000001', '01', '周敏', '1111000001', '1234', 0, 1),
    ('1111000002', '02', '吴芳', '1111000001', '5678', 1, 0.5);
-- The head cashier holds every till right, the other selling and shifts.
INSERT INTO QTCashierRight (CashierNo, RightID)
SELECT '1111000001', g FROM generate_series(1, 20) g
UNION ALL
SELECT '1111000002', g FROM unnest(ARRAY[1, 2, 3, 4, 7, 14, 16]) g;
INSERT INTO QTSysSet (SysSetID, Header, HeaderExplain, Footer, FooterExplain, PrintContent, PrintDiscount,
                      PrintCardNo, PrintOrderNo, PrintDisAmount, PrintPOSEmployee, AmountPoint, PerJFAmount)
VALUES (1, '演示商贸有限公司', '文三路门市', '谢谢惠顾', '请保留小票', '品名+数量+单价+金额', 1, 1, 1, 1, 0, 2, 10);

-- A member card and a stored-value card topped up once (the top-up moves
-- the balance as the program's own does), a point band and a few vouchers.
INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Discount, Password, Sex, SendDate,
                     BeginDate, BirhtDate, Telephone, SendOperator, Amount, TotalSaleCount, TotalSaleAmount, StopFlag,
                     DownLogNo) VALUES
    ('1111000001', 'VIP0001', '郑伟', '普通会员卡', '累计积分折扣', NULL, '', '男', pg_temp.d(25), pg_temp.d(25) + interval '1 year',
     '1985-03-12', '13800000011', '系统管理员', 0, 0, 0, 0, 1),
    ('1111000002', 'CZ0001', '冯丽', '储值卡', '固定折扣', 95, '', '女', pg_temp.d(20), pg_temp.d(20) + interval '1 year',
     '1990-10-02', '13800000012', '系统管理员', 0, 0, 0, 0, 2);
INSERT INTO QTADDCardAmount (AddCardNo, CardsCode, EndAmount, Amount, AddDate, Operator) VALUES
    ('1111000001', 'CZ0001', 0, 500, pg_temp.d(20), '系统管理员');
SELECT P_QTTopUpMove('1111000001', 1);
INSERT INTO QTCardDiscount (IntegralNo, DownAmount, UpAmount, Discount) VALUES
    ('1111000001', 0, 999, 98), ('1111000002', 1000, 99999, 95);
INSERT INTO QTVoucher (VoucherNo, VoucherCode, Amount, BeginDate, EndDate, IsBack, DownLogNo)
SELECT '1111' || lpad(g::text, 6, '0'), 'LQ' || lpad(g::text, 4, '0'), 50, current_date - 10, current_date + 80, 0, g
FROM generate_series(1, 5) g;
