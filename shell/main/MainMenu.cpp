// The main window's menu built from the menu tree and the window catalogue,
// its own commands, and the MDI windows: tabbed view, window actions,
// navigation window and desktop.
#include "core/data/PubUtils.h"
#include "core/windows/RootFamily.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/io/IniFile.h"
#include "platform/io/NoCasePath.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "shell/main/Frames.h"
#include "shell/main/GuidForm.h"
#include "shell/main/Main.h"
#include "shell/main/MenuTree.h"
#include <QAction>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <QToolButton>
#include <QUrl>

// Set by OpenNavigationAndDesk to the desktop window that WindowCatalogue::open returned. Being a
// QPointer, it reads null once that widget is destroyed, so any user must test it before use.
QPointer<QWidget> frmMainDock;

namespace {

// The main window's own commands: the window they need registered ("" none).
struct OwnCommand {
    // Matched against a menu entry's name with qstrcmp, so the case must agree exactly with the
    // tree's row.
    const char* name;
    // Names a window that WindowCatalogue::find must know before the command is offered. A command
    // whose window is not registered is left out of the menu.
    const char* needs;
    void (TfrmMain::*run)();
};

// Searches the executable path for each calculator in the listed order and returns the first full
// path found, or an empty string when none is installed. ShowOwnCommands hides item N55 on empty.
// runMenuItem repeats the search on each click, so a calculator removed meanwhile starts nothing.
QString calculator()
{
    for (const char* c : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(c));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// The Window menu's six arranging commands. updateWindowActions enables them only while the work
// area holds a sub-window, and runMenuItem ignores them when it holds none.
const char* const kWindowActions[] = {"l1", "C1", "H2", "T1", "C2", "Arrange1"};

// Closes a tab with the middle button.
class MiddleClickClose : public QObject {
public:
    // Made a child of the tab bar so it is deleted with that bar; the area is kept to map a tab
    // index onto its sub-window.
    MiddleClickClose(QTabBar* bar, QMdiArea* area) : QObject(bar), m_bar(bar), m_area(area) {}

protected:
    // Consumes only the middle-button release, and returns true even when the release lands on no
    // tab (index -1); every other event passes on. The tab index is used directly as an index into
    // subWindowList, whose default order is creation order, the order the bar's tabs stand in.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonRelease)
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::MiddleButton)
            return false;
        const int i = m_bar->tabAt(me->position().toPoint());
        const QList<QMdiSubWindow*> subs = m_area->subWindowList();
        if (i >= 0 && i < subs.size())
            Guarded([&] { subs[i]->close(); });
        return true;
    }

private:
    QTabBar* m_bar;
    QMdiArea* m_area;
};

// Tells when a window of the work area is closed.
class GoneWatch : public QObject {
public:
    // Owned by owner. The callback runs for each Close event on a watched object before that close
    // is known to succeed, which is why windowClosing checks later whether the window really went.
    GoneWatch(QObject* owner, std::function<void(QObject*)> gone) : QObject(owner), m_gone(std::move(gone)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Close)
            m_gone(watched);
        // Never consumes the event, so the window's own close handling, including a refusal, still
        // runs.
        return false;
    }

private:
    std::function<void(QObject*)> m_gone;
};

} // namespace

// ---- the menu ------------------------------------------------------------------------

