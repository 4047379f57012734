/*
 * Keeps one connection pointer for the whole program and one override per thread. The thread's own
 * pointer wins, and Db() throws when neither is set.
 */
#include "platform/db/DefaultConnection.h"
#include "platform/db/Connection.h"

namespace {
Connection* g_default = nullptr;
thread_local Connection* t_own = nullptr;
}

void SetDefaultConnection(Connection* conn) { g_default = conn; }

Connection* DefaultConnection() { return t_own ? t_own : g_default; }

Connection& Db()
{
    Connection* c = DefaultConnection();
    if (!c)
        throw DbError(QStringLiteral("no database connection"), QStringLiteral("08003"));
    return *c;
}

// The saved pointer lets guards nest: each destructor puts back the outer one, so guards must end
// in reverse order on the same thread.
ThreadConnection::ThreadConnection(Connection& conn) : m_previous(t_own) { t_own = &conn; }

ThreadConnection::~ThreadConnection() { t_own = m_previous; }
