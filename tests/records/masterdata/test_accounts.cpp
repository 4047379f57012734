// The chart of accounts and the settlement accounts: the seeded rows, the
// balance rule of the settlement-account editor, the account tree's
// refusals, the account box, and deletes of rows in use.
#include "core/windows/Select.h"
#include "records/masterdata/AccountObj.h"
#include "records/masterdata/RePay.h"
#include "tests/records/masterdata/test_accounts_fixture.h"
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Chooses the account box's entry named text, as the user does.
void chooseAccount(TfrmAccountDetailSet* d, const QString& text)
{
    choose(d->suicmbAccountObj, text);
}

// Every entry's text in box order; an empty box gives an empty list.
QStringList boxItems(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Before each test it opens the settlement-account list from the NJBPayType menu item; edit and
// add register the editor handler before triggering the action, because the editor appears while
// the action runs.
class SettlementTest : public AccountsTest {
protected:
    TfrmRePayTypeInfo* list = nullptr;

    void SetUp() override
    {
        AccountsTest::SetUp();
        list = openItem<TfrmRePayTypeInfo>("NJBPayType");
    }
    // Opens the editor on the account with code, runs fn in it.
    void edit(const QString& code, std::function<void(TfrmRePayEdit*)> fn)
    {
        ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "AccSubjectCode", code)) << code.toStdString();
        // The dialog named frmRePayEdit is taken to be a TfrmRePayEdit.
        onDialog("frmRePayEdit", [fn](TfrmRootSet* d) { fn(static_cast<TfrmRePayEdit*>(d)); });
        trigger(list, "bEdit");
    }
    void add(std::function<void(TfrmRePayEdit*)> fn)
    {
        onDialog("frmRePayEdit", [fn](TfrmRootSet* d) { fn(static_cast<TfrmRePayEdit*>(d)); });
        trigger(list, "bAdd");
    }
    // An account with no row, or with a NULL amount, reads as 0.
    static double amount(const QString& code)
    {
        return Db().scalar("SELECT Amount FROM JBAccountDetail WHERE AccSubjectCode = ?", {code}).toDouble();
    }
};

} // namespace

TEST_F(AccountsTest, ANewAccountSetHoldsTheSeededAccountsAndCategories)
{
    // rows joins fields with ',' and rows with '|'. A child's AutoCode is the parent's followed by
    // its own TypeNo: 21120015 under 21120014 gives 2112001421120015.
    EXPECT_EQ(rows("SELECT TypeNo, TypeCode, TypeName, ParentNo, AutoCode, SysFlag FROM JBAccountObj ORDER BY TypeNo"),
              "21120014,001,货币资金,0,21120014,1|21120015,002,现金,21120014,2112001421120015,1|"
              "21120016,003,银行存款,21120014,2112001421120016,1");
    // No trailing blank: exact look-ups of the names find them.
    EXPECT_EQ(rows("SELECT AccSubjectNo, AccSubjectCode, TypeNo, SysFlag, Amount, BeginAmount FROM JBAccountDetail "
                   "WHERE AccSubjectName IN ('现金', '工商银行') ORDER BY 1"),
              "001,001,21120015,1,0,0|002,002,21120016,1,0,0");
    EXPECT_EQ(rows("SELECT TypeNo, TypeCode, ParentNo, AutoCode FROM JBExpenseType WHERE TypeName IN ('收入类', '支出类') "
                   "ORDER BY 1"),
              "10001,001,0,10001|10002,002,0,10002");
    // A new set holds no in/out types.
    EXPECT_EQ(count("SELECT count(*) FROM JBSTInOutType"), 0);
    // The rebuild never empties the chart those rows refer to.
    EXPECT_EQ(count("SELECT SysDefault FROM XTTables WHERE TableName = 'JBAccountObj'"), 1);
}

