// Lines imported from a worksheet, the goods search of the line grid and the
// print order a template asks for, on a small document window offscreen.
#include "core/printing/ReportPrinting.h"
#include "core/documents/LineImport.h"
#include "core/documents/RootOrderBill.h"
#include "platform/dataset/DataSet.h"
#include "platform/io/SheetReader.h"
#include "platform/report/Report.h"
#include "platform/ui/Text.h"
#include "tests/documents/engine/OrderBillTest.h"
#include "tests/support/ZipWriter.h"
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QThread>
#include <thread>

namespace {

QString fixture(const char* name)
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("fixtures/") + QLatin1String(name));
}

// The goods document of the line window's tests, its lines with a memo and
// a counted quantity too, and its stored SQL in both builds.
class LineImportTest : public OrderBillTest {
protected:
    void SetUp() override
    {
        OrderBillTest::SetUp();
        Ctx.OrgDptNo = "1111";
        Db().execScript(R"(
            ALTER TABLE TTOrderDetail ADD COLUMN Memo citext, ADD COLUMN RealQuantity numeric(18,4);
            INSERT INTO XTSqlDataE SELECT * FROM XTSqlData WHERE DataNo LIKE 'SQLTTOrder%';
            INSERT INTO XTSqlFieldE SELECT * FROM XTSqlField WHERE DataNo LIKE 'SQLTTOrder%';
        )");
    }
    void TearDown() override
    {
        Build::setEnglish(false);
        OrderBillTest::TearDown();
    }

    // A new document with one typed line of goods 00002.
    TfrmTestBill* typed(const QString& name)
    {
        auto* w = open(name);
        trigger(w, "bAdd");
        typeCell(w->dbgDetail, 0, "GoodsCode", "00002");
        EXPECT_EQ(w->filled, QStringList{"1111000002"});
        w->filled.clear(); // the fills the import makes are counted
        return w;
    }
    // "导入" on the tool bar, the file chosen in its dialog (empty: cancelled).
    void import(TfrmTestBill* w, const QString& file)
    {
        prompts->files(file);
        trigger(w, "bOtherA");
    }
    // A stored document TT1 of the given lines (goods number, code, name), as
    // typed before; opened in a new window.
    TfrmTestBill* stored(const QList<QStringList>& goods)
    {
        Db().exec("INSERT INTO TTOrder (OrderNo, OrderDate, Operator) VALUES ('TT1', '2026-03-01', '李四')");
        int serial = 0;
        for (const QStringList& g : goods)
            Db().exec("INSERT INTO TTOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName) "
                      "VALUES ('TT1', ?, ?, ?, ?)",
                      {++serial, g.value(0), g.value(1), g.value(2)});
        Ctx.OpenOrderNo = "TT1";
        auto* w = open("frmBuyOrder");
        Ctx.OpenOrderNo.clear();
        EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), "TT1");
        return w;
    }
    // The goods lines: code, quantity, price, discount, net and gross
    // amounts, memo.
    static QStringList lines(TfrmTestBill* w)
    {
        QStringList out;
        DataSet& d = *w->dtsDetail;
        auto num = [&d](int r, const char* f) { return QString::number(d.valueAt(r, d.fieldIndex(f)).toDouble(), 'g', 12); };
        for (int r = 0; r < d.recordCount(); ++r)
            if (!d.valueAt(r, d.fieldIndex("GoodsNo")).toString().isEmpty())
                out << QStringList{d.valueAt(r, d.fieldIndex("GoodsCode")).toString(), num(r, "Quantity"), num(r, "Price"),
                                   num(r, "Discount"), num(r, "SaleAmount"), num(r, "Amount"),
                                   d.valueAt(r, d.fieldIndex("Memo")).toString()}
                           .join('|');
        return out;
    }
    // The key n places after the largest one stored.
    static QString keyAfterTop(int n)
    {
        return QString::number(Db().scalar("SELECT max(CAST(GoodsNo AS bigint)) FROM JBGoods").toLongLong() + n);
    }
    static QStringList rows(const QString& sql)
    {
        QStringList out;
        DbResult q = Db().select(sql);
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.columnCount(); ++c)
                cells << q.value(c).toString();
            out << cells.join('|');
        }
        return out;
    }
};

} // namespace

