#pragma once
// What the menu and navigation tests share. They open the program's own
// windows from the menu; none of them claims a menu item of its own, so a
// window that comes to claim a free item leaves these tests as they are.
#include "tests/shell/main/test_main_support.h"

class TfrmBuyOrder;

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
    // A purchase order opened from the menu, a new one begun and its first
    // line typed as a clerk does: unsaved, so closing it asks first.
    TfrmBuyOrder* typedOrder(TfrmMain& main);
};
