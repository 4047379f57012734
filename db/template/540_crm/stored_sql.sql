-- Stored SQL of the client management window's tabs, both builds: the
-- record table aliased a, its client condition in %s; operator names come
-- from JBUser by name only.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('KH_SQLContact', '联系记录', '基本资料', 1,
     $sql$select a.*, b.CMeansName, c.CKindNAme, d.LinkManName from KHContact a left join KHContactMeans b on b.CMeansNo = a.CMeansNo left join KHContactKind c on c.CKindNo = a.CKindNo left join KHContactMan d on d.LinkManNo = a.LinkManNo where %s$sql$),
    ('KH_SQLContactMan', '联系人', '基本资料', 1,
     $sql$select a.* from KHContactMan a where %s$sql$),
    ('KH_SQLSaleChance', '销售机会', '基本资料', 1,
     $sql$select a.*, b.ChanceLeveName, c.UserName, d.LinkManName from KHSaleChance a left join KHBChanceLevel b on b.ChanceLevelNo = a.ChanceLevelNo left join JBUser c on c.UserNo = a.UserNo left join KHContactMan d on d.LinkManNo = a.LinkManNo where %s$sql$),
    ('KH_SQLSever', '服务记录', '基本资料', 1,
     $sql$select a.*, c.UserName, d.LinkManName from KHServer a left join JBUser c on c.UserNo = a.UserNo left join KHContactMan d on d.LinkManNo = a.LinkManNo where %s$sql$),
    ('KH_SQLInterview', '回访记录', '基本资料', 1,
     $sql$select a.*, b.InteviewTypeName, c.UserName, d.LinkManName from KHInterview a left join KHBInterviewType b on b.InteviewTypeNo = a.InteviewTypeNo left join JBUser c on c.UserNo = a.UserNo left join KHContactMan d on d.LinkManNo = a.LinkManNo where %s$sql$),
    ('KH_SQLCompact', '相关合同', '基本资料', 1,
     $sql$select a.*, c.UserName, d.LinkManName from KHCompact a left join JBUser c on c.UserNo = a.UserNo left join KHContactMan d on d.LinkManNo = a.LinkManNo where %s$sql$),
    ('KH_SQLStop', '终止合作', '基本资料', 1,
     $sql$select a.* from KHStop a where %s$sql$),
    ('KH_SQLOPChange', '经手人变更记录', '基本资料', 1,
     $sql$select a.* from KHOPChange a where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Basic Data', d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('KH_SQLContact', 'Connection records'), ('KH_SQLContactMan', 'Contact person'),
             ('KH_SQLSaleChance', 'Sales opportunity'), ('KH_SQLSever', 'Service records'),
             ('KH_SQLInterview', 'Visit in turn records'), ('KH_SQLCompact', 'Related contracts'),
             ('KH_SQLStop', 'Terminate the cooperation'), ('KH_SQLOPChange', 'Operator changed records'))
     AS e(DataNo, Name) ON e.DataNo = d.DataNo;

CREATE TEMP TABLE kh_fields (DataNo citext, SerialNo integer, Field citext, Cn citext, En citext, Width integer,
                             Visible smallint, KeyFlag smallint);
