#pragma once
#include "core/windows/Root.h"
#include <QHash>
#include <QPointer>
#include <exception>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolButton;
struct MenuEntry;

// The main MDI window. The program entry creates it before the data module;
// IniMain runs the start-up while it is still hidden. It also carries the
// application-wide error handler.
class TfrmMain : public TfrmRoot {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Connects, logs in and upgrades; false ends the program.
    bool IniMain();

    void IniForm() override;
    void VersionPrc();
    void Timer1Timer();
    void ApplicationEvents1Exception(std::exception_ptr e);

    // The restore stops the poll around its work; resuming starts it only
    // where it ran: never for a set without office messages, nor after a No
    // to the exit question or a failed poll.
    void SuspendPoll(bool suspend);

    // The menu commands "切换操作员" and "切换帐套".
    void NXTChangeUeserClick();
    void NXTChangeAccountClick();

    QMdiArea* mdiArea() const { return m_mdi; }
    // Puts child into the MDI area when it is not there yet and activates it.
    void showMdiChild(QWidget* child);
    // The tabbed-MDI manager: the MDI area in its tabbed view.
    bool tabbedMdiActive() const;
    void setTabbedMdi(bool active);
    // The main menu item (a menu or an action) with this component name.
    QObject* menuItem(const QString& name) const;

    // ---- the main menu and the MDI windows (MainMenu.cpp) -------------------
    // The item of that Name (for a sub-menu its own action), without regard
    // to case; null when the menu has none.
    QAction* menuAction(const QString& name) const;
    // Runs the item of that Name as a click does, hidden ones too; no such
    // item, or a sub-menu, does nothing.
    void ClickMainMenuItem(const QString& name);
    // The navigation window and the desktop, as at the first showing.
    void OpenNavigationAndDesk();
    // Closes every MDI child, all asked first; false, with none closed, when
    // one refused to close.
    bool CloseAllChildren();
    // Before the program ends: every window holding unsaved work asks, the
    // open dialogs first, naming itself; on a No false and nothing closed,
    // else the dialogs close.
    bool MayEndWork();
    // After a switch of operator or account set: menu visibility, the poll,
    // the navigation window and the desktop as at start.
    void SetUpAfterSwitch();
    // "组合窗体" and the tab button "拆分窗体": tabbed view on or off, then
    // the navigation windows and the desktop close.
    void N52Click();
    void TabSplitClick();
    QToolButton* TabSplitButton;
    // The window's own caption; the title follows the active tab.
    QString mainCaption() const { return m_caption; }

    QMenuBar* suiMainMenu1;
    QStatusBar* suiStatusBar1;
    QLabel* statusPanels[4];
    QTimer* Timer1;
    // The popups the poll opened, in order (owned by this window).
    QList<QWidget*> popups() const;

    // How long the splash stays after a successful connection.
    int splashDelayMs = 2000;
    // Set once the error handler ended the program: the message loop does
    // not start, or stops.
    bool terminated() const { return m_terminated; }

    // The account-set dialog on one page, shown modally: whether an
    // operator logged in (Loginflag) and whether the program moved to
    // another set (SelectAccountFlag).
    struct UseAccountResult {
        bool login = false;
        bool selected = false;
    };
    UseAccountResult RunUseAccount(int page);

Q_SIGNALS:
    // The error handler gave up on the connection: the program ends.
    void terminating();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildMenu();
    void runMenuItem(const MenuEntry& e);
    void ShowOwnCommands();
    void tabbedModeChanged();
    // The tabs of the tabbed view show their windows' titles as written.
    void showTabTitles();
    void updateWindowActions();
    void updateCaption();
    // The window in front now; activates the one last in front when none is
    // (the active one went).
    void noteFront(QMdiSubWindow* s);
    void activateFront();
    // A window of the work area is closing (its close may yet be refused).
    void windowClosing(QMdiSubWindow* s);
    void closeNamed(const QStringList& names);
    void tileSubWindows(Qt::Orientation o);
    void arrangeIcons();
    void fillStatusPanels(bool server, bool account, bool user);
    void EnsureLayByGoods();
    void terminateProgram();
    // The modal dialogs shown now, the one in front first.
    QList<QPointer<QWidget>> openDialogs() const;

    QMdiArea* m_mdi;
    bool m_shown = false;
    bool m_inHandler = false;
    bool m_terminated = false;
    bool m_pollRunning = false;
    bool m_pollOff = false; // switched off for good
    QHash<QString, QAction*> m_items; // menu items by lower-case Name
    QString m_caption;
    QWidget* m_tabButtons = nullptr;
    QList<QPointer<QMdiSubWindow>> m_fronts; // the windows of the work area by activation, the latest last
    bool m_placing = false;                  // a window is being placed in the work area
    QObject* m_gone = nullptr;               // tells when a window of the work area closes
};

extern TfrmMain* frmMain;
// The desktop the main window opened at its first showing (when there is one).
extern QPointer<QWidget> frmMainDock;
