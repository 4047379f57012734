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

CREATE FUNCTION BuildWords(p_Text text, p_English boolean) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT regexp_replace(p_Text, '\{([^{}|]*)\|([^{}]*)\}', CASE WHEN p_English THEN '\2' ELSE '\1' END, 'g')
$$;

CREATE FUNCTION BuildWords(p_Text text) RETURNS text LANGUAGE sql STABLE AS $$
    SELECT BuildWords(p_Text, TemplateEnglish())
$$;

-- The upgrade of an older set runs the template scripts of the documents
-- again with halvanta.upgrade set, after the release's templates were
-- merged into the set: the set knows no build, so each default it has takes
-- the new template of the build its name is in, and a default named in
-- Chinese gives way where the English build's merge brought the English
-- one (the English build's older sets printed Chinese). Nothing is added.
CREATE FUNCTION AddDefaultReport(p_ModuleNo citext, p_ReportName citext, p_Template text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_No integer;
    v_Name constant citext := BuildWords(p_ReportName);
    v_Template constant text := BuildWords(p_Template);
    v_Zh constant citext := BuildWords(p_ReportName, false);
    v_En constant citext := BuildWords(p_ReportName, true);
BEGIN
    IF coalesce(current_setting('halvanta.upgrade', true), '') = 'on' THEN
        UPDATE XTReport SET Report = convert_to(BuildWords(p_Template, ReportName = v_En AND v_En <> v_Zh), 'UTF8')
        WHERE ModuleNo = p_ModuleNo AND IsDefault = 1 AND ReportName IN (v_Zh, v_En);
        DELETE FROM XTReport z
        WHERE v_En <> v_Zh AND z.ModuleNo = p_ModuleNo AND z.IsDefault = 1 AND z.ReportName = v_Zh
          AND EXISTS (SELECT 1 FROM XTReport e WHERE e.ModuleNo = p_ModuleNo AND e.IsDefault = 1 AND e.ReportName = v_En);
        RETURN NULL;
    END IF;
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

-- A document's dates print as its day, as its window shows them: the
-- program dates a document by the day, and a time comes only with what was
-- made elsewhere (the demo books' working hour). A text showing a field
-- named ...Date takes the day's format unless it has a format of its own.
CREATE FUNCTION DocumentDays(p_Template text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT regexp_replace(p_Template, '<Text((?:[^>f]|f(?!ormat=))*)>([^<]*\[[A-Za-z0-9_.]*Date\][^<]*)</Text>',
                          '<Text\1 format="yyyy-MM-dd">\2</Text>', 'g')
$$;

-- The default template of a document window that shows its header above its
-- lines: the title, the header's fields and the lines' column heads (Head,
-- the window's master row), one row a line (Cells) and the foot, by default
-- who printed it; the title is the template's name. Totals print from the header, as the window shows them: a
-- document's lines may be fewer than what it totals (a payment without
-- lines pays its whole amount).
CREATE FUNCTION AddDefaultNoteReport(p_ModuleNo citext, p_Title citext, p_HeadHeight numeric, p_Head text,
                                     p_Cells text, p_Foot text DEFAULT '')
RETURNS integer LANGUAGE sql AS $$
    SELECT AddDefaultReport(p_ModuleNo, p_Title, DocumentDays(format($xml$<HalvantaReport version="1" title="%1$s">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">%1$s</Text></Band>
 <Band type="MasterData" name="Head" height="%2$s" dataset="frDBDataSet2">
  %3$s
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  %4$s
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">{打印人：|Printed by: }[操作员]</Text>%5$s</Band>
</HalvantaReport>$xml$, XmlText(p_Title), p_HeadHeight, p_Head, p_Cells, p_Foot)))
$$;

-- The template of a stock document whose lines are goods: the header's
-- texts three to a row, a partner (p_Partner, when given) on a row of its
-- own across the page, where a long name stands whole, then each line's
-- goods, unit (field p_Unit: the goods' base unit, as its quantity and a
-- price of the base unit are), quantity, a price and an amount (their
-- captions and fields).
CREATE FUNCTION AddDefaultGoodsNoteReport(p_ModuleNo citext, p_Title citext, p_Head text[], p_Unit text,
                                          p_PriceCaption text, p_Price text, p_AmountCaption text, p_Amount text,
                                          p_Partner text DEFAULT NULL)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_Rows constant integer := (cardinality(p_Head) + 2) / 3 + CASE WHEN p_Partner IS NULL THEN 0 ELSE 1 END;
    v_Head text := '';
BEGIN
    FOR i IN 1 .. cardinality(p_Head) LOOP
        v_Head := v_Head || format('<Text x="%s" y="%s" width="62">%s</Text>', (i - 1) % 3 * 64, (i - 1) / 3 * 7, p_Head[i]);
    END LOOP;
    IF p_Partner IS NOT NULL THEN
        v_Head := v_Head || format('<Text y="%s" width="190">%s</Text>', (v_Rows - 1) * 7, p_Partner);
    END IF;
    RETURN AddDefaultNoteReport(p_ModuleNo, p_Title, v_Rows * 7 + 8, v_Head || format($xml$
  <Text y="%1$s" width="25" frame="ltrb" bold="1">{商品代码|Goods Code}</Text><Text x="25" y="%1$s" width="60" frame="ltrb" bold="1">{商品名称|Goods Name}</Text><Text x="85" y="%1$s" width="20" frame="ltrb" bold="1">{单位|Unit}</Text><Text x="105" y="%1$s" width="25" frame="ltrb" bold="1" align="right">{数量|Quantity}</Text><Text x="130" y="%1$s" width="30" frame="ltrb" bold="1" align="right">%2$s</Text><Text x="160" y="%1$s" width="30" frame="ltrb" bold="1" align="right">%3$s</Text>$xml$,
        v_Rows * 7, p_PriceCaption, p_AmountCaption),
        format($xml$<Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="60" frame="ltrb">[GoodsName]</Text><Text x="85" width="20" frame="ltrb">[%s]</Text><Text x="105" width="25" frame="ltrb" align="right">[Quantity]</Text><Text x="130" width="30" frame="ltrb" align="right">[%s]</Text><Text x="160" width="30" frame="ltrb" align="right">[%s]</Text>$xml$,
               p_Unit, p_Price, p_Amount));
END $$;

-- The template of a purchase or sales order or return: the header from the
-- window's master (frDBDataSet2) with a third text, the partner (on a row of
-- its own across the page, where a long name stands whole) and the
-- warehouse, one row a line (frDBDataSet1: its goods' base unit beside its
-- quantity and price, which are the base unit's whatever unit the line was
-- typed in), and the document's total in figures and in words.
CREATE FUNCTION AddDefaultTradeReport(p_ModuleNo citext, p_Title citext, p_Third text, p_Partner text, p_Store text)
RETURNS integer LANGUAGE sql AS $$
    SELECT AddDefaultReport(p_ModuleNo, p_Title, DocumentDays(format($xml$<HalvantaReport version="1" title="%1$s">
 <Band type="ReportTitle" name="Title" height="36">
  <Text y="0" width="190" height="10" size="16" bold="1" align="center">%1$s</Text>
  <Text y="12" width="60">{单号|Bill No:} [frDBDataSet2.OrderNo]</Text>
  <Text x="65" y="12" width="60">{日期|Date:} [frDBDataSet2.OrderDate]</Text>
  <Text x="130" y="12" width="60">%2$s</Text>
  <Text y="18" width="190">%3$s</Text>
  <Text y="24" width="95">%4$s</Text>
  <Text x="100" y="24" width="90">{业务员|Salesman:} [frDBDataSet2.EmployeeName]</Text>
  <Text y="30" width="190">{备注|Memo:} [frDBDataSet2.Memo]</Text>
 </Band>
 <Band type="PageHeader" name="Head" height="7">
  <Text width="25" frame="ltrb" bold="1">{商品编号|Goods Code}</Text><Text x="25" width="55" frame="ltrb" bold="1">{商品名称|Goods Name}</Text>
  <Text x="80" width="15" frame="ltrb" bold="1">{单位|Unit}</Text><Text x="95" width="20" frame="ltrb" bold="1" align="right">{数量|Quantity}</Text>
  <Text x="115" width="20" frame="ltrb" bold="1" align="right">{单价|Price}</Text><Text x="135" width="25" frame="ltrb" bold="1" align="right">{税额|Tax}</Text>
  <Text x="160" width="30" frame="ltrb" bold="1" align="right">{金额|Amount}</Text>
 </Band>
 <Band type="MasterData" name="Lines" height="6" dataset="frDBDataSet1">
  <Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="55" frame="ltrb">[GoodsName]</Text>
  <Text x="80" width="15" frame="ltrb">[BaseUnit]</Text><Text x="95" width="20" frame="ltrb" align="right">[Quantity]</Text>
  <Text x="115" width="20" frame="ltrb" align="right">[Price]</Text><Text x="135" width="25" frame="ltrb" align="right">[TaxAmount]</Text>
  <Text x="160" width="30" frame="ltrb" align="right">[Amount]</Text>
 </Band>
 <Band type="ReportSummary" name="Sum" height="14">
  <Text width="95">{合计|Total:} [frDBDataSet2.Amount]</Text><Text x="95" width="95">{大写 [ChangeToCh(frDBDataSet2.Amount)]|}</Text>
  <Text y="7" width="60">{制单人|Operator:} [frDBDataSet2.Operator]</Text><Text x="65" y="7" width="60">{审核人|Auditor:} [frDBDataSet2.CheckMan]</Text>
 </Band>
</HalvantaReport>$xml$, XmlText(p_Title), p_Third, p_Partner, p_Store)))
$$;