TEST_F(SettlementTest, AChangedOpeningBalanceMovesTheBalanceByTheDifferenceOnly)
{
    Db().exec("INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount) "
              "VALUES ('1111000001', 'A1', '账户一', '21120016', 1000, 1500), "
              "('1111000002', 'A2', '账户二', '21120016', 1000, 1500), "
              "('1111000003', 'A3', '账户三', '21120016', 1000, 1500)");
    list->dtsBaseData->requery();
    // A second session, so that the posting in case A2 comes from outside the connection the
    // editor uses.
    Connection other("other");
    ASSERT_TRUE(other.open(testserver::params(dbName)));
    // A1: opening balance 1000 to 1200 moves the balance 1500 by +200 to 1700. A2: the same edit
    // while another session posts 200 gives 1500 + 200 + 200 = 1900, so the save adds the
    // difference to the stored balance. A3: an unchanged 1000 leaves 1500.
    struct Case {
        const char* code;
        double begin;  // the opening balance entered
        double posted; // what a document of another workstation posts meanwhile
        double balance;
    } cases[] = {{"A1", 1200, 0, 1700}, {"A2", 1200, 200, 1900}, {"A3", 1000, 0, 1500}};
    for (const Case& c : cases) {
        edit(c.code, [&](TfrmRePayEdit* d) {
            EXPECT_TRUE(d->suidbAmount->isReadOnly());
            EXPECT_EQ(d->suidbAmount->text(), "1,500.00"); // money, as in a grid
            typeInto(d->suidbBeginAmount, QString::number(c.begin));
            // A posting of 0 skips the second session.
            if (c.posted)
                other.exec("UPDATE JBAccountDetail SET Amount = Amount + ? WHERE AccSubjectCode = ?", {c.posted, c.code});
            clickButton(d, "suibtSave");
            EXPECT_FALSE(d->isVisible()) << c.code;
        });
        EXPECT_EQ(amount(c.code), c.balance) << c.code;
        // count truncates to int; the opening balances here are whole numbers, so the comparison
        // holds.
        EXPECT_EQ(count("SELECT BeginAmount FROM JBAccountDetail WHERE AccSubjectCode = ?", {c.code}), c.begin) << c.code;
        // Saved again, as it stands or with the same opening balance: no change.
        edit(c.code, [](TfrmRePayEdit* d) { clickButton(d, "suibtSave"); });
        edit(c.code, [&](TfrmRePayEdit* d) {
            typeInto(d->suidbBeginAmount, QString::number(c.begin));
            clickButton(d, "suibtSave");
        });
        EXPECT_EQ(amount(c.code), c.balance) << c.code;
    }
    // A new account starts with its opening balance; the list shows it.
    add([](TfrmRePayEdit* d) {
        typeText(d->suidbAccSubjectCode, "A4");
        typeText(d->suidbAccSubjectName, "新户");
        chooseAccount(d, "银行存款");
        typeInto(d->suidbBeginAmount, QString::number(300));
        clickButton(d, "suibtSave");
    });
    EXPECT_EQ(amount("A4"), 300);
    // After the add, the list's current record is the new account.
    EXPECT_EQ(list->dtsBaseData->value("AccSubjectCode").toString(), "A4");
    EXPECT_EQ(list->dtsBaseData->value("Amount").toDouble(), 300);
}

