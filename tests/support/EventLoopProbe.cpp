// Runs the program's application object with event handlers that let
// exceptions through (a timer's, an object's own, a worker thread's queued
// call) and prints what reached the application-wide handler, and on which
// thread. It must end by its own last timer, with code 0.
#include "platform/db/DbError.h"
#include "platform/ui/Guard.h"
#include "platform/ui/GuardedApplication.h"
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

namespace {
class Thrower : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("an object's event handler");
        return QObject::event(e);
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    QStringList handled;
    SetAppExceptionHandler([&](std::exception_ptr e) {
        const QString where = QThread::currentThread() == app.thread() ? QStringLiteral("user-interface thread")
                                                                        : QStringLiteral("another thread");
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            handled << QStringLiteral("%1 on the %2").arg(QString::fromUtf8(x.what()), where);
        }
    });
    QTimer::singleShot(0, &app, [] {
        throw DbError(QStringLiteral("terminating connection due to administrator command"), QStringLiteral("57P01"));
    });
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QThread worker;
    worker.start();
    auto* inWorker = new QObject;
    inWorker->moveToThread(&worker);
    QMetaObject::invokeMethod(inWorker, [] { throw std::runtime_error("a worker thread's queued call"); },
                              Qt::QueuedConnection);
    // The loop still runs after them all.
    QTimer::singleShot(500, &app, [&] { app.exit(handled.size() == 3 ? 0 : 3); });
    const int rc = app.run();
    QMetaObject::invokeMethod(inWorker, [inWorker] { delete inWorker; }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
    for (const QString& h : handled)
        std::printf("handled: %s\n", h.toUtf8().constData());
    return rc;
}
