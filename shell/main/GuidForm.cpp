/*
 * Builds the navigation window: a banner with link buttons and a colour menu, and a splitter
 * holding the navigation bar (one tree per group), a stack of tile frames and a hidden side menu
 * tree. Clicking a group brings its frame to the front and refills that group's tree from its part
 * of the main menu. Double-clicking a leaf, or clicking a command tile, clicks the main-menu item
 * of that name through frmMain. Colour and layout settings live in the ConfigServerIni file:
 * applySettings reads them when the window is shown, and chooseColor writes one and applies it at
 * once. Group 9 is hidden and ignored throughout.
 */
#include "shell/main/GuidForm.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/io/IniFile.h"
#include "platform/io/NoCasePath.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageEx.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/TileControl.h"
#include "shell/main/Frames.h"
#include "shell/main/Main.h"
#include "shell/main/MenuTree.h"
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStackedLayout>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

HV_WINDOW(TfrmGuidForm, "frmGuidForm", WindowOpenMode::NewEachTime, "", "N62");

// A QPointer, so it reads null once the window is destroyed.
QPointer<TfrmGuidForm> frmGuidForm;

namespace {

struct GroupDef {
    const char* name;
    const char* zh;
    const char* en;
    const char* frame; // brought to front by the group's click; null: none
    const char* menu;  // copied into the group's tree; "" the whole menu, null none
    const char* sheetZh;
    const char* sheetEn;
};

// The index of a row here is its group's index in the navigation bar and in suiTreeView. Row 9 has
// no frame and no menu. The sheet captions are used only in the Chinese build.
const GroupDef kGroups[TfrmGuidForm::GroupCount] = {
    {"bgSysMsg", "我的工作台", "My Desk", "frmframsysmsg1", "", "我的工作台-工作备忘录", "My Desk-Memos"},
    {"bgJB", "资料管理", "Basic Data", "frmFramBaseInfo1", "NJB", "基本资料-图形导航", "Basic Data-Navigation"},
    {"bgQT", "前台管理", "Front Desk", "frmFramPOSInfo1", "NQT", "前台管理-图形导航", "Front Desk-Navigation"},
    {"bgCK", "采购管理", "Purchase", "frmFramJH1", "NJH", "采购管理-图形导航", "Purchase-Navigation"},
    {"bgXS", "销售管理", "Sales", "frmFramXS1", "NXS", "销售管理-图形导航", "Sales-Navigation"},
    {"bgKC", "仓库管理", "Warehouse", "frmFramCK1", "NCK", "仓库管理-图形导航", "Warehouse-Navigation"},
    {"bgKH", "客户关系管理", "Client Relations", "frmFramKH1", "NKH", "客户管理-图形导航", "Clients-Navigation"},
    {"bgCW", "财务管理", "Finance", "frmFramCW1", "NCW", "财务管理-图形导航", "Finance-Navigation"},
    {"bgBB", "报表中心", "Report Center", "frmFramReport1", "NReport", "报表中心-图形导航", "Reports-Navigation"},
    {"bgWL", "网络营销", "Web Marketing", nullptr, nullptr, nullptr, nullptr},
    {"bgYD", "移动互联网办公", "Mobile Office", "frmframyd1", "NMobile", "移动互联网办公-图形导航",
     "Mobile Office-Navigation"},
    {"bgXT", "系统管理", "System", "frmFramXT1", "NXT", "系统管理-图形导航", "System-Navigation"},
    {"bgFZ", "辅助工具", "Tools", "frmframFZGJ1", "NFZ", "辅助功能-图形导航", "Tools-Navigation"},
};

// The frames placed in the window, bottom of the stack first.
const char* const kFrames[][2] = {
    {"frmFramBaseInfo1", "TfrmFramBaseInfo"}, {"frmFramPOSInfo1", "TfrmFramPOSInfo"},
    {"frmFramJH1", "TfrmFramJH"},             {"frmFramXS1", "TfrmFramXS"},
    {"frmFramCK1", "TfrmFramCK"},             {"frmFramSC1", "TfrmFramSC"},
    {"frmFramKH1", "TfrmFramKH"},             {"frmFramCW1", "TfrmFramCW"},
    {"frmFramReport1", "TfrmFramReport"},     {"frmFramXT1", "TfrmFramXT"},
    {"frmframsysmsg1", "TfrmFramSysMsg"},     {"frmframyd1", "TfrmframYD"},
    {"frmframWL1", "TfrmframWL"},             {"frmframFZGJ1", "TfrmframFZGJ"},
};

// Tells chooseColor which part to refresh after a colour has been saved.
enum Effect { DeskTiles, PageColor, NavHeader, NavBackground, NavPressed, NavHot };

// A banner: its picture stretched over it.
class BannerPanel : public QWidget {
public:
    explicit BannerPanel(QWidget* parent) : QWidget(parent) {}
    QPixmap picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Without a picture the banner is filled with a flat blue.
        if (picture.isNull())
            p.fillRect(rect(), QColor(0x1f, 0x5f, 0xa8));
        else
            p.drawPixmap(rect(), picture);
    }
};

