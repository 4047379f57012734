// Office messages, bulletins and memos through their windows, as operators
// use them: the send reaches every receiver or none, bulletins are changed
// only by their author (by key, not name) or an administrator, memos are
// their owner's alone.
#include "core/data/PubUtils.h"
#include "core/windows/RootBaseInfo.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "records/office/Affiche.h"
#include "records/office/FZMemory.h"
#include "records/office/OASend.h"
#include "tests/support/MdiHost.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Fixture for the office windows: it hosts them in an MDI area, seeds three clerks with rights on
// the three office modules plus administrator 102 with none, and starts each test logged in as
// operator 7.
class OfficeTest : public AccountSetTest {
protected:
    // The host window and its MDI area; main and area below are bound to it, and members
    // initialise in declaration order, so mdi must stay declared first.
    MdiHost mdi{{1200, 760}, {1150, 700}};
    QWidget& main = mdi.main;
    QMdiArea* const area = mdi.area;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        // Any prompt a test does not script is answered Yes, so confirmations such as the one
        // before deleting a bulletin go ahead without extra setup.
        prompts->defaultAnswer = prompt::Answer::Yes;
        // Three clerks and an administrator. Names are unique at any one
        // time, but 8 takes the name 张三 in the tests, as after renaming 7
        // and him: stored names then point at the wrong operator.
        Db().execScript(R"SQL(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) VALUES
                ('7', 'zs1', '张三', 0, 0), ('8', 'zs2', '张小三', 0, 0), ('9', 'ls', '李四', 0, 0),
                ('102', 'boss', '赵六', 1, 0);
            INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
            SELECT u.UserNo, m.ModuleId, r.RightTypeNo FROM XTModule m CROSS JOIN XTSysRight r
            CROSS JOIN (VALUES ('7'), ('8'), ('9')) AS u(UserNo)
            WHERE m.IsMain = 1 AND m.ModuleNo IN ('frmAfficheInfo', 'frmFZMemory', 'frmOASend');
        )SQL");
        // Only the session context changes here; operator 7 is the author of the bulletin and memo
        // written in the tests.
        login("7", "zs1", "张三");
        // Record numbers expected later, such as 01000001 for bulletins and memos, begin with this
        // department number.
        Ctx.OrgDptNo = "01";
        mdi.install();
    }

    void TearDown() override
    {
        // Undoes per-test state before the base teardown: the catalogue's link to this host, and
        // the English switch that EnglishBuildTexts turns on.
        WindowCatalogue::clearHost(&main);
        Build::setEnglish(false);
        AccountSetTest::TearDown();
    }

    // Switches the operator the windows see without touching JBUser, so tests can change users
    // mid-test and give one operator another's name, making only the key tell them apart.
    static void login(const char* no, const char* code, const char* name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        Ctx.CurUserName = QString::fromUtf8(name);
    }

    template <class W>
    W* openMenu(const char* item)
    {
        // dynamic_cast gives null when the item opens nothing or a window of another type; the
        // EXPECT records the failure with the item name but still returns, so callers ASSERT_NE on
        // the result.
        auto* w = dynamic_cast<W*>(WindowCatalogue::openMenuItem(item));
        EXPECT_NE(w, nullptr) << item;
        return w;
    }

    // Renders each result row as its cells joined by commas, with null shown as <null>, so a whole
    // table compares as one list; a row 7, 9, NULL becomes "7,9,<null>".
    static QStringList rows(const QString& sql)
    {
        QStringList out;
        DbResult q = Db().select(sql);
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.columnCount(); ++c)
                cells << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
            out << cells.join(',');
        }
        return out;
    }

    // Lists the UserCode of every record in dataset order, so comparisons check the order of the
    // list as well as its members.
    static QStringList codes(DataSet* ds)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->valueAt(r, ds->fieldIndex("UserCode")).toString();
        return out;
    }

    // Moves the operator of code into the receivers: his row, then ">".
    static void receive(TfrmOASend* d, const char* code)
    {
        // ASSERT in a void helper returns only from the helper; the calling test goes on, with the
        // failure already recorded.
        ASSERT_TRUE(clickRowWith(d->dbgSysUser, "UserCode", code)) << code;
        ASSERT_TRUE(clickButton(d, "btnAdd"));
    }
};

} // namespace

