// A shop's first day, walked only as its users can: real clicks and keys on
// shown windows, from the very first dialog of a new installation (no
// account set yet) through the main menu, the navigation window and the
// desktop. The administrator creates the demo books; the two demo clerks
// then do their side's work and open everything else once, to be refused
// exactly once each time with nothing left behind. A watchdog ends the
// program (naming the step and the windows that were up) instead of letting
// a hang stall the suite.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/RootOrder.h"
#include "core/reports/RootReport.h"
#include "documents/payments/PayDocument.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/OtherDb.h"
#include "platform/grid/DBGrid.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/TileControl.h"
#include "shell/accounts/CreateAccount.h"
#include "shell/accounts/UseAccount.h"
#include "shell/main/Frames.h"
#include "shell/main/GuidForm.h"
#include "shell/main/Main.h"
#include "shell/main/MenuTree.h"
#include "stock/warehouse/StockNote.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/PostingTable.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QString refusedText() { return tx("对不起！您没有权限使用该功能，请与系统管理员联系!", "You are not authorized to use this function!"); }
const QString kDemoDb = QStringLiteral("firstday_demo");

// The day in the build the parameter names (true: English), from that
// build's install folder.
class FirstDay : public ::testing::TestWithParam<bool> {
protected:
    QTemporaryDir folder;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<Watchdog> dog;

    void SetUp() override
    {
        dog = std::make_unique<Watchdog>(240);
        Build::setEnglish(GetParam());
        Ctx = WorkingContext{};
        prompts = std::make_unique<ScriptedPrompts>();
        // A new installation: the release's files, ConfigServer.ini naming
        // no server (the program's own), and a data folder without any
        // account set or registry.
        QString dist = testserver::distFolder();
        if (GetParam())
            dist.replace(dist.size() - 2, 2, QStringLiteral("EN"));
        for (const char* f : {"Data", "account.mis", "Upgrade.dat", "Image", "Help", "PDAPrint"})
            if (QFile::exists(dist + "/" + f))
                QFile::link(dist + "/" + f, folder.filePath(f));
        QDir(folder.path()).mkdir("Temp");
        SetProgramFolder(folder.path());
        Db().close();
        for (const QString& db : {QStringLiteral("msdb"), QStringLiteral("vexo3"), kDemoDb})
            testserver::dropDatabase(db);
    }
    void TearDown() override
    {
        finishModalWaits();
        prompts->defaultAnswer = prompt::Answer::Yes;
        Db().close();
        prompts.reset();
        dog.reset();
        Build::setEnglish(false);
    }

    // With HV_SHOTS set to a folder, each step leaves a picture of the
    // screen there as the step begins (to look at a walk that went wrong).
    QWidget* shown = nullptr;
    int shot = 0;
    void step(const QString& what)
    {
        dog->step(what);
        prompts->clear();
        const QString dir = qEnvironmentVariable("HV_SHOTS");
        if (dir.isEmpty() || !shown)
            return;
        settle(50);
        QScreen* screen = shown->screen();
        QPixmap picture = QGuiApplication::platformName() == QLatin1String("xcb") && screen ? screen->grabWindow(0)
                                                                                         : shown->grab();
        picture.save(QDir(dir).filePath(QStringLiteral("%1 %2.png").arg(++shot, 2, 10, QLatin1Char('0')).arg(what)));
    }

    // The path of a main-menu item, from its top menu down.
    static QStringList menuPath(const char* item) { return MainMenuTree::path(QString::fromLatin1(item)); }

    static QStringList children(TfrmMain& main)
    {
        QStringList out;
        for (QMdiSubWindow* s : main.mdiArea()->subWindowList())
            if (s->widget() && s->isVisible())
                out << s->widget()->objectName();
        return out;
    }

    template <class W = QWidget>
    static W* openChild(TfrmMain& main, const char* name)
    {
        settle(50);
        for (QMdiSubWindow* s : main.mdiArea()->subWindowList())
            if (s->widget() && s->widget()->objectName() == QLatin1String(name))
                return qobject_cast<W*>(s->widget());
        ADD_FAILURE() << "no window " << name << " open (open: " << children(main).join(", ").toStdString() << ")";
        return nullptr;
    }

