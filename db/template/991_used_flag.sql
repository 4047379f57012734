-- V_CheckUsedFlag: one row per table of levels 0 to 3 that holds data
-- numbered with the organisation code, so the code is fixed once it returns
-- a row. Generated from the table catalogue (990_table_catalogue.sql), so
-- every table catalogued there counts; an upgrade makes it again. Not
-- counted: the lay-by goods row the main window inserts at the first start,
-- and rows the template seeds (SysFlag 1).
DROP VIEW IF EXISTS V_CheckUsedFlag;
DO $$
DECLARE
    t record;
    parts text[] := ARRAY[]::text[];
    cond text;
BEGIN
    FOR t IN SELECT c.TableName::text AS name FROM XTTables c
             WHERE c.TLevel BETWEEN 0 AND 3 AND to_regclass(c.TableName) IS NOT NULL
             ORDER BY c.TLevel, c.TableName
    LOOP
        cond := 'true';
        IF lower(t.name) = 'jbgoods' THEN
            cond := cond || ' AND GoodsName IS DISTINCT FROM ''LayBy''';
        END IF;
        IF EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass(t.name)
                   AND attname = 'sysflag' AND NOT attisdropped) THEN
            cond := cond || ' AND coalesce(SysFlag, 0) <> 1';
        END IF;
        parts := parts || format('SELECT CAST(%L AS citext) AS TableName WHERE EXISTS (SELECT 1 FROM %I WHERE %s)',
                                 t.name, lower(t.name), cond);
    END LOOP;
    IF cardinality(parts) = 0 THEN
        parts := ARRAY['SELECT CAST(NULL AS citext) AS TableName WHERE false'];
    END IF;
    EXECUTE 'CREATE VIEW V_CheckUsedFlag AS ' || array_to_string(parts, ' UNION ALL ');
END
$$;
