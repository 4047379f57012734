// The main window once shown: status bar, MDI mode, the lay-by goods row,
// the office-message poll, the exit question and the application-wide error
// handler (a lost server session and a stopped server).
#include "tests/shell/main/test_main_support.h"
#include "shell/main/MenuTree.h"
#include "core/documents/RootOrder.h"
#include "core/reports/RootReport.h"
#include "platform/grid/DBGrid.h"
#include <QMdiSubWindow>
#include <QBitArray>
#include <QPainter>
#include <QToolButton>
#include <QPlainTextEdit>

// ---- the window once shown ---------------------------------------------------------


TEST_F(ShownMain, StatusBarTextsAndTheLayByRow)
{
    // The server name comes from this ini entry; panel 0 shows it and Ctx.CurServerName receives
    // it.
    writeIni("服务器配置", "服务器名", "db.example:5433");
    TfrmMain main;
    showAsTheProgramDoes(main);
    QString version, edition;
    // The expected version panel is built with the same helpers the window uses, so the check
    // follows whatever version the database reports.
    GetCurrVersion(Db(), version);
    GetVersionName(3, edition);
    EXPECT_EQ(main.statusPanels[0]->text(), "服务器名：db.example:5433");
    EXPECT_EQ(Ctx.CurServerName, "db.example:5433");
    EXPECT_EQ(main.statusPanels[1]->text(), "帐套名：测试帐套");
    EXPECT_EQ(main.statusPanels[2]->text(), "当前用户：系统管理员");
    EXPECT_EQ(main.statusPanels[3]->text(), "版本：" + edition + " V" + version);
    EXPECT_FALSE(version.isEmpty());
    // Panel 3's width is left unchecked; only the first three have fixed widths.
    EXPECT_EQ(main.statusPanels[0]->width(), 180);
    EXPECT_EQ(main.statusPanels[1]->width(), 200);
    EXPECT_EQ(main.statusPanels[2]->width(), 150);
    EXPECT_EQ(main.mainCaption(), "Korvu商务管理软件");
    EXPECT_EQ(main.objectName(), "frmMain");

    // Showing the main window is what creates this LayBy goods row.
    DbResult q = Db().select("SELECT GoodsNo, GoodsCode, BarCode, SalesType, StopFlag, DiscountFlag, CombineFlag, "
                              "StoreFlag, NewFlag, DownLogNo FROM JBGoods WHERE GoodsName = 'LayBy'");
    ASSERT_TRUE(q.next());
    // The GoodsNo is six characters plus the department number, for example ten characters when
    // OrgDptNo is "1111".
    EXPECT_EQ(q.value(0).toString().size(), 6 + Ctx.OrgDptNo.size());
    EXPECT_EQ(q.value(1).toString(), "LayBy001");
    EXPECT_EQ(q.value(2).toString(), "LayBy001");
    // In column order (SalesType, StopFlag, DiscountFlag, CombineFlag, StoreFlag, NewFlag,
    // DownLogNo), only StoreFlag is set, and DownLogNo is 1 on a table with no change numbers.
    // Compare LayByTakesTheNextChangeNumber, where an existing 41 leads to 42.
    EXPECT_EQ((QList<int>{q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt(),
                          q.value(7).toInt(), q.value(8).toInt(), q.value(9).toInt()}),
              (QList<int>{0, 0, 0, 0, 1, 0, 1}));
    // Exactly one LayBy row.
    EXPECT_FALSE(q.next());
    // Shown again (after a hide), nothing is set up anew.
    main.hide();
    // The user name changes before the second show, so a panel rebuilt on this show would read the
    // new name; the old name proves it was not rebuilt.
    Ctx.CurUserName = "张三";
    showAsTheProgramDoes(main);
    EXPECT_EQ(main.statusPanels[2]->text(), "当前用户：系统管理员");
    // The name is restored so that the log line expected below still names the administrator.
    Ctx.CurUserName = "系统管理员";
    // No log lines for the main window itself (only the desktop's entry),
    // and no message.
    EXPECT_EQ(logLines(), QStringList{"系统管理员| 进入简易桌面 模块"});
    EXPECT_TRUE(prompts->messages.isEmpty());

    // A second start inserts nothing; the test is by name.
    Db().exec("UPDATE JBGoods SET GoodsCode = 'X9' WHERE GoodsName = 'LayBy'");
    // With GoodsCode changed to X9, a lookup by code would miss and insert a second row; a count
    // of 1 means the lookup is by GoodsName.
    TfrmMain again;
    again.show();
    EXPECT_EQ(layByRows(), 1);
}

TEST_F(ShownMain, EnglishStatusPanelsAndPopup)
{
    // In the English build the server name is read from SysSet/servername; the Chinese section
    // written next must be ignored.
    Build::setEnglish(true);
    writeIni("SysSet", "servername", "db.example");
    writeIni("服务器配置", "服务器名", "not this one");
    TfrmMain main;
    showAsTheProgramDoes(main);
    EXPECT_EQ(main.statusPanels[0]->text(), "Server Name:db.example");
    EXPECT_EQ(main.statusPanels[1]->text(), "Account-book Name:测试帐套");
    EXPECT_EQ(main.statusPanels[2]->text(), "Operator:系统管理员");
    // Only the prefix is compared, because the version number after "V" comes from the database.
    EXPECT_TRUE(main.statusPanels[3]->text().startsWith("Edition:  Professional V"));
    EXPECT_EQ(main.mainCaption(), "Korvu Management System");
    TfrmOARec popup;
    EXPECT_EQ(popup.windowTitle(), "OA Msg");
}

