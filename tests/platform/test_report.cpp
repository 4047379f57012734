// The report engine: template format, layout, expressions, output.
#include "platform/db/DefaultConnection.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/report/Barcode.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportExpr.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FormKit.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using namespace report;

namespace {

// A tool's output. Text taken from a PDF names some ideographs by their
// radical code points (户 as U+2F7E, 页 as U+2EDA): map them back.
QString run(const QString& program, const QStringList& args)
{
    // Starts the tool, waits up to 60 s for it to finish, and reads its standard output as UTF-8.
    // The two code-point replacements run before the NFKC normalisation, so texts compare equal to
    // the plain strings used in the tests.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QChar(0x2F3E), QChar(0x6237))
        .replace(QChar(0x2EDA), QChar(0x9875))
        .normalized(QString::NormalizationForm_KC);
}

// Reads the number after "Pages:" in pdfinfo's output. If the line is missing, captured(1) is
// empty and toInt() gives 0.
int pdfPages(const QString& file)
{
    QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    return re.match(run("pdfinfo", {file})).captured(1).toInt();
}

// A table as a data source: field names, then rows.
std::shared_ptr<ReportDataSource> table(const QStringList& fields, const QList<QVariantList>& rows)
{
    // One model row per data row. A row shorter than the field list leaves its remaining cells as
    // invalid QVariants, which is how the tests make null values.
    auto* m = new QStandardItemModel(int(rows.size()), int(fields.size()));
    m->setHorizontalHeaderLabels(fields);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fields.size(); ++c)
            m->setData(m->index(r, c), rows[r].value(c), Qt::EditRole);
    // The source is handed a raw model pointer. The unique_ptr member ties the model's lifetime to
    // the shared source, so it is deleted when the last holder lets go. The base is built first,
    // with the same pointer.
    struct Owning : ModelDataSource {
        std::unique_ptr<QStandardItemModel> model;
        explicit Owning(QStandardItemModel* m) : ModelDataSource(m), model(m) {}
    };
    return std::make_shared<Owning>(m);
}

// The texts of a prepared page, in order.
QStringList texts(const PreparedReport& r, int page)
{
    QStringList out;
    // value() gives an empty page for an index past the end, so the result is an empty list rather
    // than a crash. Lines, pictures and barcodes are left out.
    for (const PreparedItem& it : r.pages.value(page).items)
        if (it.type == ObjectType::Text)
            out << it.text;
    return out;
}

// One text object in the summary after a data band over "D": what it shows.
QString show(Report& rep, const QString& text, const QString& format = {})
{
    // The master band over "D" has no objects. It only makes the data run, so a text in the
    // summary after it reads the dataset's last row and sees aggregates over all rows. The first
    // text of page 0 is returned, or an empty string if there is none.
    ReportTemplate t;
    Band m;
    m.type = BandType::MasterData;
    m.name = "M";
    m.dataset = "D";
    t.bands << m;
    Band b;
    b.type = BandType::ReportSummary;
    b.name = "S";
    ReportObject o;
    o.text = text;
    o.format = format;
    b.objects << o;
    t.bands << b;
    rep.setLayout(t);
    return texts(rep.prepare(), 0).value(0);
}

// Eight bands: title, page header, client group header, orders over Main, lines over Detail joined
// on OrderNo, group footer, page footer and summary. The group footer sums per client, the page
// footer per page, and the summary over the whole report.
const char* const orderTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<HalvantaReport version="1" title="销售订单">
 <Page width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
 <Band type="ReportTitle" name="Title" height="15">
  <Text x="0" y="0" width="190" height="12" size="16" bold="1" align="center">销售订单一览 操作员:[操作员]</Text>
 </Band>
 <Band type="PageHeader" name="Head" height="8">
  <Text x="0" y="0" width="40" height="8" frame="b">单号</Text>
  <Text x="40" y="0" width="60" height="8" frame="b">客户</Text>
  <Line x="0" y="8" width="190" height="0" lineWidth="0.4"/>
 </Band>
 <Band type="GroupHeader" name="ByClient" height="7" condition="[ClientName]">
  <Text x="0" y="0" width="190" height="7" bold="1">客户: [ClientName]</Text>
 </Band>
 <Band type="MasterData" name="Orders" height="8" dataset="Main">
  <Text x="0" y="0" width="40" height="8">[OrderNo]</Text>
  <Text x="40" y="0" width="60" height="8">[ClientName]</Text>
  <Text x="100" y="0" width="50" height="8" format="yyyy-MM-dd">[OrderDate]</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="6" dataset="Detail" masterField="OrderNo" detailField="OrderNo">
  <Text x="10" y="0" width="20" height="6">[LINE#].</Text>
  <Text x="30" y="0" width="60" height="6">[GoodsName]</Text>
  <Text x="90" y="0" width="30" height="6" align="right" format="0.00">[Qty]</Text>
  <Text x="120" y="0" width="30" height="6" align="right" format="0.00">[Qty*Price]</Text>
 </Band>
 <Band type="GroupFooter" name="ByClientEnd" height="7" group="ByClient">
  <Text x="0" y="0" width="190" height="7" format="0.00">客户小计 [ClientName] [SUM([Qty]*[Price])]</Text>
 </Band>
 <Band type="PageFooter" name="Foot" height="10">
  <Text x="0" y="0" width="120" height="10" format="0.00">本页小计 [SUM(Qty*Price)]</Text>
  <Text x="120" y="0" width="70" height="10" align="right">第[PAGE#]页 共[TOTALPAGES]页</Text>
 </Band>
 <Band type="ReportSummary" name="Total" height="12">
  <Text x="0" y="0" width="190" height="6" format="#,##0.00">合计 [SUM([Qty]*[Price])]</Text>
  <Text x="0" y="6" width="190" height="6">大写 [ChangeToCh(SUM(Qty*Price))] 行数 [COUNT()]</Text>
 </Band>
</HalvantaReport>
)";

} // namespace

TEST(ReportTemplate, RoundTripKeepsEveryPropertyAndTheSameBytes)
{
    ReportTemplate t = ReportTemplate::fromXml(orderTemplate);
    // The eight bands keep their file order: index 3 is the orders band and index 4 its detail,
    // which carries the join field.
    ASSERT_EQ(t.bands.size(), 8);
    EXPECT_EQ(t.title, "销售订单");
    EXPECT_EQ(t.bands[3].type, BandType::MasterData);
    EXPECT_EQ(t.bands[4].masterField, "OrderNo");
    // Every object kind and attribute that differs from the defaults.
    Band b;
    b.type = BandType::ColumnFooter;
    b.name = "Col";
    b.height = 33.5;
    b.newPageAfter = true;
    ReportObject text;
    text.text = "金额 [SUM(Amount, 'Lines')] <&> \"q\"";
    text.font = {"Noto Serif CJK SC", 12.5, true, true, true};
    text.align = Qt::AlignRight | Qt::AlignBottom;
    text.wordWrap = true;
    text.frame = FrameLeft | FrameBottom;
    text.lineWidth = 0.5;
    text.color = QColor("#102030");
    text.fill = QColor("#ffeecc");
    text.format = "#,##0.00";
    // A line may have a negative height. It must come back unchanged, not clamped.
    ReportObject line{.type = ObjectType::Line, .x = 5, .y = 1, .width = 100, .height = -1};
    ReportObject rect{.type = ObjectType::Rect, .x = 1, .y = 2, .width = 3, .height = 4};
    rect.fill = QColor("#00ff00");
    ReportObject pic{.type = ObjectType::Picture, .name = "Logo"};
    pic.file = "Image/logo.png";
    pic.keepAspect = false;
    ReportObject pic2{.type = ObjectType::Picture};
    pic2.field = "Main.Photo";
    ReportObject bar{.type = ObjectType::Barcode, .text = "[GoodsCode]"};
    bar.barcode = BarcodeType::Ean13;
    bar.showText = false;
    b.objects = {text, line, rect, pic, pic2, bar};
    t.bands << b;
    t.page.landscape = true;
    t.page.left = 7.25;
    // The variables include markup characters and an empty value, and each must survive the XML.
    // Lookup ignores case: "stortstr" finds "StortStr". An unknown name gives a null string.
    t.variables = {{"StortStr", "GoodsCode DESC, SerialNo"}, {"备注", "<&> \"q\""}, {"Empty", ""}};

    const QByteArray xml = t.toXml();
    const ReportTemplate back = ReportTemplate::fromXml(xml);
    // The parsed template must equal the original, and writing it again must give the very same
    // bytes. So serialisation is deterministic, and parsing adds no defaults that would then be
    // written out.
    EXPECT_TRUE(back == t);
    EXPECT_EQ(back.toXml(), xml);
    EXPECT_EQ(back.bands.last().objects[0].text, text.text);
    EXPECT_EQ(back.variable("stortstr"), "GoodsCode DESC, SerialNo");
    EXPECT_EQ(back.variable("备注"), "<&> \"q\"");
    EXPECT_TRUE(back.variable("Missing").isNull());
    // The report's own byte form is the same.
    Report rep(t);
    // Report's own toBytes()/fromBytes() carry the same template unchanged.
    EXPECT_TRUE(Report::fromBytes(rep.toBytes()).layout() == t);
}

