// The lines grid of a document calls into the program from the view: the
// model when a typed goods code is looked up as the cell is left, the
// delegate when the cell's ellipsis button opens the goods picker. A session
// the server ends during either reaches the application's reconnect, and
// the window goes on.
#include "shell/main/Main.h"
#include "tests/documents/engine/OrderBillTest.h"
#include "tests/support/EndSession.h"
#include <QTest>

TEST_F(OrderBillTest, ASessionEndedWhileTheLinesGridReadsTheGoodsIsReconnected)
{
    struct Case {
        const char* what;
        std::function<void(TfrmTestBill*)> act; // on line 0, reading JBGoods
        int next;                               // the line a user fills afterwards
    } cases[] = {
        {"a typed goods code looked up", [](TfrmTestBill* w) { typeCell(w->dbgDetail, 0, "GoodsCode", "00001"); }, 1},
        {"the cell button opening its picker", [](TfrmTestBill* w) { cellButton(w->dbgDetail, 0, "GoodsCode"); }, 0},
    };
    TfrmMain main; // the application-wide handler: one reconnect
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = open("frmSaleOrder");
        ASSERT_TRUE(trigger(w, "bAdd"));
        const int pid = Db().backendPid();
        {
            ModalScript picker; // quits a picker that comes up all the same
            EndSessionInCall end(dbName, "JBGoods");
            c.act(w);
            EXPECT_TRUE(QTest::qWaitFor([&] { return end.done(); }, 25000));
            EXPECT_TRUE(end.ended()) << "the goods were never read";
            settle(50);
        }
        EXPECT_NE(Db().backendPid(), pid);
        EXPECT_EQ(Db().scalar("SELECT current_database()").toString(), dbName);
        EXPECT_FALSE(main.terminated());
        EXPECT_TRUE(w->isVisible());
        // A code typed now fills its line.
        typeCell(w->dbgDetail, c.next, "GoodsCode", "00003");
        settle();
        EXPECT_EQ(column(*w->dtsDetail, "GoodsName", c.next + 1).value(c.next), "灯泡");
    }
}
