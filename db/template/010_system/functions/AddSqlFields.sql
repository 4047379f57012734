-- The grid columns of stored SQL, written to both catalogues at once
-- (XTSqlField and the English build's XTSqlFieldE) from lists of fields, so
-- the two never drift apart. p_Fields holds rows (DataNo, Fields text[]),
-- p_Captions rows (Field, Zh, En, Width). An entry of a list is a field name
-- after any of the marks "-" (hidden), "*" (the key column) and "+"
-- (editable); "Field=中文=English" gives it captions of its own. A field
-- without a caption row is left out. p_Key is a key column wherever it
-- stands; p_FieldsEn the English build's own lists, where they differ;
-- p_ReadFlag the read flag of the columns not marked editable.
-- Only the template's scripts use it: 999_template_end drops it.
CREATE FUNCTION AddSqlFields(p_Fields regclass, p_Captions regclass, p_Key citext DEFAULT NULL,
                             p_FieldsEn regclass DEFAULT NULL, p_ReadFlag integer DEFAULT 1)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    c_Columns constant text := $q$
        SELECT f.DataNo, CAST(u.n AS integer) AS SerialNo, c.Field,
               coalesce(nullif(split_part(u.Entry, '=', 2), ''), c.Zh) AS Zh,
               coalesce(nullif(split_part(u.Entry, '=', 3), ''), c.En) AS En, c.Width,
               CASE WHEN m.Marks LIKE '%%-%%' THEN 0 ELSE 1 END AS Visible,
               CASE WHEN m.Marks LIKE '%%+%%' THEN 0 ELSE $2 END AS ReadFlag,
               CASE WHEN m.Marks LIKE '%%*%%' OR c.Field = $1 THEN 1 ELSE 0 END AS KeyFlag
        FROM %s f
        CROSS JOIN LATERAL unnest(f.Fields) WITH ORDINALITY AS u(Entry, n)
        CROSS JOIN LATERAL (SELECT substring(u.Entry FROM '^[-+*]*') AS Marks) m
        JOIN %s c ON c.Field = substr(split_part(u.Entry, '=', 1), length(m.Marks) + 1)$q$;
BEGIN
    EXECUTE format('INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, '
                   'VisibleFlag, KeyFlag, CClientName, ClientWidth, ClientVisibleFlag) '
                   'SELECT DataNo, SerialNo, Field, Zh, Width, ReadFlag, Visible, KeyFlag, Zh, Width, Visible '
                   'FROM (' || c_Columns || ') a', p_Fields, p_Captions)
    USING p_Key, p_ReadFlag;
    EXECUTE format('INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, '
                   'VisibleFlag, KeyFlag, CClientName, ClientWidth, ClientVisibleFlag) '
                   'SELECT DataNo, SerialNo, Field, En, Width, ReadFlag, Visible, KeyFlag, En, Width, Visible '
                   'FROM (' || c_Columns || ') a', coalesce(p_FieldsEn, p_Fields), p_Captions)
    USING p_Key, p_ReadFlag;
END $$;