TEST_F(ShownMain, LayByTakesTheNextChangeNumber)
{
    // One existing row with change number 41, so the LayBy row created at show must get 42.
    Db().exec("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, DownLogNo) VALUES ('000007', 'A1', '螺丝', 41)");
    TfrmMain main;
    showAsTheProgramDoes(main);
    EXPECT_EQ(Db().scalar("SELECT DownLogNo FROM JBGoods WHERE GoodsName = 'LayBy'").toInt(), 42);
}

TEST_F(ShownMain, MdiModeFollowsMainShowFlag)
{
    // A missing key, an empty value or exactly "True" gives tabbed view; "true", "False" and "1"
    // all give sub-window view, so the comparison is case-sensitive.
    struct Case {
        const char* value; // nullptr: key missing
        bool tabbed;
    } cases[] = {{nullptr, true}, {"", true}, {"True", true}, {"true", false}, {"False", false}, {"1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        // The ini file is removed for each case, so that a value written for an earlier case does
        // not carry over.
        QFile::remove(folder.filePath("ConfigServer.ini"));
        if (c.value)
            writeIni("MainForm", "MainShowFlag", c.value);
        TfrmMain main;
        showAsTheProgramDoes(main);
        EXPECT_EQ(main.tabbedMdiActive(), c.tabbed);
        EXPECT_EQ(main.mdiArea()->viewMode(), c.tabbed ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    }
}

// Four messages: two from 002 to 001, one from 001 to itself and one to 002. Only the three
// addressed to the current user 001 should pop up.
TEST_F(ShownMain, UnreadMessagesBecomeOnePopupEachAndAreMarkedDelivered)
{
    Ctx.USeOA = true;
    send("002", "001", "周会", "下午三点开会", "2026-03-04 05:06:07");
    // An empty subject, and a body with markup that must appear as plain text, not rendered.
    send("002", "001", "", "<b>不是</b>富文本");
    send("001", "001", "自己", "备忘");
    send("001", "002", "给张三", "不该出现");
    TfrmMain main;
    showAsTheProgramDoes(main);
    // With office messages on, showing the window starts the poll at a 1000 ms interval.
    EXPECT_TRUE(main.Timer1->isActive());
    EXPECT_EQ(main.Timer1->interval(), 1000);
    // Delivered at the server's clock.
    const QDateTime before = Db().scalar("SELECT LOCALTIMESTAMP").toDateTime().addSecs(-1);
    // The tick is called directly, so the test does not wait for the timer.
    main.Timer1Timer();
    const QDateTime after = Db().scalar("SELECT LOCALTIMESTAMP").toDateTime().addSecs(1);

    QList<TfrmOARec*> popups;
    for (QWidget* w : main.popups())
        popups << qobject_cast<TfrmOARec*>(w);
    // Three popups: the message to 002 is not delivered here.
    ASSERT_EQ(popups.size(), 3);
    EXPECT_EQ(popups[0]->lblSubject->text(), "周会");
    EXPECT_EQ(popups[0]->SendOperator->text(), "张三");
    EXPECT_EQ(popups[0]->lblSendTime->text(), "2026-03-04 05:06:07");
    EXPECT_EQ(popups[0]->ReceiveMsg->toPlainText(), "下午三点开会");
    EXPECT_EQ(popups[1]->ReceiveMsg->toPlainText(), "<b>不是</b>富文本");
    // The self-sent message from 001 shows the administrator as sender.
    EXPECT_EQ(popups[2]->SendOperator->text(), "系统管理员");
    const QRect area = TfrmOARec::ScreenArea();
    for (int i = 0; i < popups.size(); ++i) {
        TfrmOARec* p = popups[i];
        EXPECT_TRUE(p->isVisible());
        EXPECT_FALSE(p->isModal());
        EXPECT_EQ(p->windowTitle(), "OA接收");
        // Slot i decides where popup i stops, so each stacked popup has its own place.
        EXPECT_EQ(p->Slot(), i); // each its own place
        // Each popup starts at the bottom edge of the available area, just outside it, before it
        // rises.
        EXPECT_EQ(p->y(), area.y() + area.height());
        EXPECT_TRUE(p->Timer1->isActive());
    }
    // Risen, each wholly on screen and none covering another.
    for (TfrmOARec* p : popups)
        while (p->Timer1->isActive())
            p->Timer1Timer();
    // After the rise, every frame must lie inside the area and must not overlap any earlier popup.
    for (int i = 0; i < popups.size(); ++i) {
        const QRect r = popups[i]->frameGeometry();
        EXPECT_TRUE(area.contains(r)) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(r.intersects(popups[j]->frameGeometry())) << i << " " << j;
    }
    // Rows are read in insertion order; only those received by 001 are marked Flag 1 with a
    // ReceiveTime, and the row for 002 keeps Flag 0 and a null time.
    DbResult q = Db().select("SELECT ReceiveOperaterID, Flag, ReceiveTime FROM FZOAInfo ORDER BY OAInfoId");
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(q.next());
        if (q.value(0).toString() == "001") {
            EXPECT_EQ(q.value(1).toInt(), 1);
            const QDateTime t = q.value(2).toDateTime();
            EXPECT_TRUE(t >= before && t <= after) << t.toString().toStdString();
        } else {
            EXPECT_EQ(q.value(1).toInt(), 0);
            EXPECT_TRUE(q.value(2).isNull());
        }
    }
    // The next tick finds nothing new.
    main.Timer1Timer();
    // Delivered messages are not shown again on the next tick.
    EXPECT_EQ(main.popups().size(), 3);
    // And a message sent meanwhile comes with the running timer.
    send("002", "001", "再来", "一条");
    // The running timer has a 1000 ms interval, so 3000 ms leaves room for a few ticks to pick up
    // the new message.
    QTRY_COMPARE_WITH_TIMEOUT(main.popups().size(), 4, 3000);
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(ShownMain, PopupRisesToItsPlaceAndIsFreedOnClose)
{
    // QPointer follows the popup so that its deletion on close can be observed below.
    QPointer<TfrmOARec> popup = new TfrmOARec;
    popup->PlaceAtStart();
    const QRect area = TfrmOARec::ScreenArea();
    const int start = popup->y();
    popup->show();
    // The rise ticks every 150 ms.
    EXPECT_EQ(popup->Timer1->interval(), 150);
    int ticks = 0;
    // The cap of 1000 ticks ends the loop even if the timer never stops.
    while (popup->Timer1->isActive() && ticks < 1000) {
        const int y = popup->y();
        popup->Timer1Timer();
        if (popup->Timer1->isActive())
            EXPECT_EQ(popup->y(), qMax(y - 60, popup->StopTop()));
        ++ticks;
    }
    EXPECT_FALSE(popup->Timer1->isActive());
    EXPECT_EQ(popup->y(), popup->StopTop());
    EXPECT_LT(popup->y(), start);
    // The stop is never lower than 525 pixels below the top of the area, matching the 1920x1080
    // case in PopupPlaces.
    EXPECT_LE(popup->StopTop(), area.y() + 525);
    EXPECT_LE(popup->y() + popup->frameGeometry().height(), area.y() + area.height());
    popup->close();
    // Closing leads to a deferred delete; flushing DeferredDelete events runs it now, so a null
    // QPointer shows the popup was freed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());
}

// Where popups stop on screens of several heights: one and three messages,
// each wholly inside the available area, none covering another.
TEST(PopupPlaces, EachOnScreenAndNoneCoveringAnother)
{
    // A fixed frame size lets StopRect be checked without a real screen.
    const QSize frame(301, 273);
    struct Case {
        QRect area;
        int count;
        // Each case fits the smaller of area bottom minus 273 and area top plus 525. For example,
        // 480 gives 207, 1080 gives 525, and the area at y 32 with height 768 gives 527, since 557
        // is larger.
        int firstTop; // where the first one stops
    } cases[] = {{QRect(0, 0, 1024, 480), 1, 480 - 273},  {QRect(0, 0, 1024, 480), 3, 480 - 273},
                 {QRect(0, 0, 1024, 768), 1, 768 - 273},  {QRect(0, 0, 1024, 768), 3, 768 - 273},
                 {QRect(0, 0, 1920, 1080), 1, 525},       {QRect(0, 0, 1920, 1080), 3, 525},
                 {QRect(0, 32, 1280, 768), 3, 32 + 768 - 273}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1x%2 with %3").arg(c.area.width()).arg(c.area.height()).arg(c.count).toStdString());
        QList<QRect> placed;
        for (int slot = 0; slot < c.count; ++slot) {
            const QRect r = TfrmOARec::StopRect(c.area, frame, slot);
            EXPECT_TRUE(c.area.contains(r)) << slot;
            for (const QRect& other : placed)
                EXPECT_FALSE(r.intersects(other)) << slot;
            placed << r;
        }
        EXPECT_EQ(placed[0].top(), c.firstTop);
        // The left edge is 310 pixels in from the right, for example 1024 - 310 = 714. A 301-wide
        // frame then ends at 1015, inside the area.
        EXPECT_EQ(placed[0].left(), c.area.x() + c.area.width() - 310);
    }
}

TEST_F(ShownMain, WithoutOfficeMessagesThePollNeverRuns)
{
    // With office messages off, the timer is never started.
    Ctx.USeOA = false;
    send("002", "001", "周会", "下午三点开会");
    TfrmMain main;
    showAsTheProgramDoes(main);
    EXPECT_FALSE(main.Timer1->isActive());
    // Waiting longer than the 1000 ms interval shows that no tick ran, and the message stays
    // unread.
    QTest::qWait(1300);
    EXPECT_TRUE(main.popups().isEmpty());
    EXPECT_EQ(Db().scalar("SELECT Flag FROM FZOAInfo").toInt(), 0);
}

TEST_F(ShownMain, ARestoreResumesThePollOnlyWhereItRan)
{
    send("002", "001", "周会", "下午三点开会");
    struct Case {
        const char* name;
        bool useOA;
        // A No to the exit question stops the poll, as ExitQuestionNoCancelsYesLogsAndCloses
        // shows, and a restore must not bring it back.
        bool answeredNo; // a No to the exit question before the restore
        bool resumes;
    } cases[] = {{"office messages", true, false, true},
                 {"no office messages", false, false, false},
                 {"after a No", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ctx.USeOA = c.useOA;
        TfrmMain main;
        showAsTheProgramDoes(main);
        if (c.answeredNo) {
            prompts->answer(prompt::Answer::No);
            main.close();
        }
        // SuspendPoll(true) always stops the timer; SuspendPoll(false) restarts it only where it
        // was running before.
        main.SuspendPoll(true);
        EXPECT_FALSE(main.Timer1->isActive());
        main.SuspendPoll(false);
        EXPECT_EQ(main.Timer1->isActive(), c.resumes);
    }
    // Nothing here waits for the event loop, so no tick ever read the message.
    EXPECT_EQ(Db().scalar("SELECT Flag FROM FZOAInfo").toInt(), 0); // no tick has run
}

// While the one connection is off the set (a restore ends the other
// sessions from the server's own database), a tick reads nothing there and
// the poll stays on; back on the set it delivers.
TEST_F(ShownMain, ThePollReadsOnlyItsOwnSet)
{
    Ctx.USeOA = true;
    send("002", "001", "周会", "下午三点开会");
    TfrmMain main;
    showAsTheProgramDoes(main);
    ASSERT_TRUE(main.Timer1->isActive());
    // On the server's own database the FZOAInfo table of this set is not reachable, so the tick
    // finds nothing. It must not be taken as a failure that switches the poll off.
    ASSERT_TRUE(Db().switchDatabase("postgres"));
    main.Timer1Timer();
    EXPECT_TRUE(main.Timer1->isActive());
    EXPECT_TRUE(main.popups().isEmpty());
    ASSERT_TRUE(Db().switchDatabase(dbName));
    // Back on the test database, the same tick delivers the message and marks it read.
    main.Timer1Timer();
    EXPECT_EQ(main.popups().size(), 1);
    EXPECT_EQ(Db().scalar("SELECT Flag FROM FZOAInfo").toInt(), 1);
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(ShownMain, AFailingPollSwitchesItselfOffSilently)
{
    Ctx.USeOA = true;
    TfrmMain main;
    showAsTheProgramDoes(main);
    ASSERT_TRUE(main.Timer1->isActive());
    // Dropping the table makes the next tick's query fail, while the connection itself stays
    // usable.
    Db().execScript("DROP TABLE FZOAInfo CASCADE"); // with the views that read it
    main.Timer1Timer();
    // The failed tick stops the timer without showing any message.
    EXPECT_FALSE(main.Timer1->isActive());
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_TRUE(Db().scalar("SELECT 1").isValid()); // the connection is fine
    // A suspend and resume afterwards does not restart a poll that switched itself off.
    main.SuspendPoll(true);
    main.SuspendPoll(false);
    EXPECT_FALSE(main.Timer1->isActive());
}

TEST_F(ShownMain, ExitQuestionNoCancelsYesLogsAndCloses)
{
    Ctx.USeOA = true;
    TfrmMain main;
    showAsTheProgramDoes(main);
    // Esc is not a way out of the main window.
    QTest::keyClick(&main, Qt::Key_Escape);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(prompts->messages.isEmpty());

    prompts->answer(prompt::Answer::No);
    // With No queued as the answer, close() is refused and returns false.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->messages[0].text, "确实要退出系统吗？");
    EXPECT_EQ(prompts->messages[0].title, "提示");
    EXPECT_EQ(prompts->messages[0].icon, prompt::Icon::Question);
    EXPECT_EQ(prompts->messages[0].buttons, prompt::Buttons::YesNo);
    // Asking the exit question stops the poll even when the answer is No. The wait of 1300 ms,
    // longer than the interval, shows that no popup follows.
    EXPECT_FALSE(main.Timer1->isActive()); // and no further popups
    send("002", "001", "周会", "下午三点开会");
    QTest::qWait(1300);
    EXPECT_TRUE(main.popups().isEmpty());
    // Only the desktop's entry line is logged; the refused exit writes nothing.
    EXPECT_EQ(logLines(), QStringList{"系统管理员| 进入简易桌面 模块"});

    // The queue is cleared so that only the second exit question is counted.
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    // The exit command is reached through the menu bar path, as a user would click it.
    auto* exit = qobject_cast<QAction*>(main.menuItem("N45"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "退出系统");
    menuBarItem(&main, MainMenuTree::path("N45"));
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(prompts->texts(), QStringList{"确实要退出系统吗？"});
    // A Yes closes the window and appends the exit line to the log.
    EXPECT_EQ(logLines(), (QStringList{"系统管理员| 进入简易桌面 模块", "系统管理员|退出系统"}));
}

// A sales order opened from the menu, a new one begun and its memo typed:
// unsaved work.
static TfrmRootOrder* typedSalesOrder(TfrmMain& main, const QString& memo)
{
    // EXPECT rather than ASSERT, because this helper returns a pointer; callers ASSERT on the
    // nullptr it returns on failure.
    EXPECT_TRUE(menuBarItem(&main, MainMenuTree::path("NXSOrder")));
    auto* order = main.findChild<TfrmRootOrder*>("frmSaleOrder");
    EXPECT_NE(order, nullptr);
    // trigger reports whether bAdd ran; without a new record there is nothing to type into.
    if (!order || !trigger(order, "bAdd"))
        return nullptr;
    typeOn(order->findChild<QPlainTextEdit*>("suidbMemo"), memo);
    // An enabled Save button is the sign that the order holds unsaved edits.
    EXPECT_TRUE(order->bSave->isEnabled());
    return order;
}

TEST_F(ShownMain, ClosingAsksEveryWindowHoldingUnsavedWorkAndANoKeepsTheProgramAndTheWork)
{
    TfrmMain main;
    showAsTheProgramDoes(main);
    // A sales order being typed, not saved.
    auto* order = typedSalesOrder(main, "明天送货");
    ASSERT_NE(order, nullptr);
    prompts->clear();

    // Yes to leaving, No to dropping the order: all stays as it was.
    prompts->answer(prompt::Answer::Yes);
    prompts->answer(prompt::Answer::No);
    closeBox(&main);
    // The window's question carries its title as a prefix, so the user can tell which window is
    // asking.
    EXPECT_EQ(prompts->texts(), QStringList({"确实要退出系统吗？", order->windowTitle() + "：数据没有保存，确实要退出吗？"}));
    EXPECT_TRUE(main.isVisible());
    ASSERT_EQ(main.findChild<TfrmRootOrder*>("frmSaleOrder"), order);
    EXPECT_TRUE(order->isVisible());
    EXPECT_TRUE(order->bSave->isEnabled());
    EXPECT_EQ(order->findChild<QPlainTextEdit*>("suidbMemo")->toPlainText(), "明天送货");
    screenShot(&main, "frmMain_kept_open_zh");
    // The program did not close, so no exit line is logged.
    EXPECT_FALSE(logLines().contains("系统管理员|退出系统")) << logLines().join('|').toStdString();

    // A record dialog open over it with a name typed: asked first, and a No
    // keeps it too.
    Ctx.OrgDptNo = "1111";
    ASSERT_TRUE(menuBarItem(&main, MainMenuTree::path("NJBEmployee")));
    auto* employees = main.findChild<TfrmRoot*>("frmEmployeeInfo");
    ASSERT_NE(employees, nullptr);
    bool asked = false;
    // The edit dialog is modal, so the close attempts must run inside this callback while it is
    // open. bAdd below is what opens it.
    onModal("frmEmployeeEdit", [&](QWidget* d) {
        typeText(child<QLineEdit>(d, "suiedtEmployeeName"), "王五");
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        prompts->answer(prompt::Answer::No);
        closeBox(&main);
        // The No to the dialog stops the round, so the sales order is not asked about.
        EXPECT_EQ(prompts->texts(), QStringList({"确实要退出系统吗？", d->windowTitle() + "：基本资料未保存,是否要退出吗？"}));
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(d->isVisible());
        // Then yes to everything: the dialog, the order, the program.
        prompts->clear();
        // Three Yes answers: to the exit question, the dialog and the sales order.
        for (int i = 0; i < 3; ++i)
            prompts->answer(prompt::Answer::Yes);
        closeBox(&main);
        asked = true;
        // The dialog over the window is asked before the order opened earlier.
        EXPECT_EQ(prompts->texts(), QStringList({"确实要退出系统吗？", d->windowTitle() + "：基本资料未保存,是否要退出吗？",
                                                 order->windowTitle() + "：数据没有保存，确实要退出吗？"}));
        EXPECT_FALSE(d->isVisible());
    });
    trigger(employees, "bAdd");
    // asked proves the modal callback ran at all; without it none of the checks inside would have
    // been made.
    EXPECT_TRUE(asked) << prompts->texts().join('|').toStdString();
    EXPECT_FALSE(main.isVisible());
    // Leaving with Yes to every question saves neither the employee nor the order.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBEmployee").toInt(), 0);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XSOrder").toInt(), 0);
}

TEST_F(ShownMain, ANoToAnyWindowKeepsEveryWindowOpenWithItsWorkAndTheQuestionNamesTheWindow)
{
    Ctx.OrgDptNo = "1111";
    // One purchase order JH01 with a single line of 4 at price 3, so the amount is 12, for the
    // order list to show and drill into.
    Db().execScript(R"(
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', '01', '五金厂');
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag) VALUES ('G1', '001', '螺丝', '个', 0);
        INSERT INTO JHOrder (OrderNo, OrderDate, SupplierNo, Operator, Amount, CheckFlag)
            VALUES ('JH01', CURRENT_DATE, 'P1', '系统管理员', 12, 0);
        INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, TaxRate, TaxAmount, Amount,
                                   InStoreQty, UnitRate) VALUES ('JH01', 1, 'G1', 4, 3, 12, 0, 0, 12, 0, 1);
    )");
    TfrmMain main;
    showAsTheProgramDoes(main);
    // Only visible sub-windows are listed, sorted so that the order of opening does not matter.
    auto open = [&main] {
        QStringList out;
        for (QMdiSubWindow* s : main.mdiArea()->subWindowList())
            if (s->widget() && s->isVisible())
                out << s->widget()->objectName();
        out.sort();
        return out;
    };
    // The order list, and the order opened from it by a double click, its
    // memo being changed.
    ASSERT_TRUE(menuBarItem(&main, MainMenuTree::path("N91")));
    auto* list = main.findChild<TfrmRootReport*>("frmQryJHOrderDetail");
    ASSERT_NE(list, nullptr);
    // The list is empty until queried.
    ASSERT_TRUE(clickButton(list, "suiBtQuery"));
    const int row = rowWith(list->dbgReport, "OrderNo", "JH01");
    ASSERT_GE(row, 0);
    doubleClickRow(list->dbgReport, row);
    ASSERT_EQ(list->drilledWindows().size(), 1);
    // The drilled order window is owned by the list and reached through drilledWindows.
    QPointer<TfrmRootOrder> drilled = qobject_cast<TfrmRootOrder*>(list->drilledWindows().first());
    ASSERT_TRUE(drilled);
    ASSERT_TRUE(trigger(drilled, "bEdit"));
    auto* drilledMemo = drilled->findChild<QPlainTextEdit*>("suidbMemo");
    ASSERT_NE(drilledMemo, nullptr);
    typeOn(drilledMemo, "改过");
    // A sales order being typed, opened from the menu.
    QPointer<TfrmRootOrder> order = typedSalesOrder(main, "明天送货");
    ASSERT_TRUE(order);
    const QStringList before = open();
    // frmGuidForm and frmMainDock are opened by the main window itself; frmBuyOrder is the order
    // drilled from the list.
    EXPECT_EQ(before, QStringList({"frmBuyOrder", "frmGuidForm", "frmMainDock", "frmQryJHOrderDetail", "frmSaleOrder"}));
    prompts->clear();

    // Yes to leaving, yes to dropping the purchase order, no to dropping the
    // sales order: every window stays, with what was typed in each.
    prompts->answer(prompt::Answer::Yes);
    prompts->answer(prompt::Answer::Yes);
    prompts->answer(prompt::Answer::No);
    closeBox(&main);
    // Every window is asked in turn, and a Yes is not acted on before all have agreed. The drilled
    // order answered Yes still stays open with its edit.
    EXPECT_EQ(prompts->texts(), QStringList({"确实要退出系统吗？", drilled->windowTitle() + "：数据没有保存，确实要退出吗？",
                                             order->windowTitle() + "：数据没有保存，确实要退出吗？"}));
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(open(), before);
    ASSERT_TRUE(drilled);
    EXPECT_TRUE(drilled->bSave->isEnabled());
    EXPECT_EQ(drilledMemo->toPlainText(), "改过");
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->bSave->isEnabled());
    EXPECT_EQ(order->findChild<QPlainTextEdit*>("suidbMemo")->toPlainText(), "明天送货");
    // The window whose question was answered No is in front.
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget(), order.data());
    screenShot(&main, "frmMain_no_keeps_all_zh");

    // Closing the list alone asks about the order it opened; a No keeps
    // both.
    prompts->clear();
    prompts->answer(prompt::Answer::No);
    ASSERT_TRUE(switchTo(list));
    // Closing the list asks only about the order drilled from it, not the sales order.
    ASSERT_TRUE(closeSubWindow(list));
    EXPECT_EQ(prompts->texts(), QStringList{drilled->windowTitle() + "：数据没有保存，确实要退出吗？"});
    EXPECT_EQ(open(), before);

    // Yes to everything: the program ends and nothing was saved.
    prompts->clear();
    // Three Yes answers: exit, drilled order, sales order.
    for (int i = 0; i < 3; ++i)
        prompts->answer(prompt::Answer::Yes);
    closeBox(&main);
    EXPECT_EQ(prompts->texts().size(), 3) << prompts->texts().join('|').toStdString();
    EXPECT_FALSE(main.isVisible());
    // The edited memo was never saved, so JH01 still has none.
    EXPECT_EQ(Db().scalar("SELECT coalesce(Memo, '') FROM JHOrder WHERE OrderNo = 'JH01'").toString(), "");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XSOrder").toInt(), 0);
}

TEST_F(ShownMain, EnglishExitNamesTheWindowWithUnsavedWork)
{
    Build::setEnglish(true);
    TfrmMain main;
    showAsTheProgramDoes(main);
    auto* order = typedSalesOrder(main, "tomorrow");
    ASSERT_NE(order, nullptr);
    prompts->answer(prompt::Answer::Yes);
    prompts->answer(prompt::Answer::No);
    closeBox(&main);
    // In English the window's title leads the question as it does in Chinese; the next check makes
    // sure the title is not empty.
    EXPECT_EQ(prompts->texts(), QStringList({"Are you sure to exit the system?",
                                             order->windowTitle() + ": The data haven't been saved .,are you sure to exit?"}));
    EXPECT_FALSE(order->windowTitle().isEmpty());
    EXPECT_TRUE(main.isVisible());
    screenShot(&main, "frmMain_no_keeps_all_en");
}

// The sign in the middle of a toolbar picture: where it differs from the
// picture's own fill (its commonest colour), whatever the colours.
static QBitArray signOf(const QImage& picture)
{
    // Converting to ARGB32 makes pixel() return comparable values whatever the icon's format.
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> count;
    // Only the central 10x10 block, from pixel 6 to 15, is examined, so a picture must be at least
    // 16 pixels square.
    for (int y = 6; y < 16; ++y)
        for (int x = 6; x < 16; ++x)
            ++count[img.pixel(x, y)];
    // The fill is the colour found most often in the block; count.value(0) reads as 0 when that
    // colour is absent, so the first counted colour replaces it.
    QRgb fill = 0;
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it.value() > count.value(fill))
            fill = it.key();
    const QColor f = QColor::fromRgba(fill);
    QBitArray sign(100);
    for (int y = 6; y < 16; ++y)
        for (int x = 6; x < 16; ++x) {
            const QColor c = QColor::fromRgba(img.pixel(x, y));
            // Bit index (y-6)*10 + (x-6), from 0 at (6,6) to 99 at (15,15). A pixel counts as sign
            // when the RGB distance summed over channels exceeds 60; black on white gives 765.
            // Alpha is not compared.
            sign.setBit((y - 6) * 10 + x - 6,
                        qAbs(c.red() - f.red()) + qAbs(c.green() - f.green()) + qAbs(c.blue() - f.blue()) > 60);
        }
    return sign;
}

