// Cards, point bands, top-ups and vouchers through their windows: balances
// that move only by top-ups, the voucher batch and the lists' hand-overs.
#include "records/frontdesk/CardsInfo.h"
#include "records/frontdesk/FrontDeskRules.h"
#include "records/frontdesk/VoucherInfo.h"
#include "platform/grid/DBGrid.h"
#include "tests/records/frontdesk/FrontDeskTest.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

namespace {

// Drives the front-desk card, point-band and voucher windows as a user would, then checks the
// tables. Each fixture test opens a list window and registers a handler for the dialog a button
// opens. It then triggers that button and reads the tables back with SQL. Handlers are registered
// before the trigger, so they are in place when the dialog appears. CardTest seeds two
// stored-value cards and one membership card, and its balances helper turns all of them into one
// string to compare. Hand-overs pass a query string and a target window through Ctx; the tests
// expect only the named window to use it, and to empty it after use.
class CardTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        // K1 and K2 are stored-value cards sold at member price; K3 is a membership card with a
        // fixed discount, which the top-up dialog refuses. Their change numbers 5 to 7 are the
        // highest any later save starts from.
        Db().execScript(R"SQL(
            INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Amount, Password, DownLogNo) VALUES
                ('01000001', 'K1', '王一', '储值卡', '会员价消费', 150, 'p1', 5),
                ('01000002', 'K2', '王二', '储值卡', '会员价消费', 10, 'p2', 6),
                ('01000003', 'K3', '王三', '普通会员卡', '固定折扣', 0, 'p3', 7);
        )SQL");
    }

    // Joins every card as code=amount in code order with two decimals, so the seeded cards read
    // "K1=150.00 K2=10.00 K3=0.00"; a deleted card drops out of the string.
    static QString balances() { return one("SELECT string_agg(CardsCode || '=' || Amount::numeric(18,2), ' ' ORDER BY CardsCode) FROM QTCards"); }
};

// The top-up T1 of 100 on K1 is in K1's 150.
const char* kTopUp = "INSERT INTO QTADDCardAmount (AddCardNo, CardsCode, EndAmount, Amount, AddDate, Operator) "
                     "VALUES ('01000001', 'K1', 50, 100, '2026-01-05', '李四')";

} // namespace

