// The fifteen front-desk queries over the till's sales and shifts: each
// opens on the current month, filters, and drills down to its detail or to
// the till sale.
#include "records/frontdesk/QTSaleOrder.h"
#include "tests/reports/QueryWindowTest.h"
#include <algorithm>

namespace {

// A query row of the test's own whose panel has a shop box (lookup kind 12)
// and a cashier box (kind 13), over the shop summary's text.
using T = ReportControlDef::Type;
// Registration runs during static initialization, before any test, and its result is kept so the
// probe test can assert it succeeded. The window reuses the shop summary's query; only its two
// boxes, of lookup kinds 12 and 13, give it a reason to exist.
const bool probeRegistered = RegisterQueryWindow(QueryWindowDef{
    "TfrmQryProbeShop", "frmQryProbeShop", "零售店探针", "Shop probe", "SQLQryShopSaleT", 0, "OrderDate", "", {},
    {{"suiEdtShopName", T::Edit, "ShopName", "零售店", "Shop", 23, 12},
     {"suiEdtCashierName", T::Edit, "CashierName", "收银员", "Cashier", 23, 13}}});

// Seeds one shop setup with two counters, two cashiers, two sales staff, one member card and four
// till sales plus three shifts. The query windows under test read all of it.
class FrontDeskQueries : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        // T1 to T3 fall today. T4 and B3 fall 40 days back, and since no month has more than 31
        // days that date always lies before the current month's first day, so a window opening on
        // the current month never lists them. The shop name with a quote and the cashier name with
        // an underscore make typed filters meet characters that SQL treats specially. Card VIP1 is
        // used only on T1, worth 8, and PerJFAmount is 2.
        Db().execScript(R"SQL(
            INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES
                ('T1', 'T1', '文具', '0', 'T1'), ('T2', 'T2', '日用', '0', 'T2');
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, GoodsTypeNo) VALUES
                ('G1', '00001', '铅笔', '支', 'T1'), ('G2', '00002', '橡皮', '块', 'T1'), ('G3', '00003', '毛巾', '条', 'T2');
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', 'W1', '门店仓');
            INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('P1', 'S01', '南京路店', 'S1'),
                ('P2', 'S02', 'O''Brien店', 'S1');
            INSERT INTO QTShopTem (ShopTemNo, ShopTemCode, ShopTemName, ShopNo) VALUES ('M1', 'M1', '文具柜', 'P1'),
                ('M2', 'M2', '日用柜', 'P1');
            INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo, Password) VALUES
                ('C1', 'C01', '小王', 'P1', 'x'), ('C2', 'C02', '小_李', 'P2', 'y');
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, QTEmployeeFlag, ShopNo, ShopTemNo) VALUES
                ('E1', 'E01', '导购甲', 1, 'P1', 'M1'), ('E2', 'E02', '导购乙', 1, 'P1', 'M2');
            INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, CardType) VALUES ('K1', 'VIP1', '郑伟', '普通会员卡');
            INSERT INTO QTSysSet (SysSetID, PerJFAmount) VALUES (1, 2);
            INSERT INTO QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, EmployeeNo, CardsCode, Amount,
                                     RealAmount, CashAmount, CardAmount, AdjustAmount, LayByFlag, Deposit, Balance) VALUES
                ('T1', current_date + interval '9 hours', 'P1', 'S1', 'C1', 'E1', 'VIP1', 8, 8, 5, 3, 0, 0, 0, 0),
                ('T2', current_date + interval '10 hours', 'P1', 'S1', 'C2', 'E2', NULL, 10, 9.5, 9.5, 0, 0.5, 0, 0, 0),
                ('T3', current_date + interval '11 hours', 'P2', 'S1', 'C2', 'E1', NULL, 6, 6, 4, 0, 0, 1, 4, 2),
                ('T4', current_date - 40, 'P1', 'S1', 'C1', 'E1', NULL, 3, 3, 3, 0, 0, 0, 0, 0);
            INSERT INTO QTSaleORderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) VALUES
                ('T1', 1, 'G1', 2, 3, 6), ('T1', 2, 'G2', 1, 2, 2), ('T2', 1, 'G3', 1, 10, 10), ('T3', 1, 'G1', 2, 3, 6),
                ('T4', 1, 'G1', 1, 3, 3);
            INSERT INTO QTOnOverORder (OrderNo, ShopNo, CashierNo, OnTime, OverTime, GetAmount) VALUES
                ('B1', 'P1', 'C1', current_date, current_date + interval '18 hours', 50),
                ('B2', 'P2', 'C2', current_date, current_date + interval '18 hours', 20),
                ('B3', 'P1', 'C1', current_date - 40, current_date - 40, 99);
        )SQL");
    }
    // Grids may list rows in any order, so results are compared sorted. QStringList::sort compares
    // code units, which puts "O'Brien店" before "南京路店" because 'O' precedes any CJK character.
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }
};

} // namespace