// The logo at the banner's left, drawn rather than shipped.
QPixmap drawLogo()
{
    // 353 by 72 pixels, the fixed width of the logo label and the fixed height of the banner.
    QPixmap pm(353, 72);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 255, 255, 230));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(14, 12, 48, 48), 10, 10);
    QFont f;
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1f, 0x5f, 0xa8));
    p.drawText(QRectF(14, 12, 48, 48), Qt::AlignCenter, QStringLiteral("K"));
    f.setPixelSize(24);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(74, 8, 275, 56), Qt::AlignVCenter | Qt::AlignLeft, tx("Korvu商务管理软件", "Korvu Management"));
    return pm;
}

QPixmap imageFile(const QString& name)
{
    const QString path = RunTimeFile(QStringLiteral("Image/") + name);
    // An empty path from RunTimeFile gives a null pixmap, so a missing file leaves its slot blank
    // rather than failing.
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

// The menu a group copies: the whole main menu, or one of its sub-menus.
QWidget* groupMenu(const GroupDef& g)
{
    // With no main window or no menu name the group's tree keeps only its root. An empty name
    // copies the whole main menu; a missing action, or one without a sub-menu, gives null.
    if (!g.menu || !frmMain)
        return nullptr;
    if (!*g.menu)
        return frmMain->suiMainMenu1;
    QAction* a = frmMain->menuAction(QString::fromLatin1(g.menu));
    return a ? a->menu() : nullptr;
}

} // namespace

