// The stock ledger pair against the February 2024 fixture: the summary's
// columns and its end equal to current stock, the detail's running balance,
// the dates it asks for, the drill from summary to detail.
#include "WarehouseQueryTest.h"
#include "core/documents/RootOrder.h"
#include "platform/grid/DBGrid.h"
#include <QCheckBox>

namespace {
// Each test here starts from the fixture that WarehouseQueryTest loads. The movement tests add
// their own documents and call booked() before they open a window, so those documents are in the
// data the window reads.
class StockLedger : public WarehouseQueryTest {};

// Turns a grid cell's text into a number, so a column read as text can be compared with a list of
// doubles. Text that is not a number gives 0.
double num(const QString& s) { return s.toDouble(); }
} // namespace

// G1's February summary row, field by field. The quantities agree with end = begin + bought −
// sold: 30 + (−3) − 7 = 20. The amounts follow the same rule: 60 − 6 − 14 = 40.
TEST_F(StockLedger, SummaryOfFebruaryMatchesTheMovementsAndCurrentStock)
{
    auto* w = open<TfrmQryCKTotal>("frmQryCKTotal");
    ASSERT_NE(w, nullptr);
    // Sets the window's period to February 2024 before any query runs. Without a period, the
    // summary refuses to query.
    february(w);
    clickButton(w, "suiBtQuery");
    ASSERT_TRUE(w->dtsReport->active());
    // Moves the dataset's current record to G1's row, so the d.value() reads below come from that
    // row.
    ASSERT_TRUE(clickRowWith(w->dbgReport, "GoodsCode", "G1"));
    DataSet& d = *w->dtsReport;
    const struct {
        const char* field;
        double value;
    } expected[] = {
        {"BeginQuantity", 30}, {"BeginAmount", 60},   {"TBuyQuantity", -3},   {"TBuyAmount", -6},
        {"TNotBuyQuantity", 0}, {"TNotBuyAmount", 0}, {"TSaleQuantity", 7},   {"TSaleAmount", 14},
        {"TNotSaleQuantity", 0}, {"TNotSaleAmount", 0}, {"EndQuantity", 20},  {"EndAmount", 40},
    };
    for (const auto& e : expected)
        EXPECT_DOUBLE_EQ(d.value(e.field).toDouble(), e.value) << e.field;
    // The summary's end for G1 must equal current stock summed over every warehouse. The ledger
    // and the stock table therefore cannot drift apart for a goods with no movement after
    // February.
    EXPECT_DOUBLE_EQ(d.value("EndQuantity").toDouble(),
                     Db().scalar("SELECT sum(Quantity) FROM CKCurrStore WHERE GoodsNo = 'G1'").toDouble());

    // G2 has only an opening: listed unless only goods with business are asked for.
    EXPECT_TRUE(column(w, "GoodsCode").contains("G2"));
    // With chkShowExecute ticked, the query keeps only goods that have business in the period. G2,
    // which has only an opening, drops out and only G1 stays.
    tick(qobject_cast<QCheckBox*>(w->control("chkShowExecute")), true);
    clickButton(w, "suiBtQuery");
    EXPECT_EQ(column(w, "GoodsCode"), QStringList{"G1"});
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

// Lines that name their goods' key in another case, a plain key and one
// beyond ASCII, are that goods' movements: one summary row per goods. G2's
// only movement of the period names it in lower case: it still counts as
// business beside its opening.
TEST_F(StockLedger, LinesNamingTheKeyInAnotherCaseCountForThatGoods)
{
    // RK05's lines name G1 as 'g1' and G5 as both 'é5' and 'É5'. So the goods key has to match
    // without regard to case, for ASCII letters and for letters beyond ASCII.
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag) VALUES ('É5', 'G5', '灯罩', '只', 0);
        INSERT INTO CKJHCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, Amount, CheckFlag, RedFlag, HasRed) VALUES
            ('RK05', '2024-02-10', 'S1', 1, 12, 1, 0, 0);
        INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, BuyAmount, CKAmount) VALUES
            ('RK05', 1, 'g1', 2, 4, 4), ('RK05', 2, 'é5', 3, 6, 6), ('RK05', 3, 'É5', 1, 2, 2),
            ('RK05', 4, 'g2', 1, 1, 1);
    )");
    booked();
    auto* w = open<TfrmQryCKTotal>("frmQryCKTotal");
    ASSERT_NE(w, nullptr);
    february(w);
    clickButton(w, "suiBtQuery");
    // G5 gets a single row, although its lines spell the key in two ways. The two spellings are
    // folded together, not listed apart.
    EXPECT_EQ(column(w, "GoodsCode"), (QStringList{"G1", "G2", "G5"}));
    const struct {
        const char* code;
        double bought, end;
    } expected[] = {{"G1", -1, 22}, {"G2", 1, 5}, {"G5", 4, 4}};
    for (const auto& e : expected) {
        ASSERT_TRUE(clickRowWith(w->dbgReport, "GoodsCode", e.code)) << e.code;
        EXPECT_DOUBLE_EQ(w->dtsReport->value("TBuyQuantity").toDouble(), e.bought) << e.code;
        EXPECT_DOUBLE_EQ(w->dtsReport->value("EndQuantity").toDouble(), e.end) << e.code;
    }
    // With the business filter on, G2 still shows. Its only movement is the lower-case 'g2' line,
    // so that line has to count as business.
    tick(qobject_cast<QCheckBox*>(w->control("chkShowExecute")), true);
    clickButton(w, "suiBtQuery");
    EXPECT_EQ(column(w, "GoodsCode"), (QStringList{"G1", "G2", "G5"}));
}

