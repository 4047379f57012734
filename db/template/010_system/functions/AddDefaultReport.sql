-- Default print templates: delivered with the account set and protected in
-- the template manager (IsDefault 1). The script of each window's area adds
-- the defaults of its windows through AddDefaultReport, with the template in
-- the report engine's XML; running it again replaces that default's
-- template and keeps its ReportNo (the print menu names items by it).
CREATE FUNCTION AddDefaultReport(p_ModuleNo citext, p_ReportName citext, p_Template text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_No integer;
BEGIN
    UPDATE XTReport SET Report = convert_to(p_Template, 'UTF8')
    WHERE ModuleNo = p_ModuleNo AND ReportName = p_ReportName AND IsDefault = 1
    RETURNING ReportNo INTO v_No;
    IF NOT FOUND THEN
        INSERT INTO XTReport (ModuleNo, ReportName, Report, IsDefault)
        VALUES (p_ModuleNo, p_ReportName, convert_to(p_Template, 'UTF8'), 1)
        RETURNING ReportNo INTO v_No;
    END IF;
    RETURN v_No;
END $$;