TfrmGuidForm::TfrmGuidForm(QWidget* parent) : TfrmRootMDI(parent, QStringLiteral("frmGuidForm"))
{
    setWindowTitle(tx("导航窗体", "Navigation"));
    m_keyPreview = false; // Enter, Esc and the arrows have no meaning here
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);

    buildBanner();

    Splitter2 = Named<QSplitter>(suiForm1, "Splitter2");
    Splitter2->setHandleWidth(3);
    Splitter2->setStyleSheet(QStringLiteral("QSplitter::handle { background: #87ceeb; }"));
    m_body->addWidget(Splitter2, 1);

    ZCDHMain = Named<NavBar>(Splitter2, "ZCDHMain");
    ZCDHMain->setExpandedWidth(177);
    // The trees are named suiTreeView1 to suiTreeView13, one per kGroups row and in the same
    // order, so a group index picks both its tree and its row.
    for (int i = 0; i < GroupCount; ++i) {
        const GroupDef& g = kGroups[i];
        auto* tree = new QTreeWidget;
        tree->setObjectName(QStringLiteral("suiTreeView%1").arg(i + 1));
        tree->setHeaderHidden(true);
        suiTreeView[i] = tree;
        resetTree(tree);
        ZCDHMain->addGroup(QString::fromLatin1(g.name), tx(g.zh, g.en), tree, i != 0);
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, tree] { Guarded([&] { TreeDblClick(tree); }); });
        // Collapsing a node sets both its icon and its selected-image value back to the closed
        // folder.
        connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* n) {
            setNodeImage(n, 0);
            n->setData(0, NodeSelectedImage, 0);
        });
    }
    ZCDHMain->setGroupVisible(9, false);
    connect(ZCDHMain, &NavBar::groupClicked, this, [this](int i) { Guarded([&] { GroupClick(i); }); });
    connect(ZCDHMain->collapseButton(), &QToolButton::clicked, this, [this] {
        // While the bar reads collapsed, its current width is used, otherwise 177. The difference
        // is moved to the middle pane so the total stays the same: with sizes {177, 853, 0} and a
        // collapsed width of 40, the result is {40, 990, 0}.
        const int w = ZCDHMain->collapsed() ? ZCDHMain->width() : 177;
        QList<int> sizes = Splitter2->sizes();
        if (sizes.size() == 3) {
            sizes[1] += sizes[0] - w;
            sizes[0] = w;
            Splitter2->setSizes(sizes);
        }
    });

    MainForm = Named<QTabWidget>(Splitter2, "MainForm");
    // The single tab's bar is hidden; its text still serves as the sheet's caption, set by
    // GroupClick and FormShow.
    MainForm->tabBar()->hide();
    MainForm->setDocumentMode(true);
    TabSheet1 = Named<QWidget>(MainForm, "TabSheet1");
    MainForm->addTab(TabSheet1, QString());
    auto* sheetLay = new QVBoxLayout(TabSheet1);
    sheetLay->setContentsMargins(0, 0, 0, 0);
    Panel3 = Named<QWidget>(TabSheet1, "Panel3");
    sheetLay->addWidget(Panel3);
    m_stack = new QStackedLayout(Panel3);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // Frames are added in kFrames order, so the last one starts in front until FormShow brings the
    // desk frame forward.
    for (const auto& f : kFrames) {
        auto* frame = new TfrmRootFram(QString::fromLatin1(f[1]), QString::fromLatin1(f[0]), Panel3);
        frames << frame;
        m_stack->addWidget(frame);
    }
    m_stack->setCurrentWidget(frames.last());

    suiSideChannel1 = Named<QWidget>(Splitter2, "suiSideChannel1");
    auto* side = new QVBoxLayout(suiSideChannel1);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(new QLabel(tx("导航菜单", "Navigation Menu"), suiSideChannel1));
    suiMunuTree = Named<QTreeWidget>(suiSideChannel1, "suiMunuTree");
    suiMunuTree->setHeaderHidden(true);
    side->addWidget(suiMunuTree);
    resetTree(suiMunuTree);
    suiSideChannel1->setFixedWidth(200);
    // The side menu starts hidden and has a width of 0 in the splitter sizes below.
    suiSideChannel1->hide();
    connect(suiMunuTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* n) {
        setNodeImage(n, 0);
        n->setData(0, NodeSelectedImage, 0);
    });
    connect(suiMunuTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) {
        setNodeImage(n, 1);
        n->setData(0, NodeSelectedImage, 1);
    });
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({177, 853, 0});

    buildColorMenu();
}