// A purchase or sales line whose number is its header's in another case (a
// letter beyond ASCII too) is that document's line, in the summary and the
// detail; a line whose header is not audited stays out.
TEST_F(StockLedger, LinesNamingTheirDocumentInAnotherCaseMoveWithIt)
{
    // 'rké7' must find its header 'RKÉ7' only if the document number is also matched without case.
    // RK08 has CheckFlag 0, so its 9 units must not reach the totals.
    Db().execScript(R"(
        INSERT INTO CKJHCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, Amount, CheckFlag) VALUES
            ('RKÉ7', '2024-02-10', 'S1', 1, 10, 1), ('RK08', '2024-02-11', 'S1', 1, 10, 0);
        INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, BuyAmount, CKAmount) VALUES
            ('rké7', 1, 'G1', 5, 10, 10), ('rk08', 1, 'G1', 9, 18, 18);
        INSERT INTO CKXSCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, Amount, CheckFlag) VALUES
            ('CK07', '2024-02-12', 'S1', 1, 12, 1);
        INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, CKAmount) VALUES
            ('ck07', 1, 'G1', 4, 12, 8);
    )");
    booked();
    auto* total = open<TfrmQryCKTotal>("frmQryCKTotal");
    ASSERT_NE(total, nullptr);
    february(total);
    clickButton(total, "suiBtQuery");
    ASSERT_TRUE(clickRowWith(total->dbgReport, "GoodsCode", "G1"));
    const struct {
        const char* field;
        double value;
    } expected[] = {{"TBuyQuantity", 2}, {"TBuyAmount", 4}, {"TSaleQuantity", 11}, {"TSaleAmount", 22},
                    {"EndQuantity", 21}, {"EndAmount", 42}};
    for (const auto& e : expected)
        EXPECT_DOUBLE_EQ(total->dtsReport->value(e.field).toDouble(), e.value) << e.field;

    // The detail must list the same lines as the summary. Here that is checked by the document
    // numbers the detail shows for G1.
    auto* detail = open<TfrmQryCKDetail>("frmQryCKDetail");
    ASSERT_NE(detail, nullptr);
    february(detail);
    setText(detail, "suiEdtGoodsCode", "G1");
    clickButton(detail, "suiBtQuery");
    const QStringList numbers = column(detail, "OrderNO");
    EXPECT_TRUE(numbers.contains("RKÉ7")) << numbers.join('|').toStdString();
    EXPECT_TRUE(numbers.contains("CK07")) << numbers.join('|').toStdString();
    // The check ignores case, so RK08 is kept out under any spelling of its number.
    EXPECT_FALSE(numbers.contains("RK08", Qt::CaseInsensitive)) << numbers.join('|').toStdString();
}