TEST_F(CardTest, TopUpsMoveCardBalancesByTheirDifferenceAndNothingElse)
{
    // One row per way of touching a top-up, with the expected balances of all cards and the
    // expected count of top-up rows afterwards.
    struct Case {
        const char* name;
        bool existing; // T1 stands when the case starts
        std::function<void(TfrmAddCardAmount*)> act;
        QString balances;
        int topUps;
    };
    // Opens T1 through bEdit, lets fn change fields and saves, then checks the dialog still holds
    // 100 as the old amount the balance change is taken from.
    auto editT1 = [this](TfrmAddCardAmount* list, std::function<void(TfrmAddCardAmountEdit*)> fn) {
        onDialog<TfrmAddCardAmountEdit>("frmAddCardAmountEdit", [fn](TfrmAddCardAmountEdit* d) {
            fn(d);
            clickButton(d, "suibtSave");
            EXPECT_EQ(d->fltOldAmount, 100);
        });
        trigger(list, "bEdit");
    };
    // Every case starts from K1 at 150 already holding T1's 100, so saving T1 unchanged leaves 150
    // and deleting it gives 150 - 100 = 50.
    const std::vector<Case> cases{
        {"add 100 to K1", false,
         [this](TfrmAddCardAmount* list) {
             // A new top-up: the code confirmed with Return loads K1's balance of 150 into the
             // dialog, and saving 100 brings it to 250.
             onDialog<TfrmAddCardAmountEdit>("frmAddCardAmountEdit", [this](TfrmAddCardAmountEdit* d) {
                 typeText(d->suidbCardsCode, "K1");
                 pressKey(d->suidbCardsCode, Qt::Key_Return);
                 EXPECT_EQ(d->suidbEndAmount->text().toDouble(), 150);
                 typeText(d->suidbAddAmount, "100");
                 clickButton(d, "suibtSave");
                 EXPECT_EQ(prompts->texts().last(), "冲值成功");
             });
             trigger(list, "bAdd");
         },
         "K1=250.00 K2=10.00 K3=0.00", 1},
        {"edit 100 to 150", true,
         [editT1](TfrmAddCardAmount* list) {
             // Editing 100 to 150 adds only the difference: 150 + (150 - 100) = 200.
             editT1(list, [](TfrmAddCardAmountEdit* d) { typeText(d->suidbAddAmount, "150"); });
         },
         "K1=200.00 K2=10.00 K3=0.00", 1},
        {"edit nothing", true,
         [editT1](TfrmAddCardAmount* list) { editT1(list, [](TfrmAddCardAmountEdit*) {}); },
         "K1=150.00 K2=10.00 K3=0.00", 1},
        {"move to K2", true,
         [editT1](TfrmAddCardAmount* list) {
             // Moving T1 to K2 takes its 100 off K1 and puts it on K2: K1 150 - 100 = 50, K2 10 +
             // 100 = 110.
             editT1(list, [](TfrmAddCardAmountEdit* d) {
                 typeText(d->suidbCardsCode, "K2");
                 pressKey(d->suidbCardsCode, Qt::Key_Return);
             });
         },
         "K1=50.00 K2=110.00 K3=0.00", 1},
        {"delete", true,
         [](TfrmAddCardAmount* list) { trigger(list, "bDeleteOrder"); },
         "K1=50.00 K2=10.00 K3=0.00", 0},
        {"till spends 30 while the top-up is open", true,
         [editT1](TfrmAddCardAmount* list) {
             editT1(list, [](TfrmAddCardAmountEdit* d) {
                 typeText(d->suidbAddAmount, "150");
                 // The till spends 30 after the dialog opened, so K1 is at 120 when the save
                 // lands; adding the difference of 50 gives 170, whereas a balance worked out from
                 // the 150 the dialog saw would give 200.
                 Db().exec("UPDATE QTCards SET Amount = Amount - 30, TotalSaleCount = 1 WHERE CardsCode = 'K1'");
             });
         },
         "K1=170.00 K2=10.00 K3=0.00", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the seeded balances with all change numbers at 0, so the later
        // max(DownLogNo) check passes only if this case's own action set a number.
        Db().execScript("DELETE FROM QTADDCardAmount; UPDATE QTCards SET Amount = CASE CardsCode WHEN 'K1' THEN 150 "
                        "WHEN 'K2' THEN 10 ELSE 0 END, DownLogNo = 0;");
        // Only the cases that edit or delete T1 start with it; the add case starts with K1 at 150
        // and no top-up row.
        if (c.existing)
            Db().exec(kTopUp);
        else
            Db().exec("UPDATE QTCards SET Amount = 150 WHERE CardsCode = 'K1'");
        // A fresh list per case, closed at the end of the loop, so each dialog works against the
        // rows set just above.
        auto* list = openList<TfrmAddCardAmount>("frmAddCardAmount");
        ASSERT_NE(list, nullptr);
        c.act(list);
        EXPECT_EQ(balances(), c.balances);
        EXPECT_EQ(one("SELECT count(*) FROM QTADDCardAmount"), QString::number(c.topUps));
        // Each move gives the card it touched a change number.
        EXPECT_NE(one("SELECT max(DownLogNo) FROM QTCards"), "0");
        list->Close();
    }
}

TEST_F(CardTest, ARefusedTopUpLeavesNoRowAndNoBalanceChange)
{
    // Three refusals are tried in one dialog, each after fixing the one before: an empty card
    // code, an amount not above 0, then a card deleted before the save runs.
    auto* list = openList<TfrmAddCardAmount>("frmAddCardAmount");
    onDialog<TfrmAddCardAmountEdit>("frmAddCardAmountEdit", [&](TfrmAddCardAmountEdit* d) {
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "卡号不能为空");
        typeText(d->suidbCardsCode, "K1");
        pressKey(d->suidbCardsCode, Qt::Key_Return);
        typeText(d->suidbAddAmount, "-5");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "冲值金额不能为空且必须大于0！");
        typeText(d->suidbAddAmount, "20");
        // The card vanishes under the save: the top-up fails whole.
        Db().execScript("DELETE FROM QTCards WHERE CardsCode = 'K1'");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "冲值失败!卡《K1》不存在或不是储值卡，只能给储值卡冲值！");
        // After a refusal the dialog stays open for correction.
        EXPECT_TRUE(d->isVisible());
    });
    trigger(list, "bAdd");
    // Nothing is written, and K1, deleted above, is missing from the balances while K2 and K3 keep
    // their seeded amounts.
    EXPECT_EQ(one("SELECT count(*) FROM QTADDCardAmount"), "0");
    EXPECT_EQ(balances(), "K2=10.00 K3=0.00");
}