void TfrmGuidForm::buildBanner()
{
    auto* banner = new BannerPanel(suiForm1);
    suiImagePanel1 = banner;
    suiImagePanel1->setObjectName(QStringLiteral("suiImagePanel1"));
    suiImagePanel1->setFixedHeight(72);
    m_body->addWidget(suiImagePanel1);
    auto* lay = new QHBoxLayout(suiImagePanel1);
    lay->setContentsMargins(0, 0, 8, 0);
    lay->setSpacing(4);
    auto* logo = Named<QLabel>(suiImagePanel1, "Image2");
    logo->setPixmap(drawLogo());
    logo->setFixedWidth(353);
    Image2 = logo;
    lay->addWidget(logo, 0, Qt::AlignVCenter);
    lay->addStretch(1);
    // Each banner button is 90 by 30 pixels, scales its picture keeping proportions, and sits at
    // the top of the banner.
    auto button = [&](const char* name) {
        auto* b = Named<TImageEx>(suiImagePanel1, name);
        b->setFixedSize(90, 30);
        b->setStretch(true);
        b->setProportional(true);
        b->setCenter(true);
        lay->addWidget(b, 0, Qt::AlignTop);
        return b;
    };
    imgGS = button("imgGS");
    imgQQ = button("imgQQ");
    imgHelp = button("imgHelp");
    imgLT = button("imgLT");
    imgYS = button("imgYS");
    // fromUserInput also accepts an address without a scheme; with no link set, a click does
    // nothing.
    auto open = [](const char* key) {
        const QString url = NavLink(key);
        if (!url.isEmpty())
            QDesktopServices::openUrl(QUrl::fromUserInput(url));
    };
    connect(imgGS, &TImageEx::clicked, this, [open] { Guarded([&] { open("WebSite"); }); });
    connect(imgLT, &TImageEx::clicked, this, [open] { Guarded([&] { open("ForumUrl"); }); });
    connect(imgQQ, &TImageEx::clicked, this, [open] { Guarded([&] { open("SupportUrl"); }); });
    connect(imgHelp, &TImageEx::clicked, this,
            [] { Guarded([] { ClickMainMenuItem(QStringLiteral("NHelpDocunment")); }); });
    // The colour menu opens at the point the button reports when pressed.
    connect(imgYS, &TImageEx::pressed, this, [this](const QPoint& at) { pmColor->popup(at); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* change = PopupMenu1->addAction(tx("更换图片", "Change Picture"));
    change->setObjectName(QStringLiteral("N1"));
    connect(change, &QAction::triggered, this, [this] { GuardedAction([&] { ChangeBanner(); }); });
    // The point the menu request reports is in panel coordinates, so it is mapped to global before
    // the popup.
    suiImagePanel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(suiImagePanel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(suiImagePanel1->mapToGlobal(at)); });
}

void TfrmGuidForm::buildColorMenu()
{
    pmColor = new QMenu(this);
    pmColor->setObjectName(QStringLiteral("pmColor"));
    // The action's object name is the section followed by the key. section and key are captured as
    // pointers, which is sound only because every caller passes a string literal.
    auto entry = [this](QMenu* menu, const QString& caption, const char* section, const char* key, int effect) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(section) + QString::fromLatin1(key));
        connect(a, &QAction::triggered, this, [this, section, key, effect] {
            Guarded([&] { chooseColor(section, key, effect); });
        });
    };
    entry(pmColor, tx("小按钮背景色", "Small Tile Background"), "TileColor", "BtOne", DeskTiles);
    entry(pmColor, tx("小按钮渐变开始颜色", "Small Tile Gradient Start"), "TileColor", "BtTwo", DeskTiles);
    entry(pmColor, tx("小按钮渐变结束颜色", "Small Tile Gradient End"), "TileColor", "BtThree", DeskTiles);
    entry(pmColor, tx("大按钮背景色", "Large Tile Background"), "TileColor", "BtLOne", DeskTiles);
    entry(pmColor, tx("大按钮渐变开始颜色", "Large Tile Gradient Start"), "TileColor", "BtLTwo", DeskTiles);
    entry(pmColor, tx("大按钮渐变结束颜色", "Large Tile Gradient End"), "TileColor", "BtLThree", DeskTiles);
    entry(pmColor, tx("按钮字体颜色", "Tile Text Colour"), "TileColor", "BtFont", DeskTiles);
    entry(pmColor, tx("导航窗体背景颜色", "Navigation Window Background"), "TileColor", "MainForm", PageColor);
    entry(pmColor, tx("导航图背景色", "Navigation Focus Colour"), "TileColor", "DHForm1", DeskTiles);
    entry(pmColor, tx("导航图渐变开始颜色", "Navigation Gradient Start"), "TileColor", "DHForm2", DeskTiles);
    entry(pmColor, tx("导航图渐变结束颜色", "Navigation Gradient End"), "TileColor", "DHForm3", DeskTiles);

    QMenu* bar = pmColor->addMenu(tx("左侧导航栏颜色设置", "Navigation Bar Colours"));
    struct Pair {
        const char* zh;
        const char* en;
        const char* key1;
        const char* key2;
        Effect effect;
    } pairs[] = {{"Title颜色设置", "Title Colours", "TitleColor1", "TitleColor2", NavHeader},
                 {"Button背景颜色设置", "Button Background Colours", "ButtonColor1", "ButtonColor2", NavBackground},
                 {"HitButton颜色设置", "HitButton Colours", "HitButtonColor1", "HitButtonColor2", NavPressed},
                 {"HotButton颜色设置", "HotButton Colours", "HotButtonColor1", "HotButtonColor2", NavHot}};
    for (const Pair& p : pairs) {
        QMenu* sub = bar->addMenu(tx(p.zh, p.en));
        // Each bar colour pair is stored under ZCDHColor, and its end key finishes in '2', which
        // chooseColor uses to pick the second colour.
        entry(sub, tx("渐变开始颜色", "Gradient Start"), "ZCDHColor", p.key1, p.effect);
        entry(sub, tx("渐变结束颜色", "Gradient End"), "ZCDHColor", p.key2, p.effect);
    }

    QAction* collapse = pmColor->addAction(tx("左侧导航栏默认最小化", "Navigation Bar Minimized by Default"));
    collapse->setObjectName(QStringLiteral("ZCDHColorZCDHForm"));
    connect(collapse, &QAction::triggered, this, [this] {
        Guarded([&] {
            const bool yes = prompt::yesNo(tx("询问", "Hint"),
                                           tx("是否确定默认最小化左侧菜单导航栏？",
                                              "Are you sure you minimize default menu on the left navigation bar?"));
            // The bar collapses or expands only when the setting was written.
            if (IniFile(ConfigServerIni()).writeString(QStringLiteral("ZCDHColor"), QStringLiteral("ZCDHForm"),
                                                  yes ? QStringLiteral("True") : QStringLiteral("False")))
                ZCDHMain->setCollapsed(yes);
        });
    });
    QAction* combine = pmColor->addAction(tx("窗体是否默认自动组合？", "Combine Windows by Default?"));
    combine->setObjectName(QStringLiteral("MainFormMainShowFlag"));
    connect(combine, &QAction::triggered, this, [] {
        Guarded([] {
            const bool yes = prompt::yesNo(tx("询问", "Hint"),
                                           tx("是否确定打开软件默认组合窗体界面？",
                                              "Are you sure you open the software in combination form interface default？"));
            // Only stored here; nothing in this window changes.
            IniFile(ConfigServerIni()).writeString(QStringLiteral("MainForm"), QStringLiteral("MainShowFlag"),
                                              yes ? QStringLiteral("True") : QStringLiteral("False"));
        });
    });
    QAction* buttons = pmColor->addAction(tx("广告栏按钮图替换", "Reload Banner Buttons"));
    buttons->setObjectName(QStringLiteral("ReloadPictures"));
    connect(buttons, &QAction::triggered, this, [this] { GuardedAction([&] { LoadPictures(); }); });
    QAction* banner = pmColor->addAction(tx("广告栏图片替换", "Replace Banner Picture"));
    banner->setObjectName(QStringLiteral("ReplaceBanner"));
    // Hidden, so the banner's context menu is the visible way to reach ChangeBanner.
    banner->setVisible(false);
    connect(banner, &QAction::triggered, this, [this] { GuardedAction([&] { ChangeBanner(); }); });
}