TEST(ReportTemplate, BadOrOversizedTemplatesAreRefusedWithAClearError)
{
    // Each case pairs a bad input with a piece of text that the ReportError message must contain.
    // Among them are an entity-expanding DOCTYPE, which is refused by name, and a body made larger
    // than maxBytes by adding the head and tail.
    const QByteArray head = "<HalvantaReport version=\"1\">";
    const QByteArray tail = "</HalvantaReport>";
    struct Case {
        QByteArray xml;
        const char* error;
    } cases[] = {
        {"", "empty"},
        {"not xml at all", "line 1"},
        {"\x1f\x8b\x08" "binary frf", "line 1"},
        {head + "<Band type=\"MasterData\" name=\"a\" dataset=\"x\">", "not complete"},
        {"<Report version=\"1\"/>", "not a report template"},
        {"<HalvantaReport/>", "no version"},
        {"<HalvantaReport version=\"2\"/>", "version 2 is not supported"},
        {head + "<Script>x</Script>" + tail, "unknown element <Script>"},
        {head + "<Band type=\"Master\" name=\"a\"/>" + tail, "unknown value \"Master\""},
        {head + "<Band type=\"PageHeader\" name=\"a\" onPrint=\"x\"/>" + tail, "unknown attribute \"onPrint\""},
        {head + "<Band type=\"PageHeader\" name=\"a\" height=\"-3\"/>" + tail, "\"height\" must be a number"},
        {head + "<Band type=\"PageHeader\" name=\"a\" height=\"1e9\"/>" + tail, "\"height\" must be a number"},
        {head + "<Band type=\"PageHeader\" name=\"a\"><Text color=\"red\"/></Band>" + tail, "colour"},
        {head + "<Band type=\"PageHeader\" name=\"a\"><Text frame=\"x\"/></Band>" + tail, "frame"},
        {head + "<Band type=\"PageHeader\" name=\"a\"><Text>a<b/></Text></Band>" + tail, "line 1"},
        {head + "<Band type=\"MasterData\" name=\"a\"/>" + tail, "bound to no data"},
        {head + "<Band type=\"PageHeader\"/>" + tail, "needs a name"},
        {head + "<Band type=\"PageHeader\" name=\"a\"/><Band type=\"PageFooter\" name=\"A\"/>" + tail, "two bands"},
        {head + "<Band type=\"GroupFooter\" name=\"f\" group=\"g\"/>" + tail, "names no group header"},
        {head + "<Band type=\"GroupHeader\" name=\"g\"/>" + tail, "no condition"},
        {head + "<Page/><Page/>" + tail, "second <Page>"},
        {head + "<Variable>x</Variable>" + tail, "every variable needs a name"},
        {head + "<Variable name=\"a\"/><Variable name=\"A\">x</Variable>" + tail, "two variables"},
        {head + "<Variable name=\"a\" value=\"x\"/>" + tail, "unknown attribute \"value\""},
        {head + "<Variable name=\"a\">x<b/></Variable>" + tail, "line 1"},
        {head + "<Page left=\"150\" right=\"150\"/>" + tail, "no room"},
        {head + tail + "<HalvantaReport version=\"1\"/>", "line 1"},
        {"<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>" + head + "<Band type=\"PageHeader\" name=\"&b;\"/>" + tail,
         "document type"},
        {head + QByteArray(ReportTemplate::maxBytes, ' ') + tail, "too large"},
    };
    // Accepting any case is a failure; the first 120 bytes are logged. Every refusal must be a
    // ReportError whose message names the cause.
    for (const Case& c : cases) {
        try {
            ReportTemplate::fromXml(c.xml);
            ADD_FAILURE() << "accepted: " << c.xml.left(120).toStdString();
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.error))) << e.what() << " for " << c.xml.left(120).toStdString();
        }
    }
    // Too many objects is refused too.
    QByteArray many = head + "<Band type=\"PageHeader\" name=\"a\">";
    // 2001 objects in one band go over the object limit and are refused.
    for (int i = 0; i < 2001; ++i)
        many += "<Line/>";
    EXPECT_THROW(ReportTemplate::fromXml(many + "</Band>" + tail), ReportError);
    // A file that cannot be opened is also a ReportError, not a silent empty template.
    EXPECT_THROW(Report::fromFile("/nonexistent/x.frf"), ReportError);
}

// A field with no value shows nothing, whatever its text's format gives a
// value (a price's sign): a null and an empty text alike; a zero is a value.
TEST(ReportExpressions, NoValueShowsNothingWhateverTheFormat)
{
    // A null, an empty string and a blank string all show nothing, even under a format that would
    // add the currency sign. A numeric zero and the text "0" are values and show ¥0.00. 12.3456
    // keeps all four decimals because the format's # digits are optional.
    struct Case {
        QVariant price;
        const char* shown;
    } cases[] = {{QVariant(), ""}, {QString(""), ""}, {QString(" "), ""}, {QString("12.5"), "¥12.50"},
                 {0, "¥0.00"}, {QString("0"), "¥0.00"}, {12.3456, "¥12.3456"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price.toString().toStdString());
        Report rep;
        rep.bind("D", table({"Price"}, {{c.price}}));
        EXPECT_EQ(show(rep, "[Price]", "¥0.00####"), QString::fromUtf8(c.shown));
    }
}

