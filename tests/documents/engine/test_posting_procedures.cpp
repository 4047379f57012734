// The stored procedures of stock, cost and order progress, called directly
// on the server as the posting services call them; the concurrency cases
// use a second session on the same account set.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/TestServer.h"
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <optional>
#include <thread>

namespace {

// Both goods start at cost 0, and the later checks rely on G2 staying there. Two warehouses, S1
// and S2, let a test see that a movement stays in its own warehouse.
const char* kPostingBooks = R"(
    INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) VALUES ('G1', 'G1', '锤子', 0), ('G2', 'G2', '钉子', 0);
    INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', 'S1', '总仓'), ('S2', 'S2', '分仓');
    INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', 'P1', '甲供应商');
    INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', 'C1', '甲客户');
)";

// msg is 0, or 1 when the movement would take the stock below zero. Under negInFlag 1 such a
// movement is refused and the stock is left as it was; under 0 it is made anyway. qty is the stock
// after the call, for example 3 − 4 = −1 when the movement is allowed.
struct Moved {
    int msg;
    double qty;
};

// The argument order is goods, warehouse, quantity, negInFlag, inOutFlag. inOutFlag 0 is a receipt
// and 1 a delivery. A negative quantity reverses the direction.
Moved inOut(Connection& c, const QString& goods, const QVariant& store, double quantity, int negInFlag, int inOutFlag)
{
    DbResult r = c.select("SELECT ReturnMsg, ReturnQty FROM P_InOutCurrStock(?, ?, ?, ?, ?)",
                          {goods, store, quantity, negInFlag, inOutFlag});
    EXPECT_TRUE(r.next());
    return {r.value(0).toInt(), r.value(1).toDouble()};
}

// Moves JBGoods' cost and the cost and amount of each of the goods' stock rows; the stock
// quantities are left as they are.
void updateCost(Connection& c, const QString& goods, double quantity, double price, int inOutFlag)
{
    c.exec("SELECT P_UpdateCostPrice(?, ?, ?, ?)", {goods, quantity, price, inOutFlag});
}

// addFlag 0 adds the quantity to the line's progress and 1 takes it back. jxFlag picks the
// document kind listed in kProgressKinds.
void progress(Connection& c, const QString& orderNo, int serialNo, double quantity, int addFlag, int jxFlag)
{
    c.exec("SELECT P_UpdateJXOrderFinishi(?, ?, ?, ?, ?)", {orderNo, serialNo, quantity, addFlag, jxFlag});
}

// The stock of G1 in S1; nullopt while there is no row.
std::optional<double> stock(const char* goods = "G1", const char* store = "S1")
{
    // The scalar comes back null when no row matches.
    QVariant v = Db().scalar("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = ? AND StoreNo = ?",
                             {QString::fromLatin1(goods), QString::fromLatin1(store)});
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Amount is written as quantity × cost, so each row starts consistent: for example 10 at 2 gives
// 20.
void setStock(const char* goods, const char* store, double quantity, double cost)
{
    Db().exec("INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES (?, ?, ?, ?, ?)",
              {QString::fromLatin1(store), QString::fromLatin1(goods), quantity, cost, quantity * cost});
}

// The SQLSTATE a statement raised; empty when it ran.
QString stateOf(const std::function<void()>& run)
{
    // Only DbError is caught, so any other exception still fails the test.
    try {
        run();
    } catch (const DbError& e) {
        return e.sqlState();
    }
    return {};
}

// Waits until the session pid waits for a lock; false after 10 s.
bool blockedOnLock(int pid)
{
    // Polls pg_stat_activity every 20 ms and returns as soon as the session's wait_event_type is
    // Lock.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        if (Db().scalar("SELECT wait_event_type = 'Lock' FROM pg_stat_activity WHERE pid = ?", {pid}).toBool())
            return true;
        QThread::msleep(20);
    }
    return false;
}

class PostingProceduresTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        // The books are written after the base set-up, on the Db() connection the tests use.
        AccountSetTest::SetUp();
        Db().execScript(kPostingBooks);
    }

    // With this session's transaction open: a second workstation runs its
    // own transaction, which must wait for this one; then this one commits.
    // False when the second did not wait.
    bool secondWaitsForFirst(const std::function<void(Connection&)>& theirs)
    {
        // A separate session on the same database, so its transaction can be blocked by this one's
        // locks.
        Connection second("other");
        EXPECT_TRUE(second.open(testserver::params(dbName)));
        QString failed;
        // A DbError is stored rather than thrown, because an exception escaping a std::thread
        // calls std::terminate.
        std::thread t([&] {
            try {
                Transaction tr(second);
                theirs(second);
                tr.commit();
            } catch (const DbError& e) {
                failed = e.message();
            }
        });
        // This check must come before the commit: once this transaction commits, the second one no
        // longer waits and would never be seen blocked.
        const bool waited = blockedOnLock(second.backendPid());
        Db().commit();
        t.join();
        // Besides waiting, the second transaction must have gone through once the first committed.
        EXPECT_EQ(failed, QString());
        return waited;
    }
};

} // namespace

TEST_F(PostingProceduresTest, StockMovesOrIsRefusedByItsFlags)
{
    struct Case {
        const char* what;
        std::optional<double> before; // nullopt: no row yet
        double quantity;
        int negInFlag, inOutFlag;
        int msg;
        double returned, after;
    };
    // Each case starts from no row, or a row at cost 2. In "a red receipt lowers and is refused",
    // 3 + (−4) would give −1. Under negInFlag 1 that gives msg 1 and the stock stays 3. "receipt
    // into negative stock never refused" shows that only a drop below zero is refused: −5 + 2 = −3
    // answers 0.
    const Case cases[] = {
        {"first receipt creates the row", std::nullopt, 5, 1, 0, 0, 5, 5},
        {"first delivery refused on an empty row", std::nullopt, 2, 1, 1, 1, 0, 0},
        {"first delivery allowed below zero", std::nullopt, 2, 0, 1, 1, -2, -2},
        {"delivery down to zero", 3, 3, 1, 1, 0, 0, 0},
        {"delivery below zero refused", 3, 4, 1, 1, 1, 3, 3},
        {"delivery below zero allowed", 3, 4, 0, 1, 1, -1, -1},
        {"receipt into negative stock never refused", -5, 2, 1, 0, 0, -3, -3},
        {"a red receipt lowers and is refused", 3, -4, 1, 0, 1, 3, 3},
        {"a red delivery raises", 3, -2, 1, 1, 0, 5, 5},
        {"fractions", 1.25, 0.5, 1, 1, 0, 0.75, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty stock table.
        Db().exec("DELETE FROM CKCurrStore");
        if (c.before)
            setStock("G1", "S1", *c.before, 2);
        const Moved m = inOut(Db(), "G1", "S1", c.quantity, c.negInFlag, c.inOutFlag);
        EXPECT_EQ(m.msg, c.msg);
        EXPECT_DOUBLE_EQ(m.qty, c.returned);
        ASSERT_TRUE(stock().has_value());
        EXPECT_DOUBLE_EQ(*stock(), c.after);
        // A movement in S1 must not create a row in S2.
        EXPECT_FALSE(stock("G1", "S2").has_value()) << "another warehouse moved";
    }
}

TEST_F(PostingProceduresTest, TheStockRowKeepsItsAmountAtTheCostPrice)
{
    Db().exec("UPDATE JBGoods SET CostPrice = 2.5 WHERE GoodsNo = 'G1'");
    // A new row takes the goods' cost 2.5, so 4 received gives an amount of 10. Delivering 1 then
    // leaves 3 × 2.5 = 7.5.
    inOut(Db(), "G1", "S1", 4, 1, 0); // a new row takes the goods' cost
    EXPECT_DOUBLE_EQ(Db().scalar("SELECT CostPrice FROM CKCurrStore WHERE GoodsNo = 'G1'").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(Db().scalar("SELECT Amount FROM CKCurrStore WHERE GoodsNo = 'G1'").toDouble(), 10);
    inOut(Db(), "G1", "S1", 1, 1, 1);
    EXPECT_DOUBLE_EQ(Db().scalar("SELECT Amount FROM CKCurrStore WHERE GoodsNo = 'G1'").toDouble(), 7.5);
}

TEST_F(PostingProceduresTest, AMovementWithoutWarehouseOrWithABadFlagRaises)
{
    struct Case {
        const char* what;
        QVariant goods, store;
        int negInFlag, inOutFlag;
        const char* state;
    };
    // HV001 is an empty or null warehouse or goods, HV002 an unknown goods, and HV003 a flag other
    // than 0 or 1.
    const Case cases[] = {
        {"empty warehouse", "G1", "", 1, 1, "HV001"},
        {"no warehouse", "G1", QVariant(), 0, 0, "HV001"},
        {"empty goods", "", "S1", 0, 0, "HV001"},
        {"unknown goods", "NOPE", "S1", 0, 0, "HV002"},
        {"direction 2", "G1", "S1", 0, 2, "HV003"},
        {"negative-stock flag 2", "G1", "S1", 2, 1, "HV003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stateOf([&] {
                      Db().select("SELECT * FROM P_InOutCurrStock(?, ?, 1, ?, ?)",
                                  {c.goods, c.store, c.negInFlag, c.inOutFlag});
                  }),
                  c.state);
    }
    // None of the raising calls may leave a stock row behind.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKCurrStore").toInt(), 0);
}