namespace {
// A sheet of plain rows, as the reader gives one.
SheetData sheetOf(const QString& name, const std::vector<QStringList>& rows)
{
    SheetData s;
    s.name = name;
    for (const QStringList& r : rows)
        s.rows.append(SourceRow(r));
    return s;
}
} // namespace

TEST(LineSheet, CaptionsGoodsRowsAndNumbersInBothLanguages)
{
    SheetData zh = sheetOf("明细",
                 {{" 商品编号 ", "数量", "数量", "单价", "Selling Price", "折扣"},
                  {"A1", "2", "9", "3.5", "99", ""},
                  {"", "1", "", "", "", ""},
                  {"  ", "1", "", "", "", ""},
                  {"合计", "3", "", "", "", ""},
                  {" B2 ", "abc", "", "-1.25e1", "", " 80 "}});
    LineSheet s(zh);
    ASSERT_EQ(s.rowCount(), 2);
    EXPECT_TRUE(s.has(ImportColumn::Code));
    EXPECT_FALSE(s.has(ImportColumn::Name));
    EXPECT_FALSE(s.has(ImportColumn::SellingPrice)); // not a caption of Chinese sheets
    EXPECT_EQ(s.row(0).code(), "A1");
    EXPECT_EQ(s.row(1).code(), "B2");
    EXPECT_EQ(s.row(0).number(ImportColumn::Quantity), 2.0); // the first of two equal captions
    EXPECT_EQ(s.row(1).number(ImportColumn::Quantity), std::nullopt);
    EXPECT_EQ(s.row(0).number(ImportColumn::Discount), std::nullopt);
    EXPECT_EQ(s.row(1).number(ImportColumn::Discount), 80.0);
    EXPECT_EQ(s.row(1).number(ImportColumn::Price), -12.5);
    EXPECT_EQ(s.row(0).number(ImportColumn::TaxRate), std::nullopt);
    EXPECT_EQ(s.row(0).text(ImportColumn::Memo), "");
    EXPECT_EQ(s.row(0).price(LineSide::Sales), 3.5);

    Build::setEnglish(true);
    SheetData en = sheetOf("Sheet1",
                 {{"CODE", "price", "Selling Price", "Quantity"},
                  {"X", "1", "2", "4"},
                  {"Total", "", "", "4"},
                  {"合计", "5", "", "1"}});
    LineSheet e(en);
    Build::setEnglish(false);
    ASSERT_EQ(e.rowCount(), 2); // "合计" is a goods code on an English sheet
    struct Case {
        LineSide side;
        int row;
        std::optional<double> price;
    } cases[] = {
        {LineSide::Sales, 0, 2},                // "Selling Price" wins on the sales side
        {LineSide::Purchase, 0, 1},             // no "Purchase Price": "Price"
        {LineSide::Other, 0, 1},
        {LineSide::Sales, 1, std::nullopt},     // an empty "Selling Price" is no price
        {LineSide::Purchase, 1, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.row(c.row).price(c.side), c.price) << int(c.side) << " row " << c.row;
}

TEST_F(LineImportTest, ImportReplacesTheLinesFromEitherWorkbookFormat)
{
    const QString newKey = keyAfterTop(1);
    struct Case {
        const char* file;
        prompt::Answer answer; // to adding NEW1
        QStringList texts;     // questions and messages
        QStringList lines;
    } cases[] = {
        {"lines.xls", prompt::Answer::No,
         {"NEW1不存在，是否需要自动添加？", "new1不存在，是否需要自动添加？", "以下商品编号未导入：NEW1, NEW2, new1"},
         {"00001|2|9|90|18|21.06|第一行", "00002|4|2.5|2500|10|10|文本数字"}},
        // Added once, the code's later row takes the new goods without a question.
        {"lines.xlsx", prompt::Answer::Yes, {"NEW1不存在，是否需要自动添加？", "以下商品编号未导入：NEW2"},
         {"00001|2|9|90|18|21.06|第一行", "NEW1|3|5.5|100|16.5|16.5|", "NEW1|1|5.5|100|5.5|5.5|再次",
          "00002|4|2.5|2500|10|10|文本数字"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A saved document with one line, edited: the import replaces its lines.
        auto* w = typed("frmBuyOrder");
        trigger(w, "bSave");
        const QString no = w->dbOrderNo->text();
        ASSERT_FALSE(no.isEmpty());
        trigger(w, "bEdit");
        prompts->clear();
        prompts->answer(c.answer);
        prompts->answer(c.answer);
        import(w, fixture(c.file));
        // Only unknown codes with a name are asked about, by who may add goods.
        EXPECT_EQ(prompts->texts(), c.texts);
        ASSERT_FALSE(prompts->messages.isEmpty());
        EXPECT_EQ(prompts->messages[0].title, "提示");
        EXPECT_EQ(lines(w), c.lines);
        EXPECT_EQ(w->filled.size(), c.lines.size()); // every line through the goods fill and its hook
        EXPECT_EQ(w->dtsDetail->recordCount(), 30);
        trigger(w, "bSave");
        QStringList saved;
        for (const QString& l : c.lines)
            saved << l.section('|', 0, 2);
        EXPECT_EQ(rows("SELECT GoodsCode, CAST(Quantity AS float8), CAST(Price AS float8) FROM TTOrderDetail WHERE OrderNo = '"
                       + no + "' ORDER BY SerialNo"),
                  saved);
    }
    // The goods added from the sheet: the next key, the sheet's code, name,
    // unit and model, the four flags 0.
    EXPECT_EQ(rows("SELECT GoodsNo, GoodsCode, GoodsName, BaseUnit, Model, StopFlag, DiscountFlag, CombineFlag, StoreFlag "
                   "FROM JBGoods WHERE GoodsCode LIKE 'NEW%'"),
              QStringList({newKey + "|NEW1|新商品|箱|500ml|0|0|0|0"}));
}

// A sheet's code is the goods' code as the server compares codes, in both
// builds: 'i1' names the goods 'İ1' (which Qt lowers otherwise than the
// server does) and is not offered to be added; a goods added for 'NEW9'
// serves a later 'new9' without a second question.
TEST_F(LineImportTest, ASheetsCodeIsTheGoodsCodeAsTheServerComparesIt)
{
    QTemporaryDir dir;
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES ('1111000009', 'İ1', '开关')");
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        Db().exec("DELETE FROM JBGoods WHERE GoodsCode = 'NEW9'");
        const QString file = dir.filePath(english ? "en.xlsx" : "zh.xlsx");
        ASSERT_TRUE(WriteSheet(file, {{tx("商品编号", "Code"), tx("商品名称", "Name"), tx("数量", "Quantity")},
                                      {"i1", "", "2"},
                                      {"NEW9", "新", "1"},
                                      {"new9", "新", "3"}}));
        auto* w = typed("frmBuyOrder");
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        import(w, file);
        EXPECT_EQ(prompts->texts(), QStringList{"NEW9" + tx("不存在，是否需要自动添加？",
                                                            "doesn't exist,if it need to add automatically?")});
        QStringList goods;
        for (const QString& l : lines(w))
            goods << l.section('|', 0, 1);
        EXPECT_EQ(goods, QStringList({"İ1|2", "NEW9|1", "NEW9|3"}));
    }
}

TEST_F(LineImportTest, AGoodsThatCannotBeAddedEndsTheImportWithTheReason)
{
    // A key another program wrote that is no number is passed over when the
    // next key is counted; the server refuses the new goods for a reason of
    // its own, which the message gives.
    const QString newKey = keyAfterTop(1);
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES ('X1', 'X1', '怪键');
        CREATE FUNCTION pg_temp.refuse() RETURNS trigger LANGUAGE plpgsql AS
        $$ BEGIN RAISE EXCEPTION 'goods are added at the head office only'; END $$;
        CREATE TRIGGER refuse BEFORE INSERT ON JBGoods FOR EACH ROW EXECUTE FUNCTION pg_temp.refuse();
    )");
    auto* w = typed("frmBuyOrder");
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    import(w, fixture("lines.xlsx"));
    ASSERT_EQ(prompts->messages.size(), 2);
    EXPECT_EQ(prompts->messages[1].icon, prompt::Icon::Error);
    EXPECT_TRUE(prompts->messages[1].text.contains("goods are added at the head office only"))
        << prompts->messages[1].text.toStdString();
    EXPECT_EQ(lines(w), QStringList{"00001|2|9|90|18|21.06|第一行"});
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBGoods WHERE GoodsCode LIKE 'NEW%'").toInt(), 0);
    // The session goes on, and without the refusal the goods is added.
    Db().exec("DROP TRIGGER refuse ON JBGoods");
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    import(w, fixture("lines.xlsx"));
    EXPECT_EQ(Db().scalar("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = 'NEW1'").toString(), newKey);
}

TEST_F(LineImportTest, OnlyWhoMayAddGoodsIsAskedToAddThem)
{
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('7', 'clerk', '张三', 0)");
    Ctx.CurUserNo = "7";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "张三";
    // Every right on the document, so only the goods right is in question.
    Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '7', m.ModuleId, r.RightTypeNo "
              "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = 'frmBuyOrder'");
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        if (granted)
            Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '7', m.ModuleId, r.RightTypeNo "
                      "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = 'frmGoodsInfo' AND r.AsRightName = 'bAdd'");
        auto* w = typed("frmBuyOrder");
        prompts->clear();
        prompts->answer(prompt::Answer::No);
        import(w, fixture("lines.xlsx"));
        EXPECT_EQ(prompts->texts(),
                  granted ? QStringList({"NEW1不存在，是否需要自动添加？", "new1不存在，是否需要自动添加？",
                                         "以下商品编号未导入：NEW1, NEW2, new1"})
                          : QStringList({"以下商品编号未导入：NEW1, NEW2, new1"}));
        EXPECT_EQ(lines(w).size(), 2);
    }
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBGoods WHERE GoodsCode LIKE 'NEW%'").toInt(), 0);
}

