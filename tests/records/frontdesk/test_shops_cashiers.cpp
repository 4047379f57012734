// Shops, counters, cashiers with their till rights and the till settings,
// through their windows.
#include "records/frontdesk/CashierInfo.h"
#include "records/frontdesk/FrontDeskRules.h"
#include "records/frontdesk/ShopInfo.h"
#include "records/frontdesk/ShopSysSet.h"
#include "platform/grid/DBGrid.h"
#include "tests/records/frontdesk/FrontDeskTest.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

namespace {
using ShopTest = FrontDeskTest;
using CashierTest = FrontDeskTest;
} // namespace

TEST_F(ShopTest, AShopCodeOfEightIsTakenNineRefusedAndEveryRequiredBoxIsAskedFor)
{
    auto* list = openList<TfrmShopInfo>("frmShopInfo");
    ASSERT_NE(list, nullptr);
    // The handler runs when the add below opens the dialog. Each save attempt fills one more box,
    // and the prompt names the first box still missing or invalid.
    onDialog<TfrmShopInfoEdit>("frmShopInfoEdit", [&](TfrmShopInfoEdit* d) {
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "店代码不能为空");
        // Nine characters are refused and focus returns to the code box, while eight pass in this
        // build.
        typeText(d->suidbShopCode, "ABCDEFGHI");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "店代码长度不能大于8");
        EXPECT_TRUE(d->suidbShopCode->hasFocus());
        typeText(d->suidbShopCode, "S01");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "店名称不能为空");
        typeText(d->suidbShopNAme, "人民路店");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "店仓库不能为空");
        ASSERT_TRUE(choose(d->suidbStore, "门店仓"));
        clickButton(d, "suibtSave");
        // S01 already belongs to the fixture's shop, so the save fails and the dialog stays open.
        EXPECT_EQ(prompts->texts().last(), "保存失败，已存在相同编号") << "S01 is the fixture's shop";
        EXPECT_TRUE(d->isVisible());
        typeText(d->suidbShopCode, "ABCDEFGH");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "保存成功");
        EXPECT_FALSE(d->isVisible());
    });
    trigger(list, "bAdd");
    // The new shop takes the next number after the fixture's and DownLogNo 1, where the fixture's
    // shop has none. rows() joins the columns with commas and shows null as <null>.
    EXPECT_EQ(rows("SELECT ShopNo, ShopCode, ShopName, StoreNo, DownLogNo FROM QTShop ORDER BY ShopNo"),
              QStringList({"01000001,S01,南京路店,01000001,<null>", "01000002,ABCDEFGH,人民路店,01000001,1"}));
    EXPECT_EQ(list->dtsBaseData->recordCount(), 2);
}

TEST_F(ShopTest, TheEnglishBuildTakesLongerShopCodes)
{
    Build::setEnglish(true);
    auto* list = openList<TfrmShopInfo>("frmShopInfo");
    onDialog<TfrmShopInfoEdit>("frmShopInfoEdit", [&](TfrmShopInfoEdit* d) {
        // Ten characters are accepted in the English build, where the Chinese one stops at eight.
        typeText(d->suidbShopCode, "LONGCODE12");
        typeText(d->suidbShopNAme, "High Street");
        ASSERT_TRUE(choose(d->suidbStore, "门店仓"));
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "Saving the data has succeeded!");
    });
    trigger(list, "bAdd");
    EXPECT_EQ(one("SELECT ShopCode FROM QTShop WHERE ShopName = 'High Street'"), "LONGCODE12");
}

TEST_F(ShopTest, ACounterBelongsToAShopChosenInItsDialog)
{
    auto* list = openList<TfrmShopTemInfo>("frmShopTemInfo");
    onDialog<TfrmShopTemEdit>("frmShopTemEdit", [&](TfrmShopTemEdit* d) {
        typeText(d->suidbShopTemCode, "G01");
        typeText(d->suidbShopTemNAme, "服装柜");
        clickButton(d, "suibtSave");
        // The shop is the only box left empty, so it is the one the save asks for.
        EXPECT_EQ(prompts->texts().last(), "所属店不能为空");
        ASSERT_TRUE(choose(d->suidbShop, "南京路店"));
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "保存成功");
    });
    trigger(list, "bAdd");
    // The counter is stored with the chosen shop's number and DownLogNo 1, and the list shows that
    // shop's name.
    EXPECT_EQ(one("SELECT ShopTemCode, ShopTemName, ShopNo, DownLogNo FROM QTShopTem"), "G01,服装柜,01000001,1");
    EXPECT_EQ(list->dtsBaseData->value("ShopName").toString(), "南京路店");
}

