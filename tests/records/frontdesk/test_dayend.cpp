// The retail day-end: till days become audited delivery notes, stock
// movements, receipts and the retail account's balance, exactly once, held
// to the books check; under concurrent day-ends and tills; nothing stays of
// a run that fails.
#include "core/documents/DocumentKinds.h"
#include "platform/db/DefaultConnection.h"
#include "records/frontdesk/DayEndRules.h"
#include "stock/warehouse/CKXSOrder.h"
#include "tests/records/frontdesk/DayEndTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/OtherSession.h"
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The Chinese build's success text. A later test pairs it with "Daily balance succeeds!" through
// tx. Failure cases compare against other texts or against the failure prefix.
const char* kDone = "零售日结完成！";

// The delivery notes as "type store guide amount pay adjust cost lines", by
// type, warehouse, guide and day.
QStringList notes()
{
    // Each row joins the type, the warehouse, the guide ('-' when there is none), the amount,
    // paid, adjustment and cost, each rounded to two places, and then the count of detail lines.
    // NULLS FIRST puts a note without a guide ahead of the guided notes of the same warehouse,
    // which is why "01000002 -" precedes "01000002 E1" in the third case.
    return DayEndTest::rows(
        "SELECT a.InOutTypeNo || ' ' || a.StoreNo || ' ' || coalesce(a.EmployeeNo, '-') || ' ' || "
        "round(a.Amount, 2) || ' ' || round(a.PayAmount, 2) || ' ' || round(a.AdjustAmount, 2) || ' ' || "
        "round(a.CKAmount, 2) || ' ' || (SELECT count(*) FROM CKXSCheckDetail d WHERE d.OrderNo = a.OrderNo) "
        "FROM CKXSCheck a ORDER BY a.InOutTypeNo, a.StoreNo, a.EmployeeNo NULLS FIRST, a.OrderDate, a.OrderNo");
}

} // namespace

