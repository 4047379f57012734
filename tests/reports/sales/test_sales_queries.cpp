// The sales queries on February's documents: gross profit reconciles from
// client to goods to lines, document lists show every saved document while
// the analyses count audited ones (returns negative, red copies cancelling),
// slow-moving goods by thresholds, the monthly report against the stock
// ledger, the mobile total's fixed operator, and the cost columns masked
// after a query and after a drill-down.
#include "SalesQueryTest.h"
#include "platform/grid/DBGrid.h"
#include "tests/support/ReadBack.h"
#include "tests/support/WindowDriver.h"
#include <QTemporaryDir>
#include "platform/ui/DateBox.h"
#include <QLineEdit>
#include <QPointer>
#include <numeric>

namespace {
class SalesQueries : public SalesQueryTest { };

double sum(const QList<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }
} // namespace

TEST_F(SalesQueries, GrossProfitOfClientsAddsUpToTheGoodsAndTheirLines)
{
    auto* clients = february("frmQryXSMLClientTotal");
    ASSERT_NE(clients, nullptr);
    // K01: XJ01 (60 at cost 24, 20 at 12), XJ04 and its red copy cancel;
    // K02: XJ02 50 at 20 less the return XJ03 10 at 4. XJ06 is unaudited.
    EXPECT_TRUE(clients->suitbAdd->isVisibleTo(clients));
    EXPECT_EQ(column(clients, "ClientCode"), (QStringList {"K01", "K02"}));
    EXPECT_EQ(numbers(clients, "Amount"), (QList<double> {80, 40}));
    EXPECT_EQ(numbers(clients, "CKAmount"), (QList<double> {36, 16}));
    EXPECT_EQ(numbers(clients, "ProfitAmount"), (QList<double> {44, 24}));

    auto* goods = february<TfrmQryXSMLGoosTotal>("frmQryXSMLGoosTotal");
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(column(goods, "GoodsCode"), (QStringList {"A01", "B01", "C01"}));
    EXPECT_EQ(numbers(goods, "Amount"), (QList<double> {100, 20, 0}));
    EXPECT_EQ(numbers(goods, "ProfitAmount"), (QList<double> {60, 8, 0}));
    for (const char* f : {"Amount", "CKAmount", "ProfitAmount"})
        EXPECT_DOUBLE_EQ(sum(numbers(goods, f)), sum(numbers(clients, f))) << f;
    EXPECT_DOUBLE_EQ(goods->dbgReport->footerValue(goods->dbgReport->findColumn("ProfitAmount")).toDouble(), 68);

    auto* notes = february("frmQryXSMLOrderDetail");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(column(notes, "OrderNo"), (QStringList {"XJ01", "XJ02", "XJ03", "XJ04", "XJ05"}));
    EXPECT_EQ(column(notes, "Type").value(2), "销售退回");
    EXPECT_EQ(numbers(notes, "ProfitAmount"), (QList<double> {44, 30, -6, 15, -15}));

    // No drill-down button, but a double click opens the goods' lines with
    // the total's filters.
    switchTo(goods);
    setText(goods, "suiEdtStoreName", "一号仓");
    clickButton(goods, "suiBtQuery");
    EXPECT_EQ(goods->intViewFormType, 0);
    doubleClickRow(goods->dbgReport, rowWith(goods->dbgReport, "GoodsCode", "A01"));
    auto* lines = drilled(goods, "frmQryXSMLDetail");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(column(lines, "OrderNo"), (QStringList {"XJ01", "XJ02", "XJ03"}));
    EXPECT_EQ(numbers(lines, "Quantity"), (QList<double> {6, 5, -1}));
    EXPECT_EQ(text(lines, "suiEdtStoreName"), "一号仓");
    EXPECT_EQ(text(lines, "dtBeginDate"), "2024-02-01");
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

TEST_F(SalesQueries, DocumentListsShowEverySavedDocumentTheAnalysesOnlyAuditedOnes)
{
    auto* list = february("frmQryCKXSCheckTotal");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(column(list, "OrderNo"), (QStringList {"XJ01", "XJ02", "XJ03", "XJ04", "XJ05", "XJ06"}));
    EXPECT_EQ(column(list, "CheckFlag"), (QStringList {"1", "1", "1", "1", "1", "0"}));
    EXPECT_EQ(column(list, "Type").value(2), "销售退回");
    EXPECT_EQ(numbers(list, "Amount").value(2), -11.7);
    // The total's row opens the note's lines, the client text copied.
    setText(list, "suiEdtClientName", "客户一");
    clickButton(list, "suiBtQuery");
    doubleClickRow(list->dbgReport, rowWith(list->dbgReport, "OrderNo", "XJ01"));
    auto* lines = drilled(list, "frmQryCKXSCheckDetail");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(column(lines, "GoodsCode"), (QStringList {"A01", "B01"}));
    EXPECT_EQ(text(lines, "suiEdtClientName"), "客户一");
    // A line opens its note.
    doubleClickRow(lines->dbgReport, lines->dtsReport->recNo());
    ASSERT_EQ(lines->drilledWindows().size(), 1);
    EXPECT_EQ(lines->drilledWindows().first()->objectName(), "frmCKXSOrder");

    // The client analysis: audited only, keyed by the name with its quote.
    auto* byClient = february("frmQryCKXSClientTotal");
    ASSERT_NE(byClient, nullptr);
    EXPECT_EQ(column(byClient, "ClientName"), (QStringList {"客户一", "O'Brien"}));
    EXPECT_EQ(numbers(byClient, "Quantity"), (QList<double> {7, 4}));
    doubleClickRow(byClient->dbgReport, rowWith(byClient->dbgReport, "ClientCode", "K02"));
    auto* clientLines = drilled(byClient, "frmQryCKXSClientDetail");
    ASSERT_NE(clientLines, nullptr);
    EXPECT_EQ(column(clientLines, "OrderNo"), (QStringList {"XJ02", "XJ03"}));
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();

    // Goods category total on the tree code: 五金 holds A (扳手类) and B.
    auto* types = open("frmQryCKXSGoodsTypeTotal");
    ASSERT_NE(types, nullptr);
    setText(types, "dtBeginDate", "2024-02-01");
    setText(types, "dtEndDate", "2024-02-29");
    pickCategory(types, "suiEdtGoodsTypeName", "frmGoodsType", "T1");
    EXPECT_EQ(types->editText("suiEdtGoodsTypeName"), "五金");
    clickButton(types, "suiBtQuery");
    EXPECT_EQ(column(types, "GoodsTypeCode"), (QStringList {"T1", "T11"}));
    EXPECT_EQ(numbers(types, "Quantity"), (QList<double> {1, 10}));
}

TEST_F(SalesQueries, OrdersExpensesAndReceipts)
{
    // Finish: audited, unreversed order lines with what is still to deliver.
    auto* finish = february("frmQryXSOrderFinish");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(column(finish, "OrderNo"), (QStringList {"XS01", "XS01"}));
    EXPECT_EQ(numbers(finish, "NotOutQty"), (QList<double> {4, 0}));
    auto* returns = february("frmQryXSReOrderFinish");
    ASSERT_NE(returns, nullptr);
    EXPECT_EQ(numbers(returns, "NotOutQty"), QList<double> {1});
    // The order list shows all three saved orders.
    auto* orders = february("frmQryXSOrderTatol");
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(column(orders, "OrderNo"), (QStringList {"XS01", "XS02", "XS03"}));
    EXPECT_EQ(numbers(orders, "OutStoreQty"), (QList<double> {10, 0, 0}));
    doubleClickRow(orders->dbgReport, orders->dtsReport->recNo());
    auto* orderLines = drilled(orders, "frmQryXSOrderDetail");
    ASSERT_NE(orderLines, nullptr);
    EXPECT_EQ(column(orderLines, "GoodsCode"), (QStringList {"A01", "B01"}));

    // Expenses: the bill's two items; the detail's item filter.
    auto* expenses = february("frmQryXSExpenseTotal");
    ASSERT_NE(expenses, nullptr);
    EXPECT_EQ(column(expenses, "OrderNo"), (QStringList {"XF01", "XF02"}));
    EXPECT_EQ(numbers(expenses, "Amount"), (QList<double> {40, 5}));
    setText(expenses, "suiEdtClientName", "O'Brien");
    clickButton(expenses, "suiBtQuery");
    doubleClickRow(expenses->dbgReport, expenses->dtsReport->recNo());
    auto* items = drilled(expenses, "frmQryXSExpenseDetail");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(column(items, "ExpenseName"), (QStringList {"运费", "装卸费"}));
    EXPECT_EQ(text(items, "suiEdtClientName"), "O'Brien");
    setText(items, "suiEdtExpenseName", "装卸");
    clickButton(items, "suiBtQuery");
    EXPECT_EQ(numbers(items, "Amount"), QList<double> {10});

    // Receipts: the lines of a payment, and an advance without lines.
    auto* receipts = february("frmQryXSReceiveDetail");
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(column(receipts, "OrderNo"), (QStringList {"SK01", "SK02"}));
    EXPECT_EQ(column(receipts, "PayOrderNo"), (QStringList {"XJ01", ""}));
    EXPECT_EQ(column(receipts, "PayTypeName"), (QStringList {"应收款", "预收款"}));
    EXPECT_EQ(numbers(receipts, "Amount"), (QList<double> {50, 20}));
    EXPECT_EQ(column(receipts, "AccSubjectName"), (QStringList {"测试帐户", "测试帐户"}));
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

TEST_F(SalesQueries, SlowMovingGoodsByThresholds)
{
    auto* w = open<TfrmQryXSZSTotal>("frmQryXSZSTotal");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(text(w, "dtBeginDate").isEmpty());
    EXPECT_FALSE(w->suitbAdd->isVisibleTo(w));
    EXPECT_TRUE(w->lblExplain->text().isEmpty());
    // A sold 10, B 1 in February (2 more in March), C nothing (its sale was
    // reversed) but stocked, D nothing and no stock.
    struct Case {
        const char* begin;
        const char* end;
        const char* below;
        const char* above;
        QStringList goods;
    } cases[] = {
        {"2024-02-01", "2024-02-29", "2", "0", {"B01", "C01"}},
        {"", "", "2", "0", {"C01"}},
        {"", "", "", "", {"A01", "B01", "C01", "D01"}},
        {"2024-02-01", "2024-02-29", " ", "6", {"A01", "C01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + " " + c.below + " " + c.above);
        setText(w, "dtBeginDate", c.begin);
        setText(w, "dtEndDate", c.end);
        setText(w, "suiEdtOutQuantity", c.below);
        setText(w, "suiEdtQuantity", c.above);
        clickButton(w, "suiBtQuery");
        EXPECT_EQ(column(w, "GoodsCode"), c.goods);
    }
    setText(w, "suiEdtOutQuantity", "2");
    setText(w, "suiEdtQuantity", "0");
    clickButton(w, "suiBtQuery");
    EXPECT_EQ(numbers(w, "OutQuantity"), (QList<double> {1, 0}));
    EXPECT_EQ(numbers(w, "Quantity"), (QList<double> {5, 7}));
    // The store narrows both the sales and the stock; the client the sales.
    setText(w, "suiEdtStoreName", "二号仓");
    clickButton(w, "suiBtQuery");
    EXPECT_EQ(column(w, "GoodsCode"), QStringList {"C01"});
    setText(w, "suiEdtStoreName", "");
    setText(w, "suiEdtClientName", "O'Brien");
    setText(w, "suiEdtOutQuantity", "1");
    clickButton(w, "suiBtQuery");
    EXPECT_EQ(column(w, "GoodsCode"), (QStringList {"B01", "C01"}));

    // A threshold that is no number: the message, the rows stay.
    ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    setText(w, "suiEdtQuantity", "五");
    clickButton(w, "suiBtQuery");
    EXPECT_EQ(prompts->texts(), QStringList {"你输入的不是数字类型,请输入数字！ "});
    EXPECT_EQ(column(w, "GoodsCode"), (QStringList {"B01", "C01"}));
}

// 查询 while a date box holds a text that is no date (typed to its end or
// half typed) is refused with a sentence naming the box, which keeps its
// text and the focus; the rows stay. The first Esc gives the date back and
// the window stays; the next one closes it.
TEST_F(SalesQueries, AQueryWhileADateBoxHoldsNoDateIsRefusedAndTheFirstEscGivesItBack)
{
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        QPointer<TfrmRootReport> w = february("frmQryXSMLClientTotal");
        ASSERT_NE(w, nullptr);
        const QStringList before = column(w, "ClientCode");
        auto* begin = child<DateBox>(w, "dtBeginDate");
        for (const QString typed : {"2024-02-30", "2024-0"}) {
            SCOPED_TRACE(typed.toStdString());
            typeInto(begin, typed);
            prompts->clear();
            ASSERT_TRUE(clickButton(w, "suiBtQuery"));
            EXPECT_EQ(prompts->texts(),
                      QStringList{tx("开始日期：“%1”不是有效的日期，请按 年-月-日 输入，或按 Esc 恢复原来的日期。",
                                     "Begin date: \"%1\" is not a date. Type year-month-day, or press Esc to get the date "
                                     "back.")
                                      .arg(typed)});
            EXPECT_TRUE(begin->hasFocus());
            EXPECT_EQ(begin->findChild<QLineEdit*>()->text(), typed);
            EXPECT_EQ(column(w, "ClientCode"), before);
        }
        screenShot(&area, english ? "query-date-refused-EN" : "query-date-refused-CH");
        prompts->clear();
        pressKey(begin, Qt::Key_Escape);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(begin->text(), "2024-02-01");
        pressKey(begin, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(!w || !w->isVisible()) << "the second Esc closes the window";
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    }
    Build::setEnglish(false);
}

TEST_F(SalesQueries, MonthlyReportOfAnyDayAgreesWithTheStockLedger)
{
    auto* w = open<TfrmQryCKXSMonthTotal>("frmQryCKXSMonthTotal");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DBBeginDateTime->date(), GetServerTime().date());
    EXPECT_EQ(w->DBBeginDateTime->displayFormat(), "yyyy-MM");
    EXPECT_FALSE(w->suitbAdd->isVisibleTo(w));
    EXPECT_TRUE(w->lblExplain->text().isEmpty());
    // The window takes a month (its box shows no day) ...
    typeDate(w->DBBeginDateTime, QDate(2024, 2, 1));
    clickButton(w, "suiBtQuery");
    // ... and any day of the month gives the same rows.
    QStringList first;
    for (const char* day : {"2024-02-01", "2024-02-17", "2024-02-29"}) {
        DataSet month;
        month.open("SELECT * FROM QryCKXSMonthTotal(CAST(? AS timestamp), '', '', '')", {day});
        QStringList rows;
        for (int r = 0; r < month.recordCount(); ++r) {
            QStringList values;
            for (int f = 0; f < month.fieldCount(); ++f)
                values << month.valueAt(r, f).toString();
            rows << values.join(',');
        }
        rows.sort();
        if (first.isEmpty())
            first = rows;
        EXPECT_EQ(rows, first) << day;
    }
    EXPECT_EQ(first.size(), w->dtsReport->recordCount());
    // A: 30 before, 11 delivered at 44, one returned at 4, 10 bought.
    ASSERT_TRUE(clickRowWith(w->dbgReport, "GoodsCode", "A01"));
    EXPECT_EQ(values(w, {"BeQuantity", "SaleQuantity", "SaleCKAmount", "SaleReQuantity", "RealSaleCKAmount", "EnQuantity"}),
              (QList<double> {30, 11, 44, 1, 40, 30}));
    // The red copy cancels C's sale in the month.
    ASSERT_TRUE(clickRowWith(w->dbgReport, "GoodsCode", "C01"));
    EXPECT_EQ(values(w, {"SaleQuantity"}), QList<double> {0});

    // En of every goods = the ledger's End of February = March's Be.
    DbResult ledger = Db().select("SELECT GoodsCode, EndQuantity, EndAmount FROM QryCKTotal(TIMESTAMP "
                                  "'2024-02-01', "
                                  "TIMESTAMP '2024-02-29', '', '', '', '', '', '', '', '', 0, 0)");
    QMap<QString, QPair<double, double>> end;
    while (ledger.next())
        end[ledger.value(0).toString()] = {ledger.value(1).toDouble(), ledger.value(2).toDouble()};
    DbResult march = Db().select("SELECT GoodsCode, BeQuantity, BeAmount FROM "
                                 "QryCKXSMonthTotal(TIMESTAMP '2024-03-09', '', '', '')");
    QMap<QString, QPair<double, double>> next;
    while (march.next())
        next[march.value(0).toString()] = {march.value(1).toDouble(), march.value(2).toDouble()};
    ASSERT_EQ(end.size(), w->dtsReport->recordCount());
    for (int r = 0; r < w->dtsReport->recordCount(); ++r) {
        const QString code = w->dtsReport->valueAt(r, w->dtsReport->fieldIndex("GoodsCode")).toString();
        const QPair<double, double> en {w->dtsReport->valueAt(r, w->dtsReport->fieldIndex("EnQuantity")).toDouble(),
            w->dtsReport->valueAt(r, w->dtsReport->fieldIndex("EnAmount")).toDouble()};
        EXPECT_EQ(en, end.value(code)) << code.toStdString();
        EXPECT_EQ(en, next.value(code)) << code.toStdString();
    }
    // The goods filters: category text (with its sub-categories) and code.
    setText(w, "suiEdtGoodsTypeName", "五金");
    clickButton(w, "suiBtQuery");
    EXPECT_EQ(column(w, "GoodsCode"), (QStringList {"A01", "B01"}));
    setText(w, "suiEdtGoodsCode", " B0 ");
    clickButton(w, "suiBtQuery");
    EXPECT_EQ(column(w, "GoodsCode"), QStringList {"B01"});
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

// The costs of the monthly report and of the gross-profit queries read as
// the money they are, in their cells and totals, in both builds; the
// delivery list keeps the cost view's three decimals in its cells and
// totals them as money.
TEST_F(SalesQueries, CostsReadAsMoneyWhereNoCostViewGivesThemDecimals)
{
    // A cost worked out to more than cents: 5 of A at 4.15308 (the return
    // and the red copy count against the sales).
    Db().exec("UPDATE CKXSCheckDetail SET CKAmount = 20.7654 WHERE OrderNo = 'XJ02'");
    booked();
    auto shown = [](TfrmRootReport* w, const char* key, const char* value, const QStringList& fields) {
        QStringList out;
        const int row = rowWith(w->dbgReport, key, value);
        for (const QString& f : fields) {
            const int c = w->dbgReport->findColumn(f);
            EXPECT_GE(c, 0) << f.toStdString();
            out << (row < 0 || c < 0 ? QString() : w->dbgReport->model()->index(row, c).data().toString());
        }
        return out;
    };
    auto footers = [](TfrmRootReport* w, const QStringList& fields) {
        QStringList out;
        for (const QString& f : fields)
            out << w->dbgReport->footerValue(w->dbgReport->findColumn(f));
        return out;
    };
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "EN" : "CH");
        Build::setEnglish(english);
        auto* month = open<TfrmQryCKXSMonthTotal>("frmQryCKXSMonthTotal");
        ASSERT_NE(month, nullptr);
        typeDate(month->DBBeginDateTime, QDate(2024, 2, 1));
        clickButton(month, "suiBtQuery");
        month->parentWidget()->showMaximized();
        settle();
        screenShot(month, english ? "month costs en" : "month costs zh");
        const QStringList costs{"BeAmount", "SaleCKAmount", "SaleReCKAmount", "RealSaleCKAmount", "EnAmount"};
        EXPECT_EQ(shown(month, "GoodsCode", "A01", costs),
                  QStringList({"120.00", "44.77", "4.00", "40.77", "119.23"}));
        EXPECT_EQ(footers(month, costs), QStringList({"230.00", "56.77", "4.00", "52.77", "217.23"}));
        auto* profit = february("frmQryXSMLDetail");
        ASSERT_NE(profit, nullptr);
        EXPECT_EQ(shown(profit, "OrderNo", "XJ02", {"Amount", "CKAmount", "ProfitAmount"}),
                  QStringList({"50.00", "20.77", "29.23"}));
        EXPECT_EQ(footers(profit, {"CKAmount"}), QStringList({"52.77"}));
        auto* notes = february("frmQryCKXSCheckDetail");
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(shown(notes, "OrderNo", "XJ02", {"CKPrice", "CKAmount"}), QStringList({"4", "20.765"}));
        EXPECT_EQ(footers(notes, {"CKAmount"}), QStringList({"62.77"}));
        area.closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SalesQueries, MobileTotalShowsOnlyThePhonesNotesAndItsDrillDoesNotKeepTheOperator)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "EN" : "CH");
        Build::setEnglish(english);
        if (english)
            Db().exec("UPDATE CKXSCheck SET Operator = 'Mobile User' WHERE OrderNo = "
                      "'XJ02'");
        auto* w = february("frmQryMBSaleTotal");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(column(w, "OrderNo"), QStringList {"XJ02"});
        EXPECT_EQ(w->windowTitle(), tx("手机端销售汇总表", "Sales summery"));
        doubleClickRow(w->dbgReport, w->dtsReport->recNo());
        auto* lines = drilled(w, "frmQryCKXSCheckDetail");
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(column(lines, "OrderNo"), QStringList {"XJ02"});
        EXPECT_FALSE(lines->strQuerystr.contains("operator", Qt::CaseInsensitive));
        // The same note recorded by someone else still shows in the detail.
        Db().exec("UPDATE CKXSCheck SET Operator = '李四' WHERE OrderNo = 'XJ02'");
        trigger(lines, "bOtherB");
        EXPECT_EQ(column(lines, "OrderNo"), QStringList {"XJ02"});
        clickButton(w, "suiBtQuery");
        EXPECT_TRUE(column(w, "OrderNo").isEmpty());
        Db().exec("UPDATE CKXSCheck SET Operator = '手机端用户' WHERE OrderNo = 'XJ02'");
        switchTo(w);
        trigger(w, "bQuit");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SalesQueries, CostIsMaskedAfterOpeningAndAfterADrill)
{
    loginClerk({748, 749, 767});
    auto* total = february("frmQryCKXSCheckTotal");
    ASSERT_NE(total, nullptr);
    ASSERT_FALSE(total->dtsReport->isEmpty());
    EXPECT_EQ(total->dtsReport->fieldByName("CKAmount").displayText(), "******");
    EXPECT_NE(total->dtsReport->fieldByName("Amount").displayText(), "******");
    doubleClickRow(total->dbgReport, total->dtsReport->recNo());
    auto* lines = drilled(total, "frmQryCKXSCheckDetail");
    ASSERT_NE(lines, nullptr);
    ASSERT_FALSE(lines->dtsReport->isEmpty());
    EXPECT_EQ(lines->dtsReport->fieldByName("CKAmount").displayText(), "******");
    EXPECT_EQ(lines->dtsReport->fieldByName("CKPrice").displayText(), "******");
    // Again after the detail's own query and a refresh.
    clickButton(lines, "suiBtQuery");
    trigger(lines, "bOtherB");
    EXPECT_EQ(lines->dtsReport->fieldByName("CKAmount").displayText(), "******");
    auto* mobile = february("frmQryMBSaleTotal");
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->dtsReport->fieldByName("CKAmount").displayText(), "******");
}