TEST_F(CardTest, TheEnglishBuildTopsUpAnEnglishStoredValueCard)
{
    // Switches to the English build, whose stored-value card carries the English card type and
    // sales type strings inserted below.
    Build::setEnglish(true);
    Db().exec("INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Amount) VALUES "
              "('01000009', 'E1', 'Smith', 'Saving card', 'Consume at member price', 5)");
    auto* list = openList<TfrmAddCardAmount>("frmAddCardAmount");
    onDialog<TfrmAddCardAmountEdit>("frmAddCardAmountEdit", [&](TfrmAddCardAmountEdit* d) {
        typeText(d->suidbCardsCode, "E1");
        pressKey(d->suidbCardsCode, Qt::Key_Return);
        EXPECT_EQ(d->suidbCardsCode->text(), "E1");
        EXPECT_EQ(d->suidbEndAmount->text().toDouble(), 5);
        typeText(d->suidbAddAmount, "45");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "Adding  money has succeeded!");
    });
    trigger(list, "bAdd");
    // The seeded 5 plus the 45 added gives 50.
    EXPECT_EQ(one("SELECT Amount FROM QTCards WHERE CardsCode = 'E1'"), "50");
    // A membership card is no stored-value card in either build.
    onDialog<TfrmAddCardAmountEdit>("frmAddCardAmountEdit", [&](TfrmAddCardAmountEdit* d) {
        // The handler quits the card selection window that K3 brings up, after which the code box
        // is left empty.
        onModal("frmSelectCards", [](QWidget* w) { clickButton(w, "suibtQuit"); });
        typeText(d->suidbCardsCode, "K3");
        pressKey(d->suidbCardsCode, Qt::Key_Return);
        EXPECT_EQ(d->suidbCardsCode->text(), "");
    });
    trigger(list, "bAdd");
}

