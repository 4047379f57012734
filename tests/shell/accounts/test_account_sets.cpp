// The account-set registry: the default set, creating sets with their
// checks, options, hiding, listing and deleting.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/OtherDb.h"
#include "platform/grid/DBGrid.h"
#include "shell/accounts/AccountSets.h"
#include "shell/accounts/CreateAccount.h"
#include "shell/accounts/UseAccount.h"
#include "tests/shell/accounts/LoginFixture.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using prompt::Answer;


// CreateDemoAccount is called four times. The fixture's set of this generation stops it, demoting
// every row lets it make Vexo3, and the new row stops the third call. After the database is
// dropped and the rows demoted again, the row named as the default still stops it.
TEST_F(LoginTest, DefaultSetIsMadeOnceAndOnlyWithoutASetOfThisGeneration)
{
    // A set of this generation, under whatever name, is enough.
    CreateDemoAccount();
    EXPECT_FALSE(databaseExists("Vexo3"));
    // Sets of another generation do not count.
    OtherDb(Db(), "msdb")->exec("UPDATE AccountInfo SET VersionFlag = 2");
    CreateDemoAccount();
    EXPECT_EQ(registryRows(), QStringList({"测试帐套|" + dbName + "|0", "专业版(默认帐套)|Vexo3|0"}));
    EXPECT_TRUE(databaseExists("Vexo3"));
    {
        OtherDb msdb(Db(), "msdb");
        DbResult q = msdb->select("SELECT AccountNo, VersionFlag, PosFlag FROM AccountInfo WHERE DBName = 'Vexo3'");
        ASSERT_TRUE(q.next());
        // The default set takes the next registry number, one past the fixture's.
        EXPECT_EQ(q.value(0).toInt(), fixtureAccountNo + 1);
        EXPECT_EQ(q.value(1).toInt(), 3);
        EXPECT_EQ(q.value(2).toInt(), 0);
        OtherDb vexo(Db(), "vexo3");
        EXPECT_EQ(vexo->scalar("SELECT count(*) FROM JBGoods").toInt(), 0) << "made from the empty template";
    }
    CreateDemoAccount();
    EXPECT_EQ(registryRows().size(), 2);
    // A row of the default name of another generation stops it too.
    testserver::dropDatabase("vexo3");
    OtherDb(Db(), "msdb")->exec("UPDATE AccountInfo SET VersionFlag = 2");
    CreateDemoAccount();
    EXPECT_FALSE(databaseExists("Vexo3"));
    // Every skip across the four calls is silent.
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("|").toStdString();
}

TEST_F(LoginTest, DefaultSetNeedsTheTemplateAndLeavesNothingWhenRegisteringFails)
{
    OtherDb(Db(), "msdb")->exec("UPDATE AccountInfo SET VersionFlag = 2");
    // Without Norb.sql nothing is made and no prompt appears, even though no set of this
    // generation is registered.
    QFile::rename(folder.filePath("Data/Norb.sql"), folder.filePath("Data/Norb.bak"));
    CreateDemoAccount();
    EXPECT_FALSE(databaseExists("Vexo3"));
    EXPECT_TRUE(prompts->messages.isEmpty());
    QFile::rename(folder.filePath("Data/Norb.bak"), folder.filePath("Data/Norb.sql"));

    // The trigger makes every registry insert fail after the database has been made. The test
    // expects that database removed and a single error prompt carrying the server's message.
    OtherDb(Db(), "msdb")->execScript(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'registry full'; END$$;"
        "CREATE TRIGGER refuse BEFORE INSERT ON AccountInfo FOR EACH ROW EXECUTE FUNCTION refuse()");
    CreateDemoAccount();
    EXPECT_FALSE(databaseExists("Vexo3")) << "no database without its registry row";
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages[0].text.startsWith("创建默认帐套！原因："));
    EXPECT_TRUE(prompts->messages[0].text.contains("registry full"));
    EXPECT_EQ(prompts->messages[0].icon, prompt::Icon::Error);
    EXPECT_EQ(registryRows().size(), 1);
}

