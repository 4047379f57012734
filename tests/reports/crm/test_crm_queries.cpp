// The client-relations analyses and the office-message list: each window
// opens on its rows, filters and drills where it does; the chart windows
// draw the rows they show, gather minor values and save their picture.
#include "core/reports/ChartBars.h"
#include "core/reports/ChartData.h"
#include "core/reports/RootQryChart.h"
#include "core/data/Rights.h"
#include "tests/reports/QueryWindowTest.h"
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QPieSeries>
#include <QPieSlice>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>

namespace {

class CrmQueryTest : public QueryWindowTest {
protected:
    // Adds client-relations data on top of the base fixture, which has already logged in user 102
    // as the operator. Two levels: C1 and C2 are at L1 and C3 at L2, so the level chart counts 2
    // and 1. C3 has no source, status, kind or industry, and C2 has no industry, so the industry
    // chart puts 2 clients under the unset label. C3 has no contacts, so the contact total lists
    // only K01 and K02.
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        // There is one detail line per goods, so SC1 has two lines while SC2 and SC3 have one
        // each. The first message is sent now. The second is sent on the last day of the previous
        // month, so it falls outside a this-month period but inside one that starts on the first
        // of the previous month.
        Db().execScript(R"SQL(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('7', 'zs', '张三', 0);
            INSERT INTO JBClientLevel (ClientLevelNo, LevelCode, LevelName) VALUES ('L1', '01', '重要'), ('L2', '02', '一般');
            INSERT INTO KHBSourece (KHSoureceNo, KHSoureceCode, KHSoureceName) VALUES ('S1', '01', '展会');
            INSERT INTO KHBStatus (KHStatusNo, KHStatusCode, KHStatusNAme) VALUES ('T1', '01', '合作中');
            INSERT INTO KHBClientKind (ClientKindNo, ClientKindName) VALUES ('K1', '企业');
            INSERT INTO KHBIndustry (IndustryNo, IndustryName) VALUES ('I1', '教育');
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, ClientLevelNo, KHSoureceNo, KHStatusNo, ClientKindNo, IndustryNo) VALUES
                ('C1', 'K01', '客户一', 'L1', 'S1', 'T1', 'K1', 'I1'), ('C2', 'K02', 'O''Brien', 'L1', 'S1', 'T1', 'K1', NULL),
                ('C3', 'K03', '客户三', 'L2', NULL, NULL, NULL, NULL);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) VALUES ('GA', 'A01', '扳手', '把'), ('GB', 'B01', '钳子', '把');
            INSERT INTO KHSaleChance (SaleChanceNo, ClientNo, Theme, CreateDate, PreAmount, DiffAmount, UserNo) VALUES
                ('SC1', 'C1', '学校采购', '2024-02-01', 1000, 50, '7'), ('SC2', 'C1', '门店补货', '2024-02-03', 300, 0, '7'),
                ('SC3', 'C2', '年度合同', '2024-02-05', 800, 20, '7');
            INSERT INTO KHSaleChanceDetail (SaleChanceNo, GoodsNo, Quantity, WePrice, WeAmount, ClientPrice, ClientAmount, DiffAmount) VALUES
                ('SC1', 'GA', 10, 10, 100, 9, 90, 10), ('SC1', 'GB', 5, 20, 100, 18, 90, 10), ('SC2', 'GA', 3, 10, 30, 10, 30, 0),
                ('SC3', 'GB', 2, 20, 40, 19, 38, 2);
            INSERT INTO KHContact (ContactNo, ClientNo, ContactDate, Content) VALUES
                ('CT1', 'C1', '2024-02-01', '初访'), ('CT2', 'C1', '2024-02-09', '报价'), ('CT3', 'C2', '2024-02-04', '寄样品');
            INSERT INTO KHInterview (InteviewNo, ClientNo, InterviewDate, InterviewContent, UserNo) VALUES
                ('IV1', 'C1', '2024-02-10', '满意', '7'), ('IV2', 'C3', '2024-02-11', '要求回电', '7');
            INSERT INTO FZOAInfo (SendOperaterID, ReceiveOperaterID, SendTime, SendSubject, SendMsg, Flag) VALUES
                ('102', '7', LOCALTIMESTAMP, '本月', '本月的消息', 0),
                ('7', '102', date_trunc('month', LOCALTIMESTAMP) - INTERVAL '1 day', '上月', '上月的消息', 1);
        )SQL");
    }
    // Searches the windows drilled from `from` for the first one whose object name is `form`. It
    // returns null when there is no such window, or when that window is not a report window.
    static TfrmRootReport* drilled(TfrmRootReport* from, const QString& form)
    {
        for (QWidget* w : from->drilledWindows())
            if (w->objectName() == form)
                return qobject_cast<TfrmRootReport*>(w);
        return nullptr;
    }
    // The points of the bar series. The chart tests compare these points with the grid rows to
    // show that each bar was drawn from one row.
    static QList<ChartPoint> bars(TfrmRootQryChart* w) { return w->Series2->points(); }
};

} // namespace