TEST_F(PostingProceduresTest, OfTwoWorkstationsTakingTheLastUnitOneIsRefused)
{
    // One unit in stock. The first session delivers it inside its open transaction. The second
    // session's delivery must wait on that lock and then read 0, so it is refused with msg 1 and
    // qty 0 instead of both sessions taking the same unit.
    setStock("G1", "S1", 1, 2);
    Db().begin();
    EXPECT_EQ(inOut(Db(), "G1", "S1", 1, 1, 1).msg, 0);
    Moved theirs{-1, -1};
    EXPECT_TRUE(secondWaitsForFirst([&](Connection& c) { theirs = inOut(c, "G1", "S1", 1, 1, 1); }))
        << "the second delivery read the stock without waiting";
    EXPECT_EQ(theirs.msg, 1);
    EXPECT_DOUBLE_EQ(theirs.qty, 0);
    EXPECT_DOUBLE_EQ(*stock(), 0);
}

TEST_F(PostingProceduresTest, TwoFirstReceiptsOfOneGoodsAddUp)
{
    // With no row yet, the second first receipt must wait for the first one's new row and then add
    // to it: 5 + 3 = 8 in a single row.
    Db().begin();
    inOut(Db(), "G1", "S1", 5, 1, 0);
    Moved theirs{-1, -1};
    EXPECT_TRUE(secondWaitsForFirst([&](Connection& c) { theirs = inOut(c, "G1", "S1", 3, 1, 0); }));
    EXPECT_EQ(theirs.msg, 0);
    EXPECT_DOUBLE_EQ(theirs.qty, 8);
    EXPECT_DOUBLE_EQ(*stock(), 8);
}

