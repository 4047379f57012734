// "重算成本" through its dialog: every goods' cost from its audited
// purchase receipts at their ex-tax prices, the others kept; carried into
// stock values and delivery lines; a second run changes nothing, a failure
// half-way changes nothing, a clerk is refused, the English build has no
// such window.
#include "core/windows/WindowCatalogue.h"
#include "tests/stock/costing/CostingTest.h"
#include "tests/support/PostingTable.h"
#include "tests/support/Workstations.h"
#include "core/documents/DocumentKinds.h"
#include "stock/costing/CostRecalc.h"
#include <QApplication>
#include <cmath>

namespace {

class CostRecalcTest : public CostingTest {
protected:
    void SetUp() override
    {
        CostingTest::SetUp();
        // G1: receipts of 10 at 10 and 10 at 14, a return of 5 at 12, a
        // receipt reversed in red, an unaudited receipt of 100 at 1; line
        // amounts carry 13% tax. G2: opening stock only. G3: assembled, no
        // receipt. G4: no receipt and no stock row. G5: received and
        // returned alike (net 0). A delivery of G1 and G2 at old costs.
        Db().execScript(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, StopFlag) VALUES
                ('G4', '00004', '锤子', 4, 0), ('G5', '00005', '锯子', 9, 0);
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', '001', '五金厂');
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', '001', '客户甲');
            UPDATE CKCurrStore SET Quantity = 3, CostPrice = 999, Amount = 2997 WHERE GoodsNo = 'G1' AND StoreNo = 'S1';
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES
                ('S2', 'G3', 4, 12, 48), ('S1', 'G5', 2, NULL, NULL);
            INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, CheckFlag, RedFlag, HasRed) VALUES
                ('R1', localtimestamp(0), 'P1', 'S1', 1, 1, 0, 0), ('R2', localtimestamp(0), 'P1', 'S1', 1, 1, 0, 0),
                ('T1', localtimestamp(0), 'P1', 'S1', 2, 1, 0, 0), ('R3', localtimestamp(0), 'P1', 'S1', 1, 1, 0, 1),
                ('R3R', localtimestamp(0), 'P1', 'S1', 1, 1, 1, 0), ('R4', localtimestamp(0), 'P1', 'S1', 1, 0, 0, 0),
                ('R5', localtimestamp(0), 'P1', 'S1', 1, 1, 0, 0), ('T5', localtimestamp(0), 'P1', 'S1', 2, 1, 0, 0);
            INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) VALUES
                ('R1', 1, 'G1', 10, 10, 113), ('R2', 1, 'G1', 10, 14, 158.2), ('T1', 1, 'G1', 5, 12, 67.8),
                ('R3', 1, 'G1', 4, 50, 226), ('R3R', 1, 'G1', -4, 50, -226), ('R4', 1, 'G1', 100, 1, 113),
                ('R5', 1, 'G5', 6, 20, 135.6), ('T5', 1, 'G5', 6, 25, 169.5);
            INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, CKAmount, CheckFlag) VALUES
                ('X1', localtimestamp(0), 'C1', 'S1', 1, 105, 1);
            INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, CKPrice, CKAmount) VALUES
                ('X1', 1, 'G1', 2, 30, 60, 50, 100), ('X1', 2, 'G2', 10, 1, 10, 0.5, 5);
        )");
    }
    // The cost each goods must have: audited receipts less returns, at
    // their ex-tax prices, where that leaves stock at a value; else as it was.
    static std::map<QString, double> expected()
    {
        return {{"G1", (10 * 10 + 10 * 14 - 5 * 12 + 4 * 50 - 4 * 50) / double(10 + 10 - 5 + 4 - 4)},
                {"G2", 0.5}, {"G3", 12}, {"G4", 4}, {"G5", 9}};
    }
    // Everything the recalculation may write, as text.
    static QString snapshot()
    {
        return Db().scalar(R"(
            SELECT concat_ws(' | ',
                (SELECT string_agg(GoodsNo || '=' || coalesce(CostPrice::text, 'null'), ',' ORDER BY GoodsNo) FROM JBGoods),
                (SELECT string_agg(StoreNo || GoodsNo || '=' || coalesce(CostPrice::text, 'null') || '/' ||
                                   coalesce(Amount::text, 'null'), ',' ORDER BY StoreNo, GoodsNo) FROM CKCurrStore),
                (SELECT string_agg(OrderNo || SerialNo || '=' || coalesce(CKPrice::text, 'null') || '/' ||
                                   coalesce(CKAmount::text, 'null'), ',' ORDER BY OrderNo, SerialNo) FROM CKXSCheckDetail),
                (SELECT string_agg(OrderNo || '=' || coalesce(CKAmount::text, 'null'), ',' ORDER BY OrderNo) FROM CKXSCheck))
        )").toString();
    }
    // Opens the dialog from the window factory, presses "开始重算" and
    // closes it; the messages are the prompts'.
    void run()
    {
        prompts->clear();
        onModal("frmAdjCostPrice", [](QWidget* d) {
            clickButton(d, "suiButton1");
            clickButton(d, "suiButton2");
        });
        WindowCatalogue::open("frmAdjCostPrice");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(CostRecalcTest, CostsFromAuditedReceiptsOthersKept)
{
    prompts->answer(prompt::Answer::Yes);
    run();
    ASSERT_EQ(prompts->texts(), QStringList({"重算成本后将更新为最新成本，旧成本将无法恢复！是否需要重算？", "重算完成!"}));
    for (const auto& [goods, c] : expected()) {
        SCOPED_TRACE(goods.toStdString());
        EXPECT_NEAR(cost(goods), c, 1e-6);
        // Every stock row of the goods at its cost, its value quantity x cost.
        EXPECT_EQ(number("SELECT count(*) FROM CKCurrStore WHERE GoodsNo = ? AND round(CostPrice, 6) <> round(CAST(? AS numeric), 6)",
                         {goods, c}),
                  0);
    }
    EXPECT_DOUBLE_EQ(number("SELECT Amount FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = 'S1'"), 36);
    EXPECT_DOUBLE_EQ(number("SELECT Amount FROM CKCurrStore WHERE GoodsNo = 'G5' AND StoreNo = 'S1'"), 18);
    EXPECT_EQ(number("SELECT count(*) FROM CKCurrStore WHERE CostPrice IS NULL OR Amount IS NULL"), 0);
    // Deliveries carry the new costs.
    EXPECT_DOUBLE_EQ(number("SELECT CKAmount FROM CKXSCheckDetail WHERE OrderNo = 'X1' AND SerialNo = 1"), 24);
    EXPECT_DOUBLE_EQ(number("SELECT CKPrice FROM CKXSCheckDetail WHERE OrderNo = 'X1' AND SerialNo = 2"), 0.5);
    EXPECT_DOUBLE_EQ(number("SELECT CKAmount FROM CKXSCheck WHERE OrderNo = 'X1'"), 29);
    // No stock row's value disagrees with its cost.
    for (const auto& [kind, gap] : BooksGaps(Db()))
        EXPECT_FALSE(kind.startsWith("CKCurrStore.Amount")) << kind.toStdString() << " " << gap;

    // A second run finds nothing to change.
    const QString after = snapshot();
    for (int step = 1; step <= 8; ++step)
        EXPECT_EQ(number("SELECT P_RecalcCostPrice(CAST(? AS integer))", {step}), 0) << "step " << step;
    prompts->answer(prompt::Answer::Yes);
    run();
    EXPECT_EQ(lastShown(), "重算完成!");
    EXPECT_EQ(snapshot(), after);
}

// A failure in the delivery lines' step, after the goods and stock rows
// were rewritten: the message names it and nothing has changed.
TEST_F(CostRecalcTest, AFailureHalfWayChangesNothing)
{
    Db().execScript(R"(
        CREATE FUNCTION pg_temp.refuse() RETURNS trigger LANGUAGE plpgsql AS
        $$ BEGIN RAISE EXCEPTION 'delivery lines are locked for the month end'; END $$;
        CREATE TRIGGER refuse BEFORE UPDATE ON CKXSCheckDetail FOR EACH ROW EXECUTE FUNCTION pg_temp.refuse();
    )");
    const QString before = snapshot();
    prompts->answer(prompt::Answer::Yes);
    run();
    EXPECT_TRUE(lastShown().startsWith("重算失败！原因：")) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains("delivery lines are locked for the month end")) << lastShown().toStdString();
    EXPECT_EQ(prompts->messages.last().title, "错误");
    EXPECT_EQ(snapshot(), before);
}

