// Operator saves, deletes and the password change, through the windows.
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "shell/system/UserRightEdit.h"
#include "shell/system/Users.h"
#include "tests/shell/system/SystemFixture.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the operator list and edit windows through their widgets and checks saves, deletes,
// password changes, the rights button and the flag columns against the database. SetUp shows an
// MDI area and gives the clerk operator (UserNo 1111000002) every right type in XTSysRight on the
// module numbered frmUserInfo. openList puts a fresh list window into that area. withDialog
// registers a handler for the modal edit dialog, and it has to be called before the action that
// opens it. Most tests loop over a table of cases: each case logs in as its operator, clears the
// prompts recorder, opens a new list and closes it at the end. The recorder both records the
// messages shown and supplies scripted answers.
class Operators : public SystemTest {
protected:
    QMdiArea area;
    void SetUp() override
    {
        SystemTest::SetUp();
        // The area is sized and shown so that windows placed in it report isVisible and can take
        // clicks.
        area.resize(900, 600);
        area.show();
        // The clerk may use the operator list.
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '1111000002', ModuleId, RightTypeNo "
                  "FROM XTModule CROSS JOIN XTSysRight WHERE ModuleNo = 'frmUserInfo'");
    }
    TfrmUserInfo* openList()
    {
        auto* w = new TfrmUserInfo;
        w->showInMdi(&area);
        return w;
    }
    // Runs fn on the edit dialog the action opens; a dialog left open is
    // cancelled without keeping its edits.
    void withDialog(std::function<void(TfrmUserEdit*)> fn)
    {
        // The handler is matched by the dialog's object name, so the cast below only checks that
        // the window with that name has the edit dialog's type.
        onModal("frmUserEdit", [this, fn](QWidget* w) {
            auto* dlg = dynamic_cast<TfrmUserEdit*>(w);
            ASSERT_NE(dlg, nullptr);
            fn(dlg);
            // A successful save has already hidden the dialog, so Cancel is clicked only after a
            // refusal. The Yes answer is queued before the click so that any question Cancel
            // raises is answered inside the handler.
            if (dlg->isVisible()) {
                prompts->answer(prompt::Answer::Yes);
                ASSERT_TRUE(click(dlg->suibtCancel));
            }
        });
    }
    // Joins the name and the stop flag with a comma, so an operator who has been stopped reads as
    // its name followed by ",1".
    static QString user(const char* code)
    {
        return rows("SELECT UserName || ',' || StopFlag FROM JBUser WHERE UserCode = ?", {code});
    }
};

} // namespace