TEST(ReportExpressions, ValuesFormatsAggregatesAndFunctions)
{
    // The summary reads the last row: Qty 2, Price 1.5, Name 螺丝, Day 2026-03-04. The first row's
    // Day is null.
    Report rep;
    // Outside the data band, fields show the last row.
    rep.bind("D", table({"Qty", "Price", "Name", "Day"},
                        {{1, 10, "x", QVariant()}, {3, 2.25, "O'Brien", QDate(2026, 1, 2)}, {2, 1.5, "螺丝", QDate(2026, 3, 4)}}));
    rep.setVariable("操作员", "张三");
    struct Case {
        const char* text;
        const char* format;
        const char* shown;
    } cases[] = {
        {"[1+2*3]", "", "7"},
        {"[(1+2)*3 - 10/4]", "", "6.5"},
        {"['a''b' + 'c']", "", "a'bc"},
        {"[Qty*Price]", "0.00", "3.00"},
        {"[D.Name]/[D.\"Qty\"]", "", "螺丝/2"},
        {"[Day]", "yyyy年M月d日", "2026年3月4日"},
        {"[Day]", "", "2026-03-04"},
        {"[SUM(Qty*Price)]", "#,##0.00", "19.75"},
        {"[COUNT()] [MIN(Qty)] [MAX(Price)] [AVG(Qty)]", "", "3 1 10 2"},
        {"[Qty > 1 and Name = '螺丝'] [not (Qty = 2)] [Qty <> 2 or 1 > 2]", "", "1 0 0"},
        {"操作员:[操作员] [ChangeToCh(1234.5)]", "", "操作员:张三 1234.50"},
        {"[changetoch(SUM(Qty))]", "", "6.00"},
        {"no brackets", "", "no brackets"},
    };
    // Worked values. 10/4 = 2.5, so 9-2.5 = 6.5. Doubling a quote inside a string gives one quote.
    // Qty*Price = 2*1.5 = 3. SUM(Qty*Price) = 10 + 6.75 + 3 = 19.75. AVG(Qty) = 6/3 = 2.
    // Comparisons print as 1 or 0. Function names ignore case, and ChangeToCh here gives two
    // decimals.
    for (const Case& c : cases)
        EXPECT_EQ(show(rep, c.text, c.format), QString::fromUtf8(c.shown)) << c.text;

    // Each of these is refused: a dangling operator, an unclosed bracket or quote, an unknown
    // function, SUM with no argument, and two operands with no operator between them.
    for (const char* bad : {"[1+]", "[Qty*(Price]", "[NoSuchFn(1)]", "[SUM()]", "['open]", "[Qty", "[1 2]"})
        EXPECT_THROW(show(rep, bad), ReportError) << bad;
    EXPECT_THROW(show(rep, "[NoSuchField]"), ReportError);
    EXPECT_THROW(show(rep, "[D.NoSuchField]"), ReportError);
    // 5000 open brackets are refused, and so is a balanced nesting 100 levels deep. The depth of
    // an expression is bounded.
    EXPECT_THROW(show(rep, "[" + QString(5000, '(') + "]"), ReportError);
    EXPECT_THROW(show(rep, "[" + QString(100, '(') + "1" + QString(100, ')') + "]"), ReportError);
}

TEST(ReportExpressions, VariablesAreValuesAndFunctionsAreRegisteredByName)
{
    Report rep;
    rep.bind("D", table({"Amount"}, {{5}}));
    // A value that looks like an expression is shown as it is, never evaluated.
    const QString tricky = "' + [Amount] + SUM(Amount) + '";
    rep.setVariable("查询条件", tricky);
    EXPECT_EQ(show(rep, "条件: [查询条件]"), "条件: " + tricky);
    rep.setVariable("Rate", 0.5);
    // A numeric variable takes part in arithmetic: 5 * 0.5 = 2.5.
    EXPECT_EQ(show(rep, "[Amount*Rate]"), "2.5");
    // A variable wins over a field of the same name.
    rep.setVariable("amount", 7);
    EXPECT_EQ(show(rep, "[Amount]"), "7");

    // Registered functions are found regardless of case. TWICE(0.5 + 1) = 3 and twice(3) = 6.
    registerReportFunction("Twice", [](const QVariantList& a) { return toNumber(a.value(0)) * 2; });
    EXPECT_EQ(show(rep, "[TWICE(Rate + 1)] [twice(3)]"), "3 6");
    // The program replaces ChangeToCh; its argument arrives evaluated.
    QVariantList seen;
    // Registering under an existing name replaces it. The lambda records its arguments, which
    // arrive already evaluated: SUM(D.Amount)*2 = 10, as the number 10.0.
    registerReportFunction("ChangeToCh", [&seen](const QVariantList& a) {
        seen = a;
        return QStringLiteral("壹拾元整");
    });
    EXPECT_EQ(show(rep, "[ChangeToCh(SUM(D.Amount)*2)]"), "壹拾元整");
    EXPECT_EQ(seen, QVariantList{10.0});
    // Registration is a free function whose effect outlives this Report. A two-decimal ChangeToCh
    // is put back so that other tests get 1234.50-style output.
    registerReportFunction("ChangeToCh", [](const QVariantList& a) { return QString::number(toNumber(a.value(0)), 'f', 2); });
}

// Aggregates run while their band prints: in the data band itself they are
// the total so far; in a group footer they start again with each group, in
// a page footer with each page.
TEST(ReportExpressions, TotalsRunAsTheBandsPrint)
{
    Report rep;
    // Three groups, a, b and c. The fourth row's Qty is null.
    rep.bind("D", table({"Grp", "Qty"}, {{"a", 1}, {"a", 3}, {"b", 2}, {"b", QVariant()}, {"b", 5}, {"c", 4}}));
    // The page is 60 mm high with no margins, and every band is 10 mm. So a page holds the 10 mm
    // footer plus five other bands.
    const QByteArray xml = R"(<HalvantaReport version="1" title="t">
 <Page width="100" height="60" left="0" top="0" right="0" bottom="0"/>
 <Band type="GroupHeader" name="G" height="10" condition="Grp"><Text>G [Grp]</Text></Band>
 <Band type="MasterData" name="M" height="10" dataset="D"><Text>[Qty] [SUM(Qty)] [COUNT()]</Text></Band>
 <Band type="GroupFooter" name="F" height="10" group="G"><Text>F [COUNT()] [MIN(Qty)] [MAX(Qty)] [AVG(Qty)]</Text></Band>
 <Band type="PageFooter" name="P" height="10"><Text>P [SUM(Qty)] [COUNT(M)]</Text></Band>
 <Band type="ReportSummary" name="S" height="10"><Text>S [SUM(Qty, M)]</Text></Band>
</HalvantaReport>)";
    rep.setLayout(ReportTemplate::fromXml(xml));
    const PreparedReport r = rep.prepare();
    // A null counts as a row and adds nothing.
    const QStringList pages[] = {
        {"G a", "1 1 1", "3 4 2", "F 2 1 3 2", "G b", "P 4 2"},
        {"2 6 3", " 6 4", "5 11 5", "F 3 2 5 2.3333333333", "G c", "P 7 3"},
        {"4 15 6", "F 1 4 4 4", "S 15", "P 4 1"},
    };
    // Worked pages. On the data band, SUM and COUNT run over the whole report: after row 3 they
    // are 6 and 3. The null row shows an empty Qty and keeps the sum at 6, but COUNT becomes 4.
    // Group b's footer averages 7/3, because the null row counts in the divisor. Each page footer
    // restarts: page 1 has SUM 1+3 = 4 over 2 rows.
    ASSERT_EQ(r.pages.size(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(texts(r, p), pages[p]) << p;
}

class ReportOutput : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // 30 orders, 3 lines each. Order i belongs to client (i-1)/10+1, and its day i%9+1 is
        // always one digit, so the date text stays valid. Line s has Qty s and Price 1.25*i.
        Db().execScript(
            "CREATE TABLE rt_order (OrderNo citext PRIMARY KEY, ClientName citext, OrderDate timestamp(3));"
            "CREATE TABLE rt_line (OrderNo citext, SerialNo integer, GoodsName citext, Qty numeric(18,4),"
            " Price numeric(18,6), PRIMARY KEY (OrderNo, SerialNo));");
        // 30 orders for three clients, each with 3 lines: amounts known in advance.
        for (int i = 1; i <= 30; ++i) {
            const QString no = QString("SO%1").arg(i, 4, 10, QChar('0'));
            Db().exec("INSERT INTO rt_order VALUES (?, ?, CAST(? AS timestamp))",
                      {no, QString("客户%1").arg((i - 1) / 10 + 1), "2026-05-0" + QString::number(i % 9 + 1)});
            for (int s = 1; s <= 3; ++s)
                Db().exec("INSERT INTO rt_line VALUES (?, ?, ?, ?, ?)", {no, s, QString("商品%1-%2").arg(i).arg(s), s, 1.25 * i});
        }
        // Both datasets are sorted, so the detail lines of each order follow the master order.
        // Main and Detail are the dataset names the order template uses.
        main.open("SELECT * FROM rt_order ORDER BY OrderNo");
        lines.open("SELECT * FROM rt_line ORDER BY OrderNo, SerialNo");
        rep = Report::fromBytes(orderTemplate);
        rep.bind("Main", std::make_shared<ModelDataSource>(&mainModel));
        rep.bind("Detail", std::make_shared<ModelDataSource>(&linesModel));
        rep.setVariable("操作员", "李四");
    }
    // The models are declared after the datasets they point at. They are built after them and
    // destroyed before them.
    DataSet main, lines;
    DataSetModel mainModel{&main}, linesModel{&lines};
    Report rep;
    QTemporaryDir dir;
};