    // The login page of the account-set dialog: an operator of the list,
    // the empty password, "登录".
    static void logIn(TfrmUseAccount* use, const QString& operatorName)
    {
        ASSERT_EQ(use->pageControl->currentIndex(), 2);
        choose(use->suicmbName, operatorName);
        typeText(use->suidbPassWord, "");
        click(use->suibtLogin);
    }

    // "切换操作员" through the menu, logging in as operatorName.
    void switchOperator(TfrmMain& main, const QString& operatorName)
    {
        step("switching to " + operatorName);
        onModal("frmUseAccount", [&](QWidget* m) { logIn(static_cast<TfrmUseAccount*>(m), operatorName); });
        menuBarItem(&main, menuPath("NXTChangeUeser"));
        settle(50);
        EXPECT_EQ(Ctx.CurUserName, operatorName);
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join('|').toStdString();
    }

    // Opens every item of the menu bar whose window answers to a right
    // operator userNo lacks: one refusal each, no window left, no modal up.
    void everyRefusedItemOnce(TfrmMain& main, const QString& userNo)
    {
        const QStringList before = children(main);
        int refused = 0;
        for (const MenuEntry& e : MainMenuTree::entries()) {
            if (e.kind != MenuKind::Window)
                continue;
            const WindowClassInfo* w = WindowCatalogue::claimant(QString::fromLatin1(e.name));
            QAction* item = main.menuAction(QString::fromLatin1(e.name));
            if (!w || !w->hasRights() || !item)
                continue;
            // Only what the menu bar shows (not the hidden developer menu).
            bool shownOnBar = true;
            for (const QString& n : MainMenuTree::path(QString::fromLatin1(e.name)))
                if (QAction* a = main.menuAction(n); !a || !a->isVisible())
                    shownOnBar = false;
            if (!shownOnBar)
                continue;
            const bool granted =
                Db().select("SELECT 1 FROM XTOPRight a JOIN XTModule b ON a.ModuleId = b.ModuleId "
                            "JOIN XTSysRight c ON a.RightTypeNo = c.RightTypeNo "
                            "WHERE a.UserNo = ? AND b.ModuleNo = ? AND c.SysFlag = 1",
                            {userNo, QString::fromLatin1(w->rightsModule)})
                    .next();
            const bool known = Db().select("SELECT 1 FROM XTModule WHERE ModuleNo = ? AND IsMain = 1",
                                           {QString::fromLatin1(w->rightsModule)})
                                   .next();
            if (granted || !known)
                continue;
            const QStringList path = menuPath(e.name);
            SCOPED_TRACE(path.join(" > ").toStdString());
            step("refused " + path.join(" > "));
            menuBarItem(&main, path);
            settle(50);
            EXPECT_EQ(prompts->texts(), QStringList{refusedText()});
            EXPECT_EQ(children(main), before);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            ++refused;
        }
        EXPECT_GT(refused, 0);
    }

