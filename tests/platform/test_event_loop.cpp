// The application object of the program: no exception that an event
// handler lets through ends the program or leaves its loop.
#include <QProcess>
#include <gtest/gtest.h>

TEST(EventLoop, AnExceptionFromAnyHandlerReachesTheApplicationHandlerAndTheLoopGoesOn)
{
    QProcess probe;
    probe.start(QStringLiteral(HV_EVENT_LOOP_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << out.toStdString();
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    for (const char* expected : {"handled: terminating connection due to administrator command on the user-interface thread",
                                 "handled: an object's event handler on the user-interface thread",
                                 "handled: a worker thread's queued call on the user-interface thread"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n" << out.toStdString();
}