TEST_F(SalesQueries, NewGoodsOverTheirWholeHistory)
{
    auto* w = open("frmQryNewGoodsTotal");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(w, "GoodsCode"), QStringList {"A01"});
    EXPECT_EQ(values(w, {"InQuantity", "InAmount", "OutQuantity", "OutAmount", "Quantity", "Amount"}),
              (QList<double> {10, 40, 10, 100, 20, 80}));
    setText(w, "suiEdtGoodsCode", "B");
    clickButton(w, "suiBtQuery");
    EXPECT_TRUE(w->dtsReport->isEmpty());
}

TEST_F(SalesQueries, EnglishBuildShowsItsTypeNamesAndExplanations)
{
    Build::setEnglish(true);
    auto* notes = open("frmQryCKXSCheckDetail");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->lblExplain->text(), "[ Time:This month ]");
    setText(notes, "dtBeginDate", "2024-02-01");
    setText(notes, "dtEndDate", "2024-02-29");
    clickButton(notes, "suiBtQuery");
    EXPECT_EQ(column(notes, "Type").mid(0, 4),
        (QStringList {"Sales deliver", "Sales deliver", "Sales deliver", "Sales return"}));
    auto* receipts = february("frmQryXSReceiveTotal");
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(column(receipts, "PayTypeName"), (QStringList {"Account receivable", "Advance gathering"}));
    const std::pair<const char*, const char*> explanations[] = {
        {"frmQryXSOrderDetail", "[ Time:This month]"},
        {"frmQryXSReOrderDetail", "[ Time:Thise month ]"},
        {"frmQryCKXSClientTotal", "[Time:This month ]"},
        {"frmQryCKXSGoodsDetail", "[Time:This month ]"},
        {"frmQryCKXSStoreTotal", "[Time:This month ]"},
        {"frmQryMBSaleTotal", "【 Time:This Month 】"},
        {"frmQryCKXSGoodsTotal", "[ Time:This month ]"},
    };
    for (const auto& [form, explain] : explanations) {
        auto* w = open(form);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->lblExplain->text(), explain) << form;
    }
    EXPECT_EQ(Db().scalar("SELECT SqCFieldName FROM XTSqlFieldE WHERE DataNo = "
                          "'SQLQryXSGoodsTotal' AND SqFieldName = 'ProfitAmount'")
                  .toString(),
        "Gross Profit");
}

