-- The default print template of a window that shows rows in a grid (a list,
-- a query), made from the visible grid columns of its stored SQL: a title,
-- a header row, one row per grid row and the operator who prints. The
-- columns keep their proportions and fill the page: portrait when they fit
-- its width at a readable size, else landscape, in a smaller type when even
-- that is too narrow for them. A query's template also prints its condition
-- and the total line of its footer, whose texts it takes from the window:
-- the window sets [合计.<column>] to what its footer shows under each column
-- (empty under the columns without a footer). The title is the given one or
-- the window's module name; the English build's template script sets
-- halvanta.english: its templates take the English captions and name, and
-- print the English grid's own columns where its stored SQL lists them.

-- The visible grid columns of a stored SQL, the English build's (English)
-- or the Chinese one's.
CREATE FUNCTION P_ReportFields(p_DataNo citext, English boolean)
RETURNS TABLE (SerialNo integer, SqFieldName citext, SqCFieldName citext, FieldWidth integer)
LANGUAGE sql STABLE AS $$
    SELECT f.SerialNo, f.SqFieldName, f.SqCFieldName, f.FieldWidth FROM XTSqlFieldE f
    WHERE English AND f.DataNo = p_DataNo AND f.VisibleFlag = 1
    UNION ALL
    SELECT f.SerialNo, f.SqFieldName, f.SqCFieldName, f.FieldWidth FROM XTSqlField f
    WHERE NOT English AND f.DataNo = p_DataNo AND f.VisibleFlag = 1
$$;

CREATE FUNCTION AddDefaultGridReport(p_ModuleNo citext, p_DataNo citext, p_Title citext, p_Query boolean)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    -- Millimetres a grid pixel takes on paper at the normal type size.
    c_MmPerPixel constant numeric := 0.25;
    c_Portrait constant numeric := 190;
    c_Landscape constant numeric := 277;
    v_Head text := '';
    v_Row text := '';
    v_Foot text := '';
    v_Pixels numeric;
    v_Width numeric;
    v_Size numeric := 9;
    v_Landscape boolean;
    v_X numeric := 0;
    v_W numeric;
    v_En constant boolean := TemplateEnglish();
    v_Own constant boolean := v_En AND EXISTS (SELECT 1 FROM XTSqlFieldE WHERE DataNo = p_DataNo);
    v_Title citext;
    c record;
BEGIN
    SELECT coalesce(p_Title, max(ModuleName), p_ModuleNo) INTO v_Title FROM XTModule
    WHERE ModuleNo = p_ModuleNo AND IsMain = 1;
    IF v_En THEN
        SELECT coalesce(max(ModuleName), v_Title) INTO v_Title FROM XTModuleE WHERE ModuleNo = p_ModuleNo AND IsMain = 1;
    END IF;
    SELECT sum(f.FieldWidth) INTO v_Pixels FROM P_ReportFields(p_DataNo, v_Own) f;
    v_Landscape := v_Pixels * c_MmPerPixel > c_Portrait;
    v_Width := CASE WHEN v_Landscape THEN c_Landscape ELSE c_Portrait END;
    IF v_Pixels * c_MmPerPixel > v_Width THEN
        v_Size := greatest(6, round(9 * v_Width / (v_Pixels * c_MmPerPixel), 1));
    END IF;
    FOR c IN SELECT f.SqFieldName, f.SqCFieldName, f.FieldWidth FROM P_ReportFields(p_DataNo, v_Own) f
             ORDER BY f.SerialNo LOOP
        v_W := round(v_Width * c.FieldWidth / v_Pixels, 1);
        v_Head := v_Head || format('<Text x="%s" width="%s" size="%s" frame="ltrb" bold="1" align="center">%s</Text>',
                                   v_X, v_W, v_Size, XmlText(c.SqCFieldName));
        v_Row := v_Row || format('<Text x="%s" width="%s" size="%s" frame="ltrb">[%s]</Text>', v_X, v_W, v_Size,
                                 c.SqFieldName);
        v_Foot := v_Foot || format('<Text x="%s" width="%s" size="%s" bold="1">[合计.%s]</Text>', v_X, v_W, v_Size,
                                   c.SqFieldName);
        v_X := v_X + v_W;
    END LOOP;
    RETURN AddDefaultReport(p_ModuleNo, v_Title, format(
        '<HalvantaReport version="1" title="%1$s">'
        ' <Page width="210" height="297" orientation="%5$s"/>'
        ' <Band type="ReportTitle" name="Title" height="%9$s"><Text width="%6$s" height="10" size="16" bold="1" align="center">%1$s</Text>'
        '%7$s</Band>'
        ' <Band type="PageHeader" name="Head" height="7">%2$s</Band>'
        ' <Band type="MasterData" name="Rows" height="7" dataset="frDBDataSet1">%3$s</Band>'
        ' <Band type="ReportSummary" name="Foot" height="%10$s"><Line width="%6$s" height="0"/>%4$s'
        '<Text y="%11$s" width="90">%8$s[操作员]</Text></Band>'
        '</HalvantaReport>', XmlText(v_Title), v_Head, v_Row, CASE WHEN p_Query THEN v_Foot ELSE '' END,
        CASE WHEN v_Landscape THEN 'landscape' ELSE 'portrait' END, v_Width,
        CASE WHEN p_Query THEN format('<Text y="12" width="%s">%s[查询条件]</Text>', v_Width,
                                      CASE WHEN v_En THEN 'Condition: ' ELSE '查询条件：' END) ELSE '' END,
        CASE WHEN v_En THEN 'Printed by: ' ELSE '打印人：' END,
        CASE WHEN p_Query THEN 22 ELSE 14 END, CASE WHEN p_Query THEN 16 ELSE 9 END,
        CASE WHEN p_Query THEN 9 ELSE 2 END));
END $$;

-- A query window's template.
CREATE FUNCTION AddDefaultQueryReport(p_ModuleNo citext, p_DataNo citext, p_Title citext)
RETURNS integer LANGUAGE sql AS $$
    SELECT AddDefaultGridReport(p_ModuleNo, p_DataNo, p_Title, true)
$$;

-- A list window's template, titled by its module.
CREATE FUNCTION AddDefaultListReport(p_ModuleNo citext, p_DataNo citext)
RETURNS integer LANGUAGE sql AS $$
    SELECT AddDefaultGridReport(p_ModuleNo, p_DataNo, NULL, false)
$$;
