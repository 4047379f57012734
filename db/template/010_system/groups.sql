-- Rights groups: the main menu's menus and sub-menus (without the window and
-- help menus, which hold no module). A top group's AutoCode has four
-- characters and selects the kinds of right (XTGroupRight); a sub-group
-- appends two of its own.
INSERT INTO XTModuleGroup (GroupNo, ParentNo, GropName, AutoCode, VisableFlag) VALUES
    (1, 0, '资料管理', '0001', 0),
    (2, 1, '类别资料', '000101', 0),
    (3, 1, '其他资料', '000102', 0),
    (4, 3, '企业资料', '00010201', 0),
    (5, 3, '费用/收入资料', '00010202', 0),
    (6, 0, '前台管理', '0002', 0),
    (7, 0, '采购管理', '0003', 0),
    (8, 7, '单据报表', '000301', 0),
    (9, 0, '销售管理', '0004', 0),
    (10, 9, '单据报表', '000401', 0),
    (11, 0, '仓库管理', '0005', 0),
    (12, 11, '领料/退料单', '000501', 0),
    (13, 11, '盘点管理', '000502', 0),
    (14, 11, '单据报表', '000503', 0),
    (15, 0, '生产管理', '0006', 0),
    (16, 15, '生产计划', '000601', 0),
    (17, 15, 'MRP运算与分析', '000602', 0),
    (18, 15, '单据报表', '000603', 0),
    (19, 0, '客户关系管理', '0007', 0),
    (20, 19, '客户关系分析', '000701', 0),
    (21, 0, '财务管理', '0008', 0),
    (22, 21, '单据报表', '000801', 0),
    (23, 0, '报表统计', '0009', 0),
    (24, 23, '采购报表统计', '000901', 0),
    (25, 23, '销售报表统计', '000902', 0),
    (26, 23, '仓库报表统计', '000903', 0),
    (27, 23, '销售毛利统计', '000904', 0),
    (28, 23, '价格跟踪分析', '000905', 0),
    (29, 23, '订单完成情况统计', '000906', 0),
    (30, 23, '收支报表统计', '000907', 0),
    (31, 23, '应收、应付帐统计', '000908', 0),
    (32, 23, '生产报表统计', '000909', 0),
    (33, 23, '前台POS销售统计', '000910', 0),
    (34, 0, '移动互联网办公', '0010', 0),
    (35, 34, '手机客户端', '001001', 0),
    (36, 0, '辅助工具', '0011', 0),
    (37, 36, 'OA管理', '001101', 0),
    (38, 0, '系统管理', '0012', 0),
    (39, 38, '开发制作', '001201', 0);

INSERT INTO XTModuleGroupE (GroupNo, ParentNo, GropName, AutoCode, VisableFlag)
SELECT g.GroupNo, g.ParentNo, e.Name, g.AutoCode, g.VisableFlag
FROM XTModuleGroup g
JOIN (VALUES (1, 'Basic Data'), (2, 'Categories'), (3, 'Other Data'), (4, 'Company Data'),
             (5, 'Expense/Income Data'), (6, 'Front Desk'), (7, 'Purchase'), (8, 'Document Reports'),
             (9, 'Sales'), (10, 'Document Reports'), (11, 'Warehouse'), (12, 'Material Issue/Return'),
             (13, 'Stocktaking'), (14, 'Document Reports'), (15, 'Production'), (16, 'Production Planning'),
             (17, 'MRP Run and Analysis'), (18, 'Document Reports'), (19, 'Client Relations'),
             (20, 'Client Analysis'), (21, 'Finance'), (22, 'Document Reports'), (23, 'Reports'),
             (24, 'Purchase Reports'), (25, 'Sales Reports'), (26, 'Warehouse Reports'), (27, 'Sales Profit'),
             (28, 'Price Tracking'), (29, 'Order Completion'), (30, 'Income and Expense Reports'),
             (31, 'Receivables and Payables'), (32, 'Production Reports'), (33, 'Front-Desk POS Sales'),
             (34, 'Mobile Office'), (35, 'Mobile Client'), (36, 'Tools'), (37, 'OA Management'),
             (38, 'System'), (39, 'Development'))
    AS e(GroupNo, Name) ON e.GroupNo = g.GroupNo;

-- Kinds of right per top group: documents up to 反审核 (9), purchasing and
-- sales also the settlement kinds (10-13); master data up to 导出 (6);
-- queries 浏览, 打印, 导出.
INSERT INTO XTGroupRight (GroupCode, RightTypeNo)
SELECT g.Code, r.RightTypeNo
FROM (VALUES ('0001', 6), ('0002', 6), ('0003', 13), ('0004', 13), ('0005', 9), ('0006', 9), ('0007', 6),
             ('0008', 9), ('0010', 6), ('0011', 6), ('0012', 6)) AS g(Code, Upto)
JOIN XTSysRight r ON r.RightTypeNo <= g.Upto;
INSERT INTO XTGroupRight (GroupCode, RightTypeNo) VALUES ('0009', 1), ('0009', 5), ('0009', 6);
