#include <QApplication>
#include "tests/support/TestServer.h"
#include <gtest/gtest.h>

// Test programs of the subsystems: every test runs on a fresh account set.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testserver::install(testserver::prepareAccountTemplate);
    return RUN_ALL_TESTS();
}