// The same ledger is checked in both builds. Only the Type captions differ between them; the
// numbers and balances do not.
TEST_F(StockLedger, DetailRunsTheBalanceFromTheOpeningInStatementOrder)
{
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        auto* w = open<TfrmQryCKDetail>("frmQryCKDetail");
        ASSERT_NE(w, nullptr);
        february(w);
        setText(w, "suiEdtGoodsCode", "G1");
        clickButton(w, "suiBtQuery");
        ASSERT_TRUE(w->dtsReport->active());
        // The first row is the opening balance and has no document number. The rows after it
        // follow the statement's order, not the order of the numbers.
        EXPECT_EQ(column(w, "OrderNO"), (QStringList{"", "CK01", "CK02", "RK02", "RK03", "RK04"}));
        QList<double> ends;
        for (const QString& s : column(w, "EndQuantity"))
            ends << num(s);
        // The balance runs from 30. CK01 sells 8 (22), CK02 takes 1 back (23), RK02 returns 3 to
        // the supplier (20), RK03 receives 5 (25), and RK04 takes away 5 (20).
        EXPECT_EQ(ends, (QList<double>{30, 22, 23, 20, 25, 20}));
        const QStringList types = column(w, "Type");
        EXPECT_EQ(types.value(0), tx("期初结存", "Beginning balance"));
        EXPECT_EQ(types.value(1), tx("销售出货", "Sales delivery"));
        EXPECT_EQ(types.value(2), tx("销售退货", "Sales return"));
        EXPECT_EQ(types.value(3), tx("进货退货", "Purchase return"));
        EXPECT_EQ(types.value(4), tx("进货收货", "Purchase receipt"));

        // A title click marks the column but keeps the ledger's order.
        const int col = w->dbgReport->findColumn("OrderNO");
        ASSERT_GE(col, 0);
        // After the title click, the second row must still be CK01. Sorting by number would move
        // the rows and break the running balance.
        clickTitle(w->dbgReport->horizontalHeader(), col);
        EXPECT_EQ(column(w, "OrderNO").value(1), "CK01");
        switchTo(w);
        // The window is closed and its deferred deletion is flushed, so the English pass opens a
        // new window rather than finding this one.
        trigger(w, "bQuit");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The summary opens with no rows, or with no dataset at all. Each query below must bring up the
// same date prompt and leave the window without rows.
TEST_F(StockLedger, OpensWithoutRowsAndAsksForBothDates)
{
    auto* w = open<TfrmQryCKTotal>("frmQryCKTotal");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->dtsReport->active() && !w->dtsReport->isEmpty());
    const struct {
        const char* begin;
        const char* end;
    } cases[] = {{"", ""}, {"2024-02-01", ""}, {"", "2024-02-29"}, {"2024-02-30", "2024-03-01"}};
    for (const auto& c : cases) {
        prompts->clear();
        setText(w, "DBBeginDateTime", c.begin);
        setText(w, "dtEndDate", c.end);
        clickButton(w, "suiBtQuery");
        EXPECT_EQ(prompts->texts(), QStringList{"请选择开始日期和结束日期！"}) << c.begin << " " << c.end;
        EXPECT_FALSE(w->dtsReport->active() && !w->dtsReport->isEmpty());
    }
}

