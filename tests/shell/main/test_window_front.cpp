// After a window closes, the window the clerk came from is in front again,
// not the navigation window: share and move opened from client management
// hand back to it when they finish, and a window left with Esc as well.
#include "records/crm/ClientManage.h"
#include "records/crm/ShareMove.h"
#include "shell/main/MenuTree.h"
#include "tests/shell/main/menu_support.h"
#include "tests/support/WindowDriver.h"
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// Each test runs as the fixture's logged-in clerk, which is whoever MenuTest sets, unless it
// switches Ctx itself. The fixture adds clerks 7 and 8, clients C1 and C2, and gives user 7 right
// types 1 to 9 on client management and move.
class WindowFrontTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Ctx.OrgDptNo = "01"; // the own company's mark, which keys change-log rows
        Db().execScript(R"SQL(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('7', 'xsy1', '张三', 0),
                                                                             ('8', 'xsy2', '李四', 0);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, OperatorRight) VALUES
                ('C1', '0001', '甲公司', 'P7P'), ('C2', '0002', '乙公司', 'P7P');
            INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
            SELECT '7', ModuleId, r FROM XTModule, generate_series(1, 9) r
            WHERE ModuleNo IN ('frmClientManage', 'frmMoveClient');
        )SQL");
    }
    // Returns an empty string when there is no active subwindow or it has no widget, so the
    // assertions fail instead of dereferencing null.
    static QString front(TfrmMain& main)
    {
        QMdiSubWindow* s = main.mdiArea()->activeSubWindow();
        return s && s->widget() ? s->widget()->objectName() : QString();
    }
    // One class serves both the share and the move window; this returns null when the front widget
    // is neither.
    static TfrmShareMoveClient* shareMove(TfrmMain& main)
    {
        QMdiSubWindow* s = main.mdiArea()->activeSubWindow();
        return s ? qobject_cast<TfrmShareMoveClient*>(s->widget()) : nullptr;
    }
};

} // namespace

TEST_F(WindowFrontTest, ShareAndMoveHandBackToClientManagement)
{
    TfrmMain main;
    showAsTheProgramDoes(main);
    ASSERT_TRUE(children(main).contains("frmGuidForm"));
    // who only decides whether Ctx switches to 张三, and Ctx is not reset between iterations. The
    // move case must therefore stay second.
    const struct {
        const char* item;
        const char* done;
        const char* who; // the acting clerk
    } cases[] = {{"miShareClient", "共享完毕", "系统管理员"}, {"miMoveClient", "转移资料完毕", "张三"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        if (QString(c.who) == "张三") {
            Ctx.CurUserNo = "7";
            Ctx.CurUserCode = "xsy1";
            Ctx.CurUserName = "张三";
        }
        // The same menu item is used on every pass, and each time client management must come out
        // in front.
        ASSERT_TRUE(menuBarItem(&main, MainMenuTree::path("NKHManage")));
        settle(20);
        ASSERT_EQ(front(main), "frmClientManage");
        auto* manage = qobject_cast<TfrmClientManage*>(main.mdiArea()->activeSubWindow()->widget());
        ASSERT_NE(manage, nullptr);
        ASSERT_TRUE(clickRowWith(manage->dbgBaseInfo, "ClientCode", "0001"));
        ASSERT_TRUE(contextMenu(manage->dbgBaseInfo, c.item));
        settle(20);
        TfrmShareMoveClient* w = shareMove(main);
        ASSERT_NE(w, nullptr);
        // Marks client 0001 through its SelectFlag cell, moves to the operator page and
        // double-clicks 李四 (user 8) as the one who receives it.
        ASSERT_TRUE(clickCell(w->dbgClient, rowWith(w->dbgClient, "ClientCode", "0001"), "SelectFlag"));
        clickButton(w, "suibtNext");
        doubleClickRow(w->dbgOperator, rowWith(w->dbgOperator, "UserName", "李四"));
        // Clearing first means shown(c.done) only sees messages from this Finish; the queued Yes
        // answers its confirmation.
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        clickButton(w, "suibtFinish");
        EXPECT_TRUE(prompts->shown(c.done)) << prompts->texts().join('|').toStdString();
        // Until its frame is gone (the area chooses again then).
        const QPointer<QWidget> gone(w);
        runEventsUntil([&] { return !gone; }, 2000);
        settle(50);
        // The share window's object name is frmShareClient and the move window's is frmMoveClient,
        // so the name checked follows the menu item.
        EXPECT_FALSE(children(main).contains(c.item == QString("miShareClient") ? "frmShareClient" : "frmMoveClient"));
        EXPECT_EQ(front(main), "frmClientManage");
        EXPECT_TRUE(manage->isVisible());
        screenShot(&main, QString("frmMain-after-%1").arg(c.item));
    }
    // Each finished pass wrote one KHOPChange row, so two passes give 2.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM KHOPChange").toInt(), 2);
}

// Esc leaves a window: the window the clerk was in before it comes back.
TEST_F(WindowFrontTest, EscHandsBackToTheWindowBefore)
{
    TfrmMain main;
    showAsTheProgramDoes(main);
    ASSERT_TRUE(menuBarItem(&main, MainMenuTree::path("NKHManage")));
    settle(20);
    auto* manage = qobject_cast<TfrmClientManage*>(main.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(manage, nullptr);
    ASSERT_TRUE(clickRowWith(manage->dbgBaseInfo, "ClientCode", "0002"));
    ASSERT_TRUE(contextMenu(manage->dbgBaseInfo, "miShareClient"));
    settle(20);
    TfrmShareMoveClient* w = shareMove(main);
    ASSERT_NE(w, nullptr);
    // Clicking the grid first puts focus inside the share window, where the Escape key is then
    // pressed.
    click(w->dbgClient);
    const QPointer<QWidget> gone(w);
    pressKeyIn(w, Qt::Key_Escape);
    runEventsUntil([&] { return !gone; }, 2000);
    settle(50);
    EXPECT_FALSE(children(main).contains("frmShareClient"));
    EXPECT_EQ(front(main), "frmClientManage");
}