TEST_F(ReportOutput, MasterDetailPdfShowsEveryRowUnderItsMasterWithSums)
{
    const PreparedReport pages = rep.prepare();
    const QString pdf = dir.filePath("orders.pdf");
    rep.exportPdf(pdf);
    const int n = pdfPages(pdf);
    EXPECT_EQ(n, pages.pages.size());
    // 30 x 8 mm orders, 90 x 6 mm lines, 3 groups of 14 mm and the summary: 834 mm, more than three pages hold.
    EXPECT_EQ(n, 4);
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("销售订单一览 操作员:李四"));
    // Every order once, in order, each followed by its own three lines.
    qsizetype at = 0;
    for (int i = 1; i <= 30; ++i) {
        const QString no = QString("SO%1").arg(i, 4, 10, QChar('0'));
        EXPECT_EQ(text.count(no), 1) << no.toStdString();
        at = text.indexOf(no, at);
        ASSERT_GE(at, 0) << no.toStdString();
        for (int s = 1; s <= 3; ++s) {
            const qsizetype line = text.indexOf(QString("商品%1-%2").arg(i).arg(s), at);
            ASSERT_GT(line, at);
            const QString next = QString("SO%1").arg(i + 1, 4, 10, QChar('0'));
            if (i < 30)
                EXPECT_LT(line, text.indexOf(next)) << next.toStdString();
        }
    }
    // Each line: qty s, amount s*1.25*i. Client k holds orders 10k-9..10k.
    auto clientSum = [](int k) {
        double sum = 0;
        for (int i = 10 * k - 9; i <= 10 * k; ++i)
            sum += 6 * 1.25 * i;
        return sum;
    };
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(text.contains(QString("客户小计 客户%1 %2").arg(k).arg(clientSum(k), 0, 'f', 2))) << k;
    const double total = clientSum(1) + clientSum(2) + clientSum(3);
    EXPECT_EQ(total, 3487.5);
    EXPECT_TRUE(text.contains("合计 3,487.50"));
    // ChangeToCh gives the total with two decimals. COUNT() in the summary counts the 90 detail
    // lines.
    EXPECT_TRUE(text.contains(QString("大写 %1 行数 90").arg(total, 0, 'f', 2)));
    // The first and the last page both print the final page count, so the page total is known
    // before any page is drawn.
    EXPECT_TRUE(text.contains(QString("第1页 共%1页").arg(n)));
    EXPECT_TRUE(text.contains(QString("第%1页 共%1页").arg(n)));
    // Page subtotals add up to the total.
    double pagesSum = 0;
    // Each page footer is read back. There must be one per page, and their sum must match the
    // report total to within a half cent of rounding.
    auto it = QRegularExpression("本页小计 ([0-9.]+)").globalMatch(text);
    int footers = 0;
    while (it.hasNext()) {
        pagesSum += it.next().captured(1).toDouble();
        ++footers;
    }
    EXPECT_EQ(footers, n);
    EXPECT_NEAR(pagesSum, total, 0.005);
    // Chinese text is set in the CJK font, embedded.
    EXPECT_TRUE(run("pdffonts", {pdf}).contains("NotoSansCJK"));
}

