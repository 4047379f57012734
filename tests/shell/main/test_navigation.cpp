// The navigation window: its place in the main window's first showing, the
// copy of the menu into its trees, its groups, colours and pictures, and the
// tile frames that stand for the menu's items.
#include "platform/ui/ImageEx.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/TileControl.h"
#include "shell/main/Frames.h"
#include "shell/main/GuidForm.h"
#include "shell/main/MenuTree.h"
#include "tests/shell/main/menu_support.h"
#include "tests/support/WindowDriver.h"
#include <QDirIterator>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStackedLayout>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// ---- menus built for FillMenuTree --------------------------------------------------

struct Item {
    const char* name;
    const char* caption; // "-": a separator
    bool visible = true;
    std::vector<Item> below = {};
};

void build(QWidget* into, const std::vector<Item>& items)
{
    for (const Item& it : items) {
        QAction* a;
        if (QByteArray(it.caption) == "-") {
            a = new QAction(into);
            a->setSeparator(true);
        } else if (!it.below.empty()) {
            auto* m = new QMenu(QString::fromUtf8(it.caption), into);
            m->setObjectName(it.name);
            build(m, it.below);
            a = m->menuAction();
        } else {
            a = new QAction(QString::fromUtf8(it.caption), into);
        }
        a->setObjectName(it.name);
        a->setVisible(it.visible);
        into->addAction(a);
    }
}

// The nodes below n as "caption(child,child)".
QString dump(QTreeWidgetItem* n)
{
    QStringList parts;
    for (int i = 0; i < n->childCount(); ++i) {
        QTreeWidgetItem* c = n->child(i);
        parts << c->text(0) + (c->childCount() ? "(" + dump(c) + ")" : QString());
    }
    return parts.join(',');
}

// Names of the hidden actions of the bar (separators by their given names).
QStringList hidden(QWidget* menu)
{
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (!a->isVisible())
            out << a->objectName();
        if (a->menu())
            out << hidden(a->menu());
    }
    return out;
}

QStringList treeNames(QTreeWidget* tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        out << (*it)->data(0, NodeName).toString();
    return out;
}

// Clicks the colour menu's picture, which opens the menu, and the entry
// named entry through the sub-menus it sits in; the navigation window first
// brought to the front.
void colourEntry(TfrmGuidForm& nav, const char* entry)
{
    QAction* a = nav.pmColor->findChild<QAction*>(entry);
    ASSERT_NE(a, nullptr) << entry;
    QStringList path{entry};
    for (auto* m = qobject_cast<QMenu*>(a->parent()); m && m != nav.pmColor; m = qobject_cast<QMenu*>(m->parent()))
        path.prepend(m->title());
    switchTo(&nav);
    click(nav.imgYS);
    menuItem(nav.pmColor, path);
}

QTreeWidgetItem* nodeOf(QTreeWidget* tree, const QString& name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, NodeName).toString() == name)
            return *it;
    return nullptr;
}

QPixmap solid(int w, int h, const QColor& c)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

QAction* actionNamed(QMenu* menu, const QString& name) { return menu->findChild<QAction*>(name); }

} // namespace