TEST_F(FrontDeskQueries, EachOpensFiltersAndDrillsDown)
{
    // Per form: the key column, its rows on opening, the edit to type into and the text to type,
    // the rows after filtering, and what a double click on the first filtered row opens. An empty
    // edit means nothing is typed.
    struct Case {
        const char *form, *key;
        QStringList rows;
        const char *edit, *typed;
        QStringList filtered;
        const char* drill; // what a double click on the first filtered row opens; "" nothing
    };
    // T1 appears twice in line-level forms because it has two lines. Typing "vip" is expected to
    // find VIP1 whatever the case, and "小_李" must match only its own cashier. The card total with
    // "X" filters everything out.
    const std::vector<Case> cases{
        {"frmQryQTXSGoodsDetail", "OrderNo", {"T1", "T1", "T2", "T3"}, "suiEdtGoodsCode", "00001", {"T1", "T3"},
         "frmQTSaleOrder"},
        {"frmQryQTXSGoodsTotal", "GoodsCode", {"00001", "00002", "00003"}, "suiEdtGoodsCode", "00003", {"00003"},
         "frmQryQTXSGoodsDetail"},
        {"frmQryQTXSCashierDetail", "OrderNo", {"T1", "T2", "T3"}, "suiEdtCashierCode", "C02", {"T2", "T3"},
         "frmQTSaleOrder"},
        {"frmQryQTXSCashierTotal", "CashierCode", {"C01", "C02"}, "suiEdtCashierName", "小_李", {"C02"},
         "frmQryQTXSCashierDetail"},
        {"frmQryQTXSEmployeeDetail", "OrderNo", {"T1", "T1", "T2", "T3"}, "suiEdtEmployeeCode", "E02", {"T2"},
         "frmQTSaleOrder"},
        {"frmQryQTXSEmployeeTotal", "EmployeeCode", {"E01", "E02"}, "suiEdtEmployeeCode", "E01", {"E01"},
         "frmQryQTXSEmployeeDetail"},
        {"frmQryQTXSShopTemDetail", "OrderNo", {"T1", "T1", "T2", "T3"}, "suiEdtShopTemCode", "M2", {"T2"},
         "frmQTSaleOrder"},
        {"frmQryQTXSShopTemTotal", "ShopTemCode", {"M1", "M2"}, "suiEdtShopTemCode", "M1", {"M1"},
         "frmQryQTXSShopTemDetail"},
        {"frmQryCardsDetail", "OrderNo", {"T1", "T1"}, "suiEdtCardsCode", "vip", {"T1", "T1"}, "frmQTSaleOrder"},
        {"frmQryQTCardTotal", "CardsCode", {"VIP1"}, "suiEdtCardsCode", "VIP", {"VIP1"}, "frmQryCardsDetail"},
        {"frmQryCardsTotal", "CardsCode", {"VIP1"}, "suiEdtCardsCode", "X", {}, ""},
        {"frmQryQTOverTotal", "CashierCode", {"C01", "C02"}, "suiEdtCashierCode", "C02", {"C02"}, ""},
        {"frmQryShopSaleT", "ShopCode", {"S01", "S02"}, "", "", {"S01", "S02"}, ""},
        {"frmQryQTDay", "ShopName", {"O'Brien店", "南京路店", "南京路店"}, "suiEdtShopName", "O'", {"O'Brien店"}, ""},
        {"frmQryLayBy", "OrderNo", {"T3"}, "suiEdtOrderNo", "T3", {"T3"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        TfrmRootReport* w = open(c.form);
        ASSERT_NE(w, nullptr);
        // The rows are checked before any query is pressed, so opening a form must already run it
        // over the current month.
        EXPECT_EQ(sorted(column(w, c.key)), c.rows);
        if (*c.edit) {
            setText(w, c.edit, QString::fromUtf8(c.typed));
            // The query runs again only when text was typed; otherwise the filtered rows must
            // equal the opening rows, as for frmQryShopSaleT.
            clickButton(w, "suiBtQuery");
        }
        EXPECT_EQ(sorted(column(w, c.key)), c.filtered);
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        if (*c.drill) {
            // Taken from the unsorted column, so it is the key of row 0, the row about to be
            // double-clicked.
            const QString key = column(w, c.key).value(0);
            doubleClickRow(w->dbgReport, 0);
            // Exactly one drilled window is required; a second one would make first() ambiguous.
            ASSERT_EQ(w->drilledWindows().size(), 1);
            QWidget* d = w->drilledWindows().first();
            EXPECT_EQ(d->objectName(), c.drill);
            // A till sale must show the clicked order's number. A detail report must be non-empty
            // and hold only the clicked key, which proves the drill-down copied the filter.
            if (auto* sale = qobject_cast<TfrmQTSaleOrder*>(d)) {
                EXPECT_EQ(sale->dbOrderNo->text(), key);
            } else if (auto* detail = qobject_cast<TfrmRootReport*>(d)) {
                // The detail shows the chosen row's lines only.
                EXPECT_FALSE(column(detail, c.key).isEmpty());
                const QStringList keys = column(detail, c.key);
                EXPECT_TRUE(std::all_of(keys.begin(), keys.end(), [&](const QString& k) { return k == key; }))
                    << keys.join(',').toStdString();
            }
        } else if (QString(c.form) != "frmQryCardsTotal") {
            doubleClickRow(w->dbgReport, 0);
            EXPECT_TRUE(w->drilledWindows().isEmpty());
        }
        w->Close();
    }
}

TEST_F(FrontDeskQueries, FootersAndTheCounterAndCashierPickers)
{
    auto* cashiers = open("frmQryQTXSCashierTotal");
    ASSERT_NE(cashiers, nullptr);
    // 24 is today's 8 + 10 + 6; T4's 3 belongs to an earlier month. The 0.5 comes from T2 alone.
    EXPECT_DOUBLE_EQ(cashiers->dbgReport->footerValue(cashiers->dbgReport->findColumn("Amount")).toDouble(), 24);
    EXPECT_DOUBLE_EQ(cashiers->dbgReport->footerValue(cashiers->dbgReport->findColumn("AdjustAmount")).toDouble(), 0.5);
    // Enter in the cashier box opens the cashier picker, not the goods'.
    bool picked = false;
    // The handler is registered before the key that opens the modal picker, and pressing Escape
    // closes the picker so pressKey can return. picked shows that the cashier picker, and not
    // another one, was the dialog that appeared.
    onModal("frmSelectCashier", [&](QWidget* d) {
        picked = true;
        pressKeyIn(d, Qt::Key_Escape);
    });
    pressKey(qobject_cast<QLineEdit*>(cashiers->control("suiEdtCashierName")), Qt::Key_Return);
    EXPECT_TRUE(picked);
    auto* counters = open("frmQryQTXSShopTemDetail");
    picked = false;
    onModal("frmSelectShopTem", [&](QWidget* d) {
        picked = true;
        pressKeyIn(d, Qt::Key_Escape);
    });
    pressKey(qobject_cast<QLineEdit*>(counters->control("suiEdtShopTemName")), Qt::Key_Return);
    EXPECT_TRUE(picked);
    // The English build is switched on before the window opens, so its title comes from the
    // English text.
    Build::setEnglish(true);
    auto* points = open("frmQryCardsTotal");
    EXPECT_EQ(points->windowTitle(), "Total consumption summery");
    // All the card's sales count: 8 at 2 a point.
    EXPECT_EQ(column(points, "PointTotal"), QStringList({"4"}));
}

// Uses the probe window so that the shop box and the cashier box, which share the Edit control
// type, are told apart only by their lookup kinds.
TEST_F(FrontDeskQueries, EnterInAShopBoxPicksAShopAsInACashierBoxACashier)
{
    // Without registration, open would find no form and the test would fail for the wrong reason.
    ASSERT_TRUE(probeRegistered);
    auto* w = open("frmQryProbeShop");
    ASSERT_NE(w, nullptr);
    const struct {
        const char *edit, *picker, *field, *value;
    } cases[] = {{"suiEdtShopName", "frmSelectQTShop", "ShopName", "O'Brien店"},
                 {"suiEdtCashierName", "frmSelectCashier", "CashierName", "小王"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        bool picked = false;
        // The handler picks the row whose field holds the expected value, so the edit's text
        // afterwards proves the chosen value was carried back. The shop case also carries a quote.
        onModal(c.picker, [&](QWidget* d) {
            picked = true;
            auto* grid = qobject_cast<TfrmSelect*>(d)->dbgSelect;
            doubleClickRow(grid, rowWith(grid, c.field, QString::fromUtf8(c.value)));
        });
        auto* edit = qobject_cast<QLineEdit*>(w->control(c.edit));
        pressKey(edit, Qt::Key_Return);
        EXPECT_TRUE(picked);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.value));
    }
}

// The card-sales detail sums its build's columns: the quantities and
// amounts of the lines, in the English build the bills' payments.
TEST_F(FrontDeskQueries, TheCardSalesDetailSumsItsBuildsColumns)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "zh");
        Build::setEnglish(english);
        TfrmRootReport* w = open("frmQryCardsDetail");
        ASSERT_NE(w, nullptr);
        // The window is maximized before the screenshot so every column is visible in the image.
        w->showMaximized();
        screenShot(w, english ? "frmQryCardsDetail_en" : "frmQryCardsDetail_zh");
        QStringList sums;
        for (int i = 0; i < w->dbgReport->columnCount(); ++i)
            if (w->dbgReport->column(i).footer == DBGrid::FooterKind::Sum)
                sums << w->dbgReport->column(i).fieldName + "="
                            + QString::number(w->dbgReport->footerValue(i).toDouble());
        // The Chinese build sums lines: Quantity 2 + 1 = 3 and Amount 6 + 2 = 8, with T1 listed
        // once per line. The English build sums bills: card 3, cash 5, adjustment 0 and amount 8,
        // with T1 listed once.
        EXPECT_EQ(sums, english ? QStringList({"CardAmount=3", "CashAmount=5", "AdjustAmount=0", "Amount=8"})
                                : QStringList({"Quantity=3", "Amount=8"}));
        EXPECT_EQ(column(w, "OrderNo"), english ? QStringList({"T1"}) : QStringList({"T1", "T1"}));
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(QLatin1Char('\n')).toStdString();
        w->Close();
    }
}