// A sign that is a box's outline and nothing inside: what a character that
// no font carries leaves.
static bool isEmptyBox(const QBitArray& sign)
{
    // The bounding box starts inverted, so a sign with no bits set gives a negative width and is
    // rejected below.
    int left = 10, right = -1, top = 10, bottom = -1;
    for (int i = 0; i < 100; ++i)
        if (sign.testBit(i)) {
            left = qMin(left, i % 10), right = qMax(right, i % 10);
            top = qMin(top, i / 10), bottom = qMax(bottom, i / 10);
        }
    // A box must span at least five pixels each way.
    if (right - left < 4 || bottom - top < 4)
        return false;
    int sides = 0;
    for (int y = top; y <= bottom; ++y) {
        sides += sign.testBit(y * 10 + left) + sign.testBit(y * 10 + right);
        // The interior, two pixels in from every edge, must be empty; any bit there means the sign
        // is drawn, not a hollow box.
        for (int x = left + 2; x <= right - 2; ++x)
            if (y >= top + 2 && y <= bottom - 2 && sign.testBit(y * 10 + x))
                return false;
    }
    // The left and right columns must be set in all rows but four, allowing for rounded corners.
    // For example, 8 rows need at least 12 of 16 side bits.
    return sides >= 2 * (bottom - top + 1) - 4;
}