// Every window opens on its rows; where it has client boxes, typing a code
// filters; the totals drill to their detail on the chosen row.
TEST_F(CrmQueryTest, EachWindowOpensFiltersAndDrills)
{
    // One query window per case. Cases with an empty code only check the rows the window opens on.
    struct Case {
        const char* form;
        const char* column; // a column whose values are compared
        // The values of `column` in the order the window lists them when it opens, before any
        // query.
        QStringList opened;
        const char* code;   // typed into the client-code box; "" none
        // The values of `column` after the code is typed and the query is run again. For example,
        // K01 on the chance detail keeps SC1's two lines and SC2's one line, which gives A01, B01,
        // A01.
        QStringList filtered;
    } cases[] = {
        {"frmQryClientLevel", "LevelName", {"重要", "一般"}, "", {}},
        {"frmQryClientSource", "KHSoureceName", {"展会", "(未设置)"}, "", {}},
        {"frmQryClientKind", "ClientKindName", {"企业", "(未设置)"}, "", {}},
        {"frmQryClientIndustry", "IndustryName", {"(未设置)", "教育"}, "", {}},
        {"frmQryClientStatus", "KHStatusName", {"合作中", "(未设置)"}, "", {}},
        {"frmQryClientChanceTotal", "SaleChanceNo", {"SC1", "SC2", "SC3"}, "K02", {"SC3"}},
        {"frmQryClientChanceDetail", "GoodsCode", {"A01", "B01", "A01", "B01"}, "K01", {"A01", "B01", "A01"}},
        {"frmQryClientLinkTotal", "ClientCode", {"K01", "K02"}, "K02", {"K02"}},
        {"frmQryClientLinkDetail", "ContactNo", {"CT1", "CT2", "CT3"}, "K01", {"CT1", "CT2"}},
        {"frmQryClientInterview", "InteviewNo", {"IV1", "IV2"}, "K03", {"IV2"}},
        {"frmQryOAMSG", "SendSubject", {"本月"}, "", {}},
    };
    // Each case opens a window of its own. None is closed here, so they all stay in the area until
    // TearDown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        TfrmRootReport* w = open(c.form);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(column(w, c.column), c.opened);
        // The chart windows and the message list have no client-code filter, so their cases leave
        // the code empty and stop after the opening rows.
        if (*c.code) {
            setText(w, "suiEdtClientCode", c.code);
            ASSERT_TRUE(clickButton(w, "suiBtQuery"));
            // K02 on the chance total leaves SC3, which is C2's only sale chance.
            EXPECT_EQ(column(w, c.column), c.filtered);
        }
    }
    // The chart windows offer no filter and no period.
    auto* level = qobject_cast<TfrmRootQryChart*>(open("frmQryClientLevel"));
    // `frmQryClientLevel` is opened again here, so this window is a second one, separate from the
    // window the loop opened.
    ASSERT_NE(level, nullptr);
    // The three checks below are made on the window as it opens, before any query.
    EXPECT_FALSE(level->pnlSimpleQuery->isVisible());
    EXPECT_FALSE(level->pnlQueryExplain->isVisible());
    EXPECT_FALSE(level->bbtCC->isVisible());
    // The office messages: this month's, then by sender over two months.
    TfrmRootReport* oa = open("frmQryOAMSG");
    // With no period chosen, the message list opens on the current month. That is why only the
    // message sent now appeared in the loop.
    EXPECT_EQ(oa->strQueryExplain, "【 时间段:本月 】");
    screenShot(oa, "oa_messages");
    // Today is read from the server, so the period lines up with the LOCALTIMESTAMP the fixture
    // used rather than with the client clock.
    const QDate today = Db().scalar("SELECT current_date").toDate();
    // The first of the previous month. For example, a today of 2024-03-15 gives 2024-02-01, which
    // takes in the message sent on the last day of February.
    setText(oa, "dtBeginDate", QDate(today.year(), today.month(), 1).addMonths(-1).toString("yyyy-MM-dd"));
    setText(oa, "suiEdtSendName", "张三");
    ASSERT_TRUE(clickButton(oa, "suiBtQuery"));
    // Only the message from user 7 is left, because the sender filter drops the one user 102 sent.
    EXPECT_EQ(column(oa, "SendSubject"), QStringList{"上月"});
    // The receiver's name is read from user 102's row, which the base fixture inserted.
    EXPECT_EQ(column(oa, "ReceiveName"), QStringList{"李四"});
}

