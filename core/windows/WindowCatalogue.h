#pragma once
#include <memory>
// The window factory. Every window class registers here from its own source
// file; the menu, the navigation, drill-down from queries and the print menu
// open windows only through it, by module key, so no business area includes
// another's headers.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QMenu;
class QWidget;

enum class WindowOpenMode {
    Inner,          // lives inside another window's work; not opened by key
    Modal,          // a dialog run to its end, released on close
    MdiChild,       // single instance in the main window: found by name first
    NewEachTime,    // a new MDI child at every opening
    TopLevel,       // a free window of its own, single instance
};

struct WindowClassInfo {
    const char* moduleNo;     // the window's name, key of rights, stored SQL, templates
    const char* className;    // its C++ class
    WindowOpenMode mode = WindowOpenMode::Inner;
    // The module whose rights the window answers to; empty: none of its own
    // (it takes its rights from the window that opens it).
    const char* rightsModule = "";
    // The main-menu items that open it, by Name, separated by blanks
    // ("N23 N294": two items open one window); "" when none.
    const char* menuPlace = "";
    std::function<QWidget*(QWidget* parent)> create;
    // A window of the Chinese build only: the English build neither finds
    // it nor offers its menu items.
    bool chineseOnly = false;

    bool hasRights() const { return rightsModule && *rightsModule; }
    // Whether the running build has the window.
    bool inBuild() const;
    QStringList menuItems() const;
    bool claims(const QString& menuName) const;
};

// Where the main window puts MDI children; set by the main window at its
// creation. find returns an open child by object name; showChild adds a
// child when it is not yet in the main window and brings it to front.
struct WindowHost {
    QWidget* mainWindow = nullptr;
    std::function<QWidget*(const QString& objectName)> find;
    std::function<void(QWidget* child)> showChild;
};

namespace WindowCatalogue {
bool add(WindowClassInfo info);
const std::vector<WindowClassInfo>& all();
const WindowClassInfo* find(const QString& moduleNo);

void setHost(const WindowHost& host);
void clearHost(QWidget* mainWindow);
// The main window, or null before it exists (parent of start-up dialogs).
QWidget* mainWindow();
// Shows a hidden item of the main window's menu, or hides a shown one (the
// developer menu "NDesign" on F2).
void toggleMainMenuItem(const QString& name);

// Creates the window without showing it; null when the key is unknown.
QWidget* create(const QString& moduleNo, QWidget* parent = nullptr);
// The same for a window the caller cannot do without: throws
// std::logic_error naming moduleNo when no window is registered under it.
QWidget* createRequired(const QString& moduleNo, QWidget* parent = nullptr);
// Runs a registered modal dialog to its end on page `page` of its tab
// control named `tabs`; the closed dialog is the caller's (its results are
// read through its properties). Throws std::logic_error as createRequired,
// or when the dialog has no such tab control.
std::unique_ptr<QWidget> execOnPage(const QString& moduleNo, const char* tabs, int page, QWidget* parent);
// The step before: puts dialog w on page `page` of its tab control named
// `tabs`; throws std::logic_error when w is no dialog with such a control.
void startOnPage(QWidget& w, const char* tabs, int page);
// Opens the window the way it is registered: brings a single-instance
// window to front, runs a modal one to its end (its result is returned
// through *modalResult) and deletes it. Returns the window shown, or null
// for a modal window (finished) and an unknown key.
QWidget* open(const QString& moduleNo, QWidget* parent = nullptr, int* modalResult = nullptr);
// The property open() sets on what it opens: a window of its own, whoever
// its parent, not a part another window made for itself.
inline constexpr const char* kOwnWindow = "hvOwnWindow";
// The window that claims menu item menuName (without regard to case);
// null when none does.
const WindowClassInfo* claimant(const QString& menuName);
// The menu: opens the window registered at menu item menuName; null when
// none is.
QWidget* openMenuItem(const QString& menuName);
// An item that opens a main-menu entry from another window's menu (the
// report pop-ups of the lists): the entry's Name and the item's caption.
// An empty name stands for a separator.
struct MenuItemRef {
    const char* name;
    const char* zh = "";
    const char* en = "";
};
// Adds to menu the items whose entry a registered window claims, each named
// as the entry and opening it through openMenuItem; separators only between
// two items that are there.
void addMenuItems(QMenu* menu, const std::vector<MenuItemRef>& items);
// Drill-down: opens window moduleNo on document orderNo (handed over
// through the working context).
QWidget* openDocument(const QString& moduleNo, const QString& orderNo);
} // namespace WindowCatalogue

#define HV_CAT2(a, b) a##b
#define HV_CAT(a, b) HV_CAT2(a, b)
// In a window's .cpp:
//   HV_WINDOW(TfrmSQLMade, "frmSQLMade", WindowOpenMode::Modal, "frmSQLMade", "");
// (class, module key, open mode, rights module, menu items). The class needs a
// constructor taking the parent widget.
#define HV_WINDOW(Class, moduleNo, mode, rights, menu)                                        \
    static const bool HV_CAT(hv_window_, __COUNTER__) = WindowCatalogue::add(WindowClassInfo{   \
        moduleNo, #Class, mode, rights, menu, [](QWidget* parent) -> QWidget* { return new Class(parent); }})
// A window that cannot be built from its parent alone passes its own maker.
#define HV_WINDOW_MADE(Class, moduleNo, mode, rights, menu, maker) \
    static const bool HV_CAT(hv_window_, __COUNTER__) = WindowCatalogue::add(WindowClassInfo{moduleNo, #Class, mode, rights, menu, maker})