TEST_F(PostingProceduresTest, CostIsTheMovingAverageOverTheStockOfEveryWarehouse)
{
    struct Case {
        const char* what;
        double cost;     // the goods' cost before
        double s1, s2;   // stock in S1 and S2 before (0 0: no rows)
        double quantity, price;
        int inOutFlag;
        double expected;
    };
    // The cost is the value held over every warehouse divided by the quantity held. For "10 at 3,
    // 10 in at 5": (30 + 50) / 20 = 4. For "out at another price": (40 − 10) / 5 = 6. For "a
    // third": (2 + 2) / 3. The cost stays unchanged when the stock or the value left is zero or
    // below. For example, "out dearer" leaves 30 − 40 = −10, and "reversed after sales" leaves 45
    // − 50 = −5.
    const Case cases[] = {
        {"nothing held: the price", 0, 0, 0, 10, 5, 0, 5},
        {"10 at 3, 10 in at 5", 3, 10, 0, 10, 5, 0, 4},
        {"spread over two warehouses", 3, 4, 6, 10, 5, 0, 4},
        {"a red receipt takes its cost back out", 4, 20, 0, -10, 5, 0, 3},
        {"out at the cost keeps it", 3, 10, 0, 4, 3, 1, 3},
        {"out at another price", 4, 10, 0, 5, 2, 1, 6},
        {"out of everything: unchanged", 3, 10, 0, 10, 9, 1, 3},
        {"negative stock, receipt: the price", 3, -5, 0, 10, 6, 0, 6},
        {"negative stock, delivery: unchanged", 3, -5, 0, 2, 8, 1, 3},
        {"nothing moves: unchanged", 3, 10, 0, 0, 9, 0, 3},
        {"a third", 1, 2, 0, 1, 2, 0, 1.333333},
        {"out dearer than what is left is worth: unchanged", 3, 10, 0, 5, 8, 1, 3},
        {"a receipt reversed after sales: unchanged", 3, 15, 0, -10, 5, 0, 3},
        {"taken out again at its price after sales: unchanged", 3, 15, 0, 10, 5, 1, 3},
        {"received at a negative price onto nothing: unchanged", 3, 0, 0, 4, -1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().exec("DELETE FROM CKCurrStore");
        Db().exec("UPDATE JBGoods SET CostPrice = ? WHERE GoodsNo = 'G1'", {c.cost});
        // When either warehouse is set, both rows are written, so "spread over two warehouses"
        // holds 4 + 6 = 10 at cost 3.
        if (c.s1 != 0 || c.s2 != 0) {
            setStock("G1", "S1", c.s1, c.cost);
            setStock("G1", "S2", c.s2, c.cost);
        }
        updateCost(Db(), "G1", c.quantity, c.price, c.inOutFlag);
        EXPECT_NEAR(Db().scalar("SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G1'").toDouble(), c.expected, 1e-6);
        DbResult rows = Db().select("SELECT StoreNo, Quantity, CostPrice, Amount FROM CKCurrStore WHERE GoodsNo = 'G1'");
        while (rows.next()) {
            SCOPED_TRACE(rows.value(0).toString().toStdString());
            // Each stock row takes the new cost and an amount of quantity × cost. The amount gets
            // a wider tolerance because the quantity multiplies the rounding of the cost.
            EXPECT_NEAR(rows.value(2).toDouble(), c.expected, 1e-6);
            EXPECT_NEAR(rows.value(3).toDouble(), rows.value(1).toDouble() * c.expected, 1e-4);
        }
        // Only the named goods' cost may move.
        EXPECT_DOUBLE_EQ(Db().scalar("SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G2'").toDouble(), 0)
            << "other goods moved";
    }
    EXPECT_EQ(stateOf([] { updateCost(Db(), "NOPE", 1, 1, 0); }), "HV002");
    EXPECT_EQ(stateOf([] { updateCost(Db(), "G1", 1, 1, 3); }), "HV003");
}

TEST_F(PostingProceduresTest, AReceiptWithCostThenStockLeavesTheRowAtTheAverage)
{
    Db().exec("UPDATE JBGoods SET CostPrice = 3 WHERE GoodsNo = 'G1'");
    setStock("G1", "S1", 10, 3);
    // Cost first: (10 × 3 + 10 × 5) / 20 = 4 sets the row to 10 at 4. The receipt then makes 20 at
    // 4 with an amount of 80.
    updateCost(Db(), "G1", 10, 5, 0);
    inOut(Db(), "G1", "S1", 10, 1, 0);
    DbResult r = Db().select("SELECT Quantity, CostPrice, Amount FROM CKCurrStore WHERE GoodsNo = 'G1'");
    ASSERT_TRUE(r.next());
    EXPECT_DOUBLE_EQ(r.value(0).toDouble(), 20);
    EXPECT_DOUBLE_EQ(r.value(1).toDouble(), 4);
    EXPECT_DOUBLE_EQ(r.value(2).toDouble(), 80);
}

// A document posting its goods' cost again without taking the first
// posting back (a second warehouse, or a set whose memo outlived its
// un-audit) leaves the memo of its last posting, whose exact taking back
// then puts back the cost that one replaced; goods written in another case
// are the same goods.
TEST_F(PostingProceduresTest, ADocumentsLastCostPostingIsTheOneItsTakingBackUndoes)
{
    Db().exec("UPDATE JBGoods SET CostPrice = 2 WHERE GoodsNo = 'G1'");
    setStock("G1", "S1", 10, 2);
    // The arguments are warehouse S1, the lines as JSON, negInFlag 1, the direction, cost posting
    // on, and the document key that the cost memo is kept under.
    auto post = [](const char* goods, double qty, double price, int flag) {
        Db().exec("SELECT count(*) FROM P_InOutCurrStockLines('S1', CAST(? AS jsonb), 1, ?, true, 'frmtest:D1')",
                  {QStringLiteral("[{\"goods\": \"%1\", \"qty\": %2, \"price\": %3}]").arg(goods).arg(qty).arg(price),
                   flag});
    };
    auto cost = [] { return Db().scalar("SELECT CAST(CostPrice AS text) FROM JBGoods WHERE GoodsNo = 'G1'").toString(); };
    // Stock 10 at 2 plus 10 at 4 gives (20 + 40) / 20 = 3, and the stock is now 20.
    post("G1", 10, 4, 0);
    EXPECT_EQ(cost(), "3.000000");
    // The lower-case g1 names the same goods. 3 at 7.77 onto 20 at 3 moves the cost to 83.31 / 23,
    // about 3.622.
    post("g1", 3, 7.77, 0);
    const QString second = cost();
    // One memo row is left for the key, holding the last posting: 3 moved, from cost 3 to the
    // second cost. The first posting's memo is gone. The text form checks the stored scale
    // exactly.
    EXPECT_EQ(Db().scalar("SELECT count(*) || '|' || min(Move) || '|' || min(CostBefore) || '|' || min(CostAfter) "
                          "FROM CKCostMemo WHERE DocKey = 'frmtest:D1'")
                  .toString(),
              "1|3.0000|3.000000|" + second);
    // Taking the same 3 at 7.77 back out restores the cost this memo started from, 3.000000
    // exactly, and deletes the memo.
    post("G1", 3, 7.77, 1);
    EXPECT_EQ(cost(), "3.000000");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKCostMemo WHERE DocKey = 'frmtest:D1'").toInt(), 0);
}

namespace {

// Stock rows and goods costs as one text, to compare whole states.
QString stockState()
{
    QStringList out;
    // The goods rows carry an empty store, so they sort first. Their null quantity and amount come
    // out as empty text.
    DbResult r = Db().select("SELECT StoreNo, GoodsNo, Quantity, CostPrice, Amount FROM CKCurrStore "
                             "UNION ALL SELECT '', GoodsNo, NULL, CostPrice, NULL FROM JBGoods ORDER BY 1, 2");
    while (r.next())
        out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                           r.value(4).toString()}
                   .join('|');
    return out.join('\n');
}

struct Line {
    const char* goods;
    double qty, price;
};

} // namespace