// Drilling from a total opens a detail window limited to the chosen row's key. A code typed into
// the total beforehand must not narrow or widen that detail.
TEST_F(CrmQueryTest, TotalsDrillToTheChosenRowOnlyWithOrWithoutAClientTyped)
{
    // One drill per case: the total window, the detail form it opens, and the key that picks the
    // row to drill.
    struct Case {
        const char* total;
        const char* detail;
        const char* code; // typed before the query; "" none
        const char* keyColumn;
        // The value looked up in `keyColumn` to find the row to double-click.
        const char* key;
        const char* detailColumn;
        // The expected detail rows. SC1 appears twice because its chance has two goods lines.
        QStringList rows;
    } cases[] = {
        {"frmQryClientChanceTotal", "frmQryClientChanceDetail", "", "SaleChanceNo", "SC2", "SaleChanceNo", {"SC2"}},
        {"frmQryClientChanceTotal", "frmQryClientChanceDetail", "K01", "SaleChanceNo", "SC1", "SaleChanceNo", {"SC1", "SC1"}},
        {"frmQryClientLinkTotal", "frmQryClientLinkDetail", "", "ClientCode", "K02", "ContactNo", {"CT3"}},
        {"frmQryClientLinkTotal", "frmQryClientLinkDetail", "K0", "ClientCode", "K01", "ContactNo", {"CT1", "CT2"}},
    };
    for (const Case& c : cases) {
        // The trace names the window, the code and the key together, because the same total window
        // is tested in several cases.
        SCOPED_TRACE(std::string(c.total) + " " + c.code + " " + c.key);
        TfrmRootReport* w = open(c.total);
        ASSERT_NE(w, nullptr);
        // With K0 typed, the K01 row must still be listed so the drill below can find it.
        if (*c.code) {
            setText(w, "suiEdtClientCode", c.code);
            ASSERT_TRUE(clickButton(w, "suiBtQuery"));
        }
        // Twice: the second replaces the first detail window.
        for (int i = 0; i < 2; ++i) {
            // The row is looked up again on each pass, because the first drill may have changed
            // the grid's position.
            const int row = rowWith(w->dbgReport, c.keyColumn, c.key);
            ASSERT_GE(row, 0);
            doubleClickRow(w->dbgReport, row);
            // Deferred deletes are flushed so that the detail window replaced by the second drill
            // is really gone before the windows are counted.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Only one detail window stays open, even though the row was drilled twice.
        EXPECT_EQ(openCount(c.detail), 1);
        TfrmRootReport* d = drilled(w, c.detail);
        ASSERT_NE(d, nullptr);
        // For example, drilling K01 on the contact total lists CT1 and CT2 but not CT3, which
        // belongs to K02.
        EXPECT_EQ(column(d, c.detailColumn), c.rows);
        // Its boxes name the row's client.
        EXPECT_EQ(d->editText("suiEdtClientCode"), w->dtsReport->value("ClientCode").toString());
        EXPECT_EQ(d->editText("suiEdtClientName"), w->dtsReport->value("ClientName").toString());
        // The scripted prompts recorded no message during the drills. If any were recorded, their
        // texts are printed.
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
        // The window is closed and deferred deletes are flushed, so the next case again finds no
        // detail window of this form open.
        w->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A clerk counts and lists only the clients he may see, as in his client
// list: his own, and those without tokens; the administrator all of them.
TEST_F(CrmQueryTest, AClerkCountsAndListsOnlyTheClientsHeMaySee)
{
    // C1 has no tokens. C3's tokens include user 7's, while C2's name only another user. So user 7
    // may see C1 and C3 but not C2. IV3 gives C2 an interview, so hiding C2 also removes a row
    // from the interview list. User 7 gets every system right on every module whose number starts
    // with `frmQryClient`.
    Db().execScript(R"SQL(
        UPDATE JBClient SET OperatorRight = 'P8P' WHERE ClientNo = 'C2';
        UPDATE JBClient SET OperatorRight = 'P7PP8P' WHERE ClientNo = 'C3';
        INSERT INTO KHInterview (InteviewNo, ClientNo, InterviewDate, InterviewContent, UserNo) VALUES
            ('IV3', 'C2', '2024-02-12', '另一位的客户', '7');
        INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
        SELECT '7', m.ModuleId, r.RightTypeNo FROM XTModule m CROSS JOIN XTSysRight r
        WHERE m.ModuleNo LIKE 'frmQryClient%' AND r.SysFlag = 1;
    )SQL");
    struct Case {
        const char* form;
        const char* column;
        // For example, the level chart for user 7 counts 重要 once (C1) and 一般 once (C3). For the
        // administrator, 重要 counts twice because C2 is added.
        QStringList clerk, boss; // "value" or "label:count", sorted
    } cases[] = {
        {"frmQryClientLevel", "LevelName", {"一般:1", "重要:1"}, {"一般:1", "重要:2"}},
        {"frmQryClientSource", "KHSoureceName", {"(未设置):1", "展会:1"}, {"(未设置):1", "展会:2"}},
        {"frmQryClientKind", "ClientKindName", {"(未设置):1", "企业:1"}, {"(未设置):1", "企业:2"}},
        {"frmQryClientIndustry", "IndustryName", {"(未设置):1", "教育:1"}, {"(未设置):2", "教育:1"}},
        {"frmQryClientStatus", "KHStatusName", {"(未设置):1", "合作中:1"}, {"(未设置):1", "合作中:2"}},
        {"frmQryClientChanceTotal", "SaleChanceNo", {"SC1", "SC2"}, {"SC1", "SC2", "SC3"}},
        {"frmQryClientChanceDetail", "SaleChanceNo", {"SC1", "SC1", "SC2"}, {"SC1", "SC1", "SC2", "SC3"}},
        {"frmQryClientLinkTotal", "ClientCode", {"K01"}, {"K01", "K02"}},
        {"frmQryClientLinkDetail", "ContactNo", {"CT1", "CT2"}, {"CT1", "CT2", "CT3"}},
        {"frmQryClientInterview", "InteviewNo", {"IV1", "IV2"}, {"IV1", "IV2", "IV3"}},
    };
    // User 7 is checked first, then the administrator, user 102, in the same test, so the same
    // windows are opened under each user.
    for (bool clerk : {true, false}) {
        if (clerk) {
            Ctx.CurUserNo = "7";
            Ctx.CurUserCode = "zs";
            Ctx.CurUserName = "张三";
        } else {
            Ctx.CurUserNo = "102";
            Ctx.CurUserCode = "boss";
            Ctx.CurUserName = "李四";
        }
        // Rebuilds the client-right condition kept in `Ctx` for the user just set. Without this,
        // the second pass would still run with user 7's condition.
        GetClientRightWhere(Ctx.CurUserNo, Ctx.CurUserCode, false, Ctx.ClientRightWhere);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.form) + (clerk ? " as the clerk" : " as the administrator"));
            TfrmRootReport* w = open(c.form);
            ASSERT_NE(w, nullptr);
            QStringList got = column(w, c.column);
            // A chart window's rows are counts per label, so its bars are compared as label:count
            // pairs instead of the label column alone.
            if (auto* chart = qobject_cast<TfrmRootQryChart*>(w)) {
                got.clear();
                // What the chart draws is what the grid holds.
                for (const ChartPoint& p : bars(chart))
                    got << p.label + ":" + QString::number(p.value);
            }
            // The rows are sorted so that the comparison does not depend on the order in which a
            // window lists them.
            got.sort();
            EXPECT_EQ(got, clerk ? c.clerk : c.boss);
            w->Close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The condition is cleared so that no client filter is left in `Ctx` once the test ends.
    Ctx.ClientRightWhere.clear();
}

namespace {
// A chart window with a filter on its label column, to query it again.
const bool kFilteredChart = RegisterQueryWindow(
    QueryWindowDef{"TfrmQryTestChart", "frmQryTestChart", "测试图表", "Test chart", "SQLQryClientLevel", 0, "", "",
                   {"LevelName", "Qty"},
                   {{"suiEdtLevel", ReportControlDef::Type::Edit, "LevelName", "等级", "Level", 23}}},
    [](QWidget* p, const QueryWindowDef& d) {
        // A chart window built from the test definition. Its only filter is the `suiEdtLevel` edit
        // on LevelName, which is what the chart tests query again with.
        auto* w = new TfrmRootQryChart(p, d);
        // The label column of each bar and slice. `strYvalue` names the value column.
        w->strXvalue = "LevelName";
        w->strYvalue = "Qty";
        return w;
    });
} // namespace

// The test data leads to 40 clients at L1: the fixture's C1 and C2, plus X3 to X40. L2 has 3 (C3,
// X41, X42), and L3 and L4 have one each. The total is 45.
TEST_F(CrmQueryTest, ChartsDrawTheRowsShownGatherMinorValuesAndSaveTheirPicture)
{
    // 40 important clients, 3 ordinary ones, one each of two small levels.
    Db().execScript(R"SQL(
        INSERT INTO JBClientLevel (ClientLevelNo, LevelCode, LevelName) VALUES ('L3', '03', '小A'), ('L4', '04', '小B');
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName, ClientLevelNo)
        SELECT 'X' || n, 'X' || n, '客户' || n, CASE WHEN n = 1 THEN 'L3' WHEN n = 2 THEN 'L4' WHEN n > 40 THEN 'L2' ELSE 'L1' END
        FROM generate_series(1, 42) AS n;
    )SQL");
    auto* w = qobject_cast<TfrmRootQryChart*>(open("frmQryTestChart"));
    ASSERT_NE(w, nullptr);
    // The window's title is also the title of both charts.
    EXPECT_EQ(w->strTitle, "测试图表");
    EXPECT_EQ(w->DBChart2->chart()->title(), "测试图表");
    EXPECT_EQ(w->DBChart1->chart()->title(), "测试图表");
    // There is one bar per grid row, with the count as its value.
    EXPECT_EQ(bars(w), (QList<ChartPoint>{{"重要", 40}, {"一般", 3}, {"小A", 1}, {"小B", 1}}));
    EXPECT_TRUE(w->Series2->isLabelsVisible());
    // Four bars: each carries its name and value.
    EXPECT_EQ(w->Series2->labelledBars(), (QList<int>{0, 1, 2, 3}));
    // The pie: the two small levels (1 of 45 each) gathered.
    ASSERT_EQ(w->Series1->count(), 3);
    // 40 of 45 clients, shown as the slice label 88.9%.
    EXPECT_EQ(w->Series1->slices()[0]->value(), 40);
    EXPECT_EQ(w->Series1->slices()[0]->label(), "88.9%");
    // The slice gathered from the two levels with one client each: 1 + 1 = 2, and 2 of 45 gives
    // 4.4%. The 一般 level, with 3 clients (6.7%), stays a slice of its own, which makes three
    // slices.
    EXPECT_EQ(w->Series1->slices()[2]->value(), 2);
    EXPECT_EQ(w->Series1->slices()[2]->label(), "4.4%");
    // The pie legend has one row per slice, so the gathered slice gets a row of its own.
    ASSERT_EQ(w->lstLegend1->topLevelItemCount(), 3);
    EXPECT_EQ(w->lstLegend1->topLevelItem(2)->text(0), "其他");
    EXPECT_EQ(w->lstLegend1->topLevelItem(2)->text(1), "4.4%");
    // The percentage column is aligned right.
    EXPECT_TRUE(w->lstLegend1->topLevelItem(2)->textAlignment(1) & Qt::AlignRight);
    // The bar legend lists all four levels. Nothing is gathered there.
    EXPECT_EQ(w->lstLegend2->topLevelItem(0)->text(1), "88.9%");
    EXPECT_EQ(w->lstLegend2->topLevelItemCount(), 4);
    screenShot(w, "chart_bar");

    // Queried again on another condition: both charts follow.
    setText(w, "suiEdtLevel", "小");
    // Running the query again rebuilds both series from the new rows.
    ASSERT_TRUE(clickButton(w, "suiBtQuery"));
    // Only the two small levels are left, so the pie splits 1 and 1 and each slice is 50.0%.
    EXPECT_EQ(bars(w), (QList<ChartPoint>{{"小A", 1}, {"小B", 1}}));
    ASSERT_EQ(w->Series1->count(), 2);
    EXPECT_EQ(w->Series1->slices()[0]->label(), "50.0%");
    // No rows: empty charts.
    setText(w, "suiEdtLevel", "无此等级");
    // A filter that matches no row leaves both series empty rather than keeping the old points.
    ASSERT_TRUE(clickButton(w, "suiBtQuery"));
    EXPECT_TRUE(bars(w).isEmpty());
    EXPECT_EQ(w->Series1->count(), 0);
    setText(w, "suiEdtLevel", "");
    // The filter is cleared and the query run again, so the steps that follow work on the full
    // four levels.
    ASSERT_TRUE(clickButton(w, "suiBtQuery"));

    // The chart type, and the controls Qt Charts maps.
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabSheet1);
    // The tab bar is hidden, so the chart type combo is the only way to switch between the charts.
    EXPECT_FALSE(w->PageControl1->tabBar()->isVisible());
    ASSERT_TRUE(choose(w->cmbChartType, "饼状图"));
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabSheet2);
    screenShot(w, "chart_pie");
    // Ticked, the pie has a depth behind it: its slices again, darker and
    // without texts, so that each percentage is drawn once.
    EXPECT_EQ(w->DBChart1->chart()->graphicsEffect(), nullptr);
    // The depth box starts ticked, so the depth series is shown as soon as the pie is chosen.
    ASSERT_TRUE(w->pieDepth->isVisible());
    // The depth series has one slice per pie slice, each with the same value.
    ASSERT_EQ(w->pieDepth->count(), w->Series1->count());
    for (int i = 0; i < w->Series1->count(); ++i) {
        EXPECT_EQ(w->pieDepth->slices()[i]->value(), w->Series1->slices()[i]->value());
        EXPECT_FALSE(w->pieDepth->slices()[i]->isLabelVisible());
        EXPECT_LT(w->pieDepth->slices()[i]->color().lightness(), w->Series1->slices()[i]->color().lightness());
    }
    // The depth series is the chart's first series, so it is drawn behind the pie.
    EXPECT_EQ(w->DBChart1->chart()->series().first(), w->pieDepth); // drawn first, behind
    // Unticking the box hides the depth series.
    tick(w->suiCheckBox1, false);
    EXPECT_FALSE(w->pieDepth->isVisible());
    // A click near the right end of the rotation slider turns the pie. It moves the start angle
    // but keeps the full 360-degree span.
    click(w->suiTrackBar2, QPoint(w->suiTrackBar2->width() - 2, w->suiTrackBar2->height() / 2));
    EXPECT_GT(w->Series1->pieStartAngle(), 0);
    EXPECT_EQ(w->Series1->pieEndAngle() - w->Series1->pieStartAngle(), 360);
    // The depth series turns with the pie, so the two stay aligned.
    EXPECT_EQ(w->pieDepth->pieStartAngle(), w->Series1->pieStartAngle());

    // The picture of the shown chart: a bitmap of its size, bmp by default.
    QTemporaryDir dir;
    // The scripted save dialog answers with a name that has no extension. The window adds `.bmp`,
    // so the file is found as `pie.bmp`.
    prompts->files(dir.filePath("pie"));
    ASSERT_TRUE(clickButton(w, "SpeedButton1"));
    QImage pie(dir.filePath("pie.bmp"), "BMP");
    ASSERT_FALSE(pie.isNull());
    // The picture is taken of the pie's tab page, so it has that page's size.
    EXPECT_EQ(pie.size(), w->TabSheet2->size());
    ASSERT_TRUE(choose(w->cmbChartType, "柱状图"));
    prompts->files(dir.filePath("bar.bmp"));
    // The context menu of the page control saves the shown chart the same way the speed button
    // does.
    ASSERT_TRUE(contextMenu(w->PageControl1, "保存图形"));
    EXPECT_EQ(QImage(dir.filePath("bar.bmp"), "BMP").size(), w->TabSheet1->size());
    // Cancelled: nothing written.
    prompts->files("");
    // An empty answer from the dialog means cancel.
    ASSERT_TRUE(clickButton(w, "SpeedButton1"));
    // Still two files: the pie picture and the bar picture.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // A double click on the grid hides it; the tool button brings it back.
    doubleClickRow(w->dbgReport, 0);
    // A double click on a chart's grid hides the grid instead of drilling.
    EXPECT_FALSE(w->pnlReport->isVisible());
    EXPECT_EQ(w->tbB->text(), "显示网格");
    // No window was opened by that double click.
    EXPECT_TRUE(w->drilledWindows().isEmpty());
    // The tool button's caption switches between showing and hiding the grid.
    ASSERT_TRUE(click(w->tbB));
    EXPECT_TRUE(w->pnlReport->isVisible());
    EXPECT_EQ(w->tbB->text(), "隐藏网格");
}

