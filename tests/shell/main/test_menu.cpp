// The main menu against the window catalogue: which items exist and where,
// how each opens its window, the main window's own commands, the tabbed view
// and the switch of operator with open windows.
#include "core/windows/SetColumns.h"
#include "documents/purchase/BuyOrder.h"
#include "platform/grid/DBGrid.h"
#include "shell/accounts/CreateAccount.h"
#include "shell/main/GuidForm.h"
#include "shell/main/MenuTree.h"
#include "tests/shell/main/menu_support.h"
#include "tests/support/WindowDriver.h"
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTabBar>
#include <QTreeWidget>

namespace {

QMenu* menuOf(TfrmMain& main, const char* name) { return qobject_cast<QMenu*>(main.menuItem(name)); }

// Every item of the menu bar with the menu that holds it.
void walk(QWidget* menu, const QString& under, const std::function<void(QAction*, const QString&)>& fn)
{
    for (QAction* a : menu->actions()) {
        fn(a, under);
        if (a->menu())
            walk(a->menu(), a->menu()->objectName(), fn);
    }
}

WindowClassInfo claim(const char* window, WindowOpenMode mode, const char* items)
{
    return WindowClassInfo{window, "TfrmX", mode, "", items, nullptr};
}

} // namespace

TEST_F(MenuTest, TheMenuOffersExactlyTheClaimedItemsUnderTheirParents)
{
    TfrmMain main; // as built, before the navigation window hides separators
    QStringList wrong;
    walk(main.suiMainMenu1, QString(), [&](QAction* a, const QString& under) {
        auto* holder = qobject_cast<QWidget*>(a->parent());
        const QList<QAction*> siblings = holder ? holder->actions() : QList<QAction*>{};
        if (a->isSeparator()) {
            const qsizetype i = siblings.indexOf(a);
            if (i == 0 || i == siblings.size() - 1 || siblings[i - 1]->isSeparator())
                wrong << "separator not between items in " + under;
            return;
        }
        const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
        const MenuEntry* e = MainMenuTree::entry(name);
        if (!e) {
            wrong << name + " is not in the tree";
            return;
        }
        if (under != QLatin1String(e->under))
            wrong << name + " stands under " + under;
        if (a->text() != e->caption())
            wrong << name + " reads " + a->text();
        if (a->menu() && a->menu()->actions().isEmpty())
            wrong << name + " is an empty sub-menu";
        if (e->kind == MenuKind::Window && !WindowCatalogue::claimant(name))
            wrong << name + " has no window";
    });
    // And every claimed item is there.
    for (const MenuEntry& e : MainMenuTree::entries())
        if (e.kind == MenuKind::Window && WindowCatalogue::claimant(e.name) && !main.menuAction(e.name))
            wrong << QString::fromLatin1(e.name) + " is missing";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("; ").toStdString();

    // Sub-menus and separators between the items. N28 holds the account
    // windows.
    EXPECT_EQ(layout(menuOf(main, "NJB")),
              QStringList({"NJBCompany", "-", "NJBSupplier", "NJBClient", "-", "NJBGoods", "NJBStore", "-", "N27", "-", "N28",
                           "-", "NJBInitStore", "NBarCode", "NJBImport"}));
    EXPECT_EQ(layout(menuOf(main, "N27")),
              QStringList({"NJBGoodsType", "N30", "-", "NJBSupplierType", "NJBClientType", "NJBClientLevel"}));
    EXPECT_EQ(main.menuAction("N30")->text(), "品牌资料");
    EXPECT_EQ(main.menuAction("NJH")->text(), "采购管理(&C)");
    EXPECT_EQ(main.menuAction("N148")->parent(), menuOf(main, "NCWReport"));
    EXPECT_EQ(main.menuAction("NJHReport")->text(), "单据报表");
    EXPECT_EQ(main.menuAction("N280")->parent(), menuOf(main, "NKHReport"));
    EXPECT_EQ(main.menuAction("NKHBaseData")->parent(), menuOf(main, "NKH"));
    EXPECT_EQ(main.menuAction("NHelpDocunment")->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MenuTest, EnglishCaptions)
{
    Build::setEnglish(true);
    TfrmMain main;
    EXPECT_EQ(main.menuAction("NXT")->text(), "System(&K)");
    EXPECT_EQ(main.menuAction("N90")->text(), "Purchase Order Summary");
    EXPECT_EQ(main.menuAction("N45")->text(), "Exit System");
    // The stocktaking group and the price list as the English build names them.
    const char* const items[][2] = {{"N72", "Stock-taking"},
                                    {"NCKCheck", "Cehck Bill(first method)"},
                                    {"NCKWholeCheck", "Check Bill(second method)"},
                                    {"NCKInputCheck", "Input Quantity Bill( sencond method)"},
                                    {"NJBSetGoodsPrice", "Set Goods Sales Price"}};
    for (const auto& item : items)
        EXPECT_EQ(main.menuAction(item[0])->text(), item[1]) << item[0];
}

// Items without a window and sub-menus without items are not made.
TEST_F(MenuTest, ItemsWithoutAWindowAndSubMenusWithoutItemsAreNotMade)
{
    // The cost recalculation is a window of the Chinese build only: the
    // English build's menu has no item for it, the rest of its menu stays.
    for (bool english : {false, true}) {
        SCOPED_TRACE(english);
        Build::setEnglish(english);
        TfrmMain main;
        EXPECT_EQ(main.menuAction("N35") != nullptr, !english);
        ASSERT_NE(main.menuAction("NXTClearData"), nullptr);
        EXPECT_EQ(main.menuAction("NXTClearData")->parent(), menuOf(main, "NXT"));
        EXPECT_NE(main.menuAction("NXTBackUp"), nullptr);
    }
    Build::setEnglish(false);

    // Which rows exist for a given catalogue: the rule the main window
    // builds its menu by, over catalogues made for the case.
    auto rows = [](const std::vector<WindowClassInfo>& windows) {
        QStringList out;
        auto available = [&](const MenuEntry& e) {
            if (e.kind != MenuKind::Window)
                return false;
            for (const WindowClassInfo& w : windows)
                if (w.claims(QString::fromLatin1(e.name)))
                    return true;
            return false;
        };
        for (const MenuEntry* e : MainMenuTree::present(available))
            out << (e->isSeparator() ? QStringLiteral("-") : QString::fromLatin1(e->name));
        return out;
    };
    std::vector<WindowClassInfo> production = {claim("frmA", WindowOpenMode::MdiChild, "NSCMaterail"),
                                               claim("frmB", WindowOpenMode::MdiChild, "NSCMainPlanOrder"),
                                               claim("frmC", WindowOpenMode::MdiChild, "NSCMacOrder")};
    // The MRP run and the reports have no window: their sub-menus are not
    // made, nor the separators that would stand next to nothing.
    EXPECT_EQ(rows(production),
              QStringList({"NSC", "NSCMaterail", "-", "NSCMain", "NSCMainPlanOrder", "-", "NSCMacOrder"}));
    // The run's window makes its sub-menu.
    WindowClassInfo run = claim("frmD", WindowOpenMode::Modal, "MRP2");
    production.push_back(run);
    EXPECT_EQ(rows(production), QStringList({"NSC", "NSCMaterail", "-", "NSCMain", "NSCMainPlanOrder", "MRP1", "MRP2",
                                             "-", "NSCMacOrder"}));
    // A window of the Chinese build only makes it there, not in the English
    // build.
    production.back().chineseOnly = true;
    EXPECT_TRUE(rows(production).contains("MRP1"));
    Build::setEnglish(true);
    EXPECT_FALSE(rows(production).contains("MRP1"));
    EXPECT_FALSE(rows(production).contains("MRP2"));
    Build::setEnglish(false);
    // No window at all: no menu.
    EXPECT_EQ(rows({}), QStringList());
}

TEST_F(MenuTest, ClaimsAreCheckedAgainstTheTree)
{
    struct Case {
        const char* name;
        std::vector<WindowClassInfo> windows;
        QStringList mentioned; // empty: no error
    } cases[] = {
        {"sound claims",
         {claim("frmA", WindowOpenMode::MdiChild, "N90"), claim("frmB", WindowOpenMode::MdiChild, "N23 N294"),
          claim("frmC", WindowOpenMode::Modal, "N35"), claim("frmD", WindowOpenMode::TopLevel, "NXTLog")},
         {}},
        {"an item the tree lacks", {claim("frmA", WindowOpenMode::MdiChild, "N90 N999")}, {"N999"}},
        {"a command and a sub-menu", {claim("frmA", WindowOpenMode::Modal, "N45 NJH")}, {"N45", "NJH"}},
        {"one item, two windows",
         {claim("frmA", WindowOpenMode::MdiChild, "N90"), claim("frmB", WindowOpenMode::MdiChild, "n90")},
         {"frmA and frmB"}},
        {"another mode than the item's", {claim("frmA", WindowOpenMode::Modal, "N90")}, {"frmA", "N90"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString errors = MainMenuTree::claimErrors(c.windows).join("; ");
        EXPECT_EQ(errors.isEmpty(), c.mentioned.isEmpty()) << errors.toStdString();
        for (const QString& m : c.mentioned)
            EXPECT_TRUE(errors.contains(m)) << errors.toStdString();
    }
    // The program's windows claim soundly.
    const QStringList errors = MainMenuTree::claimErrors(WindowCatalogue::all());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(MenuTest, EachItemOpensItsWindowInItsMode)
{
    writeIni("MainForm", "MainShowFlag", "False");
    TfrmMain main;
    showAsTheProgramDoes(main);
    auto count = [&](const char* name) { return int(children(main).count(name)); };

    // Single instance: found first, restored from minimised and brought forward.
    main.ClickMainMenuItem("N90");
    ASSERT_EQ(count("frmQryJHOrderTotal"), 1);
    QMdiSubWindow* report = main.mdiArea()->activeSubWindow();
    ASSERT_EQ(report->widget()->objectName(), "frmQryJHOrderTotal");
    report->showMinimized();
    main.ClickMainMenuItem("n90"); // names without regard to case
    EXPECT_EQ(count("frmQryJHOrderTotal"), 1);
    EXPECT_FALSE(report->isMinimized());
    EXPECT_EQ(main.mdiArea()->activeSubWindow(), report);
    // Two items, one window: the purchase expense bill of purchasing and of
    // finance.
    main.ClickMainMenuItem("NJHExpense");
    QMdiSubWindow* expense = main.mdiArea()->activeSubWindow();
    ASSERT_EQ(expense->widget()->objectName(), "frmJHExpense");
    main.ClickMainMenuItem("N90");
    main.ClickMainMenuItem("NCWJHExpense");
    EXPECT_EQ(count("frmJHExpense"), 1);
    EXPECT_EQ(main.mdiArea()->activeSubWindow(), expense);
    // New each time.
    main.ClickMainMenuItem("NXTUser");
    main.ClickMainMenuItem("NXTUser");
    EXPECT_EQ(count("frmUserInfo"), 2);
    // Modal: owned by the main window, or by the application for N35; released.
    auto alive = [](const char* name) {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += w->objectName() == name;
        return n;
    };
    // Each left as a user leaves it: 退出, 取消 or Esc.
    const struct {
        const char* item;
        const char* window;
        std::function<void(QWidget*)> leave;
        QWidget* owner;
    } modals[] = {
        {"NJBGoodsType", "frmGoodsType", [](QWidget* d) { clickButton(d, "suibtQuit"); }, &main},
        {"N35", "frmAdjCostPrice", [](QWidget* d) { clickButton(d, "suiButton2"); }, nullptr},
        {"NJBSupplierType", "frmSupplierType", [](QWidget* d) { pressKeyIn(d, Qt::Key_Escape); }, &main},
    };
    for (const auto& m : modals) {
        SCOPED_TRACE(m.item);
        bool shown = false;
        QWidget* owner = nullptr; // set when the dialog comes up
        onModal(m.window, [&](QWidget* d) {
            shown = true;
            owner = d->parentWidget();
            m.leave(d);
        });
        main.ClickMainMenuItem(m.item);
        EXPECT_TRUE(shown);
        EXPECT_EQ(owner, m.owner);
        EXPECT_EQ(alive(m.window), 0);
    }
    // Single instance outside the MDI area.
    main.ClickMainMenuItem("NQTCashierLog");
    main.ClickMainMenuItem("NQTCashierLog");
    QList<QWidget*> logs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmQTOnOverLog" && w->isVisible())
            logs << w;
    EXPECT_EQ(logs.size(), 1);
    EXPECT_EQ(count("frmQTOnOverLog"), 0);
    qDeleteAll(logs);

    // Hidden items still run when clicked by Name; no match does nothing.
    main.menuAction("N30")->setVisible(false);
    main.ClickMainMenuItem("N30");
    EXPECT_EQ(count("frmBrandInfo"), 1);
    const QStringList before = children(main);
    main.ClickMainMenuItem("NoSuchItem");
    main.ClickMainMenuItem("NJHReport"); // a sub-menu
    EXPECT_EQ(children(main), before);
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
}

TEST_F(MenuTest, CombinedAndSplitWindowsCloseTheNavigationWindows)
{
    writeIni("MainForm", "MainShowFlag", "False");
    TfrmMain main;
    showAsTheProgramDoes(main);
    ASSERT_FALSE(main.tabbedMdiActive());
    EXPECT_FALSE(main.TabSplitButton->isVisible());
    main.ClickMainMenuItem("N62"); // a second navigation window
    main.ClickMainMenuItem("NJHORder");
    EXPECT_EQ(children(main).count("frmGuidForm"), 2);

    main.ClickMainMenuItem("N52");
    EXPECT_TRUE(main.tabbedMdiActive());
    EXPECT_TRUE(main.TabSplitButton->isVisible());
    EXPECT_EQ(main.TabSplitButton->toolTip(), "拆分窗体");
    QTRY_COMPARE(children(main), QStringList{"frmBuyOrder"});
    main.mdiArea()->setActiveSubWindow(main.mdiArea()->subWindowList().first());
    EXPECT_EQ(main.windowTitle(), " Korvu商务管理软件-进货订单");
    // The tabs: 100 wide, the close button on the active one, closed by a
    // middle click.
    main.ClickMainMenuItem("N90");
    auto* tabs = main.mdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabRect(0).width(), 100);
    // A caption longer than that widens its tab instead of being cut.
    QWidget* report = main.mdiArea()->subWindowList().last()->widget();
    const QString title = report->windowTitle();
    report->setWindowTitle(QStringLiteral("商品类别销售汇总表（按仓库）"));
    settle(20);
    EXPECT_GE(tabs->tabRect(1).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(1)));
    EXPECT_GT(tabs->tabRect(1).width(), 100);
    report->setWindowTitle(title);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(tabs->tabButton(0, QTabBar::RightSide)->isVisibleTo(tabs));
    EXPECT_TRUE(tabs->tabButton(1, QTabBar::RightSide)->isVisibleTo(tabs));
    EXPECT_EQ(tabs->tabToolTip(1), "进货订单汇总表");
    const QPointF at = tabs->tabRect(1).center();
    QMouseEvent middle(QEvent::MouseButtonRelease, at, tabs->mapToGlobal(at), Qt::MiddleButton, Qt::NoButton, {});
    QApplication::sendEvent(tabs, &middle);
    QTRY_COMPARE(children(main), QStringList{"frmBuyOrder"});
    // Again while combined: the navigation window closes once more.
    main.ClickMainMenuItem("N62");
    main.ClickMainMenuItem("N52");
    QTRY_COMPARE(children(main).count("frmGuidForm"), 0);

    main.ClickMainMenuItem("N62");
    click(main.TabSplitButton);
    EXPECT_FALSE(main.tabbedMdiActive());
    EXPECT_FALSE(main.TabSplitButton->isVisible());
    QTRY_COMPARE(children(main), QStringList{"frmBuyOrder"});
    EXPECT_EQ(main.windowTitle(), "Korvu商务管理软件");
    // Only switching the view when nothing is to close.
    main.ClickMainMenuItem("N52");
    ASSERT_TRUE(main.tabbedMdiActive());
    click(main.TabSplitButton);
    EXPECT_FALSE(main.tabbedMdiActive());
    EXPECT_EQ(children(main), QStringList{"frmBuyOrder"});
}

TEST_F(MenuTest, WindowActionsWorkOnlyWithChildren)
{
    writeIni("MainForm", "MainShowFlag", "False");
    TfrmMain main;
    main.resize(1000, 700);
    showAsTheProgramDoes(main);
    main.CloseAllChildren();
    QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
    for (const char* a : {"l1", "C1", "H2", "T1", "C2", "Arrange1"})
        EXPECT_FALSE(main.menuAction(a)->isEnabled()) << a;
    main.ClickMainMenuItem("C2");

    main.ClickMainMenuItem("N90");
    main.ClickMainMenuItem("NJHORder");
    for (const char* a : {"l1", "C1", "H2", "T1", "C2", "Arrange1"})
        EXPECT_TRUE(main.menuAction(a)->isEnabled()) << a;
    const QList<QMdiSubWindow*> subs = main.mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    const QRect area = main.mdiArea()->viewport()->rect();

    main.ClickMainMenuItem("T1"); // side by side
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(subs[1]->geometry().left(), area.width() / 2);
    EXPECT_EQ(subs[1]->geometry().right(), area.right());
    main.ClickMainMenuItem("H2"); // one above the other
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(subs[1]->geometry().top(), area.height() / 2);

    main.ClickMainMenuItem("C2");
    EXPECT_TRUE(subs[0]->isMinimized());
    EXPECT_TRUE(subs[1]->isMinimized());
    subs[0]->move(300, 100);
    main.ClickMainMenuItem("Arrange1"); // in a row at the bottom left
    EXPECT_EQ(subs[0]->geometry().bottom(), area.bottom());
    EXPECT_EQ(subs[0]->x(), 0);
    EXPECT_EQ(subs[1]->x(), subs[0]->width());

    main.mdiArea()->setActiveSubWindow(subs[1]);
    main.ClickMainMenuItem("l1");
    QTRY_COMPARE(children(main), QStringList{"frmQryJHOrderTotal"});
}

TEST_F(MenuTest, CalculatorHelpAndSupportLink)
{
    UrlCatcher urls;
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir bin;
    const QString marker = bin.filePath("ran");
    {
        TfrmMain none;
        qputenv("PATH", bin.path().toLocal8Bit()); // no calculator there yet
        none.show();
        qputenv("PATH", path);
        EXPECT_FALSE(none.menuAction("N55")->isVisible());
        EXPECT_FALSE(none.menuAction("QQ1")->isVisible()); // no support link set
    }
    {
        QFile script(bin.filePath("xcalc"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\necho x > '" + marker + "'\n").toLocal8Bit());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    writeIni("Links", "SupportUrl", "https://support.example/chat");
    TfrmMain main;
    qputenv("PATH", bin.path().toLocal8Bit());
    showAsTheProgramDoes(main);
    main.ClickMainMenuItem("N55");
    qputenv("PATH", path);
    EXPECT_TRUE(main.menuAction("N55")->isVisible());
    QTRY_VERIFY(QFile::exists(marker));

    main.ClickMainMenuItem("QQ1");
    EXPECT_TRUE(main.menuAction("QQ1")->isVisible());
    main.ClickMainMenuItem("NHelpDocunment");
    ASSERT_EQ(urls.urls.size(), 2);
    EXPECT_EQ(urls.urls[0], QUrl("https://support.example/chat"));
    EXPECT_EQ(urls.urls[1], QUrl::fromLocalFile(folder.filePath("Help/index.html")));
    QFile help(urls.urls[1].toLocalFile());
    ASSERT_TRUE(help.open(QIODevice::ReadOnly)); // the build installs it
    EXPECT_TRUE(help.readAll().contains("帮助说明"));
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(MenuTest, ARefusedCloseCancelsTheSwitch)
{
    Db().exec("INSERT INTO JBUser(UserNo, UserCode, UserName, SystemFlag) VALUES ('002', 'clerk', '张三', 0)");
    writeIni("MainForm", "MainShowFlag", "False");
    TfrmMain main;
    showAsTheProgramDoes(main);
    QPointer<TfrmGuidForm> firstNav = frmGuidForm;
    QPointer<TfrmBuyOrder> order = typedOrder(main);
    ASSERT_TRUE(order);

    // "No" to the document's question: nothing is switched.
    prompts->answer(prompt::Answer::No);
    answerUseAccount(Login::As, "张三");
    main.ClickMainMenuItem("NXTChangeUeser");
    QTest::qWait(50);
    dialogPoll.stop();
    EXPECT_EQ(dialogPage, -1); // the login never opened
    EXPECT_EQ(prompts->texts(), QStringList{order->windowTitle() + "：数据没有保存，确实要退出吗？"});
    EXPECT_EQ(Ctx.CurUserName, "系统管理员");
    EXPECT_TRUE(order);

    // Allowed to close: every child closes, and after the switch the
    // navigation window is set up anew.
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    answerUseAccount(Login::As, "张三");
    main.ClickMainMenuItem("NXTChangeUeser");
    dialogPoll.stop();
    EXPECT_EQ(dialogPage, 2);
    EXPECT_EQ(Ctx.CurUserName, "张三");
    QTRY_VERIFY(!order);
    QTRY_VERIFY(!firstNav);
    ASSERT_TRUE(frmGuidForm);
    EXPECT_EQ(children(main), (QStringList{"frmGuidForm", "frmMainDock"}));
    EXPECT_EQ(main.statusPanels[2]->text(), "当前用户：张三");
}

TEST_F(MenuTest, AccountOptionsOpenOnTheOptionsPage)
{
    TfrmMain main;
    showAsTheProgramDoes(main);
    int page = -1;
    onModal("frmCreateAccount", [&](QWidget* w) {
        page = static_cast<TfrmCreateAccount*>(w)->PageControl1->currentIndex();
        static_cast<QDialog*>(w)->reject();
    });
    main.ClickMainMenuItem("NXTAccountOptions");
    EXPECT_EQ(page, 1);
    int left = 0; // released when closed
    for (QWidget* w : QApplication::allWidgets())
        left += w->objectName() == "frmCreateAccount";
    EXPECT_EQ(left, 0);
}

// F1 on a machine that has no browser says so instead of doing nothing.
TEST_F(MenuTest, HelpWithoutABrowserSaysSo)
{
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty; // no xdg-open, no browser
    qputenv("PATH", empty.path().toLocal8Bit());
    TfrmMain main;
    showAsTheProgramDoes(main);
    pressKeyIn(&main, Qt::Key_F1);
    qputenv("PATH", path);
    ASSERT_EQ(prompts->messages.size(), 1) << prompts->texts().join('|').toStdString();
    EXPECT_TRUE(prompts->texts()[0].startsWith("无法打开帮助说明")) << prompts->texts()[0].toStdString();
    EXPECT_TRUE(prompts->texts()[0].endsWith(folder.filePath("Help/index.html")));
}

// After a window the operator may not open, and after one that refuses to
// open, the title names the window in front, as before the attempt.
TEST_F(MenuTest, AfterARefusedWindowTheTitleNamesTheWindowInFront)
{
    TfrmMain main;
    showAsTheProgramDoes(main);
    ASSERT_TRUE(main.tabbedMdiActive());
    ASSERT_TRUE(menuBarItem(&main, MainMenuTree::path("NJHORder")));
    ASSERT_EQ(main.windowTitle(), " Korvu商务管理软件-进货订单");
    // A clerk without the right to the sales order.
    Db().exec("INSERT INTO JBUser(UserNo, UserCode, UserName, SystemFlag) VALUES ('002', 'clerk', '张三', 0)");
    Ctx.CurUserNo = "002";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "张三";
    const QStringList before = children(main);
    ASSERT_TRUE(menuBarItem(&main, MainMenuTree::path("NXSOrder")));
    settle(50);
    EXPECT_EQ(prompts->texts(), QStringList{"对不起！您没有权限使用该功能，请与系统管理员联系!"});
    EXPECT_EQ(children(main), before);
    QMdiSubWindow* front = main.mdiArea()->activeSubWindow();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->widget()->objectName(), "frmBuyOrder");
    EXPECT_EQ(main.windowTitle(), " Korvu商务管理软件-" + front->widget()->windowTitle());
    screenShot(&main, "frmMain_after_refusal_zh");
}

// 模块列设置 as an administrator, from the menu and from a list's grid: the
// tree's headings are the four categories, every key a user may set hangs
// below its heading, and a column renamed there is the caption the list
// shows when opened next.
TEST_F(MenuTest, AColumnRenamedInTheColumnSettingsIsTheListsCaption)
{
    struct Case {
        bool english;
        QStringList headings;
        const char* key;     // the goods list's key as the tree names it
        const char* column;  // a column's default caption, renamed from the menu
        const char* renamed;
        const char* other;   // another one, renamed from the grid
        const char* otherRenamed;
        const char* saved;
    } cases[] = {
        {false, {"单据", "基本资料", "报表", "资料选择"}, "商品资料", "商品名称", "品名", "商品编号", "货号",
         "模块列已保存，重新打开此窗体可改变列设置！"},
        {true, {"Bill", "Basic Data", "Report", "Choose Data"}, "Goods", "Goods Name", "Item", "Goods Code", "Item No",
         "The Columns has saved,the columns will be changed when openning this window again!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English" : "Chinese");
        Build::setEnglish(c.english);
        prompts->clear();
        TfrmMain main;
        showAsTheProgramDoes(main);
        // Renames the column captioned from to to in the dialog up, and saves.
        const auto rename = [](TfrmSetColumns* d, const QString& from, const QString& to) {
            const int row = rowWith(d->dbgColumns, "SqCFieldName", from);
            ASSERT_GE(row, 0);
            ASSERT_TRUE(typeCell(d->dbgColumns, row, "CClientName", to));
            ASSERT_TRUE(clickButton(d, "btnSave"));
        };
        bool shown = false;
        onModal("frmSetColumns", [&](QWidget* w) {
            shown = true;
            auto* d = qobject_cast<TfrmSetColumns*>(w);
            ASSERT_NE(d, nullptr);
            QStringList headings;
            int keys = 0;
            for (int i = 0; i < d->rootNode->childCount(); ++i) {
                QTreeWidgetItem* heading = d->rootNode->child(i);
                headings << heading->text(0);
                EXPECT_GT(heading->childCount(), 0) << heading->text(0).toStdString();
                keys += heading->childCount();
            }
            EXPECT_EQ(headings, c.headings);
            EXPECT_EQ(keys, Db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ClientUseFlag = 1 AND DataType <> '0'")
                                            .arg(byBuild("XTSqlData")))
                                .toInt());
            screenShot(d, QString("set-columns-%1").arg(c.english ? "en" : "zh"));
            const auto found = d->suiTreeModule->findItems(QString::fromUtf8(c.key), Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found[0]->parent()->text(0), c.headings[1]);
            clickItem(d->suiTreeModule, found[0]);
            EXPECT_EQ(d->openKey(), "SQLGoods");
            rename(d, QString::fromUtf8(c.column), QString::fromUtf8(c.renamed));
            screenShot(d, QString("set-columns-goods-%1").arg(c.english ? "en" : "zh"));
            clickButton(d, "btnCancel");
        });
        ASSERT_TRUE(menuBarItem(&main, MainMenuTree::path("NXTSetColumns")));
        EXPECT_TRUE(shown);
        // The list opened now shows the caption; its grid's own menu opens
        // the dialog on its key.
        const auto openList = [&main] {
            EXPECT_TRUE(menuBarItem(&main, MainMenuTree::path("NJBGoods")));
            QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
            return sub ? sub->widget()->findChild<DBGrid*>("dbgBaseInfo") : nullptr;
        };
        const auto title = [](DBGrid* g, const char* field) {
            return g->model()->headerData(g->findColumn(field), Qt::Horizontal).toString();
        };
        DBGrid* grid = openList();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(title(grid, "GoodsName"), QString::fromUtf8(c.renamed));
        shown = false;
        onModal("frmSetColumns", [&](QWidget* w) {
            shown = true;
            auto* d = qobject_cast<TfrmSetColumns*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->openKey(), "SQLGoods");
            EXPECT_EQ(d->suiTreeModule->currentItem()->text(0), c.key);
            rename(d, QString::fromUtf8(c.other), QString::fromUtf8(c.otherRenamed));
        });
        ASSERT_TRUE(contextMenu(grid->viewport(), tx("修改模块列", "Modify the columns")));
        EXPECT_TRUE(shown);
        EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.saved)});
        ASSERT_TRUE(closeSubWindow(grid));
        grid = openList();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(title(grid, "GoodsCode"), QString::fromUtf8(c.otherRenamed));
        EXPECT_EQ(title(grid, "GoodsName"), QString::fromUtf8(c.renamed));
        main.mdiArea()->closeAllSubWindows();
    }
    Build::setEnglish(false);
}