// The summary and the detail open on the server's current month, as the
// purchase and sales reports do: the first query takes this month's
// movements without asking for dates, in both builds.
TEST_F(StockLedger, BothWindowsOpenOnTheCurrentMonth)
{
    // CK09 is dated today on the server, so it falls in whatever month the test runs in. Its 2
    // units of G2 prove that the first query reads the current month.
    Db().execScript(R"(
        INSERT INTO CKXSCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, Amount, CheckFlag) VALUES
            ('CK09', localtimestamp(0), 'S1', 1, 6, 1);
        INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, CKAmount) VALUES
            ('CK09', 1, 'G2', 2, 6, 2);
    )");
    booked();
    // The month's first day is worked out on the server. For a February 2024 clock this gives
    // 2024-02-01, and the next statement gives 2024-03-01 − 1 day = 2024-02-29. The window's dates
    // must match the server's, not the client's.
    const QString first = Db().scalar("SELECT to_char(date_trunc('month', localtimestamp), 'YYYY-MM-DD')").toString();
    const QString last = Db().scalar("SELECT to_char(date_trunc('month', localtimestamp) + interval '1 month' - "
                                     "interval '1 day', 'YYYY-MM-DD')")
                             .toString();
    for (const bool english : {false, true})
        for (const char* form : {"frmQryCKTotal", "frmQryCKDetail"}) {
            SCOPED_TRACE(std::string(form) + (english ? " English" : ""));
            Build::setEnglish(english);
            auto* w = open<TfrmQryCKTotal>(form);
            ASSERT_NE(w, nullptr);
            // periodDate(31) and periodDate(32) must hold the first and the last day of the month
            // before any query is run.
            EXPECT_EQ(w->periodDate(31), first);
            EXPECT_EQ(w->periodDate(32), last);
            prompts->clear();
            clickButton(w, "suiBtQuery");
            EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
            // The summary is checked through G2's sold quantity. The detail is checked by whether
            // CK09's number appears.
            if (QString(form) == "frmQryCKTotal") {
                const int g2 = column(w, "GoodsCode").indexOf("G2");
                ASSERT_GE(g2, 0);
                EXPECT_DOUBLE_EQ(column(w, "TSaleQuantity").value(g2).toDouble(), 2);
            } else {
                EXPECT_TRUE(column(w, "OrderNO").contains("CK09")) << column(w, "OrderNO").join(',').toStdString();
            }
            screenShot(w, QString(form) + (english ? "-month-EN" : "-month-CH"));
            switchTo(w);
            trigger(w, "bQuit");
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// The ledger asks through its panel alone: its statement takes the panel's
// values, not a condition, so neither window offers the advanced search
// (which could only do nothing) while its panel's query and refresh stay.
TEST_F(StockLedger, NeitherWindowOffersAnAdvancedSearch)
{
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        for (const char* form : {"frmQryCKTotal", "frmQryCKDetail"}) {
            SCOPED_TRACE(std::string(form) + (english ? " en" : " zh"));
            auto* w = open<TfrmRootReport>(form);
            ASSERT_NE(w, nullptr);
            // isVisibleTo checks the button against its own window. The result then does not
            // depend on whether the window itself is shown yet.
            EXPECT_FALSE(w->suitbAdd->isVisibleTo(w));
            EXPECT_TRUE(seen(w->bbtBB));
            february(w);
            prompts->clear();
            clickButton(w, "suiBtQuery");
            // The panel's query still works with February as its period, and it returns rows
            // without any prompt.
            EXPECT_TRUE(w->dtsReport->active() && !w->dtsReport->isEmpty());
            EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
            screenShot(w, QString(form) + (english ? "_en" : "_zh"));
            // The window is closed and events are settled before the next form or build, so no
            // window is left over from the last pass.
            w->close();
            settle();
        }
    }
}