// Each build's default print template of the card-sales detail prints the
// columns its own grid shows.
TEST_F(FrontDeskQueries, TheCardSalesDetailPrintsItsBuildsColumns)
{
    // Only the template added between the two set_config calls is made with the English setting
    // on. The false argument keeps a setting for the whole session rather than the transaction, so
    // it must be cleared afterwards or later statements would still see it.
    Db().exec("SELECT set_config('halvanta.english', 'on', false)");
    Db().exec("SELECT AddDefaultQueryReport('frmQryCardsDetail', 'SqlQryQTCarddetail', '会员卡/储值卡消费明细表')");
    Db().exec("SELECT set_config('halvanta.english', '', false)");
    auto printed = [](const char* name) {
        return Db()
            .scalar("SELECT convert_from(Report, 'UTF8') FROM XTReport WHERE ModuleNo = 'frmQryCardsDetail' AND "
                    "ReportName = ?",
                    {name})
            .toString();
    };
    const QString zh = printed("会员卡/储值卡消费明细表"), en = printed("Sales by member cards list");
    // Line columns are expected only in the Chinese template and payment columns only in the
    // English one, mirroring the sums each build's grid shows.
    for (const char* field : {"[GoodsCode]", "[Quantity]"}) {
        EXPECT_TRUE(zh.contains(field)) << field;
        EXPECT_FALSE(en.contains(field)) << field;
    }
    for (const char* field : {"[CardAmount]", "[CashAmount]", "[AdjustAmount]"}) {
        EXPECT_FALSE(zh.contains(field)) << field;
        EXPECT_TRUE(en.contains(field)) << field;
    }
    EXPECT_TRUE(en.contains(">Stored-value card<"));
}