// Many lines in one call answer and move exactly as the same lines called
// one by one in their order: a goods named twice (in another case) moves
// twice, refused lines stay unmoved, new rows appear, the cost moves over
// every warehouse's stock; a bad line raises what the single calls raise.
TEST_F(PostingProceduresTest, ManyLinesInOneCallMoveAsLineByLine)
{
    // G1 is held in both warehouses, so its cost averages over 7. G2 is negative in S1. G3 has a
    // null cost and no row. G4 is held only in S2.
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) VALUES ('G3', 'G3', '螺丝', NULL), ('G4', 'G4', '胶', 1.7);
        UPDATE JBGoods SET CostPrice = 2.5 WHERE GoodsNo = 'G1';
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        VALUES ('S1', 'G1', 4, 2.5, 10), ('S2', 'G1', 3, 2.5, 7.5), ('S1', 'G2', -2, 0, 0), ('S2', 'G4', 6, 1.7, 10.2);
    )");
    // G1 appears three times, once as a red −5, and G1 and G2 also appear in lower case. G3 gets
    // its first S1 row, G4 a red line, and 3.3333 a fraction.
    const std::vector<Line> mixed = {{"G1", 3, 4.1},  {"g2", 1, 3},   {"G4", 2.5, 2},  {"G1", -5, 3.3}, {"G3", 7, 0.7},
                                     {"G2", 4, 2.25}, {"g1", 6, 5},  {"G4", -1, 9},   {"G3", 3.3333, 1}, {"G1", 1, 2}};
    struct Case {
        const char* what;
        std::vector<Line> lines;
    } cases[] = {
        {"goods in and out, twice and more", mixed},
        {"an empty goods", {{"G1", 1, 1}, {"", 1, 1}, {"G9", 1, 1}}},
        {"an unknown goods", {{"G2", 1, 1}, {"G9", 1, 1}}},
    };
    // Three cases × negInFlag × direction × cost posting gives 24 comparisons.
    for (const Case& c : cases)
        for (int negIn : {0, 1})
            for (int flag : {0, 1})
                for (bool cost : {false, true}) {
                    SCOPED_TRACE(testing::Message() << c.what << " negIn " << negIn << " inOut " << flag << " cost " << cost);
                    // Each run sits in a transaction that is rolled back, so the single-call and
                    // one-call runs both start from the same books.
                    auto run = [&](bool oneCall) {
                        QStringList answers;
                        Db().begin();
                        const QString state = stateOf([&] {
                            if (oneCall) {
                                QString json;
                                for (const Line& l : c.lines)
                                    json += QStringLiteral("%1{\"goods\":\"%2\",\"qty\":%3,\"price\":%4}")
                                                .arg(json.isEmpty() ? "[" : ",", l.goods)
                                                .arg(l.qty, 0, 'g', 17)
                                                .arg(l.price, 0, 'g', 17);
                                // Without a document key; n is a line's position from 1, matched
                                // by the numbering in the single path.
                                DbResult r = Db().select("SELECT n, ReturnMsg, ReturnQty FROM P_InOutCurrStockLines("
                                                         "?, CAST(? AS jsonb), ?, ?, ?) ORDER BY n",
                                                         {"S1", json + "]", negIn, flag, cost});
                                while (r.next())
                                    answers << QStringLiteral("%1:%2:%3").arg(r.value(0).toInt()).arg(r.value(1).toInt())
                                                   .arg(r.value(2).toDouble(), 0, 'g', 17);
                            } else {
                                int n = 0;
                                for (const Line& l : c.lines) {
                                    // As in the test above, each line posts its cost before its
                                    // stock.
                                    if (cost)
                                        updateCost(Db(), l.goods, l.qty, l.price, flag);
                                    const Moved m = inOut(Db(), l.goods, "S1", l.qty, negIn, flag);
                                    answers << QStringLiteral("%1:%2:%3").arg(++n).arg(m.msg).arg(m.qty, 0, 'g', 17);
                                }
                            }
                        });
                        // After a raise, the SQLSTATE stands in for the whole state, so both paths
                        // must raise the same one. The state is read before the rollback discards
                        // it.
                        const QString after = state.isEmpty() ? stockState() : state;
                        Db().rollback();
                        return std::make_pair(after, answers);
                    };
                    const auto single = run(false);
                    const auto many = run(true);
                    EXPECT_EQ(many.first, single.first);
                    // When the single calls raised, the one call raised too, before any answer row
                    // was read.
                    if (single.first.startsWith("HV"))
                        EXPECT_TRUE(many.second.isEmpty());
                    else
                        EXPECT_EQ(many.second, single.second);
                }
}