TEST_F(LineImportTest, RefusedImportsChangeNothing)
{
    QTemporaryDir dir;
    const QString notABook = dir.filePath("lines.xls");
    {
        QFile f(notABook);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("商品编号,数量\n00001,1\n");
    }
    struct Case {
        const char* what;
        bool editing;
        QString file; // empty: the dialog cancelled
        QStringList texts;
    } cases[] = {
        {"not editing", false, fixture("lines.xls"), {"非编辑状态，不能导入！"}},
        {"no goods code column", true, fixture("no_code_column.xlsx"), {"文件中没有“商品编号”列！"}},
        {"dialog cancelled", true, QString(), {}},
        {"no such file", true, dir.filePath("gone.xls"), {}},
        {"not a workbook", true, notABook, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = typed("frmBuyOrder");
        EXPECT_TRUE(w->btAA->isVisible());
        EXPECT_EQ(w->btAA->text(), "导入");
        if (!c.editing)
            trigger(w, "bSave");
        const QStringList before = lines(w);
        prompts->clear();
        prompts->fileAnswers.clear();
        import(w, c.file);
        if (QString(c.what) == "not a workbook") {
            ASSERT_EQ(prompts->messages.size(), 1);
            EXPECT_EQ(prompts->messages[0].icon, prompt::Icon::Error);
        } else {
            EXPECT_EQ(prompts->texts(), c.texts);
        }
        // Outside the edit state the dialog is not even shown.
        EXPECT_EQ(prompts->fileAnswers.size(), c.editing || c.file.isEmpty() ? 0u : 1u);
        EXPECT_EQ(lines(w), before);
        EXPECT_EQ(before.size(), 1);
    }
}

TEST_F(LineImportTest, SheetValuesGoWhereTheWindowTakesThem)
{
    struct Case {
        bool english;
        const char* window;
        const char* file;
        QStringList lines;
        const char* realQuantity; // of the first line
    } cases[] = {
        // English sheets: the price of the window's side before "Price"; "TOTAL" is the total row.
        {true, "frmSaleOrder", "english.xlsx", {"00001|2|20|133.333333333|40|40|first"}, "0"},
        {true, "frmBuyOrder", "english.xlsx", {"00001|2|30|300|60|60|first"}, "0"},
        {true, "frmCKMove", "english.xlsx", {"00001|2|10|100|20|20|first"}, "0"},
        // The stocktake takes the counted quantity and the memo only.
        {false, "frmCKCheck", "lines.xls", {"00001|1|0|100|0|0|第一行", "00002|1|0|100|0|0|文本数字"}, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        Build::setEnglish(c.english);
        auto* w = open(c.window);
        trigger(w, "bAdd");
        prompts->clear();
        import(w, fixture(c.file));
        EXPECT_EQ(lines(w), c.lines);
        if (c.english) { // the addition declined
            EXPECT_EQ(prompts->texts(), QStringList({"N9doesn't exist,if it need to add automatically?",
                                                     "These codes were not imported: N9"}));
            EXPECT_EQ(prompts->messages.value(0).title, "Hint");
        }
        w->dtsDetail->first();
        EXPECT_EQ(w->dtsDetail->value("RealQuantity").toString().isEmpty() ? "0" : w->dtsDetail->value("RealQuantity").toString(),
                  c.realQuantity);
        // Given up: 退出 on the tool bar, and yes to leaving the unsaved document.
        QPointer<TfrmTestBill> shown(w);
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        trigger(w, "bQuit");
        EXPECT_EQ(prompts->texts(), QStringList{tx("数据没有保存，确实要退出吗？",
                                                   "The data haven't been saved .,are you sure to exit?")});
        EXPECT_TRUE(!shown || !shown->isVisible()) << "the window stayed";
    }
}

TEST_F(LineImportTest, TwoWorkstationsAddingGoodsNeverShareAKeyOrACode)
{
    struct Case {
        const char* first;
        const char* second;
        bool sameGoods; // codes ignore case: the second takes the first's goods
    } cases[] = {
        {"N1", "N2", false},
        {"N3", "n3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Db().exec("DELETE FROM JBGoods WHERE GoodsName IN ('一', '二')");
        const QString key1 = keyAfterTop(1), key2 = keyAfterTop(2);
        QStringList goods{key1 + "|" + c.first + "|一"};
        if (!c.sameGoods)
            goods << key2 + "|" + c.second + "|二";
        Connection a, b;
        ASSERT_TRUE(a.open(testserver::params(dbName)));
        ASSERT_TRUE(b.open(testserver::params(dbName)));
        a.begin();
        const QString first = AddImportedGoods(a, c.first, "一", "", "");
        const int pid = b.backendPid();
        // The second workstation waits for the lock until the first commits.
        QString second, error;
        std::thread other([&] {
            try {
                second = AddImportedGoods(b, c.second, "二", "", "");
            } catch (const DbError& e) {
                error = e.message();
            }
        });
        for (int i = 0; i < 500; ++i) {
            if (Db().scalar("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?", {pid}).toString() == "Lock")
                break;
            QThread::msleep(10);
        }
        EXPECT_EQ(Db().scalar("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?", {pid}).toString(), "Lock");
        a.commit();
        other.join();
        EXPECT_EQ(error, "");
        EXPECT_EQ(first, key1);
        EXPECT_EQ(second, c.sameGoods ? key1 : key2);
        EXPECT_EQ(rows("SELECT GoodsNo, GoodsCode, GoodsName FROM JBGoods WHERE GoodsName IN ('一', '二') ORDER BY GoodsNo"),
                  goods);
    }
}

TEST_F(LineImportTest, FindGoodsMovesToTheFirstExactCodeThenName)
{
    auto* w = stored({{"G1", "A1", "苹果"}, {"G2", "B2", "A1"}, {"G3", "C3", "香蕉"}, {"G4", "C3", "香蕉"},
                      {"G5", "d4", "Pear"}});
    trigger(w, "bEdit");
    EXPECT_TRUE(w->NQGoods->isVisible());
    EXPECT_EQ(w->NQGoods->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_TRUE(w->suiDetailMenu->actions().contains(w->NQGoods));
    DataSet& d = *w->dtsDetail;
    ASSERT_EQ(column(d, "GoodsCode", 5), (QStringList{"A1", "B2", "C3", "C3", "d4"}));
    struct Case {
        std::optional<QString> answer;
        int from, to;
    } cases[] = {
        {"A1", 4, 0},           // a code before an equal name
        {"香蕉", 0, 2},          // the first of two
        {"C3", 4, 2},
        {"D4", 1, 1},           // exact case only: nothing moves
        {"pear", 3, 3},
        {"Pear", 0, 4},
        {"", 2, 2},             // an empty answer
        {std::nullopt, 2, 2},   // cancelled
    };
    bool byMenu = true; // the grid's menu and its key, by turns
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(cancelled)").toStdString());
        clickRow(w->dbgDetail, c.from);
        ASSERT_EQ(d.recNo(), c.from);
        prompts->clear();
        prompts->inputAnswers.push_back(c.answer);
        if (byMenu) // a right click on the row the cursor is in
            contextMenu(w->dbgDetail->viewport(), w->NQGoods->text(),
                        w->dbgDetail->visualRect(w->dbgDetail->model()->index(c.from, w->dbgDetail->findColumn("Quantity")))
                            .center());
        else
            pressKey(w->dbgDetail, Qt::Key_F, Qt::ControlModifier);
        byMenu = !byMenu;
        ASSERT_EQ(prompts->messages.size(), 1);
        EXPECT_EQ(prompts->messages[0].title, "查询商品");
        EXPECT_EQ(prompts->messages[0].text, "请输入要查询的商品编号或名称");
        EXPECT_EQ(d.recNo(), c.to);
    }
}

TEST_F(LineImportTest, FindGoodsNeedsGoodsLines)
{
    Db().execScript(R"(
        INSERT INTO XTSqlData (DataNo, Name, DataType, DataSql) VALUES
            ('SQLTTPayDetail', '付款明细', '单据', 'select OrderNo, SerialNo, GoodsNo, Quantity from TTOrderDetail');
        INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag) VALUES
            ('SQLTTPayDetail', 1, 'OrderNo', '单号', 1);
    )");
    auto* w = new TfrmTestBill("frmBuyPay");
    w->strDDataSQL = "SQLTTPayDetail";
    w->showInMdi(&area);
    trigger(w, "bAdd");
    ASSERT_TRUE(w->dtsDetail->active());
    ASSERT_EQ(w->dtsDetail->findField("GoodsCode"), nullptr);
    ASSERT_EQ(w->dtsDetail->recordCount(), 30);
    EXPECT_FALSE(w->NQGoods->isVisible());
    // Neither the key nor the grid's menu offers the search.
    prompts->inputAnswers.push_back(QString("A1"));
    clickRow(w->dbgDetail, 0);
    pressKey(w->dbgDetail, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(prompts->messages.isEmpty());
    prompts->inputAnswers.clear();
}

TEST_F(LineImportTest, TemplateSortsTheLinesWhilePrinting)
{
    struct Case {
        const char* variable; // nullptr: the template defines none
        QStringList printed;
    } cases[] = {
        {"GoodsCode DESC", {"C", "B", "A"}},
        {"GoodsCode;SerialNo", {"A", "B", "C"}},
        {nullptr, {"B", "C", "A"}},
        {"", {"B", "C", "A"}},
        {"GoodsCode, NoSuchColumn", {"B", "C", "A"}}, // names a column the lines lack: printed as they stand
    };
    QStringList reports;
    for (const Case& c : cases) {
        const QString variable = c.variable ? QString("<Variable name=\"StortStr\">%1</Variable>").arg(c.variable) : QString();
        reports << Db().scalar("INSERT INTO XTReport (ModuleNo, ReportName, Report) VALUES ('frmBuyOrder', ?, ?) "
                               "RETURNING ReportNo",
                               {QString("格式%1").arg(c.variable ? c.variable : ""),
                                QString("<HalvantaReport version=\"1\">%1<Band type=\"MasterData\" name=\"M\" "
                                        "height=\"6\" dataset=\"frDBDataSet1\"><Text width=\"40\">[GoodsCode]</Text>"
                                        "</Band></HalvantaReport>")
                                    .arg(variable)
                                    .toUtf8()})
                       .toString();
    }
    auto* w = stored({{"G0", "B"}, {"G1", "C"}, {"G2", "A"}});
    DataSet& d = *w->dtsDetail;
    RegisterReportFunctions();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.variable ? c.variable : "(none)");
        QStringList printed;
        SetDirectPrintTarget([&](const report::Report& r) {
            for (const report::PreparedPage& p : r.prepare().pages)
                for (const report::PreparedItem& it : p.items)
                    printed << it.text;
        });
        prompts->clear();
        buttonMenu(w, "suitbPrint", "Pm" + reports[i]);
        SetDirectPrintTarget({});
        EXPECT_EQ(printed, c.printed);
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join(";").toStdString();
        // After printing the lines stand in their numbered order again.
        EXPECT_EQ(d.sort(), "SerialNo");
    }
}