TEST_F(DayEndTest, TillDaysBecomeNotesReceiptsStockAndTheRetailAccount)
{
    // Each case gives the till days it writes, whether negative stock is allowed, and the text the
    // run should show. It also gives the expected notes, the retail-account balance, and the stock
    // of G1 and G2 in the first warehouse and of G1 in the second. Every case starts from G1 at
    // 100 and G2 at 10 worth 5; the reset at the end of the loop restores these.
    struct Case {
        const char* name;
        std::function<void(DayEndTest&)> sales;
        bool minusAllowed;
        // Empty means the run must fail with the standard failure prefix, whatever the reason.
        const char* shown;
        QStringList notes;
        double account;
        double g1Store1, g2Store1, g1Store2;
    };
    const std::vector<Case> cases{
        {"sales only: one note per day, lines of the same goods, price and memo merged",
         [](DayEndTest& t) {
             // On the first day, T1 gives 2×3 + 1×2 = 8 and T2 gives 3×3 + 1×3 = 12 with 0.5
             // rounded off, so there is one note of 20 paid 19.5. G1 at price 3 without a memo
             // merges 2 + 3 into one line, while the gift line and G2 stay apart, hence 3 lines.
             // The cost of 6.50 is six G1 at 1 plus one G2 at 0.5.
             t.till("T1", "2026-03-01 09:00", "01000001", QVariant(), 0, "G1:2:3,G2:1:2");
             t.till("T2", "2026-03-01 17:00", "01000001", QVariant(), 0.5, "G1:3:3,G1:1:3:gift");
             // The second day stands alone: 2×2 = 4 paid in full, at a cost of 2×0.5 = 1. The
             // account is 19.5 + 4 = 23.5, G1 falls to 100 − 6 = 94 and G2 to 10 − 3 = 7.
             t.till("T3", "2026-03-02 10:00", "01000001", QVariant(), 0, "G2:2:2");
         },
         false, kDone, {"1 01000001 - 20.00 19.50 0.50 6.50 3", "1 01000001 - 4.00 4.00 0.00 1.00 1"}, 23.5, 94, 7,
         100},
        {"sales and returns of one day: each rounding once, a return's money back",
         [](DayEndTest& t) {
             // The sale of 5×3 = 15 less 0.4 is paid 14.6. The return of 2×3 + 1×2 = 8 with 0.1
             // gives −7.9 paid and −0.1 adjusted, at a cost of 2×1 + 1×0.5 = 2.5. The account ends
             // at 14.6 − 7.9 = 6.7, G1 at 100 − 5 + 2 = 97 and G2 at 10 + 1 = 11.
             t.till("T1", "2026-03-01 09:00", "01000001", "E1", 0.4, "G1:5:3");
             t.till("T2", "2026-03-01 11:00", "01000001", "E1", 0.1, "G1:-2:3,G2:-1:2");
         },
         false, kDone, {"1 01000001 E1 15.00 14.60 0.40 5.00 1", "2 01000001 E1 8.00 -7.90 -0.10 2.50 2"}, 6.7, 97,
         11, 100},
        {"several warehouses and guides: a note each",
         [](DayEndTest& t) {
             // Each warehouse and guide pair gets its own note. The account takes 3 + 6 + 24 + 12
             // = 45, G1 in the first warehouse falls to 100 − 3 = 97, and in the second to 100 −
             // 12 = 88.
             t.till("T1", "2026-03-01 09:00", "01000001", "E1", 0, "G1:1:3");
             t.till("T2", "2026-03-01 09:30", "01000001", "E2", 0, "G1:2:3");
             t.till("T3", "2026-03-01 10:00", "01000002", "E1", 0, "G1:4:3");
             t.till("T4", "2026-03-01 10:30", "01000002", QVariant(), 0, "G1:8:3");
         },
         false, kDone,
         {"1 01000001 E1 3.00 3.00 0.00 1.00 1", "1 01000001 E2 6.00 6.00 0.00 2.00 1",
          "1 01000002 - 24.00 24.00 0.00 8.00 1", "1 01000002 E1 12.00 12.00 0.00 4.00 1"},
         45, 97, 10, 88},
        {"a sale naming goods that are gone: nothing posted",
         [](DayEndTest& t) {
             t.till("T1", "2026-03-01 09:00", "01000001", QVariant(), 0, "G1:1:3");
             // GX has no goods record, so the whole run fails. T1's valid sale is not posted
             // either, and every figure stays at its start.
             t.till("T2", "2026-03-01 09:00", "01000001", QVariant(), 0, "GX:1:3");
         },
         false, "", {}, 0, 100, 10, 100},
        {"negative stock refused: nothing posted, the goods named",
         [](DayEndTest& t) {
             t.till("T1", "2026-03-01 09:00", "01000001", QVariant(), 0, "G1:1:3");
             // Eleven G2 against ten in stock, with negative stock refused. The message names the
             // goods and its current stock of 10, and T1's sale is not posted either.
             t.till("T2", "2026-03-01 09:00", "01000001", QVariant(), 0, "G2:11:2");
         },
         false,
         "零售日结失败！失败原因:商品\"橡皮\" 的出库数量可能使库存变为负数！，该商品当前库存为10\n\n"
         "如果允许负库存，请在帐套参数中设置。",
         {}, 0, 100, 10, 100},
        {"negative stock allowed: posted below zero",
         [](DayEndTest& t) { t.till("T1", "2026-03-01 09:00", "01000001", QVariant(), 0, "G2:11:2"); }, true, kDone,
         {"1 01000001 - 22.00 22.00 0.00 5.50 1"}, 22, 100, -1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the till orders are cleared here. The notes, receipts, account and stock are reset
        // at the end of the loop, so each case starts from the same figures.
        Db().execScript("DELETE FROM QTSaleORderDetail; DELETE FROM QTSaleORder;");
        // Sets the negative-stock allowance that the run reads for this case.
        Ctx.MinusStorage = c.minusAllowed;
        c.sales(*this);
        // The sum of all document counters, taken before the run, lets a failed case prove that no
        // number was used up.
        const double bills = num("SELECT sum(OrderNo + BillLine) FROM JBBill");
        const QString shown = dayEnd();
        // An empty expected text accepts any failure reason, as in the unknown-goods case.
        if (QString(c.shown).isEmpty())
            EXPECT_TRUE(shown.startsWith("零售日结失败！失败原因:")) << shown.toStdString();
        else
            EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(notes(), c.notes);
        EXPECT_DOUBLE_EQ(account(), c.account);
        EXPECT_DOUBLE_EQ(stock("G1", "01000001"), c.g1Store1);
        EXPECT_DOUBLE_EQ(stock("G2", "01000001"), c.g2Store1);
        EXPECT_DOUBLE_EQ(stock("G1", "01000002"), c.g1Store2);
        // A failed run posts no note, so an empty expectation selects the checks that nothing
        // stayed.
        if (c.notes.isEmpty()) {
            // Nothing of the run stays: no receipt, no used number, the
            // till's own memo untouched.
            EXPECT_EQ(num("SELECT count(*) FROM XSReceive"), 0);
            // Unchanged counters mean the run's number allocation was undone with the rest of it.
            EXPECT_EQ(num("SELECT sum(OrderNo + BillLine) FROM JBBill"), bills);
            // coalesce keeps a null memo or flag from turning the whole aggregate null. The single
            // distinct pair shows that every till order kept its memo and stayed unflagged.
            EXPECT_EQ(one("SELECT string_agg(DISTINCT coalesce(Memo, '') || '/' || coalesce(TotalFlag, 0), ',') "
                          "FROM QTSaleORder"),
                      "till note/0");
        } else {
            // A posted run flags each till order it took and clears its memo, which leaves the
            // single distinct pair "/1".
            EXPECT_EQ(one("SELECT string_agg(DISTINCT coalesce(Memo, '') || '/' || TotalFlag, ',') FROM QTSaleORder"),
                      "/1");
            // Each note settled by its own receipt, whose line equals it.
            EXPECT_EQ(num("SELECT count(*) FROM CKXSCheck a JOIN XSReceive r ON r.OrderNo = a.XSReceiveOrderNO "
                          "JOIN XSReceiveDetail d ON d.OrderNo = r.OrderNo AND d.PayOrderNo = a.OrderNo "
                          "WHERE d.Amount = r.Amount AND r.Amount = CASE a.InOutTypeNo WHEN 2 THEN -a.Amount "
                          "ELSE a.Amount END AND a.CheckFlag = 1 AND r.CheckFlag = 1"),
                      c.notes.size());
            // An empty text from books() is the passing books check.
            EXPECT_EQ(books(), QString());
            // A second run finds nothing left.
            EXPECT_EQ(dayEnd(), "没有汇总的零售数据！");
        }
        // The receipts and notes go, the retail account '003' returns to zero, G1 returns to 100
        // at its cost price and G2 to 10 worth 5 (0.5 each), and then CKStockBookRebuild(true)
        // runs. The till orders are deleted at the start of the next case.
        Db().execScript("DELETE FROM XSReceiveDetail; DELETE FROM XSReceive; DELETE FROM CKXSCheckDetail; "
                        "DELETE FROM CKXSCheck; UPDATE JBAccountDetail SET Amount = 0 WHERE AccSubjectNo = '003'; "
                        "UPDATE CKCurrStore SET Quantity = 100, Amount = 100 * CostPrice WHERE GoodsNo = 'G1'; "
                        "UPDATE CKCurrStore SET Quantity = 10, Amount = 5 WHERE GoodsNo = 'G2'; "
                        "SELECT CKStockBookRebuild(true);");
    }
}

// The day-end writes documents and books: a clerk who may only open the
// window is told so and nothing is taken; with 新增 his run posts.
TEST_F(DayEndTest, AClerkRunsTheDayEndOnlyWithTheAddRight)
{
    // Grants user '7' one right, by its name, on the day-end module. Grants add up, so the later
    // bAdd sits beside bBrowse.
    auto grant = [](const char* right) {
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '7', m.ModuleId, r.RightTypeNo "
                  "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = 'frmQTDaySale_Total' AND r.AsRightName = ?",
                  {right});
    };
    grant("bBrowse");
    login("7", "clerk", "张三");
    till("T1", "2026-03-01 09:00", "01000001", QVariant(), 0, "G1:2:3");
    // With browse only, the run is refused before it touches anything: there is no note, and the
    // till order stays unflagged.
    EXPECT_EQ(dayEnd(), "对不起，你没有权限使用该功能！");
    EXPECT_EQ(notes(), QStringList());
    EXPECT_EQ(one("SELECT coalesce(TotalFlag, 0) FROM QTSaleORder"), "0");
    grant("bAdd");
    // The same till order is now posted under the add right.
    EXPECT_EQ(dayEnd(), QString::fromUtf8(kDone));
    EXPECT_EQ(notes().size(), 1);
    EXPECT_EQ(books(), QString());
}