// Empty names are refused with false and no row. A registered set takes max+1 and gets generation
// 3 and PosFlag 0, and a repeated account name throws instead of returning false.
TEST_F(LoginTest, RegistryInsertNeedsBothNamesAndTakesTheNextNumber)
{
    EXPECT_FALSE(UpdateAccountInp("", "books", "/x/"));
    EXPECT_FALSE(UpdateAccountInp("帐套", "", "/x/"));
    EXPECT_EQ(registryRows().size(), 1);
    // Renumbering the only row to 7 makes the next set's number 8.
    OtherDb(Db(), "msdb")->exec("UPDATE AccountInfo SET AccountNo = 7");
    EXPECT_TRUE(UpdateAccountInp("二号帐套", "books2", "/data/"));
    OtherDb msdb(Db(), "msdb");
    DbResult q = msdb->select("SELECT AccountNo, SqlPath, VersionFlag, PosFlag, GetBillType FROM AccountInfo "
                               "WHERE DBName = 'books2'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 8);
    EXPECT_EQ(q.value(1).toString(), "/data/");
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(q.value(3).toInt(), 0);
    EXPECT_EQ(q.value(4).toInt(), 0) << "other columns take the table's defaults";
    EXPECT_THROW(UpdateAccountInp("二号帐套", "books3", "/data/"), DbError) << "names are unique";
}

namespace {
// One input pair for the create dialog, the prompt it should raise, and the object name of the
// widget that should hold focus afterwards.
struct CreateCase {
    const char* name;
    const char* db;
    const char* message; // nullptr: accepted
    const char* focus;
};
} // namespace

TEST_F(LoginTest, CreatingASetChecksNamesInOrder)
{
    registerSet("已有帐套", "Existing");
    // The cases follow the dialog's check order: blank name, blank database name, a "Demo" prefix,
    // a leading digit, the character and length rule, a duplicate account name and then a
    // duplicate database name. "EXISTING" is caught against "Existing", so that comparison ignores
    // case.
    const CreateCase cases[] = {
        {"", "books", "帐套名不能为空", "suiedtAccountName"},
        {"  ", "books", "帐套名不能为空", "suiedtAccountName"},
        {"新帐套", " ", "数据名不能为空", "suiedtDBName"},
        {"新帐套", "Demo1", "数据库名前四位不能为Demo", "suiedtDBName"},
        {"新帐套", "DemoX", "数据库名前四位不能为Demo", "suiedtDBName"},
        {"新帐套", "1abc", "数据库名的第一个字符不能为数字!  ", "suiedtDBName"},
        {"新帐套", "a-b", "数据库名只能由字母、数字和下划线组成，最长63个字符！", "suiedtDBName"},
        {"新帐套", "x; DROP DATABASE msdb", "数据库名只能由字母、数字和下划线组成，最长63个字符！", "suiedtDBName"},
        {"已有帐套", "books", "已存在相同的帐套名", "suiedtAccountName"},
        {"新帐套", "EXISTING", "已存在相同的数据名", "suiedtDBName"},
    };
    TfrmCreateAccount dlg;
    openOnPage(dlg, dlg.PageControl1, 0);
    for (const CreateCase& c : cases) {
        // Clearing first makes messages[0] belong to the current case.
        prompts->clear();
        typeInto(dlg.suiedtAccountName, QString::fromUtf8(c.name));
        typeInto(dlg.suiedtDBName, QString::fromUtf8(c.db));
        ASSERT_TRUE(click(dlg.suibtNext));
        // Exactly one prompt per click shows the checks stop at the first failure.
        ASSERT_EQ(prompts->messages.size(), 1) << c.db;
        EXPECT_EQ(prompts->messages[0].text, QString::fromUtf8(c.message)) << c.db;
        EXPECT_EQ(dlg.focusWidget() ? dlg.focusWidget()->objectName() : QString(), c.focus) << c.db;
        EXPECT_EQ(dlg.PageControl1->currentIndex(), 0);
        // A refused input leaves AccountName unset and the page unchanged.
        EXPECT_TRUE(dlg.AccountName.isEmpty());
        EXPECT_EQ(dlg.suiedtDBName->text(), QString::fromUtf8(c.db)) << "the input is kept";
    }
    // After the loop, messages[0] is the last case's prompt; all the refusals share this title.
    EXPECT_EQ(prompts->messages[0].title, "提示！");
    // The fixture plus "已有帐套": no attempt registered anything.
    EXPECT_EQ(registryRows().size(), 2);
}

TEST_F(LoginTest, ANewSetIsClonedRegisteredAndItsOptionsFollow)
{
    TfrmCreateAccount dlg;
    openOnPage(dlg, dlg.PageControl1, 0);
    // Lower-case demo and a leading digit in the account name are fine.
    typeInto(dlg.suiedtAccountName, " 1号分公司 ");
    typeInto(dlg.suiedtDBName, " demo1 ");
    // Listed before the click, so TearDown drops demo1 even if an assertion ends the test early.
    made << "demo1";
    // Yes to the question moves the dialog to the options page instead of closing it.
    prompts->answer(Answer::Yes);
    ASSERT_TRUE(click(dlg.suibtNext));
    ASSERT_EQ(prompts->texts(), QStringList({"创建帐套成功！\n\r是否设置该帐套参数选项目？"}));
    EXPECT_EQ(prompts->messages[0].icon, prompt::Icon::Question);
    EXPECT_EQ(dlg.AccountName, "1号分公司");
    EXPECT_EQ(dlg.DBName, "demo1");
    EXPECT_TRUE(databaseExists("demo1"));
    EXPECT_EQ(registryRows().last(), "1号分公司|demo1|0");
    // The options page shows the new set's row.
    EXPECT_EQ(dlg.PageControl1->currentIndex(), 1);
    ASSERT_TRUE(dlg.dtsAccountInfo->active());
    EXPECT_EQ(dlg.dtsAccountInfo->fieldByName("DBName").asString(), "demo1");
    // The order-number length edit is hidden until item 1 of GetBillType is chosen.
    EXPECT_FALSE(dlg.suiedtOrderNoLength->isVisibleTo(&dlg));
    tick(dlg.suichkMinusStorage, true);
    ASSERT_TRUE(choose(dlg.suicmbGetBillType, dlg.suicmbGetBillType->itemText(1)));
    EXPECT_TRUE(dlg.suiedtOrderNoLength->isVisibleTo(&dlg)) << "shown at once";
    // The snapshot shows that saving another set's options leaves the open set's context as it
    // was.
    const WorkingContext before = Ctx;
    ASSERT_TRUE(click(dlg.suibtOK));
    EXPECT_FALSE(dlg.isVisible());
    {
        OtherDb msdb(Db(), "msdb");
        DbResult q = msdb->select("SELECT MinusStorage, GetBillType FROM AccountInfo WHERE DBName = 'demo1'");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toInt(), 1);
    }
    // Not the open set: the working context stays with the open one.
    EXPECT_EQ(Ctx.CurDBName, before.CurDBName);
    EXPECT_EQ(Ctx.GetBillType, before.GetBillType);
    EXPECT_EQ(Ctx.MinusStorage, before.MinusStorage);
    // The dialogs and the progress box leave no operation-log line.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTUserLog").toInt(), 0);
}