// The preview opens a page wider than its window fitted to the window's
// width, every column in sight; a page that fits opens at its own size.
TEST_F(ReportOutput, APageWiderThanThePreviewOpensFittedToItsWidth)
{
    const struct {
        double width, height;
        bool fitted;
    } cases[] = {{210, 297, false}, {420, 297, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        PreparedReport pages = rep.prepare();
        pages.width = c.width;
        pages.height = c.height;
        ReportPreview preview(pages);
        preview.show();
        settle();
        auto* scroll = Child<QScrollArea>(&preview, "scrPages");
        if (c.fitted)
            EXPECT_LT(preview.zoom(), 1.0);
        else
            EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
        // The whole width of the page shows: no scrolling sideways.
        EXPECT_LE(preview.shownImage().width(), scroll->viewport()->width());
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        if (c.fitted)
            screenShot(&preview, "frmReportPreview-wide");
        // 100% and back to the page's width at a click.
        trigger(&preview, "aZoom100");
        EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
        trigger(&preview, "aZoomWidth");
        EXPECT_LE(preview.shownImage().width(), scroll->viewport()->width());
    }
}

TEST_F(ReportOutput, PreviewPagesFindsTextAndPrintsTheSamePages)
{
    // Four pages with a zero-based index: aLast reaches 3, and aFirst returns to 0 before the
    // zoom-in check.
    ReportPreview preview(rep.prepare());
    preview.show();
    EXPECT_EQ(preview.page(), 0);
    trigger(&preview, "aNext");
    EXPECT_EQ(preview.page(), 1);
    trigger(&preview, "aLast");
    EXPECT_EQ(preview.page(), 3);
    trigger(&preview, "aFirst");
    const QSize small = preview.shownImage().size();
    trigger(&preview, "aZoomIn");
    EXPECT_GT(preview.shownImage().width(), small.width());
    // Find moves to the page that shows the text, then on to the next place.
    const auto hits = preview.pages().find("客户小计 客户2");
    ASSERT_EQ(hits.size(), 1);
    ASSERT_GT(hits[0].page, 0);
    auto* find = Child<QLineEdit>(&preview, "edtFind");
    typeAndEnter(find, "客户小计 客户2");
    EXPECT_EQ(preview.page(), hits[0].page);
    // The page spin box counts from 1, one more than page().
    EXPECT_EQ(Child<QSpinBox>(&preview, "edtPage")->value(), hits[0].page + 1);
    // The find action works like Enter. Searching for the first order goes back to page 0 and
    // raises no message.
    typeText(find, "SO0001");
    trigger(&preview, "aFind");
    EXPECT_EQ(preview.page(), 0);
    EXPECT_TRUE(prompts->messages.isEmpty());
    // A search with no match shows one message and leaves the page where it was.
    typeAndEnter(find, "nowhere at all");
    EXPECT_EQ(prompts->texts(), QStringList{"没有找到 \"nowhere at all\""});
    EXPECT_EQ(preview.page(), 0);

    // Export from the preview, and print to a PDF printer: the same pages.
    prompts->files(dir.filePath("fromPreview"));
    trigger(&preview, "aExportPdf");
    EXPECT_EQ(pdfPages(dir.filePath("fromPreview.pdf")), 4);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    // Printing pages 2 to 3 gives a two-page PDF. Its text carries the footer of page 2 out of 4,
    // so these page numbers count from 1 and the footers keep the full count.
    printPages(preview.pages(), printer, 2, 3);
    EXPECT_EQ(pdfPages(dir.filePath("printed.pdf")), 2);
    EXPECT_TRUE(run("pdftotext", {dir.filePath("printed.pdf"), "-"}).contains("第2页 共4页"));
}

TEST_F(ReportOutput, EmptyDataStillPrintsTitleAndSummary)
{
    // Reopening the master with no rows still gives one page: the sum is 0.00, the count 0, and
    // the footer reads page 1 of 1.
    main.open("SELECT * FROM rt_order WHERE false");
    const PreparedReport r = rep.prepare();
    ASSERT_EQ(r.pages.size(), 1);
    const QString all = texts(r, 0).join('|');
    EXPECT_TRUE(all.contains("合计 0.00"));
    EXPECT_TRUE(all.contains("行数 0"));
    EXPECT_TRUE(all.contains("第1页 共1页"));
    // An unbound dataset is a clear error.
    Report other = Report::fromBytes(orderTemplate);
    EXPECT_THROW(other.prepare(), ReportError);
}

TEST_F(ReportOutput, DocumentPrintsFromTheWindowsDataSets)
{
    // A document: the master dataset's current row in the heading, its lines as data.
    DataSet orders, docLines;
    orders.open("SELECT * FROM rt_order ORDER BY OrderNo");
    // Record 4 is SO0005, the fifth row, so the index counts from 0. Its lines cost s*1.25*5 =
    // 6.25, 12.5 and 18.75, which totals 37.50. The order belongs to client 1.
    orders.setRecNo(4);
    docLines.open("SELECT * FROM rt_line WHERE OrderNo = ? ORDER BY SerialNo", {orders.value("OrderNo")});
    // The title band mixes a qualified field, [dtsMain.OrderNo], with an unqualified [ClientName].
    // The unqualified one is still resolved to the master's current row.
    Report doc = Report::fromBytes(R"(<HalvantaReport version="1" title="销售订单">
 <Band type="ReportTitle" name="T" height="10"><Text width="150">单号 [dtsMain.OrderNo] 客户 [ClientName]</Text></Band>
 <Band type="MasterData" name="L" height="6" dataset="dtsDetail">
  <Text width="60">[GoodsName]</Text><Text x="60" width="30" format="0.00">[Qty*Price]</Text>
 </Band>
 <Band type="ReportSummary" name="S" height="6"><Text width="150" format="0.00">合计 [SUM(Qty*Price)] [ChangeToCh(SUM(Qty*Price))]</Text></Band>
</HalvantaReport>)");
    doc.bind("dtsMain", std::make_shared<DataSetSource>(orders));
    doc.bind("dtsDetail", std::make_shared<DataSetSource>(docLines));
    const QString pdf = dir.filePath("doc.pdf");
    doc.exportPdf(pdf);
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("单号 SO0005 客户 客户1")) << text.toStdString();
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(text.contains(QString("商品5-%1").arg(s)));
    EXPECT_TRUE(text.contains("合计 37.50 37.50")) << text.toStdString();
}

TEST_F(ReportOutput, MaskedFieldsPrintTheirMask)
{
    DataSet docLines;
    docLines.open("SELECT * FROM rt_line WHERE OrderNo = 'SO0005' ORDER BY SerialNo");
    // A masked field prints ****** in place of its value on each of the three lines, and no digit
    // after "P=" ever reaches the PDF.
    docLines.fieldByName("Price").setMasked(true);
    Report doc = Report::fromBytes(R"(<HalvantaReport version="1" title="x">
 <Band type="MasterData" name="L" height="6" dataset="dtsDetail">
  <Text width="60">[GoodsName]</Text><Text x="60" width="40">P=[Price]</Text>
 </Band>
</HalvantaReport>)");
    doc.bind("dtsDetail", std::make_shared<DataSetSource>(docLines));
    const QString pdf = dir.filePath("masked.pdf");
    doc.exportPdf(pdf);
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_EQ(text.count("P=******"), 3) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression("P=[0-9]"))) << text.toStdString();
}