void TfrmMain::buildMenu()
{
    // Saved before any child title is added, so updateCaption rebuilds the title from it each time
    // rather than extending an already extended one.
    m_caption = windowTitle();
    // Looked up by name only; the order of these rows has no effect on the menu, which follows the
    // tree's row order.
    static const OwnCommand commands[] = {
        {"NXTChangeUeser", "frmUseAccount", &TfrmMain::NXTChangeUeserClick},
        {"NXTChangeAccount", "frmUseAccount", &TfrmMain::NXTChangeAccountClick},
        {"NXTAccountOptions", "frmCreateAccount", nullptr},
        {"N45", "", nullptr},
        {"N55", "", nullptr},
        {"NHelpDocunment", "", nullptr},
        {"QQ1", "", nullptr},
        {"N52", "", &TfrmMain::N52Click},
        {"l1", "", nullptr},
        {"C1", "", nullptr},
        {"H2", "", nullptr},
        {"T1", "", nullptr},
        {"C2", "", nullptr},
        {"Arrange1", "", nullptr},
    };
    // Decides which leaves of the tree appear. A window item needs a registered window claiming
    // it. A command needs a row in commands and, if that row names a window, that window
    // registered. Any other command name is dropped. Sub-menus and separators never reach this
    // test.
    auto available = [](const MenuEntry& e) {
        if (e.kind == MenuKind::Window)
            return WindowCatalogue::claimant(QString::fromLatin1(e.name)) != nullptr;
        for (const OwnCommand& c : commands)
            if (qstrcmp(c.name, e.name) == 0)
                return !*c.needs || WindowCatalogue::find(QString::fromLatin1(c.needs)) != nullptr;
        return false;
    };

    // A window whose claim does not fit the tree opens from no item of it.
    for (const QString& error : MainMenuTree::claimErrors(WindowCatalogue::all()))
        qWarning("Main menu: %s", qPrintable(error));

    QHash<QString, QMenu*> menus;
    // present lists each parent before its children, so the QMenu for e->under already sits in
    // menus when a child arrives. Names are keyed in lower case because the tree compares them
    // case-insensitively. Example: N27 is created inside NJB before NJBGoodsType is added to N27.
    for (const MenuEntry* e : MainMenuTree::present(available)) {
        const QString name = QString::fromLatin1(e->name);
        // A top-level entry, or one whose parent menu was not built, goes straight onto the menu
        // bar.
        QMenu* holder = *e->under ? menus.value(QString::fromLatin1(e->under).toLower()) : nullptr;
        QWidget* into = holder ? static_cast<QWidget*>(holder) : suiMainMenu1;
        switch (e->kind) {
        case MenuKind::Menu: {
            auto* m = new QMenu(e->caption(), into);
            m->setObjectName(name);
            // The menu's action carries the same name, and that action is what m_items keeps. So
            // menuAction finds a sub-menu too, and menuItem can return its QMenu.
            m->menuAction()->setObjectName(name);
            into->addAction(m->menuAction());
            menus.insert(name.toLower(), m);
            m_items.insert(name.toLower(), m->menuAction());
            break;
        }
        case MenuKind::Separator:
        case MenuKind::HiddenSeparator: {
            auto* s = new QAction(into);
            s->setSeparator(true);
            // A hidden separator still takes its place in the menu but is not drawn.
            s->setVisible(e->kind == MenuKind::Separator);
            into->addAction(s);
            break;
        }
        case MenuKind::Window:
        case MenuKind::Command: {
            auto* a = new QAction(e->caption(), into);
            a->setObjectName(name);
            if (*e->shortcut)
                a->setShortcut(QKeySequence(QString::fromLatin1(e->shortcut)));
            into->addAction(a);
            m_items.insert(name.toLower(), a);
            // e points into the static tree table, which lives for the whole program, so the
            // lambda may keep it.
            connect(a, &QAction::triggered, this, [this, e] { GuardedAction([&] { runMenuItem(*e); }); });
            break;
        }
        }
    }
    // Refreshes the window commands' enabled state each time the Window menu is about to open; the
    // key is the lower-cased name NWindow.
    if (QMenu* window = menus.value(QStringLiteral("nwindow")))
        connect(window, &QMenu::aboutToShow, this, [this] { updateWindowActions(); });
    // A window that goes as it opens (refused, or refusing to open) leaves
    // none active: the one in front before it comes back, and the title
    // names it.
    m_gone = new GoneWatch(this, [this](QObject* s) { windowClosing(qobject_cast<QMdiSubWindow*>(s)); });
    // Every activation not made while m_placing is set moves that window to the end of m_fronts,
    // the order that windowClosing and activateFront go back through.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* s) {
        if (s && !m_placing)
            noteFront(s);
        updateWindowActions();
        updateCaption();
    });
    // Sets the window commands' state for the start, when the area holds no sub-window yet.
    updateWindowActions();

    // The tabbed view's list of windows and its button "拆分窗体".
    m_tabButtons = new QWidget(suiMainMenu1);
    m_tabButtons->setObjectName(QStringLiteral("TabButtons"));
    auto* lay = new QHBoxLayout(m_tabButtons);
    lay->setContentsMargins(0, 0, 4, 0);
    lay->setSpacing(2);
    auto* list = Named<QToolButton>(m_tabButtons, "TabListButton");
    list->setText(QStringLiteral("\u25be"));
    list->setToolTip(tx("窗口列表", "Window list"));
    list->setAutoRaise(true);
    list->setPopupMode(QToolButton::InstantPopup);
    auto* listMenu = new QMenu(list);
    list->setMenu(listMenu);
    // Rebuilt on each opening so the list matches the windows open at that moment. Ampersands are
    // doubled so a title shows as written instead of marking a shortcut key.
    connect(listMenu, &QMenu::aboutToShow, this, [this, listMenu] {
        listMenu->clear();
        for (QMdiSubWindow* s : m_mdi->subWindowList())
            connect(listMenu->addAction(s->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&"))),
                    &QAction::triggered, this,
                    [this, s] { m_mdi->setActiveSubWindow(s); });
    });
    TabSplitButton = Named<QToolButton>(m_tabButtons, "TabSplitButton");
    TabSplitButton->setText(QStringLiteral("\u2750"));
    TabSplitButton->setToolTip(tx("拆分窗体", "Split Windows"));
    TabSplitButton->setAutoRaise(true);
    connect(TabSplitButton, &QToolButton::clicked, this, [this] { Guarded([&] { TabSplitClick(); }); });
    lay->addWidget(list);
    lay->addWidget(TabSplitButton);
    // Shown only in tabbed mode; tabbedModeChanged switches it when the mode changes.
    suiMainMenu1->setCornerWidget(m_tabButtons, Qt::TopRightCorner);
    m_tabButtons->setVisible(tabbedMdiActive());
}

