/*
 * Main MDI window and its start-up. The constructor builds the MDI area and the status bar, and
 * the first window built becomes the global frmMain. IniMain reads the server, login and scrambled
 * password from ConfigServer.ini, shows the splash, connects the shared connection to MSDB and
 * puts the server name in the status bar; a failed connection shows an error and returns false.
 */
#include "shell/Main.h"
#include "core/DataModule.h"
#include "core/DbConnect.h"
#include "core/PubUtils.h"
#include "core/Splash.h"
#include "platform/io/IniFile.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QThread>

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tx("Korvu商务管理软件", "Korvu Management System"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(m_mdi);
    suiStatusBar1 = new QStatusBar(this);
    suiStatusBar1->setObjectName(QStringLiteral("suiStatusBar1"));
    setStatusBar(suiStatusBar1);
    // Only the first window built claims frmMain, and the destructor releases it only for that
    // same window, so a later instance never clears the pointer.
    if (!frmMain)
        frmMain = this;
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
}

bool TfrmMain::IniMain()
{
    Ctx.ConfigIniFile = ProgramFolder() + QStringLiteral("/ConfigServer.ini");
    IniFile ini(Ctx.ConfigIniFile);
    const QString section = tx("服务器配置", "SysSet");
    const QString server = ini.readString(section, tx("服务器名", "servername"));
    const QString user = ini.readString(section, tx("管理员名", "adm"));
    QString password;
    DecodeStr(ini.readString(section, tx("管理员密码", "admpsw")), password);
    Ctx.CurServerName = server;
    QString win;
    GetWinVersion(win);
    // Only the exact text "Windows Xp" from GetWinVersion sets the XP flag.
    Ctx.IsWinXP = win == QLatin1String("Windows Xp");

    auto* splash = new TfrmSplash();
    splash->startAnimation();
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    bool connected = false;
    try {
        // A ServiceError from the connect counts as a failed connection, so the splash below is
        // still torn down before the error is shown.
        connected = ConnectDataBase(Db(), server, user, password, QStringLiteral("MSDB"));
    } catch (const ServiceError&) {
        connected = false;
    }
    if (connected) {
        QElapsedTimer t;
        t.start();
        // On success the splash stays for splashDelayMs (2000 ms unless changed) while events keep
        // it painting; a failed connection skips this wait.
        while (t.elapsed() < splashDelayMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
    }
    splash->stopAnimation();
    splash->hide();
    delete splash;
    if (!connected) {
        ShowErrorMsg(tx("与服务器建立连接失败！", "Failed to connect to the server!"));
        return false;
    }
    suiStatusBar1->showMessage(server);
    return true;
}
