#include <QApplication>
#include "tests/support/WindowDriver.h"
#include <gtest/gtest.h>

// The launcher's test program: windows only, no database.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    failUnansweredModals();
    return RUN_ALL_TESTS();
}
