-- The company, its goods, partners, people, warehouses and accounts.
INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName, Telephone, Fax, LegMan, Address, Email)
VALUES ('001', '1111', '演示商贸有限公司', '0571-88886666', '0571-88886667', '周明', '杭州市西湖区文三路1号',
        'service@demo-trade.cn');

INSERT INTO JBBrand (BrandNo, BrandCode, BrandName, ProduceArea, ProducerName) VALUES
    ('11110001', '01', '得力', '浙江宁波', '得力集团有限公司'),
    ('11110002', '02', '晨光', '上海', '上海晨光文具股份有限公司'),
    ('11110003', '03', '惠普', '美国', '惠普公司');

INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES
    ('11110001', '01', '办公设备', '0', '11110001'),
    ('11110002', '02', '办公耗材', '0', '11110002'),
    ('11110003', '03', '文具', '0', '11110003'),
    ('11110004', '04', '电脑配件', '0', '11110004'),
    ('11110005', '05', '日用百货', '0', '11110005');

-- code, name, model, unit, category, brand, buy price, sale price, alarm minimum
INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, GoodsTypeNo, BrandNo, BRefPrice, SRefPrice,
                     CostPrice, MinStorage, MaxStorage, ProduceArea)
SELECT '1111' || lpad(v.c, 6, '0'), lpad(v.c, 4, '0'), v.n, v.m, v.u, '1111000' || v.t, v.b, v.bp, v.sp, v.bp,
       v.mn, v.mn * 10, '中国'
FROM (VALUES
    ('1', '激光打印机', 'LaserJet 1020', '台', '1', '11110003', 1050, 1380, 3),
    ('2', '喷墨打印机', 'DeskJet 2132', '台', '1', '11110003', 320, 459, 3),
    ('3', '多功能一体机', 'M1136', '台', '1', '11110003', 1480, 1890, 2),
    ('4', '碎纸机', '9911', '台', '1', '11110001', 260, 368, 2),
    ('5', '装订机', '3881', '台', '1', '11110001', 180, 255, 2),
    ('6', '点钞机', '2136', '台', '1', '11110001', 420, 598, 2),
    ('7', '投影仪', 'EB-X05', '台', '1', NULL, 2650, 3280, 1),
    ('8', '考勤机', 'T8', '台', '1', '11110001', 230, 318, 2),
    ('9', 'A4复印纸', '70g 500张', '包', '2', '11110001', 18, 24.5, 50),
    ('10', 'A3复印纸', '70g 500张', '包', '2', '11110001', 36, 48, 20),
    ('11', '硒鼓', 'CC388A', '个', '2', '11110003', 138, 198, 10),
    ('12', '墨盒', 'HP803黑', '个', '2', '11110003', 68, 99, 10),
    ('13', '色带', 'LQ630K', '个', '2', NULL, 15, 26, 10),
    ('14', '传真纸', '210mm', '卷', '2', NULL, 6.5, 10, 20),
    ('15', '收银纸', '57x50', '卷', '2', NULL, 1.2, 2, 100),
    ('16', '标签纸', '40x30', '卷', '2', '11110001', 9, 14, 20),
    ('17', '中性笔', '0.5mm 黑', '支', '3', '11110002', 1.1, 2, 200),
    ('18', '圆珠笔', '0.7mm 蓝', '支', '3', '11110002', 0.8, 1.5, 200),
    ('19', '铅笔', 'HB', '支', '3', '11110002', 0.5, 1, 200),
    ('20', '笔记本', 'B5 80页', '本', '3', '11110001', 3.5, 6, 100),
    ('21', '文件夹', 'A4 双夹', '个', '3', '11110001', 4.2, 7.5, 50),
    ('22', '订书机', '12号', '个', '3', '11110001', 8.5, 15, 30),
    ('23', '订书钉', '24/6', '盒', '3', '11110001', 1.3, 2.5, 100),
    ('24', '回形针', '29mm', '盒', '3', '11110001', 1.5, 3, 50),
    ('25', '便利贴', '76x76', '本', '3', '11110002', 2.2, 4, 100),
    ('26', '计算器', '837', '个', '3', '11110001', 22, 35, 20),
    ('27', 'U盘', '32G', '个', '4', NULL, 28, 45, 20),
    ('28', '移动硬盘', '1TB', '个', '4', NULL, 280, 369, 5),
    ('29', '无线鼠标', 'M185', '个', '4', NULL, 45, 69, 20),
    ('30', '键盘', 'K120', '个', '4', NULL, 55, 85, 20),
    ('31', '鼠标垫', '大号', '个', '4', NULL, 6, 12, 30),
    ('32', '网线', '超五类 3米', '根', '4', NULL, 5, 10, 50),
    ('33', '插线板', '6位 3米', '个', '4', NULL, 26, 42, 20),
    ('34', '纸杯', '250ml 50只', '包', '5', NULL, 4.5, 7.5, 50),
    ('35', '抽纸', '3层 130抽', '包', '5', NULL, 2.8, 4.5, 100),
    ('36', '垃圾袋', '45x50', '卷', '5', NULL, 3, 5, 50),
    ('37', '洗手液', '500ml', '瓶', '5', NULL, 9.5, 15, 30),
    ('38', '桶装水', '18.9L', '桶', '5', NULL, 12, 18, 20),
    ('39', '咖啡', '速溶 48条', '盒', '5', NULL, 38, 55, 10),
    ('40', '办公文具礼盒', '中性笔+笔记本+订书机', '套', '3', NULL, 18, 32, 10)
) AS v(c, n, m, u, t, b, bp, sp, mn);