// A new cashier with the rights the case ticks: all, none or a mix.
TEST_F(CashierTest, RightsAreSavedWithTheCashierAndReadBackIntoTheirBoxes)
{
    // Each case gives the cashier code, how its rights are ticked, and the right ids expected,
    // joined by commas in ascending order.
    struct Case {
        const char* code;
        std::function<void(TfrmCashierEdit*)> tickIt;
        QString rights;
    };
    const std::vector<Case> cases{
        {"C1", [](TfrmCashierEdit* d) { clickButton(d, "SpeedButton1"); },
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"},
        {"C2",
         [](TfrmCashierEdit* d) {
             clickButton(d, "SpeedButton1");
             clickButton(d, "SpeedButton2");
         },
         ""},
        {"C3",
         [](TfrmCashierEdit* d) {
             // Boxes found by name: their place on screen is not their id.
             tick(d->findChild<QCheckBox*>("suichkReturn"));
             tick(d->findChild<QCheckBox*>("suichkDelline"));
             tick(d->findChild<QCheckBox*>("siuchkQrySale"));
         },
         "4,10,18"},
    };
    auto* list = openList<TfrmCashierInfo>("frmCashierInfo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        onDialog<TfrmCashierEdit>("frmCashierEdit", [&](TfrmCashierEdit* d) {
            // A new cashier's password box hides its text, and the first bonus basis is chosen.
            EXPECT_EQ(d->suidbPassword->echoMode(), QLineEdit::Password);
            EXPECT_TRUE(d->rbPremium0->isChecked());
            typeText(d->suidbCashierCode, c.code);
            typeText(d->suidbCashierName, "收银员" + QString(c.code));
            ASSERT_TRUE(choose(d->suidbShop, "南京路店"));
            clickButton(d, "suibtSave");
            // The password is asked for once the other boxes are filled, and focus goes to it.
            EXPECT_EQ(prompts->texts().last(), "密码不能为空!");
            EXPECT_TRUE(d->suidbPassword->hasFocus());
            typeText(d->suidbPassword, "8888");
            c.tickIt(d);
            clickButton(d, "suibtSave");
            EXPECT_EQ(prompts->texts().last(), "保存成功");
        });
        trigger(list, "bAdd");
        const QString no = one("SELECT CashierNo FROM QTCashier WHERE CashierCode = ?", {c.code});
        QStringList held;
        // ReadCashierRights gives the ids held for the cashier, compared as one joined text.
        for (int id : ReadCashierRights(Db(), no))
            held << QString::number(id);
        EXPECT_EQ(held.join(','), c.rights);
        EXPECT_EQ(one("SELECT Password, PremiumType FROM QTCashier WHERE CashierNo = ?", {no}), "8888,0");

        // Opened again, the boxes show what is held.
        ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "CashierCode", c.code));
        // The dialog is reopened through edit on that cashier's row.
        onDialog<TfrmCashierEdit>("frmCashierEdit", [&](TfrmCashierEdit* d) {
            QStringList shown;
            for (QCheckBox* b : d->rightBoxes)
                if (b->isChecked())
                    shown << QString::number(b->property("RightID").toInt());
            // Sorted by number, because the boxes' order is not their id order and a text sort
            // would put 10 before 2.
            std::sort(shown.begin(), shown.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
            EXPECT_EQ(shown.join(','), c.rights);
            EXPECT_EQ(d->suidbPassword->echoMode(), QLineEdit::Password);
        });
        trigger(list, "bEdit");
    }
    // The list and the picker never carry the password.
    EXPECT_TRUE(noPassword(*list->dtsBaseData));
    // Three cashiers, one for each case.
    EXPECT_EQ(list->dtsBaseData->recordCount(), 3);
}