TEST_F(ReportOutput, PicturesComeFromFilesAndBlobFields)
{
    // The red 40x20 image goes to a file, the blue 30x30 one into a bytea blob. Row B's photo is
    // NULL.
    QImage red(40, 20, QImage::Format_RGB32), blue(30, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    ASSERT_TRUE(red.save(dir.filePath("logo.png")));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    blue.save(&buf, "PNG");
    Db().execScript("CREATE TABLE rt_pic (Code citext PRIMARY KEY, Photo bytea)");
    Db().exec("INSERT INTO rt_pic VALUES ('A', ?), ('B', NULL)", {png});
    DataSet pics;
    pics.open("SELECT * FROM rt_pic ORDER BY Code");
    DataSetModel picsModel(&pics);
    Report r = Report::fromBytes(QString(R"(<HalvantaReport version="1">
 <Page left="0" top="0" right="0" bottom="0"/>
 <Band type="ReportTitle" name="T" height="20"><Picture width="20" height="20" file="%1"/></Band>
 <Band type="MasterData" name="M" height="20" dataset="Pics"><Picture width="20" height="20" field="Photo" keepAspect="0"/></Band>
</HalvantaReport>)").arg(dir.filePath("logo.png")).toUtf8());
    r.bind("Pics", std::make_shared<ModelDataSource>(&picsModel));
    const PreparedReport pages = r.prepare();
    // Three items: the title picture and one picture per data row. The NULL blob gives a null
    // image, which draws nothing.
    ASSERT_EQ(pages.pages[0].items.size(), 3);
    EXPECT_EQ(pages.pages[0].items[0].image.size(), QSize(40, 20));
    EXPECT_EQ(pages.pages[0].items[1].image.size(), QSize(30, 30));
    EXPECT_TRUE(pages.pages[0].items[2].image.isNull()); // no photo: nothing drawn
    // Drawn where they belong: the file kept its aspect (20 x 10 mm), the blob filled its box.
    const QImage page = renderPage(pages, 0, 25.4); // one dot per mm
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(5, 15), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(15, 35), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(15, 55), QColor(Qt::white));
}

TEST(ReportBarcode, BarcodesDecodeBackFromARenderedPage)
{
    QTemporaryDir dir;
    Report rep;
    rep.bind("Goods", table({"Code"}, {{"HV-2026-001"}}));
    ReportTemplate t;
    Band b;
    b.type = BandType::MasterData;
    b.name = "M";
    b.dataset = "Goods";
    b.height = 200;
    auto code = [](BarcodeType type, double y, const QString& text) {
        ReportObject o{.type = ObjectType::Barcode, .x = 20, .y = y, .width = 120, .height = 30, .text = text};
        o.barcode = type;
        return o;
    };
    // The 12-digit EAN gets its check digit, 2, added. "12AB" cannot be encoded, so zbarimg must
    // decode exactly three symbols: one output line each.
    b.objects = {code(BarcodeType::Code128, 0, "[Code]"), code(BarcodeType::Ean13, 50, "690123456789"),
                 code(BarcodeType::Code39, 100, "ABC-123"), code(BarcodeType::Ean13, 150, "12AB")};
    t.bands << b;
    rep.setLayout(t);
    const PreparedReport r = rep.prepare();
    const QString png = dir.filePath("codes.png");
    ASSERT_TRUE(renderPage(r, 0, 200).save(png));
    const QString out = run("zbarimg", {"-q", png});
    EXPECT_TRUE(out.contains("CODE-128:HV-2026-001")) << out.toStdString();
    EXPECT_TRUE(out.contains("EAN-13:6901234567892")) << out.toStdString();
    EXPECT_TRUE(out.contains("CODE-39:ABC-123")) << out.toStdString();
    EXPECT_EQ(out.count('\n'), 3) << out.toStdString();
    // Data that cannot be encoded draws nothing and says why.
    QImage img(100, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // drawBarcode returns the reason for refusing "12AB", and it must not touch a single pixel. A
    // valid Code39 returns an empty string.
    EXPECT_FALSE(drawBarcode(p, QRectF(0, 0, 100, 50), BarcodeType::Ean13, "12AB", true, Qt::black).isEmpty());
    p.end();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    p.begin(&img);
    EXPECT_TRUE(drawBarcode(p, QRectF(0, 0, 100, 50), BarcodeType::Code39, "OK1", true, Qt::black).isEmpty());
}

TEST(ReportBarcode, WhatASymbologyRefusesIsSaidInWords)
{
    const struct {
        BarcodeType type;
        const char* data;
        const char* reason; // empty: drawn
    } cases[] = {
        {BarcodeType::Ean13, "690123456789", ""},        // the check digit added
        {BarcodeType::Ean13, "6901234567892", ""},
        {BarcodeType::Ean13, "6900000000011", "校验位错误"}, // the demo's codes once were such
        {BarcodeType::Ean13, "00456", "应为12或13位数字"}, // libzint would make a lone add-on of it
        {BarcodeType::Ean13, "6901234", "应为12或13位数字"},  // or an EAN-8
        {BarcodeType::Ean13, "12AB", "含有不能编码的字符"},
        {BarcodeType::Code39, "ABC-123", ""},
        {BarcodeType::Code39, "A_B", "含有不能编码的字符"},
        {BarcodeType::Code128, "苹果", "含有不能编码的字符"},
        {BarcodeType::Code128, "", ""}, // nothing to draw
    };
    // barcodeError returns an empty string when the data can be drawn, otherwise the reason text.
    // Empty data counts as drawable.
    for (const auto& c : cases)
        EXPECT_EQ(barcodeError(c.type, QString::fromUtf8(c.data)), QString::fromUtf8(c.reason)) << c.data;
}

TEST(ReportBarcode, CodesTheSymbologyRefusesAreBlankAndNamedOnceToTheCaller)
{
    Report rep;
    // Rows: one valid code, a bad check digit, a wrong length, the same bad code again, an empty
    // code and letters.
    rep.bind("Goods", table({"Code"}, {{"6901234567892"}, {"6900000000011"}, {"00456"}, {"6900000000011"}, {""},
                                       {"ABC"}}));
    ReportTemplate t;
    Band b{.type = BandType::MasterData, .name = "M", .height = 40, .dataset = "Goods"};
    ReportObject o{.type = ObjectType::Barcode, .x = 20, .y = 5, .width = 120, .height = 30, .text = "[Code]"};
    o.barcode = BarcodeType::Ean13;
    b.objects << o;
    t.bands << b;
    rep.setLayout(t);
    int told = 0;
    QList<UndrawnBarcode> heard;
    // The listener is called once per prepare(), with the whole list, not once per code.
    rep.onUndrawnBarcodes([&](const QList<UndrawnBarcode>& codes) {
        ++told;
        heard = codes;
    });
    const PreparedReport r = rep.prepare();
    EXPECT_EQ(told, 1);
    // Each refused code once, in page order; the empty one is no refusal.
    QStringList said;
    // The repeated bad code is listed once, in page order. The empty code is not a refusal, which
    // leaves three.
    for (const UndrawnBarcode& u : r.undrawnBarcodes)
        said << u.describe();
    EXPECT_EQ(said, QStringList({"6900000000011（EAN-13：校验位错误）", "00456（EAN-13：应为12或13位数字）",
                                 "ABC（EAN-13：含有不能编码的字符）"}));
    EXPECT_EQ(heard.size(), 3);
    // The message has a heading line and then one line per code. Where the callback returns a
    // non-empty label, it comes first, followed by two spaces.
    EXPECT_EQ(undrawnBarcodesMessage(r.undrawnBarcodes, [](const UndrawnBarcode& u) {
                  return u.data == "00456" ? QString("梨") : QString();
              }),
              "下列条码不能用这个样式打印，打印时留空：\n6900000000011（EAN-13：校验位错误）\n"
              "梨  00456（EAN-13：应为12或13位数字）\nABC（EAN-13：含有不能编码的字符）");
    // The first label has its bars; the others' places stay blank, no crossed box.
    const QImage page = renderPage(r, 0, 25.4).convertToFormat(QImage::Format_RGB32);
    // Counts dark pixels in the row's barcode box. The box starts at the page margin, plus row
    // times the band height, plus the object's offset, in millimetres, which are pixels at 25.4
    // dpi.
    auto inked = [&](int row) { // dark dots where the row's barcode goes (one dot a mm)
        const QRect place(int(t.page.left + o.x), int(t.page.top + row * b.height + o.y), int(o.width), int(o.height));
        int dark = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(inked(0), 100);
    for (int row = 1; row < 6; ++row)
        EXPECT_EQ(inked(row), 0) << row;
    // A long list names the first twenty and counts the rest.
    QList<UndrawnBarcode> many(23, UndrawnBarcode{"X", BarcodeType::Ean13, "r"});
    const QStringList lines = undrawnBarcodesMessage(many).split('\n');
    EXPECT_EQ(lines.size(), 22);
    EXPECT_EQ(lines.last(), "……另有 3 个");
    // Without a listener the pages still come, the codes with them.
    Report quiet(rep.layout());
    quiet.bind("Goods", rep.sources().value("goods"));
    EXPECT_EQ(quiet.prepare().undrawnBarcodes.size(), 3);
}

class ReportDesignerTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Two sources and one variable, bound before any designer opens, so the designer's field
        // tree lists them.
        data.bind("Goods", table({"Code", "Name", "Price"}, {{"6901234567892", "螺丝", 1.5}, {"6901234567908", "螺母", 0.8}}));
        data.bind("Stock", table({"Code", "Qty"}, {{"6901234567892", 10}}));
        data.setVariable("操作员", "王五");
    }
    Report data;
    QTemporaryDir dir;

    static QGraphicsView* page(ReportDesigner& d) { return Child<QGraphicsView>(&d, "gvPage"); }
    // The bands on the page, top to bottom.
    static QList<QGraphicsRectItem*> bands(ReportDesigner& d)
    {
        QList<QGraphicsRectItem*> out;
        for (QGraphicsItem* it : page(d)->scene()->items(Qt::AscendingOrder))
            if (auto* r = qgraphicsitem_cast<QGraphicsRectItem*>(it); r && !r->parentItem())
                out << r;
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->scenePos().y() < b->scenePos().y(); });
        return out;
    }
    // A click on an empty spot of the band (near its right end), or on an object of it.
    static void clickBand(ReportDesigner& d, int band)
    {
        const auto all = bands(d);
        ASSERT_LT(band, all.size());
        QGraphicsRectItem* b = all[band];
        QGraphicsView* v = page(d);
        // A spot of the band on screen that no object of it covers.
        for (double x = b->rect().width() - 8; x > 0; x -= 10) {
            const QPointF at = b->scenePos() + QPointF(x, b->rect().height() / 2);
            const QPoint shown = v->mapFromScene(at);
            if (v->viewport()->rect().contains(shown) && v->scene()->itemAt(at, v->transform()) == b) {
                click(v->viewport(), shown);
                ASSERT_EQ(d.selectedBand(), band);
                return;
            }
        }
        FAIL() << "no free spot of band " << band << " on screen";
    }
    static void clickObject(ReportDesigner& d, int band, int object)
    {
        const auto all = bands(d);
        ASSERT_LT(band, all.size());
        const auto children = all[band]->childItems();
        ASSERT_LT(object, children.size());
        QGraphicsView* v = page(d);
        // Clicks 4 px inside the child's top-left corner. Child order is taken to match the band's
        // object order, and the selection check confirms it.
        click(v->viewport(), v->mapFromScene(children[object]->scenePos() + QPointF(4, 4)));
        ASSERT_EQ(d.selectedObject(), object);
    }
    // A double click on a field of the data list.
    static void pickField(ReportDesigner& d, const QString& source, const QString& field)
    {
        // The tree has one top-level node per source, and one for the variables. A double click on
        // a field inserts it into the selected band.
        auto* tree = Child<QTreeWidget>(&d, "tvFields");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (QTreeWidgetItem* top = tree->topLevelItem(i); top->text(0) == source)
                for (int j = 0; j < top->childCount(); ++j)
                    if (top->child(j)->text(0) == field) {
                        doubleClickItem(tree, top->child(j));
                        return;
                    }
        ADD_FAILURE() << "no field " << field.toStdString() << " of " << source.toStdString();
    }
    static void addBand(ReportDesigner& d, const QString& caption) { buttonMenu(&d, "btAddBand", caption); }
};