-- Boxes, barcodes, a picture and one assembled product.
UPDATE JBGoods SET BigUnit = '箱', BigUnitQty = 5, BUBRefPrice = BRefPrice * 5, BUSRefPrice = SRefPrice * 5
WHERE GoodsCode IN ('0009', '0010', '0038');
UPDATE JBGoods SET SmallUnit = '支', SmallUnitQty = 12, BigUnit = '盒', BigUnitQty = 12 WHERE GoodsCode IN ('0017', '0018');
UPDATE JBGoods SET BarCode = pg_temp.ean13('69' || lpad(GoodsCode, 10, '0')) WHERE GoodsCode <= '0026';
INSERT INTO JBGoodsBarCode (BarCode, GoodsNo, UnitType)
SELECT pg_temp.ean13('68' || lpad(GoodsCode, 10, '0')), GoodsNo, 2 FROM JBGoods WHERE BigUnit IS NOT NULL;
UPDATE JBGoods SET Picture = decode('iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAFElEQVR4nGP8z8DAwMDAxMDAwAAAFQYCAf6MgoUAAAAASUVORK5CYII=', 'base64')
WHERE GoodsCode = '0001';
UPDATE JBGoods SET CombineFlag = 1 WHERE GoodsCode = '0040';
-- The water and the hand wash are new in the range this year.
UPDATE JBGoods SET NewFlag = 1 WHERE GoodsCode IN ('0037', '0038');
INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate)
SELECT '1111000040', GoodsNo, q, 0 FROM (VALUES ('0017', 2), ('0020', 1), ('0022', 1)) AS v(c, q)
JOIN JBGoods ON GoodsCode = v.c;

INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) VALUES
    ('11110001', '01', '采购部', '0', '11110001'),
    ('11110002', '02', '销售部', '0', '11110002'),
    ('11110003', '03', '仓储部', '0', '11110003');

INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo, Sex, Duty, MobilePhone, JoinDate,
                        BirthDay, CountermanFlag) VALUES
    ('1111000001', '001', '张伟', '11110001', '男', '采购经理', '13900000001', current_date - 900, current_date - 13000, 1),
    ('1111000002', '002', '李娜', '11110001', '女', '采购员', '13900000002', current_date - 400, current_date - 10000, 1),
    ('1111000003', '003', '王芳', '11110002', '女', '销售经理', '13900000003', current_date - 1200,
     (current_date + 3) - interval '31 years', 1),
    ('1111000004', '004', '刘洋', '11110002', '男', '销售代表', '13900000004', current_date - 300, current_date - 9500, 1),
    ('1111000005', '005', '陈静', '11110003', '女', '仓库主管', '13900000005', current_date - 800, current_date - 12000, 0),
    ('1111000006', '006', '杨磊', '11110002', '男', '销售代表', '13900000006', current_date - 200, current_date - 9000, 1);