TEST_F(DayEndTest, TheEnglishBuildWritesItsOwnTextsAndFlagsOnlyWhatItTook)
{
    // A sale and a return of one G1 on the same day give one note of each type.
    Build::setEnglish(true);
    till("T1", "2026-03-01 09:00", "01000001", QVariant(), 0, "G1:1:3");
    till("T2", "2026-03-01 09:00", "01000001", QVariant(), 0, "G1:-1:3");
    EXPECT_EQ(dayEnd(), "Daily balance succeeds!");
    // The expected memo is built in SQL from each note's own number, so the comparison holds
    // whatever numbers the run drew. The quote marks around the number are doubled inside the SQL
    // literal.
    EXPECT_EQ(one("SELECT string_agg(a.Memo || '|' || a.Operator, ',' ORDER BY a.InOutTypeNo) FROM CKXSCheck a"),
              one("SELECT string_agg('The bill is generated from ' || CASE a.InOutTypeNo WHEN 1 THEN 'Sales Order(POS)''' "
                  "ELSE 'Sales Return Order(POS)''' END || a.OrderNo || '''|Retail Cashier', ',' ORDER BY a.InOutTypeNo) "
                  "FROM CKXSCheck a"));
    // The run's English texts also name the retail client '0' and the retail account '003'.
    EXPECT_EQ(one("SELECT ClientName FROM JBClient WHERE ClientNo = '0'"), "Retail_Customer");
    EXPECT_EQ(one("SELECT AccSubjectName FROM JBAccountDetail WHERE AccSubjectNo = '003'"), "Retail Account");
    EXPECT_EQ(one("SELECT string_agg(DISTINCT coalesce(Memo, '') || '/' || TotalFlag, ',') FROM QTSaleORder"), "/1");
    // A second run finds the orders flagged and reports nothing to post.
    EXPECT_EQ(dayEnd(), "No pos bill for doing Daily-balance!");
    EXPECT_EQ(books(), QString());
}

