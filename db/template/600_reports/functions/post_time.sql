-- A stock document's PostTime: the moment it is stored audited (its audit,
-- a red copy, a note another document's audit writes), empty while it is
-- not. An audit again after an un-audit makes its movements anew, later.
-- Every path that audits a document stamps it here, whichever window or
-- function wrote the flag.
CREATE FUNCTION CKStampPostTime() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF coalesce(NEW.CheckFlag, 0) = 0 THEN
        NEW.PostTime := NULL;
    ELSIF TG_OP = 'INSERT' OR coalesce(OLD.CheckFlag, 0) = 0 THEN
        NEW.PostTime := clock_timestamp();
    ELSE
        NEW.PostTime := OLD.PostTime;
    END IF;
    RETURN NEW;
END $$;

-- Each table of V_CKMovement; rows whose flag and stamp stay as they were
-- do not call the function.
DO $stamp$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['ckjhcheck', 'ckxscheck', 'ckinitstore', 'ckmove', 'ckotherinout', 'cklose', 'ckcheck',
                             'ckwholecheck', 'ckcombine', 'ckdepart', 'sctakematerial', 'screturnmaterial',
                             'scinstoreorder'] LOOP
        EXECUTE format('CREATE TRIGGER %1$s_PostTimeNew BEFORE INSERT ON %1$s FOR EACH ROW '
                       'WHEN (coalesce(NEW.CheckFlag, 0) <> 0 OR NEW.PostTime IS NOT NULL) '
                       'EXECUTE FUNCTION CKStampPostTime()', t);
        EXECUTE format('CREATE TRIGGER %1$s_PostTime BEFORE UPDATE OF CheckFlag, PostTime ON %1$s FOR EACH ROW '
                       'WHEN (coalesce(OLD.CheckFlag, 0) IS DISTINCT FROM coalesce(NEW.CheckFlag, 0) '
                       'OR OLD.PostTime IS DISTINCT FROM NEW.PostTime) '
                       'EXECUTE FUNCTION CKStampPostTime()', t);
    END LOOP;
END
$stamp$;
