#include "app/Program.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/db/LocalServer.h"
#include "records/office/OARec.h"
#include "core/printing/ReportPrinting.h"
#include "platform/ui/Guard.h"
#include "platform/ui/GuardedApplication.h"
#include "shell/main/Main.h"
#include "platform/ui/QtTranslations.h"
#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// SIGTERM and SIGINT end the message loop normally, so the local server the
// program started is stopped as on a normal exit.
int g_signalFd[2] = {-1, -1};
void onSignal(int)
{
    char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalFd[0], &c, 1);
}
void quitOnSignals(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFd) != 0)
        return;
    auto* n = new QSocketNotifier(g_signalFd[1], QSocketNotifier::Read, &app);
    QObject::connect(n, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] auto r = ::read(g_signalFd[1], &c, 1);
        QCoreApplication::exit(0); // no close events: no exit question
    });
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
}
} // namespace

int HalvantaMain(int argc, char** argv, bool english)
{
    Build::setEnglish(english);
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(tx("Korvu商务管理软件", "Korvu Management System"));
    QApplication::setApplicationDisplayName(QApplication::applicationName());
    quitOnSignals(app);
    InstallQtTranslations();
    RegisterReportFunctions();

    // The main window first: nothing in its creation may use the database.
    auto* main = new TfrmMain();
    auto* dm = new TDMFM(&app);
    frmOARec = new TfrmOARec();
    QObject::connect(main, &TfrmMain::terminating, &app, [] { QCoreApplication::exit(0); });
    int rc = 0;
    bool run = false;
    try {
        run = main->IniMain() && !main->terminated();
    } catch (const DbError& e) {
        ShowErrorMsg(e.message());
    } catch (const std::exception& e) {
        ShowErrorMsg(QString::fromLocal8Bit(e.what()));
    }
    if (run) {
        // Shown once the loop runs, so the error handler can end it.
        QTimer::singleShot(0, main, [main] {
            // Also fills the screen where no window manager maximises it.
            if (QScreen* s = main->screen())
                main->setGeometry(s->availableGeometry());
            main->showMaximized();
        });
        rc = app.run([main] { return main->terminated(); });
    }
    delete main;
    delete frmOARec;
    frmOARec = nullptr;
    dm->PADOConnetion1->close();
    LocalServer::instance().stopIfIdle();
    return rc;
}