TEST_F(SettlementTest, AFailedSaveLeavesTheBalanceAndGoingOnStartsANewAccount)
{
    Db().exec("INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount) "
              "VALUES ('1111000001', 'A1', '账户一', '21120016', 1000, 1500)");
    list->dtsBaseData->requery();
    // The system's cash account is copied: the copy is the user's, with its
    // own opening balance as its balance.
    edit("001", [](TfrmRePayEdit* d) {
        // With the box ticked, the save keeps the editor open in add mode (intEdit 1), filled from
        // the saved record but with Amount and SysFlag cleared.
        tick(d->suichkContinue, true);
        clickButton(d, "suibtSave");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->intEdit, 1);
        EXPECT_TRUE(d->dtsBaseInfo->value("Amount").isNull());
        EXPECT_TRUE(d->dtsBaseInfo->value("SysFlag").isNull());
        EXPECT_EQ(d->suicmbAccountObj->currentText(), "现金");
        // A code that exists: refused, nothing moved.
        typeText(d->suidbAccSubjectCode, "A1");
        typeInto(d->suidbBeginAmount, QString::number(50));
        clickButton(d, "suibtSave");
        EXPECT_TRUE(d->isVisible());
        typeText(d->suidbAccSubjectCode, "A5");
        tick(d->suichkContinue, false);
        clickButton(d, "suibtSave");
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(prompts->shown("保存失败，已存在相同编号"));
    EXPECT_EQ(amount("A1"), 1500);
    // The opening balance of 50 typed before the refused save carries over to A5; the copy gets
    // SysFlag 0 and a balance equal to that opening balance.
    EXPECT_EQ(rows("SELECT AccSubjectName, TypeNo, SysFlag, BeginAmount, Amount FROM JBAccountDetail "
                   "WHERE AccSubjectCode = 'A5'"),
              "现金,21120015,0,50,50");
}

TEST_F(SettlementTest, TheAccountBoxOffersTheChildrenOfMoneyFundsFoundByKey)
{
    // Each call opens a new editor, so the box is filled again from the chart as it stands then.
    auto offered = [this] {
        QStringList items;
        add([&](TfrmRePayEdit* d) { items = boxItems(d->suicmbAccountObj); });
        return items;
    };
    EXPECT_EQ(offered(), QStringList({"现金", "银行存款"}));
    // Added below 货币资金 (renamed meanwhile) it is offered at the next
    // showing; elsewhere in the chart it is not.
    Db().exec("UPDATE JBAccountObj SET TypeName = '货币资金类' WHERE TypeNo = '21120014'");
    // Only 其他货币资金 hangs directly under 21120014; 应收账款 is a root and 零钱 sits under 现金, so neither
    // joins the box. The parent is still found after its rename because the lookup goes by TypeNo.
    Db().exec("INSERT INTO JBAccountObj (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES "
              "('11110001', '101', '其他货币资金', '21120014', '2112001411110001'), "
              "('11110002', '102', '应收账款', '0', '11110002'), "
              "('11110003', '103', '零钱', '21120015', '211200142112001511110003')");
    EXPECT_EQ(offered(), QStringList({"现金", "银行存款", "其他货币资金"}));
}

TEST_F(AccountsTest, TheAccountTreeKeepsTheSystemsAccountsAndTheRoot)
{
    Db().exec("INSERT INTO JBAccountObj (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES "
              "('11110001', '101', '其他货币资金', '21120014', '2112001411110001'), "
              "('11110002', '102', '备用金', '21120014', '2112001411110002')");
    TfrmAccountObj tree(&mainWindow);
    tree.show();
    // The tree opened this way is not a picker, so the actions below edit the chart.
    ASSERT_FALSE(tree.pickerMode());
    const QString chart = "SELECT TypeNo, ParentNo, TypeCode, TypeName, Memo, SysFlag FROM JBAccountObj ORDER BY 1";
    // Refused cases expect their message and an unchanged chart. Allowed adds go under the
    // system's 货币资金 and under the user's 11110001; the edit and the delete act on 11110002.
    struct Case {
        const char* action;
        const char* key; // "" the root
        const char* refusal;
        const char* change; // the row changed, as "TypeName,Memo" of the key or of the new child
    } cases[] = {
        {"bAdd", "", "系统默认，不能在此增加科目", nullptr},
        {"bEdit", "21120014", "该科目系统默认,不能修改!", nullptr},
        {"bDeleteOrder", "21120014", "该科目系统默认,不能删除!", nullptr},
        {"bEdit", "21120016", "该科目系统默认,不能修改!", nullptr},
        {"bDeleteOrder", "21120016", "该科目系统默认,不能删除!", nullptr},
        {"bAdd", "21120014", nullptr, "新科目,说明"},
        {"bAdd", "11110001", nullptr, "新科目,说明"},
        {"bEdit", "11110002", nullptr, "改名科目,说明"},
        {"bDeleteOrder", "11110002", nullptr, ""},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.action) + " " + c.key;
        const QString action = c.action, key = c.key;
        prompts->clear();
        const QString before = rows(chart);
        // An empty key selects the tree's root item.
        QTreeWidgetItem* at = key.isEmpty() ? tree.suitreeRoot : FindTypeNode(tree.suitreeBase, key);
        ASSERT_NE(at, nullptr) << what;
        clickItem(tree.suitreeBase, at);
        // Allowed adds and edits get an editor handler; an allowed delete instead gets a Yes
        // answer to its question.
        if (!c.refusal && action != "bDeleteOrder")
            onModal("frmAccountObjEdit", [&](QWidget* w) {
                auto* e = static_cast<TfrmAccountObjEdit*>(w);
                typeText(e->suidbCode, "");
                typeText(e->suidnName, action == "bAdd" ? "新科目" : "改名科目");
                typeInto(e->suidbMemo, "说明");
                clickButton(e, "suibtSave");
            });
        if (action == "bDeleteOrder" && !c.refusal)
            prompts->answer(prompt::Answer::Yes);
        trigger(&tree, action);
        if (c.refusal) {
            EXPECT_EQ(prompts->texts(), QStringList{c.refusal}) << what;
            EXPECT_EQ(rows(chart), before) << what;
        } else if (action == "bAdd") {
            // The new child is found by its parent and name; SysFlag 0 is appended to the expected
            // name and memo.
            EXPECT_EQ(rows("SELECT TypeName, Memo, SysFlag FROM JBAccountObj WHERE ParentNo = ? AND TypeName = '新科目'",
                           {key}),
                      QString(c.change) + ",0")
                << what;
        } else {
            EXPECT_EQ(rows("SELECT TypeName, Memo FROM JBAccountObj WHERE TypeNo = ?", {key}), c.change) << what;
        }
    }
    // Five accounts of the set, one of the user's, two added.
    EXPECT_EQ(count("SELECT count(*) FROM JBAccountObj"), 6);
}