    // A clerk's side of the trade in the demo books, each window opened from
    // the menu bar: an order of two goods "0001" from partner "001" into
    // store "01", audited; its warehouse note, audited; the note settled from
    // account "001". Nothing is refused or questioned, the books check stays
    // clean and the balances move by what was traded.
    struct Side {
        const char *order, *orderForm, *partnerBox, *note, *noteForm, *picker, *pay, *payForm;
        double price, stockMove;
        const char* balanceSql;
    };
    void tradeSide(TfrmMain& main, const Side& side)
    {
        const auto balance = [&] { return Db().scalar(QString::fromLatin1(side.balanceSql)).toDouble(); };
        const auto stock = [] {
            return Db()
                .scalar("SELECT coalesce(sum(c.Quantity), 0) FROM CKCurrStore c JOIN JBGoods g ON g.GoodsNo = c.GoodsNo "
                        "JOIN JBStore s ON s.StoreNo = c.StoreNo WHERE g.GoodsCode = '0001' AND s.StoreCode = '01'")
                .toDouble();
        };
        const auto cash = [] {
            return Db().scalar("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '001'").toDouble();
        };
        const double stock0 = stock(), balance0 = balance(), cash0 = cash(), amount = 2 * side.price;
        const auto act = [&](TfrmRootOrder* w, const char* action, const QString& what) {
            step(what);
            trigger(w, QString::fromLatin1(action));
            settle(50);
            EXPECT_TRUE(prompts->messages.isEmpty()) << what.toStdString() << ": " << prompts->texts().join('|').toStdString();
            EXPECT_EQ(BooksBreaks(Db()), "") << "after " << what.toStdString();
        };

        step(QStringLiteral("the order of ") + Ctx.CurUserName);
        menuBarItem(&main, menuPath(side.order));
        auto* order = openChild<TfrmRootOrder>(main, side.orderForm);
        ASSERT_NE(order, nullptr);
        trigger(order, "bAdd");
        typeAndEnter(child<QLineEdit>(order, side.partnerBox), "001");
        typeAndEnter(child<QLineEdit>(order, "suidbStoreName"), "01");
        typeFirstLine(order->dbgDetail, "0001", 2, side.price);
        act(order, "bSave", QStringLiteral("order saved"));
        const QString orderNo = order->dbOrderNo->text();
        act(order, "bCheck", QStringLiteral("order audited"));
        EXPECT_EQ(Db().scalar(QStringLiteral("SELECT CheckFlag FROM %1 WHERE OrderNo = ?")
                                  .arg(side.orderForm == QLatin1String("frmBuyOrder") ? "JHOrder" : "XSOrder"),
                              {orderNo})
                      .toInt(),
                  1);

        step(QStringLiteral("the warehouse note of ") + Ctx.CurUserName);
        menuBarItem(&main, menuPath(side.note));
        auto* note = openChild<TfrmStockNote>(main, side.noteForm);
        ASSERT_NE(note, nullptr);
        const QString noteNo = noteFromOrder(note, QString::fromLatin1(side.picker), "001", "01", orderNo);
        ASSERT_FALSE(noteNo.isEmpty()) << prompts->texts().join('|').toStdString();
        act(note, "bCheck", QStringLiteral("note audited"));
        EXPECT_EQ(stock(), stock0 + side.stockMove);
        EXPECT_EQ(balance(), balance0 + amount);

        step(QStringLiteral("the settlement of ") + Ctx.CurUserName);
        menuBarItem(&main, menuPath(side.pay));
        auto* pay = openChild<TfrmPayDocument>(main, side.payForm);
        ASSERT_NE(pay, nullptr);
        payNote(pay, "001", "001", noteNo, amount);
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join('|').toStdString();
        act(pay, "bCheck", QStringLiteral("settlement audited"));
        EXPECT_EQ(balance(), balance0);
        EXPECT_EQ(cash(), cash0 + (side.stockMove > 0 ? -amount : amount));

        for (TfrmRootOrder* w : {static_cast<TfrmRootOrder*>(pay), static_cast<TfrmRootOrder*>(note), order}) {
            switchTo(w);
            trigger(w, "bQuit");
            settle(50);
        }
    }

