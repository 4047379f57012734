// Card balances under the back office's top-ups and the till's spending:
// workstations adding, editing, moving and deleting top-ups of the same
// cards at once, the till spending meanwhile; top-ups undone or edited after
// the card spent them; top-ups only ever on stored-value cards; a card's
// number kept while its top-ups or sales name it.
#include "platform/db/DefaultConnection.h"
#include "records/frontdesk/CardsInfo.h"
#include "records/frontdesk/FrontDeskRules.h"
#include "tests/records/frontdesk/FrontDeskTest.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Stored-value cards K1 and K2 with top-ups T1 (100) and T3 (50) on K1, T2
// (100) and T4 (50) on K2, their balances as the books have them; a
// membership card K3 and the English build's two kinds.
class CardBalanceTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        Db().execScript(R"SQL(
            INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Amount, DownLogNo) VALUES
                ('01000001', 'K1', '王一', '储值卡', '会员价消费', 150, 1),
                ('01000002', 'K2', '王二', '储值卡', '会员价消费', 150, 2),
                ('01000003', 'K3', '王三', '普通会员卡', '会员价消费', 0, 3),
                ('01000004', 'E1', 'Smith', 'Saving card', 'Consume at member price', 0, 4),
                ('01000005', 'E3', 'Jones', 'Common card', 'Consume at member price', 0, 5);
            INSERT INTO QTADDCardAmount (AddCardNo, CardsCode, EndAmount, Amount, AddDate, Operator) VALUES
                ('01000001', 'K1', 0, 100, '2026-01-05', '李四'), ('01000002', 'K2', 0, 100, '2026-01-05', '李四'),
                ('01000003', 'K1', 100, 50, '2026-01-06', '李四'), ('01000004', 'K2', 100, 50, '2026-01-06', '李四');
        )SQL");
    }

    // The till pays Amount of a sale from the card, as the till program
    // does: its sale and the card's balance in the caller's transaction.
    static void sell(Connection& c, const QString& card, double amount)
    {
        static std::atomic<int> serial{0};
        c.exec("INSERT INTO QTSaleORder (OrderNo, OrderDate, ShopNo, CardsCode, Amount, RealAmount, CardAmount) "
               "VALUES (?, localtimestamp(3), '01000001', ?, CAST(? AS numeric), CAST(? AS numeric), "
               "CAST(? AS numeric))",
               {QStringLiteral("POS%1").arg(++serial), card, amount, amount, amount});
        c.exec("UPDATE QTCards SET Amount = Amount - CAST(? AS numeric), TotalSaleCount = TotalSaleCount + 1 "
               "WHERE CardsCode = ?",
               {amount, card});
    }
    // The same in a transaction of its own.
    static void spend(Connection& c, const QString& card, double amount)
    {
        Transaction t(c);
        sell(c, card, amount);
        t.commit();
    }
    static void spend(const QString& card, double amount) { spend(Db(), card, amount); }

    // Back to the four top-ups above and their balances, no till sales.
    static void resetCards()
    {
        Db().execScript("DELETE FROM QTSaleORder; DELETE FROM QTADDCardAmount WHERE AddCardNo NOT IN ('01000001', "
                        "'01000002', '01000003', '01000004'); UPDATE QTADDCardAmount SET CardsCode = CASE WHEN "
                        "AddCardNo IN ('01000001', '01000003') THEN 'K1' ELSE 'K2' END, Amount = CASE WHEN AddCardNo "
                        "IN ('01000001', '01000002') THEN 100 ELSE 50 END, EndAmount = CASE WHEN AddCardNo IN "
                        "('01000001', '01000002') THEN 0 ELSE 100 END; UPDATE QTCards SET Amount = 150 WHERE "
                        "CardsCode IN ('K1', 'K2');");
    }

    static QString balances()
    {
        return one("SELECT string_agg(CardsCode || '=' || Amount::numeric(18,2), ' ' ORDER BY CardsCode) FROM QTCards "
                   "WHERE CardsCode IN ('K1', 'K2')");
    }

    static TopUp topUp(const QString& key, const QString& card, double amount)
    {
        return {key, card, amount, QDateTime(QDate(2026, 2, 1), QTime()), QStringLiteral("李四")};
    }
};

// One workstation's part of a race: its step of round r on its own session.
using Step = std::function<void(Connection&, int)>;