TEST_F(AccountsTest, RowsInUseAndTheSystemsRowsAreNotDeleted)
{
    // The purchase receipt names U1's AccSubjectNo in RePayType, so U1 counts as in use; U2 is
    // named nowhere.
    Db().execScript(R"SQL(
        INSERT INTO JBAccountObj (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES
            ('11110001', '101', '其他货币资金', '21120014', '2112001411110001'),
            ('11110002', '102', '备用金', '21120014', '2112001411110002');
        INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) VALUES
            ('1111000001', 'U1', '用过的', '11110001'), ('1111000002', 'U2', '没用的', '21120016');
        INSERT INTO CKJHCheck (OrderNo, RePayType) VALUES ('RK0001', '1111000001');
    )SQL");
    auto* list = openItem<TfrmRePayTypeInfo>("NJBPayType");
    // Answers Yes ahead of the question and clears any answer left unused afterwards, so it cannot
    // reach a later prompt; it returns every message shown.
    auto remove = [&](const char* code) {
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        EXPECT_TRUE(clickRowWith(list->dbgBaseInfo, "AccSubjectCode", code)) << code;
        trigger(list, "bDeleteOrder");
        prompts->answers.clear();
        return prompts->texts();
    };
    // The system's account: refused before any question.
    EXPECT_EQ(remove("001"), QStringList{"系统默认，不能删除"});
    // Named by a purchase receipt: refused by the database.
    EXPECT_EQ(remove("U1"), QStringList({"确实要删除该资料吗？", "该记录可能已经发生业务关系！，不能删除"}));
    EXPECT_EQ(remove("U2"), QStringList{"确实要删除该资料吗？"});
    // Only U2 has gone; the system accounts and the used U1 remain.
    EXPECT_EQ(rows("SELECT AccSubjectCode FROM JBAccountDetail ORDER BY 1"), "001|002|U1");

    // A chart account with settlement accounts stays; an unused one goes.
    TfrmAccountObj tree(&mainWindow);
    tree.show();
    // 11110001 still has U1 under it; 11110002 has no settlement account.
    for (const char* key : {"11110001", "11110002"}) {
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        clickItem(tree.suitreeBase, FindTypeNode(tree.suitreeBase, key));
        trigger(&tree, "bDeleteOrder");
        prompts->answers.clear();
    }
    EXPECT_TRUE(prompts->shown("确实要删除该节点吗？"));
    EXPECT_EQ(rows("SELECT TypeNo FROM JBAccountObj WHERE TypeNo LIKE '1111%'"), "11110001");
    EXPECT_NE(FindTypeNode(tree.suitreeBase, "11110001"), nullptr);
    EXPECT_EQ(FindTypeNode(tree.suitreeBase, "11110002"), nullptr);
}

