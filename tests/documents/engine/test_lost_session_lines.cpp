// The lines grid of a document calls into the program from the view (a
// typed goods code is looked up when the cell is left): a session the
// server ends during that look-up reaches the application's reconnect, and
// the window goes on.
#include "shell/main/Main.h"
#include "tests/documents/engine/OrderBillTest.h"
#include "tests/support/EndSession.h"
#include <QTest>

TEST_F(OrderBillTest, ASessionEndedWhileATypedGoodsCodeIsLookedUpIsReconnected)
{
    TfrmMain main; // the application-wide handler: one reconnect
    auto* w = open("frmSaleOrder");
    ASSERT_TRUE(trigger(w, "bAdd"));
    const int pid = Db().backendPid();
    {
        EndSessionInCall end(dbName, "JBGoods");
        typeCell(w->dbgDetail, 0, "GoodsCode", "00001");
        EXPECT_TRUE(QTest::qWaitFor([&] { return end.done(); }, 25000));
        EXPECT_TRUE(end.ended()) << "the cell was never looked up";
    }
    EXPECT_NE(Db().backendPid(), pid);
    EXPECT_EQ(Db().scalar("SELECT current_database()").toString(), dbName);
    EXPECT_FALSE(main.terminated());
    EXPECT_TRUE(w->isVisible());
    // A code typed now on the next line fills it.
    typeCell(w->dbgDetail, 1, "GoodsCode", "00003");
    settle();
    EXPECT_EQ(column(*w->dtsDetail, "GoodsName", 2).value(1), "灯泡");
}