TEST_F(ReportDesignerTest, LaysOutBandsAndObjectsPreviewsAndSaves)
{
    ReportDesigner d(data);
    d.setFileName("商品清单");
    d.show();
    // Bands go to their place whatever the order they are added in.
    addBand(d, "主项数据");
    const int master = d.selectedBand();
    EXPECT_EQ(master, 0);
    EXPECT_EQ(d.layout().bands[master].dataset, "Goods");
    addBand(d, "报表标题");
    EXPECT_EQ(d.selectedBand(), 0);
    EXPECT_EQ(d.layout().bands[0].type, BandType::ReportTitle);
    addBand(d, "报表合计");
    EXPECT_EQ(d.selectedBand(), 2);
    EXPECT_EQ(d.layout().bands[2].type, BandType::ReportSummary);
    EXPECT_EQ(d.layout().bands[1].type, BandType::MasterData);

    // Fields picked from the tree go into texts on the selected band.
    clickBand(d, 1);
    // A field of the band's own dataset goes in as [Name]. One from another source is qualified as
    // [Stock.Qty]. Both are appended to the same first text.
    pickField(d, "Goods", "Name");
    EXPECT_EQ(d.layout().bands[1].objects[0].text, "[Name]");
    pickField(d, "Stock", "Qty");
    EXPECT_EQ(d.layout().bands[1].objects[0].text, "[Name][Stock.Qty]");
    clickBand(d, 0);
    pickField(d, "变量", "操作员");
    EXPECT_EQ(d.layout().bands[0].objects[0].text, "[操作员]");

    // Properties edited in the panel change the object.
    clickObject(d, 1, 0);
    auto* text = Child<QLineEdit>(&d, "edtText");
    ASSERT_TRUE(text);
    typeText(text, "[Name] [Price]");
    tick(Child<QCheckBox>(&d, "chkBold"));
    // Choosing right alignment keeps the vertical centring.
    choose(Child<QComboBox>(&d, "cmbAlign"), "右");
    typeInto(Child<QDoubleSpinBox>(&d, "edtWidth"), "80");
    typeText(Child<QLineEdit>(&d, "edtFormat"), "0.00");
    const ReportObject& o = d.layout().bands[1].objects[0];
    EXPECT_EQ(o.text, "[Name] [Price]");
    EXPECT_TRUE(o.font.bold);
    EXPECT_TRUE(o.align & Qt::AlignRight);
    EXPECT_TRUE(o.align & Qt::AlignVCenter);
    EXPECT_EQ(o.width, 80);

    // Dragging on the page moves the object; its corner grip resizes it.
    QGraphicsView* view = page(d);
    QGraphicsItem* item = nullptr;
    // Takes the first movable item that sits on a band and below scene y 30, which is the text
    // object in band 1.
    for (QGraphicsItem* it : view->scene()->items())
        if (it->flags() & QGraphicsItem::ItemIsMovable)
            item = item ? item : (it->parentItem() && it->scenePos().y() > 30 ? it : nullptr);
    ASSERT_TRUE(item);
    auto dragOnPage = [&](QPointF fromScene, QPointF by) {
        drag(view->viewport(), view->mapFromScene(fromScene), view->mapFromScene(fromScene + by));
    };
    // Pixels per millimetre at 96 dpi. A 20 mm drag must move the object to x of about 20, within
    // 0.6 mm of pixel rounding, and the X box must follow.
    const double k = 96 / 25.4;
    dragOnPage(item->scenePos() + QPointF(10, 5), QPointF(20 * k, 0));
    EXPECT_NEAR(d.layout().bands[1].objects[0].x, 20, 0.6);
    EXPECT_NEAR(Child<QDoubleSpinBox>(&d, "edtX")->value(), d.layout().bands[1].objects[0].x, 0.05);
    // Typed into the panel: place and size.
    typeInto(Child<QDoubleSpinBox>(&d, "edtX"), "5");
    typeInto(Child<QDoubleSpinBox>(&d, "edtY"), "0");
    typeInto(Child<QDoubleSpinBox>(&d, "edtWidth"), "60");
    typeInto(Child<QDoubleSpinBox>(&d, "edtHeight"), "6");
    EXPECT_EQ(QRectF(o.x, o.y, o.width, o.height), QRectF(5, 0, 60, 6));
    item = nullptr;
    for (QGraphicsItem* it : view->scene()->items())
        if ((it->flags() & QGraphicsItem::ItemIsMovable) && it->scenePos().y() > 30 && it->scenePos().x() > 5)
            item = it;
    ASSERT_TRUE(item);
    // Grabs 2 px inside the bottom-right corner of the 60x6 mm object and drags it 10 mm right.
    // The width becomes 70 and x stays 5.
    dragOnPage(item->scenePos() + QPointF(60 * k - 2, 6 * k - 2), QPointF(10 * k, 0));
    EXPECT_NEAR(d.layout().bands[1].objects[0].width, 70, 0.6);
    EXPECT_NEAR(d.layout().bands[1].objects[0].x, 5, 0.05);

    // The summary gets a barcode and a sum; the preview runs on the bound data.
    clickBand(d, 2);
    trigger(&d, "aAddText");
    typeText(Child<QLineEdit>(&d, "edtText"), "合计 [SUM(Price)]");
    trigger(&d, "aAddBarcode");
    EXPECT_EQ(d.layout().bands[2].objects.size(), 2);
    // The preview window shows the pages.
    bool previewed = false;
    // The preview opens modally, so the check runs inside the onModal callback and closes it.
    // SUM(Price) = 1.5 + 0.8 = 2.3.
    onModal("frmReportPreview", [&](QWidget* w) {
        const PreparedReport& pages = static_cast<ReportPreview*>(w)->pages();
        EXPECT_EQ(pages.pages.size(), 1);
        const QStringList shown = texts(pages, 0);
        EXPECT_TRUE(shown.contains("王五"));
        EXPECT_TRUE(shown.contains("螺丝 1.50"));
        EXPECT_TRUE(shown.contains("螺母 0.80"));
        EXPECT_TRUE(shown.contains("合计 2.3"));
        previewed = true;
        trigger(w, "aClose");
    });
    trigger(&d, "aPreview");
    EXPECT_TRUE(previewed);

    // Saving hands over the bytes and the name; they load back the same.
    QByteArray saved;
    QString savedName;
    // Saving hands the bytes and the file name over through the saved signal and clears modified.
    // The bytes load back to an equal layout.
    QObject::connect(&d, &ReportDesigner::saved, [&](const QByteArray& b, const QString& n) { saved = b; savedName = n; });
    EXPECT_TRUE(d.modified());
    trigger(&d, "aSave");
    EXPECT_FALSE(d.modified());
    EXPECT_EQ(savedName, "商品清单");
    EXPECT_TRUE(Report::fromBytes(saved).layout() == d.layout());

    // And to a file, with the template ending added; opening it reads it back.
    prompts->files(dir.filePath("copy"));
    // The file name gets ".frf" added. After a band is deleted, opening the file brings back all
    // three bands.
    trigger(&d, "aSaveFile");
    ASSERT_TRUE(QFile::exists(dir.filePath("copy.frf")));
    clickBand(d, 2);
    trigger(&d, "aDelete");
    EXPECT_EQ(d.layout().bands.size(), 2);
    prompts->files(dir.filePath("copy.frf"));
    trigger(&d, "aOpenFile");
    EXPECT_EQ(d.layout().bands.size(), 3);
    EXPECT_TRUE(Report::fromBytes(saved).layout() == d.layout());
}