TEST_F(CardTest, ACardSaveLeavesTheTillsBalanceAndTotalsAndKeepDataCopiesNoneOfThem)
{
    // K1 came through a rebuild with a balance kept as its opening.
    Db().exec("UPDATE QTCards SET PreAmount = 40 WHERE CardsCode = 'K1'");
    auto* list = openList<TfrmCardsInfo>("frmCardsInfo");
    ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "CardsCode", "K1"));
    EXPECT_TRUE(noPassword(*list->dtsBaseData));
    onDialog<TfrmCardsInfoEdit>("frmCardsInfoEdit", [&](TfrmCardsInfoEdit* d) {
        // K1 is a stored-value card sold at member price, so its balance shows but cannot be typed
        // over, and the discount box is hidden.
        EXPECT_EQ(d->suidbPassword->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(d->suidbAmount->isVisible());
        EXPECT_TRUE(d->suidbAmount->isReadOnly());
        EXPECT_FALSE(d->suidbDiscount->isVisible());
        // The till sells meanwhile.
        Db().exec("UPDATE QTCards SET Amount = 120, TotalSaleCount = 3, TotalSaleAmount = 30 WHERE CardsCode = 'K1'");
        typeText(d->suidbHoldName, "王一一");
        // With continue ticked, the dialog stays open after saving and clears itself for another
        // card.
        tick(d->suichkContinue);
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "保存成功");
        // The next card starts clean.
        EXPECT_EQ(d->suidbAmount->text().toDouble(), 0);
        EXPECT_EQ(d->suidbPassword->text(), "");
        EXPECT_EQ(d->suidbCardNo->text(), "");
        EXPECT_EQ(d->suidbSendOperator->text(), "李四");
        typeText(d->suidbCardNo, "K4");
        typeText(d->suidbPassword, "secret");
        tick(d->suichkContinue, false);
        clickButton(d, "suibtSave");
    });
    trigger(list, "bEdit");
    // K1 keeps the till's balance 120, sale count 3 and sale amount 30 although the dialog opened
    // at 150, and keeps its opening balance 40; K4 takes the holder name and type but starts at 0
    // on every total.
    EXPECT_EQ(rows("SELECT CardsCode, HolderNAme, Amount::numeric(18,2), TotalSaleCount, TotalSaleAmount::numeric(18,2), "
                   "Password, CardType, coalesce(PreAmount, 0)::numeric(18,0) FROM QTCards "
                   "WHERE CardsCode IN ('K1', 'K4') ORDER BY CardsCode"),
              QStringList({"K1,王一一,120,3,30,p1,储值卡,40", "K4,王一一,0,0,0,secret,储值卡,0"}));
    // The seeded change numbers end at 7; K4 is expected at 9, leaving 8 for the K1 save made
    // first in the same dialog.
    EXPECT_EQ(one("SELECT DownLogNo FROM QTCards WHERE CardsCode = 'K4'"), "9");
}

TEST_F(CardTest, DatesRatesAndModesAreCheckedBeforeACardIsSaved)
{
    auto* list = openList<TfrmCardsInfo>("frmCardsInfo");
    onDialog<TfrmCardsInfoEdit>("frmCardsInfoEdit", [&](TfrmCardsInfoEdit* d) {
        // A new card's send date defaults to today, which the begin-date check below compares
        // against.
        EXPECT_EQ(d->siudbSendDate->date(), QDate::currentDate());
        typeText(d->suidbCardNo, "K5");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "卡类型不能为空");
        ASSERT_TRUE(choose(d->suidbCardType, "普通会员卡"));
        EXPECT_FALSE(d->suidbAmount->isVisible());
        ASSERT_TRUE(choose(d->suidbtDiscountType, "固定折扣"));
        EXPECT_TRUE(d->suidbDiscount->isVisible());
        // A begin date equal to today's send date is refused, so the begin date must be strictly
        // later; one year on passes.
        typeDate(d->suidbBeginDate, QDate::currentDate());
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "有效日期不能小于发卡日期！");
        typeDate(d->suidbBeginDate, QDate::currentDate().addYears(1));
        clickButton(d, "suibtSave");
        // The rate is checked for being empty before it is checked for being above 0.
        EXPECT_EQ(prompts->texts().last(), "折扣率不能为空！");
        typeText(d->suidbDiscount, "0");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "折扣率必须大于0！");
        typeText(d->suidbDiscount, "85");
        // Another mode empties the rate.
        ASSERT_TRUE(choose(d->suidbtDiscountType, "会员价消费"));
        EXPECT_FALSE(d->suidbDiscount->isVisible());
        // Choosing member-price mode hides the rate box and nulls the 85 typed before, so the
        // saved row shows '-' for the discount.
        EXPECT_TRUE(d->dtsBaseInfo->value("Discount").isNull());
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "保存成功");
    });
    trigger(list, "bAdd");
    // A membership card has no visible balance box, and its amount saves as 0.
    EXPECT_EQ(one("SELECT CardType, SalesType, coalesce(Discount::text, '-'), Amount::numeric(18,2) FROM QTCards "
                  "WHERE CardsCode = 'K5'"),
              "普通会员卡,会员价消费,-,0");
}