// Moving operators between the two lists changes only the window's two datasets: the four seeded
// JBUser rows remain and no message is written.
TEST_F(OfficeTest, MovingOperatorsBetweenTheListsLeavesJBUserAlone)
{
    // The handler is registered first and runs when the menu item below opens frmOASend;
    // everything inside works on the live dialog.
    onModal("frmOASend", [&](QWidget* w) {
        auto* d = qobject_cast<TfrmOASend*>(w);
        ASSERT_NE(d, nullptr);
        const QStringList everyone = codes(d->dtsSysUser);
        EXPECT_EQ(everyone.size(), 5); // the administrator of the set and ours
        // The operator list carries only these three columns of JBUser.
        EXPECT_EQ(d->dtsSysUser->fieldNames().join(',').toLower(), "userno,usercode,username");
        EXPECT_TRUE(codes(d->dtsReceiver).isEmpty());
        ASSERT_TRUE(clickButton(d, "btnAddAll"));
        EXPECT_TRUE(codes(d->dtsSysUser).isEmpty());
        // Adding all keeps the order the operator list had.
        EXPECT_EQ(codes(d->dtsReceiver), everyone);
        ASSERT_TRUE(clickButton(d, "btnDelAll"));
        EXPECT_EQ(codes(d->dtsSysUser), everyone);
        // One by button, one by a double click, one back by a double click.
        receive(d, "ls");
        // A double click on a row moves it just as selecting it and pressing the add button does.
        doubleClickRow(d->dbgSysUser, rowWith(d->dbgSysUser, "UserCode", "zs2"));
        EXPECT_EQ(codes(d->dtsReceiver), (QStringList{"ls", "zs2"}));
        doubleClickRow(d->dbgReceiver, rowWith(d->dbgReceiver, "UserCode", "ls"));
        EXPECT_EQ(codes(d->dtsReceiver), QStringList{"zs2"});
        EXPECT_TRUE(codes(d->dtsSysUser).contains("ls"));
        // suiButton2 closes the dialog without sending, which leaves FZOAInfo empty.
        ASSERT_TRUE(clickButton(d, "suiButton2"));
    });
    WindowCatalogue::openMenuItem("NOASend");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBUser WHERE UserNo IN ('7', '8', '9', '102')").toInt(), 4);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM FZOAInfo").toInt(), 0);
}

