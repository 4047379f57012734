-- The default print template of a window that shows rows in a grid (a list,
-- a query), made from the visible grid columns of its stored SQL: a title,
-- a header row, one row per grid row and the operator who prints. The
-- columns keep their proportions and fill the page, each at least as wide
-- as its caption and as what it prints at its longest where its kind tells
-- (a document number, a date): portrait when they fit its width at a
-- readable size, else landscape, in a smaller type when even that is too
-- narrow for them. A query's template also prints its condition
-- and the total line of its footer, whose texts it takes from the window:
-- the window sets [合计.<column>] to what its footer shows under each column
-- (empty under the columns without a footer). The title is the given one or
-- the window's module name; the English build's template script sets
-- halvanta.english: its templates take the English captions and name, and
-- print the English grid's own columns where its stored SQL lists them.

-- How many millimetres a text takes on paper at a size (points) in the
-- templates' type: Latin letters, digits and signs in the Latin face the
-- engine sets them in (their advances in ems, plain and bold), any other
-- character a whole em (a Chinese one takes that).
CREATE FUNCTION TextWidthMm(p_Text text, p_Size numeric, p_Bold boolean) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
    SELECT coalesce(sum(CASE WHEN ascii(c) BETWEEN 32 AND 126 THEN w[ascii(c) - 31] ELSE 1.0 END), 0) * p_Size * 25.4 / 72
    FROM regexp_split_to_table(coalesce(p_Text, ''), '') AS c,
         (SELECT CASE WHEN p_Bold THEN CAST(ARRAY[0.348, 0.456, 0.521, 0.838, 0.696, 1.002, 0.872, 0.306, 0.457, 0.457, 0.523, 0.838, 0.380, 0.415, 0.380, 0.365,
                   0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.400, 0.400, 0.838, 0.838, 0.838, 0.580,
                   1.000, 0.774, 0.762, 0.734, 0.830, 0.683, 0.683, 0.820, 0.837, 0.372, 0.372, 0.775, 0.637, 0.995, 0.837, 0.850,
                   0.733, 0.850, 0.770, 0.720, 0.682, 0.812, 0.774, 1.103, 0.771, 0.724, 0.725, 0.457, 0.365, 0.457, 0.838, 0.500,
                   0.500, 0.675, 0.716, 0.593, 0.716, 0.678, 0.435, 0.716, 0.712, 0.343, 0.343, 0.665, 0.343, 1.042, 0.712, 0.687,
                   0.716, 0.716, 0.493, 0.595, 0.478, 0.712, 0.652, 0.923, 0.645, 0.652, 0.582, 0.712, 0.365, 0.712, 0.838] AS numeric[])
                 ELSE CAST(ARRAY[0.318, 0.401, 0.460, 0.838, 0.636, 0.950, 0.779, 0.275, 0.390, 0.390, 0.500, 0.838, 0.318, 0.361, 0.318, 0.337,
                   0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.337, 0.337, 0.838, 0.838, 0.838, 0.531,
                   1.000, 0.684, 0.686, 0.698, 0.770, 0.632, 0.575, 0.775, 0.752, 0.295, 0.295, 0.655, 0.557, 0.862, 0.748, 0.787,
                   0.603, 0.787, 0.695, 0.634, 0.611, 0.732, 0.684, 0.988, 0.685, 0.611, 0.685, 0.390, 0.337, 0.390, 0.838, 0.500,
                   0.500, 0.613, 0.634, 0.550, 0.634, 0.615, 0.352, 0.634, 0.634, 0.278, 0.278, 0.579, 0.278, 0.974, 0.634, 0.612,
                   0.634, 0.634, 0.411, 0.521, 0.392, 0.634, 0.592, 0.818, 0.592, 0.592, 0.525, 0.636, 0.337, 0.636, 0.838] AS numeric[]) END AS w) AS f
    WHERE c <> ''
$$;

-- The narrowest a text is set in on two lines, in millimetres at a size:
-- lines break after a blank and around a Chinese character, never inside a
-- run of Latin letters and digits.
CREATE FUNCTION TwoLineWidthMm(p_Text text, p_Size numeric, p_Bold boolean) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v_Units text[] := ARRAY(SELECT m[1] FROM regexp_matches(coalesce(p_Text, ''), '[!-~]+|\s+|.', 'g') AS m);
    v_Best numeric := TextWidthMm(p_Text, p_Size, p_Bold);
    v_First text;
    v_Rest text;
BEGIN
    FOR k IN 1 .. cardinality(v_Units) - 1 LOOP
        v_First := rtrim(array_to_string(v_Units[1:k], ''));
        v_Rest := ltrim(array_to_string(v_Units[k + 1:], ''));
        v_Best := least(v_Best, greatest(TextWidthMm(v_First, p_Size, p_Bold), TextWidthMm(v_Rest, p_Size, p_Bold)));
    END LOOP;
    RETURN v_Best;