Step adds(const char* card, double amount)
{
    return [=](Connection& c, int) {
        TopUp t{{}, card, amount, QDateTime::currentDateTime(), QStringLiteral("李四")};
        SaveTopUp(c, t);
    };
}

// Edits the stored top-up key, round by round onto cards[r % n] with amounts[r % n].
Step edits(const char* key, std::vector<const char*> cards, std::vector<double> amounts)
{
    return [=](Connection& c, int r) {
        TopUp t{key, cards[r % cards.size()], amounts[r % amounts.size()], QDateTime::currentDateTime(),
                QStringLiteral("李四")};
        SaveTopUp(c, t);
    };
}

} // namespace

// Workstations add, edit, move and delete top-ups of the same cards while
// the till spends from them: every operation goes through (waiting its
// turn), and each balance is its top-ups less what the till took.
TEST_F(CardBalanceTest, TopUpsFromSeveralWorkstationsAndTheTillAllGoThrough)
{
    constexpr int kRounds = 10;
    struct Case {
        const char* name;
        std::function<void()> before;
        std::vector<Step> stations;
        QString balances;
    };
    // 09000001..: top-ups of 10 on K1 that one workstation deletes.
    auto tens = [] {
        for (int i = 1; i <= kRounds; ++i)
            Db().exec("INSERT INTO QTADDCardAmount (AddCardNo, CardsCode, Amount) VALUES (?, 'K1', 10)",
                      {QStringLiteral("0900%1").arg(i, 4, 10, QLatin1Char('0'))});
        Db().exec("UPDATE QTCards SET Amount = Amount + ? WHERE CardsCode = 'K1'", {10 * kRounds});
    };
    const std::vector<Case> cases{
        {"adds and edits of one card while the till spends", {},
         {adds("K1", 10), adds("K1", 10), edits("01000001", {"K1"}, {120, 100}),
          [](Connection& c, int) { spend(c, "K1", 1); }},
         "K1=340.00 K2=150.00"},
        {"deletes and adds of one card while the till spends", tens,
         {[](Connection& c, int r) { DeleteTopUp(c, QStringLiteral("0900%1").arg(r + 1, 4, 10, QLatin1Char('0'))); },
          adds("K1", 10), [](Connection& c, int) { spend(c, "K1", 1); }},
         "K1=240.00 K2=150.00"},
        {"top-ups moved between two cards in opposite directions", {},
         {edits("01000001", {"K2", "K1"}, {100}), edits("01000002", {"K1", "K2"}, {100}),
          [](Connection& c, int r) { adds(r % 2 ? "K1" : "K2", 10)(c, r); },
          [](Connection& c, int r) { spend(c, r % 2 ? "K2" : "K1", 1); }},
         "K1=195.00 K2=195.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCards();
        if (c.before)
            c.before();
        ASSERT_EQ(BooksBreaks(Db()), "");
        std::mutex lock;
        QStringList failures;
        std::atomic<int> ready{0};
        std::vector<std::thread> stations;
        for (size_t s = 0; s < c.stations.size(); ++s)
            stations.emplace_back([&, s] {
                Connection own(QStringLiteral("station%1").arg(s));
                const bool open = own.open(testserver::params(dbName));
                ThreadConnection mine(own);
                for (++ready; ready < int(c.stations.size());)
                    std::this_thread::yield();
                for (int r = 0; open && r < kRounds; ++r) {
                    try {
                        c.stations[s](own, r);
                    } catch (const std::exception& e) {
                        std::lock_guard g(lock);
                        failures << QStringLiteral("station %1 round %2: %3").arg(s).arg(r).arg(TopUpFailure(e));
                    }
                }
                if (!open) {
                    std::lock_guard g(lock);
                    failures << QStringLiteral("station %1 did not connect").arg(s);
                }
            });
        for (std::thread& t : stations)
            t.join();
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        EXPECT_EQ(balances(), c.balances);
        EXPECT_EQ(one("SELECT count(*) FROM QTADDCardAmount WHERE EndAmount < 0"), "0");
        EXPECT_EQ(BooksBreaks(Db()), "");
    }
}

// A top-up the card has spent is not taken back through the back office,
// lowered or moved below what is left: the refusal names the card and its
// balance and nothing changes. What the balance still covers goes through.
TEST_F(CardBalanceTest, ATopUpTheCardHasSpentNeverTakesItBelowZero)
{
    struct Case {
        const char* name;
        bool english;
        const char* key;    // the top-up the clerk chooses
        const char* card;   // typed into the dialog; nullptr: deleted from the list
        const char* amount; // typed into the dialog
        QString message;    // what the clerk is told
        QString balances;
    };
    // K1 holds T1 100 and T3 50 and has spent 100: 50 left.
    const QString k1 = "储值卡《K1》的余额只有50.00，已消费的冲值不能删除、减少或转到其他卡！";
    const std::vector<Case> cases{
        {"delete the spent top-up", false, "01000001", nullptr, nullptr, "删除失败，原因：" + k1,
         "K1=50.00 K2=150.00"},
        {"lower it below what is spent", false, "01000001", "K1", "40", "冲值失败!" + k1, "K1=50.00 K2=150.00"},
        {"move it to another card", false, "01000001", "K2", "100", "冲值失败!" + k1, "K1=50.00 K2=150.00"},
        {"in the English build", true, "01000001", nullptr, nullptr,
         "Deleting has failed, reason: The balance of the card 'K1' is only 50.00; a top-up already spent cannot be "
         "deleted, lowered or moved to another card!",
         "K1=50.00 K2=150.00"},
        {"lowered in the English build", true, "01000001", "K1", "40",
         "Adding  money has failed!The balance of the card 'K1' is only 50.00; a top-up already spent cannot be "
         "deleted, lowered or moved to another card!",
         "K1=50.00 K2=150.00"},
        {"lower it by what is left", false, "01000001", "K1", "50", "冲值成功", "K1=0.00 K2=150.00"},
        {"move the one the balance covers", false, "01000003", "K2", "30", "冲值成功", "K1=0.00 K2=180.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build::setEnglish(c.english);
        resetCards();
        spend("K1", 100);
        auto* list = openList<TfrmAddCardAmount>("frmAddCardAmount");
        ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "AddCardNo", c.key));
        QString told;
        if (!c.card) {
            trigger(list, "bDeleteOrder");
            told = prompts->texts().last();
        } else {
            onDialog<TfrmAddCardAmountEdit>("frmAddCardAmountEdit", [&](TfrmAddCardAmountEdit* d) {
                typeText(d->suidbCardsCode, c.card);
                pressKey(d->suidbCardsCode, Qt::Key_Return);
                typeText(d->suidbAddAmount, c.amount);
                clickButton(d, "suibtSave");
                told = prompts->texts().last();
                if (d->isVisible())
                    screenShot(d, c.english ? "frmAddCardAmountEdit_en" : "frmAddCardAmountEdit_zh");
            });
            trigger(list, "bEdit");
        }
        EXPECT_EQ(told, c.message);
        EXPECT_EQ(balances(), c.balances);
        EXPECT_EQ(BooksBreaks(Db()), "");
        list->Close();
    }
}