TEST_F(Operators, SavesAndTheirRefusals)
{
    // edit picks the row: a code opens that row with bEdit, and an empty string adds a row with
    // bAdd. check runs after the dialog is done and reads the database.
    struct Case {
        const char* name;
        const char* login;   // code of the operator logged in
        const char* edit;    // code of the row edited; "" adds one
        const char* code;
        const char* userName;
        const char* password, *confirm;
        bool stop;
        const char* message; // the first message shown
        std::function<void()> check;
    };
    // Every case first restores the clerk row, so no case depends on an earlier one. The clash
    // cases expect 3 rows because the cleanup leaves only system, clerk and boss.
    const Case cases[] = {
        {"edit with both boxes empty keeps the password", "system", "clerk", "clerk", "张三丰", "", "", false, "保存成功",
         [] {
             // On an edit, two empty password boxes keep the password "pw" that the loop stored
             // before the case.
             EXPECT_EQ(user("clerk"), "张三丰,0");
             EXPECT_TRUE(CheckPassword("clerk", "pw"));
         }},
        {"boxes that differ", "system", "clerk", "clerk", "改名", "a", "b", false, "密码不一致",
         [] { EXPECT_EQ(user("clerk"), "张三,0"); }},
        {"a password with a quote", "system", "clerk", "clerk", "张三", "it's", "it's", false, "保存成功",
         [] {
             // The quote becomes part of the password. The stored column then starts with "$2"
             // rather than holding the typed text.
             EXPECT_TRUE(CheckPassword("clerk", "it's"));
             EXPECT_FALSE(CheckPassword("clerk", "pw"));
             EXPECT_TRUE(rows("SELECT Password FROM JBUser WHERE UserCode = 'clerk'").startsWith("$2"));
         }},
        {"a new operator with both boxes empty", "system", "", "new", "新人", "", "", false, "保存成功",
         [] {
             // A new operator saved with both boxes empty then logs in with the empty password.
             EXPECT_EQ(user("new"), "新人,0");
             EXPECT_TRUE(CheckPassword("new", ""));
         }},
        {"code clash", "system", "", "clerk", "别人", "", "", false, "保存失败，已存在相同编号",
         [] { EXPECT_EQ(rows("SELECT count(*) FROM JBUser"), "3"); }},
        {"name clash", "system", "", "other", "张三", "", "", false, "保存失败，已存在相同名称",
         [] { EXPECT_EQ(rows("SELECT count(*) FROM JBUser"), "3"); }},
        {"stopping an administrator", "system", "boss", "boss", "王五", "", "", true,
         "不能停用系统管理员或当前登录的操作员！", [] { EXPECT_EQ(user("boss"), "王五,0"); }},
        {"stopping oneself", "clerk", "clerk", "clerk", "张三", "", "", true, "不能停用系统管理员或当前登录的操作员！",
         [] { EXPECT_EQ(user("clerk"), "张三,0"); }},
        {"stopping another operator", "system", "clerk", "clerk", "张三", "", "", true, "保存成功",
         [] { EXPECT_EQ(user("clerk"), "张三,1"); }},
        {"a non-administrator editing an administrator", "clerk", "boss", "boss", "王老五", "x", "x", false,
         "只有系统管理员才能修改系统管理员资料！",
         [] {
             // The refusal keeps both the administrator's name and the password "top".
             EXPECT_EQ(user("boss"), "王五,0");
             EXPECT_TRUE(CheckPassword("boss", "top"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the fixture's operators.
        Db().exec("DELETE FROM JBUser WHERE UserCode NOT IN ('system', 'clerk', 'boss')");
        Db().exec("UPDATE JBUser SET UserName = '张三', StopFlag = 0, Password = " + PasswordHashSql() +
                      " WHERE UserCode = 'clerk'",
                  {"pw"});
        // login takes the UserNo, the code and the name. Any login other than "clerk" runs as the
        // system administrator 001.
        if (QByteArray(c.login) == "clerk")
            login("1111000002", "clerk", "张三");
        else
            login("001", "system", "系统管理员");
        // Cleared so that texts().first() below is the first message of this case.
        prompts->clear();
        TfrmUserInfo* w = openList();
        // The handler is set before the trigger that opens the modal dialog. It checks that both
        // password boxes open empty, even on a row that has a password.
        withDialog([&](TfrmUserEdit* d) {
            EXPECT_EQ(d->suidbPassword->text(), "");
            EXPECT_EQ(d->suidbPswConfir->text(), "");
            typeText(d->suidbCode, c.code);
            typeText(d->suidbName, QString::fromUtf8(c.userName));
            typeText(d->suidbPassword, c.password);
            typeText(d->suidbPswConfir, c.confirm);
            // Sets the stop box to the case's value, so the box ends up ticked or unticked as the
            // case says.
            tick(d->suidbchkStop, c.stop);
            ASSERT_TRUE(click(d->suibtSave));
        });
        // A non-empty edit code selects that row before editing; an empty code adds a new
        // operator.
        if (*c.edit) {
            ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "UserCode", c.edit));
            ASSERT_TRUE(trigger(w, "bEdit"));
        } else {
            ASSERT_TRUE(trigger(w, "bAdd"));
        }
        // Asserted first so that first() is never called on an empty list.
        ASSERT_FALSE(prompts->texts().isEmpty());
        EXPECT_EQ(prompts->texts().first(), QString::fromUtf8(c.message));
        c.check();
        // A refused save leaves no transaction open on the connection, and neither does a
        // successful one.
        EXPECT_FALSE(Db().inTransaction());
        w->close();
    }
}

TEST_F(Operators, DeletesRefuseAdministratorsOneselfAndReferencedRows)
{
    // The TBUserNote row refers to 'used', so the foreign key blocks its deletion, while 'gone'
    // has no references. Each of the two gets one right row, so the test can see whether rights go
    // with the operator.
    Db().execScript("CREATE TABLE TBUserNote (UserNo citext REFERENCES JBUser); "
                    "INSERT INTO JBUser (UserNo, UserCode, UserName) VALUES ('1111000004', 'used', '用过'), "
                    "('1111000005', 'gone', '走人'); "
                    "INSERT INTO TBUserNote VALUES ('1111000004'); "
                    "INSERT INTO XTOPRight VALUES ('1111000004', 100, 1), ('1111000005', 100, 1)");
    // answer replies to the confirmation question. texts is every message in order, and gone says
    // whether the row is deleted.
    struct Case {
        const char* login;
        const char* code;
        prompt::Answer answer;
        QStringList texts;
        bool gone;
    } cases[] = {
        {"system", "boss", prompt::Answer::Yes, {"系统默认，不能删除"}, false},
        {"clerk", "clerk", prompt::Answer::Yes, {"不能删除当前登录的操作员！"}, false},
        {"system", "gone", prompt::Answer::No, {"确实要删除该资料吗？"}, false},
        {"system", "used", prompt::Answer::Yes, {"确实要删除该资料吗？", "该记录可能已经发生业务关系！，不能删除"}, false},
        {"system", "gone", prompt::Answer::Yes, {"确实要删除该资料吗？"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (QByteArray(c.login) == "clerk")
            login("1111000002", "clerk", "张三");
        else
            login("001", "system", "系统管理员");
        prompts->clear();
        // Clears the queued answers too, so an answer left unused by the previous case is not
        // taken by this one.
        prompts->answers.clear();
        TfrmUserInfo* w = openList();
        ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "UserCode", c.code));
        // The key is read from the dataset's current row after the click, so the checks below
        // count by UserNo, not by code.
        const QString no = w->dtsBaseData->value("UserNo").toString();
        // Counted before the delete, so a refused delete can be shown to leave the rights
        // untouched.
        const QString rights = rows("SELECT count(*) FROM XTOPRight WHERE UserNo = ?", {no});
        // In the administrator and own-operator cases the refusal comes before any question, so
        // this answer stays unused.
        prompts->answer(c.answer);
        ASSERT_TRUE(trigger(w, "bDeleteOrder"));
        EXPECT_EQ(prompts->texts(), c.texts);
        EXPECT_EQ(rows("SELECT count(*) FROM JBUser WHERE UserNo = ?", {no}), c.gone ? "0" : "1");
        // A deletion also removes the operator's rights; after a refusal the count taken before
        // stays.
        EXPECT_EQ(rows("SELECT count(*) FROM XTOPRight WHERE UserNo = ?", {no}), c.gone ? "0" : rights);
        // The log line comes only after the deletion.
        EXPECT_EQ(rows("SELECT count(*) FROM XTUserLog WHERE ActionContent = ?", {"删除操作员资料" + no}),
                  c.gone ? "1" : "0");
        w->close();
    }
}

TEST_F(Operators, ChangingOnesOwnPassword)
{
    login("1111000002", "clerk", "张三");
    // The cases share one account and run in order. The third case replaces "pw" with the quoted
    // text, and the fourth case uses that text as the old password to set an empty one.
    struct Case {
        const char* old;
        const char* next;
        const char* confirm;
        const char* message;
        const char* works; // the password that logs in afterwards
    } cases[] = {
        {"wrong", "a", "a", "旧密码输入有误！", "pw"},
        {"pw", "a", "b", "确认密码和新密码不一致！", "pw"},
        {"pw", "n'1 or '1'='1", "n'1 or '1'='1", "修改成功！", "n'1 or '1'='1"},
        {"n'1 or '1'='1", "", "", "修改成功！", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompts->clear();
        // A new dialog for each case, destroyed at the end of the iteration.
        TfrmChangePasswoed d;
        d.show();
        EXPECT_EQ(d.lblUseName->text(), "当前用户：张三");
        typeText(d.suiOldPasword, c.old);
        typeText(d.suiNewPassword, c.next);
        typeText(d.suiConfirPasswod, c.confirm);
        ASSERT_TRUE(click(d.suibtOk));
        // Lets pending events run before the visibility and message checks.
        QApplication::processEvents();
        EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.message)});
        // works is the password that must log in after the case, whether the change was made or
        // refused.
        EXPECT_TRUE(CheckPassword("clerk", c.works));
        // The dialog stays open after each refusal and closes only after a successful change.
        EXPECT_EQ(d.isVisible(), QByteArray(c.message) != "修改成功！");
    }
    // Nobody else's password moved.
    EXPECT_TRUE(CheckPassword("boss", "top"));
    EXPECT_TRUE(CheckPassword("system", ""));
}