TEST(FillMenuTree, CopiesVisibleItemsAndHidesSeparatorsAndEmptySubMenus)
{
    struct Case {
        const char* name;
        std::vector<Item> menu;
        QString tree;
        QStringList hiddenAfter;
        bool result;
    } cases[] = {
        {"separators are hidden, commands stay",
         {{"M", "资料", true, {{"a", "甲"}, {"s1", "-"}, {"b", "乙"}}}},
         "资料(甲,乙)", {"s1"}, true},
        {"a sub-menu of separators is hidden, its node stays childless",
         {{"M", "资料", true, {{"a", "甲"}, {"S", "子菜单", true, {{"s1", "-"}, {"s2", "-"}}}}}},
         "资料(甲,子菜单)", {"S", "s1", "s2"}, true},
        {"at every depth",
         {{"M", "资料", true, {{"S", "外", true, {{"T", "内", true, {{"s1", "-"}}}}}}}},
         "资料(外(内))", {"M", "S", "T", "s1"}, false},
        {"a sub-menu of hidden commands stays",
         {{"M", "资料", true, {{"S", "子菜单", true, {{"x", "隐藏", false}}}}}},
         "资料(子菜单)", {"x"}, true},
        {"a hidden sub-menu has no node; its separators are hidden",
         {{"M", "资料", true, {{"H", "前台", false, {{"y", "零售"}, {"s1", "-"}}}, {"z", "丙"}}}},
         "资料(丙)", {"H", "s1"}, true},
        {"an item without caption has no node but counts",
         {{"M", "资料", true, {{"e", ""}}}}, "资料", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMenuBar bar;
        build(&bar, c.menu);
        QTreeWidget tree;
        auto* root = new QTreeWidgetItem(&tree, QStringList{"菜单树"});
        EXPECT_EQ(FillMenuTree(&bar, root), c.result);
        EXPECT_EQ(dump(root), c.tree);
        EXPECT_EQ(hidden(&bar), c.hiddenAfter);
    }
    // Without a parent no node is made, the rules apply all the same.
    QMenuBar bar;
    build(&bar, {{"M", "资料", true, {{"a", "甲"}, {"s1", "-"}}}});
    EXPECT_TRUE(FillMenuTree(&bar, nullptr));
    EXPECT_EQ(hidden(&bar), QStringList{"s1"});
    // Node data: the Name and the image of a sub-menu or a command.
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree, QStringList{"菜单树"});
    QMenuBar again;
    build(&again, {{"M", "资料(&A)", true, {{"a", "甲"}}}});
    FillMenuTree(&again, root);
    EXPECT_EQ(root->child(0)->text(0), "资料"); // without its accelerator
    EXPECT_EQ(root->child(0)->data(0, NodeName).toString(), "M");
    EXPECT_EQ(root->child(0)->data(0, NodeSelectedImage).toInt(), 0);
    EXPECT_EQ(root->child(0)->child(0)->data(0, NodeSelectedImage).toInt(), 2);
}

namespace {

class NavTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        writeIni("MainForm", "MainShowFlag", "False");
    }
    // A folder of pictures of this test's own in place of the release's.
    QString ownImages()
    {
        const QString images = folder.filePath("Image");
        QFile::remove(images);
        QDir().mkpath(images);
        const QString dist = testserver::distFolder() + "/Image";
        QDirIterator it(dist, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString to = images + f.mid(dist.size());
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(f, to);
        }
        return images;
    }
    QColor iniColor(const char* section, const char* key)
    {
        return StringToColor(IniFile(folder.filePath("ConfigServer.ini")).readString(section, key));
    }
};

} // namespace

TEST_F(NavTest, TheFirstShowingOpensTheNavigationWindow)
{
    TfrmMain main;
    showAsTheProgramDoes(main);
    ASSERT_TRUE(frmGuidForm);
    TfrmGuidForm& nav = *frmGuidForm;
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(nav.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), main.mdiArea());
    EXPECT_FALSE(sub->isMinimized() || sub->isMaximized());
    EXPECT_EQ(nav.windowTitle(), "导航窗体");
    EXPECT_TRUE(frmMainDock); // and the desktop after it
    EXPECT_EQ(nav.frontFrame()->objectName(), "frmframsysmsg1");
    EXPECT_EQ(nav.MainForm->tabText(0), "我的工作台");
    EXPECT_EQ(nav.frames.size(), 14);
    EXPECT_FALSE(nav.suiSideChannel1->isVisible());
    QTest::keyClick(&nav, Qt::Key_Escape); // no way out by Esc
    EXPECT_TRUE(frmGuidForm);
    EXPECT_TRUE(nav.isVisible());
    // The menu shows no separator any more.
    QStringList shown;
    for (QAction* a : main.suiMainMenu1->findChildren<QAction*>())
        if (a->isSeparator() && a->isVisible())
            shown << a->parent()->objectName();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(", ").toStdString();
    // Its trees: the whole menu in the first group and the side tree.
    EXPECT_EQ(nav.suiTreeView[0]->topLevelItem(0)->text(0), "菜单树");
    EXPECT_TRUE(treeNames(nav.suiTreeView[0]).contains("N90"));
    EXPECT_EQ(treeNames(nav.suiMunuTree), treeNames(nav.suiTreeView[0]));
    // Nothing logged for the navigation window (the desktop logs its
    // entry), nothing asked.
    EXPECT_EQ(logLines(), QStringList{"系统管理员| 进入简易桌面 模块"});
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
}

