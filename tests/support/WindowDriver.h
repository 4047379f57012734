#pragma once
// Driving real windows as a user does: mouse clicks, key presses and typed
// text sent as events to shown windows, only through controls a user can
// reach. Every step first checks its control is visible, enabled, inside the
// window's visible area and not covered by another widget, and fails the
// test naming the control when it is not. Modal windows are reached from a
// queued call once their loop runs, controls by their object names.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QDateTimeEdit;
class QHeaderView;
class QLineEdit;
class QMenu;
class QModelIndex;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QTabBar;
class DBGrid;

constexpr int kModalTries = 300;
// Runs action on the next modal window as soon as its loop has started; polls,
// since the window may open only after the steps before it.
void whenModal(std::function<void(QWidget*)> action, int tries = kModalTries);
// Runs fn on the modal window named name once it is up.
void onModal(const QString& name, std::function<void(QWidget*)> fn, int tries = kModalTries);
// Lets the waits above end before a test does: one whose window never came
// fails there, not in whichever later test happens to run its timers.
void finishModalWaits();
// Runs steps, closing every modal window that opens meanwhile (and a while
// after, for one queued by the last step); the names of those windows.
QStringList modalsWhile(const std::function<void()>& steps);

// The named child of w; fails the test when it is missing.
template <class T>
T* child(const QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << "no " << name.toStdString() << " in " << w->objectName().toStdString();
    return c;
}

// Why a user could not use w now (hidden, disabled, outside the visible part
// of its window, covered, or behind a modal window); empty when they can.
// at is the point of w the user would aim at (its centre by default).
QString unreachable(const QWidget* w, QPoint at = QPoint(-1, -1));
// Fails the test naming w and the reason when a user could not use it.
bool reachable(const QWidget* w, QPoint at = QPoint(-1, -1));
// Why a user could not see w now (hidden, without size, cut off by its
// window or a panel, covered); empty when its whole face is on screen.
// Read-only and disabled controls are seen as well.
QString unseen(const QWidget* w);
// Fails the test naming w and the reason when a user could not see it.
bool seen(const QWidget* w);

// Brings the window holding w to the front as a user does: a click on its
// tab (tabbed view) or on its frame's title (a window of the main window's
// area), Ctrl+Tab when none of its title shows; the window itself when it is
// no MDI window. Fails when it cannot be brought forward.
bool switchTo(QWidget* w);