// A character that no font carries, drawn as the toolbar's signs are sized.
static QBitArray missingCharacter()
{
    QPixmap pm(22, 22);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f = p.font();
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(Qt::black);
    // The same 22-pixel square and 14-pixel font size make this reference comparable with the
    // toolbar icons.
    p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, QString::fromUcs4(U"\U0010FFFD"));
    p.end();
    return signOf(pm.toImage());
}

TEST_F(ShownMain, EveryToolbarPictureShowsItsSignInBothBuilds)
{
    Ctx.OrgDptNo = "1111";
    // If the platform does not draw a box for this character, the detector would be untested, so
    // the test stops here.
    ASSERT_TRUE(isEmptyBox(missingCharacter())); // the test knows an empty box when it sees one
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        Build::setEnglish(english);
        TfrmMain main;
        showAsTheProgramDoes(main);
        // A document, and a list of records.
        for (const char* item : {"NXSOrder", "NJBGoods"}) {
            ASSERT_TRUE(menuBarItem(&main, MainMenuTree::path(item))) << item;
            // The sub-window just opened from the menu is the active one.
            auto* w = qobject_cast<TfrmRoot*>(main.mdiArea()->activeSubWindow()->widget());
            ASSERT_NE(w, nullptr) << item;
            QStringList pictured;
            for (QToolButton* b : w->findChildren<QToolButton*>()) {
                // Hidden buttons and buttons without a picture are not checked.
                if (!b->isVisible() || b->icon().isNull())
                    continue;
                pictured << b->objectName();
                const QBitArray sign = signOf(b->icon().pixmap(22, 22).toImage());
                // At least 8 of the 100 pixels must differ from the fill, or the picture shows
                // nothing.
                EXPECT_GE(sign.count(true), 8) << item << " " << b->objectName().toStdString() << " shows no sign";
                EXPECT_FALSE(isEmptyBox(sign)) << item << " " << b->objectName().toStdString() << " \""
                                                         << b->text().toStdString() << "\" shows an empty box";
            }
            // Print and Quit must be among the checked buttons, so an empty button list cannot
            // pass without checking anything.
            EXPECT_TRUE(pictured.contains("suitbPrint")) << pictured.join(',').toStdString();
            EXPECT_TRUE(pictured.contains("suitbQuit")) << pictured.join(',').toStdString();
            screenShot(&main, QString("toolbar_%1_%2").arg(item, english ? "en" : "zh"));
        }
    }
}

