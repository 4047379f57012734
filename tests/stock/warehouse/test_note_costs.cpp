// Stock and cost under the receipts and deliveries that real workstations
// post: four of them auditing notes of one goods at once, receipts taken
// back after sales, and an un-audit right after its audit.
#include "core/documents/DocumentKinds.h"
#include "tests/stock/warehouse/StockNoteTest.h"
#include "tests/support/PostingTable.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/Workstations.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <vector>

namespace {

struct NoteLine {
    double qty, price;
};

// A stored, unaudited note of G1 in S1 (a fixture, as another workstation
// would have saved it); its number.
QString storeNote(bool sales, int type, const std::vector<NoteLine>& lines)
{
    static int serial = 0;
    const QString no = QStringLiteral("%1%2").arg(sales ? "TX" : "TJ").arg(++serial, 5, 10, QLatin1Char('0'));
    std::vector<StoredLine> stored;
    for (const NoteLine& l : lines)
        stored.push_back({"G1", l.qty, l.price});
    StoreStockNote(no, sales, type, sales ? "C1" : "P1", "S1", stored);
    return no;
}

QString cost() { return Db().scalar("SELECT CAST(CostPrice AS text) FROM JBGoods WHERE GoodsNo = 'G1'").toString(); }

} // namespace

// Four workstations, each with its own session, audit receipts and
// deliveries of one goods, two lines each, all at once: every audit posts,
// none is chosen as a deadlock victim, and the stock and books add up.
TEST_F(StockNoteTest, FourWorkstationsAuditingOneGoodsQueueInsteadOfDeadlocking)
{
    Db().exec("UPDATE CKCurrStore SET Quantity = 1000, Amount = 2000 WHERE GoodsNo = 'G1'");
    constexpr int kStations = 4, kRounds = 12;
    const QDateTime day = QDateTime::currentDateTime();
    std::vector<std::vector<StationStep>> stations(kStations);
    for (int s = 0; s < kStations; ++s)
        for (int r = 0; r < kRounds; ++r) {
            // Half the stations start with a receipt, half with a delivery.
            const bool deliveryFirst = (s + r) % 2 == 1;
            for (bool sales : {deliveryFirst, !deliveryFirst}) {
                const QString table = sales ? "CKXSCheck" : "CKJHCheck";
                const QString no = sales ? storeNote(true, 1, {{1, 8}, {2, 8}}) : storeNote(false, 1, {{3, 5}, {2, 4}});
                stations[s].push_back({no, [table, no, day] { DocumentKinds::audit(table, no, "李四", day); }});
            }
        }
    const auto gaps = BooksGaps(Db());
    const StationsOutcome out = RunStations(dbName, stations);
    EXPECT_TRUE(out.failures.isEmpty()) << out.failures.join('\n').toStdString();
    EXPECT_EQ(out.deadlocks, 0) << "audits met in a deadlock";
    EXPECT_EQ(num("SELECT count(*) FROM CKJHCheck WHERE CheckFlag = 1") +
                  num("SELECT count(*) FROM CKXSCheck WHERE CheckFlag = 1"),
              kStations * kRounds * 2);
    EXPECT_DOUBLE_EQ(num("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = 'S1'"),
                     1000 + kStations * kRounds * (5 - 3));
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

// A receipt taken back after part of the goods was sold, or a purchase
// return dearer than what is left: what is left keeps a cost of zero or
// more (never the negative value the average worked backwards gives), and
// the books still add up.
TEST_F(StockNoteTest, ReceiptsTakenBackAfterSalesLeaveNoNegativeCost)
{
    // R a receipt, P a purchase return, D a delivery (each audited), U the
    // first note un-audited, X the first note reversed.
    struct Step {
        char what;
        NoteLine line;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        double stock;     // of G1 after all
        const char* cost; // of G1 after all
    };
    // G1 starts with 20 at 2.
    const Case cases[] = {
        {"10 at 5 received, 15 sold, the receipt reversed", {{'R', {10, 5}}, {'D', {15, 8}}, {'X', {}}}, 5, "3.000000"},
        {"10 at 5 received, 15 sold, the receipt un-audited", {{'R', {10, 5}}, {'D', {15, 8}}, {'U', {}}}, 5,
         "3.000000"},
        {"10 at 5 received, 30 sold, the receipt un-audited", {{'R', {10, 5}}, {'D', {30, 8}}, {'U', {}}}, -10,
         "3.000000"},
        {"18 sold, 1 returned to the supplier at 9", {{'D', {18, 8}}, {'P', {1, 9}}}, 1, "2.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ctx.MinusStorage = c.stock < 0;
        Db().exec("UPDATE JBGoods SET CostPrice = 2 WHERE GoodsNo = 'G1'");
        Db().exec("UPDATE CKCurrStore SET Quantity = 20, CostPrice = 2, Amount = 40 WHERE GoodsNo = 'G1'");
        const auto gaps = BooksGaps(Db());
        QString first; // the first note, taken back later in its own window
        for (const Step& s : c.steps) {
            const bool back = s.what == 'U' || s.what == 'X';
            TfrmStockNote* w = s.what == 'D' ? static_cast<TfrmStockNote*>(open<TfrmCKXSOrder>())
                                             : static_cast<TfrmStockNote*>(open<TfrmCKJHOrder>());
            if (!back) {
                const QString no = storeNote(s.what == 'D', s.what == 'P' ? 2 : 1, {s.line});
                if (first.isEmpty())
                    first = no;
                show(w, no);
                trigger(w, "bCheck");
            } else {
                show(w, first);
                if (s.what == 'U') {
                    trigger(w, "bUnCheck");
                } else {
                    // Reversal is in the header's menu only.
                    prompts->answer(prompt::Answer::Yes);
                    contextMenu(w->pnlMain, "冲红", w->lblTitle->geometry().center());
                }
            }
            pressKeyIn(w, Qt::Key_Escape);
        }
        QStringList refusals; // the reversal's own question aside
        for (const prompt::Message& m : prompts->messages)
            if (m.icon != prompt::Icon::Question)
                refusals << m.text;
        EXPECT_EQ(refusals, QStringList());
        EXPECT_DOUBLE_EQ(num("SELECT sum(Quantity) FROM CKCurrStore WHERE GoodsNo = 'G1'"), c.stock);
        EXPECT_EQ(cost(), c.cost);
        EXPECT_EQ(num("SELECT count(*) FROM CKCurrStore WHERE CostPrice < 0 OR (Amount < 0 AND Quantity > 0)"), 0);
        EXPECT_EQ(BooksGaps(Db()), gaps);
        prompts->clear();
    }
}

// An audit and its un-audit with nothing in between put the cost back as it
// was, to the last place, however awkward the quantities and prices; with a
// movement in between the cost is worked backwards instead.
TEST_F(StockNoteTest, UnAuditRightAfterItsAuditPutsTheCostBackExactly)
{
    struct Case {
        const char* what;
        double stock;
        const char* startCost;
        bool purchaseReturn;
        std::vector<NoteLine> lines;
        double between;      // a delivery of this many between audit and un-audit
        const char* after;   // the cost after the un-audit
    };
    const Case cases[] = {
        {"1 at 2, 99,999 received at 3.3333", 1, "2.000000", false, {{99999, 3.3333}}, 0, "2.000000"},
        {"7 at 1.234567, awkward receipt over two lines", 7, "1.234567", false, {{3.3333, 1.1}, {0.6667, 7.77}}, 0,
         "1.234567"},
        {"nothing held at 0.5, received at 9.87654", 0, "0.500000", false, {{3, 9.87654}}, 0, "0.500000"},
        {"a return at 3.3333 out of 100,000 at 3.333287", 100000, "3.333287", true, {{99999, 3.3333}}, 0,
         "3.333287"},
        {"1 sold in between: worked backwards", 3, "2.000000", false, {{99999, 3.3333}}, 1, "1.333280"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().exec("UPDATE JBGoods SET CostPrice = CAST(? AS numeric) WHERE GoodsNo = 'G1'", {c.startCost});
        Db().exec("UPDATE CKCurrStore SET Quantity = ?, CostPrice = CAST(? AS numeric), "
                  "Amount = round(? * CAST(? AS numeric), 4) WHERE GoodsNo = 'G1'",
                  {c.stock, c.startCost, c.stock, c.startCost});
        auto* w = open<TfrmCKJHOrder>();
        show(w, storeNote(false, c.purchaseReturn ? 2 : 1, c.lines));
        trigger(w, "bCheck");
        if (c.between > 0) {
            auto* delivery = open<TfrmCKXSOrder>();
            show(delivery, storeNote(true, 1, {{c.between, 8}}));
            trigger(delivery, "bCheck");
            pressKeyIn(delivery, Qt::Key_Escape);
        }
        trigger(w, "bUnCheck");
        EXPECT_EQ(lastShown(), QString());
        EXPECT_EQ(cost(), c.after);
        EXPECT_EQ(Db().scalar("SELECT CAST(CostPrice AS text) FROM CKCurrStore WHERE GoodsNo = 'G1'").toString(), c.after);
        pressKeyIn(w, Qt::Key_Escape);
        prompts->clear();
    }
}