    // A query window's print preview: the default template, its columns on
    // the page and its total line as the window's footer shows it.
    void previewFits(TfrmRootReport* w)
    {
        ASSERT_NE(w, nullptr);
        step(QStringLiteral("print preview of ") + w->objectName());
        // The default template is named as the window: in the English build, in English.
        const QString name = w->windowTitle();
        bool seen = false;
        onModal("frmReportPreview", [&](QWidget* m) {
            auto* preview = qobject_cast<report::ReportPreview*>(m);
            ASSERT_NE(preview, nullptr);
            seen = true;
            const report::PreparedReport& pages = preview->pages();
            ASSERT_FALSE(pages.pages.isEmpty());
            // Every item inside the page's right margin.
            for (const report::PreparedPage& page : pages.pages)
                for (const report::PreparedItem& it : page.items)
                    EXPECT_LE(it.rect.right(), pages.width - 9.9) << it.text.toStdString() << " of " << pages.width;
            // The title and the grid's column titles as the window shows them
            // (in the English build, English).
            QStringList firstTexts;
            for (const report::PreparedItem& it : pages.pages.first().items)
                firstTexts << it.text;
            EXPECT_TRUE(firstTexts.contains(name)) << name.toStdString() << " not in " << firstTexts.join('|').toStdString();
            for (int i = 0; i < w->dbgReport->columnCount(); ++i)
                if (w->dbgReport->column(i).visible)
                    EXPECT_TRUE(firstTexts.contains(w->dbgReport->column(i).title))
                        << w->dbgReport->column(i).title.toStdString() << " not in " << firstTexts.join('|').toStdString();
            QStringList lastTexts;
            for (const report::PreparedItem& it : pages.pages.last().items)
                lastTexts << it.text;
            for (int i = 0; i < w->dbgReport->columnCount(); ++i)
                if (w->dbgReport->column(i).footer != DBGrid::FooterKind::None && w->dbgReport->column(i).visible)
                    EXPECT_TRUE(lastTexts.contains(w->dbgReport->footerValue(i)))
                        << w->dbgReport->column(i).fieldName.toStdString() << " total "
                        << w->dbgReport->footerValue(i).toStdString() << " missing from "
                        << lastTexts.join('|').toStdString();
            if (const QString dir = qEnvironmentVariable("HV_SHOTS"); !dir.isEmpty())
                preview->grab().save(QDir(dir).filePath(QStringLiteral("preview %1.png").arg(w->objectName())));
            pressKeyIn(preview, Qt::Key_Escape);
        });
        buttonMenu(w->suitbPrint, name);
        settle(50);
        EXPECT_TRUE(seen) << prompts->texts().join('|').toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Builds, FirstDay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& b) { return b.param ? "English" : "Chinese"; });

