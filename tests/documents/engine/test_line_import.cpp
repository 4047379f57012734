// Lines imported from a worksheet, the goods search of the line grid and the
// print order a template asks for, on a small document window offscreen.
#include "core/ReportPrinting.h"
#include "documents/engine/LineImport.h"
#include "documents/engine/RootOrderBill.h"
#include "platform/dataset/DataSet.h"
#include "platform/io/SheetReader.h"
#include "platform/report/Report.h"
#include "platform/ui/Text.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QThread>
#include <thread>

namespace {

QString fixture(const char* name)
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("fixtures/") + QLatin1String(name));
}

class TfrmTTLines : public TfrmRootOrderBill {
public:
    explicit TfrmTTLines(const QString& name) : TfrmRootOrderBill(nullptr, name)
    {
        strMDataSQL = "SQLTTLines";
        strDDataSQL = "SQLTTLinesDetail";
        strMTableName = "TTLines";
        strDTableName = "TTLinesDetail";
        strJBBillName = "TTLines";
        strMTableID = strDTableID = "OrderNo";
    }

protected:
    void NewOrder() override
    {
        TfrmRootOrderBill::NewOrder();
        dtsMain->append();
        dtsMain->setValue("Operator", Ctx.CurUserName);
        dtsMain->post();
    }
    QString LineKeyField() const override { return "GoodsNo"; }
};

