-- Default print templates of the bulletin board and the memos, made from
-- their grid columns.
SELECT AddDefaultListReport(CAST(m AS citext), CAST(d AS citext)) FROM (VALUES
    ('frmAfficheInfo', 'SQLFZAffiche'),
    ('frmFZMemory', 'SQLFZMemory')
) AS l(m, d);