TEST_F(Operators, TheRightsButtonOpensTheEditorOnTheCurrentOperator)
{
    // Runs under the fixture's own login, since this test calls no login.
    TfrmUserInfo* w = openList();
    EXPECT_EQ(w->btBB->text(), "权限");
    EXPECT_TRUE(w->btBB->isVisible());
    ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "UserCode", "clerk"));
    QStringList seen;
    onModal("frmUserRightEdit", [&](QWidget* d) {
        auto* editor = dynamic_cast<TfrmUserRightEdit*>(d);
        ASSERT_NE(editor, nullptr);
        seen << editor->strOPN0 << editor->strOPCode << editor->lblUserName->text();
        ASSERT_TRUE(click(editor->spbtQuit));
    });
    // The handler above records the editor's values; the editor is closed through its quit button
    // so that trigger returns.
    ASSERT_TRUE(trigger(w, "bOtherB"));
    // The editor gets the UserNo, the code and the name of the row clicked in the grid.
    EXPECT_EQ(seen, QStringList({"1111000002", "clerk", "张三"}));
    EXPECT_TRUE(prompts->texts().isEmpty());
}

// The list shows the operators' flags as check marks, not as 0 and 1.
TEST_F(Operators, FlagsShowAsCheckMarks)
{
    TfrmUserInfo* w = openList();
    DBGrid* grid = w->dbgBaseInfo;
    for (const char* flag : {"StopFlag", "SystemFlag"}) {
        SCOPED_TRACE(flag);
        // findColumn returns a negative number when the field has no column, and the assert stops
        // the test there.
        const int col = grid->findColumn(flag);
        ASSERT_GE(col, 0);
        EXPECT_EQ(grid->column(col).kind, DBGrid::ColumnKind::CheckBox);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex ix = grid->model()->index(row, col);
            // Reads the flag from the dataset at the same row number, so the check assumes grid
            // rows follow dataset order.
            const int value = w->dtsBaseData->valueAt(row, w->dtsBaseData->fieldIndex(flag)).toInt();
            // A flag of 1 must show as Checked and any other value as Unchecked.
            EXPECT_EQ(ix.data(Qt::CheckStateRole).toInt(), value == 1 ? Qt::Checked : Qt::Unchecked);
            // The display text must not also carry the raw digit beside the check mark.
            EXPECT_FALSE(ix.data(Qt::DisplayRole).toString().contains(QString::number(value)));
        }
    }
}
