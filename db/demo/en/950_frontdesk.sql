-- The English build's names of the front desk.
UPDATE QTShop SET ShopName = 'Wensan Road Shop', Memo = 'Open 9:00-21:00';
UPDATE QTShopTem t SET ShopTemName = v.n FROM (VALUES ('01', 'Food'), ('02', 'Household')) AS v(c, n)
WHERE t.ShopTemCode = v.c;
UPDATE QTCashier c SET CashierName = v.n FROM (VALUES ('01', 'Zhou Min'), ('02', 'Wu Fang')) AS v(c, n)
WHERE c.CashierCode = v.c;
UPDATE QTSysSet SET Header = 'Demo Trading Co., Ltd.', HeaderExplain = 'Wensan Road Shop', Footer = 'Thank you',
                    FooterExplain = 'Please keep your receipt', PrintContent = 'Name+Qty+Price+Amount';
UPDATE QTCards c SET HolderNAme = v.n, CardType = v.t, SalesType = v.s, Sex = v.x
FROM (VALUES ('VIP0001', 'Zheng Wei', 'Common card', 'Total consumption discount', 'Male'),
             ('CZ0001', 'Feng Li', 'Saving card', 'User-define discount', 'Fmale')) AS v(c, n, t, s, x)
WHERE c.CardsCode = v.c;
