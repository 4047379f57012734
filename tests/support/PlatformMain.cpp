#include <QApplication>
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <gtest/gtest.h>

// The platform's test program: plain databases, nothing of the account set.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    failUnansweredModals();
    testserver::install({});
    return RUN_ALL_TESTS();
}