// A lock on the delivery-note counter, held elsewhere, stops a day-end
// inside its transaction after it has taken its sales.
class CounterHeld : public OtherSession {
public:
    // Takes the row lock on the JBBill counter row for delivery notes in another session and keeps
    // it until release(), which ends that session by rolling back. A day-end that needs a new note
    // number waits on it.
    explicit CounterHeld(const QString& db)
        : OtherSession(
              db, [](Connection& c) { c.exec("SELECT 1 FROM JBBill WHERE BillName = 'CKXSCheck' FOR UPDATE"); },
              End::Rollback, 0)
    {
    }
};

// True once some session waits for a lock (within about 10 s).
bool someoneWaits(Connection& c)
{
    // 2000 polls 5 ms apart give the limit of about 10 s. The loop returns as soon as LockWaiters
    // reports any waiting session.
    for (int i = 0; i < 2000; ++i) {
        if (LockWaiters(c) > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(DayEndTest, ASaleTheTillWritesDuringARunIsLeftForTheNextInBothBuilds)
{
    // One pass per build. Notes and delivered quantities pile up across the two passes, so the
    // baselines are read fresh each time and the till order names differ.
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "zh");
        Build::setEnglish(english);
        Db().execScript("DELETE FROM QTSaleORderDetail; DELETE FROM QTSaleORder;");
        const double before = stock("G1", "01000001");
        const double delivered = num("SELECT coalesce(sum(Quantity), 0) FROM CKXSCheckDetail");
        const QString a = english ? "A-en" : "A-zh", b = english ? "B-en" : "B-zh";
        till(a, "2026-03-01 09:00", "01000001", QVariant(), 0, "G1:1:3");
        // Taken before the run starts, so the run is sure to block on the counter.
        auto held = std::make_unique<CounterHeld>(dbName);
        // The run, on another workstation, waits inside its transaction
        // while the till writes a sale and then the counter comes free.
        std::atomic<int> kind{-1};
        // The run has its own connection on its own thread. kind stays −1 if that connection fails
        // to open, which fails the Posted check.
        std::thread run([&] {
            Connection conn("workstation 2");
            if (conn.open(testserver::params(dbName)))
                kind = DayEndRules::Run(conn, false, "李四").kind;
        });
        Connection tillConn("till");
        ASSERT_TRUE(tillConn.open(testserver::params(dbName)));
        // Waits until the run is blocked, so sale B is surely written after the run took its
        // sales.
        ASSERT_TRUE(someoneWaits(tillConn));
        // Written through a separate connection, so it commits while the run is still blocked.
        till(tillConn, b, "2026-03-01 09:05", "01000001", QVariant(), 0, "G1:2:3");
        // Frees the counter, and the run then finishes with only A.
        held->release();
        run.join();
        EXPECT_EQ(kind, DayEndRules::Outcome::Posted);
        // A is flagged and its memo cleared. B, written during the run, stays unflagged with its
        // memo, and the stock fell by A's one unit only.
        EXPECT_EQ(one("SELECT OrderNo || '/' || coalesce(TotalFlag, 0) || '/' || coalesce(Memo, '') FROM QTSaleORder "
                      "ORDER BY OrderNo"),
                  QString("%1/1/|%2/0/till note").arg(a, b));
        EXPECT_DOUBLE_EQ(stock("G1", "01000001"), before - 1);
        // The next run takes it.
        EXPECT_EQ(dayEnd(), tx("零售日结完成！", "Daily balance succeeds!"));
        // B's two units now leave, so the stock is 1 + 2 = 3 below the baseline and three more are
        // delivered.
        EXPECT_DOUBLE_EQ(stock("G1", "01000001"), before - 3);
        EXPECT_DOUBLE_EQ(num("SELECT sum(Quantity) FROM CKXSCheckDetail"), delivered + 3);
        EXPECT_EQ(books(), QString());
    }
}

TEST_F(DayEndTest, TwoDayEndsAtOncePostEverySaleOnce)
{
    // T2 holds a sale of 2 with 0.2 rounding and a return of 1 in the second warehouse, so the
    // posting run makes three notes.
    till("T1", "2026-03-01 09:00", "01000001", "E1", 0, "G1:1:3");
    till("T2", "2026-03-01 09:00", "01000002", "E2", 0.2, "G1:2:3,G1:-1:3");
    // The counter lock keeps the first run inside its transaction while this workstation tries.
    auto held = std::make_unique<CounterHeld>(dbName);
    std::atomic<int> kind{-1};
    std::thread run([&] {
        Connection conn("workstation 2");
        if (conn.open(testserver::params(dbName)))
            kind = DayEndRules::Run(conn, false, "李四").kind;
    });
    Connection probe("probe");
    ASSERT_TRUE(probe.open(testserver::params(dbName)));
    ASSERT_TRUE(someoneWaits(probe));
    // This workstation is told, and posts nothing.
    EXPECT_EQ(dayEnd(), "另一台电脑正在进行零售日结，请稍后再试！");
    held->release();
    run.join();
    EXPECT_EQ(kind, DayEndRules::Outcome::Posted);
    // After the first run finishes, nothing is left for a further run.
    EXPECT_EQ(dayEnd(), "没有汇总的零售数据！");
    EXPECT_EQ(notes(), QStringList({"1 01000001 E1 3.00 3.00 0.00 1.00 1", "1 01000002 E2 6.00 5.80 0.20 2.00 1",
                                    "2 01000002 E2 3.00 -3.00 0.00 1.00 1"}));
    // The second warehouse holds 100 − 2 + 1 = 99. The account is 3 + 5.8 − 3 = 5.8, so each sale
    // was posted once.
    EXPECT_DOUBLE_EQ(stock("G1", "01000002"), 99);
    EXPECT_DOUBLE_EQ(account(), 5.8);
    EXPECT_EQ(books(), QString());
}

TEST_F(DayEndTest, TheDataCheckListsEveryMissingRowAndTheNegativeStock)
{
    // With no till data, the check reports nothing.
    EXPECT_TRUE(DayEndRules::Check(Db(), false).empty);
    // Guide EX, goods GX and, after the update, shop SX have no records. G1 sells 60 + 50 = 110
    // against 100 in stock.
    till("T1", "2026-03-01 09:00", "01000001", "EX", 0, "G1:60:3");
    till("T2", "2026-03-01 09:00", "01000001", QVariant(), 0, "G1:50:3,GX:1:1");
    Db().exec("UPDATE QTSaleORder SET ShopNo = 'SX' WHERE OrderNo = 'T2'");
    // Clears the collected prompts so the expected list holds only the check's messages.
    prompts->clear();
    // The handlers are registered before the window opens. The check list appears from within the
    // day-end window, so its handler nests inside.
    onModal("frmQTDaySale_Total", [&](QWidget* d) {
        onModal("frmQTSaleCheck", [&](QWidget* list) {
            auto* l = static_cast<TfrmQTSaleCheck*>(list);
            EXPECT_EQ(layoutFaults(list), QStringList());
            screenShot(list, "frmQTSaleCheck_zh");
            // Only G1 is listed: 110 sold at the tills, 100 in stock and a shortfall of −10.
            EXPECT_EQ(column(*l->dtsQTSaleCheck, "GoodsCode"), QStringList({"00001"}));
            EXPECT_DOUBLE_EQ(l->dtsQTSaleCheck->value("QTQuantity").toDouble(), 110);
            EXPECT_DOUBLE_EQ(l->dtsQTSaleCheck->value("STQuantity").toDouble(), 100);
            EXPECT_DOUBLE_EQ(l->dtsQTSaleCheck->value("Quantity").toDouble(), -10);
            clickButton(list, "suiButton2");
        });
        EXPECT_EQ(layoutFaults(d), QStringList());
        screenShot(d, "frmQTDaySale_Total_zh");
        clickButton(d, "suiButton2");
        pressKeyIn(d, Qt::Key_Escape);
    });
    WindowCatalogue::open("frmQTDaySale_Total", &main);
    // One message for each kind of missing record, then the stock warning and the closing message,
    // in this order.
    EXPECT_EQ(prompts->texts(),
              QStringList({"系统在检查零售店资料时发生错误！某些零售店可能后台已删除！",
                           "系统在检查导购员资料时发生错误！某些导购员可能后台已删除！",
                           "系统在检查商品资料时发生错误！某些商品可能后台已删除！",
                           "系统在检查库存时发生错误！某些商品可能产生负库存！", "数据检查完毕！"}));
    // The English text breaks its line.
    Build::setEnglish(true);
    // The English stock finding puts a line break before the sentence about allowing negative
    // stock.
    EXPECT_TRUE(DayEndRules::Check(Db(), false).findings.last().contains(
        "minus!\nIf minus stock is allowed"));
    // The check flags nothing, so both till orders remain for a day-end.
    EXPECT_EQ(num("SELECT count(*) FROM QTSaleORder WHERE coalesce(TotalFlag, 0) = 0"), 2);
}

// A day-end and the audit of a delivery note of the same goods, settled at
// once into another account, run at the same moment on two workstations:
// the day-end takes its rows in the one lock order (the retail client and
// account, the stock, then the numbers), so the two queue, neither is
// chosen as a deadlock victim and both post.
TEST_F(DayEndTest, ADayEndAndASettledDeliveryQueueInsteadOfDeadlocking)
{
    // Sets up the retail client '0', a second client, and the account '001' beside the retail
    // account '003'. It also adds an unaudited delivery note TX1 of two G1 from the first
    // warehouse to client C2, paid into account '001'.
    Db().execScript(R"SQL(
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName, PriceLevel, AccounType, PreAmount, AdvanceAmount,
                              NeedRecive, StopFlag, NewFlag) VALUES
            ('0', 'RetailClient-999', '零售顾客', 0, 0, 0, 0, 0, 0, 0), ('C2', 'C2', '文具店', 0, 0, 0, 0, 0, 0, 0);
        INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) VALUES
            ('001', '001', '现金', '21120015'), ('003', '003', '零售帐户', '21120015') ON CONFLICT DO NOTHING;
        INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CollateType, RePayType,
                               CheckFlag, RedFlag, HasRed, RecordCount)
            VALUES ('TX1', '2026-03-02', 'C2', '01000001', 1, 6, 1, '001', 0, 0, 0, 1);
        INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, UnitRate, OrigPrice, Price, DisCount,
                                     SaleAmount, TaxRate, TaxAmount, Amount)
            VALUES ('TX1', 1, 'G1', 2, 1, 3, 3, 100, 6, 0, 0, 6);
    )SQL");
    till("T1", "2026-03-01 09:00", "01000001", QVariant(), 0, "G1:1:3");
    ASSERT_EQ(books(), QString());
    // Clearing the statistics snapshot makes each read of the deadlock counter see current values,
    // not ones cached earlier in the transaction.
    auto deadlocks = [this] {
        Db().exec("SELECT pg_stat_clear_snapshot()");
        return num("SELECT deadlocks FROM pg_stat_database WHERE datname = ?", {dbName});
    };
    const double before = deadlocks();
    // A third session holds the retail client, so the day-end waits inside
    // its run while the delivery is audited.
    OtherSession holder(dbName, [](Connection& c) { c.exec("SELECT 1 FROM JBClient WHERE ClientNo = '0' FOR UPDATE"); },
                        OtherSession::End::Rollback, 0);
    std::atomic<int> kind{-1};
    std::thread run([&] {
        Connection own("workstation 2");
        if (!own.open(testserver::params(dbName)))
            return;
        kind = DayEndRules::Run(own, false, "李四").kind;
        // Flushes this session's statistics so that any deadlock it took part in is counted before
        // the main session reads.
        own.exec("SELECT pg_stat_force_next_flush()");
    });
    Connection probe("probe");
    ASSERT_TRUE(probe.open(testserver::params(dbName)));
    // The day-end is blocked on the retail client before the audit begins.
    ASSERT_TRUE(someoneWaits(probe));
    std::atomic<bool> audited{false};
    QString refused;
    std::thread audit([&] {
        Connection own("workstation 3");
        if (!own.open(testserver::params(dbName)))
            return;
        ThreadConnection mine(own);
        try {
            // Any exception the audit raises, a deadlock error included, is kept in refused, which
            // must stay empty.
            DocumentKinds::audit("CKXSCheck", "TX1", QStringLiteral("张三"), QDateTime::currentDateTime());
        } catch (const std::exception& e) {
            refused = QString::fromUtf8(e.what());
        }
        own.exec("SELECT pg_stat_force_next_flush()");
        audited = true;
    });
    // The audit goes through, or waits on the day-end.
    for (int i = 0; i < 2000 && !audited; ++i) {
        // Stops waiting once a second session queues (the audit behind the day-end or the holder)
        // or once the audit has finished. Either way, the audit began before the holder lets go.
        if (LockWaiters(probe) > 1)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Releasing the client lets the day-end go on while the audit is either done or queued.
    holder.release();
    run.join();
    audit.join();
    EXPECT_EQ(kind, DayEndRules::Outcome::Posted);
    EXPECT_EQ(refused, QString());
    EXPECT_EQ(deadlocks() - before, 0) << "the day-end and the audit met in a deadlock";
    // The stock is 100 − 1 from the day-end − 2 from TX1 = 97. The two audited notes are TX1 and
    // the day-end's.
    EXPECT_DOUBLE_EQ(stock("G1", "01000001"), 97);
    EXPECT_EQ(num("SELECT count(*) FROM CKXSCheck WHERE CheckFlag = 1"), 2);
    EXPECT_EQ(books(), QString());
}

