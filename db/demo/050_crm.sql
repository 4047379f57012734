-- Client relations: the look-ups, one client the administrator moved to the
-- sales clerk and one the sales clerk shared with the purchasing clerk; the
-- sales clerk works in client relations.
INSERT INTO KHBSourece (KHSoureceNo, KHSoureceCode, KHSoureceName) VALUES
    ('1111000001', '01', '展会'), ('1111000002', '02', '老客户介绍'), ('1111000003', '03', '网络');
INSERT INTO KHBStatus (KHStatusNo, KHStatusCode, KHStatusNAme) VALUES
    ('1111000001', '01', '潜在客户'), ('1111000002', '02', '合作中'), ('1111000003', '03', '已流失');
INSERT INTO KHBClientKind (ClientKindNo, ClientKindName) VALUES ('1111000001', '企业'), ('1111000002', '机关学校');
INSERT INTO KHBIndustry (IndustryNo, IndustryName) VALUES
    ('1111000001', '商贸零售'), ('1111000002', '教育'), ('1111000003', '信息技术');
INSERT INTO KHBCreditLevel (CreditNo, CreaditNAme) VALUES ('1111000001', '优'), ('1111000002', '良'), ('1111000003', '一般');
INSERT INTO KHContactMeans (CMeansNo, CMeansName) VALUES ('1111000001', '电话'), ('1111000002', '上门拜访'), ('1111000003', '电子邮件');
INSERT INTO KHContactKind (CKindNo, CKindNAme) VALUES ('1111000001', '初次接洽'), ('1111000002', '报价'), ('1111000003', '售后');
INSERT INTO KHBChanceLevel (ChanceLevelNo, ChanceLeveName) VALUES ('1111000001', '高'), ('1111000002', '中'), ('1111000003', '低');
INSERT INTO KHBInterviewType (InteviewTypeNo, InteviewTypeName) VALUES ('1111000001', '电话回访'), ('1111000002', '上门回访');

UPDATE JBClient c SET KHSoureceNo = v.s, KHStatusNo = v.t, ClientKindNo = v.k, IndustryNo = v.i, CreditNo = v.r
FROM (VALUES ('001', '1111000001', '1111000002', '1111000001', '1111000003', '1111000001'),
             ('002', '1111000002', '1111000002', '1111000001', '1111000001', '1111000002'),
             ('003', '1111000003', '1111000001', '1111000002', '1111000002', '1111000001'))
     AS v(code, s, t, k, i, r)
WHERE c.ClientCode = v.code;

UPDATE JBClient SET OperatorRight = 'P003P' WHERE ClientCode = '002';
UPDATE JBClient SET OperatorRight = 'P003PP002P' WHERE ClientCode = '003';
INSERT INTO KHOPChange (KHOPChangeNo, ChangeDate, ClientNo, OldOpName, NewOpName, Reasons, ChangeType)
SELECT '11110001', CAST(current_date - 3 AS timestamp(3)), ClientNo, '系统管理员', '销售员', '操作员：系统管理员  转移客户', '转移'
FROM JBClient WHERE ClientCode = '002'
UNION ALL
SELECT '11110002', CAST(current_date - 2 AS timestamp(3)), ClientNo, '销售员', '采购员', '操作员：销售员  共享客户', '共享'
FROM JBClient WHERE ClientCode = '003';

INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
SELECT '003', m.ModuleId, g.RightTypeNo
FROM XTModule m JOIN XTGroupRight g ON g.GroupCode = left(m.AutoCode, 4)
WHERE m.AutoCode LIKE '0007%' AND m.IsMain = 1
ON CONFLICT DO NOTHING;

-- A few contacts, a visit and one sale chance with its goods.
INSERT INTO KHContactMan (LinkManNo, ClientNo, LinkManCode, LinkManName, Sex, Duty, TelePhone, MainFlag)
SELECT v.no, c.ClientNo, v.code, v.name, v.sex, v.duty, v.tel, v.main
FROM (VALUES ('1111000001', '001', '01', '何平', '男', '采购经理', '0571-81110001', 1),
             ('1111000002', '001', '02', '林晓', '女', '行政', '0571-81110021', 0),
             ('1111000003', '002', '01', '许敏', '女', '店长', '0571-81110002', 1))
     AS v(no, client, code, name, sex, duty, tel, main)
JOIN JBClient c ON c.ClientCode = v.client;
INSERT INTO KHContact (ContactNo, ClientNo, ContactDate, CMeansNo, CKindNo, Content, BackMsg, NextDdate, LinkManNo)
SELECT v.no, c.ClientNo, CAST(current_date - v.ago AS timestamp(3)), v.means, v.kind, v.content, v.back,
       CAST(current_date + 7 AS timestamp(3)), v.man
FROM (VALUES ('1111000001', '001', 10, '1111000001', '1111000001', '介绍新款打印机', '有兴趣，要报价', '1111000001'),
             ('1111000002', '001', 4, '1111000002', '1111000002', '上门报价', '嫌贵，再议', '1111000001'),
             ('1111000003', '002', 6, '1111000001', '1111000001', '推荐收银纸', '下月订货', '1111000003'))
     AS v(no, client, ago, means, kind, content, back, man)
JOIN JBClient c ON c.ClientCode = v.client;
INSERT INTO KHInterview (InteviewNo, ClientNo, InterviewDate, InterViewTime, InterviewContent, BackMSG, UserNo,
                         LinkManNo, InteviewTypeNo)
SELECT '1111000001', ClientNo, CAST(current_date - 1 AS timestamp(3)), '10:00', '回访打印机使用情况', '满意',
       '003', '1111000001', '1111000001'
FROM JBClient WHERE ClientCode = '001';
INSERT INTO KHSaleChance (SaleChanceNo, ClientNo, Theme, CreateDate, PreDate, PreAmount, DiffAmount, FinishFlag,
                          Description, ChanceLevelNo, UserNo, LinkManNo)
SELECT '1111000001', ClientNo, '年底办公设备更新', CAST(current_date - 4 AS timestamp(3)),
       CAST(current_date + 20 AS timestamp(3)), 12000, 500, 0, '更换全部打印机并备足复印纸', '1111000001', '003',
       '1111000001'
FROM JBClient WHERE ClientCode = '001';
INSERT INTO KHSaleChanceDetail (SaleChanceNo, GoodsNo, CPrice, Quantity, CAmount, WePrice, WeAmount, ClientPrice,
                                ClientAmount, DiffAmount)
SELECT '1111000001', g.GoodsNo, g.CostPrice, v.qty, v.qty * coalesce(g.CostPrice, 0), v.we, v.qty * v.we, v.cl,
       v.qty * v.cl, v.qty * (v.we - v.cl)
FROM (VALUES ('0001', 5, 2000, 1920), ('0009', 50, 25, 22)) AS v(code, qty, we, cl)
JOIN JBGoods g ON g.GoodsCode = v.code;
UPDATE KHSaleChance SET DiffAmount = (SELECT sum(DiffAmount) FROM KHSaleChanceDetail WHERE SaleChanceNo = '1111000001')
WHERE SaleChanceNo = '1111000001';
