-- The default print template of a query window, made from the visible grid
-- columns of its stored SQL: a title, the condition, a header row, one row
-- per result row and the total line of the window's footer. The columns keep
-- their proportions and fill the page: portrait when they fit its width at
-- a readable size, else landscape, in a smaller type when even that is too
-- narrow for them. The total line takes its texts from the window, which
-- sets [合计.<column>] to what its footer shows under each column (empty
-- under the columns without a footer). The English build's template script
-- sets halvanta.english: its templates take the English captions and name.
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

CREATE FUNCTION AddDefaultQueryReport(p_ModuleNo citext, p_DataNo citext, p_Title citext)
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
    v_En constant boolean := coalesce(current_setting('halvanta.english', true), '') = 'on';
    -- The English build prints its own grid's columns where its stored SQL lists them.
    v_Own constant boolean := v_En AND EXISTS (SELECT 1 FROM XTSqlFieldE WHERE DataNo = p_DataNo);
    v_Title citext := p_Title;
    c record;
BEGIN
    IF v_En THEN
        SELECT coalesce(max(ModuleName), p_Title) INTO v_Title FROM XTModuleE WHERE ModuleNo = p_ModuleNo;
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
                                   v_X, v_W, v_Size,
                                   replace(replace(replace(c.SqCFieldName, '&', '&amp;'), '<', '&lt;'), '>', '&gt;'));
        v_Row := v_Row || format('<Text x="%s" width="%s" size="%s" frame="ltrb">[%s]</Text>', v_X, v_W, v_Size,
                                 c.SqFieldName);
        v_Foot := v_Foot || format('<Text x="%s" width="%s" size="%s" bold="1">[合计.%s]</Text>', v_X, v_W, v_Size,
                                   c.SqFieldName);
        v_X := v_X + v_W;
    END LOOP;
    RETURN AddDefaultReport(p_ModuleNo, v_Title, format(
        '<HalvantaReport version="1" title="%1$s">'
        ' <Page width="210" height="297" orientation="%5$s"/>'
        ' <Band type="ReportTitle" name="Title" height="22"><Text width="%6$s" height="10" size="16" bold="1" align="center">%1$s</Text>'
        '<Text y="12" width="%6$s">%7$s[查询条件]</Text></Band>'
        ' <Band type="PageHeader" name="Head" height="7">%2$s</Band>'
        ' <Band type="MasterData" name="Rows" height="7" dataset="frDBDataSet1">%3$s</Band>'
        ' <Band type="ReportSummary" name="Foot" height="16"><Line width="%6$s" height="0"/>%4$s'
        '<Text y="9" width="90">%8$s[操作员]</Text></Band>'
        '</HalvantaReport>', v_Title, v_Head, v_Row, v_Foot,
        CASE WHEN v_Landscape THEN 'landscape' ELSE 'portrait' END, v_Width,
        CASE WHEN v_En THEN 'Condition: ' ELSE '查询条件：' END, CASE WHEN v_En THEN 'Printed by: ' ELSE '打印人：' END));
END $$;