TEST_F(NavTest, GroupsFollowTheirMenusAndRebuildTheirTrees)
{
    for (bool pos : {false, true}) {
        SCOPED_TRACE(pos);
        Ctx.PosFlag = pos;
        TfrmMain main;
        showAsTheProgramDoes(main);
        TfrmGuidForm& nav = *frmGuidForm;
        // The front desk follows NQT; groups without a menu are not shown.
        EXPECT_EQ(nav.ZCDHMain->groupVisible(2), pos);
        EXPECT_EQ(treeNames(nav.suiTreeView[0]).contains("NQT"), pos);
        EXPECT_EQ(treeNames(nav.suiTreeView[0]).contains("NQTShop"), pos);
        EXPECT_TRUE(nav.ZCDHMain->groupVisible(0));
        EXPECT_TRUE(nav.ZCDHMain->groupVisible(3));  // purchasing
        EXPECT_TRUE(nav.ZCDHMain->groupVisible(11)); // system
        EXPECT_TRUE(nav.ZCDHMain->groupVisible(4));  // sales: the delivery note, receipts and expense bills
        EXPECT_TRUE(nav.ZCDHMain->groupVisible(6));  // client relations
        EXPECT_FALSE(nav.ZCDHMain->groupVisible(9)); // web marketing
        EXPECT_EQ(nav.ZCDHMain->header(3)->toolTip(), "采购管理");
    }
    TfrmMain main;
    showAsTheProgramDoes(main);
    TfrmGuidForm& nav = *frmGuidForm;
    menuBarItem(&main, MainMenuTree::path("l1")); // closes the desktop, opened over it
    for (int round = 0; round < 2; ++round) {
        click(nav.ZCDHMain->header(3));
        EXPECT_EQ(dump(nav.suiTreeView[3]->topLevelItem(0)), "采购订单,采购退回单,采购入库单,采购费用单,采购付款单,单据报表(采购订单汇总表,采购订单明细表,"
                  "采购退回单汇总表,采购退回单明细表,采购入库单汇总表,采购入库单明细表,采购费用单汇总表,采购费用单明细表,"
                  "采购付款单汇总表,采购付款单明细表)");
    }
    EXPECT_EQ(nav.frontFrame()->objectName(), "frmFramJH1");
    EXPECT_EQ(nav.MainForm->tabText(0), "采购管理-图形导航");

    // A leaf's double click runs its item; the root and sub-menus do nothing.
    QTreeWidget* tree = nav.suiTreeView[3];
    doubleClickItem(tree, nodeOf(tree, "N90"));
    EXPECT_EQ(nodeOf(tree, "N90")->data(0, NodeSelectedImage).toInt(), 2);
    switchTo(&nav); // back from the window the item opened
    doubleClickItem(tree, tree->topLevelItem(0));
    EXPECT_EQ(children(main), QStringList({"frmGuidForm", "frmQryJHOrderTotal"})); // the desktop was closed

    Build::setEnglish(true);
    click(nav.ZCDHMain->header(11));
    EXPECT_EQ(nav.MainForm->tabText(0), "采购管理-图形导航"); // the English build leaves it
    EXPECT_EQ(nav.frontFrame()->objectName(), "frmFramXT1");
}