TEST_F(LoginTest, DemoDataAndTheNoAnswerAndAMissingTemplate)
{
    TfrmCreateAccount dlg;
    dlg.show();
    typeInto(dlg.suiedtAccountName, "演示");
    typeInto(dlg.suiedtDBName, "shop_demo");
    // The demo box fills the new set from the demo template, so it gets goods rows and an organ
    // row.
    tick(dlg.suichkDemo);
    made << "shop_demo";
    // No to the options question closes the dialog, yet DBName keeps the new set's name.
    prompts->answer(Answer::No);
    ASSERT_TRUE(click(dlg.suibtNext));
    EXPECT_FALSE(dlg.isVisible()) << "No closes the dialog";
    EXPECT_EQ(dlg.DBName, "shop_demo");
    {
        OtherDb books(Db(), "shop_demo");
        EXPECT_EQ(books->scalar("SELECT count(*) FROM JBGoods").toInt(), 40);
        EXPECT_EQ(books->scalar("SELECT OrganCode FROM JBOrgan").toString(), "1111");
    }
    prompts->clear();
    // With the demo template gone, creation stops with the prompt worded as the program has it,
    // and no database is made.
    QFile::remove(folder.filePath("Data/yszt.sql"));
    TfrmCreateAccount again;
    again.show();
    typeInto(again.suiedtAccountName, "演示二");
    typeInto(again.suiedtDBName, "shop_demo2");
    tick(again.suichkDemo);
    ASSERT_TRUE(click(again.suibtNext));
    EXPECT_EQ(prompts->texts(), QStringList({"NORB.dat文件不存在"}));
    EXPECT_FALSE(databaseExists("shop_demo2"));
}