// Hundreds of categories on a few hundred pixels: every row is a bar, but
// names and values stand only on every k-th bar, far enough apart to be
// read; with few rows again every bar carries them.
TEST_F(CrmQueryTest, ChartOfManyCategoriesThinsItsTexts)
{
    // Adds 600 levels with one client each, plus the fixture's two levels, which gives at least
    // 600 bars.
    Db().execScript(R"SQL(
        INSERT INTO JBClientLevel (ClientLevelNo, LevelCode, LevelName)
        SELECT 'M' || n, 'M' || lpad(n::text, 4, '0'), '多级' || n FROM generate_series(1, 600) AS n;
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName, ClientLevelNo)
        SELECT 'Y' || n, 'Y' || n, '客户' || n, 'M' || n FROM generate_series(1, 600) AS n;
    )SQL");
    auto* w = qobject_cast<TfrmRootQryChart*>(open("frmQryTestChart"));
    ASSERT_NE(w, nullptr);
    // The number of grid rows. Each row must have its own bar.
    const int rows = w->dtsReport->recordCount();
    ASSERT_GE(rows, 600);
    EXPECT_EQ(w->Series2->count(), rows);
    // The indices of the bars that carry a name and a value.
    const QList<int> named = w->Series2->labelledBars();
    ASSERT_GE(named.size(), 2);
    // For example, 602 bars on a plot a few hundred pixels wide must have fewer than 150 labelled
    // bars.
    EXPECT_LT(named.size(), rows / 4);
    // Labelling starts at the first bar and then goes every `step` bars.
    EXPECT_EQ(named[0], 0);
    const int step = named[1] - named[0];
    // Pixels per unit of the x axis, which is the width given to one bar. For example, a 600-pixel
    // plot over 602 units gives about 1 pixel per bar.
    const double pitch = w->DBChart2->chart()->plotArea().width()
                         / (w->Series2->axisX()->max() - w->Series2->axisX()->min());
    // The labels are measured in the x axis's own font, since that is the font they are drawn in.
    const QFontMetrics fm(w->Series2->axisX()->labelsFont());
    for (int i = 1; i < named.size(); ++i) {
        // Every gap between labelled bars is the same step.
        ASSERT_EQ(named[i] - named[i - 1], step);
        // Neighbouring names do not touch.
        const ChartPoint& a = w->Series2->points()[named[i - 1]];
        const ChartPoint& b = w->Series2->points()[named[i]];
        // Each name is centred on its bar. So two names do not touch as long as the distance
        // between their bars is greater than half the sum of their widths.
        EXPECT_GT(step * pitch, (fm.horizontalAdvance(a.label) + fm.horizontalAdvance(b.label)) / 2.0);
    }
    screenShot(w, "chart_many");

    setText(w, "suiEdtLevel", "多级60"); // 多级60, 多级600
    ASSERT_TRUE(clickButton(w, "suiBtQuery"));
    // Only two levels match after the query.
    const int few = w->dtsReport->recordCount();
    ASSERT_EQ(few, 2);
    EXPECT_EQ(w->Series2->count(), few);
    // With only a few bars, each one is labelled again.
    EXPECT_EQ(w->Series2->labelledBars().size(), few);
}