END $$;

-- What a grid column prints at its longest where the kind its name tells
-- shows a fixed form: a document number of the daily form with the widest
-- prefix of the kinds, a date; empty for any other column.
CREATE FUNCTION GridColumnSample(p_Field text) RETURNS text LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_Field ~* 'order(no)?$'
                THEN (SELECT PreNo FROM JBBill ORDER BY TextWidthMm(PreNo, 1, false) DESC, PreNo LIMIT 1) || '20261216-0001'
                WHEN p_Field ~* 'd?date$' THEN '2026-12-16'
                ELSE '' END
$$;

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

-- A grid window's template in the words of a build: its name and XML.
CREATE FUNCTION GridReport(p_ModuleNo citext, p_DataNo citext, p_Title citext, p_Query boolean, p_English boolean,
                           OUT Name citext, OUT Template text)
LANGUAGE plpgsql AS $$
DECLARE
    -- Millimetres a grid pixel takes on paper at the normal type size.
    c_MmPerPixel constant numeric := 0.25;
    c_Normal constant numeric := 9;
    c_Smallest constant numeric := 6;
    c_Portrait constant numeric := 190;
    c_Landscape constant numeric := 277;
    v_Own constant boolean := p_English AND EXISTS (SELECT 1 FROM XTSqlFieldE WHERE DataNo = p_DataNo);
    v_Fields text[] := '{}';
    v_Captions text[] := '{}';
    v_Pixels numeric[] := '{}';
    v_Needs numeric[] := '{}'; -- millimetres a point of type takes for the caption or the longest value
    v_Widths numeric[];
    v_Minima numeric[];
    v_Wrap boolean := false; -- the captions on two lines
    v_Lack numeric;
    v_HeadHeight numeric;
    v_Head text := '';
    v_Row text := '';
    v_Foot text := '';
    v_Size numeric := c_Normal;
    v_Width numeric := c_Portrait;
    v_Total numeric;
    v_Spare numeric;
    v_AllPixels numeric;
    v_X numeric := 0;
    c record;