namespace {

struct ProgressKind {
    int jxFlag;
    const char *master, *lines, *progress, *partner;
};
// jxFlag 0 to 3, each with its master table, line table, progress column and partner column.
const ProgressKind kProgressKinds[] = {
    {0, "JHOrder", "JHOrderDetail", "InStoreQty", "SupplierNo"},
    {1, "JHReOrder", "JHReOrderDetail", "InStoreQty", "SupplierNo"},
    {2, "XSOrder", "XSOrderDetail", "OutStoreQty", "ClientNo"},
    {3, "XSReOrder", "XSReOrderDetail", "OutStoreQty", "ClientNo"},
};

class OrderProgressTest : public PostingProceduresTest {
protected:
    // Document D1 of every kind, lines 1 (10) and 2 (4); sign -1 makes them
    // a red copy's.
    void addDocuments(double sign = 1)
    {
        for (const ProgressKind& k : kProgressKinds) {
            // A SupplierNo partner gets P1 and a ClientNo partner gets C1, chosen by the column's
            // first letter.
            Db().exec(QStringLiteral("INSERT INTO %1 (OrderNo, %2, StoreNo, CheckFlag) VALUES ('D1', ?, 'S1', 1)")
                          .arg(k.master, k.partner),
                      {QString::fromLatin1(k.partner[0] == 'S' ? "P1" : "C1")});
            Db().exec(QStringLiteral("INSERT INTO %1 (OrderNo, SerialNo, GoodsNo, Quantity) VALUES "
                                     "('D1', 1, 'G1', ?), ('D1', 2, 'G2', ?)")
                          .arg(k.lines),
                      {10 * sign, 4 * sign});
        }
    }

    double progressOf(const ProgressKind& k, int serialNo)
    {
        // coalesce makes a progress column that was never written read as 0.
        return Db().scalar(QStringLiteral("SELECT coalesce(%1, 0) FROM %2 WHERE OrderNo = 'D1' AND SerialNo = ?")
                               .arg(k.progress, k.lines),
                           {serialNo}).toDouble();
    }