TEST_F(ReportDesignerTest, OpensWhollyOnTheScreenAtTheSizeItWasDrawnForWhereThereIsRoom)
{
    // Runs in both interface languages. The frame must lie within the available screen area and
    // open at 1200x800 or less. When the frame has no height yet, 40 px is kept free for the title
    // bar.
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        ReportDesigner d(data);
        d.show();
        QTest::qWait(50);
        const QRect free = d.screen()->availableGeometry();
        EXPECT_TRUE(free.contains(d.frameGeometry()))
            << QDebug::toString(d.frameGeometry()).toStdString() << " in " << QDebug::toString(free).toStdString();
        const QSize frame = d.frameGeometry().size() - d.size();
        EXPECT_EQ(d.width(), std::min(1200, free.width() - frame.width()));
        // Room is left for a title bar the window manager may add later.
        EXPECT_EQ(d.height(), std::min(800, free.height() - (frame.height() > 0 ? frame.height() : 40)));
        // In the middle of the screen.
        EXPECT_LE(std::abs(d.frameGeometry().center().x() - free.center().x()), 1);
        screenShot(&d, Build::english() ? "designer en" : "designer zh");
    }
    // The language setting is global, so it is reset for the tests that follow.
    Build::setEnglish(false);
}

TEST_F(ReportDesignerTest, AnIncompleteTemplateIsNotSaved)
{
    ReportDesigner d(data);
    d.show();
    QObject::connect(&d, &ReportDesigner::saved, [](const QByteArray&, const QString&) { ADD_FAILURE() << "saved"; });
    // A group header without a condition makes saving fail with one message. The saved signal
    // never fires and the designer stays modified.
    addBand(d, "分组头"); // no condition yet
    trigger(&d, "aSave");
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages[0].text.contains("no condition"));
    EXPECT_TRUE(d.modified());
    // Pictures are chosen from files; page setup comes back when nothing is selected.
    clickBand(d, 0);
    trigger(&d, "aAddPicture");
    prompts->files("/tmp/logo.png");
    // The file button takes the chosen path into both the object and the edit box. aPage clears
    // the band selection and shows page setup.
    clickButton(&d, "btFile");
    EXPECT_EQ(d.layout().bands[0].objects[0].file, "/tmp/logo.png");
    EXPECT_EQ(Child<QLineEdit>(&d, "edtFile")->text(), "/tmp/logo.png");
    trigger(&d, "aPage");
    EXPECT_EQ(d.selectedBand(), -1);
    ASSERT_TRUE(Child<QCheckBox>(&d, "chkLandscape"));
    tick(Child<QCheckBox>(&d, "chkLandscape"));
    EXPECT_TRUE(d.layout().page.landscape);
    // Objects need a band to go on.
    ReportDesigner empty(Report{});
    empty.show();
    trigger(&empty, "aAddText");
    EXPECT_TRUE(empty.layout().bands.isEmpty());
    EXPECT_FALSE(empty.modified());
    EXPECT_TRUE(prompts->shown("请先选择一个区域！"));
    // A file that is not a template is refused on opening and nothing changes.
    QFile bad(dir.filePath("bad.frf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("FRF2\x01\x02 not ours");
    bad.close();
    prompts->files(bad.fileName());
    // The bad file is refused with a third message. The template keeps its single band.
    trigger(&d, "aOpenFile");
    EXPECT_EQ(d.layout().bands.size(), 1);
    EXPECT_EQ(prompts->messages.size(), 3);
}

// Where a template gives no format, a window's data prints as its grid
// shows it: amounts as money, a field's own format (a cost's), other
// numbers plainly; a number alone stands to the right, and so does a
// window's value that reads as one. A template's own format reads as the
// grid reads it.
TEST_F(ReportOutput, NumbersWithoutAFormatReadAsTheGridShowsThem)
{
    DataSet rows;
    rows.open("SELECT GoodsName, Qty, Price, Qty * Price * 1000 AS Amount, Price AS CKPrice FROM rt_line "
              "WHERE OrderNo = 'SO0003' ORDER BY SerialNo");
    rows.fieldByName("CKPrice").setDisplayFormat("0.###");
    Report doc;
    doc.bind("D", std::make_shared<DataSetSource>(rows));
    // Variables with dotted names act as window values. "22,500.00" reads as a number and is set
    // to the right, while "合计" stays left.
    doc.setVariable("合计.Amount", "22,500.00");
    doc.setVariable("合计.GoodsName", "合计");
    const struct {
        const char* text;
        const char* format;
        const char* shown;
        Qt::Alignment align;
    } cases[] = {
        {"[Amount]", "", "11,250.00", Qt::AlignRight},
        {"[SUM(Amount)]", "", "22,500.00", Qt::AlignRight},
        {"合计 [SUM(Amount)]", "", "合计 22,500.00", Qt::AlignLeft},
        {"[CKPrice]", "", "3.75", Qt::AlignRight},
        {"[Qty]", "", "3", Qt::AlignRight},
        {"[Price]", "0.00##", "3.75", Qt::AlignRight},
        {"[Qty*Price]", "0.00##", "11.25", Qt::AlignRight},
        {"[Qty*Price]", "", "11.25", Qt::AlignRight},
        {"[GoodsName]", "", "商品3-3", Qt::AlignLeft},
        {"[合计.Amount]", "", "22,500.00", Qt::AlignRight},
        {"[合计.GoodsName]", "", "合计", Qt::AlignLeft},
    };
    for (const auto& c : cases) {
        // show() sets the layout, and the result is prepared again here to read the first item's
        // text and alignment, taken from the last row.
        show(doc, QString::fromUtf8(c.text), c.format);
        const PreparedItem it = doc.prepare().pages.value(0).items.value(0);
        EXPECT_EQ(it.text, QString::fromUtf8(c.shown)) << c.text;
        EXPECT_EQ(it.align & Qt::AlignHorizontal_Mask, c.align) << c.text;
    }
    // A template's own alignment other than left stays.
    show(doc, "[Amount]");
    ReportTemplate t = doc.layout();
    // A centre alignment set on the object itself is kept; only left alignment gives way to the
    // number's right alignment.
    t.bands[1].objects[0].align = Qt::AlignHCenter | Qt::AlignVCenter;
    doc.setLayout(t);
    EXPECT_EQ(doc.prepare().pages.value(0).items.value(0).align & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}