TEST_F(CardTest, TheBirthdayHandOverOpensTheListOnItsCardOnce)
{
    // A hand-over aimed at the card list, filtering on K2.
    Ctx.PassedQueryStr = " CardsCode= 'K2'";
    Ctx.PassedQueryTarget = "frmCardsInfo";
    auto* list = openList<TfrmCardsInfo>("frmCardsInfo");
    // The list opens on K2 alone, and the hand-over string is emptied, so a later opening is not
    // filtered.
    EXPECT_EQ(list->dtsBaseData->recordCount(), 1);
    EXPECT_EQ(list->dtsBaseData->value("CardsCode").toString(), "K2");
    EXPECT_TRUE(Ctx.PassedQueryStr.isEmpty());
    EXPECT_TRUE(noPassword(*list->dtsBaseData));
}

TEST_F(CardTest, PointBandsNeedBothBoundsAndARateAbove0)
{
    auto* list = openList<TfrmCardDiscount>("frmCardDiscount");
    onDialog<TfrmCardDiscountEdit>("frmCardDiscountEdit", [&](TfrmCardDiscountEdit* d) {
        // Checks come in order lower bound, upper bound, rate; a lower bound of 0 counts as given,
        // and only an empty box is refused.
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "积分下限不能为空！");
        typeText(d->suidbDownAmount, "0");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "积分上限不能为空！");
        typeText(d->suidbUpAmount, "1000");
        typeText(d->suidbDiscount, "-1");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "折扣率必须大于0！");
        typeText(d->suidbDiscount, "95");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "保存成功");
    });
    trigger(list, "bAdd");
    EXPECT_EQ(one("SELECT DownAmount::int, UpAmount::int, Discount::int FROM QTCardDiscount"), "0,1000,95");
}

TEST(VoucherCodes, TheNumericTailIsPlainDigitsIn64Bits)
{
    // Each row gives a start code, its expected split into text prefix and numeric tail, and the
    // codes expected at steps 0, 1 and 2 from it.
    struct Case {
        const char* code;
        const char* prefix;
        qint64 number;
        QStringList next3;
    };
    const std::vector<Case> cases{
        {"A0001", "A", 1, {"A0001", "A0002", "A0003"}},
        {"AB-12", "AB-", 12, {"AB-12", "AB-13", "AB-14"}},
        {"A0098", "A", 98, {"A0098", "A0099", "A0100"}},
        {"V9", "V", 9, {"V9", "V10", "V11"}},
        {"12345678901", "", 12345678901LL, {"12345678901", "12345678902", "12345678903"}},
        {"X0x1F", "X0x", 1, {"X0x1F"}}, // no digit at the end: see below
        {"99999999999999999999", "99", 999999999999999999LL, {}}, // 19 nines pass 64 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The tail is the run of digits at the end, and later codes keep its zero-padded width,
        // growing it when needed: A0099 is followed by A0100, V9 by V10. Twenty nines keep only
        // the last 18 as the number and leave "99" as the prefix.
        const VoucherStart s = SplitVoucherCode(c.code);
        // X0x1F ends in a letter, so it has no numeric tail: prefix empty, number 0, and the code
        // one step on is five zero-padded digits.
        if (QString(c.code) == "X0x1F") {
            EXPECT_EQ(s.prefix, "");
            EXPECT_EQ(s.number, 0);
            EXPECT_EQ(VoucherCodeAt(s, 1), "00001");
            continue;
        }
        EXPECT_EQ(s.prefix, c.prefix);
        EXPECT_EQ(s.number, c.number);
        // Step 0 returns the start code itself.
        for (int i = 0; i < c.next3.size(); ++i)
            EXPECT_EQ(VoucherCodeAt(s, i), c.next3[i]);
    }
}