    int finished(const ProgressKind& k)
    {
        return Db().scalar(QStringLiteral("SELECT FinishFlag FROM %1 WHERE OrderNo = 'D1'").arg(k.master)).toInt();
    }
};

} // namespace

TEST_F(OrderProgressTest, ProgressMovesOnTheKindsLineAndFinishesTheDocument)
{
    addDocuments();
    struct Step {
        const char* what;
        int serialNo;
        double quantity;
        int addFlag;
        double line1, line2;
        int finished;
    };
    const Step steps[] = {
        {"part of line 1", 1, 6, 0, 6, 0, 0},
        {"the rest of line 1", 1, 4, 0, 10, 0, 0},
        {"all of line 2", 2, 4, 0, 10, 4, 1},
        {"more than ordered stays finished", 2, 1, 0, 10, 5, 1},
        {"taken back below the quantity", 1, 3, 1, 7, 5, 0},
        {"a red note's negative quantity", 1, -2, 0, 5, 5, 0},
    };
    // Kinds run in jxFlag order, so each kind checks that the later kinds' D1 documents are still
    // untouched.
    for (const ProgressKind& k : kProgressKinds) {
        SCOPED_TRACE(k.master);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            progress(Db(), "D1", s.serialNo, s.quantity, s.addFlag, k.jxFlag);
            EXPECT_DOUBLE_EQ(progressOf(k, 1), s.line1);
            EXPECT_DOUBLE_EQ(progressOf(k, 2), s.line2);
            EXPECT_EQ(finished(k), s.finished);
        }
        // The other kinds' documents of the same number did not move.
        for (const ProgressKind& o : kProgressKinds)
            if (o.jxFlag > k.jxFlag) {
                EXPECT_DOUBLE_EQ(progressOf(o, 1), 0) << o.lines;
                EXPECT_EQ(finished(o), 0) << o.master;
            }
    }
    // The column of the other side stays untouched.
    EXPECT_TRUE(Db().scalar("SELECT ReturnQty FROM JHOrderDetail WHERE SerialNo = 1").isNull());
}

TEST_F(OrderProgressTest, ARedCopyIsFinishedWhenItsNegativeLinesAreDone)
{
    // Lines of −10 and −4: the document is finished only once both lines reach their negative
    // quantities.
    addDocuments(-1);
    for (const ProgressKind& k : kProgressKinds) {
        SCOPED_TRACE(k.master);
        progress(Db(), "D1", 1, -10, 0, k.jxFlag);
        EXPECT_EQ(finished(k), 0);
        progress(Db(), "D1", 2, -4, 0, k.jxFlag);
        EXPECT_EQ(finished(k), 1);
    }
}

