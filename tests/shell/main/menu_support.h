#pragma once
// Windows of the tests' own that claim main-menu items as the program's
// windows do, one for each way an item opens its window, and what the menu
// and navigation tests share. When a window of the program comes to claim
// one of these items, move the probe to another item of the same mode.
#include "core/RootFamily.h"
#include "tests/shell/main/test_main_support.h"
#include <QDialog>

// "NCKDepart" (single instance): a document that may hold unsaved changes.
class TfrmProbeOrder : public TfrmRootMDI {
    Q_OBJECT
public:
    explicit TfrmProbeOrder(QWidget* parent);
    bool unsaved = false;

protected:
    bool FormCloseQuery() override;
};

// A modal window that finishes itself; remembers the owner it was made with.
class TfrmProbeDialog : public QDialog {
    Q_OBJECT
public:
    TfrmProbeDialog(QWidget* parent, const char* name);
    static inline QPointer<QWidget> lastOwner;
    static inline int made = 0;
};

// The items the probes claim, with the window key of each.
struct ProbeClaim {
    const char* items;
    const char* window;
};
extern const ProbeClaim kProbeClaims[];

// Receives the addresses the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& u) { urls << u; }
};

// A logged-in operator, the main window not yet made.
class MenuTest : public MainTest {
protected:
    void SetUp() override;
    // The Names of a menu's items in order, "-" for a shown separator and
    // "(-)" for a hidden one.
    static QStringList layout(QWidget* menu);
    // The MDI children of the main window by object name.
    static QStringList children(TfrmMain& main);
};
