-- A transfer's line carries its header's number in the header's own bytes,
-- whatever case it was saved in, so that the moves join lines to headers
-- byte by byte (V_AccountMove) instead of lowering both numbers of every
-- line; a header given its number in another case carries it to its lines.
CREATE FUNCTION CWBankDetailHeaderNo() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    vNo citext;
BEGIN
    SELECT h.OrderNo INTO vNo FROM CWBank h WHERE h.OrderNo = NEW.OrderNo;
    IF FOUND THEN
        NEW.OrderNo := vNo;
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER CWBankDetail_HeaderNo BEFORE INSERT OR UPDATE OF OrderNo ON CWBankDetail
FOR EACH ROW EXECUTE FUNCTION CWBankDetailHeaderNo();

CREATE FUNCTION CWBankLinesNo() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE CWBankDetail SET OrderNo = NEW.OrderNo WHERE OrderNo = OLD.OrderNo;
    RETURN NULL;
END $$;

CREATE TRIGGER CWBank_LinesNo AFTER UPDATE OF OrderNo ON CWBank
FOR EACH ROW WHEN (CAST(OLD.OrderNo AS text) IS DISTINCT FROM CAST(NEW.OrderNo AS text))
EXECUTE FUNCTION CWBankLinesNo();