TEST_F(ShownMain, EnglishExitQuestion)
{
    Build::setEnglish(true);
    TfrmMain main;
    showAsTheProgramDoes(main);
    prompts->answer(prompt::Answer::Yes);
    main.close();
    EXPECT_FALSE(main.isVisible());
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->messages[0].text, "Are you sure to exit the system?");
    EXPECT_EQ(prompts->messages[0].title, "Hint");
    // Log texts follow the build language, while the user name stays as stored.
    EXPECT_EQ(logLines(), (QStringList{"系统管理员| EnterSimple Desktop Module", "系统管理员|exit system"}));
}

TEST_F(ShownMain, MenuCarriesTheSwitchCommands)
{
    TfrmMain main;
    showAsTheProgramDoes(main);
    // Each switch command and exit must exist as a QAction in the menu.
    for (const char* name : {"NXTChangeUeser", "NXTChangeAccount", "N45"})
        EXPECT_NE(qobject_cast<QAction*>(main.menuItem(name)), nullptr) << name;
    EXPECT_EQ(qobject_cast<QAction*>(main.menuItem("NXTChangeUeser"))->text(), "切换操作员");
    EXPECT_EQ(qobject_cast<QAction*>(main.menuItem("NXTChangeAccount"))->text(), "切换帐套");
}