TEST_F(FrontDeskTest, TheVoucherBatchWritesWholeBatchesAndRefusesTakenCodes)
{
    auto* list = openList<TfrmVoucherInfo>("frmVoucherInfo");
    ASSERT_NE(list, nullptr);
    // Without a hand-over the list is the plain voucher list, not the coupon list.
    EXPECT_FALSE(list->wxCoupons());
    // Runs one batch through the dialog bCancel opens: start code, count, value 50 each, end date
    // three months ahead; an empty expected text skips the prompt check.
    auto batch = [&](const QString& start, const QString& count, const QString& expected) {
        onDialog<TfrmAllAddVoucher>("frmAllAddVoucher", [&](TfrmAllAddVoucher* d) {
            typeText(d->suiEdit1, start);
            typeText(d->suiNumberEdit1, count);
            typeText(d->suiNumberEdit2, "50");
            typeDate(d->suidtEndDate, QDate::currentDate().addMonths(3));
            clickButton(d, "suibtSave");
            if (!expected.isEmpty())
                EXPECT_EQ(prompts->texts().last(), expected);
        });
        trigger(list, "bCancel");
    };
    // Three good batches: A0001 gives 3 codes, AB-12 gives 2 and 12345678901 gives 2, 7 vouchers
    // in all.
    batch("A0001", "3", "");
    batch("AB-12", "2", "");
    batch("12345678901", "2", "");
    // A start beginning with 0 and a count of 0 are both refused before anything is written.
    batch("0099", "2", "起始号码不能以0开头！");
    batch("A0000", "0", "生成张数必须大于0！");
    // A0003 is taken: nothing of this batch is written.
    batch("A0002", "5", "保存失败，已存在相同编号");
    // Voucher numbers and change numbers run 1 to 7 in writing order across batches; the refused
    // batch of A0002 to A0006 adds no row.
    EXPECT_EQ(rows("SELECT VoucherNo, VoucherCode, Amount::int, IsBack, DownLogNo FROM QTVoucher ORDER BY VoucherNo"),
              QStringList({"01000001,A0001,50,0,1", "01000002,A0002,50,0,2", "01000003,A0003,50,0,3",
                           "01000004,AB-12,50,0,4", "01000005,AB-13,50,0,5", "01000006,12345678901,50,0,6",
                           "01000007,12345678902,50,0,7"}));
    // The list shows all seven vouchers.
    EXPECT_EQ(list->dtsBaseData->recordCount(), 7);
}

