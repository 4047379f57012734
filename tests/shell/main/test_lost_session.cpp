// A session the server ends while Qt itself calls into the program (a
// timer, a queued call, a key that closes a window): the program goes on
// and the application-wide handler reconnects, as it does for actions.
#include "tests/shell/main/test_main_support.h"
#include "core/windows/WindowCatalogue.h"
#include <QPointer>
#include "shell/system/UserRightEdit.h"
#include "tests/support/EndSession.h"
#include "tests/support/WindowDriver.h"

namespace {

class LostSession : public ShownMain {
protected:
    void SetUp() override
    {
        ShownMain::SetUp();
        Ctx.CurDBName = dbName;
    }
    void TearDown() override
    {
        Ctx.USeOA = false;
        ShownMain::TearDown();
    }
    // The session the call ran on is gone, a new one works on the same set.
    void reconnectedFrom(int pid)
    {
        EXPECT_NE(Db().backendPid(), pid);
        EXPECT_EQ(Db().scalar("SELECT current_database()").toString(), dbName);
    }
};

} // namespace

TEST_F(LostSession, TheMessagePollTimer)
{
    Ctx.USeOA = true;
    TfrmMain main;
    showAsTheProgramDoes(main);
    ASSERT_TRUE(main.Timer1->isActive());
    const int pid = Db().backendPid();
    EndSessionInCall end(dbName, "FZOAInfo");
    QTRY_VERIFY_WITH_TIMEOUT(end.done() && Db().backendPid() != pid, 25000);
    EXPECT_TRUE(end.ended()) << "the poll never read the messages";
    reconnectedFrom(pid);
    EXPECT_FALSE(main.terminated());
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_FALSE(main.Timer1->isActive()); // a failed poll stays off
}

TEST_F(LostSession, AQueuedCloseThatWritesTheLog)
{
    TfrmMain main;
    Ctx.CurUserNo = "002";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "张三";
    // Not an administrator: the rights editor says so and posts its own
    // close, which writes the exit line of the log.
    TfrmUserRightEdit w;
    w.strOPN0 = "002";
    w.strOPCode = "clerk";
    w.strOPName = "张三";
    w.show();
    const int pid = Db().backendPid();
    EndSessionInCall end(dbName, "XTUserLog");
    QTRY_VERIFY_WITH_TIMEOUT(end.done() && !w.isVisible(), 25000);
    EXPECT_TRUE(end.ended()) << "the close never wrote the log";
    reconnectedFrom(pid);
    EXPECT_FALSE(main.terminated());
    EXPECT_EQ(prompts->texts(), QStringList{"对不起，只有系统管理员有该权限！"});
}

TEST_F(LostSession, EscClosingAWindowThatWritesTheLog)
{
    TfrmMain main;
    // The window deletes itself once closed, as it does in the program.
    QPointer<QWidget> w = WindowCatalogue::createRequired("frmStoreInfo");
    w->show();
    settle();
    ASSERT_TRUE(w->isVisible());
    const int pid = Db().backendPid();
    {
        EndSessionInCall end(dbName, "XTUserLog");
        pressKeyIn(w, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(end.done(), 25000);
        EXPECT_TRUE(end.ended()) << "the close never wrote the log";
    }
    EXPECT_TRUE(!w || !w->isVisible());
    reconnectedFrom(pid);
    EXPECT_FALSE(main.terminated());
    EXPECT_TRUE(prompts->messages.isEmpty());
    // And the program goes on: the window opens again and logs it.
    delete w.data();
    std::unique_ptr<QWidget> again(WindowCatalogue::createRequired("frmStoreInfo"));
    again->setAttribute(Qt::WA_DeleteOnClose, false);
    again->show();
    settle();
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(logLines().filter("进入").size(), 2);
}