// A trigger rejects the row for receiver 9, so the rows for 7 and 8 must not survive either; once
// the trigger is dropped, the same dialog writes exactly one row per receiver.
TEST_F(OfficeTest, ASendReachesEveryReceiverOnceOrNobody)
{
    // The third receiver's row fails.
    Db().execScript(R"SQL(
        CREATE FUNCTION refuse_nine() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            IF NEW.ReceiveOperaterID = '9' THEN RAISE EXCEPTION 'mailbox of 9 is full'; END IF;
            RETURN NEW;
        END $$;
        CREATE TRIGGER refuse_nine BEFORE INSERT ON FZOAInfo FOR EACH ROW EXECUTE FUNCTION refuse_nine();
    )SQL");
    onModal("frmOASend", [&](QWidget* w) {
        auto* d = qobject_cast<TfrmOASend*>(w);
        ASSERT_NE(d, nullptr);
        // Nothing to send, then nobody to send to.
        ASSERT_TRUE(clickButton(d, "suiButton1"));
        EXPECT_TRUE(prompts->shown("请输入发送内容!"));
        EXPECT_TRUE(d->memMsg->hasFocus());
        typeInto(d->memMsg, "下午三点开会");
        prompts->clear();
        ASSERT_TRUE(clickButton(d, "suiButton1"));
        EXPECT_TRUE(prompts->shown("请选择信息接收人员!"));
        receive(d, "zs1");
        receive(d, "zs2");
        receive(d, "ls");
        typeInto(d->edtSubject, "周会");
        screenShot(d, "oa_send");
        prompts->clear();
        ASSERT_TRUE(clickButton(d, "suiButton1"));
        // The database's error text reaches the operator through a prompt.
        EXPECT_EQ(prompts->texts().join(';').contains("mailbox of 9 is full"), true) << prompts->texts().join(';').toStdString();
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM FZOAInfo").toInt(), 0);
        EXPECT_EQ(codes(d->dtsReceiver), (QStringList{"zs1", "zs2", "ls"})); // kept for another try

        // Dropping the trigger while the dialog is still open lets the retry reuse the receivers
        // that were kept.
        Db().execScript("DROP TRIGGER refuse_nine ON FZOAInfo");
        prompts->clear();
        // Ctrl+Enter in the message box sends.
        click(d->memMsg);
        pressKey(d->memMsg, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(prompts->shown("OA发送成功!"));
        // After a successful send the form resets: receivers go back into the full list of five,
        // and subject and message are cleared.
        EXPECT_TRUE(codes(d->dtsReceiver).isEmpty());
        EXPECT_EQ(codes(d->dtsSysUser).size(), 5);
        EXPECT_TRUE(d->edtSubject->text().isEmpty());
        EXPECT_TRUE(d->memMsg->toPlainText().isEmpty());
        ASSERT_TRUE(clickButton(d, "suiButton2"));
    });
    // Taken from the database clock because SendTime is expected to be the server's time; the one
    // second of slack allows for rounding.
    const QDateTime before = Db().scalar("SELECT LOCALTIMESTAMP").toDateTime();
    WindowCatalogue::openMenuItem("NOASend");
    // Each receiver gets his own row, starting with Flag 0 and no ReceiveTime.
    EXPECT_EQ(rows("SELECT SendOperaterID, ReceiveOperaterID, SendSubject, SendMsg, Flag, ReceiveTime "
                   "FROM FZOAInfo ORDER BY OAInfoId"),
              (QStringList{"7,7,周会,下午三点开会,0,<null>", "7,8,周会,下午三点开会,0,<null>",
                           "7,9,周会,下午三点开会,0,<null>"}));
    // One time for all, the server's.
    EXPECT_EQ(Db().scalar("SELECT count(DISTINCT SendTime) FROM FZOAInfo").toInt(), 1);
    EXPECT_GE(Db().scalar("SELECT min(SendTime) FROM FZOAInfo").toDateTime(), before.addSecs(-1));
}

TEST_F(OfficeTest, BulletinsAreChangedByTheirAuthorByKeyOrAnAdministrator)
{
    auto* list = openMenu<TfrmAfficheInfo>("NFZAffic");
    ASSERT_NE(list, nullptr);
    // 张三 (7) posts one; an empty subject or content is refused first.
    onModal("frmAfficheEdit", [&](QWidget* w) {
        auto* d = qobject_cast<TfrmAfficheEdit*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(clickButton(d, "suibtSave"));
        EXPECT_TRUE(prompts->shown("公告主题不能为空"));
        typeInto(d->suiedtAfficheSubject, "放假通知");
        ASSERT_TRUE(clickButton(d, "suibtSave"));
        EXPECT_TRUE(prompts->shown("公告内容不能为空"));
        typeInto(d->suimemAfficheContent, "国庆放假七天");
        prompts->clear();
        ASSERT_TRUE(clickButton(d, "suibtSave"));
        EXPECT_TRUE(prompts->shown("保存成功"));
    });
    // bAdd opens the edit dialog handled above, which refuses an empty subject before an empty
    // content.
    ASSERT_TRUE(trigger(list, "bAdd"));
    EXPECT_EQ(rows("SELECT AfficheNo, AfficheMan, AfficheManNo, AfficheSubject, AfficheContent FROM FZAffiche"),
              QStringList{"01000001,张三,7,放假通知,国庆放假七天"});
    EXPECT_EQ(Db().scalar("SELECT AfficheDate IS NOT NULL FROM FZAffiche").toBool(), true);
    ASSERT_EQ(list->dtsBaseData->recordCount(), 1);
    EXPECT_EQ(list->suiedtSubject->text(), "放假通知");
    EXPECT_EQ(list->suimemContent->toPlainText(), "国庆放假七天");
    screenShot(list, "bulletin_board");

    // The other 张三 (8) and 李四 (9) may neither edit nor delete it.
    for (const char* other : {"8", "9"}) {
        SCOPED_TRACE(other);
        // Operator 8 logs in under the author's very name, so a check by name would let him
        // through; only the key differs.
        login(other, other[0] == '8' ? "zs2" : "ls", other[0] == '8' ? "张三" : "李四");
        prompts->clear();
        // The single bulletin row is selected before each action.
        clickRow(list->dbgBaseInfo, 0);
        ASSERT_TRUE(trigger(list, "bEdit"));
        EXPECT_TRUE(prompts->shown("只有公告人本人才可以修改！"));
        ASSERT_TRUE(trigger(list, "bDeleteOrder"));
        EXPECT_TRUE(prompts->shown("只有公告人本人才可以删除！"));
        // Both attempts were refused, so the bulletin is still there.
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM FZAffiche").toInt(), 1);
    }

    // Its author edits it; the author stays as posted.
    login("7", "zs1", "张三");
    onModal("frmAfficheEdit", [&](QWidget* w) {
        auto* d = qobject_cast<TfrmAfficheEdit*>(w);
        ASSERT_NE(d, nullptr);
        typeInto(d->suiedtAfficheSubject, "放假通知（改）");
        ASSERT_TRUE(clickButton(d, "suibtSave"));
    });
    ASSERT_TRUE(trigger(list, "bEdit"));
    // Editing leaves AfficheManNo at the original author's key.
    EXPECT_EQ(rows("SELECT AfficheSubject, AfficheManNo FROM FZAffiche"), QStringList{"放假通知（改）,7"});

    // The administrator deletes it.
    login("102", "boss", "赵六");
    prompts->clear();
    // 102 has SystemFlag 1 and no XTOPRight rows, yet the delete goes ahead; the default Yes
    // answers any confirmation.
    ASSERT_TRUE(trigger(list, "bDeleteOrder"));
    EXPECT_FALSE(prompts->shown("只有公告人本人才可以删除！"));
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM FZAffiche").toInt(), 0);
}

TEST_F(OfficeTest, MemosBelongToTheirOwnerByKeyAndNeedADueTime)
{
    // Both memos carry the same operator name but different OperatorNo values; only the one keyed
    // 7 may be listed for operator 7.
    Db().execScript(R"SQL(
        INSERT INTO FZMemory (FZMemoryNo, Operator, OperatorNo, MemoryDate, ExcutDate, MemoryContent) VALUES
            ('01000001', '张三', '7', '2026-01-02 08:00', '2026-01-05 09:00', '我的'),
            ('01000002', '张三', '8', '2026-01-02 08:00', '2026-01-05 09:00', '同名别人的');
    )SQL");
    auto* list = openMenu<TfrmFZMemory>("NFZMemory");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->dtsBaseData->recordCount(), 1);
    EXPECT_EQ(list->dtsBaseData->value("FZMemoryNo").toString(), "01000001");

    onModal("frmFZMemoryEdit", [&](QWidget* w) {
        auto* d = qobject_cast<TfrmFZMemoryEdit*>(w);
        ASSERT_NE(d, nullptr);
        // Written now by the server's clock; no due time yet.
        EXPECT_EQ(d->dtpMemoryDate->date(), Db().scalar("SELECT current_date").toDate());
        typeInto(d->suimemMemoryContent, "给李四回电话");
        ASSERT_TRUE(clickButton(d, "suibtSave"));
        EXPECT_TRUE(prompts->shown("请输入执行时间！"));
        // A memo cannot be saved until a due time is filled in.
        typeInto(d->dtpExcutDate, "2030-05-06 9:30");
        screenShot(d, "memo_edit");
        prompts->clear();
        ASSERT_TRUE(clickButton(d, "suibtSave"));
        EXPECT_TRUE(prompts->shown("保存成功")) << prompts->texts().join("; ").toStdString();
    });
    ASSERT_TRUE(trigger(list, "bAdd"));
    // The new memo takes the next number after the two seeded ones, and its ExcuteFlag starts at
    // 0.
    EXPECT_EQ(rows("SELECT Operator, OperatorNo, to_char(ExcutDate, 'YYYY-MM-DD HH24:MI'), MemoryContent, ExcuteFlag FROM FZMemory "
                   "WHERE FZMemoryNo = '01000003'"),
              QStringList{"张三,7,2030-05-06 09:30,给李四回电话,0"});
    EXPECT_EQ(list->dtsBaseData->recordCount(), 2);

    // The other 张三 sees only his own.
    login("8", "zs2", "张三");
    // Deferred deletes are flushed so the list opened next is a new window that loads its data for
    // operator 8.
    list->Close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* other = openMenu<TfrmFZMemory>("NFZMemory");
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->dtsBaseData->recordCount(), 1);
    EXPECT_EQ(other->dtsBaseData->value("FZMemoryNo").toString(), "01000002");
}

TEST_F(OfficeTest, EnglishBuildTexts)
{
    Build::setEnglish(true);
    auto* list = openMenu<TfrmAfficheInfo>("NFZAffic");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Bulletin Board");
    Db().exec("INSERT INTO FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheManNo, AfficheSubject, AfficheContent) "
              "VALUES ('X1', LOCALTIMESTAMP, 'Li', '9', 'Holiday', 'Seven days')");
    // The row was inserted straight into the table, so the list is closed and reopened to load it.
    ASSERT_TRUE(trigger(list, "bQuit"));
    auto* again = openMenu<TfrmAfficheInfo>("NFZAffic");
    ASSERT_NE(again, nullptr);
    clickRow(again->dbgBaseInfo, 0);
    // The bulletin belongs to operator 9 while 7 is logged in, so the refusal appears in its
    // English text.
    ASSERT_TRUE(trigger(again, "bEdit"));
    EXPECT_TRUE(prompts->shown("only the person who proclaimed can modify it!"));
    auto* memos = openMenu<TfrmFZMemory>("NFZMemory");
    ASSERT_NE(memos, nullptr);
    EXPECT_EQ(memos->windowTitle(), "Personal Memorandum");
}
