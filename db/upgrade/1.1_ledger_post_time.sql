-- Version 1.1, with its tables: the moment each stock document is stored
-- audited, by which the stock ledger lists a day's movements in the order
-- they were made. The column on every table of V_CKMovement (with the
-- report area's indexes, which the set has) and the trigger that keeps it;
-- documents audited before the upgrade keep it empty and come first in
-- their day.
-- include: 600_reports/tables.sql
-- A set that has them already takes them again.
DO $drop$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT t.tgname, c.relname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
             WHERE c.relnamespace = 'public'::regnamespace AND t.tgname LIKE '%\_posttime%' AND NOT t.tgisinternal LOOP
        EXECUTE format('DROP TRIGGER %I ON %I', r.tgname, r.relname);
    END LOOP;
END
$drop$;
-- include: 600_reports/functions/post_time.sql