// Searches by object name; null when no frame has that name.
TfrmRootFram* TfrmGuidForm::frame(const QString& name) const
{
    for (TfrmRootFram* f : frames)
        if (f->objectName() == name)
            return f;
    return nullptr;
}

TfrmRootFram* TfrmGuidForm::frontFrame() const { return qobject_cast<TfrmRootFram*>(m_stack->currentWidget()); }

void TfrmGuidForm::setFrontFrame(TfrmRootFram* f)
{
    // A null frame is ignored, so a group without a frame, or with a name not in kFrames, leaves
    // the current frame in front.
    if (f)
        m_stack->setCurrentWidget(f);
}

// The tile's object name is the name of the main-menu item it stands for.
void TfrmGuidForm::Myclick(TileItem* Sender) { ClickMainMenuItem(Sender->objectName()); }

void TfrmGuidForm::ClickMainMenuItem(const QString& Name)
{
    if (frmMain)
        frmMain->ClickMainMenuItem(Name);
}

// Each rebuild starts from a single root with the closed-folder icon; the root is returned so the
// menu can be filled below it.
QTreeWidgetItem* TfrmGuidForm::resetTree(QTreeWidget* tree)
{
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList{tx("菜单树", "Memu Tree")});
    root->setData(0, NodeSelectedImage, 0);
    setNodeImage(root, 0);
    return root;
}