// The batch's 确定 while a date box holds a text that is no date is
// refused with a sentence naming the box; no voucher is made. Esc gives the
// date back, the dialog stays, and the batch then goes through.
TEST_F(FrontDeskTest, TheVoucherBatchIsRefusedWhileADateBoxHoldsNoDate)
{
    auto* list = openList<TfrmVoucherInfo>("frmVoucherInfo");
    ASSERT_NE(list, nullptr);
    onDialog<TfrmAllAddVoucher>("frmAllAddVoucher", [&](TfrmAllAddVoucher* d) {
        typeText(d->suiEdit1, "A0001");
        typeText(d->suiNumberEdit1, "2");
        typeText(d->suiNumberEdit2, "50");
        // February 30 does not exist, so the end date box holds text that is no date.
        typeInto(d->suidtEndDate, "2027-02-30");
        // Prompts are cleared first so the check below sees exactly this save's prompts.
        prompts->clear();
        ASSERT_TRUE(clickButton(d, "suibtSave"));
        EXPECT_EQ(prompts->texts(),
                  QStringList{"有效日期：“2027-02-30”不是有效的日期，请按 年-月-日 输入，或按 Esc 恢复原来的日期。"});
        EXPECT_TRUE(d->isVisible());
        // Focus returns to the date box named in the prompt.
        EXPECT_TRUE(d->suidtEndDate->hasFocus());
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM QTVoucher").toInt(), 0);
        pressKey(d->suidtEndDate, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        // A single-digit month is accepted.
        typeInto(d->suidtEndDate, "2027-2-28");
        prompts->clear();
        ASSERT_TRUE(clickButton(d, "suibtSave"));
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(" | ").toStdString();
    });
    trigger(list, "bCancel");
    // Both vouchers carry the corrected end date.
    EXPECT_EQ(rows("SELECT VoucherCode, to_char(EndDate, 'YYYY-MM-DD') FROM QTVoucher ORDER BY VoucherCode"),
              QStringList({"A0001,2027-02-28", "A0002,2027-02-28"}));
}

TEST_F(FrontDeskTest, TheCouponListOpensOnlyForAHandOverMeantForIt)
{
    // W1 is flagged IsWXTake, P1 is not.
    Db().exec("INSERT INTO QTVoucher (VoucherNo, VoucherCode, Amount, BeginDate, EndDate, IsWXTake) VALUES "
              "('01000001', 'W1', 10, '2026-01-01', '2026-12-31', 1), ('01000002', 'P1', 10, '2026-01-01', '2026-12-31', 0)");
    // A stale hand-over of another window.
    Ctx.PassedQueryStr = " CardsCode= 'K2'";
    Ctx.PassedQueryTarget = "frmCardsInfo";
    // The hand-over names another window, so the voucher list ignores it: both vouchers show, with
    // the cancel and add buttons.
    auto* plain = openList<TfrmVoucherInfo>("frmVoucherInfo");
    EXPECT_FALSE(plain->wxCoupons());
    EXPECT_EQ(plain->dtsBaseData->recordCount(), 2);
    EXPECT_TRUE(seen(plain->suitbCancel));
    EXPECT_TRUE(seen(plain->suitbAdd));
    plain->Close();
    // 1=1 filters nothing, so the single row below comes from the coupon mode keeping only W1.
    Ctx.PassedQueryStr = "1=1";
    Ctx.PassedQueryTarget = "frmVoucherInfo";
    auto* wx = openList<TfrmVoucherInfo>("frmVoucherInfo");
    EXPECT_TRUE(wx->wxCoupons());
    EXPECT_EQ(wx->windowTitle(), "微信优惠卷资料");
    EXPECT_EQ(wx->dtsBaseData->recordCount(), 1);
    // The coupon list hides the batch and add buttons and consumes the hand-over.
    EXPECT_FALSE(wx->suitbCancel->isVisible());
    EXPECT_FALSE(wx->suitbAdd->isVisible());
    EXPECT_TRUE(Ctx.PassedQueryStr.isEmpty());
}

TEST_F(FrontDeskTest, OneVoucherNeedsCodeValueAndBothDates)
{
    auto* list = openList<TfrmVoucherInfo>("frmVoucherInfo");
    onDialog<TfrmVoucherEdit>("frmVoucherEdit", [&](TfrmVoucherEdit* d) {
        // The begin date defaults to today while the end date starts empty, which the second
        // refusal reports.
        EXPECT_EQ(d->suidbBeginDate->date(), QDate::currentDate());
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "编号不能为空");
        typeText(d->suidbVoucherCode, "G100");
        typeText(d->suidbAmount, "100");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "开始日期和有效日期不能为空");
        typeDate(d->suidbEndDate, QDate::currentDate().addDays(30));
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "保存成功");
    });
    trigger(list, "bAdd");
    // The first change number in a fresh fixture is 1.
    EXPECT_EQ(one("SELECT VoucherCode, Amount::int, IsBack, DownLogNo FROM QTVoucher"), "G100,100,0,1");
}