TEST_F(LoginTest, AFailedCreationReportsAndLeavesNoDatabase)
{
    // The trigger lets the database be cloned and then fails the registry insert. The failed set
    // must be dropped again, the dialog must stay on page 0 and DBName must stay empty.
    OtherDb(Db(), "msdb")->execScript(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'no more sets'; END$$;"
        "CREATE TRIGGER refuse BEFORE INSERT ON AccountInfo FOR EACH ROW EXECUTE FUNCTION refuse()");
    TfrmCreateAccount dlg;
    dlg.show();
    typeInto(dlg.suiedtAccountName, "新帐套");
    typeInto(dlg.suiedtDBName, "books_fail");
    made << "books_fail";
    ASSERT_TRUE(click(dlg.suibtNext));
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages[0].text.startsWith("创建帐套失败！原因："));
    EXPECT_TRUE(prompts->messages[0].text.contains("no more sets"));
    EXPECT_FALSE(databaseExists("books_fail"));
    EXPECT_EQ(dlg.PageControl1->currentIndex(), 0);
    EXPECT_TRUE(dlg.DBName.isEmpty());
    // A database of that name left on the server is not taken over.
    OtherDb(Db(), "msdb")->execScript("DROP TRIGGER refuse ON AccountInfo");
    OtherDb(Db(), "postgres")->execScript("CREATE DATABASE books_fail");
    prompts->clear();
    ASSERT_TRUE(click(dlg.suibtNext));
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages[0].text.startsWith("创建帐套失败！原因："));
    EXPECT_EQ(registryRows().size(), 1);
}

