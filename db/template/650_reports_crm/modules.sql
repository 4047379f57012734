-- The client-relations analyses and the office-message list in both
-- catalogues under fixed ModuleIds (this file's ids are 6500 to 6599): the
-- analyses under the client-relations analysis group, the messages under
-- OA management.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (6500, 'frmQryClientLevel', '客户等级分析统计', 1, '000701'),
    (6501, 'frmQryClientSource', '客户来源分析', 1, '000701'),
    (6502, 'frmQryClientKind', '客户类型分析', 1, '000701'),
    (6503, 'frmQryClientIndustry', '客户行业分析', 1, '000701'),
    (6504, 'frmQryClientStatus', '客户状态分析', 1, '000701'),
    (6505, 'frmQryClientChanceTotal', '客户销售机会分析汇总', 1, '000701'),
    (6506, 'frmQryClientChanceDetail', '客户销售机会分析明细', 1, '000701'),
    (6507, 'frmQryClientLinkTotal', '客户跟踪汇总分析', 1, '000701'),
    (6508, 'frmQryClientLinkDetail', '客户跟踪分析明细', 1, '000701'),
    (6509, 'frmQryClientInterview', '客户回访信息分析', 1, '000701'),
    (6510, 'frmQryOAMSG', 'OA信息查询', 1, '001101');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmQryClientLevel', 'Client level analysis'), ('frmQryClientSource', 'Client resource analysis'),
             ('frmQryClientKind', 'Client kind  analysis'), ('frmQryClientIndustry', 'Industry type analysis'),
             ('frmQryClientStatus', 'Client state  analysis'), ('frmQryClientChanceTotal', '客户销售机会分析汇总'),
             ('frmQryClientChanceDetail', 'Sales opportunity list'), ('frmQryClientLinkTotal', 'Follow-up client summary'),
             ('frmQryClientLinkDetail', 'Follow-up client list'), ('frmQryClientInterview', 'visit in turn anlysis'),
             ('frmQryOAMSG', 'Query OA Message'))
    AS e(ModuleNo, Name) ON e.ModuleNo = m.ModuleNo;
