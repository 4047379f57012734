-- Default print templates of the client-relations and office-message
-- queries, made from the grid columns of their stored SQL (so after it).
SELECT AddDefaultQueryReport(CAST(m.ModuleNo AS citext), CAST(m.DataNo AS citext), CAST(m.Title AS citext))
FROM (VALUES ('frmQryClientLevel', 'SQLQryClientLevel', '客户等级分析统计'),
             ('frmQryClientSource', 'SqlQryClientSource', '客户来源分析'),
             ('frmQryClientKind', 'SQLQryClientKind', '客户类型分析'),
             ('frmQryClientIndustry', 'SQLQryClientIndustry', '客户行业分析'),
             ('frmQryClientStatus', 'SQLQryClientStatus', '客户状态分析'),
             ('frmQryClientChanceTotal', 'SqlQryClientChanceTotal', '客户销售机会分析汇总'),
             ('frmQryClientChanceDetail', 'SqlQryClientChanceDetail', '客户销售机会分析明细'),
             ('frmQryClientLinkTotal', 'SqlQryClientLinkTotal', '客户跟踪汇总分析'),
             ('frmQryClientLinkDetail', 'SqlQryClientLinkDetail', '客户跟踪分析明细'),
             ('frmQryClientInterview', 'SqlQryClientInterview', '客户回访信息分析'),
             ('frmQryOAMSG', 'SQLQryOAMSG', 'OA信息查询')) AS m(ModuleNo, DataNo, Title);