TEST_F(LoginTest, OptionsOfTheOpenSetAreSavedAndReloaded)
{
    // Logging in again makes the fixture's set the open one. USeOA is set false so the check at
    // the end can show that saving leaves it alone.
    loginToFixtureSet("001", "system", "系统管理员");
    Ctx.USeOA = false;
    TfrmCreateAccount dlg;
    // Page 1 of the open set loads that set's own registry row.
    openOnPage(dlg, dlg.PageControl1, 1);
    ASSERT_TRUE(dlg.dtsAccountInfo->active());
    EXPECT_EQ(dlg.dtsAccountInfo->fieldByName("AccountNo").asInteger(), fixtureAccountNo);
    EXPECT_FALSE(dlg.suichkPosFlag->isVisible());
    EXPECT_FALSE(dlg.suicmbStorageCountType->isVisible());
    EXPECT_TRUE(dlg.suichkPrintPrivew->isChecked()) << "the registry's default";
    tick(dlg.suichkUnderCostSale, true);
    tick(dlg.suichkUseOA, true);
    ASSERT_TRUE(choose(dlg.suicmbGetBillType, dlg.suicmbGetBillType->itemText(1)));
    typeInto(dlg.suiedtOrderNoLength, "6");
    // The button ids of the price groups are the stored values: button 3 saves SGetPriceType 3 and
    // button 2 saves BuyPriceType 2.
    tick(dlg.grpSGetPriceType->button(3), true);
    typeInto(dlg.suiedtCPriceY, "1.25");
    tick(dlg.grpBuyPriceType->button(2), true);
    ASSERT_TRUE(click(dlg.suibtOK));
    EXPECT_FALSE(dlg.isVisible());
    OtherDb msdb(Db(), "msdb");
    DbResult q = msdb->select("SELECT UnderCostSale, USeOA, GetBillType, OrderNoLength, SGetPriceType, CPriceY, "
                               "BuyPriceType FROM AccountInfo WHERE AccountNo = ?",
                               {fixtureAccountNo});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 6);
    EXPECT_EQ(q.value(4).toInt(), 3);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 1.25);
    EXPECT_EQ(q.value(6).toInt(), 2);
    // For the open set, the saved options are copied into Ctx straight away, USeOA excepted, and
    // CPriceX keeps its 1.0.
    EXPECT_TRUE(Ctx.UnderCostSale);
    EXPECT_EQ(Ctx.GetBillType, 1);
    EXPECT_EQ(Ctx.OrderNoLength, 6);
    EXPECT_EQ(Ctx.SGetPriceType, 3);
    EXPECT_EQ(Ctx.BuyPriceType, 2);
    EXPECT_DOUBLE_EQ(Ctx.CPriceY, 1.25);
    EXPECT_DOUBLE_EQ(Ctx.CPriceX, 1.0);
    EXPECT_FALSE(Ctx.USeOA) << "office messages follow at the next choice of a set";

    // A second dialog reads the saved row back, so the edit's visibility follows the stored
    // GetBillType.
    TfrmCreateAccount reopened;
    openOnPage(reopened, reopened.PageControl1, 1);
    EXPECT_EQ(reopened.suicmbGetBillType->currentIndex(), 1);
    EXPECT_TRUE(reopened.suiedtOrderNoLength->isVisible());
    EXPECT_EQ(reopened.suiedtOrderNoLength->text(), "6");
    EXPECT_TRUE(reopened.grpSGetPriceType->button(3)->isChecked());
    tick(reopened.suichkMinusStorage, true);
    // Cancel drops the unsaved MinusStorage tick, so the column stays 0.
    ASSERT_TRUE(click(reopened.suibtOptCancel));
    EXPECT_EQ(msdb->scalar("SELECT MinusStorage FROM AccountInfo WHERE AccountNo = ?", {fixtureAccountNo}).toInt(), 0);
}

TEST_F(LoginTest, OnlyAnAdministratorOpensTheOptionsOfAnOpenSetInBothBuilds)
{
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName) VALUES ('101', 'clerk', '张三')");
    loginToFixtureSet("101", "clerk", "张三");
    // Both language builds refuse a clerk in their own words, and the dialog ends hidden. The flag
    // is reset after the loop.
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        prompts->clear();
        TfrmCreateAccount dlg;
        dlg.PageControl1->setCurrentIndex(0);
        // The handler does nothing, so the test checks only the refusal prompt and that the dialog
        // ends hidden.
        whenModal([](QWidget*) {});
        dlg.exec();
        EXPECT_EQ(prompts->texts(),
                  QStringList({english ? "Sorry, only the administrator may do this!" : "对不起，只有系统管理员才有该权限！"}));
        EXPECT_FALSE(dlg.isVisible());
    }
    Build::setEnglish(false);
    // Before the first login anybody may create sets.
    Ctx = WorkingContext{};
    prompts->clear();
    TfrmCreateAccount dlg;
    dlg.show();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(prompts->messages.isEmpty());
}

// ---- the list of sets ------------------------------------------------------------

namespace {
// Collects DBName for each row of the dialog's dataset, in dataset order.
QStringList listed(TfrmUseAccount& dlg)
{
    QStringList out;
    DataSet& ds = *dlg.dtsAccount;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.valueAt(i, ds.fieldIndex("DBName")).toString();
    return out;
}
} // namespace

