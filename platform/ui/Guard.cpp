/*
 * Sends exceptions that escape actions, event handlers and the event loop to one application-wide
 * handler, run on the application object's thread when one exists. Guarded,
 * GuardedApplication::notify and GuardedApplication::run pass anything they catch to
 * HandleAppException. GuardedAction instead shows ordinary errors in an error box worded by
 * FailureReason, and passes on only lost sessions and values that are not std::exception.
 * RethrowIfSessionLost and PassOnSessionLoss let catch blocks elsewhere hand a lost session on.
 * The handler and the refusal-wording hook are file-level globals, set by the outer layers.
 */
#include "platform/ui/Guard.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/db/DbError.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QDebug>
#include <QThread>

namespace {
// Empty until SetAppExceptionHandler is called; while it is empty, HandleAppException only logs
// the exception with qWarning.
AppExceptionHandler g_handler;
}

void SetAppExceptionHandler(AppExceptionHandler h) { g_handler = std::move(h); }

void HandleAppException(std::exception_ptr e)
{
    // The handler reconnects the user-interface thread's session and shows
    // its message there.
    if (QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread()) {
        // The call posts itself again on the application object and returns, so it runs later from
        // the event loop on that thread; capturing the exception_ptr by value keeps the exception
        // alive until then.
        QMetaObject::invokeMethod(app, [e] { HandleAppException(e); }, Qt::QueuedConnection);
        return;
    }
    if (g_handler) {
        // An exception from the handler itself is logged and dropped, because callers are catch
        // blocks and notify(), where a new throw would unwind through Qt.
        try {
            g_handler(e);
        } catch (...) {
            qWarning("exception in the application error handler");
        }
        return;
    }
    try {
        // Rethrown only to read what() for the log.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        qWarning("unhandled: %s", ex.what());
    } catch (...) {
        qWarning("unhandled exception");
    }
}

void Guarded(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (...) {
        HandleAppException(std::current_exception());
    }
}

void GuardedAction(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        // Inside this catch block current_exception() is e, so PassOnSessionLoss examines this
        // same error.
        if (PassOnSessionLoss())
            return;
        ShowErrorMsg(FailureReason(e));
    } catch (...) {
        HandleAppException(std::current_exception());
    }
}

void RethrowIfSessionLost(const std::exception& e)
{
    // The bare throw needs an exception being handled, so call this only from inside a catch
    // block; with none active, throw; calls std::terminate.
    if (auto* db = dynamic_cast<const DbError*>(&e); db && db->connectionLost())
        throw;
}

bool PassOnSessionLoss()
{
    const std::exception_ptr e = std::current_exception();
    // Outside any catch block there is nothing to pass on, so the answer is false.
    if (!e)
        return false;
    try {
        // Rethrown only to test its type: only a DbError whose connectionLost() is true goes on;
        // any other error, including a non-std value, returns false and stays with the caller.
        std::rethrow_exception(e);
    } catch (const DbError& db) {
        if (!db.connectionLost())
            return false;
    } catch (...) {
        return false;
    }
    HandleAppException(e);
    return true;
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleAppException(std::current_exception());
        // False reports the event as unhandled; the exception ends here instead of propagating
        // into Qt's dispatch.
        return false;
    }
}

int GuardedApplication::run(const std::function<bool()>& ended)
{
    for (;;) {
        try {
            return exec();
        } catch (...) {
            HandleAppException(std::current_exception());
        }
        // ended is consulted only after an exception; when it is absent or says false, exec() is
        // entered again.
        if (ended && ended())
            return 0;
    }
}

namespace {
ServerRefusalWording g_refusals = nullptr;
} // namespace

void SetServerRefusalWording(ServerRefusalWording wording) { g_refusals = wording; }

QString FailureReason(const std::exception& e)
{
    // The hook runs first, so a refusal's own sentence wins over the generic wordings. A DbError
    // that is both a conflict and a lost connection gets the conflict sentence, because that test
    // comes first.
    if (auto* db = dynamic_cast<const DbError*>(&e)) {
        if (g_refusals)
            if (QString text = g_refusals(*db); !text.isEmpty())
                return text;
        if (db->conflict())
            return tx("另一工作站正在修改相同的数据，请重试。",
                      "Another workstation is changing the same data; please try again.");
        if (db->connectionLost())
            return tx("与服务器的连接已断开。", "the connection to the server was lost.");
        return db->message();
    }
    if (auto* ds = dynamic_cast<const DataSetError*>(&e))
        return ds->message();
    // Any other std::exception gives its what() text, read as UTF-8.
    return QString::fromUtf8(e.what());
}
