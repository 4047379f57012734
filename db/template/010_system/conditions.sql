-- Filterable fields of the operators' list, both builds (aliases of "SQLUser").
SELECT AddFilterField(m, f, zh, en, t, v) FROM (VALUES
    ('frmUserInfo', 'a.UserCode', '操作员编号', 'Operator Code', 1, 1),
    ('frmUserInfo', 'a.UserName', '操作员名称', 'Operator Name', 1, 1),
    ('frmUserInfo', 'a.StopFlag', '停用', 'Stopped', 6, 34),
    ('frmUserInfo', 'a.SystemFlag', '系统管理员', 'Administrator', 6, 34))
    AS c(m, f, zh, en, t, v);