// Case-insensitive lookup in the lower-cased m_items. Returns null for a name not in the tree, or
// for one that buildMenu's availability test left out.
QAction* TfrmMain::menuAction(const QString& name) const { return m_items.value(name.toLower()); }

// For a sub-menu, returns its QMenu; for any other item, its action; for an unknown name, null.
QObject* TfrmMain::menuItem(const QString& name) const
{
    QAction* a = menuAction(name);
    if (a && a->menu())
        return a->menu();
    return a;
}

// Triggers only leaf items, which runs them through runMenuItem; a sub-menu name or an unknown one
// does nothing.
void TfrmMain::ClickMainMenuItem(const QString& name)
{
    QAction* a = menuAction(name);
    if (a && !a->menu())
        a->trigger();
}

// Shows or hides the two commands that depend on the machine: N55 only when a calculator program
// is found, QQ1 only when NavLink yields a support address.
void TfrmMain::ShowOwnCommands()
{
    if (QAction* a = menuAction(QStringLiteral("N55")))
        a->setVisible(!calculator().isEmpty());
    if (QAction* a = menuAction(QStringLiteral("QQ1")))
        a->setVisible(!NavLink("SupportUrl").isEmpty());
}

void TfrmMain::runMenuItem(const MenuEntry& e)
{
    const QString name = QString::fromLatin1(e.name);
    // Window items open the window whose registration claims this item, looked up by its module
    // key; an item that no window claims does nothing.
    if (e.kind == MenuKind::Window) {
        const WindowClassInfo* w = WindowCatalogue::claimant(name);
        if (!w)
            return;
        const QString key = QString::fromLatin1(w->moduleNo);
        // An application-owned item gets a window without a parent. When that window is a dialog
        // it runs modally, and the unique_ptr deletes it when this branch returns.
        if (e.ownedByApplication) {
            std::unique_ptr<QWidget> made(WindowCatalogue::create(key, nullptr));
            if (auto* dlg = qobject_cast<QDialog*>(made.get()))
                dlg->exec();
            return;
        }
        WindowCatalogue::open(key, this);
        return;
    }
    if (name == QLatin1String("NXTChangeUeser")) {
        NXTChangeUeserClick();
    } else if (name == QLatin1String("NXTChangeAccount")) {
        NXTChangeAccountClick();
    } else if (name == QLatin1String("NXTAccountOptions")) {
        // Opens the account-book window modally, with its PageControl1 on the page of index 1.
        WindowCatalogue::execOnPage(QStringLiteral("frmCreateAccount"), "PageControl1", 1, this);
    } else if (name == QLatin1String("N45")) {
        Close();
    } else if (name == QLatin1String("N55")) {
        const QString calc = calculator();
        if (!calc.isEmpty())
            QProcess::startDetached(calc, {});
    } else if (name == QLatin1String("NHelpDocunment")) {
        // The help index is searched case-insensitively under the program folder. If it is not
        // found, the path as written is still used, so the message below names the file that was
        // expected.
        QString help = FindNoCase(ProgramFolder(), QStringLiteral("Help/index.html"));
        if (help.isEmpty())
            help = ProgramFolder() + QStringLiteral("/Help/index.html");
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
            ShowInfoMsg(tx("无法打开帮助说明：本机没有可以打开它的浏览器。\n帮助文件：",
                           "The help cannot be opened: no browser is installed to show it.\nHelp file: ")
                        + help);
    } else if (name == QLatin1String("QQ1")) {
        const QString url = NavLink("SupportUrl");
        if (!url.isEmpty())
            QDesktopServices::openUrl(QUrl::fromUserInput(url));
    } else if (name == QLatin1String("N52")) {
        N52Click();
    } else if (m_mdi->subWindowList().isEmpty()) {
        return; // the window actions need children
    } else if (name == QLatin1String("l1")) {
        m_mdi->closeActiveSubWindow();
    } else if (name == QLatin1String("C1")) {
        m_mdi->cascadeSubWindows();
    } else if (name == QLatin1String("H2")) {
        tileSubWindows(Qt::Horizontal);
    } else if (name == QLatin1String("T1")) {
        tileSubWindows(Qt::Vertical);
    } else if (name == QLatin1String("C2")) {
        for (QMdiSubWindow* s : m_mdi->subWindowList())
            s->showMinimized();
    } else if (name == QLatin1String("Arrange1")) {
        arrangeIcons();
    }
}