TEST_P(FirstDay, TheDemoBooksFromTheFirstDialogThenBothClerksDoTheirWork)
{
    TfrmMain main;
    main.splashDelayMs = 0;
    shown = &main;

    // ---- the first dialog: a new account set with the demo books ----------
    step("the first account-set dialog");
    prompts->answer(prompt::Answer::No); // "创建帐套成功！ 是否设置该帐套参数选项目？"
    onModal("frmUseAccount", [&](QWidget* m) {
        auto* use = static_cast<TfrmUseAccount*>(m);
        EXPECT_EQ(use->pageControl->currentIndex(), 1);
        onModal("frmCreateAccount", [&](QWidget* c) {
            typeText(child<QLineEdit>(c, "suiedtAccountName"), QStringLiteral("演示商贸"));
            typeText(child<QLineEdit>(c, "suiedtDBName"), kDemoDb);
            tick(child<QRadioButton>(c, "suichkDemo"));
            clickButton(c, "suibtNext");
        });
        click(use->suibtCreate);
        EXPECT_EQ(prompts->texts(), QStringList{tx("创建帐套成功！\n\r是否设置该帐套参数选项目？",
                                                   "Congratulations! Saving the account book has succeeded.\n\rDo you "
                                                   "set the Account-book parameters?")});
        // The new set is the one offered.
        EXPECT_EQ(use->dtsAccount->fieldByName("DBName").asString(), kDemoDb);
        click(use->suiAcNext);
        logIn(use, tx("系统管理员", "Administrator"));
    });
    ASSERT_TRUE(main.IniMain()) << prompts->texts().join('|').toStdString();
    ASSERT_EQ(Ctx.CurDBName, kDemoDb);
    ASSERT_EQ(Db().scalar("SELECT count(*) FROM XSOrder").toInt() > 0, true) << "no demo books";

    // ---- the main window with its navigation window and desktop ---------
    step("the main window shows");
    main.setGeometry(QRect(QPoint(0, 0), QSize(1280, 800)));
    main.show();
    settle(100);
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join('|').toStdString();
    EXPECT_TRUE(children(main).contains("frmGuidForm")) << children(main).join(",").toStdString();
    EXPECT_TRUE(children(main).contains("frmMainDock")) << children(main).join(",").toStdString();

    // The desktop's documents waiting for audit: each type's count as the
    // demo books hold it in the desktop's period, and a click lists them.
    {
        step("the desktop's documents waiting for audit");
        auto* desk = openChild(main, "frmMainDock");
        ASSERT_NE(desk, nullptr);
        clickTab(main.mdiArea()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly), desk->windowTitle());
        settle(50);
        auto* pending = child<QTreeWidget>(desk, "cxListView9");
        ASSERT_NE(pending, nullptr);
        // The English build's view names the types in English.
        const QString allOrders = Build::english() ? QStringLiteral("V_JXCAllOrderE") : QStringLiteral("V_JXCAllOrder");
        ASSERT_GT(pending->topLevelItemCount(), 0) << "the demo books leave documents waiting";
        for (int i = 0; i < pending->topLevelItemCount(); ++i) {
            const QString type = pending->topLevelItem(i)->text(0);
            const int n = Db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE coalesce(CheckFlag, 0) = 0 ").arg(allOrders) +
                                      "AND OrderType = ? AND OrderDate::date >= CAST(? AS date) - 15 "
                                      "AND OrderDate::date <= CAST(? AS date)",
                                      {type, GetServerTime().date(), GetServerTime().date()})
                                .toInt();
            EXPECT_EQ(pending->topLevelItem(i)->text(1), QStringLiteral("(%1)").arg(n) + tx("张", " pcs")) << type.toStdString();
        }
        const QString type = pending->topLevelItem(0)->text(0);
        clickRow(pending, 0);
        auto* all = openChild<TfrmRootReport>(main, "frmQryAllOrderMsg");
        ASSERT_NE(all, nullptr);
        const int waiting = Db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE coalesce(CheckFlag, 0) = 0 ").arg(allOrders) +
                                        "AND OrderType = ?", {type}).toInt();
        EXPECT_EQ(all->dtsReport->recordCount(), waiting) << type.toStdString();
        trigger(all, "bQuit");
        settle(50);
    }

    // The administrator looks at a sales query and its print preview.
    step("a sales query");
    menuBarItem(&main, menuPath("N119"));
    auto* sales = openChild<TfrmRootReport>(main, "frmQryCKXSCheckTotal");
    ASSERT_NE(sales, nullptr);
    click(sales->suiBtQuery);
    settle(50);
    EXPECT_GT(sales->dtsReport->recordCount(), 0);
    previewFits(sales);
    // An export starts in the user's documents folder.
    step("export");
    prompts->files(QString()); // cancelled
    trigger(sales, "bExcel");
    ASSERT_FALSE(prompts->fileDialogStarts.isEmpty());
    EXPECT_FALSE(prompts->fileDialogStarts.last().startsWith(folder.path()));
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_TRUE(prompts->fileDialogStarts.last().startsWith(QDir(docs).exists() ? docs : QDir::homePath()))
        << prompts->fileDialogStarts.last().toStdString();
    trigger(sales, "bQuit");
    settle(50);

    // ---- the front desk of the demo books ----------------------------------
    // A front-desk set with office messages: its menus, reports and tiles
    // are there, and the till sales left waiting take the day-end.
    {
        step("the front desk");
        for (const char* menu : {"NQT", "NReportQT", "NFZOA"}) {
            QAction* a = main.menuAction(QString::fromLatin1(menu));
            ASSERT_NE(a, nullptr) << menu;
            EXPECT_TRUE(a->isVisible()) << menu;
        }
        const char* const waiting = "SELECT count(*) FROM QTSaleORder WHERE coalesce(TotalFlag, 0) = 0";
        ASSERT_GT(Db().scalar(waiting).toInt(), 0) << "the demo leaves till sales for the day-end";
        const int notes = Db().scalar("SELECT count(*) FROM CKXSCheck").toInt();
        bool ran = false;
        onModal("frmQTDaySale_Total", [&](QWidget* d) {
            ran = true;
            if (const QString dir = qEnvironmentVariable("HV_SHOTS"); !dir.isEmpty())
                d->grab().save(QDir(dir).filePath("day-end.png"));
            EXPECT_TRUE(clickButton(d, "suiButton1"));
            pressKeyIn(d, Qt::Key_Escape);
        });
        menuBarItem(&main, menuPath("NQTDayCollate"));
        settle(50);
        EXPECT_TRUE(ran);
        ASSERT_EQ(prompts->messages.size(), 1) << prompts->texts().join('|').toStdString();
        EXPECT_EQ(prompts->messages[0].icon, prompt::Icon::Information) << prompts->texts().join('|').toStdString();
        EXPECT_EQ(Db().scalar(waiting).toInt(), 0);
        EXPECT_GT(Db().scalar("SELECT count(*) FROM CKXSCheck").toInt(), notes);
        EXPECT_EQ(BooksBreaks(Db()), "");
    }

    // ---- the purchasing clerk ---------------------------------------------
    switchOperator(main, tx("采购员", "Purchasing clerk"));
    tradeSide(main, {"NJHORder", "frmBuyOrder", "suidbSupplierName", "NCKBuyOrder", "frmCKJHOrder", "frmSelectBOrder",
                     "NJHPay", "frmJHPay", 1050, 2,
                     "SELECT NeedPay - AdvanceAmount FROM JBSupplier WHERE SupplierCode = '001'"});
    everyRefusedItemOnce(main, QStringLiteral("002"));

    // The sales order refused once from a tile and from the navigation tree.
    {
        step("a sales tile and tree node as the purchasing clerk");
        if (!children(main).contains("frmGuidForm"))
            menuBarItem(&main, menuPath("N62"));
        auto* guid = openChild<TfrmGuidForm>(main, "frmGuidForm");
        ASSERT_NE(guid, nullptr);
        clickTab(main.mdiArea()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly), guid->windowTitle());
        settle(50);
        const QStringList before = children(main);
        click(guid->ZCDHMain->header(4)); // 销售管理
        settle(50);
        TfrmRootFram* frame = guid->frontFrame();
        ASSERT_NE(frame, nullptr);
        TileItem* tile = frame->dtxTile1->item("NXSOrder");
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->text(), tx("销售订单", "Sales Order"));
        prompts->clear();
        click(tile);
        settle(50);
        EXPECT_EQ(prompts->texts(), QStringList{refusedText()});
        EXPECT_EQ(children(main), before);
        prompts->clear();
        doubleClickTreeItem(guid->suiTreeView[4], {tx("菜单树", "Memu Tree"), tx("销售订单", "Sales Order")});
        settle(50);
        EXPECT_EQ(prompts->texts(), QStringList{refusedText()});
        EXPECT_EQ(children(main), before);
    }

    // A drill-down from the desktop to a window the clerk may not open.
    {
        step("the desktop's drill-down as the purchasing clerk");
        if (!children(main).contains("frmMainDock"))
            menuBarItem(&main, menuPath("N51"));
        auto* desk = openChild(main, "frmMainDock");
        ASSERT_NE(desk, nullptr);
        clickTab(main.mdiArea()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly), desk->windowTitle());
        settle(50);
        const QStringList before = children(main);
        auto* pending = child<QTreeWidget>(desk, "cxListView9");
        prompts->clear();
        clickRow(pending, 0);
        settle(50);
        EXPECT_EQ(prompts->texts(), QStringList{refusedText()});
        EXPECT_EQ(children(main), before);
    }

    // ---- the sales clerk ----------------------------------------------------
    switchOperator(main, tx("销售员", "Sales clerk"));
    tradeSide(main, {"NXSOrder", "frmSaleOrder", "suidbClientName", "NCKSaleORder", "frmCKXSOrder", "frmSelectSOrder",
                     "NXSPay", "frmXSPay", 1380, -2,
                     "SELECT NeedRecive - AdvanceAmount FROM JBClient WHERE ClientCode = '001'"});
    everyRefusedItemOnce(main, QStringLiteral("003"));
    // The monthly sales report is the sales clerk's.
    step("the monthly sales report as the sales clerk");
    menuBarItem(&main, menuPath("NReportMonthXS"));
    EXPECT_FALSE(prompts->texts().contains(refusedText())) << prompts->texts().join('|').toStdString();

    step("closing");
    prompts->answer(prompt::Answer::Yes); // 确实要退出系统吗？
    main.close();
}