// A top-up keeps the balance its card had when it was chosen ("上次卡余额"):
// edited on its card after the till spent more than that balance, it still
// does, whether the till's sale was in when the clerk opened it or reached
// the card while he saved (his save waits for the card); moved to another
// card it takes that card's balance. The card's balance moves by the edit.
TEST_F(CardBalanceTest, AnEditedTopUpKeepsTheBalanceItFoundWhateverTheTillSpent)
{
    struct Case {
        const char* name;
        double spent;
        bool spentMeanwhile; // the till's sale reaches the card while the clerk saves
        const char* key;
        const char* card;
        const char* amount;
        QString kept; // the top-up's card, 上次卡余额 and amount
        QString balances;
    };
    // K1 holds T1 100 (found 0) and T3 50 (found 100), K2 150.
    const std::vector<Case> cases{
        {"raised after the till spent", 120, false, "01000001", "K1", "120", "K1,0.00,120.00", "K1=50.00 K2=150.00"},
        {"raised while the till spends", 120, true, "01000001", "K1", "120", "K1,0.00,120.00", "K1=50.00 K2=150.00"},
        {"lowered by what is left while the till spends", 120, true, "01000001", "K1", "75", "K1,0.00,75.00",
         "K1=5.00 K2=150.00"},
        {"the other one moved while the till spends", 90, true, "01000003", "K2", "20", "K2,150.00,20.00",
         "K1=10.00 K2=170.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCards();
        if (!c.spentMeanwhile)
            spend("K1", c.spent);
        auto* list = openList<TfrmAddCardAmount>("frmAddCardAmount");
        ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "AddCardNo", c.key));
        onDialog<TfrmAddCardAmountEdit>("frmAddCardAmountEdit", [&](TfrmAddCardAmountEdit* d) {
            typeText(d->suidbCardsCode, c.card);
            pressKey(d->suidbCardsCode, Qt::Key_Return);
            typeText(d->suidbAddAmount, c.amount);
            std::unique_ptr<OtherSession> till;
            if (c.spentMeanwhile)
                till = std::make_unique<OtherSession>(dbName, [&](Connection& t) { sell(t, "K1", c.spent); });
            clickButton(d, "suibtSave");
            if (till)
                EXPECT_TRUE(till->release());
            EXPECT_EQ(prompts->texts().last(), "冲值成功");
        });
        trigger(list, "bEdit");
        EXPECT_EQ(one("SELECT CardsCode || ',' || EndAmount::numeric(18,2) || ',' || Amount::numeric(18,2) FROM "
                      "QTADDCardAmount WHERE AddCardNo = ?",
                      {c.key}),
                  c.kept);
        EXPECT_EQ(one("SELECT count(*) FROM QTADDCardAmount WHERE EndAmount < 0"), "0");
        EXPECT_EQ(balances(), c.balances);
        EXPECT_EQ(BooksBreaks(Db()), "");
        list->Close();
    }
}