// ---- MDI windows ------------------------------------------------------------------

void TfrmMain::updateWindowActions()
{
    // Runs when the Window menu opens and on every change of the active sub-window.
    const bool any = !m_mdi->subWindowList().isEmpty();
    for (const char* n : kWindowActions)
        if (QAction* a = menuAction(QString::fromLatin1(n)))
            a->setEnabled(any);
}

// Moves s to the end of m_fronts, so the list runs from least to most recently activated with no
// duplicates. It also watches s for its Close event through the GoneWatch filter.
void TfrmMain::noteFront(QMdiSubWindow* s)
{
    s->installEventFilter(m_gone);
    m_fronts.removeAll(s);
    m_fronts << s;
}

// Called from the Close event, before the close is known to go through. A successor is chosen only
// when s was the latest window in front: walking m_fronts back from the end, the first other entry
// that is still visible and held. Example: with fronts A, B, C and C closing, B is chosen; with B
// hidden, A.
void TfrmMain::windowClosing(QMdiSubWindow* s)
{
    // As the window in front goes, the area brings forward one of its own
    // choosing (the first it holds, the navigation window): the one the
    // clerk was in before comes back instead.
    m_fronts.removeAll(nullptr);
    QPointer<QMdiSubWindow> back;
    if (s && !m_fronts.isEmpty() && m_fronts.last() == s)
        for (auto it = m_fronts.crbegin(); it != m_fronts.crend() && !back; ++it)
            if (*it != s && (*it)->isVisible() && m_mdi->subWindowList().contains(it->data()))
                back = *it;
    // Checks back again when it runs, since it may have closed in the meantime; failing that,
    // activateFront picks the newest surviving window.
    const auto restore = [this, back] {
        if (back && back->isVisible() && m_mdi->subWindowList().contains(back.data())) {
            m_mdi->setActiveSubWindow(back);
            noteFront(back);
            updateCaption();
        } else {
            activateFront();
        }
    };
    // Deferred to the next turn of the event loop, so the close has been carried out or refused by
    // the time it is judged.
    QTimer::singleShot(0, this, [this, closing = QPointer<QMdiSubWindow>(s), restore] {
        // A close refused leaves that window where it was.
        if (closing && closing->isVisible() && m_mdi->subWindowList().contains(closing.data()))
            return;
        restore();
        // Its frame goes later, and the area, taking its tab away, chooses
        // again: the window in front then (the clerk may have gone on to
        // another) stays there.
        if (closing)
            connect(closing, &QObject::destroyed, this, [this] {
                // Captures the window in front when the destroyed signal arrives and, one turn
                // later, reactivates it if the area has since switched to another.
                QTimer::singleShot(0, this, [this, front = QPointer<QMdiSubWindow>(m_mdi->activeSubWindow())] {
                    if (front && front != m_mdi->activeSubWindow() && front->isVisible()
                        && m_mdi->subWindowList().contains(front.data())) {
                        m_mdi->setActiveSubWindow(front);
                        noteFront(front);
                        updateCaption();
                    }
                });
            });
    });
}