TEST_F(OrderProgressTest, AMissingLineOrABadFlagRaisesAndMovesNothing)
{
    addDocuments();
    struct Case {
        const char* what;
        const char* orderNo;
        int serialNo, addFlag, jxFlag;
        const char* state;
    };
    // HV002 is an unknown document or line and HV003 a flag out of range.
    const Case cases[] = {
        {"no such line", "D1", 3, 0, 0, "HV002"},
        {"no such document", "D9", 1, 0, 2, "HV002"},
        {"empty number", "", 1, 0, 1, "HV002"},
        {"kind 4", "D1", 1, 0, 4, "HV003"},
        {"add flag 2", "D1", 1, 2, 0, "HV003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stateOf([&] { progress(Db(), c.orderNo, c.serialNo, 1, c.addFlag, c.jxFlag); }), c.state);
    }
    for (const ProgressKind& k : kProgressKinds)
        EXPECT_DOUBLE_EQ(progressOf(k, 1), 0) << k.lines;
}

// A note's lines in one call: a line named twice moves by both, the
// document is finished once at the end; a missing line anywhere moves none.
TEST_F(OrderProgressTest, ManyLinesInOneCallMoveAsLineByLine)
{
    addDocuments();
    for (const ProgressKind& k : kProgressKinds) {
        SCOPED_TRACE(k.master);
        Db().exec("SELECT P_UpdateJXOrderFinishiLines(CAST(? AS jsonb), 0, ?)",
                  {R"([{"no":"D1","serial":1,"qty":6},{"no":"d1","serial":2,"qty":4},{"no":"D1","serial":1,"qty":4.5}])",
                   k.jxFlag});
        EXPECT_DOUBLE_EQ(progressOf(k, 1), 10.5);
        EXPECT_DOUBLE_EQ(progressOf(k, 2), 4);
        EXPECT_EQ(finished(k), 1);
        EXPECT_EQ(stateOf([&] {
                      Db().exec("SELECT P_UpdateJXOrderFinishiLines(CAST(? AS jsonb), 1, ?)",
                                {R"([{"no":"D1","serial":1,"qty":6},{"no":"D1","serial":3,"qty":1}])", k.jxFlag});
                  }),
                  "HV002");
        EXPECT_DOUBLE_EQ(progressOf(k, 1), 10.5);
        // Taking back 6 and 1 leaves 4.5 and 3, which unfinishes the document.
        Db().exec("SELECT P_UpdateJXOrderFinishiLines(CAST(? AS jsonb), 1, ?)",
                  {R"([{"no":"D1","serial":1,"qty":6},{"no":"D1","serial":2,"qty":1}])", k.jxFlag});
        EXPECT_DOUBLE_EQ(progressOf(k, 1), 4.5);
        EXPECT_DOUBLE_EQ(progressOf(k, 2), 3);
        EXPECT_EQ(finished(k), 0);
    }
}

TEST_F(OrderProgressTest, TwoNotesOfOneOrderQueueOnItsMasterRow)
{
    addDocuments();
    Db().begin();
    progress(Db(), "D1", 1, 10, 0, 0);
    // Another line of the same order: it still waits for the first.
    EXPECT_TRUE(secondWaitsForFirst([](Connection& c) { progress(c, "D1", 2, 4, 0, 0); }));
    EXPECT_EQ(finished(kProgressKinds[0]), 1); // each saw the other's line
}

TEST_F(PostingProceduresTest, ManufacturingProgressMovesTheIssuedQuantity)
{
    Db().execScript(R"(
        INSERT INTO SCManuOrder (OrderNo, GoodsNo, Quantity) VALUES ('M1', 'G1', 1);
        INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity)
            VALUES ('M1', 1, 'G1', 12, NULL), ('M1', 2, 'G2', 5, NULL);
    )");
    auto issued = [](int line) {
        return Db().scalar("SELECT TakeQuantity FROM SCManuOrderDetail WHERE OrderNo = 'M1' AND SerialNo = ?", {line});
    };
    Db().exec("SELECT P_UpdateManuFinishi('M1', 1, 10, 0)");
    EXPECT_DOUBLE_EQ(issued(1).toDouble(), 10);
    Db().exec("SELECT P_UpdateManuFinishi('M1', 1, 3, 1)");
    EXPECT_DOUBLE_EQ(issued(1).toDouble(), 7);
    EXPECT_TRUE(issued(2).isNull());
    EXPECT_EQ(stateOf([] { Db().exec("SELECT P_UpdateManuFinishi('M1', 3, 1, 0)"); }), "HV002");
    EXPECT_EQ(stateOf([] { Db().exec("SELECT P_UpdateManuFinishi('M1', 1, 1, 5)"); }), "HV003");
    EXPECT_DOUBLE_EQ(issued(1).toDouble(), 7);
    // Never below what receipts consumed: 7 issued, 4 of them used.
    Db().exec("UPDATE SCManuOrderDetail SET UsedQty = 4 WHERE OrderNo = 'M1' AND SerialNo = 1");
    // Taking back 3.5 would leave 3.5, below the 4 used, so the call raises HV005. Taking back 3
    // leaves exactly 4 and is allowed.
    EXPECT_EQ(stateOf([] { Db().exec("SELECT P_UpdateManuFinishi('M1', 1, 3.5, 1)"); }), "HV005");
    Db().exec("SELECT P_UpdateManuFinishi('M1', 1, 3, 1)");
    EXPECT_DOUBLE_EQ(issued(1).toDouble(), 4);
    // Lines of one call move together, a line named twice by the sum.
    Db().exec("SELECT P_UpdateManuFinishiLines('[{\"no\":\"M1\",\"serial\":2,\"qty\":2},"
              "{\"no\":\"M1\",\"serial\":2,\"qty\":1.5}]', 0)");
    EXPECT_DOUBLE_EQ(issued(2).toDouble(), 3.5);
}
