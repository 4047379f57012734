-- Filterable fields of the bulletin board and the memos, both builds
-- (aliases of "SQLFZAffiche" and "SQLFZMemory").
SELECT AddFilterField(m, f, zh, en, t, v) FROM (VALUES
    ('frmAfficheInfo', 'a.AfficheDate', '公告时间', 'Posted', 3, 2),
    ('frmAfficheInfo', 'a.AfficheMan', '公告人', 'Posted by', 1, 1),
    ('frmAfficheInfo', 'a.AfficheSubject', '公告主题', 'Subject', 1, 1),
    ('frmAfficheInfo', 'a.AfficheContent', '公告内容', 'Contents', 1, 1),
    ('frmFZMemory', 'a.MemoryDate', '记录时间', 'Written', 3, 2),
    ('frmFZMemory', 'a.ExcutDate', '执行时间', 'Execution time', 3, 2),
    ('frmFZMemory', 'a.MemoryContent', '备忘内容', 'Contents', 1, 1),
    ('frmFZMemory', 'a.ExcuteFlag', '已执行', 'Finishied', 6, 34))
    AS c(m, f, zh, en, t, v);
