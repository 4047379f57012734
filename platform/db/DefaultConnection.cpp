#include "platform/db/DefaultConnection.h"
#include "platform/db/Connection.h"

namespace {
Connection* g_default = nullptr;
}

void SetDefaultConnection(Connection* conn) { g_default = conn; }

Connection* DefaultConnection() { return g_default; }

Connection& Db()
{
    if (!g_default)
        throw DbError(QStringLiteral("no database connection"), QStringLiteral("08003"));
    return *g_default;
}