// A card's number is how its top-ups and the till's sales name it: a new
// number is refused once either names the card, also when that happened
// while the card's dialog was open or reaches the card while it saves (the
// save waits for the card); a card nothing names takes one, and a card
// keeping its number saves whatever names it.
TEST_F(CardBalanceTest, ACardNumberTheTopUpsOrTheTillNameStays)
{
    struct Case {
        const char* name;
        bool english;
        std::function<void(Connection&)> names; // what comes to name K5 while its dialog is open
        bool whileSaving;                       // ...and reaches it while the dialog saves
        const char* number;                     // typed into the dialog
        QString told;
        const char* stored; // K5's number afterwards
    };
    const auto topUp = [](Connection& c) {
        c.exec("SELECT P_QTTopUpSave('09000001', true, 'K5', 20, localtimestamp(3)::timestamp(3), '李四')");
    };
    const auto sale = [](Connection& c) { sell(c, "K5", 8); };
    const QString refusedZh = "保存失败，原因：卡《K5》已有冲值或消费记录，不能修改卡编号！";
    const QString refusedEn = "Saving data has failed, reason: The card 'K5' has top-ups or till sales; its number "
                              "cannot be changed!";
    const std::vector<Case> cases{
        {"named by nothing", false, {}, false, "K6", "保存成功", "K6"},
        {"a top-up saved while the dialog is open", false, topUp, false, "K6", refusedZh, "K5"},
        {"a top-up reaching the card while it saves", false, topUp, true, "K6", refusedZh, "K5"},
        {"a till sale reaching the card while it saves", false, sale, true, "K6", refusedZh, "K5"},
        {"a till sale in the English build", true, sale, true, "K6", refusedEn, "K5"},
        {"only the letter case", false, sale, false, "k5", refusedZh, "K5"},
        {"the number kept", false, topUp, true, "K5", "保存成功", "K5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build::setEnglish(c.english);
        Db().execScript("DELETE FROM QTSaleORder; DELETE FROM QTADDCardAmount WHERE AddCardNo = '09000001'; "
                        "DELETE FROM QTCards WHERE CardNo = '01000006'; "
                        "INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Amount, DownLogNo) "
                        "VALUES ('01000006', 'K5', '王五', '储值卡', '会员价消费', 0, 6);");
        auto* list = openList<TfrmCardsInfo>("frmCardsInfo");
        ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "CardsCode", "K5"));
        QString told;
        onDialog<TfrmCardsInfoEdit>("frmCardsInfoEdit", [&](TfrmCardsInfoEdit* d) {
            typeText(d->suidbCardNo, c.number);
            typeText(d->suidbHoldName, "Wang Wu");
            std::unique_ptr<OtherSession> other;
            if (c.names && c.whileSaving) {
                other = std::make_unique<OtherSession>(dbName, c.names);
            } else if (c.names) {
                Connection own("other");
                ASSERT_TRUE(own.open(testserver::params(dbName)));
                Transaction t(own);
                c.names(own);
                t.commit();
            }
            clickButton(d, "suibtSave");
            if (other)
                EXPECT_TRUE(other->release());
            told = prompts->texts().last();
            if (d->isVisible()) {
                EXPECT_EQ(QApplication::focusWidget(), d->suidbCardNo);
                screenShot(d, c.english ? "frmCardsInfoEdit_number_en" : "frmCardsInfoEdit_number_zh");
            }
        });
        trigger(list, "bEdit");
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(one("SELECT CardsCode FROM QTCards WHERE CardNo = '01000006'"), c.stored);
        EXPECT_EQ(BooksBreaks(Db()), "");
        list->Close();
    }
}