// The bars' value axis steps by round numbers from a round end to a round
// end, as the data stand and when zoomed out.
TEST_F(CrmQueryTest, ChartValueAxisStepsByRoundNumbers)
{
    // Together with the fixture's clients, L1 ends up with 40 clients and L2 with 3.
    Db().execScript(R"SQL(
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName, ClientLevelNo)
        SELECT 'X' || n, 'X' || n, '客户' || n, CASE WHEN n > 38 THEN 'L2' ELSE 'L1' END FROM generate_series(1, 40) AS n;
    )SQL");
    auto* w = qobject_cast<TfrmRootQryChart*>(open("frmQryTestChart"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(bars(w), (QList<ChartPoint>{{"重要", 40}, {"一般", 3}}));
    // The value axis as min, max and tick count. The step between ticks follows from these: (max -
    // min) / (count - 1).
    auto ticks = [&] {
        const QValueAxis* y = w->Series2->axisY();
        return QList<double>{y->min(), y->max(), double(y->tickCount())};
    };
    // 40 and room above it for its value: 0 to 50 by 10.
    EXPECT_EQ(ticks(), (QList<double>{0, 50, 6}));
    // Zoomed to 70%: -10.7 to 60.7 shown as -20 to 80 by 20.
    for (int i = 0; i < 3; ++i)
        pressKey(w->suiTrackBar1, Qt::Key_PageDown);
    // Three PageDown presses take the zoom from 100 to 70.
    ASSERT_EQ(w->suiTrackBar1->value(), 70);
    // Six ticks from -20 to 80 give a step of 20.
    EXPECT_EQ(ticks(), (QList<double>{-20, 80, 6}));
    screenShot(w, "chart_zoomed");
}

TEST_F(CrmQueryTest, EnglishBuildTexts)
{
    // Switches the texts to English. TearDown switches them back, even if an assertion stops the
    // test early.
    Build::setEnglish(true);
    auto* w = qobject_cast<TfrmRootQryChart*>(open("frmQryClientSource"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Client resource analysis");
    EXPECT_EQ(w->DBChart1->chart()->title(), "Client resource analysis");
    // The data is not translated. Only the label for an unset source changes.
    EXPECT_EQ(column(w, "KHSoureceName"), (QStringList{"展会", "(Not set)"}));
    // Item 1 of the chart type combo is the pie.
    EXPECT_EQ(w->cmbChartType->itemText(1), "Pie");
    EXPECT_EQ(w->tbB->text(), "Hide Condition");
    // The save-picture dialog is titled in English (cancelled here).
    prompts->files("");
    ASSERT_TRUE(clickButton(w, "SpeedButton1"));
    // The scripted prompts record the title of each file dialog. Here there was one, in English.
    EXPECT_EQ(prompts->fileDialogTitles, QStringList{"Save Picture"});
    TfrmRootReport* oa = open("frmQryOAMSG");
    // The query explanation also switches to English wording.
    EXPECT_EQ(oa->strQueryExplain, "[ Time :This month ]");
}