TEST_F(StockLedger, FiltersByStoreCategoryAndCodeWithLiteralWildcards)
{
    // G1 is put under category T1 and G2 under T2, so that picking T2 must leave G2 alone.
    Db().execScript(R"(
        INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES
            ('T1', '01', '工具', '0', '001'), ('T2', '02', '五金', '0', '002');
        UPDATE JBGoods SET GoodsTypeNo = 'T1' WHERE GoodsNo = 'G1';
        UPDATE JBGoods SET GoodsTypeNo = 'T2' WHERE GoodsNo = 'G2';
    )");
    auto* w = open<TfrmQryCKTotal>("frmQryCKTotal");
    ASSERT_NE(w, nullptr);
    february(w);
    const struct {
        const char* store;
        const char* code;
        // Only the T2 case uses a category. The name 五金 and the number "002" are T2's name and
        // AutoCode.
        const char* category; // picked in the category tree (by its key), shown as its name
        QStringList goods;
    } cases[] = {
        {"", "", "", {"G1", "G2"}},
        {"一号仓", "", "", {"G1", "G2"}},
        {"二号仓", "", "", {}},
        {"一号", "", "", {}}, // the warehouse matches exactly
        {"", "g1", "", {"G1"}},
        {"", "%", "", {}},  // a wildcard typed is a character
        {"", "_1", "", {}},
        {"", "'", "", {}},
        {"", "", "T2", {"G2"}},
    };
    // A query with no goods matching must give an empty list without a prompt, as the final check
    // confirms.
    for (const auto& c : cases) {
        setText(w, "suiEdtStoreName", c.store);
        setText(w, "suiEdtGoodsCode", c.code);
        if (*c.category) {
            pickCategory(w, "suiEdtGoodsTypeCode", "frmGoodsType", c.category);
            EXPECT_EQ(w->editText("suiEdtGoodsTypeCode"), "五金");
            // The category filter uses the AutoCode of the picked category, not its key T2 and not
            // its name.
            EXPECT_EQ(w->strGoodsTypeNo, "002");
        } else {
            setText(w, "suiEdtGoodsTypeCode", "");
        }
        clickButton(w, "suiBtQuery");
        // "g1" finds G1, so the code matches without case. "%", "_1" and "'" each find nothing, so
        // wildcards and quotes are searched as plain characters and do not break the statement.
        EXPECT_EQ(column(w, "GoodsCode"), c.goods) << c.store << " " << c.code << " " << c.category;
    }
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

// The summary is filtered by warehouse before the drill. This lets the test check that the detail
// takes over the store as well as the period.
TEST_F(StockLedger, SummaryDrillsToTheDetailOfItsRowAndASecondDrillReplacesIt)
{
    auto* w = open<TfrmQryCKTotal>("frmQryCKTotal");
    ASSERT_NE(w, nullptr);
    february(w);
    setText(w, "suiEdtStoreName", "一号仓");
    clickButton(w, "suiBtQuery");
    doubleClickRow(w->dbgReport, rowWith(w->dbgReport, "GoodsCode", "G2"));
    switchTo(w);
    // A second drill while the first detail is open must reuse that window, or replace it, so that
    // only one detail is left.
    doubleClickRow(w->dbgReport, rowWith(w->dbgReport, "GoodsCode", "G1"));
    // Deferred deletions are flushed first. A replaced detail that is still waiting to be deleted
    // would otherwise be counted by openCount.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openCount("frmQryCKDetail"), 1);
    ASSERT_EQ(w->drilledWindows().size(), 1);
    auto* detail = qobject_cast<TfrmQryCKDetail*>(w->drilledWindows().first());
    ASSERT_NE(detail, nullptr);
    // The detail takes over the summary's begin date and warehouse. Its rows then match the G1
    // ledger from the balance test.
    EXPECT_EQ(detail->editText("DBBeginDateTime"), "2024-02-01");
    EXPECT_EQ(qobject_cast<QLineEdit*>(detail->control("suiEdtStoreName"))->text(), "一号仓");
    EXPECT_EQ(column(detail, "OrderNO"), (QStringList{"", "CK01", "CK02", "RK02", "RK03", "RK04"}));
    // Once the detail has taken the handover values, they are cleared. A later window cannot pick
    // them up by mistake.
    EXPECT_TRUE(Ctx.PassedQueryStr.isEmpty());
    EXPECT_TRUE(Ctx.OpenOrderNo.isEmpty());

    // Closing the summary closes the detail it opened.
    QPointer<QWidget> alive(detail);
    switchTo(w);
    trigger(w, "bQuit");
    EXPECT_TRUE(w->isHidden());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!alive || alive->isHidden());
}

TEST_F(StockLedger, EveryStockTableHasItsBranchInTheMovementView)
{
    // The tables of the movement kinds the ledger knows (the lines, or the
    // header where the header's goods move: a finished-goods receipt's
    // product); a kind whose table exists must be a branch of V_CKMovement.
    const char* tables[] = {"CKJHCheckDetail", "CKXSCheckDetail", "CKInitStoreDetail", "CKMoveDetail",
                            "CKOtherInOutDetail", "CKCombineDetail", "CKDepartDetail", "CKLoseDetail",
                            "CKCheckDetail", "SCTakeMaterialDetail", "SCReturnMaterialDetail",
                            "SCInStoreOrder"};
    // The view's SQL text is lowercased so it can be searched for the table names.
    const QString view = Db().scalar("SELECT lower(pg_get_viewdef('v_ckmovement'::regclass))").toString();
    for (const char* t : tables) {
        // to_regclass gives NULL for a table that does not exist, so tables missing from this
        // schema are skipped. Names are lowercased to match PostgreSQL's folding of unquoted
        // names.
        const bool exists = !Db().scalar("SELECT to_regclass(?)::text", {QString::fromLatin1(t).toLower()}).isNull();
        if (exists)
            EXPECT_TRUE(view.contains(QString::fromLatin1(t).toLower())) << t << " has no branch";
    }
}

