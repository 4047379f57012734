#pragma once
#include <QMainWindow>

class QMdiArea;
class QStatusBar;

// The main MDI window. The program entry creates it before the data module;
// IniMain runs the start-up while it is still hidden.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Connects, logs in and upgrades; false ends the program.
    bool IniMain();

    QMdiArea* mdiArea() const { return m_mdi; }
    QStatusBar* suiStatusBar1;
    // How long the splash stays after a successful connection.
    int splashDelayMs = 2000;

private:
    QMdiArea* m_mdi;
};

extern TfrmMain* frmMain;
