/*
 * Runs the program: sets the language, names the application, builds the main window before the
 * data module, and enters the event loop only when IniMain succeeds.
 */
#include "core/Program.h"
#include "core/DataModule.h"
#include "core/PubUtils.h"
#include "platform/db/LocalServer.h"
#include "shell/Main.h"
#include <QApplication>

int HalvantaMain(int argc, char** argv, bool english)
{
    Build::setEnglish(english);
    QApplication app(argc, argv);
    QApplication::setApplicationName(tx("Korvu商务管理软件", "Korvu Management System"));
    QApplication::setApplicationDisplayName(QApplication::applicationName());

    // The main window first: nothing in its creation may use the database.
    auto* main = new TfrmMain();
    auto* dm = new TDMFM(&app);
    int rc = 0;
    if (main->IniMain()) {
        main->showMaximized();
        rc = app.exec();
    }
    // The window is deleted before the connection closes, and the local server then stops only if
    // it is idle.
    delete main;
    dm->PADOConnetion1->close();
    LocalServer::instance().stopIfIdle();
    return rc;
}