// A double click on a summary row opens the detail of that row's goods
// alone, by its key: G1's detail holds nothing of G10, whose code contains
// G1. The detail's goods edits show the row, and typing over them lets the
// edits filter again.
TEST_F(StockLedger, TheDetailOfASummaryRowHoldsThatGoodsAlone)
{
    // G10's code starts with "G1". A detail that filtered by code text would pick up RK10's line
    // when drilled from G1.
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag) VALUES ('G10', 'G10', '扳手加长', '把', 0);
        INSERT INTO CKJHCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, Amount, CheckFlag) VALUES
            ('RK10', '2024-02-10', 'S1', 1, 30, 1);
        INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, BuyAmount) VALUES ('RK10', 1, 'G10', 3, 30);
    )");
    booked();
    auto* w = open<TfrmQryCKTotal>("frmQryCKTotal");
    ASSERT_NE(w, nullptr);
    february(w);
    clickButton(w, "suiBtQuery");
    const int row = column(w, "GoodsCode").indexOf("G1");
    ASSERT_GE(row, 0);
    // The row is found by its position in the GoodsCode column, so the row index that is passed to
    // the double click is the dataset's.
    doubleClickRow(w->dbgReport, row);
    ASSERT_EQ(w->drilledWindows().size(), 1);
    auto* detail = qobject_cast<TfrmQryCKDetail*>(w->drilledWindows().first());
    ASSERT_NE(detail, nullptr);
    QStringList goods = column(detail, "GoodsCode");
    goods.removeDuplicates();
    EXPECT_EQ(goods, QStringList{"G1"});
    EXPECT_EQ(detail->editText("suiEdtGoodsCode"), "G1");
    // Queried again as it stands: still the one goods.
    clickButton(detail, "suiBtQuery");
    goods = column(detail, "GoodsCode");
    goods.removeDuplicates();
    EXPECT_EQ(goods, QStringList{"G1"});
    // The code typed over: the edits filter as typed.
    setText(detail, "suiEdtGoodsName", "");
    setText(detail, "suiEdtGoodsCode", "G1");
    clickButton(detail, "suiBtQuery");
    goods = column(detail, "GoodsCode");
    goods.removeDuplicates();
    EXPECT_EQ(goods, (QStringList{"G1", "G10"}));
}

// A double click on a summary without rows opens the detail, empty.
TEST_F(StockLedger, ADoubleClickOnAnEmptySummaryOpensTheEmptyDetail)
{
    auto* w = open<TfrmQryCKTotal>("frmQryCKTotal");
    ASSERT_NE(w, nullptr);
    february(w);
    setText(w, "suiEdtStoreName", "二号仓");
    clickButton(w, "suiBtQuery");
    ASSERT_TRUE(w->dtsReport->active());
    ASSERT_TRUE(w->dtsReport->isEmpty());
    // An empty grid has no row to click. The double click is sent to the middle of the viewport,
    // where no row lies.
    QWidget* grid = w->dbgReport->viewport();
    doubleClick(grid, QPoint(grid->width() / 2, grid->height() / 2));
    // An empty summary still opens a detail, with the same period. The detail has an empty, active
    // dataset and shows no prompt.
    ASSERT_EQ(w->drilledWindows().size(), 1);
    auto* detail = qobject_cast<TfrmQryCKDetail*>(w->drilledWindows().first());
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->isHidden());
    EXPECT_TRUE(detail->dtsReport->active());
    EXPECT_TRUE(detail->dtsReport->isEmpty());
    EXPECT_EQ(detail->editText("DBBeginDateTime"), "2024-02-01");
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