BEGIN
    SELECT coalesce(p_Title, max(ModuleName), p_ModuleNo) INTO Name FROM XTModule
    WHERE ModuleNo = p_ModuleNo AND IsMain = 1;
    IF p_English THEN
        SELECT coalesce(max(ModuleName), Name) INTO Name FROM XTModuleE WHERE ModuleNo = p_ModuleNo AND IsMain = 1;
    END IF;
    FOR c IN SELECT f.SqFieldName, f.SqCFieldName, f.FieldWidth FROM P_ReportFields(p_DataNo, v_Own) f
             ORDER BY f.SerialNo LOOP
        v_Fields := v_Fields || CAST(c.SqFieldName AS text);
        v_Captions := v_Captions || CAST(c.SqCFieldName AS text);
        v_Pixels := v_Pixels || CAST(c.FieldWidth AS numeric);
        v_Needs := v_Needs || greatest(TextWidthMm(c.SqCFieldName, 1, true),
                                       TextWidthMm(GridColumnSample(c.SqFieldName), 1, false));
    END LOOP;
    v_AllPixels := (SELECT sum(p) FROM unnest(v_Pixels) AS p);
    -- Each column at a size: its share of the grid, or what it needs with
    -- half a millimetre inside each side and a little for the type's
    -- rounding on paper, to the tenth above.
    LOOP
        v_Widths := ARRAY(SELECT ceil(greatest(u.p * c_MmPerPixel * v_Size / c_Normal, u.n * v_Size * 1.03 + 1) * 10) / 10
                          FROM unnest(v_Pixels, v_Needs) WITH ORDINALITY AS u(p, n, i) ORDER BY u.i);
        v_Total := (SELECT coalesce(sum(w), 0) FROM unnest(v_Widths) AS w);
        EXIT WHEN v_Total <= c_Portrait AND v_Size = c_Normal;
        v_Width := c_Landscape;
        EXIT WHEN v_Total <= c_Landscape OR v_Size <= c_Smallest;
        v_Size := v_Size - 0.1;
    END LOOP;
    IF v_Total > v_Width THEN
        -- Even the smallest type does not give each column its share: the
        -- captions take two lines, each column keeps what it needs, and the
        -- rest of the page goes to the columns by what their shares lack.
        v_Wrap := true;
        v_Minima := ARRAY(SELECT ceil((greatest(TwoLineWidthMm(u.c, 1, true), TextWidthMm(GridColumnSample(u.f), 1, false))
                                       * v_Size * 1.03 + 1) * 10) / 10
                          FROM unnest(v_Captions, v_Fields) WITH ORDINALITY AS u(c, f, i) ORDER BY u.i);
        v_Spare := v_Width - (SELECT sum(m) FROM unnest(v_Minima) AS m);
        v_Lack := (SELECT sum(u.w - u.m) FROM unnest(v_Widths, v_Minima) AS u(w, m));
        v_Widths := ARRAY(SELECT u.m + floor(greatest(v_Spare, 0) * (u.w - u.m) / nullif(v_Lack, 0) * 10) / 10
                          FROM unnest(v_Widths, v_Minima) WITH ORDINALITY AS u(w, m, i) ORDER BY u.i);
        v_Spare := 0;
    ELSE
        -- What is left of the page goes to the columns by their grid shares.
        v_Spare := v_Width - v_Total;
    END IF;
    -- Two lines of the type, a line at one and a half of its size.
    v_HeadHeight := CASE WHEN v_Wrap THEN greatest(7, ceil(3 * v_Size * 25.4 / 72 + 0.5)) ELSE 7 END;
    FOR i IN 1 .. cardinality(v_Fields) LOOP
        v_Widths[i] := v_Widths[i] + floor(v_Spare * CASE WHEN v_AllPixels > 0 THEN v_Pixels[i] / v_AllPixels
                                                           ELSE 1.0 / cardinality(v_Fields) END * 10) / 10;
        v_Head := v_Head || format('<Text x="%s" width="%s" height="%s" size="%s" frame="ltrb" bold="1" align="center"%s>%s</Text>',
                                   v_X, v_Widths[i], v_HeadHeight, v_Size, CASE WHEN v_Wrap THEN ' wrap="1"' ELSE '' END,
                                   XmlText(v_Captions[i]));
        v_Row := v_Row || format('<Text x="%s" width="%s" size="%s" frame="ltrb">[%s]</Text>', v_X, v_Widths[i], v_Size,
                                 v_Fields[i]);
        v_Foot := v_Foot || format('<Text x="%s" width="%s" size="%s" bold="1">[合计.%s]</Text>', v_X, v_Widths[i],
                                   v_Size, v_Fields[i]);
        v_X := v_X + v_Widths[i];
    END LOOP;
    Template := format(
        '<HalvantaReport version="1" title="%1$s">'
        ' <Page width="210" height="297" orientation="%5$s"/>'
        ' <Band type="ReportTitle" name="Title" height="%9$s"><Text width="%6$s" height="10" size="16" bold="1" align="center">%1$s</Text>'
        '%7$s</Band>'
        ' <Band type="PageHeader" name="Head" height="%12$s">%2$s</Band>'
        ' <Band type="MasterData" name="Rows" height="7" dataset="frDBDataSet1">%3$s</Band>'
        ' <Band type="ReportSummary" name="Foot" height="%10$s"><Line width="%6$s" height="0"/>%4$s'
        '<Text y="%11$s" width="90">%8$s[操作员]</Text></Band>'
        '</HalvantaReport>', XmlText(Name), v_Head, v_Row, CASE WHEN p_Query THEN v_Foot ELSE '' END,
        CASE WHEN v_Width = c_Landscape THEN 'landscape' ELSE 'portrait' END, v_Width,
        CASE WHEN p_Query THEN format('<Text y="12" width="%s">%s[查询条件]</Text>', v_Width,
                                      CASE WHEN p_English THEN 'Condition: ' ELSE '查询条件：' END) ELSE '' END,
        CASE WHEN p_English THEN 'Printed by: ' ELSE '打印人：' END,
        CASE WHEN p_Query THEN 22 ELSE 14 END, CASE WHEN p_Query THEN 16 ELSE 9 END,
        CASE WHEN p_Query THEN 9 ELSE 2 END, v_HeadHeight);
END $$;

-- The default: in the words of the build that makes the set. The upgrade of
-- an older set (halvanta.upgrade) renews each such default the set has in
-- the words of its name, as AddDefaultReport does the documents'.
CREATE FUNCTION AddDefaultGridReport(p_ModuleNo citext, p_DataNo citext, p_Title citext, p_Query boolean)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_Zh record;
    v_En record;
BEGIN
    IF coalesce(current_setting('halvanta.upgrade', true), '') <> 'on' THEN
        SELECT * INTO v_En FROM GridReport(p_ModuleNo, p_DataNo, p_Title, p_Query, TemplateEnglish());
        RETURN AddDefaultReport(p_ModuleNo, v_En.Name, v_En.Template);
    END IF;
    SELECT * INTO v_Zh FROM GridReport(p_ModuleNo, p_DataNo, p_Title, p_Query, false);
    SELECT * INTO v_En FROM GridReport(p_ModuleNo, p_DataNo, p_Title, p_Query, true);
    UPDATE XTReport SET Report = convert_to(CASE WHEN ReportName = v_Zh.Name THEN v_Zh.Template ELSE v_En.Template END, 'UTF8')
    WHERE ModuleNo = p_ModuleNo AND IsDefault = 1 AND ReportName IN (v_Zh.Name, v_En.Name);
    RETURN NULL;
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