INSERT INTO JBStore (StoreNo, StoreCode, StoreName, Place, EmployeeNo) VALUES
    ('1111000001', '01', '总仓', '杭州市西湖区三墩镇仓储园8号', '1111000005'),
    ('1111000002', '02', '门市仓', '杭州市西湖区文三路1号', '1111000005');

-- Types of other receipts (0) and issues (1).
INSERT INTO JBSTInOutType (STInOutTypeNo, Name, InOutFlag) VALUES
    (1, '赠品入库', 0), (2, '样品退回', 0), (3, '内部领用', 1), (4, '样品赠送', 1);

INSERT INTO JBSupplierType (SupplierTypeNo, SupplierTypeCode, SupplierTypeName, ParentNo, AutoCode) VALUES
    ('11110001', '01', '生产厂家', '0', '11110001'),
    ('11110002', '02', '批发商', '0', '11110002');
INSERT INTO JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES
    ('11110001', '01', '企业客户', '0', '11110001'),
    ('11110002', '02', '零售门店', '0', '11110002'),
    ('11110003', '03', '学校机关', '0', '11110003');
INSERT INTO JBClientLevel (ClientLevelNo, LevelCode, LevelName) VALUES
    ('11110001', '01', '金牌客户'), ('11110002', '02', '银牌客户'), ('11110003', '03', '普通客户');

INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, SupplierTypeNo, LinkMan, TelePhone, Address,
                        EmployeeNo, PDayMax, PAmountMax) VALUES
    ('1111000001', '001', '华东办公设备有限公司', '11110002', '赵刚', '021-65550001', '上海市闵行区虹梅路88号', '1111000001', 30, 50000),
    ('1111000002', '002', '宁波得力文具批发部', '11110001', '孙丽', '0574-87770002', '宁波市宁海县得力路1号', '1111000002', 30, 30000),
    ('1111000003', '003', '上海晨光文具总经销', '11110001', '钱进', '021-57470003', '上海市奉贤区金钱公路3号', '1111000002', 15, 20000),
    ('1111000004', '004', '杭州数码配件城', '11110002', '吴强', '0571-85550004', '杭州市拱墅区莫干山路4号', '1111000001', 30, 20000),
    ('1111000005', '005', '浙江纸业有限公司', '11110001', '郑敏', '0571-86660005', '杭州市余杭区纸业路5号', '1111000002', 45, 40000),
    ('1111000006', '006', '杭城日用品批发市场', '11110002', '冯涛', '0571-87650006', '杭州市上城区解放路6号', '1111000001', 7, 10000);

INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo, ClientLevelNo, PriceLevel, LinkMan, TelePhone, Address,
                      EmployeeNo, SDayMax, SAmountMax) VALUES
    ('1111000001', '001', '明达科技有限公司', '11110001', '11110001', 1, '何平', '0571-81110001', '杭州市滨江区江南大道101号', '1111000003', 30, 30000),
    ('1111000002', '002', '阳光超市', '11110002', '11110002', 2, '许敏', '0571-81110002', '杭州市西湖区天目山路102号', '1111000004', 15, 10000),
    ('1111000003', '003', '杭州第二中学', '11110003', '11110001', 1, '曹老师', '0571-81110003', '杭州市上城区凤起路103号', '1111000003', 60, 20000),
    ('1111000004', '004', '恒通物流有限公司', '11110001', '11110002', 2, '严军', '0571-81110004', '杭州市萧山区物流园104号', '1111000006', 30, 15000),
    ('1111000005', '005', '西溪律师事务所', '11110001', '11110003', 0, '金律师', '0571-81110005', '杭州市西湖区文二路105号', '1111000004', 15, 8000),
    ('1111000006', '006', '好又多便利店', '11110002', '11110003', 0, '陶红', '0571-81110006', '杭州市下城区延安路106号', '1111000006', 7, 5000),
    ('1111000007', '007', '华星广告公司', '11110001', '11110002', 2, '姜涛', '0571-81110007', '杭州市拱墅区湖墅南路107号', '1111000003', 30, 10000),
    ('1111000008', '008', '浙江大学城市学院', '11110003', '11110001', 1, '戚老师', '0571-81110008', '杭州市拱墅区湖州街108号', '1111000004', 60, 30000),
    ('1111000009', '009', '西湖区人民政府办公室', '11110003', '11110001', 1, '谢主任', '0571-81110009', '杭州市西湖区保俶路109号', '1111000003', 90, 30000),
    ('1111000010', '010', '康桥医院', '11110001', '11110002', 2, '邹院长', '0571-81110010', '杭州市拱墅区康桥路110号', '1111000006', 30, 15000),
    ('1111000011', '011', '创新软件园', '11110001', '11110002', 2, '喻经理', '0571-81110011', '杭州市滨江区网商路111号', '1111000004', 30, 20000),
    ('1111000012', '012', '城东文具店', '11110002', '11110003', 0, '柏老板', '0571-81110012', '杭州市江干区机场路112号', '1111000006', 7, 3000);