TEST_F(NavTest, TwoNavigationWindowsAreIndependent)
{
    TfrmMain main;
    showAsTheProgramDoes(main);
    QPointer<TfrmGuidForm> first = frmGuidForm;
    menuBarItem(&main, MainMenuTree::path("N62"));
    TfrmGuidForm* second = nullptr;
    for (QMdiSubWindow* s : main.mdiArea()->subWindowList())
        if (s->widget() != first && s->widget()->objectName() == "frmGuidForm")
            second = qobject_cast<TfrmGuidForm*>(s->widget());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frmGuidForm, first); // the new one is not kept
    switchTo(second);
    click(second->ZCDHMain->header(11));
    EXPECT_EQ(second->frontFrame()->objectName(), "frmFramXT1");
    EXPECT_EQ(first->frontFrame()->objectName(), "frmframsysmsg1");
    EXPECT_EQ(first->MainForm->tabText(0), "我的工作台");
    // Closed by its own close button: the program is not asked to end.
    const qsizetype asked = prompts->messages.size();
    switchTo(first);
    ASSERT_TRUE(closeSubWindow(first));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first.isNull()) << "the navigation window stayed open";
    EXPECT_EQ(prompts->messages.size(), asked) << prompts->texts().join("; ").toStdString();
    ASSERT_TRUE(main.isVisible() && second->isVisible());
    click(second->ZCDHMain->header(3));
    EXPECT_EQ(second->MainForm->tabText(0), "采购管理-图形导航");
    // Its tiles click the main menu all the same.
    click(second->frame("frmFramJH1")->dtxTile1->item("NJHExpense"));
    EXPECT_TRUE(children(main).contains("frmJHExpense"));
}