// One audited document of every movement kind for the goods G9 in February
// 2024: each ledger row shows its kind's caption of the build and opens its
// document's window on its number, chosen by the movement's kind, never by
// its caption (a whole check numbered with "PD" still opens the whole check).
TEST_F(StockLedger, EveryMovementKindOpensItsDocumentInBothBuilds)
{
    // One audited document of each kind for G9. The in/out type values 1 and 2, and the InOutFlag
    // values 0 and 1, give the paired kinds that the table below maps, such as JH1 and JH2.
    // 'QPPD92' contains "PD" but sits in CKWholeCheck.
    Db().execScript(R"(
        INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) VALUES
            ('D1', '01', '车间', '0', '01');
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag) VALUES ('G9', 'G9', '台钳', '台', 0);
        INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag) VALUES ('QC09', '2024-02-02', 'S1', 20, 1);
        INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice, CKAmount) VALUES
            ('QC09', 1, 'G9', 'S1', 10, 2, 20);
        INSERT INTO CKJHCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, Amount, CheckFlag) VALUES
            ('RK91', '2024-02-03', 'S1', 1, 10, 1), ('RK92', '2024-02-04', 'S1', 2, 2, 1);
        INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, BuyAmount, CKAmount) VALUES
            ('RK91', 1, 'G9', 5, 10, 10), ('RK92', 1, 'G9', 1, 2, 2);
        INSERT INTO CKXSCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, Amount, CheckFlag) VALUES
            ('CK91', '2024-02-05', 'S1', 1, 6, 1), ('CK92', '2024-02-06', 'S1', 2, 3, 1);
        INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, CKAmount) VALUES
            ('CK91', 1, 'G9', 2, 6, 4), ('CK92', 1, 'G9', 1, 3, 2);
        INSERT INTO CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo, CheckFlag) VALUES ('DB91', '2024-02-07', 'S1', 'S2', 1);
        INSERT INTO CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKAmount) VALUES ('DB91', 1, 'G9', 1, 2);
        INSERT INTO CKOtherInOut (OrderNo, OrderDate, InOutFlag, StoreNo, CheckFlag) VALUES
            ('QT91', '2024-02-08', 0, 'S1', 1), ('QT92', '2024-02-09', 1, 'S1', 1);
        INSERT INTO CKOtherInOutDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKAmount) VALUES
            ('QT91', 1, 'G9', 2, 4), ('QT92', 1, 'G9', 1, 2);
        INSERT INTO CKLose (OrderNo, OrderDate, StoreNo, CheckFlag) VALUES ('BS91', '2024-02-10', 'S1', 1);
        INSERT INTO CKLoseDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKAmount) VALUES ('BS91', 1, 'G9', 1, 2);
        INSERT INTO CKCheck (OrderNo, OrderDate, StoreNo, CheckFlag) VALUES ('PD91', '2024-02-11', 'S1', 1);
        INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKAmount) VALUES
            ('PD91', 1, 'G9', 10, 11, 1, 2);
        INSERT INTO CKWholeCheck (OrderNo, OrderDate, StoreNo, CheckFlag) VALUES ('QPPD92', '2024-02-12', 'S1', 1);
        INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKAmount)
            VALUES ('QPPD92', 1, 'G9', 11, 10, -1, -2);
        INSERT INTO CKCombine (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKAmount, CheckFlag) VALUES
            ('ZZ91', '2024-02-13', 'S1', 'G9', 1, 2, 1);
        INSERT INTO CKCombineDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKAmount) VALUES ('ZZ91', 1, 'G9', 1, 2);
        INSERT INTO CKDepart (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKAmount, CheckFlag) VALUES
            ('CF91', '2024-02-14', 'S1', 'G9', 1, 2, 1);
        INSERT INTO CKDepartDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKAmount) VALUES ('CF91', 1, 'G9', 1, 2);
        INSERT INTO SCTakeMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, CheckFlag) VALUES
            ('LL91', '2024-02-15', 'S1', 'D1', 1);
        INSERT INTO SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKAmount) VALUES ('LL91', 1, 'G9', 2, 4);
        INSERT INTO SCReturnMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, CheckFlag) VALUES
            ('TL91', '2024-02-16', 'S1', 'D1', 1);
        INSERT INTO SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKAmount) VALUES ('TL91', 1, 'G9', 1, 2);
        INSERT INTO SCInStoreOrder (OrderNo, OrderDate, StoreNo, DepartmentNo, GoodsNo, Quantity, CKPrice, CheckFlag) VALUES
            ('SC91', '2024-02-17', 'S1', 'D1', 'G9', 1, 2, 1);
    )");
    booked();
    // Maps each movement kind to the window its document opens in. Every kind must appear here,
    // because the keys are compared with the kinds in XTMoveKind.
    const QMap<QString, QString> windowOf = {
        {"QC", "frmInitStoreGoods"}, {"JH1", "frmCKJHOrder"},    {"JH2", "frmCKJHOrder"},
        {"XS1", "frmCKXSOrder"},     {"XS2", "frmCKXSOrder"},    {"DB1", "frmCKMove"},
        {"DB2", "frmCKMove"},        {"QT1", "frmCKOtherInOut"}, {"QT2", "frmCKOtherInOut"},
        {"BS", "frmCKLose"},         {"PD1", "frmCKCheck"},      {"PD2", "frmCKAllCheck"},
        {"ZZ1", "frmCKCombine"},     {"ZZ2", "frmCKCombine"},    {"CF1", "frmCKDepart"},
        {"CF2", "frmCKDepart"},      {"LL", "frmSCTakeMaterial"}, {"TL", "frmReturnMaterial"},
        {"SC", "frmSCInStoreOrder"},
    };
    // Every kind the ledger knows is in the table above, but the changes of
    // value alone, which open the document that made them, if any
    // (StockBook tests).
    QStringList kinds;
    // The kinds are read in sorted order and compared with the sorted keys of the map. A kind
    // added to XTMoveKind without a window, or a window left for a removed kind, fails here.
    for (DbResult q = Db().select("SELECT MoveKind FROM XTMoveKind WHERE MoveKind NOT IN ('BEGIN', 'CB', 'TJ', 'CS', 'TZ') "
                                  "ORDER BY 1");
         q.next();)
        kinds << q.value(0).toString();
    QStringList tabled = windowOf.keys();
    tabled.sort();
    EXPECT_EQ(kinds, tabled);

    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        Build::setEnglish(english);
        auto* w = open<TfrmQryCKDetail>("frmQryCKDetail");
        ASSERT_NE(w, nullptr);
        february(w);
        setText(w, "suiEdtGoodsCode", "G9");
        clickButton(w, "suiBtQuery");
        ASSERT_TRUE(w->dtsReport->active());
        QStringList seen;
        // The loop starts at row 1 to skip the opening balance row, which has no document to open.
        for (int row = 1; row < w->dtsReport->recordCount(); ++row) {
            // Sets the current record, so that value() reads this row and the drill acts on it.
            w->dtsReport->setRecNo(row);
            const QString kind = w->dtsReport->value("Kind").toString();
            const QString number = w->dtsReport->value("OrderNO").toString();
            const QString type = w->dtsReport->value("Type").toString();
            SCOPED_TRACE((kind + " " + number).toStdString());
            seen << kind;
            // The caption comes from XTMoveKind for the build's language, so the test follows the
            // table instead of fixed strings.
            EXPECT_EQ(type, Db().scalar(english ? "SELECT CaptionE FROM XTMoveKind WHERE MoveKind = ?"
                                                : "SELECT Caption FROM XTMoveKind WHERE MoveKind = ?",
                                        {kind})
                                .toString());
            doubleClickRow(w->dbgReport, row);
            // The document opened by the row before is replaced. Deletions are flushed, so
            // drilledDocument finds only the new one.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            TfrmRootOrder* doc = drilledDocument(w);
            ASSERT_NE(doc, nullptr);
            // The window is chosen by the kind. For QPPD92 that is frmCKAllCheck, even though its
            // number contains "PD".
            EXPECT_EQ(doc->objectName(), windowOf.value(kind));
            EXPECT_EQ(doc->dbOrderNo->text(), number);
            switchTo(w);
        }
        seen.removeDuplicates();
        seen.sort();
        // Every kind in the map must have shown up as a row. A kind missing from the detail's
        // statement fails here.
        EXPECT_EQ(seen, tabled);
        w->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
