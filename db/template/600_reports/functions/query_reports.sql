-- The default print template of a query window, made from the visible grid
-- columns of its stored SQL: a title, the condition, a header row and one
-- row per result row, the columns scaled to the page.
CREATE FUNCTION AddDefaultQueryReport(p_ModuleNo citext, p_DataNo citext, p_Title citext)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_Head text := '';
    v_Row text := '';
    v_Total numeric;
    v_X numeric := 0;
    v_W numeric;
    c record;
BEGIN
    SELECT sum(FieldWidth) INTO v_Total FROM XTSqlField WHERE DataNo = p_DataNo AND VisibleFlag = 1;
    FOR c IN SELECT SqFieldName, SqCFieldName, FieldWidth FROM XTSqlField
             WHERE DataNo = p_DataNo AND VisibleFlag = 1 ORDER BY SerialNo LOOP
        v_W := round(190 * c.FieldWidth / v_Total, 1);
        v_Head := v_Head || format('<Text x="%s" width="%s" frame="ltrb" bold="1">%s</Text>', v_X, v_W,
                                   replace(replace(replace(c.SqCFieldName, '&', '&amp;'), '<', '&lt;'), '>', '&gt;'));
        v_Row := v_Row || format('<Text x="%s" width="%s" frame="ltrb">[%s]</Text>', v_X, v_W, c.SqFieldName);
        v_X := v_X + v_W;
    END LOOP;
    RETURN AddDefaultReport(p_ModuleNo, p_Title, format(
        '<HalvantaReport version="1" title="%1$s">'
        ' <Band type="ReportTitle" name="Title" height="22"><Text width="190" height="10" size="16" bold="1" align="center">%1$s</Text>'
        '<Text y="12" width="190">查询条件：[查询条件]</Text></Band>'
        ' <Band type="PageHeader" name="Head" height="7">%2$s</Band>'
        ' <Band type="MasterData" name="Rows" height="7" dataset="frDBDataSet1">%3$s</Band>'
        ' <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>'
        '</HalvantaReport>', p_Title, v_Head, v_Row));
END $$;