// Goods 00001 has reference prices, 00002 none.
class LineImportTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        Ctx.OrgDptNo = "11";
        Db().execScript(R"(
            CREATE TABLE TTLines (OrderNo citext PRIMARY KEY, OrderDate timestamp(3), Operator citext,
                SupplierNo citext, ClientNo citext, CheckFlag smallint NOT NULL DEFAULT 0, CheckMan citext,
                CheckDate timestamp(3), RedFlag smallint NOT NULL DEFAULT 0, HasRed smallint NOT NULL DEFAULT 0);
            CREATE TABLE TTLinesDetail (OrderNo citext NOT NULL, SerialNo integer NOT NULL, GoodsNo citext,
                GoodsCode citext, GoodsName citext, Model citext, BaseUnit citext, BarCode citext, Unit citext,
                UnitRate numeric(18,4), MixUnit citext, Quantity numeric(18,4), UnitQuantity numeric(18,4),
                RealQuantity numeric(18,4), OrigPrice numeric(18,6), Price numeric(18,6), UnitPrice numeric(18,6),
                Discount numeric(18,4), BuyAmount numeric(18,4), TaxRate numeric(9,4),
                TaxAmount numeric(18,4), Amount numeric(18,4), LastPrice numeric(18,6), Memo citext,
                PRIMARY KEY (OrderNo, SerialNo));
            INSERT INTO JBBill (BillName, PreNo) VALUES ('TTLines', 'TL');
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BRefPrice, SRefPrice) VALUES
                ('11000001', '00001', '甲', '个', 12, 15), ('11000002', '00002', '乙', '个', 0, 0);
        )");
        for (const char* suffix : {"", "E"})
            Db().execScript(QString(R"(
                INSERT INTO XTSqlData%1 (DataNo, Name, DataType, DataSql) VALUES
                    ('SQLTTLines', '测试单', '单据', 'select a.* from TTLines a'),
                    ('SQLTTLinesDetail', '测试单明细', '单据', 'select * from TTLinesDetail');
                INSERT INTO XTSqlField%1 (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag) VALUES
                    ('SQLTTLines', 1, 'OrderNo', '单号', 1), ('SQLTTLinesDetail', 1, 'OrderNo', '单号', 1),
                    ('SQLTTLinesDetail', 2, 'GoodsCode', '商品编号', 0), ('SQLTTLinesDetail', 3, 'GoodsName', '商品名称', 0),
                    ('SQLTTLinesDetail', 4, 'Quantity', '数量', 0);
            )").arg(suffix));
    }
    void TearDown() override
    {
        Build::setEnglish(false);
        OrderWindowTest::TearDown();
    }

    TfrmTTLines* open(const QString& name)
    {
        auto* w = new TfrmTTLines(name);
        w->showInMdi(&area);
        return w;
    }
    // A new document with one typed line of goods 00002.
    TfrmTTLines* typed(const QString& name)
    {
        auto* w = open(name);
        w->bAdd->trigger();
        DataSet& d = *w->dtsDetail;
        d.first();
        d.edit();
        d.setValue("GoodsNo", "11000002");
        d.setValue("GoodsCode", "00002");
        d.setValue("GoodsName", "旧行");
        d.post();
        return w;
    }
    void import(TfrmTTLines* w, const QString& file)
    {
        prompts->files(file);
        w->bOtherA->trigger();
    }
    // The goods lines: code, quantity, price, discount, net and gross
    // amounts, memo.
    static QStringList lines(TfrmTTLines* w)
    {
        QStringList out;
        DataSet& d = *w->dtsDetail;
        auto num = [&d](int r, const char* f) { return QString::number(d.valueAt(r, d.fieldIndex(f)).toDouble(), 'g', 12); };
        for (int r = 0; r < d.recordCount(); ++r)
            if (!d.valueAt(r, d.fieldIndex("GoodsNo")).toString().isEmpty())
                out << QStringList{d.valueAt(r, d.fieldIndex("GoodsCode")).toString(), num(r, "Quantity"), num(r, "Price"),
                                   num(r, "Discount"), num(r, "BuyAmount"), num(r, "Amount"),
                                   d.valueAt(r, d.fieldIndex("Memo")).toString()}
                           .join('|');
        return out;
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

TEST(LineSheet, CaptionsGoodsRowsAndNumbersInBothLanguages)
{
    SheetData zh{"明细",
                 {{" 商品编号 ", "数量", "数量", "单价", "Selling Price", "折扣"},
                  {"A1", "2", "9", "3.5", "99", ""},
                  {"", "1", "", "", "", ""},
                  {"  ", "1", "", "", "", ""},
                  {"合计", "3", "", "", "", ""},
                  {" B2 ", "abc", "", "-1.25e1", "", " 80 "}}};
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
    SheetData en{"Sheet1",
                 {{"CODE", "price", "Selling Price", "Quantity"},
                  {"X", "1", "2", "4"},
                  {"Total", "", "", "4"},
                  {"合计", "5", "", "1"}}};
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

TEST_F(LineImportTest, TwoWorkstationsAddingGoodsNeverShareAKeyOrACode)
{
    struct Case {
        const char* first;
        const char* second;
        QStringList goods;
    } cases[] = {
        {"N1", "N2", {"11000003|N1|一", "11000004|N2|二"}},
        {"N3", "n3", {"11000003|N3|一"}}, // codes ignore case: the second takes the first's goods
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Db().exec("DELETE FROM JBGoods WHERE GoodsNo > '11000002'");
        Connection a, b;
        ASSERT_TRUE(a.open(testserver::params(dbName)));
        ASSERT_TRUE(b.open(testserver::params(dbName)));
        a.begin();
        const QString first = AddImportedGoods(a, c.first, "一", "", "");
        // The second workstation waits for the lock until the first commits.
        QString second, error;
        std::thread other([&] {
            try {
                second = AddImportedGoods(b, c.second, "二", "", "");
            } catch (const DbError& e) {
                error = e.message();
            }
        });
        const int pid = b.backendPid();
        for (int i = 0; i < 500; ++i) {
            if (Db().scalar("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?", {pid}).toString() == "Lock")
                break;
            QThread::msleep(10);
        }
        EXPECT_EQ(Db().scalar("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?", {pid}).toString(), "Lock");
        a.commit();
        other.join();
        EXPECT_EQ(error, "");
        EXPECT_EQ(first, "11000003");
        EXPECT_EQ(second, c.goods.size() == 2 ? "11000004" : "11000003");
        EXPECT_EQ(rows("SELECT GoodsNo, GoodsCode, GoodsName FROM JBGoods WHERE GoodsNo > '11000002' ORDER BY GoodsNo"),
                  c.goods);
    }
}

TEST_F(LineImportTest, FindGoodsMovesToTheFirstExactCodeThenName)
{
    auto* w = open("frmBuyOrder");
    w->bAdd->trigger();
    EXPECT_TRUE(w->NQGoods->isVisible());
    EXPECT_EQ(w->NQGoods->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_TRUE(w->suiDetailMenu->actions().contains(w->NQGoods));
    DataSet& d = *w->dtsDetail;
    DetachedChanges typedOnly(d, {"GoodsCode", "GoodsName"}); // no goods lookup
    const char* goods[][2] = {{"A1", "苹果"}, {"B2", "A1"}, {"C3", "香蕉"}, {"C3", "香蕉"}, {"d4", "Pear"}};
    for (int r = 0; r < 5; ++r) {
        d.setRecNo(r);
        d.edit();
        d.setValue("GoodsCode", goods[r][0]);
        d.setValue("GoodsName", goods[r][1]);
        d.post();
    }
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
    for (const Case& c : cases) {
        d.setRecNo(c.from);
        prompts->clear();
        prompts->inputAnswers.push_back(c.answer);
        w->NQGoods->trigger();
        ASSERT_EQ(prompts->messages.size(), 1);
        EXPECT_EQ(prompts->messages[0].title, "查询商品");
        EXPECT_EQ(prompts->messages[0].text, "请输入要查询的商品编号或名称");
        EXPECT_EQ(d.recNo(), c.to) << c.answer.value_or("(cancelled)").toStdString();
    }
}

TEST_F(LineImportTest, TemplateSortsTheLinesWhilePrinting)
{
    auto* w = open("frmBuyOrder");
    w->bAdd->trigger();
    DataSet& d = *w->dtsDetail;
    DetachedChanges typedOnly(d, {"GoodsCode"});
    const char* codes[] = {"B", "C", "A"};
    for (int r = 0; r < 3; ++r) {
        d.setRecNo(r);
        d.edit();
        d.setValue("GoodsNo", QString("G%1").arg(r));
        d.setValue("GoodsCode", codes[r]);
        d.post();
    }
    w->bSave->trigger();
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
    RegisterReportFunctions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable ? c.variable : "(none)");
        const QString variable = c.variable ? QString("<Variable name=\"StortStr\">%1</Variable>").arg(c.variable) : QString();
        const QString report = Db().scalar("INSERT INTO XTReport (ModuleNo, ReportName, Report) VALUES ('frmBuyOrder', ?, ?) "
                                           "RETURNING ReportNo",
                                           {QString("格式%1").arg(c.variable ? c.variable : ""),
                                            QString("<HalvantaReport version=\"1\">%1<Band type=\"MasterData\" name=\"M\" "
                                                    "height=\"6\" dataset=\"frDBDataSet1\"><Text width=\"40\">[GoodsCode]</Text>"
                                                    "</Band></HalvantaReport>")
                                                .arg(variable)
                                                .toUtf8()})
                                   .toString();
        w->IniPrintMenu();
        QAction* item = w->suiPrintMenu->findChild<QAction*>("Pm" + report);
        ASSERT_NE(item, nullptr);
        QStringList printed;
        SetDirectPrintTarget([&](const report::Report& r) {
            for (const report::PreparedPage& p : r.prepare().pages)
                for (const report::PreparedItem& it : p.items)
                    printed << it.text;
        });
        prompts->clear();
        item->trigger();
        SetDirectPrintTarget({});
        EXPECT_EQ(printed, c.printed);
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join(";").toStdString();
        // After printing the lines stand in their numbered order again.
        EXPECT_EQ(d.sort(), "SerialNo");
    }
}