// ---- the application-wide error handler ----------------------------------------

TEST_F(ShownMain, ErrorsThatAreNotAConnectionLossAreConsumedSilently)
{
    TfrmMain main;
    QSignalSpy ends(&main, &TfrmMain::terminating);
    const int pid = Db().backendPid();
    // Guarded runs the callable and hands any exception to the application-wide handler: a plain
    // exception, a failing query, and SQLSTATE 23505 (unique violation).
    Guarded([] { throw std::runtime_error("boom"); });
    Guarded([] { Db().exec("SELECT * FROM NoSuchTable"); });
    Guarded([] { throw DbError("duplicate", "23505"); });
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(ends.count(), 0);
    EXPECT_FALSE(main.terminated());
    // None of these is a connection loss, so the backend process id is unchanged.
    EXPECT_EQ(Db().backendPid(), pid); // no reconnect for these
    // A lost-connection error while the session is in fact fine: nothing.
    Guarded([] { throw DbError("server closed the connection unexpectedly", "08006"); });
    EXPECT_EQ(Db().backendPid(), pid);
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(ShownMain, AnEndedSessionIsReconnectedOnceWithoutAWord)
{
    TfrmMain main;
    QSignalSpy ends(&main, &TfrmMain::terminating);
    {
        // Only the first main window is registered as frmMain; a second one neither replaces it
        // nor handles errors.
        TfrmMain second; // a window that is not the program's main window handles nothing
        EXPECT_EQ(frmMain, &main);
    }
    // Two rounds show that a reconnect works again after the first one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int pid = Db().backendPid();
        {
            // The admin connection to the postgres database ends this session by its backend pid;
            // its scope closes it before the failing query runs.
            OtherDb admin(Db(), "postgres");
            EXPECT_TRUE(admin->scalar("SELECT pg_terminate_backend(?)", {pid}).toBool());
        }
        int runs = 0;
        Guarded([&] {
            ++runs;
            Db().scalar("SELECT count(*) FROM JBUser");
        });
        // The operation that hit the lost session is not rerun after the reconnect.
        EXPECT_EQ(runs, 1); // the failed operation is not repeated
        EXPECT_TRUE(Db().isOpen());
        EXPECT_NE(Db().backendPid(), pid);
        EXPECT_EQ(Db().scalar("SELECT current_database()").toString(), dbName);
        // The new connection uses a 15-second connect timeout.
        EXPECT_EQ(Db().params().connectTimeout, 15);
        EXPECT_TRUE(prompts->messages.isEmpty());
        EXPECT_EQ(ends.count(), 0);
        // ordinary errors in between change nothing
        Guarded([] { throw std::logic_error("x"); });
    }
}