TEST_F(LoginTest, ListShowsVisibleSetsOfThisGenerationAndHidesByKeys)
{
    registerSet("二号", "books2");
    registerSet("三号", "books3");
    // Row 20 is of generation 2 and row 21 is hidden; row 22's NULL HideFlag counts as visible.
    OtherDb(Db(), "msdb")->exec("INSERT INTO AccountInfo (AccountNo, AccountName, DBName, VersionFlag, HideFlag) VALUES "
                                "(20, '旧版', 'old', 2, 0), (21, '隐藏', 'hidden', 3, 1), (22, '空标志', 'nullflag', 3, NULL)");
    TfrmUseAccount dlg;
    openOnPage(dlg, dlg.pageControl, 1);
    // Listed in AccountNo order, without the older generation and the hidden set.
    EXPECT_EQ(listed(dlg), QStringList({dbName, "books2", "books3", "nullflag"}));
    EXPECT_TRUE(dlg.pageControl->tabBar()->isHidden());
    EXPECT_TRUE(dlg.suibtCreate->isVisible());
    EXPECT_EQ(dlg.focusWidget(), dlg.dbgAccount);
    EXPECT_EQ(dlg.dbgAccount->currentIndex().column(), 1);

    ASSERT_TRUE(clickRowWith(dlg.dbgAccount, "DBName", "books2"));
    prompts->answer(Answer::No);
    // Ctrl+Shift+Alt+Y asks before hiding the current set; No leaves all four listed.
    pressKey(dlg.dbgAccount, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(prompts->texts(), QStringList({"您真的要设置〖二号〗为隐藏状态吗？"}));
    EXPECT_EQ(listed(dlg).size(), 4);
    // Only the exact three modifiers count.
    pressKey(dlg.dbgAccount, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    // The prompt count stays at one, so the two-modifier press raised no question.
    EXPECT_EQ(prompts->messages.size(), 1);
    ASSERT_TRUE(clickRowWith(dlg.dbgAccount, "DBName", "books2"));
    prompts->answer(Answer::Yes);
    pressKey(dlg.dbgAccount, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(listed(dlg), QStringList({dbName, "books3", "nullflag"})) << "the other sets stay listed";

    prompts->clear();
    prompts->answer(Answer::Yes);
    // Ctrl+Shift+Alt+X asks once and then unhides every set, including row 21, which was hidden
    // from the start. Row 20 stays out because of its generation.
    pressKey(dlg.dbgAccount, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(prompts->texts(), QStringList({"您真的要设置所有帐套为可见状态吗？"}));
    EXPECT_EQ(listed(dlg), QStringList({dbName, "books2", "books3", "hidden", "nullflag"}));
}

TEST_F(LoginTest, AHostedServerListsOnlyItsDatabaseWithoutCreateAndDelete)
{
    registerSet("二号", "books2");
    // With a hosted database set, the list holds only that database, and the create and delete
    // buttons are hidden.
    Ctx.HostedDBName = "books2";
    TfrmUseAccount dlg;
    openOnPage(dlg, dlg.pageControl, 1);
    EXPECT_EQ(listed(dlg), QStringList({"books2"}));
    EXPECT_FALSE(dlg.suibtCreate->isVisible());
    EXPECT_FALSE(dlg.suibtDelete->isVisible());
}

TEST_F(LoginTest, CreateButtonAddsTheNewSetToTheList)
{
    TfrmUseAccount dlg;
    openOnPage(dlg, dlg.pageControl, 1);
    made << "books_new";
    // The Create button opens the create dialog modally on page 0. The handler fills it in, and No
    // to the options question closes it so the list can reload with books_new.
    whenModal([](QWidget* w) {
        auto* c = qobject_cast<TfrmCreateAccount*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->PageControl1->currentIndex(), 0);
        typeInto(c->suiedtAccountName, "新帐套");
        typeInto(c->suiedtDBName, "books_new");
        ASSERT_TRUE(click(c->suibtNext));
    });
    prompts->answer(Answer::No);
    ASSERT_TRUE(click(dlg.suibtCreate));
    EXPECT_EQ(listed(dlg), QStringList({dbName, "books_new"}));
}

TEST_F(LoginTest, DeletingNeedsTheSetsAdministratorAndDropsDatabaseWithRow)
{
    // The set to delete is a separate database, registered so that it shows in the list.
    const QString victim = testserver::createAccountSet();
    made << victim;
    registerSet("待删帐套", victim);
    {
        OtherDb v(Db(), victim);
        // In the victim set, 001 is an administrator with password "Boss 1", 101 is a clerk and
        // 102 is an administrator whose account is stopped.
        v->exec("UPDATE JBUser SET Password = crypt('Boss 1', gen_salt('bf')) WHERE UserNo = '001'");
        v->exec("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, SystemFlag) VALUES "
                "('101', 'clerk', '张三', crypt('', gen_salt('bf')), 0), "
                "('102', 'old', '老管理员', crypt('', gen_salt('bf')), 1)");
        v->exec("UPDATE JBUser SET StopFlag = 1 WHERE UserNo = '102'");
    }
    TfrmUseAccount dlg;
    openOnPage(dlg, dlg.pageControl, 1);
    const QString dbBefore = Db().databaseName();
    auto select = [&] { ASSERT_TRUE(clickRowWith(dlg.dbgAccount, "DBName", victim)); };

    // No to the question: nothing at all.
    select();
    prompts->answer(Answer::No);
    ASSERT_TRUE(click(dlg.suibtDelete));
    // No to the warning ends the delete before any confirmation dialog is opened.
    EXPECT_EQ(prompts->texts(), QStringList({"警告：删除后该帐套的数据将全部丢失\n\r      确实要删除该帐套吗？"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The confirmation refuses clerks, wrong passwords and stopped
    // administrators, and a cancel keeps the set.
    struct Try {
        const char* name;
        const char* password;
        const char* message;
    } tries[] = {
        {"张三", "", "只有系统管理员才可以进行该操作！"},
        {"系统管理员", "boss 1", "密码错误！"},
        {"系统管理员", "' or '1'='1", "密码错误！"},
        {"老管理员", "", "该用户帐号已停止！请与系统管理员联系"},
    };
    select();
    prompts->clear();
    prompts->answer(Answer::Yes);
    QStringList names;
    whenModal([&](QWidget* w) {
        auto* login = qobject_cast<TfrmOpertorLogin*>(w);
        ASSERT_NE(login, nullptr);
        // The offered names are gathered so the test can check that only the set's administrators
        // are listed, the stopped one included.
        for (int i = 0; i < login->suicmbName->count(); ++i)
            names << login->suicmbName->itemText(i);
        for (const Try& t : tries) {
            typeInto(login->suicmbName, QString::fromUtf8(t.name));
            typeInto(login->suicmbPassword, QString::fromUtf8(t.password));
            ASSERT_TRUE(click(login->suibtOk));
            EXPECT_TRUE(login->isVisible()) << t.name;
            EXPECT_EQ(prompts->texts().last(), QString::fromUtf8(t.message)) << t.name;
            // After a wrong password the field is emptied and takes focus for the next try.
            if (prompts->texts().last() == "密码错误！") { // ready for the next try
                EXPECT_TRUE(login->suicmbPassword->text().isEmpty()) << t.name;
                EXPECT_EQ(login->focusWidget(), login->suicmbPassword) << t.name;
            }
        }
        // Cancel ends the confirmation, and the set, its row and the shared connection stay as
        // they were.
        ASSERT_TRUE(click(login->suibtCancel));
    });
    ASSERT_TRUE(click(dlg.suibtDelete));
    EXPECT_EQ(names, QStringList({"系统管理员", "老管理员"}));
    EXPECT_TRUE(databaseExists(victim));
    EXPECT_TRUE(listed(dlg).contains(victim));
    EXPECT_EQ(Db().databaseName(), dbBefore) << "the shared connection never moved";

    // In use by another session: refused, the row stays.
    {
        Connection user("user");
        // A second session holds the victim open, so the drop is refused with the in-use message
        // and the row is kept.
        ASSERT_TRUE(user.open(testserver::params(victim)));
        select();
        prompts->clear();
        prompts->answer(Answer::Yes);
        whenModal([](QWidget* w) {
            auto* login = qobject_cast<TfrmOpertorLogin*>(w);
            // The password is accepted with surrounding spaces, since the delete gets past the
            // login to the in-use failure.
            typeInto(login->suicmbPassword, " Boss 1 ");
            ASSERT_TRUE(click(login->suibtOk));
        });
        ASSERT_TRUE(click(dlg.suibtDelete));
        EXPECT_EQ(prompts->texts().last(), "删除帐套失败！可能有人正在使用该帐套");
        EXPECT_TRUE(databaseExists(victim));
        EXPECT_TRUE(listed(dlg).contains(victim));
    }

    select();
    prompts->clear();
    prompts->answer(Answer::Yes);
    whenModal([](QWidget* w) {
        auto* login = qobject_cast<TfrmOpertorLogin*>(w);
        typeInto(login->suicmbPassword, "Boss 1");
        ASSERT_TRUE(click(login->suibtOk));
    });
    // Success drops the database and its row and reloads the list. The warning is the only prompt
    // shown, so success shows no message of its own.
    ASSERT_TRUE(click(dlg.suibtDelete));
    EXPECT_FALSE(databaseExists(victim));
    EXPECT_FALSE(listed(dlg).contains(victim));
    EXPECT_EQ(registryRows(), QStringList({"测试帐套|" + dbName + "|0"}));
    EXPECT_EQ(prompts->messages.size(), 1);
}

TEST_F(LoginTest, ConfirmationOnASetWithoutAdministratorsRefusesAnyName)
{
    // With no administrator in the set, the dialog offers no names and refuses any typed one.
    Db().exec("UPDATE JBUser SET SystemFlag = 0");
    TfrmOpertorLogin login(nullptr, Db());
    login.show();
    EXPECT_EQ(login.suicmbName->count(), 0);
    EXPECT_FALSE(login.Loginflag);
    typeInto(login.suicmbName, "系统管理员");
    ASSERT_TRUE(click(login.suibtOk));
    EXPECT_EQ(prompts->texts(), QStringList({"只有系统管理员才可以进行该操作！"}));
    EXPECT_FALSE(login.Loginflag);
    // The dialog writes no log lines of its own.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTUserLog").toInt(), 0);
}

TEST_F(LoginTest, TheConfirmationAndTheNewSetRefuseATextTheDatabaseCannotHold)
{
    const QString nul(QChar(0));
    const QString refused = "输入内容含有非法字符！";
    {
        TfrmOpertorLogin login(nullptr, Db());
        login.show();
        // A NUL inside the name or the password is refused with the error title before any login,
        // and the dialog stays open.
        for (const auto& [name, password] : {std::pair<QString, QString>{"系统" + nul + "管理员", ""},
                                             std::pair<QString, QString>{"系统管理员", "x" + nul}}) {
            prompts->clear();
            typeInto(login.suicmbName, name);
            typeInto(login.suicmbPassword, password);
            ASSERT_TRUE(click(login.suibtOk));
            EXPECT_EQ(prompts->texts(), QStringList{refused});
            EXPECT_EQ(prompts->messages[0].title, "错误！");
            EXPECT_FALSE(login.Loginflag);
            EXPECT_TRUE(login.isVisible());
        }
    }
    {
        TfrmCreateAccount dlg;
        openOnPage(dlg, dlg.PageControl1, 0);
        prompts->clear();
        // In the create dialog the same text is refused under the prompt title, with focus on the
        // name. No database or registry row is made.
        typeInto(dlg.suiedtAccountName, "新" + nul + "帐套");
        typeInto(dlg.suiedtDBName, "books");
        ASSERT_TRUE(click(dlg.suibtNext));
        EXPECT_EQ(prompts->texts(), QStringList{refused});
        EXPECT_EQ(prompts->messages[0].title, "提示！");
        EXPECT_EQ(dlg.focusWidget() ? dlg.focusWidget()->objectName() : QString(), "suiedtAccountName");
        EXPECT_EQ(dlg.PageControl1->currentIndex(), 0);
        EXPECT_FALSE(databaseExists("books"));
        EXPECT_EQ(registryRows().size(), 1);
    }
}
