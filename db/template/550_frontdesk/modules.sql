-- The front desk's windows with rights of their own, one main row each in
-- both catalogues under fixed ModuleIds (this file's ids are 5500 to 5599),
-- granted under the front-desk group. The lists' rights also govern adding
-- and editing in their pickers.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (5500, 'frmShopInfo', '零售店资料', 1, '0002'),
    (5501, 'frmShopTemInfo', '柜组资料', 1, '0002'),
    (5502, 'frmCashierInfo', '收银员资料', 1, '0002'),
    (5503, 'frmSHOPSysSet', '零售店参数设置', 1, '0002');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmShopInfo', 'Shop info'), ('frmShopTemInfo', 'Shelves data'), ('frmCashierInfo', 'Cashier data'),
             ('frmSHOPSysSet', 'Front-Gathering setting'))
     AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;

INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (5504, 'frmCardsInfo', '会员卡/储值卡资料', 1, '0002'),
    (5505, 'frmCardDiscount', '累计积分折扣设置', 1, '0002'),
    (5506, 'frmAddCardAmount', '储值卡冲值', 1, '0002'),
    (5507, 'frmVoucherInfo', '购物卷/礼劵资料', 1, '0002');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmCardsInfo', 'Member management'), ('frmCardDiscount', 'The member''s discount setting'),
             ('frmAddCardAmount', 'Add money to member card'), ('frmVoucherInfo', 'Voucher data'))
     AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
