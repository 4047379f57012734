// Supplier arrears and client dunning under serial numbers that begin with
// the organisation code: the open rest of each document, the days filter
// and the drill routed by the row's table; the price analyses of both
// sides against lines of several prices, a reversed note and a return.
#include "LedgerTest.h"
#include <QDate>

namespace {
class ArrearsAndPrices : public LedgerTest {
protected:
    // Documents of the side dated days ago.
    void arrears(bool sales)
    {
        const QString note = sales ? "CKXSCheck" : "CKJHCheck";
        const QString bill = sales ? "XSExpense" : "JHExpense";
        const QString partner = sales ? "ClientNo" : "SupplierNo";
        const QString who = sales ? "K1" : "P1";
        // Each entry is one note of the side's partner. The test expects only two of the seven in
        // the list: 11110001, with 500 - 190 - 10 = 300 open, and the type-2 note 11110002, shown
        // as -60. 11110005 and 11110009 have nothing open. 11110006 and its red copy 11110007 are
        // left out. 11110008 is unaudited.
        const struct {
            const char* no;
            int daysAgo, type;
            double amount, paid, adjust;
            int collate, check, red, hasRed;
        } notes[] = {
            {"11110001", 10, 1, 500, 190, 10, 0, 1, 0, 0}, {"11110002", 2, 2, 60, 0, 0, 0, 1, 0, 0},
            {"11110005", 3, 1, 100, 100, 0, 1, 1, 0, 0},   {"11110006", 3, 1, 80, 0, 0, 0, 1, 0, 1},
            {"11110007", 3, 1, -80, 0, 0, 0, 1, 1, 0},     {"11110008", 3, 1, 90, 0, 0, 0, 0, 0, 0},
            {"11110009", 4, 1, 70, 70, 0, 0, 1, 0, 0},
        };
        // current_date - CAST(? AS integer) dates each note daysAgo before today, so the Days
        // column reads back the same numbers on any day the test runs.
        for (const auto& n : notes)
            Db().exec(QString("INSERT INTO %1 (OrderNo, OrderDate, %2, StoreNo, InOutTypeNo, Amount, PayAmount, "
                              "AdjustAmount, CollateType, CheckFlag, RedFlag, HasRed) VALUES (?, current_date - CAST(? AS integer), ?, "
                              "'K1', ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(note, partner),
                      {n.no, n.daysAgo, who, n.type, n.amount, n.paid, n.adjust, n.collate, n.check, n.red, n.hasRed});
        // The bill that raises the balance is the partner's advance for a
        // supplier and ours for a client.
        const QString raises = sales ? "我方垫付" : "对方垫付";
        const QString lowers = sales ? "对方垫付" : "我方垫付";
        // Of the three bills, the test expects the raising one (20 days, 40) and the lowering one
        // (1 day, shown as -30) in the list. The 自营费用 bill 11110010 is expected to be absent.
        Db().exec(QString("INSERT INTO %1 (OrderNo, OrderDate, %2, ExpenseType, Amount, CheckFlag) VALUES "
                          "('11110003', current_date - 20, ?, ?, 40, 1), ('11110004', current_date - 1, ?, ?, 30, 1), "
                          "('11110010', current_date - 1, ?, '自营费用', 50, 1)")
                      .arg(bill, partner),
                  {who, raises, who, lowers, who});
    }
};
} // namespace

TEST_F(ArrearsAndPrices, ArrearsListOpenRestsFilterByDaysAndOpenByTable)
{
    // Both sides run in one test. The supplier documents stay in their own tables when the
    // client's documents are added.
    for (const bool sales : {false, true}) {
        SCOPED_TRACE(sales ? "dunning" : "arrears");
        arrears(sales);
        auto* w = open(sales ? "frmQryClientTotal" : "frmQrySupplierTotal");
        ASSERT_NE(w, nullptr);
        const QDate today = QDate::currentDate();
        // A 60-day window takes in every seeded document; the oldest is 20 days old.
        setText(w, "dtBeginDate", today.addDays(-60).toString("yyyy-MM-dd"));
        setText(w, "dtEndDate", today.toString("yyyy-MM-dd"));
        clickButton(w, "suiBtQuery");
        ASSERT_TRUE(w->dtsReport->active());
        // Rows are expected oldest first: 20, 10, 2 and 1 days.
        EXPECT_EQ(column(w, "OrderNo"), (QStringList{"11110003", "11110001", "11110002", "11110004"}));
        // This is the open-rest column: 300 is 500 less 190 paid and 10 adjusted. The Amount
        // column below keeps the document's full signed value.
        EXPECT_EQ(numbers(w, sales ? "QKAmount" : "FKAmount"), (QList<double>{40, 300, -60, -30}));
        EXPECT_EQ(numbers(w, "Amount"), (QList<double>{40, 500, -60, -30}));
        EXPECT_EQ(numbers(w, "Days"), (QList<double>{20, 10, 2, 1}));
        EXPECT_EQ(column(w, "Type").value(1), sales ? "销售出货" : "进货收货");

        // A days value of 5 keeps the rows 20 and 10 days old and drops those 2 and 1 days old.
        setText(w, "suiEdtDays", "5");
        clickButton(w, "suiBtQuery");
        EXPECT_EQ(column(w, "OrderNo"), (QStringList{"11110003", "11110001"}));
        // A non-numeric days value raises a prompt and leaves the previous result in place.
        setText(w, "suiEdtDays", "x");
        clickButton(w, "suiBtQuery");
        EXPECT_FALSE(prompts->texts().isEmpty()); // numbers only
        EXPECT_EQ(column(w, "OrderNo"), (QStringList{"11110003", "11110001"}));
        // Cleared so that the check after the drills sees only the prompts the drills raise.
        prompts->clear();
        setText(w, "suiEdtDays", "");

        // Every number starts "11": the row's table chooses the window.
        const std::pair<const char*, const char*> drills[] = {
            {"11110001", sales ? "frmCKXSOrder" : "frmCKJHOrder"}, {"11110003", sales ? "frmXSExpense" : "frmJHExpense"}};
        for (const auto& [no, form] : drills) {
            // The assert stops this case if the number is not in the grid, before anything is
            // double-clicked.
            const int row = rowWith(w->dbgReport, "OrderNo", no);
            ASSERT_GE(row, 0);
            doubleClickRow(w->dbgReport, row);
            // Exactly one window of the expected form must be open after each drill.
            EXPECT_EQ(openCount(form), 1) << no;
        }
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        // Closing every subwindow and flushing the deferred deletes starts the next side with no
        // windows open, so openCount again counts from zero.
        area.closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ArrearsAndPrices, PriceAnalysisOfAuditedUnreversedReceiptsAndDeliveries)
{
    // G2 gets no lines, so the name search for 螺丝 below must return nothing.
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) VALUES ('G1', 'G1', '扳手', '把'), ('G2', 'G2', '螺丝', '个');
    )");
    // Of the eight lines, only J1, J2 and J3 are expected to count. J4 and its red copy J5 are
    // left out, J6 has type 2, J7 is unaudited and J8 falls in April.
    for (const bool sales : {false, true}) {
        SCOPED_TRACE(sales ? "sales" : "purchase");
        const QString note = sales ? "CKXSCheck" : "CKJHCheck";
        const QString partner = sales ? "ClientNo" : "SupplierNo";
        const QString net = sales ? "SaleAmount" : "BuyAmount";
        const struct {
            const char* no;
            const char* day;
            const char* who;
            int type, check, red, hasRed;
            double quantity, amount;
        } lines[] = {
            {"J1", "2024-03-01", "1", 1, 1, 0, 0, 10, 80},     {"J2", "2024-03-05", "2", 1, 1, 0, 0, 30, 300},
            {"J3", "2024-03-09", "1", 1, 1, 0, 0, 10, 90},     {"J4", "2024-03-10", "2", 1, 1, 0, 1, 100, 10000},
            {"J5", "2024-03-10", "2", 1, 1, 1, 0, -100, -10000}, {"J6", "2024-03-11", "2", 2, 1, 0, 0, 5, 100},
            {"J7", "2024-03-12", "2", 1, 0, 0, 0, 1, 1},        {"J8", "2024-04-01", "2", 1, 1, 0, 0, 1, 1},
        };
        for (const auto& l : lines) {
            // The sales side's numbers carry an X prefix, for example XJ1.
            const QString no = QString(sales ? "X" : "") + l.no;
            Db().exec(QString("INSERT INTO %1 (OrderNo, OrderDate, %2, StoreNo, InOutTypeNo, Amount, CheckFlag, RedFlag, "
                              "HasRed) VALUES (?, CAST(? AS timestamp), ?, 'K1', ?, ?, ?, ?, ?)")
                          .arg(note, partner),
                      {no, l.day, QString(sales ? "K" : "P") + l.who, l.type, l.amount, l.check, l.red, l.hasRed});
            // Each note gets one line of G1 whose net column (BuyAmount or SaleAmount) holds the
            // line amount. The line's price is therefore amount / quantity.
            Db().exec(QString("INSERT INTO %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, %2) VALUES (?, 1, 'G1', ?, ?)")
                          .arg(note, net),
                      {no, l.quantity, l.amount});
        }
        auto* w = open(sales ? "frmQryCKXSCheckAlas" : "frmQryCKJHCheckAlas");
        ASSERT_NE(w, nullptr);
        period(w, "2024-03-01", "2024-03-31");
        // The spaces around the code are expected to be trimmed before matching.
        setText(w, "suiEdtGoodsCode", " G1 ");
        clickButton(w, "suiBtQuery");
        ASSERT_EQ(column(w, "GoodsCode"), QStringList{"G1"});
        DataSet& d = *w->dtsReport;
        // The lines J1 (10 for 80), J2 (30 for 300) and J3 (10 for 90) give prices 8, 10 and 9.
        // That makes Quantity 50, Amount 470 and an average of 470 / 50 = 9.4. J3 is the last
        // line, so LastPrice is 9.
        const std::pair<const char*, double> expected[] = {{"Times", 3},    {"Quantity", 50}, {"Amount", 470},
                                                           {"MinPrice", 8}, {"MaxPrice", 10}, {"AvgPrice", 9.4},
                                                           {"LastPrice", 9}};
        for (const auto& [field, value] : expected)
            EXPECT_DOUBLE_EQ(d.value(field).toDouble(), value) << field;
        // There is one row per goods even though J2 belongs to partner 2. The name expected is
        // partner 1's, the owner of J3, the last line counted.
        EXPECT_EQ(d.value(sales ? "ClientName" : "SupplierName").toString(), sales ? "一号客户" : "一号供应商");
        EXPECT_EQ(d.value("LastDate").toDate(), QDate(2024, 3, 9));

        // By part of the name; a goods without receipts is not listed.
        setText(w, "suiEdtGoodsCode", "");
        // Part of the goods name is enough to match.
        setText(w, "suiEdtGoodsName", "扳");
        clickButton(w, "suiBtQuery");
        EXPECT_EQ(column(w, "GoodsCode"), QStringList{"G1"});
        setText(w, "suiEdtGoodsName", "螺丝");
        clickButton(w, "suiBtQuery");
        EXPECT_EQ(column(w, "GoodsCode"), QStringList{});
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    }
}
