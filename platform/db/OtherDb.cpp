/*
 * Splits database-qualified names and opens a second session to another database on base's server
 * and login, or reuses base itself.
 */
#include "platform/db/OtherDb.h"
#include <QStringList>

QualifiedName SplitQualifiedName(const QString& name)
{
    const QStringList parts = name.trimmed().split(QLatin1Char('.'));
    // Three or more parts name a database: "A.b.c" gives {a, c}, dropping the middle; fewer parts
    // give only the last.
    if (parts.size() >= 3)
        return {parts.first().toLower(), parts.last()};
    return {QString(), parts.last()};
}

OtherDb OtherDb::orSame(Connection& base, const QString& database)
{
    if (base.isOpen() && !base.inTransaction() && base.databaseName() == database.toLower())
        return OtherDb(&base);
    return OtherDb(base, database);
}

OtherDb::OtherDb(const Connection& base, const QString& database)
{
    ConnectParams p = base.params();
    p.database = database;
    p.connectTimeout = qMin(p.connectTimeout, 15);
    QString error;
    if (!m_conn.open(p, &error))
        throw DbError(error, QStringLiteral("08001"));
}