void TfrmGuidForm::fillTree(QTreeWidget* tree, QWidget* menu)
{
    QTreeWidgetItem* root = resetTree(tree);
    if (menu)
        FillMenuTree(menu, root);
    // Every node below the root gets the icon its NodeImage value names; a node without that value
    // reads 0, the closed folder.
    std::function<void(QTreeWidgetItem*)> decorate = [&](QTreeWidgetItem* n) {
        for (int i = 0; i < n->childCount(); ++i) {
            setNodeImage(n->child(i), n->child(i)->data(0, NodeImage).toInt());
            decorate(n->child(i));
        }
    };
    decorate(root);
    root->setExpanded(true);
}

void TfrmGuidForm::setNodeImage(QTreeWidgetItem* node, int index)
{
    node->setData(0, NodeImage, index);
    // The three standard icons are built once, on first use, from the current style.
    if (m_treeImages.isEmpty())
        for (QStyle::StandardPixmap p : {QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon, QStyle::SP_FileIcon})
            m_treeImages << style()->standardIcon(p);
    // The index is clamped to 0..2 (closed folder, open folder, file), so 5 shows the file icon.
    node->setIcon(0, m_treeImages[qBound(0, index, 2)]);
}

void TfrmGuidForm::GroupClick(int index)
{
    // Out-of-range indexes and group 9 do nothing.
    if (index < 0 || index >= GroupCount || index == 9)
        return;
    const GroupDef& g = kGroups[index];
    setFrontFrame(frame(QString::fromLatin1(g.frame)));
    // The tree is refilled on every click, so it follows the menu as it is at that moment.
    fillTree(suiTreeView[index], groupMenu(g));
    // In the English build the caption set by FormShow stays.
    if (!Build::english())
        MainForm->setTabText(0, QString::fromUtf8(g.sheetZh));
}

void TfrmGuidForm::TreeDblClick(QTreeWidget* tree)
{
    QTreeWidgetItem* node = tree->currentItem();
    // Only leaves act; a node with children just expands or collapses.
    if (!node || node->childCount() > 0)
        return;
    node->setData(0, NodeSelectedImage, 2);
    const QString name = node->data(0, NodeName).toString();
    // A node without a stored menu name marks itself selected but clicks nothing.
    if (!name.isEmpty())
        ClickMainMenuItem(name);
}

void TfrmGuidForm::keyPressEvent(QKeyEvent* e)
{
    // Esc does not close the navigation window.
    if (e->key() == Qt::Key_Escape) {
        // Returning before the base handler keeps TfrmRootMDI's Esc handling from running; the
        // ignored event goes on to the parent widget.
        e->ignore();
        return;
    }
    TfrmRootMDI::keyPressEvent(e);
}

void TfrmGuidForm::FormShow()
{
    if (frmMain) {
        // The trees are filled before the base FormShow, from the main menu as it stands now.
        fillTree(suiMunuTree, frmMain->suiMainMenu1);
        fillTree(suiTreeView[0], frmMain->suiMainMenu1);
    }
    MainForm->setTabText(0, tx("我的工作台", "My Desk"));
    TfrmRootMDI::FormShow();
    // The desk frame is brought to the front on every show, replacing the stack's initial last
    // frame.
    setFrontFrame(frame(QStringLiteral("frmframsysmsg1")));
    LoadPictures();

    // Icons in file-name order; one that does not load is passed over.
    auto icons = [](const QString& folder) {
        // Looked up without regard to case; a missing folder gives an empty list.
        const QString dir = FindNoCase(ProgramFolder(), folder);
        QStringList files;
        if (!dir.isEmpty())
            for (const QString& f : QDir(dir).entryList(QDir::Files, QDir::Name))
                files << dir + QLatin1Char('/') + f;
        return files;
    };
    // Both lists are cleared first, so showing the window again does not add the icons twice.
    m_navImages.clear();
    for (const QString& f : icons(QStringLiteral("Image/Dico")))
        AddNavBarIcon(f);
    m_actionImages.clear();
    for (const QString& f : icons(QStringLiteral("Image/DTico")))
        AddActionIcon(f);
    // Runs last, so the group visibility and bar colours read from the settings are the ones that
    // stay.
    applySettings();
}