-- One client comes with an open balance from before the books started.
UPDATE JBClient SET PreAmount = 2000, NeedRecive = 2000 WHERE ClientNo = '1111000001';

-- Opening balances of cash and bank.
UPDATE JBAccountDetail SET BeginAmount = 20000, Amount = 20000 WHERE AccSubjectNo = '001';
UPDATE JBAccountDetail SET BeginAmount = 300000, Amount = 300000 WHERE AccSubjectNo = '002';

INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) VALUES
    ('11110001', '001', '运输费', '10002'),
    ('11110002', '002', '装卸费', '10002'),
    ('11110003', '003', '广告费', '10002');

-- Two clerks with empty passwords: purchasing and sales, each with every
-- right of their own menus and of their side's reports, and browsing of
-- master data. A side's reports are its report groups (purchase or sales
-- reports, gross profit) and its own windows among the shared groups
-- (order completion, price analysis, ledgers, the mobile totals) and those
-- directly under the report menu.
INSERT INTO JBUser (UserNo, UserCode, UserName, Password, StopFlag, SystemFlag) VALUES
    ('002', 'cgy', '采购员', crypt('', gen_salt('bf')), 0, 0),
    ('003', 'xsy', '销售员', crypt('', gen_salt('bf')), 0, 0);
CREATE TEMP TABLE demo_clerk_modules (UserNo citext, AutoCode citext, ModuleNo citext);
INSERT INTO demo_clerk_modules VALUES
    ('002', '0003', NULL), ('002', '000901', NULL),
    ('002', NULL, 'frmQryJHOrderFinish'), ('002', NULL, 'frmQryJHReOrderFinish'), ('002', NULL, 'frmMBQryJHTotal'),
    ('002', NULL, 'frmQryPayTotal'), ('002', NULL, 'frmQryPayDetail'), ('002', NULL, 'frmQrySupplierTotal'),
    ('002', NULL, 'frmQryCKJHCheckAlas'),
    ('003', '0004', NULL), ('003', '000902', NULL), ('003', '000904', NULL),
    ('003', NULL, 'frmQryXSOrderFinish'), ('003', NULL, 'frmQryXSReOrderFinish'), ('003', NULL, 'frmQryMBSaleTotal'),
    ('003', NULL, 'frmQryCKXSMonthTotal'), ('003', NULL, 'frmQryXSZSTotal'), ('003', NULL, 'frmQryNewGoodsTotal'),
    ('003', NULL, 'frmQryRecTotal'), ('003', NULL, 'frmQryRecDetail'), ('003', NULL, 'frmQryClientTotal'),
    ('003', NULL, 'frmQryCKXSCheckAlas');
INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
SELECT DISTINCT c.UserNo, m.ModuleId, g.RightTypeNo
FROM demo_clerk_modules c
JOIN XTModule m ON m.AutoCode LIKE c.AutoCode || '%' OR m.ModuleNo = c.ModuleNo
JOIN XTGroupRight g ON g.GroupCode = left(m.AutoCode, 4)
UNION
SELECT u.UserNo, m.ModuleId, r.RightTypeNo
FROM (VALUES ('002'), ('003')) AS u(UserNo)
JOIN XTModule m ON m.AutoCode LIKE '0001%'
JOIN XTSysRight r ON r.SysFlag = 1;
DROP TABLE demo_clerk_modules;
