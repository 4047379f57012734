/*
 * Keeps the registry of window classes and the host the main window installs, and opens windows by
 * module key according to their open mode. Registrations accumulate in a vector that add() fills
 * from the HV_WINDOW macros during static initialisation. find, claimant and the menu helpers scan
 * it in registration order and skip entries not in the running build, so the first match wins.
 * open() either runs a modal window to its end and deletes it, brings an open single-instance
 * window to front, or creates one marked with kOwnWindow and deleted on close. Without a host, MDI
 * windows are shown as free windows.
 */
#include "core/windows/WindowCatalogue.h"
#include "core/data/PubUtils.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDialog>
#include <QPointer>
#include <QTabWidget>
#include <stdexcept>

namespace WindowCatalogue {

namespace {
// A function-local static is constructed on first use, so registrations made by other files'
// static initialisers find it ready whatever their initialisation order.
std::vector<WindowClassInfo>& list()
{
    static std::vector<WindowClassInfo> windows;
    return windows;
}
WindowHost& host()
{
    static WindowHost h;
    return h;
}

// The host's finder is asked first, because MDI children are not top-level widgets. Otherwise only
// a visible top-level widget whose object name equals the key counts, so a hidden window is not
// reused.
QWidget* findOpen(const QString& name)
{
    if (host().find)
        if (QWidget* w = host().find(name))
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// MDI windows go to the main window when there is one (tests and start-up
// have none); free windows are shown as they are.
void showInFront(QWidget* w, bool mdi)
{
    if (mdi && host().showChild) {
        host().showChild(w);
        return;
    }
    // A minimised window is restored before it is raised and activated; show() alone would leave
    // it minimised.
    if (w->isMinimized())
        w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}
} // namespace

} // namespace WindowCatalogue

QStringList WindowClassInfo::menuItems() const
{
    // A null menuPlace counts as empty. Splitting on blanks while skipping empty parts gives "N23
    // N294" → ["N23", "N294"] and "" → an empty list.
    return QString::fromLatin1(menuPlace ? menuPlace : "").split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool WindowClassInfo::claims(const QString& menuName) const
{
    return inBuild() && menuItems().contains(menuName, Qt::CaseInsensitive);
}

// It is false only for a window marked chineseOnly in the English build.
bool WindowClassInfo::inBuild() const { return !chineseOnly || !Build::english(); }

namespace WindowCatalogue {

// Duplicates are not checked, so find returns the first registration of a key. The constant true
// lets the macros use the call to initialise a static bool.
bool add(WindowClassInfo info)
{
    list().push_back(std::move(info));
    return true;
}

const std::vector<WindowClassInfo>& all() { return list(); }

const WindowClassInfo* find(const QString& moduleNo)
{
    for (const WindowClassInfo& w : list())
        if (w.inBuild() && moduleNo.compare(QLatin1String(w.moduleNo), Qt::CaseInsensitive) == 0)
            return &w;
    return nullptr;
}

void setHost(const WindowHost& h) { host() = h; }

void clearHost(QWidget* mainWindow)
{
    // A window that is not the registered main window leaves the host untouched.
    if (host().mainWindow == mainWindow)
        host() = WindowHost{};
}

QWidget* mainWindow() { return host().mainWindow; }

void toggleMainMenuItem(const QString& name)
{
    if (QWidget* main = mainWindow())
        if (auto* item = main->findChild<QAction*>(name))
            item->setVisible(!item->isVisible());
}

QWidget* create(const QString& moduleNo, QWidget* parent)
{
    const WindowClassInfo* info = find(moduleNo);
    // The result is null for an unknown key, for a window not in this build, and for an entry
    // without a maker.
    return info && info->create ? info->create(parent) : nullptr;
}

QWidget* createRequired(const QString& moduleNo, QWidget* parent)
{
    if (QWidget* w = create(moduleNo, parent))
        return w;
    throw std::logic_error("no window registered as " + moduleNo.toStdString());
}

void startOnPage(QWidget& w, const char* tabs, int page)
{
    auto* pages = w.findChild<QTabWidget*>(QLatin1String(tabs));
    // Both checks come before the page changes. execOnPage's static_cast to QDialog relies on the
    // dialog check.
    if (!pages || !qobject_cast<QDialog*>(&w))
        throw std::logic_error(w.objectName().toStdString() + " is no dialog with pages " + tabs);
    pages->setCurrentIndex(page);
}

std::unique_ptr<QWidget> execOnPage(const QString& moduleNo, const char* tabs, int page, QWidget* parent)
{
    std::unique_ptr<QWidget> w(createRequired(moduleNo, parent));
    startOnPage(*w, tabs, page);
    static_cast<QDialog*>(w.get())->exec();
    return w;
}

QWidget* open(const QString& moduleNo, QWidget* parent, int* modalResult)
{
    const WindowClassInfo* info = find(moduleNo);
    if (!info || !info->create)
        return nullptr;
    switch (info->mode) {
    case WindowOpenMode::Modal: {
        // The QPointer becomes null if the window is destroyed while exec runs. The delete below
        // then deletes nothing.
        QPointer<QWidget> w = info->create(parent ? parent : mainWindow());
        w->setProperty(kOwnWindow, true);
        int rc = 0;
        if (auto* dlg = qobject_cast<QDialog*>(w.data()))
            rc = dlg->exec();
        else if (w) {
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
            return w;
        }
        // rc is what exec returned, for example QDialog::Accepted (1) or QDialog::Rejected (0).
        if (modalResult)
            *modalResult = rc;
        delete w.data();
        return nullptr;
    }
    case WindowOpenMode::MdiChild:
    case WindowOpenMode::TopLevel:
        if (QWidget* w = findOpen(QString::fromLatin1(info->moduleNo))) {
            showInFront(w, info->mode == WindowOpenMode::MdiChild);
            return w;
        }
        // A single-instance window that is not yet open is created like the other modes.
        [[fallthrough]];
    case WindowOpenMode::NewEachTime:
    case WindowOpenMode::Inner: {
        // A TopLevel window gets no parent, so it is a free window; the other modes take the
        // caller's parent, which may be null.
        QWidget* w = info->create(info->mode == WindowOpenMode::TopLevel ? nullptr : parent);
        w->setProperty(kOwnWindow, true);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Every mode but TopLevel, NewEachTime and Inner included, goes to the host's showChild
        // when a host is set.
        showInFront(w, info->mode != WindowOpenMode::TopLevel);
        return w;
    }
    }
    return nullptr;
}

const WindowClassInfo* claimant(const QString& menuName)
{
    for (const WindowClassInfo& w : list())
        if (w.claims(menuName))
            return &w;
    return nullptr;
}

QWidget* openMenuItem(const QString& menuName)
{
    const WindowClassInfo* w = claimant(menuName);
    return w ? open(QString::fromLatin1(w->moduleNo)) : nullptr;
}

void addMenuItems(QMenu* menu, const std::vector<MenuItemRef>& items)
{
    // An empty name only requests a separator, and only if the menu already has actions. The
    // separator is added before the next item actually added. So items {"", "A", "", "", "B"} on
    // an empty menu with A and B claimed give A, one separator, B.
    bool separatorDue = false;
    for (const MenuItemRef& item : items) {
        const QString name = QString::fromLatin1(item.name);
        if (name.isEmpty()) {
            separatorDue = !menu->actions().isEmpty();
            continue;
        }
        if (!claimant(name))
            continue;
        if (separatorDue)
            menu->addSeparator();
        separatorDue = false;
        QAction* a = menu->addAction(tx(item.zh, item.en));
        a->setObjectName(name);
        // The outer lambda holds its own copy of name, which the inner [&] refers to during the
        // call. The action is the context object, so the connection ends with the action.
        QObject::connect(a, &QAction::triggered, a, [name] { GuardedAction([&] { openMenuItem(name); }); });
    }
}

QWidget* openDocument(const QString& moduleNo, const QString& orderNo)
{
    // The order number is set before open(), so it is in place when the window is created and
    // shown.
    Ctx.OpenOrderNo = orderNo;
    return open(moduleNo);
}

} // namespace WindowCatalogue