// A left click at pos of w (its centre when omitted), and on a grid's title
// (Ctrl adds a sort column).
bool click(QWidget* w, QPoint pos = QPoint(-1, -1), Qt::KeyboardModifiers mods = Qt::NoModifier);
void doubleClick(QWidget* w, QPoint pos = QPoint(-1, -1));
// Rests the mouse on w until its tool tip comes up: the tip's text, empty
// when none comes.
QString restOn(QWidget* w);
void clickTitle(QHeaderView* h, int section, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Presses the left button at from of w, moves it in steps to to (where it
// may leave w: the widget pressed keeps the mouse) and lets go.
void drag(QWidget* w, QPoint from, QPoint to);
// Drags the right edge of a grid title (logical section) to make its column
// width wide; drags a title to the place of the title now shown at visual
// index to (before it when moving left, after it when moving right).
void resizeTitle(QHeaderView* h, int section, int width);
void moveTitle(QHeaderView* h, int section, int to);
// Clicks the named button (push, tool, check or radio button) of w.
bool clickButton(const QWidget* w, const QString& name);
// The close box of w's window, as the window manager reports its click.
void closeBox(QWidget* w);
// The close control of the window of the main window's work area holding w,
// as it shows there: its tab's close button (tabbed view) or the close
// button on its own title. Fails naming the window when no such control is
// shown or reachable, or when the click closed nothing.
bool closeSubWindow(QWidget* w);
// Ticks or clears a check box (or radio button) by clicking it when needed.
void tick(QAbstractButton* box, bool on = true);

// Triggers the named action of w the way a user reaches it: by clicking its
// visible, enabled tool button or push button. Fails naming the action when
// no such control is on screen or the action is disabled.
bool trigger(const QWidget* w, const QString& actionName);
// The same for an action already at hand.
bool trigger(QAction* action);
// Clicks the tab of page in tabs, or the tab of a bar by its text (an MDI
// window's tab brings it to front); the tab must be shown and enabled.
bool clickTab(QTabWidget* tabs, QWidget* page);
bool clickTab(QTabBar* bar, const QString& text);
// Opens the menu of a button (a press on it, or on the arrow of a split
// tool button) and clicks the item with the given text or object name.
bool buttonMenu(QAbstractButton* button, const QString& item);
bool buttonMenu(const QWidget* w, const QString& buttonName, const QString& item);
// Opens the context menu of target (a right click at pos) and clicks the
// item with the given text or object name.
bool contextMenu(QWidget* target, const QString& item, QPoint pos = QPoint(-1, -1));

// A click on row of a list or grid (with Ctrl or Shift to mark more), a
// double click, a key press to the widget (which must be reachable).
void clickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers mods = Qt::NoModifier);
void doubleClickRow(QAbstractItemView* view, int row);
// The row of grid whose field holds value, found as a user finds it by eye
// (case and spaces as stored); -1 and a failure naming the grid when none.
int rowWith(DBGrid* grid, const QString& field, const QVariant& value);
// A click on that row (the dataset's cursor follows it).
bool clickRowWith(DBGrid* grid, const QString& field, const QVariant& value,
                  Qt::KeyboardModifiers mods = Qt::NoModifier);
// A click or double click on an item of a tree or list (scrolled to, its
// parents opened as a user opens them).
void clickItem(QAbstractItemView* view, const QModelIndex& index, Qt::KeyboardModifiers mods = Qt::NoModifier);
void doubleClickItem(QAbstractItemView* view, const QModelIndex& index);
void clickItem(QTreeWidget* tree, QTreeWidgetItem* item, Qt::KeyboardModifiers mods = Qt::NoModifier);
void doubleClickItem(QTreeWidget* tree, QTreeWidgetItem* item);
// Turns the mouse wheel over the view until index is in sight.
bool scrollTo(QAbstractItemView* view, const QModelIndex& index);
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// A key press to whatever has the focus in w's window (a shortcut, Esc, F5).
void pressKeyIn(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);

// Clicks into the edit, selects what is there and types text over it: key
// presses for plain characters, the input method's commit for the rest
// (Chinese), as a user's keyboard and input method send them. The edit
// keeps the focus; finish() then leaves it with Enter.
void typeText(QLineEdit* edit, const QString& text);
// Types text where the cursor of w stands (after a click into it when it
// has no focus yet), keeping what is there: key presses and the input
// method's commit, as typeText sends them.
void typeOn(QWidget* w, const QString& text);
// Types text at the keyboard's focus without aiming first, as a user types on
// where the program left the cursor: each key goes to the control that has
// the focus when it is pressed (a grid's first key opens its cell's editor).
// Fails when no control of the program has the focus.
void typeKeys(const QString& text);
// Types into any text control: a line edit, an editable combo box, a plain
// or rich text edit, a spin box.
void typeInto(QWidget* w, const QString& text);
// Types text and presses Enter (which ends the edit and fires what a
// finished edit does).
void typeAndEnter(QWidget* w, const QString& text);
// Picks the item with the given text of a combo box: by keyboard after a
// click on it (drop-down lists), or by typing (editable boxes).
bool choose(QComboBox* box, const QString& itemText);
// Types a date into a date edit, section by section.
void typeDate(QDateTimeEdit* edit, const QDate& date);
// A click into the text of a line edit, spin box or date box that puts the
// cursor before the character at position (at the end past the last).
bool clickInText(QWidget* w, int position);

// Grid cells: clicks the cell of row and field (scrolling to it) and types
// text into its editor, ended by Enter; or clicks the ellipsis button of the
// cell (which opens its picker).
bool typeCell(DBGrid* grid, int row, const QString& field, const QString& text);
// Clicks the cell and opens its editor (F2, or the editor a click on the
// current cell opens); the editor, which has the focus, or null.
QWidget* openEditor(DBGrid* grid, int row, const QString& field);
bool clickCell(DBGrid* grid, int row, const QString& field);
// A double click on the cell of row and field (scrolled to).
bool doubleClickCell(DBGrid* grid, int row, const QString& field);
bool cellButton(DBGrid* grid, int row, const QString& field);

// Clicks the item (text or object name) of a menu that is open.
bool menuItem(QMenu* menu, const QString& item);
// The same through sub-menus of the open menu: each sub-menu opened as on
// the menu bar (see menuBarItem), then the last step's item clicked.
bool menuItem(QMenu* menu, const QStringList& path);

// Opens an item of window's menu bar as a user does: a click on the menu's
// title in the bar, then on each sub-menu (the Right key where a click left
// it closed) and on the item. Each step is named by object name or caption
// (without "&"); the step a user could not take (a menu or item hidden,
// disabled, not on the bar or off the screen) fails the test, naming it.
bool menuBarItem(QWidget* window, const QStringList& path);

// The item of a tree by its captions from the top level, each parent opened
// as a user does (a click on it, then the Right key), then a double click
// on it. Fails naming the caption not found or not reachable.
bool doubleClickTreeItem(QAbstractItemView* tree, const QStringList& path);

// Fails the test and ends the program when a step does not finish within
// its time (a hang, a modal window nobody answers, a layout loop), printing
// the step and the windows that were up when the program was last seen.
class Watchdog {
public:
    explicit Watchdog(int secondsPerStep);
    ~Watchdog();
    // The next step begins; its clock starts now.
    void step(const QString& what);
    // The windows that were up when the program's event loop was last seen.
    QString seen() const;

private:
    struct State;
    State* d;
};

// What a user would find wrong with how window shows its controls (empty:
// nothing). Controls are its named widgets and its unnamed labels, edits,
// buttons, spin boxes and lists; each shown one must have a size, lie
// wholly inside every panel around it and inside area (given in top's
// coordinates), and not be covered by another widget (a part of a combo
// box, spin box or list is left to its control); no two may overlap,
// except a control and one inside it. In a scroll area's scrolled content
// only covering and overlap count: the user scrolls the rest into view.
QStringList layoutFaults(const QWidget* window, const QWidget* top, const QRect& area);
// The same where window is shown: inside its MDI area's visible part, or
// its own face when it is no MDI window.
QStringList layoutFaults(const QWidget* window);
// With HV_SHOTS set to a folder, a picture of what the screen shows (of the
// window under offscreen), saved there as name.png.
void screenShot(QWidget* w, const QString& name);

// Lets queued work run (layouts, queued calls) for a moment.
void settle(int ms = 0);
// Runs events until done() holds or ms have passed.
void runEventsUntil(const std::function<bool()>& done, int ms);
// A modal window left unanswered for ms fails the test running, naming it,
// and is closed: a test that forgot to answer it would otherwise wait until
// ctest gives the whole program up. The test mains call it; calling again
// sets another time.
void failUnansweredModals(int ms = 120000);
// Lets the program finish what it is doing: true once its event loop waits
// for input again. A program that keeps itself busy (work that queues itself
// again, a layout that never ends) fails the test when the watchdog runs out.
bool waitIdle(int watchdogMs = 15000);