TEST_F(CashierTest, UntickingOneRightRemovesExactlyItAndTheBonusBasisIsKept)
{
    // A cashier holding rights 3, 8 and 19.
    Db().execScript(R"SQL(
        INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo, Password, PremiumType)
            VALUES ('01000001', 'C1', '小王', '01000001', 'pw', 0);
        INSERT INTO QTCashierRight VALUES ('01000001', 3), ('01000001', 8), ('01000001', 19);
    )SQL");
    auto* list = openList<TfrmCashierInfo>("frmCashierInfo");
    onDialog<TfrmCashierEdit>("frmCashierEdit", [&](TfrmCashierEdit* d) {
        EXPECT_EQ(d->suidbPassword->text(), "pw");
        // Unticking this box removes id 8 and leaves 3 and 19 alone. The basis changes to the
        // second choice.
        tick(d->findChild<QCheckBox*>("suichkDiscount"), false);
        tick(d->rbPremium1);
        clickButton(d, "suibtSave");
    });
    trigger(list, "bEdit");
    EXPECT_EQ(rows("SELECT RightID FROM QTCashierRight ORDER BY RightID"), QStringList({"3", "19"}));
    // The basis is saved as 1, and the password is kept as loaded.
    EXPECT_EQ(one("SELECT PremiumType, Password FROM QTCashier"), "1,pw");
}

TEST_F(CashierTest, AFailingRightLeavesNothingOfTheSaveAndTheDialogOpen)
{
    // The trigger refuses only right 16, and only in this session, since its function lives in
    // pg_temp.
    Db().execScript(R"SQL(
        CREATE FUNCTION pg_temp.refuse() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN RAISE EXCEPTION 'right refused'; END $$;
        CREATE TRIGGER refuse_right BEFORE INSERT ON QTCashierRight FOR EACH ROW
            WHEN (NEW.RightID = 16) EXECUTE FUNCTION pg_temp.refuse();
    )SQL");
    auto* list = openList<TfrmCashierInfo>("frmCashierInfo");
    onDialog<TfrmCashierEdit>("frmCashierEdit", [&](TfrmCashierEdit* d) {
        typeText(d->suidbCashierCode, "C9");
        typeText(d->suidbCashierName, "小李");
        typeText(d->suidbPassword, "1");
        ASSERT_TRUE(choose(d->suidbShop, "南京路店"));
        // Ticks all twenty rights, so the insert of right 16 fails.
        clickButton(d, "SpeedButton1");
        clickButton(d, "suibtSave");
        // The failure shows the same text as a duplicate code and the dialog stays open. Neither
        // the cashier nor any right remains.
        EXPECT_EQ(prompts->texts().last(), "保存失败，已存在相同编号");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(one("SELECT count(*) FROM QTCashier"), "0");
        EXPECT_EQ(one("SELECT count(*) FROM QTCashierRight"), "0");
        // Without the refused right the same record goes in once.
        tick(d->findChild<QCheckBox*>("suiChkADDAmount"), false);
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "保存成功");
    });
    trigger(list, "bAdd");
    // There is one cashier only, because the failed attempt left no row behind. Nineteen rights
    // are the twenty less right 16.
    EXPECT_EQ(one("SELECT CashierCode, count(*) FROM QTCashier GROUP BY CashierCode"), "C9,1");
    EXPECT_EQ(one("SELECT count(*) FROM QTCashierRight"), "19");
}