void TfrmGuidForm::LoadPictures()
{
    // Each picture on its own: one that is missing leaves its button empty.
    struct Button {
        TImageEx* image;
        const char* file;
        const char* hot;
        const char* link; // the button shows only with its link set
    } buttons[] = {{imgGS, "NET.png", "NET1.png", "WebSite"},
                   {imgLT, "bbs.png", "bbs1.png", "ForumUrl"},
                   {imgQQ, "QQ.png", "QQ1.png", "SupportUrl"},
                   {imgHelp, "Help.png", "Help1.png", nullptr},
                   {imgYS, "Color.png", "Color1.png", nullptr}};
    for (const Button& b : buttons) {
        b.image->setPicture(imageFile(QString::fromLatin1(b.file)));
        b.image->setHotPicture(imageFile(QString::fromLatin1(b.hot)));
        // A link button shows only when its address is set; Help and Color have no link and always
        // show.
        b.image->setVisible(!b.link || !NavLink(b.link).isEmpty());
    }
    m_banner = imageFile(QStringLiteral("MainTop.jpg"));
    // A null banner picture makes the panel paint its flat blue fill.
    static_cast<BannerPanel*>(suiImagePanel1)->picture = m_banner;
    suiImagePanel1->update();
}

void TfrmGuidForm::ChangeBanner()
{
    const QString chosen = prompt::openFile(tx("打开", "Open"), ProgramFolder(),
                                            tx("图片文件 (*.jpg *.jpeg *.png *.bmp)", "Pictures (*.jpg *.jpeg *.png *.bmp)"));
    if (!chosen.isEmpty()) {
        // The user's own copy where the program folder is closed to him.
        const QString folder = WritableFolder();
        // Both the Image folder and MainTop.jpg are found without regard to case, so an existing
        // file is replaced rather than a second one added beside it.
        QString images = FindNoCase(folder, QStringLiteral("Image"));
        if (images.isEmpty()) {
            images = folder + QStringLiteral("/Image");
            QDir().mkpath(images);
        }
        QString target = FindNoCase(images, QStringLiteral("MainTop.jpg"));
        if (target.isEmpty())
            target = images + QStringLiteral("/MainTop.jpg");
        // canonicalFilePath is empty for a file that does not exist, so a missing target never
        // counts as the chosen file.
        const bool same = QFileInfo(chosen).canonicalFilePath() == QFileInfo(target).canonicalFilePath();
        if (!same) {
            const QString backup = target + QStringLiteral(".old");
            // Any old backup is removed first, because QFile::rename fails when the destination
            // exists. The target is moved aside because QFile::copy does not overwrite.
            QFile::remove(backup);
            const bool hadOld = QFile::exists(target) && QFile::rename(target, backup);
            if (QFile::copy(chosen, target)) {
                QFile::remove(backup);
            } else {
                // On a failed copy the previous picture is moved back before the error is shown.
                if (hadOld)
                    QFile::rename(backup, target);
                ShowErrorMsg(tx("更换图片失败！", "Failed to change the picture!"));
            }
        }
    }
    // The banner is reloaded after any outcome, a cancelled dialog included.
    m_banner = imageFile(QStringLiteral("MainTop.jpg"));
    static_cast<BannerPanel*>(suiImagePanel1)->picture = m_banner;
    suiImagePanel1->update();
}

void TfrmGuidForm::AddNavBarIcon(const QString& FileName)
{
    const QPixmap pm(FileName);
    // Files that fail to load, or whose height is not NavBar::IconSize, are skipped.
    if (pm.isNull() || pm.height() != NavBar::IconSize)
        return;
    m_navImages << QIcon(pm);
    const int index = m_navImages.size() - 1;
    // The nth accepted icon goes to group n, so a skipped file moves every later icon up one
    // group. Icons beyond the group count are only kept in the list.
    if (index < ZCDHMain->groupCount())
        ZCDHMain->setGroupIcon(index, m_navImages.last());
}

void TfrmGuidForm::AddActionIcon(const QString& FileName)
{
    const QPixmap pm(FileName);
    if (!pm.isNull() && pm.height() == NavBar::IconSize)
        m_actionImages << QIcon(pm);
}

