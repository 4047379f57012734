#include <QApplication>
#include <QDir>
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <gtest/gtest.h>

// Test programs of the subsystems: every test runs on a fresh account set.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests find their fixtures beside their source through __FILE__, which
    // the shared compiler cache writes relative to the folder the program is
    // built in: run from there wherever the program was started.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    ::testing::InitGoogleTest(&argc, argv);
    failUnansweredModals();
    testserver::install(testserver::prepareAccountTemplate);
    return RUN_ALL_TESTS();
}