// Returns at once, leaving the caption untouched, if the area already has a visible, held window
// active. Otherwise it activates the newest entry of m_fronts still held and visible, if any, and
// then refreshes the caption.
void TfrmMain::activateFront()
{
    // The latest activated of those the area still holds.
    const QList<QMdiSubWindow*> held = m_mdi->subWindowList();
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    if (active && active->isVisible() && held.contains(active))
        return;
    m_fronts.removeAll(nullptr);
    for (auto it = m_fronts.crbegin(); it != m_fronts.crend(); ++it)
        if (held.contains(it->data()) && (*it)->isVisible()) {
            m_mdi->setActiveSubWindow(*it);
            break;
        }
    updateCaption();
}

// In tabbed mode the title joins the saved main caption and the active child's title: caption X
// and child Goods give " X-Goods", with a leading space. Otherwise, or with no active child, the
// main caption stands alone.
void TfrmMain::updateCaption()
{
    QMdiSubWindow* s = m_mdi->activeSubWindow();
    if (tabbedMdiActive() && s && s->widget())
        setWindowTitle(QStringLiteral(" %1-%2").arg(m_caption, s->widget()->windowTitle()));
    else
        setWindowTitle(m_caption);
}

// Horizontal: one above the other, each the full width; vertical: side by
// side, each the full height.
void TfrmMain::tileSubWindows(Qt::Orientation o)
{
    // Hidden and minimised windows take no share of the area.
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->isVisible() && !s->isMinimized())
            subs << s;
    if (subs.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = subs[i];
        // A maximised window is restored first, so the geometry set below applies to a normal
        // window.
        if (s->isMaximized())
            s->showNormal();
        if (o == Qt::Horizontal) {
            // Each window gets an equal slice and the last takes the remainder. Three windows in
            // 620 pixels get 206, 206 and 208, at tops 0, 206 and 412.
            const int h = area.height() / n;
            s->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        } else {
            const int w = area.width() / n;
            s->setGeometry(i * w, 0, i == n - 1 ? area.width() - i * w : w, area.height());
        }
    }
}

// The minimised windows in rows from the bottom left.
void TfrmMain::arrangeIcons()
{
    // Rows are built upwards: each icon's bottom sits at y. When the next icon would pass the
    // right edge of a row that already holds one, y moves up by that icon's height. Example: width
    // 500 and icons 160 wide put three in the bottom row (x 0, 160, 320) and the fourth at x 0 one
    // row up. The x > 0 test keeps an icon wider than the area alone on its row.
    const QRect area = m_mdi->viewport()->rect();
    int x = 0;
    int y = area.height();
    for (QMdiSubWindow* s : m_mdi->subWindowList()) {
        if (!s->isMinimized())
            continue;
        const QSize sz = s->size();
        if (x > 0 && x + sz.width() > area.width()) {
            x = 0;
            y -= sz.height();
        }
        s->move(x, y - sz.height());
        x += sz.width();
    }
}