// Refusals: a clerk before any question; No at the question.
TEST_F(CostRecalcTest, RefusedToAClerkAndOnNo)
{
    const QString before = snapshot();
    asClerk({});
    run();
    EXPECT_EQ(prompts->texts(), QStringList({"对不起，只有系统管理员才拥有此权限！"}));
    EXPECT_EQ(snapshot(), before);

    Ctx.CurUserNo = "102";
    Ctx.CurUserCode = "boss";
    prompts->answer(prompt::Answer::No);
    run();
    EXPECT_EQ(prompts->texts(), QStringList({"重算成本后将更新为最新成本，旧成本将无法恢复！是否需要重算？"}));
    EXPECT_EQ(snapshot(), before);
}

// The English build has neither the window nor its menu item.
TEST_F(CostRecalcTest, AbsentInTheEnglishBuild)
{
    ASSERT_NE(WindowCatalogue::claimant("N35"), nullptr);
    Build::setEnglish(true);
    EXPECT_EQ(WindowCatalogue::find("frmAdjCostPrice"), nullptr);
    EXPECT_EQ(WindowCatalogue::claimant("N35"), nullptr);
    EXPECT_EQ(WindowCatalogue::open("frmAdjCostPrice"), nullptr);
}

// The recalculation run from one workstation while three others audit
// receipts and deliveries of the same goods in both warehouses: every run
// and audit goes through, none meets another in a deadlock, and the books
// agree.
TEST_F(CostingTest, RecalculationAndAuditsAtOnceQueueInsteadOfDeadlocking)
{
    Ctx.MinusStorage = true;
    Db().execScript(R"(
        DELETE FROM CKCurrStore;
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', '001', '五金厂');
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', '001', '客户甲');
    )");
    constexpr int kAuditors = 3, kRounds = 8, kRuns = 6;
    const QDateTime day = QDateTime::currentDateTime();
    std::vector<std::vector<StationStep>> stations(kAuditors + 1);
    for (int r = 0; r < kRuns; ++r)
        stations[0].push_back({QStringLiteral("run %1").arg(r + 1), [] { CostRecalc::Run(Db()); }});
    int serial = 0;
    for (int s = 1; s <= kAuditors; ++s)
        for (int r = 0; r < kRounds; ++r) {
            const QString store = (s + r) % 2 ? "S1" : "S2";
            const QString in = QStringLiteral("TJ%1").arg(++serial, 4, 10, QLatin1Char('0'));
            const QString out = QStringLiteral("TX%1").arg(serial, 4, 10, QLatin1Char('0'));
            StoreStockNote(in, false, 1, "P1", store, {{"G1", 5, 4.0 + r}, {"G2", 5, 1}, {"G3", 5, 10.0 + s}});
            StoreStockNote(out, true, 1, "C1", store, {{"G3", 2, 30}, {"G2", 2, 3}, {"G1", 2, 9}});
            for (const auto& [table, no] : {std::pair{"CKJHCheck", in}, std::pair{"CKXSCheck", out}})
                stations[s].push_back({no, [table = table, no = no, day] { DocumentKinds::audit(table, no, "李四", day); }});
        }
    const StationsOutcome out = RunStations(dbName, stations);
    EXPECT_TRUE(out.failures.isEmpty()) << out.failures.join('\n').toStdString();
    EXPECT_EQ(out.deadlocks, 0) << "the recalculation and the audits met in a deadlock";
    EXPECT_EQ(number("SELECT count(*) FROM CKJHCheck WHERE CheckFlag = 1") +
                  number("SELECT count(*) FROM CKXSCheck WHERE CheckFlag = 1"),
              2 * kAuditors * kRounds);
    EXPECT_DOUBLE_EQ(number("SELECT sum(Quantity) FROM CKCurrStore"), 3 * kAuditors * kRounds * (5 - 2));
    EXPECT_EQ(BooksBreaks(Db()), "");
}
