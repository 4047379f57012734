-- The default print templates of the assembly and dismantling queries and
-- of the where-used window (its stored SQL lives with the bills of
-- materials), made from the grid columns of their stored SQL and titled by
-- their modules.
SELECT AddDefaultQueryReport(CAST(m AS citext), CAST(d AS citext), NULL)
FROM (VALUES ('frmQryCKCombineTotal', 'SQLQryCKCombineTotal'), ('frmQryCKCombineDetail', 'SQLQryCKCombineDetail'),
             ('frmQryCKDepartTotal', 'SQLQryCKDepartTotal'), ('frmQryCKDepartDetail', 'SQLQryCKDepartdetail'),
             ('frmSCCBOM', 'SQLQryCSCBOM')) AS q(m, d);