// The server takes a top-up only onto a stored-value card, in either
// build's words for it, whatever the window did.
TEST_F(CardBalanceTest, OnlyAStoredValueCardTakesATopUp)
{
    struct Case {
        const char* card;
        bool taken;
    };
    const Case cases[] = {{"K1", true}, {"E1", true}, {"K3", false}, {"E3", false}, {"K9", false}};
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.card) + (english ? " en" : " zh"));
            const QString before = one("SELECT count(*) FROM QTADDCardAmount");
            TopUp t = topUp({}, c.card, 5);
            QString refused;
            try {
                SaveTopUp(Db(), t);
            } catch (const std::exception& e) {
                refused = TopUpFailure(e);
            }
            EXPECT_EQ(refused, c.taken ? QString()
                                       : tx("卡《%1》不存在或不是储值卡，只能给储值卡冲值！",
                                            "The card '%1' does not exist or is no stored-value card; only "
                                            "stored-value cards take money!")
                                             .arg(c.card));
            EXPECT_EQ(one("SELECT count(*) FROM QTADDCardAmount").toInt(), before.toInt() + (c.taken ? 1 : 0));
        }
    }
    EXPECT_EQ(one("SELECT string_agg(CardsCode || '=' || Amount::numeric(18,2), ' ' ORDER BY CardsCode) FROM QTCards"),
              "E1=10.00 E3=0.00 K1=160.00 K2=150.00 K3=0.00");
    EXPECT_EQ(BooksBreaks(Db()), "");
}

// A number typed after the last look-up is looked up by the save itself
// (F5 saves from the card box): the top-up goes to the card looked up, and
// a membership card typed there gets nothing.
TEST_F(CardBalanceTest, TheSaveLooksUpANumberTypedSinceTheLastLookUp)
{
    auto* list = openList<TfrmAddCardAmount>("frmAddCardAmount");
    onDialog<TfrmAddCardAmountEdit>("frmAddCardAmountEdit", [&](TfrmAddCardAmountEdit* d) {
        typeText(d->suidbCardsCode, "K1");
        pressKey(d->suidbCardsCode, Qt::Key_Return);
        typeText(d->suidbAddAmount, "20");
        // K3 is no stored-value card: the look-up finds none and offers the picker.
        bool offered = false;
        onModal("frmSelectCards", [&](QWidget* w) {
            offered = true;
            clickButton(w, "suibtQuit");
        });
        typeText(d->suidbCardsCode, "K3");
        pressKey(d->suidbCardsCode, Qt::Key_F5);
        EXPECT_TRUE(offered);
        EXPECT_EQ(prompts->texts().last(), "卡号不能为空");
        EXPECT_TRUE(d->isVisible());
        typeText(d->suidbCardsCode, "k2");
        pressKey(d->suidbCardsCode, Qt::Key_F5);
        EXPECT_EQ(prompts->texts().last(), "冲值成功");
    });
    trigger(list, "bAdd");
    EXPECT_EQ(rows("SELECT CardsCode || ',' || EndAmount::numeric(18,2) || ',' || Amount::numeric(18,2) FROM "
                   "QTADDCardAmount WHERE Amount = 20"),
              QStringList{"K2,150.00,20.00"});
    EXPECT_EQ(one("SELECT string_agg(CardsCode || '=' || Amount::numeric(18,2), ' ' ORDER BY CardsCode) FROM QTCards "
                  "WHERE CardsCode LIKE 'K_'"),
              "K1=150.00 K2=170.00 K3=0.00");
    EXPECT_EQ(BooksBreaks(Db()), "");
}