// A day-end's delivery note stands for till days the day-end took over:
// neither its un-audit nor its red reversal is taken on its own, in either
// build; the note, its receipt and the stock stay.
TEST_F(DayEndTest, ADayEndsDeliveryNoteIsNeverUndoneOnItsOwn)
{
    // The day-end makes one audited note with its receipt, taking two G1.
    till("T1", "2026-03-01 09:00", "01000001", QVariant(), 0, "G1:2:3");
    ASSERT_EQ(dayEnd(), kDone);
    const QString note = one("SELECT OrderNo FROM CKXSCheck");
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "zh");
        Build::setEnglish(english);
        const QString refusal = tx("该单由零售日结生成，不能单独反审核或冲红！",
                                   "This bill was generated by the POS daily balance; it cannot be anti-audited or "
                                   "invalidated alone!");
        // Opens the delivery-note window on that note.
        Ctx.OpenOrderNo = note;
        auto* w = openList<TfrmCKXSOrder>("frmCKXSOrder");
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->dtsMain->value("OrderNo").toString(), note);
        prompts->clear();
        // Un-audit is refused with the text of the current build.
        trigger(w, "bUnCheck");
        EXPECT_TRUE(prompts->texts().contains(refusal)) << prompts->texts().join('|').toStdString();
        prompts->clear();
        // Red reversal from the order menu is refused the same way.
        orderMenu(w, tx("冲红", "Invalid"));
        EXPECT_TRUE(prompts->texts().contains(refusal)) << prompts->texts().join('|').toStdString();
        trigger(w, "bQuit");
    }
    // After both builds' attempts, the note is still audited and not reversed, its receipt is
    // audited, and the stock stands at 100 − 2 = 98.
    EXPECT_EQ(rows("SELECT CheckFlag || '/' || coalesce(HasRed, 0) FROM CKXSCheck"), QStringList{"1/0"});
    EXPECT_EQ(num("SELECT count(*) FROM XSReceive WHERE CheckFlag = 1"), 1);
    EXPECT_DOUBLE_EQ(stock("G1", "01000001"), 98);
    EXPECT_EQ(books(), QString());
}