// The gross-profit queries show what goods cost: a clerk without the right
// "CostPriceView" sees their cost columns masked, on screen and in the
// exported file; the administrator sees the figures.
TEST_F(SalesQueries, ProfitQueriesHideTheirCostsFromAClerk)
{
    QTemporaryDir dir;
    const char* forms[] = {"frmQryXSMLClientTotal", "frmQryXSMLGoosTotal", "frmQryXSMLOrderDetail", "frmQryXSMLDetail"};
    for (bool clerk : {false, true}) {
        if (clerk) {
            loginClerk({758, 759, 760, 761});
            // The clerk may export, but not see costs.
            Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) "
                      "SELECT '103', unnest(ARRAY[758, 759, 760, 761]), 6");
        }
        for (const char* form : forms) {
            SCOPED_TRACE(QString("%1 %2").arg(form).arg(clerk ? "clerk" : "administrator").toStdString());
            auto* w = february(form);
            ASSERT_NE(w, nullptr);
            ASSERT_FALSE(w->dtsReport->isEmpty());
            const int col = w->dbgReport->findColumn("CKAmount");
            ASSERT_GE(col, 0);
            const QString shown = w->dbgReport->model()->index(0, col).data().toString();
            EXPECT_EQ(shown == "******", clerk) << shown.toStdString();
            const QString file = dir.filePath(QString("%1-%2").arg(form).arg(clerk));
            prompts->files(file);
            trigger(w, "bExcel");
            const std::vector<readback::Sheet> xl = readback::xlrd({file + ".xls"});
            ASSERT_EQ(xl[0].error, "");
            ASSERT_GE(xl[0].rows.size(), 2u);
            const int x = int(xl[0].rows[0].indexOf(w->dbgReport->column(col).title));
            ASSERT_GE(x, 0);
            EXPECT_EQ(xl[0].rows[1][x] == "******", clerk);
            w->Close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// "高级查询" opens the condition dialog over the window. Closed without a
// condition, it leaves the filter panel as the clerk had it, with what was
// typed there; a condition taken stands instead of the panel.
TEST_F(SalesQueries, ConditionDialogLeavesTheFilterPanelUntilAConditionIsTaken)
{
    auto* w = open<TfrmRootReport>("frmQryXSMLOrderDetail");
    ASSERT_NE(w, nullptr);
    setText(w, "dtBeginDate", "2024-02-01");
    setText(w, "dtEndDate", "2024-02-29");
    bool asked = false;
    onModal("frmFilterCondition", [&](QWidget* d) {
        asked = true;
        pressKeyIn(d, Qt::Key_Escape);
    });
    trigger(w, "bQuery");
    EXPECT_TRUE(asked);
    EXPECT_TRUE(seen(w->pnlSimpleQuery));
    EXPECT_TRUE(seen(w->suiBtQuery));
    EXPECT_EQ(text(w, "dtBeginDate"), "2024-02-01");
    EXPECT_EQ(text(w, "dtEndDate"), "2024-02-29");
    click(w->suiBtQuery);
    EXPECT_EQ(column(w, "OrderNo"), (QStringList {"XJ01", "XJ02", "XJ03", "XJ04", "XJ05"}));
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

// A drill-down's date boxes show the period of the rows it was opened from:
// dates typed into the total since its last query do not travel with it.
TEST_F(SalesQueries, DrilledWindowShowsThePeriodOfItsCondition)
{
    auto* goods = open<TfrmRootReport>("frmQryXSMLGoosTotal");
    ASSERT_NE(goods, nullptr);
    setText(goods, "dtBeginDate", "2024-02-01");
    setText(goods, "dtEndDate", "2024-02-29");
    click(goods->suiBtQuery);
    ASSERT_EQ(column(goods, "GoodsCode").value(0), "A01");
    setText(goods, "dtBeginDate", "2024-01-01"); // typed, not yet queried
    doubleClickRow(goods->dbgReport, 0);
    auto* lines = drilled(goods, "frmQryXSMLDetail");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(text(lines, "dtBeginDate"), "2024-02-01");
    EXPECT_EQ(text(lines, "dtEndDate"), "2024-02-29");
    EXPECT_TRUE(column(lines, "OrderNo").contains("XJ01"));
}