// Closing the dialog with a number no card has, by Esc or the cancel
// button, opens no card picker; tabbing on to the amount does.
TEST_F(CardBalanceTest, NoCardPickerOpensWhileTheDialogCloses)
{
    // Counts (and quits) every card picker that comes up.
    int pickers = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == "frmSelectCards" && w->isVisible()) {
            ++pickers;
            clickButton(w, "suibtQuit");
        }
    });
    watch.start(10);
    auto* list = openList<TfrmAddCardAmount>("frmAddCardAmount");
    for (const char* leave : {"Esc", "cancel", "Tab"}) {
        SCOPED_TRACE(leave);
        pickers = 0;
        onDialog<TfrmAddCardAmountEdit>("frmAddCardAmountEdit", [&](TfrmAddCardAmountEdit* d) {
            typeText(d->suidbCardsCode, "K9");
            if (QString(leave) == "Esc")
                pressKeyIn(d, Qt::Key_Escape);
            else if (QString(leave) == "cancel")
                clickButton(d, "suibtCancel");
            else
                pressKey(d->suidbCardsCode, Qt::Key_Tab);
        });
        trigger(list, "bAdd");
        EXPECT_EQ(pickers, QString(leave) == "Tab" ? 1 : 0);
    }
    EXPECT_EQ(one("SELECT count(*) FROM QTADDCardAmount"), "4");
}

// A top-up another workstation changed since the dialog read it (its
// amount, or moved to another card), before this save or while it waits,
// is refused in its sentence and stays as that workstation stored it, the
// cards' balances with it; one it deleted is refused as gone.
TEST_F(CardBalanceTest, ATopUpChangedElsewhereSinceItWasReadIsRefused)
{
    const struct {
        const char* what;
        std::function<void(Connection&)> other;
        bool underWay;
        QString shown, kept, balances;
    } cases[] = {
        {"its amount changed", [](Connection& c) { TopUp t = topUp("01000001", "K1", 80); SaveTopUp(c, t); }, false,
         "冲值失败!该记录已被其他用户修改，请重新打开后再保存！", "K1,0.00,80.00", "K1=130.00 K2=150.00"},
        {"moved to another card while this one saves",
         [](Connection& c) {
             c.exec("SELECT P_QTTopUpSave('01000001', false, 'K2', 100, '2026-02-01', '李四')");
         },
         true, "冲值失败!该记录已被其他用户修改，请重新打开后再保存！", "K2,150.00,100.00", "K1=50.00 K2=250.00"},
        {"deleted", [](Connection& c) { DeleteTopUp(c, "01000001"); }, false, "冲值失败!该冲值记录已被另一工作站删除！",
         "", "K1=50.00 K2=150.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetCards();
        Db().exec("INSERT INTO QTADDCardAmount (AddCardNo, CardsCode, EndAmount, Amount, AddDate, Operator) "
                  "SELECT '01000001', 'K1', 0, 100, '2026-01-05', '李四' WHERE NOT EXISTS "
                  "(SELECT 1 FROM QTADDCardAmount WHERE AddCardNo = '01000001')");
        Db().exec("UPDATE QTCards SET Amount = 150 WHERE CardsCode IN ('K1', 'K2')");
        auto* list = openList<TfrmAddCardAmount>("frmAddCardAmount");
        ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "AddCardNo", "01000001"));
        onDialog<TfrmAddCardAmountEdit>("frmAddCardAmountEdit", [&](TfrmAddCardAmountEdit* d) {
            // The other workstation's save, as a top-up's save takes its locks.
            OtherSession other(dbName, c.other, OtherSession::End::Commit, c.underWay ? 1 : 0);
            if (!c.underWay)
                other.release();
            typeText(d->suidbAddAmount, "120");
            prompts->clear();
            clickButton(d, "suibtSave");
            other.release();
            EXPECT_EQ(prompts->texts(), QStringList{c.shown});
            EXPECT_TRUE(d->isVisible());
        });
        trigger(list, "bEdit");
        EXPECT_EQ(one("SELECT coalesce(string_agg(CardsCode || ',' || EndAmount::numeric(18,2) || ',' || "
                      "Amount::numeric(18,2), ''), '') FROM QTADDCardAmount WHERE AddCardNo = '01000001'"),
                  c.kept);
        EXPECT_EQ(balances(), c.balances);
        EXPECT_EQ(BooksBreaks(Db()), "");
        list->Close();
    }
}