TEST_F(AccountsTest, ThePickerDoesNotEditTheSystemsAccounts)
{
    // The picker is made with no parent; editing 002, a system account, is refused with its
    // message.
    TfrmSelectRePay picker(nullptr);
    picker.show();
    ASSERT_TRUE(clickRowWith(picker.dbgSelect, "AccSubjectCode", "002"));
    trigger(&picker, "bEdit");
    EXPECT_EQ(prompts->texts(), QStringList{"系统默认，不能修改"});
}

TEST_F(AccountsTest, TheMenuOpensEachWindowInItsMode)
{
    // The settlement accounts and methods anew at every click.
    for (const char* item : {"NJBPayType", "NJBPayKind"}) {
        // Each call opens a new window, yet both carry the same object name.
        QWidget* first = WindowCatalogue::openMenuItem(item);
        QWidget* second = WindowCatalogue::openMenuItem(item);
        ASSERT_NE(first, nullptr) << item;
        EXPECT_NE(first, second) << item;
        EXPECT_EQ(first->objectName(), second->objectName()) << item;
    }
    // The item and in/out type lists once.
    for (const char* item : {"NJBExpense", "NJBOtherInOut"})
        EXPECT_EQ(WindowCatalogue::openMenuItem(item), WindowCatalogue::openMenuItem(item)) << item;
    // Two windows each for NJBPayType and NJBPayKind plus one each for the two single lists: 2 + 2
    // + 1 + 1 = 6.
    EXPECT_EQ(area->subWindowList().size(), 6);
    // The two trees run as dialogs to their end.
    for (const char* tree : {"frmAccountObj", "frmExpenseType"}) {
        // Escape ends the modal tree; since it ran to its end, openMenuItem returns null and adds
        // no sub-window.
        onModal(tree, [](QWidget* w) { pressKeyIn(w, Qt::Key_Escape); });
        EXPECT_EQ(WindowCatalogue::openMenuItem(tree == QString("frmAccountObj") ? "NJBAccount" : "NJBExpenseType"),
                  nullptr);
    }
    EXPECT_EQ(area->subWindowList().size(), 6);
}