// Applies a change of the MDI view mode. The tab buttons and the per-window title bars are shown
// for one mode and hidden for the other, and in tabbed mode each tab bar directly under the area
// is set up once.
void TfrmMain::tabbedModeChanged()
{
    const bool tabbed = tabbedMdiActive();
    if (m_tabButtons)
        m_tabButtons->setVisible(tabbed);
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (auto* child = qobject_cast<TfrmRootMDI*>(s->widget()))
            child->suiForm1Title->setVisible(!tabbed);
    if (tabbed) {
        for (QTabBar* bar : m_mdi->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The hvSetUp property marks a bar already set up, so switching modes repeatedly
            // installs its filter and connections only once.
            if (bar->property("hvSetUp").toBool())
                continue;
            bar->setProperty("hvSetUp", true);
            bar->setExpanding(false);
            // 100 pixels at least; a longer caption widens its tab rather than being cut.
            bar->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 100px; }"));
            // The filter is a child of the bar and is deleted with it.
            bar->installEventFilter(new MiddleClickClose(bar, m_mdi));
            // The close button on the active tab only.
            auto tidy = [this, bar] {
                showTabTitles();
                for (int i = 0; i < bar->count(); ++i)
                    if (QWidget* b = bar->tabButton(i, QTabBar::RightSide))
                        b->setVisible(i == bar->currentIndex());
            };
            // Both connections use the bar as context, so they are dropped when the bar is
            // deleted; tidy runs once now for the tabs already there.
            connect(bar, &QTabBar::currentChanged, bar, tidy);
            connect(m_mdi, &QMdiArea::subWindowActivated, bar, tidy);
            tidy();
        }
    }
    updateCaption();
}

void TfrmMain::showTabTitles()
{
    // The area names a tab by its window's title, which the tab bar reads as
    // a menu text: an ampersand would mark a shortcut key ("Saving & Drawing"
    // read "Saving _Drawing"). Its tabs stand in the windows' creation order.
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (QTabBar* bar : m_mdi->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Pairs tab i with the i-th window in creation order, stopping at the shorter of the two
        // lists.
        for (int i = 0; i < bar->count() && i < windows.size(); ++i) {
            const QString title = windows[i]->windowTitle();
            // Copied before replace, which changes the string it runs on, so the tooltip below
            // gets the title unchanged.
            bar->setTabText(i, QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
            // Hints name the window.
            bar->setTabToolTip(i, title);
        }
    }
}

// Asks each sub-window whose inner widget has one of these object names to close; a window may
// refuse, and then it stays.
void TfrmMain::closeNamed(const QStringList& names)
{
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->widget() && names.contains(s->widget()->objectName()))
            s->close();
}

// Switches the area to tabbed mode and asks the navigation window and the desktop to close.
void TfrmMain::N52Click()
{
    setTabbedMdi(true);
    closeNamed({QStringLiteral("frmGuidForm"), QStringLiteral("frmMainDock")});
}

// Leaves tabbed mode, then closes the same two windows as N52Click.
void TfrmMain::TabSplitClick()
{
    setTabbedMdi(false);
    closeNamed({QStringLiteral("frmGuidForm"), QStringLiteral("frmMainDock")});
}

// Hands every child to CloseAgreement::closeAll and returns its answer. Each child is the
// sub-window's inner widget, or the bare sub-window when it has none.
bool TfrmMain::CloseAllChildren()
{
    QList<QWidget*> children;
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        children << (s->widget() ? s->widget() : s);
    return CloseAgreement::closeAll(children);
}

void TfrmMain::OpenNavigationAndDesk()
{
    // Only the instance held in frmMain opens these two windows.
    if (frmMain != this)
        return;
    // qobject_cast leaves frmGuidForm null when nothing was opened or the opened window is not a
    // TfrmGuidForm.
    frmGuidForm = qobject_cast<TfrmGuidForm*>(WindowCatalogue::open(QStringLiteral("frmGuidForm"), this));
    // The desktop, where it is built.
    frmMainDock = WindowCatalogue::open(QStringLiteral("frmMainDock"), this);
}

// Runs after a switch; the navigation window and desktop are reopened last, once polling has been
// resumed.
void TfrmMain::SetUpAfterSwitch()
{
    VersionPrc();
    Timer1->stop();
    SuspendPoll(false);
    OpenNavigationAndDesk();
}