void TfrmGuidForm::applySettings()
{
    IniFile ini(ConfigServerIni());
    auto text = [&](const char* section, const char* key) {
        return ini.readString(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    const QString page = text("TileColor", "MainForm");
    // The page colour falls back to white.
    Panel3->setStyleSheet(QStringLiteral("#Panel3 { background: %1; }")
                              .arg(StringToColor(page, Qt::white).name()));
    Panel3->setAttribute(Qt::WA_StyledBackground);
    // Only the exact text "True", which is what the collapse menu writes, collapses the bar.
    ZCDHMain->setCollapsed(text("ZCDHColor", "ZCDHForm") == QLatin1String("True"));

    // A group whose menu is hidden or absent is hidden; the desk always shows.
    for (int i = 1; i < GroupCount; ++i) {
        if (i == 9)
            continue;
        QAction* a = frmMain ? frmMain->menuAction(QString::fromLatin1(kGroups[i].menu)) : nullptr;
        ZCDHMain->setGroupVisible(i, a && a->isVisible());
    }

    // Each half is replaced only when its key is set; c is a copy, so the bar's colours change
    // only through the setter.
    auto pair = [&](const char* k1, const char* k2, NavBar::Colors c) {
        const QString a = text("ZCDHColor", k1), b = text("ZCDHColor", k2);
        if (!a.isEmpty())
            c.first = StringToColor(a, c.first);
        if (!b.isEmpty())
            c.second = StringToColor(b, c.second);
        return c;
    };
    ZCDHMain->setHeaderColors(pair("TitleColor1", "TitleColor2", ZCDHMain->headerColors()));
    ZCDHMain->setBackgroundColors(pair("ButtonColor1", "ButtonColor2", ZCDHMain->backgroundColors()));
    ZCDHMain->setHotColors(pair("HotButtonColor1", "HotButtonColor2", ZCDHMain->hotColors()));
    ZCDHMain->setPressedColors(pair("HitButtonColor1", "HitButtonColor2", ZCDHMain->pressedColors()));
}

void TfrmGuidForm::chooseColor(const char* section, const char* key, int effect)
{
    const QString sec = QString::fromLatin1(section);
    const QString k = QString::fromLatin1(key);
    IniFile ini(ConfigServerIni());
    // An empty or unparsed stored value opens the dialog on white.
    const QColor current = StringToColor(ini.readString(sec, k), Qt::white);
    const std::optional<QColor> chosen = prompt::color(current);
    if (!chosen)
        return; // cancelled: nothing changes
    // A failed write returns before anything is applied, so the screen never shows a colour the
    // file lacks.
    if (!ini.writeString(sec, k, ColorToString(*chosen)))
        return;
    // Only the bar keys end in a digit: with HotButtonColor2 and NavHot, the second of the hot
    // colours is replaced. Tile keys such as BtTwo never match, but their effect ignores this flag
    // anyway.
    const bool second = k.endsWith(QLatin1Char('2'));
    auto with = [&](NavBar::Colors c) {
        (second ? c.second : c.first) = *chosen;
        return c;
    };
    switch (effect) {
    // Rereads every TileColor setting and restyles the desk tiles.
    case DeskTiles: restyleDesk(); break;
    case PageColor:
        Panel3->setStyleSheet(QStringLiteral("#Panel3 { background: %1; }").arg(chosen->name()));
        break;
    case NavHeader: ZCDHMain->setHeaderColors(with(ZCDHMain->headerColors())); break;
    case NavBackground: ZCDHMain->setBackgroundColors(with(ZCDHMain->backgroundColors())); break;
    case NavPressed: ZCDHMain->setPressedColors(with(ZCDHMain->pressedColors())); break;
    case NavHot: ZCDHMain->setHotColors(with(ZCDHMain->hotColors())); break;
    }
}

void TfrmGuidForm::restyleDesk()
{
    // Other frames take the new colours when they are next made.
    if (TfrmRootFram* desk = frame(QStringLiteral("frmframsysmsg1")))
        InitTileControl(QStringLiteral("ZDH"), desk->dtxTile1);
}