TEST_F(ShownMain, AConnectionLossNoticedByAWindowActionReconnects)
{
    // The same through an action of the window: the menu command runs in the
    // guard, so its error reaches the handler.
    TfrmMain main;
    showAsTheProgramDoes(main);
    // The action is parented to the main window, which frees it.
    auto* a = new QAction(&main);
    // The slot wraps its work in Guarded, so the error reaches the same handler as in the previous
    // test.
    QObject::connect(a, &QAction::triggered, &main, [] { Guarded([] { Db().exec("SELECT 1"); }); });
    const int pid = Db().backendPid();
    {
        OtherDb admin(Db(), "postgres");
        admin->scalar("SELECT pg_terminate_backend(?)", {pid});
    }
    a->trigger();
    EXPECT_NE(Db().backendPid(), pid);
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(ShownMain, AStoppedServerEndsTheProgramWithTheMessage)
{
    TfrmMain main;
    showAsTheProgramDoes(main);
    QSignalSpy ends(&main, &TfrmMain::terminating);
    // Stopping the server makes the reconnect fail, which is what ends the program.
    ASSERT_TRUE(LocalServer::instance().stop());
    Guarded([] { Db().scalar("SELECT count(*) FROM JBUser"); });
    // Bring the server back for the tests after this one.
    QString error;
    // The server is restarted before any ASSERT, because a failed ASSERT returns early and would
    // leave it down for later tests.
    const bool restarted = LocalServer::instance().ensureRunning(&error);
    ASSERT_TRUE(restarted) << error.toStdString();
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->messages[0].text, "无法连接到服务器！ 系统将退出。");
    EXPECT_EQ(prompts->messages[0].title, "提示");
    EXPECT_EQ(prompts->messages[0].icon, prompt::Icon::Error);
    // terminating is emitted once, and the poll timer stops.
    EXPECT_EQ(ends.count(), 1);
    EXPECT_TRUE(main.terminated());
    EXPECT_FALSE(main.Timer1->isActive());
    // Later errors are not handled again.
    Guarded([] { throw DbError("server closed the connection unexpectedly", "08006"); });
    EXPECT_EQ(prompts->messages.size(), 1);
    // The shared connection is reopened on the restarted server for what follows.
    ASSERT_TRUE(Db().open(testserver::params(dbName)));
}