// The list shows each cashier's bonus basis by the words of the dialog's
// choice, in either build, and follows a basis changed there.
TEST_F(CashierTest, TheListNamesTheBonusBasisAsTheDialogDoes)
{
    // Two cashiers, with bases 0 and 1.
    Db().execScript(R"SQL(
        INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo, Password, PremiumType)
            VALUES ('01000001', 'C1', '小王', '01000001', 'pw', 0), ('01000002', 'C2', '小张', '01000001', 'pw', 1);
    )SQL");
    // Both passes work on the same rows, so the English pass starts from the change the Chinese
    // pass made.
    struct Case {
        bool english;
        const char* title;
        QStringList before, after;
    } cases[] = {{false, "奖金依据", {"毛销售额", "净销售额"}, {"净销售额", "净销售额"}},
                 {true, "Bonus Basis", {"Net sales", "Net sales"}, {"Gross sales", "Net sales"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Build::setEnglish(c.english);
        auto* list = openList<TfrmCashierInfo>("frmCashierInfo");
        ASSERT_NE(list, nullptr);
        // Finds the bonus column by its visible title and returns each visible row's text in it. A
        // missing title fails the check, and the texts come back empty.
        const auto shown = [list, &c] {
            const int col = int(list->dbgBaseInfo->visibleTitles().indexOf(QString::fromUtf8(c.title)));
            EXPECT_GE(col, 0) << list->dbgBaseInfo->visibleTitles().join('|').toStdString();
            QStringList out;
            for (const QStringList& row : list->dbgBaseInfo->visibleRows())
                out << row.value(col);
            return out;
        };
        // The Chinese pass shows basis 0 as 毛销售额 and 1 as 净销售额. Toggling C1 makes both 1, so the
        // English pass starts with both as "Net sales" and shows "Gross sales" once C1 goes back
        // to 0.
        EXPECT_EQ(shown(), c.before);
        // The first cashier's basis turned to the other one in the dialog.
        ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "CashierCode", "C1"));
        onDialog<TfrmCashierEdit>("frmCashierEdit", [&](TfrmCashierEdit* d) {
            // Picks whichever choice is not checked, so the toggle works from either basis.
            tick(d->rbPremium0->isChecked() ? d->rbPremium1 : d->rbPremium0);
            clickButton(d, "suibtSave");
        });
        trigger(list, "bEdit");
        EXPECT_EQ(shown(), c.after);
        screenShot(list, c.english ? "frmCashierInfo_en" : "frmCashierInfo_zh");
        list->close();
        settle();
    }
}

TEST_F(CashierTest, DeletingACashierTakesItsRightsAlong)
{
    Db().execScript(R"SQL(
        INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo, Password)
            VALUES ('01000001', 'C1', '小王', '01000001', 'pw'), ('01000002', 'C2', '小张', '01000001', 'pw');
        INSERT INTO QTCashierRight VALUES ('01000001', 3), ('01000002', 3);
    )SQL");
    auto* list = openList<TfrmCashierInfo>("frmCashierInfo");
    ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "CashierCode", "C1"));
    // Deleting C1 removes its right row, while C2's identical right stays.
    trigger(list, "bDeleteOrder");
    EXPECT_EQ(rows("SELECT CashierNo FROM QTCashier"), QStringList{"01000002"});
    EXPECT_EQ(rows("SELECT CashierNo FROM QTCashierRight"), QStringList{"01000002"});
    EXPECT_EQ(list->dtsBaseData->recordCount(), 1);
}

TEST_F(FrontDeskTest, TheSettingsDialogStartsTheOneRowAndKeepsEditingIt)
{
    // No settings row exists before the first save.
    EXPECT_EQ(one("SELECT count(*) FROM QTSysSet"), "0");
    onDialog<TfrmSHOPSysSet>("frmSHOPSysSet", [&](TfrmSHOPSysSet* d) {
        // A new row starts from this print content.
        EXPECT_EQ(d->suidbPrintContent->currentText(), "品名+数量+单价+金额");
        typeText(d->suidbHeader, "欢迎光临");
        tick(d->suichkPrintCardNo);
        typeText(d->suidbAmountPoint, "2");
        clickButton(d, "suibtSave");
        EXPECT_FALSE(d->isVisible());
    });
    WindowCatalogue::open("frmSHOPSysSet", &main);
    // The first save inserts the single row, with the unticked boxes stored as 0.
    EXPECT_EQ(rows("SELECT Header, PrintContent, PrintCardNo, PrintDiscount, AmountPoint, Voucher FROM QTSysSet"),
              QStringList{"欢迎光临,品名+数量+单价+金额,1,0,2,0"});

    onDialog<TfrmSHOPSysSet>("frmSHOPSysSet", [&](TfrmSHOPSysSet* d) {
        EXPECT_EQ(d->suidbHeader->text(), "欢迎光临");
        // An empty print content is refused with a prompt, and the dialog stays for the next
        // choice.
        ASSERT_TRUE(choose(d->suidbPrintContent, ""));
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "请选择打印内容！");
        ASSERT_TRUE(choose(d->suidbPrintContent, "条码+数量+单价+金额"));
        tick(d->suichkVoucher);
        clickButton(d, "suibtSave");
    });
    WindowCatalogue::open("frmSHOPSysSet", &main);
    // The second save edits that same row: there is still one row, with its content and voucher
    // changed.
    EXPECT_EQ(rows("SELECT PrintContent, Voucher FROM QTSysSet"), QStringList{"条码+数量+单价+金额,1"});
}