TEST_F(NavTest, ColoursAreStoredAndApplied)
{
    writeIni("ZCDHColor", "HotButtonColor1", "clRed");
    writeIni("ZCDHColor", "HotButtonColor2", "$0000FF00"); // green
    writeIni("ZCDHColor", "HitButtonColor1", "clBlue");
    writeIni("ZCDHColor", "TitleColor2", "clYellow");
    writeIni("ZCDHColor", "ZCDHForm", "true"); // only "True" collapses
    TfrmMain main;
    showAsTheProgramDoes(main);
    TfrmGuidForm& nav = *frmGuidForm;
    EXPECT_FALSE(nav.ZCDHMain->collapsed());
    // HotButton colours the hot-tracked headers, HitButton the pressed ones.
    EXPECT_EQ(nav.ZCDHMain->hotColors(), NavBar::Colors(Qt::red, Qt::green));
    EXPECT_EQ(nav.ZCDHMain->pressedColors().first, QColor(Qt::blue));
    EXPECT_EQ(nav.ZCDHMain->headerColors().second, QColor(Qt::yellow));
    const QColor defaultHeader = nav.ZCDHMain->headerColors().first; // not set: kept

    TileItem* deskTile = nav.frame("frmframsysmsg1")->dtxTile1->item("NXT");
    TileItem* otherTile = nav.frame("frmFramXT1")->dtxTile1->item("NXTUser");
    const QColor before = deskTile->gradientStart();
    auto choose = [&](const char* entry, std::optional<QColor> c) {
        prompts->colors(c);
        colourEntry(nav, entry);
    };
    // Cancelled: nothing is written or changed.
    choose("TileColorBtOne", std::nullopt);
    EXPECT_FALSE(IniFile(folder.filePath("ConfigServer.ini")).hasKey("TileColor", "BtOne"));
    EXPECT_EQ(deskTile->gradientStart(), before);
    choose("TileColorMainForm", std::nullopt);
    EXPECT_FALSE(IniFile(folder.filePath("ConfigServer.ini")).hasKey("TileColor", "MainForm"));

    // Chosen: written as colour text, the desk re-styled at once.
    choose("TileColorBtOne", QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(IniFile(folder.filePath("ConfigServer.ini")).readString("TileColor", "BtOne"), "$00563412");
    EXPECT_EQ(deskTile->gradientStart(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(otherTile->gradientStart(), before); // other frames on their next making
    choose("TileColorBtFont", QColor(Qt::white));
    EXPECT_EQ(deskTile->textColor(), QColor(Qt::white));
    choose("TileColorDHForm2", QColor(Qt::black));
    EXPECT_EQ(nav.frame("frmframsysmsg1")->dtxTile1->backgroundStart(), QColor(Qt::black));
    EXPECT_EQ(iniColor("TileColor", "DHForm2"), QColor(Qt::black));

    // The navigation bar's entries: the same styles as at the showing.
    choose("ZCDHColorHotButtonColor1", QColor(Qt::magenta));
    EXPECT_EQ(nav.ZCDHMain->hotColors(), NavBar::Colors(Qt::magenta, Qt::green));
    choose("ZCDHColorHitButtonColor2", QColor(Qt::cyan));
    EXPECT_EQ(nav.ZCDHMain->pressedColors(), NavBar::Colors(Qt::blue, Qt::cyan));
    choose("ZCDHColorTitleColor1", QColor(Qt::gray));
    EXPECT_EQ(nav.ZCDHMain->headerColors().first, QColor(Qt::gray));
    EXPECT_NE(defaultHeader, QColor(Qt::gray));
    EXPECT_EQ(iniColor("ZCDHColor", "HotButtonColor1"), QColor(Qt::magenta));
    EXPECT_EQ(prompts->colorDialogs, 8);

    // A new navigation window shows what is stored.
    menuBarItem(&main, MainMenuTree::path("N62"));
    auto* next = qobject_cast<TfrmGuidForm*>(main.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->ZCDHMain->hotColors(), NavBar::Colors(Qt::magenta, Qt::green));
    EXPECT_EQ(next->frame("frmFramXT1")->dtxTile1->item("NXTUser")->gradientStart(), QColor(0x12, 0x34, 0x56));

    // Collapsed by default: asked, stored, and honoured at the next showing.
    prompts->answer(prompt::Answer::Yes);
    colourEntry(nav, "ZCDHColorZCDHForm");
    EXPECT_TRUE(nav.ZCDHMain->collapsed());
    EXPECT_EQ(prompts->messages.last().text, "是否确定默认最小化左侧菜单导航栏？");
    EXPECT_EQ(prompts->messages.last().title, "询问");
    menuBarItem(&main, MainMenuTree::path("N62"));
    auto* third = qobject_cast<TfrmGuidForm*>(main.mdiArea()->activeSubWindow()->widget());
    EXPECT_TRUE(third->ZCDHMain->collapsed());
    prompts->answer(prompt::Answer::No);
    colourEntry(nav, "MainFormMainShowFlag");
    EXPECT_EQ(IniFile(folder.filePath("ConfigServer.ini")).readString("MainForm", "MainShowFlag"), "False");
    EXPECT_EQ(prompts->messages.last().text, "是否确定打开软件默认组合窗体界面？");
}

TEST_F(NavTest, PicturesAreFoundWithoutCaseAndLoadedOneByOne)
{
    const QString images = ownImages();
    // Names in another case; one hot picture missing; the banner renamed.
    QFile::rename(images + "/QQ.png", images + "/qq.PNG");
    QFile::remove(images + "/Help1.png");
    QFile::rename(images + "/MainTop.jpg", images + "/maintop.JPG");
    // Icons: loaded in file-name order; one that does not load and one of
    // another height take no place.
    QDir(images + "/Dico").removeRecursively();
    QDir().mkpath(images + "/dico");
    solid(24, 24, Qt::red).save(images + "/dico/b.png");
    solid(24, 24, Qt::green).save(images + "/dico/a.png");
    solid(32, 32, Qt::blue).save(images + "/dico/c.png");
    QFile bad(images + "/dico/0bad.png");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    writeIni("Links", "WebSite", "https://www.example.com/");
    writeIni("Links", "ForumUrl", "");

    UrlCatcher urls;
    TfrmMain main;
    showAsTheProgramDoes(main);
    TfrmGuidForm& nav = *frmGuidForm;
    EXPECT_FALSE(nav.imgQQ->picture().isNull());
    EXPECT_FALSE(nav.imgHelp->picture().isNull());
    EXPECT_TRUE(nav.imgHelp->hotPicture().isNull());
    EXPECT_FALSE(nav.imgYS->hotPicture().isNull()); // after the missing one
    EXPECT_EQ(nav.banner().size(), QSize(1030, 72));
    ASSERT_EQ(nav.navBarImages().size(), 2);
    EXPECT_EQ(nav.navBarImages()[0].pixmap(24).toImage().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(nav.navBarImages()[1].pixmap(24).toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(nav.ZCDHMain->groupIcon(1).pixmap(24).toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(nav.ZCDHMain->groupIcon(2).isNull());
    EXPECT_EQ(nav.actionImages().size(), 3);

    // The web buttons show with their links; help clicks the help item.
    EXPECT_TRUE(nav.imgGS->isVisibleTo(&nav));
    EXPECT_FALSE(nav.imgLT->isVisibleTo(&nav));
    EXPECT_FALSE(nav.imgQQ->isVisibleTo(&nav));
    click(nav.imgGS);
    click(nav.imgHelp);
    ASSERT_EQ(urls.urls.size(), 2);
    EXPECT_EQ(urls.urls[0], QUrl("https://www.example.com/"));
    EXPECT_EQ(urls.urls[1], QUrl::fromLocalFile(folder.filePath("Help/index.html")));
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(NavTest, ChangingTheBannerPicture)
{
    const QString images = ownImages();
    TfrmMain main;
    showAsTheProgramDoes(main);
    TfrmGuidForm& nav = *frmGuidForm;
    // A copy that fails says so and keeps the banner.
    prompts->files(folder.filePath("no-such-picture.png"));
    contextMenu(nav.suiImagePanel1, "N1");
    EXPECT_EQ(prompts->texts(), QStringList{"更换图片失败！"});
    EXPECT_EQ(nav.banner().size(), QSize(1030, 72));
    // A chosen picture replaces the file and shows at once.
    const QString chosen = folder.filePath("new-banner.png");
    solid(400, 50, Qt::darkGreen).save(chosen);
    prompts->clear();
    prompts->files(chosen);
    contextMenu(nav.suiImagePanel1, "N1");
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(nav.banner().size(), QSize(400, 50));
    EXPECT_EQ(QImage(images + "/MainTop.jpg").size(), QSize(400, 50));
    // Cancelled: the current file is read again.
    prompts->files("");
    contextMenu(nav.suiImagePanel1, "N1");
    EXPECT_EQ(nav.banner().size(), QSize(400, 50));
}

// ---- tile frames ---------------------------------------------------------------------

TEST_F(NavTest, TilesFollowTheirItems)
{
    TfrmMain main;
    showAsTheProgramDoes(main);
    main.menuAction("N90")->setVisible(false);
    struct Case {
        const char* name;
        const char* frame;
        const char* tile;
        bool shown;
        const char* text;   // of a shown tile
        const char* opens;  // the window a click opens; "detail": a sub-frame; "": nothing
    } cases[] = {
        {"command with its item", "TfrmFramJH", "NJHExpense", true, "采购费用单", "frmJHExpense"},
        {"command of a hidden item", "TfrmframJHReport", "N90", false, nullptr, ""},
        {"its own item counts, not the parent's", "TfrmFramPOSInfo", "NQTShop", true, "零售店资料", "frmShopInfo"},
        {"heading", "TfrmFramSysMsg", "acJBJXC", true, "进销存", ""},
        {"group tile with its item", "TfrmFramSysMsg", "NJH", true, "采购管理", "detail"},
        {"group tile without item", "TfrmFramSysMsg", "Nwl", false, nullptr, ""},
        {"group tile of a sub-menu the account set turns off", "TfrmframFZGJ", "NFZOA", false, nullptr, ""},
        {"group tile of the production plans", "TfrmFramSC", "NSCMain", true, "生产计划", "detail"},
        {"desk front desk off", "TfrmFramSysMsg", "nqt", false, nullptr, ""},
        {"a name no item has: N148l", "TfrmframCWReport", "N148l", false, nullptr, ""},
        {"a name no item has: NJBBrand", "TfrmframType", "NJBBrand", false, nullptr, ""},
        {"the brand item in the other data", "TfrmframOrtherBase", "N30", true, "品牌资料", "frmBrandInfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmRootFram frame(c.frame, "frmTest1");
        frame.resize(1030, 640);
        frame.show();
        settle(20);
        TileItem* t = frame.dtxTile1->item(c.tile);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(!t->isHidden(), c.shown);
        EXPECT_FALSE(t->picture().isNull());
        if (!c.shown)
            continue; // out of reach
        EXPECT_EQ(t->text(), c.text);
        const QStringList before = children(main);
        click(t);
        if (QByteArray(c.opens) == "detail") {
            ASSERT_NE(t->detailControl(), nullptr);
            EXPECT_EQ(t->detailControl()->objectName(), QString(c.tile) + "DetailControl");
            EXPECT_EQ(frame.dtxTile1->openedItem(), t);
        } else if (*c.opens) {
            EXPECT_TRUE(children(main).contains(c.opens)) << children(main).join(",").toStdString();
        } else {
            EXPECT_EQ(children(main), before);
            EXPECT_EQ(t->detailControl(), nullptr);
        }
    }
}

// A tile whose item the main window did not make stays hidden: the cost
// recalculation is a window of the Chinese build only, so the English
// build's system frame hides its tile and shows the rest.
TEST_F(NavTest, TilesOfItemsTheBuildLacksAreHidden)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english);
        Build::setEnglish(english);
        TfrmMain main;
        showAsTheProgramDoes(main);
        ASSERT_EQ(main.menuAction("N35") != nullptr, !english);
        TfrmRootFram frame("TfrmFramXT", "frmTest1");
        frame.resize(1030, 640);
        frame.show();
        settle(20);
        TileItem* recalc = frame.dtxTile1->item("N35");
        ASSERT_NE(recalc, nullptr);
        EXPECT_EQ(!recalc->isHidden(), !english);
        TileItem* rebuild = frame.dtxTile1->item("NXTClearData");
        ASSERT_NE(rebuild, nullptr);
        EXPECT_FALSE(rebuild->isHidden());
        EXPECT_EQ(rebuild->text(), english ? "System Rebuild" : "系统重建");
        if (english)
            continue;
        // In the Chinese build the tile opens its dialog, owned by the
        // application; left through its 取消.
        bool shown = false;
        onModal("frmAdjCostPrice", [&](QWidget* d) {
            shown = true;
            clickButton(d, "suiButton2");
        });
        click(recalc);
        EXPECT_TRUE(shown);
    }
}

TEST_F(NavTest, SubFramesAreMadeAtTheFirstClickAndKeptPerTile)
{
    TfrmMain main;
    showAsTheProgramDoes(main);
    TfrmGuidForm& nav = *frmGuidForm;
    menuBarItem(&main, MainMenuTree::path("l1")); // closes the desktop, opened over it
    TileControl* desk = nav.frame("frmframsysmsg1")->dtxTile1;
    TileItem* report = desk->item("NReport");
    ASSERT_FALSE(report->isHidden());
    EXPECT_EQ(report->detailControl(), nullptr);
    click(report);
    auto* centre = qobject_cast<TfrmRootFram*>(report->detailControl());
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->frameClass(), "TfrmFramReport");
    EXPECT_EQ(centre->objectName(), "NReportDetailControl");
    EXPECT_EQ(centre->parent() != nullptr, true);
    EXPECT_TRUE(centre->isVisible());
    click(desk->backButton());
    EXPECT_FALSE(centre->isVisible());
    click(report);
    EXPECT_EQ(report->detailControl(), centre);

    // Nested: the warehouse statistics below the report centre.
    TileItem* ck = centre->dtxTile1->item("NReportCK");
    click(ck);
    auto* ckFrame = qobject_cast<TfrmRootFram*>(ck->detailControl());
    ASSERT_NE(ckFrame, nullptr);
    EXPECT_EQ(ckFrame->frameClass(), "TfrmframBBCKReport");
    click(ckFrame->dtxTile1->item("N214"));
    EXPECT_TRUE(children(main).contains("frmQryCKGoodsLack"));

    // The report centre under the purchasing frame is another one.
    click(nav.ZCDHMain->header(3));
    TileItem* jhReport = nav.frame("frmFramJH1")->dtxTile1->item("NReport");
    click(jhReport);
    auto* other = qobject_cast<TfrmRootFram*>(jhReport->detailControl());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, centre);
    EXPECT_EQ(other->frameClass(), "TfrmFramReport");
    EXPECT_EQ(other->dtxTile1->item("NReportCK")->detailControl(), nullptr);
    // Only the placed frames' bottom strip of the mobile frame shows.
    EXPECT_FALSE(centre->pnlBotoom->isVisibleTo(centre));
    TfrmRootFram mobile("TfrmframSJKHD", "N38DetailControl");
    EXPECT_TRUE(mobile.pnlBotoom->isVisibleTo(&mobile));
}

TEST_F(NavTest, AMissingPictureLeavesOnlyThatTileBare)
{
    const QString images = ownImages();
    ASSERT_TRUE(QFile::remove(images + "/JBZL/5.png"));
    writeIni("TileColor", "BtLOne", "clRed");
    TfrmMain main;
    showAsTheProgramDoes(main);
    TfrmRootFram frame("TfrmFramBaseInfo", "frmTest1");
    frame.resize(1030, 640);
    frame.show();
    settle(20);
    const QList<TileItem*>& tiles = frame.dtxTile1->items();
    ASSERT_EQ(tiles.size(), 13);
    EXPECT_TRUE(tiles[5]->picture().isNull());
    EXPECT_FALSE(tiles[4]->picture().isNull());
    // The tiles after it still follow their items and take their styles.
    EXPECT_EQ(tiles[8]->objectName(), "N27");
    EXPECT_FALSE(tiles[8]->isHidden());
    EXPECT_EQ(tiles[8]->text(), "类别资料");
    EXPECT_FALSE(tiles[8]->picture().isNull());
    EXPECT_EQ(tiles[8]->gradientStart(), QColor(Qt::red));
    for (int i : {6, 10, 12})
        EXPECT_TRUE(tiles[i]->isHidden()) << tiles[i]->objectName().toStdString();
    EXPECT_FALSE(tiles[7]->isHidden()); // N28: accounts, employees and departments
    EXPECT_EQ(tiles[11]->objectName(), "NJBImport");
    EXPECT_FALSE(tiles[11]->isHidden()); // the import wizard
    EXPECT_EQ(tiles[9]->objectName(), "NJBInitStore");
    EXPECT_FALSE(tiles[9]->isHidden()); // opening stock
    EXPECT_EQ(tiles[0]->objectName(), "NJBCompany");
    EXPECT_FALSE(tiles[0]->isHidden());
    // The company dialog, owned by the main window and run to its end.
    QWidget* owner = nullptr;
    onModal("frmOrgan", [&](QWidget* w) {
        owner = w->parentWidget();
        w->close();
    });
    click(tiles[0]);
    EXPECT_EQ(owner, &main);
}
