-- Default print templates: delivered with the account set and protected in
-- the template manager (IsDefault 1). The script of each window's area adds
-- the defaults of its windows through AddDefaultReport, with the template in
-- the report engine's XML; running it again replaces that default's
-- template and keeps its ReportNo (the print menu names items by it). A
-- text written "{中文|English}" in the name or the template takes the words
-- of the build that makes the set (the English build's template script sets
-- halvanta.english).
CREATE FUNCTION TemplateEnglish() RETURNS boolean LANGUAGE sql STABLE AS $$
    SELECT coalesce(current_setting('halvanta.english', true), '') = 'on'
$$;

CREATE FUNCTION BuildWords(p_Text text) RETURNS text LANGUAGE sql STABLE AS $$
    SELECT regexp_replace(p_Text, '\{([^{}|]*)\|([^{}]*)\}', CASE WHEN TemplateEnglish() THEN '\2' ELSE '\1' END, 'g')
$$;

CREATE FUNCTION AddDefaultReport(p_ModuleNo citext, p_ReportName citext, p_Template text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_No integer;
    v_Name constant citext := BuildWords(p_ReportName);
    v_Template constant text := BuildWords(p_Template);
BEGIN
    UPDATE XTReport SET Report = convert_to(v_Template, 'UTF8')
    WHERE ModuleNo = p_ModuleNo AND ReportName = v_Name AND IsDefault = 1
    RETURNING ReportNo INTO v_No;
    IF NOT FOUND THEN
        INSERT INTO XTReport (ModuleNo, ReportName, Report, IsDefault)
        VALUES (p_ModuleNo, v_Name, convert_to(v_Template, 'UTF8'), 1)
        RETURNING ReportNo INTO v_No;
    END IF;
    RETURN v_No;
END $$;

-- Text as XML character data or attribute value.
CREATE FUNCTION XmlText(p_Text text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT replace(replace(replace(replace(p_Text, '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;')
$$;