TEST_F(AccountsTest, TheStoredTextsOfBothBuildsRunWithTheirColumns)
{
    for (const char* table : {"XTSqlData", "XTSqlDataE"}) {
        // The column table is named by replacing Data with Field: XTSqlData gives XTSqlField,
        // XTSqlDataE gives XTSqlFieldE.
        const QString fields = QString(table).replace("Data", "Field");
        DataSet texts;
        texts.open(QString("SELECT DataNo, DataSql FROM %1 WHERE DataNo IN ('SQLRePayTypeInfo', 'SQLBalanceType', "
                           "'SQLSelectRePay', 'SQLExpense', 'SQLSelectExpense', 'SQLSTInOutType') ORDER BY 1")
                       .arg(table));
        ASSERT_EQ(texts.recordCount(), 6) << table;
        for (int r = 0; r < texts.recordCount(); ++r) {
            const QString key = texts.valueAt(r, 0).toString();
            DataSet rows;
            // Each stored query runs with the condition 1=1; its returned columns must match the
            // listed ones in SerialNo order, ignoring case, and exactly one listed column must be
            // the key.
            rows.open(FormatSQL(texts.valueAt(r, 1).toString(), "1=1"));
            DataSet columns;
            columns.open(QString("SELECT SqFieldName, KeyFlag FROM %1 WHERE DataNo = ? ORDER BY SerialNo").arg(fields),
                         {key});
            QStringList listed, keys;
            for (int c = 0; c < columns.recordCount(); ++c) {
                listed << columns.valueAt(c, 0).toString().toLower();
                if (columns.valueAt(c, 1).toInt() == 1)
                    keys << listed.last();
            }
            QStringList returned = rows.fieldNames();
            for (QString& f : returned)
                f = f.toLower();
            EXPECT_EQ(listed, returned) << table << " " << key.toStdString();
            EXPECT_EQ(keys.size(), 1) << table << " " << key.toStdString();
        }
    }
    // The English list names the directions in English.
    Db().exec("INSERT INTO JBSTInOutType VALUES (1, '赠品', 0, 0)");
    // The English text turns the direction value 0 into In-Warehouse Type.
    EXPECT_EQ(rows(FormatSQL(Db().scalar("SELECT DataSql FROM XTSqlDataE WHERE DataNo = 'SQLSTInOutType'").toString(),
                             "1=1")),
              "1,赠品,In-Warehouse Type,0,0");
}

// The category trees and the chart of accounts ask for the view right
// whenever they open as windows of their own, whoever opens them; made by
// another window as its picker they need none.
TEST_F(AccountsTest, TreesOpenedAsWindowsOfTheirOwnAskForTheViewRight)
{
    // A user with SystemFlag 0, made current, so the view right is checked for someone who is not
    // the system user.
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('103', 'clerk', '小王', 0)");
    Ctx.CurUserNo = "103";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "小王";
    const QStringList refused{"对不起！您没有权限使用该功能，请与系统管理员联系!"};
    QWidget other;
    other.resize(400, 300);
    other.show();
    // Each of the five trees is opened in each of the four ways below.
    for (const char* tree : {"frmAccountObj", "frmGoodsType", "frmExpenseType", "frmDepartMent", "frmClientTpye"}) {
        SCOPED_TRACE(tree);
        struct Case {
            const char* what;
            std::function<void()> open;
            bool refused;
        } cases[] = {
            {"by the main window", [&] { WindowCatalogue::open(tree); }, true},
            {"by another window", [&] { WindowCatalogue::open(tree, &other); }, true},
            {"with no main window", [&] {
                 WindowCatalogue::clearHost(&mainWindow);
                 WindowCatalogue::open(tree);
             }, true},
            {"as another window's picker", [&] {
                 // The handler is registered before exec, because exec blocks until the picker
                 // closes.
                 std::unique_ptr<QWidget> picker(WindowCatalogue::createRequired(tree, &other));
                 onModal(tree, [](QWidget* w) { w->close(); });
                 static_cast<QDialog*>(picker.get())->exec();
             }, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            prompts->clear();
            // Should it stay open after all, it is closed a moment later.
            QTimer::singleShot(2000, &other, [tree] {
                if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() == tree)
                    w->close();
            });
            c.open();
            // Pending events run before the prompts are read.
            settle();
            EXPECT_EQ(prompts->texts(), c.refused ? refused : QStringList{});
        }
    }
}