INSERT INTO kh_fields VALUES
    ('KH_SQLContact', 1, 'ContactNo', '序号', 'No.', 80, 0, 1),
    ('KH_SQLContact', 2, 'ContactDate', '联系日期', 'Date', 90, 1, 0),
    ('KH_SQLContact', 3, 'CMeansName', '联系方式', 'Method', 80, 1, 0),
    ('KH_SQLContact', 4, 'CKindNAme', '联系性质', 'Kind', 80, 1, 0),
    ('KH_SQLContact', 5, 'LinkManName', '客户联系人', 'Contact person', 80, 1, 0),
    ('KH_SQLContact', 6, 'Content', '联系内容', 'Content', 220, 1, 0),
    ('KH_SQLContact', 7, 'BackMsg', '反馈信息', 'Feedback', 160, 1, 0),
    ('KH_SQLContact', 8, 'NextDdate', '下次联系日期', 'Next contact', 90, 1, 0),
    ('KH_SQLContactMan', 1, 'LinkManNo', '序号', 'No.', 80, 0, 1),
    ('KH_SQLContactMan', 2, 'LinkManCode', '编号', 'Code', 70, 1, 0),
    ('KH_SQLContactMan', 3, 'LinkManName', '姓名', 'Name', 80, 1, 0),
    ('KH_SQLContactMan', 4, 'Sex', '性别', 'Sex', 40, 1, 0),
    ('KH_SQLContactMan', 5, 'Department', '部门', 'Department', 80, 1, 0),
    ('KH_SQLContactMan', 6, 'Duty', '职务', 'Duty', 80, 1, 0),
    ('KH_SQLContactMan', 7, 'TelePhone', '电话', 'Telephone', 100, 1, 0),
    ('KH_SQLContactMan', 8, 'MobilPhone', '手机', 'Mobile', 100, 1, 0),
    ('KH_SQLContactMan', 9, 'Email', 'E_Mail', 'E-mail', 120, 1, 0),
    ('KH_SQLContactMan', 10, 'MainFlag', '主联系人', 'Main contact', 60, 1, 0),
    ('KH_SQLSaleChance', 1, 'SaleChanceNo', '序号', 'No.', 80, 0, 1),
    ('KH_SQLSaleChance', 2, 'Theme', '机会主题', 'Theme', 160, 1, 0),
    ('KH_SQLSaleChance', 3, 'ChanceLeveName', '机会等级', 'Level', 70, 1, 0),
    ('KH_SQLSaleChance', 4, 'CreateDate', '录入时间', 'Entered', 90, 1, 0),
    ('KH_SQLSaleChance', 5, 'PreDate', '预计成交日', 'Expected date', 90, 1, 0),
    ('KH_SQLSaleChance', 6, 'PreAmount', '预计成交额', 'Expected amount', 90, 1, 0),
    ('KH_SQLSaleChance', 7, 'DiffAmount', '双方报价差额', 'Quotation difference', 90, 1, 0),
    ('KH_SQLSaleChance', 8, 'UserName', '我方报价人', 'Our quoter', 80, 1, 0),
    ('KH_SQLSaleChance', 9, 'LinkManName', '客户报价人', 'Client quoter', 80, 1, 0),
    ('KH_SQLSaleChance', 10, 'FinishFlag', '是否已完成', 'Finished', 60, 1, 0),
    ('KH_SQLSever', 1, 'KHSeverNo', '序号', 'No.', 80, 0, 1),
    ('KH_SQLSever', 2, 'ServerDate', '服务日期', 'Date', 90, 1, 0),
    ('KH_SQLSever', 3, 'ServerDays', '服务天数', 'Days', 60, 1, 0),
    ('KH_SQLSever', 4, 'ServerContent', '服务内容', 'Content', 200, 1, 0),
    ('KH_SQLSever', 5, 'Method', '解决方法', 'Solution', 160, 1, 0),
    ('KH_SQLSever', 6, 'UserName', '受理人', 'Service person', 80, 1, 0),
    ('KH_SQLSever', 7, 'LinkManName', '客户联系人', 'Contact person', 80, 1, 0),
    ('KH_SQLInterview', 1, 'InteviewNo', '序号', 'No.', 80, 0, 1),
    ('KH_SQLInterview', 2, 'InterviewDate', '回访日期', 'Date', 90, 1, 0),
    ('KH_SQLInterview', 3, 'InterViewTime', '回访时间', 'Time', 70, 1, 0),
    ('KH_SQLInterview', 4, 'InteviewTypeName', '回访类型', 'Type', 80, 1, 0),
    ('KH_SQLInterview', 5, 'InterviewContent', '回访内容', 'Content', 200, 1, 0),
    ('KH_SQLInterview', 6, 'BackMSG', '反馈信息', 'Feedback', 160, 1, 0),
    ('KH_SQLInterview', 7, 'UserName', '受理人', 'Visitor', 80, 1, 0),
    ('KH_SQLInterview', 8, 'LinkManName', '客户联系人', 'Contact person', 80, 1, 0),
    ('KH_SQLCompact', 1, 'CompactNo', '序号', 'No.', 80, 0, 1),
    ('KH_SQLCompact', 2, 'CompactName', '合同主题', 'Subject', 160, 1, 0),
    ('KH_SQLCompact', 3, 'EndorseDate', '签订日期', 'Signed', 90, 1, 0),
    ('KH_SQLCompact', 4, 'ExcueDate', '生效日期', 'Effective', 90, 1, 0),
    ('KH_SQLCompact', 5, 'EndDate', '结束日期', 'Ends', 90, 1, 0),
    ('KH_SQLCompact', 6, 'CompactContent', '合同内容', 'Content', 200, 1, 0),
    ('KH_SQLCompact', 7, 'UserName', '我方签订人', 'Our signer', 80, 1, 0),
    ('KH_SQLCompact', 8, 'LinkManName', '客户签订人', 'Client signer', 80, 1, 0),
    ('KH_SQLStop', 1, 'StopNo', '序号', 'No.', 80, 0, 1),
    ('KH_SQLStop', 2, 'StopDate', '终止日期', 'Date', 90, 1, 0),
    ('KH_SQLStop', 3, 'Reasons', '终止原因', 'Reason', 300, 1, 0),
    ('KH_SQLOPChange', 1, 'KHOPChangeNo', '序号', 'No.', 80, 0, 1),
    ('KH_SQLOPChange', 2, 'ChangeDate', '变更时间', 'Changed', 130, 1, 0),
    ('KH_SQLOPChange', 3, 'ChangeType', '变更类型', 'Kind', 60, 1, 0),
    ('KH_SQLOPChange', 4, 'OldOpName', '原经手人', 'Old operator', 80, 1, 0),
    ('KH_SQLOPChange', 5, 'NewOpName', '新经手人', 'New operator', 80, 1, 0),
    ('KH_SQLOPChange', 6, 'Reasons', '变更原因', 'Reason', 260, 1, 0);
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, Cn, Width, Visible, KeyFlag, Cn, Width, Visible FROM kh_fields;
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, En, Width, Visible, KeyFlag, En, Width, Visible FROM kh_fields;
DROP TABLE kh_fields;