// A clerk who only browses the settings may look and not save; with 修改 he
// saves.
TEST_F(FrontDeskTest, AClerkSavesTheSettingsOnlyWithTheEditRight)
{
    Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '7', m.ModuleId, r.RightTypeNo "
              "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = 'frmSHOPSysSet' AND r.AsRightName = 'bBrowse'");
    login("7", "clerk", "张三");
    onDialog<TfrmSHOPSysSet>("frmSHOPSysSet", [&](TfrmSHOPSysSet* d) {
        // Opening with browse raises no prompt; the right is checked only at save.
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join('|').toStdString();
        typeText(d->suidbHeader, "欢迎光临");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{"对不起，你没有权限使用该功能！"});
        EXPECT_TRUE(d->isVisible());
        // The edit right is granted while the dialog is open, and the next save succeeds, so the
        // right is read at each save.
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '7', m.ModuleId, r.RightTypeNo "
                  "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = 'frmSHOPSysSet' AND r.AsRightName = 'bEdit'");
        clickButton(d, "suibtSave");
        EXPECT_FALSE(d->isVisible());
    });
    WindowCatalogue::open("frmSHOPSysSet", &main);
    EXPECT_EQ(rows("SELECT Header FROM QTSysSet"), QStringList{"欢迎光临"});
}

TEST_F(FrontDeskTest, TheEnglishSettingsHaveNoVoucherNumberBoxAndStoreEnglishLayouts)
{
    Build::setEnglish(true);
    onDialog<TfrmSHOPSysSet>("frmSHOPSysSet", [&](TfrmSHOPSysSet* d) {
        // The voucher box is hidden in the English build.
        EXPECT_FALSE(d->suichkVoucher->isVisible());
        ASSERT_TRUE(choose(d->suidbPrintContent, "Code+Qty+Price+Amount"));
        clickButton(d, "suibtSave");
    });
    WindowCatalogue::open("frmSHOPSysSet", &main);
    // The English print content is stored as its English text.
    EXPECT_EQ(rows("SELECT PrintContent FROM QTSysSet"), QStringList{"Code+Qty+Price+Amount"});
}

// A save the server refuses tells why and keeps the dialog open with what
// was typed; the same save goes in once the cause is gone.
TEST_F(FrontDeskTest, AFailedSettingsSaveSaysWhyAndKeepsTheDialog)
{
    // The trigger refuses every insert into the settings in this session.
    Db().execScript(R"SQL(
        CREATE FUNCTION pg_temp.refuse() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN RAISE EXCEPTION 'settings refused'; END $$;
        CREATE TRIGGER refuse_settings BEFORE INSERT ON QTSysSet FOR EACH ROW EXECUTE FUNCTION pg_temp.refuse();
    )SQL");
    onDialog<TfrmSHOPSysSet>("frmSHOPSysSet", [&](TfrmSHOPSysSet* d) {
        typeText(d->suidbHeader, "欢迎光临");
        clickButton(d, "suibtSave");
        // The prompt carries the failure prefix followed by the server's own error text.
        EXPECT_TRUE(prompts->texts().last().startsWith("保存失败，原因：")) << prompts->texts().last().toStdString();
        EXPECT_TRUE(prompts->texts().last().contains("settings refused")) << prompts->texts().last().toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->suidbHeader->text(), "欢迎光临");
        screenShot(d, "frmSHOPSysSet_zh");
        // Dropping the trigger removes the cause. The same typed values then save and the dialog
        // closes.
        Db().exec("DROP TRIGGER refuse_settings ON QTSysSet");
        clickButton(d, "suibtSave");
        EXPECT_FALSE(d->isVisible());
    });
    WindowCatalogue::open("frmSHOPSysSet", &main);
    EXPECT_EQ(rows("SELECT Header FROM QTSysSet"), QStringList{"欢迎光临"});
}
