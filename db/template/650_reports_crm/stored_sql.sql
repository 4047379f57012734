-- Stored SQL of the client-relations analyses and the office-message list.
-- The client counts name clients without the category "(未设置)" (English
-- text: "(Not set)"); the lists wrap their rows as "a" so conditions name
-- the delivered columns. Every client row carries its OperatorRight, so the
-- operator's client visibility condition applies to it as to the client
-- list; the counts count only the rows that pass it.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLQryClientLevel', '客户等级分析统计', '报表', 1,
     $sql$select a.LevelName, count(*) as Qty from (select coalesce(l.LevelName, '(未设置)') as LevelName, c.OperatorRight from JBClient c left join JBClientLevel l on l.ClientLevelNo = c.ClientLevelNo) a where %s group by a.LevelName order by Qty desc, a.LevelName$sql$),
    ('SqlQryClientSource', '客户来源分析', '报表', 1,
     $sql$select a.KHSoureceName, count(*) as Qty from (select coalesce(s.KHSoureceName, '(未设置)') as KHSoureceName, c.OperatorRight from JBClient c left join KHBSourece s on s.KHSoureceNo = c.KHSoureceNo) a where %s group by a.KHSoureceName order by Qty desc, a.KHSoureceName$sql$),
    ('SQLQryClientKind', '客户类型分析', '报表', 1,
     $sql$select a.ClientKindName, count(*) as Qty from (select coalesce(k.ClientKindName, '(未设置)') as ClientKindName, c.OperatorRight from JBClient c left join KHBClientKind k on k.ClientKindNo = c.ClientKindNo) a where %s group by a.ClientKindName order by Qty desc, a.ClientKindName$sql$),
    ('SQLQryClientIndustry', '客户行业分析', '报表', 1,
     $sql$select a.IndustryName, count(*) as Qty from (select coalesce(i.IndustryName, '(未设置)') as IndustryName, c.OperatorRight from JBClient c left join KHBIndustry i on i.IndustryNo = c.IndustryNo) a where %s group by a.IndustryName order by Qty desc, a.IndustryName$sql$),
    ('SQLQryClientStatus', '客户状态分析', '报表', 1,
     $sql$select a.KHStatusName, count(*) as Qty from (select coalesce(s.KHStatusNAme, '(未设置)') as KHStatusName, c.OperatorRight from JBClient c left join KHBStatus s on s.KHStatusNo = c.KHStatusNo) a where %s group by a.KHStatusName order by Qty desc, a.KHStatusName$sql$),
    ('SqlQryClientChanceTotal', '客户销售机会分析汇总', '报表', 1,
     $sql$select a.* from (select s.SaleChanceNo, c.ClientCode, c.ClientName, s.Theme, s.CreateDate, s.PreDate, s.PreAmount, s.DiffAmount, s.FinishFlag, v.ChanceLeveName, u.UserName, c.OperatorRight from KHSaleChance s join JBClient c on c.ClientNo = s.ClientNo left join KHBChanceLevel v on v.ChanceLevelNo = s.ChanceLevelNo left join JBUser u on u.UserNo = s.UserNo) a where %s order by a.ClientCode, a.SaleChanceNo$sql$),
    ('SqlQryClientChanceDetail', '客户销售机会分析明细', '报表', 1,
     $sql$select a.* from (select s.SaleChanceNo, c.ClientCode, c.ClientName, s.Theme, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, d.Quantity, d.WePrice, d.WeAmount, d.ClientPrice, d.ClientAmount, d.DiffAmount, d.Memo, c.OperatorRight from KHSaleChanceDetail d join KHSaleChance s on s.SaleChanceNo = d.SaleChanceNo join JBClient c on c.ClientNo = s.ClientNo join JBGoods g on g.GoodsNo = d.GoodsNo) a where %s order by a.ClientCode, a.SaleChanceNo, a.GoodsCode$sql$),
    ('SqlQryClientLinkTotal', '客户跟踪汇总分析', '报表', 1,
     $sql$select a.* from (select c.ClientCode, c.ClientName, count(*) as ContactCount, max(k.ContactDate) as LastContactDate, max(k.NextDdate) as NextDdate, c.OperatorRight from KHContact k join JBClient c on c.ClientNo = k.ClientNo group by c.ClientNo, c.ClientCode, c.ClientName, c.OperatorRight) a where %s order by a.ClientCode$sql$),
    ('SqlQryClientLinkDetail', '客户跟踪分析明细', '报表', 1,
     $sql$select a.* from (select k.ContactNo, c.ClientCode, c.ClientName, k.ContactDate, m.CMeansName, n.CKindNAme, p.LinkManName, k.Content, k.BackMsg, k.NextDdate, c.OperatorRight from KHContact k join JBClient c on c.ClientNo = k.ClientNo left join KHContactMeans m on m.CMeansNo = k.CMeansNo left join KHContactKind n on n.CKindNo = k.CKindNo left join KHContactMan p on p.LinkManNo = k.LinkManNo) a where %s order by a.ClientCode, a.ContactDate, a.ContactNo$sql$),
    ('SqlQryClientInterview', '客户回访信息分析', '报表', 1,
     $sql$select a.* from (select i.InteviewNo, c.ClientCode, c.ClientName, i.InterviewDate, i.InterViewTime, t.InteviewTypeName, p.LinkManName, i.InterviewContent, i.BackMSG, u.UserName, c.OperatorRight from KHInterview i join JBClient c on c.ClientNo = i.ClientNo left join KHBInterviewType t on t.InteviewTypeNo = i.InteviewTypeNo left join KHContactMan p on p.LinkManNo = i.LinkManNo left join JBUser u on u.UserNo = i.UserNo) a where %s order by a.ClientCode, a.InterviewDate, a.InteviewNo$sql$),
    ('SQLQryOAMSG', 'OA信息查询', '报表', 1,
     $sql$select a.OAInfoId, a.SendTime, b.UserName as SendName, c.UserName as ReceiveName, a.SendSubject, a.SendMsg, a.Flag, a.ReceiveTime from FZOAInfo a left join JBUser b on b.UserNo = a.SendOperaterID left join JBUser c on c.UserNo = a.ReceiveOperaterID where %s order by a.SendTime, a.OAInfoId$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Report', d.ClientUseFlag, replace(d.DataSql, '(未设置)', '(Not set)')
FROM XTSqlData d
JOIN (VALUES ('SQLQryClientLevel', 'Client level analysis'), ('SqlQryClientSource', 'Client resource analysis'),
             ('SQLQryClientKind', 'Client kind  analysis'), ('SQLQryClientIndustry', 'Industry type analysis'),
             ('SQLQryClientStatus', 'Client state  analysis'), ('SqlQryClientChanceTotal', 'Sales opportunity summary'),
             ('SqlQryClientChanceDetail', 'Sales opportunity list'), ('SqlQryClientLinkTotal', 'Follow-up client summary'),
             ('SqlQryClientLinkDetail', 'Follow-up client list'), ('SqlQryClientInterview', 'visit in turn anlysis'),
             ('SQLQryOAMSG', 'Query OA Message'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Grid columns: the captions of each field, then each key's fields in
-- order ("-" hidden, "*" the key column).
CREATE TEMP TABLE kh_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO kh_captions VALUES
    ('LevelName', '客户等级', 'Client level', 140), ('KHSoureceName', '客户来源', 'Client source', 140),
    ('ClientKindName', '客户类型', 'Client kind', 140), ('IndustryName', '行业类型', 'Industry', 140),
    ('KHStatusName', '客户状态', 'Client state', 140), ('Qty', '客户数', 'Clients', 80),
    ('SaleChanceNo', '机会编号', 'Chance No', 100), ('ClientCode', '客户编号', 'Client code', 90),
    ('ClientName', '客户名称', 'Client name', 160), ('Theme', '机会主题', 'Subject', 160),
    ('CreateDate', '创建日期', 'Created', 100), ('PreDate', '预计成交日期', 'Expected', 100),
    ('PreAmount', '预计金额', 'Expected amount', 100), ('DiffAmount', '差额', 'Difference', 90),
    ('FinishFlag', '已完成', 'Finished', 50), ('ChanceLeveName', '机会等级', 'Chance level', 80),
    ('UserName', '操作员', 'Operator', 80), ('GoodsCode', '商品编号', 'Goods code', 90),
    ('GoodsName', '商品名称', 'Goods name', 140), ('Model', '规格', 'Model', 80), ('BaseUnit', '单位', 'Unit', 50),
    ('Quantity', '数量', 'Quantity', 70), ('WePrice', '我方报价', 'Our price', 80), ('WeAmount', '我方金额', 'Our amount', 90),
    ('ClientPrice', '客户报价', 'Client price', 80), ('ClientAmount', '客户金额', 'Client amount', 90),
    ('Memo', '备注', 'Memo', 120), ('ContactCount', '跟踪次数', 'Contacts', 70),
    ('LastContactDate', '最近联系日期', 'Last contact', 110), ('NextDdate', '下次联系日期', 'Next contact', 110),
    ('ContactNo', '联系编号', 'Contact No', 100), ('ContactDate', '联系日期', 'Contact date', 110),
    ('CMeansName', '联系方式', 'Means', 80), ('CKindNAme', '联系性质', 'Kind', 80), ('LinkManName', '联系人', 'Contact', 80),
    ('Content', '联系内容', 'Contents', 200), ('BackMsg', '客户反馈', 'Feedback', 160),
    ('InteviewNo', '回访编号', 'Visit No', 100), ('InterviewDate', '回访日期', 'Visit date', 100),
    ('InterViewTime', '回访时间', 'Visit time', 70), ('InteviewTypeName', '回访类型', 'Visit type', 80),
    ('InterviewContent', '回访内容', 'Contents', 200),
    ('OAInfoId', '序号', 'No', 60), ('SendTime', '发送时间', 'Sent', 140), ('SendName', '发送人', 'Sender', 80),
    ('ReceiveName', '接收人', 'Receiver', 80), ('SendSubject', '主题', 'Subject', 140), ('SendMsg', '信息内容', 'Message', 260),
    ('Flag', '已读', 'Read', 40), ('ReceiveTime', '接收时间', 'Received', 140);
CREATE TEMP TABLE kh_fields (DataNo citext, Fields text[]);
INSERT INTO kh_fields VALUES
    ('SQLQryClientLevel', '{*LevelName,Qty}'), ('SqlQryClientSource', '{*KHSoureceName,Qty}'),
    ('SQLQryClientKind', '{*ClientKindName,Qty}'), ('SQLQryClientIndustry', '{*IndustryName,Qty}'),
    ('SQLQryClientStatus', '{*KHStatusName,Qty}'),
    ('SqlQryClientChanceTotal', '{ClientCode,ClientName,*SaleChanceNo,Theme,CreateDate,PreDate,PreAmount,DiffAmount,ChanceLeveName,FinishFlag,UserName}'),
    ('SqlQryClientChanceDetail', '{ClientCode,ClientName,*SaleChanceNo,Theme,GoodsCode,GoodsName,Model,BaseUnit,Quantity,WePrice,WeAmount,ClientPrice,ClientAmount,DiffAmount,Memo}'),
    ('SqlQryClientLinkTotal', '{*ClientCode,ClientName,ContactCount,LastContactDate,NextDdate}'),
    ('SqlQryClientLinkDetail', '{ClientCode,ClientName,*ContactNo,ContactDate,CMeansName,CKindNAme,LinkManName,Content,BackMsg,NextDdate}'),
    ('SqlQryClientInterview', '{ClientCode,ClientName,*InteviewNo,InterviewDate,InterViewTime,InteviewTypeName,LinkManName,InterviewContent,BackMSG,UserName}'),
    ('SQLQryOAMSG', '{SendTime,SendName,ReceiveName,SendSubject,SendMsg,Flag,ReceiveTime,-*OAInfoId}');
SELECT AddSqlFields('kh_fields', 'kh_captions');
DROP TABLE kh_fields, kh_captions;
