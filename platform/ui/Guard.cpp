#include "platform/ui/Guard.h"
#include "platform/db/DbError.h"
#include <QDebug>

namespace {
AppExceptionHandler g_handler;
}

void SetAppExceptionHandler(AppExceptionHandler h) { g_handler = std::move(h); }

void HandleAppException(std::exception_ptr e)
{
    if (g_handler) {
        try {
            g_handler(e);
        } catch (...) {
            qWarning("exception in the application error handler");
        }
        return;
    }
    try {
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

void RethrowIfSessionLost(const std::exception& e)
{
    if (auto* db = dynamic_cast<const DbError*>(&e); db && db->connectionLost())
        throw;
}
