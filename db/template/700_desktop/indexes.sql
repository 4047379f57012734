-- Every document table behind V_JXCOrderRow (the rows of V_JXCAllOrder)
-- gets an index led by OrderDate where it has none yet, so a count of a few
-- days reads only those days.
DO $$
DECLARE
    t record;
BEGIN
    FOR t IN
        SELECT DISTINCT c.oid, c.relname::text AS name
        FROM pg_rewrite r
        JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass AND d.objid = r.oid
                        AND d.refclassid = 'pg_class'::regclass
        JOIN pg_class c ON c.oid = d.refobjid AND c.relkind = 'r'
        WHERE r.ev_class = 'v_jxcorderrow'::regclass
          AND EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attname = 'orderdate'
                      AND NOT a.attisdropped)
          AND NOT EXISTS (SELECT 1 FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid
                                                                      AND a.attnum = i.indkey[0]
                          WHERE i.indrelid = c.oid AND a.attname = 'orderdate')
    LOOP
        EXECUTE format('CREATE INDEX %I ON %I (OrderDate)', t.name || '_orderdate', t.name);
    END LOOP;
END
$$;

-- The stock alarms keep the goods in use: with the flag's own statistics the
-- planner knows how many that are.
CREATE STATISTICS IF NOT EXISTS JBGoods_InUse ON (coalesce(StopFlag, 0)) FROM JBGoods;
