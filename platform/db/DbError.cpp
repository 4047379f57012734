/*
 * Builds DbError values from Qt SQL errors and sorts them by SQLSTATE. The message and the state
 * are kept as given. Only connectionLost looks past the state, and it reads the message text when
 * no state exists.
 */
#include "platform/db/DbError.h"

DbError::DbError(const QString& message, const QString& sqlState, const QString& sql)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlState(sqlState), m_sql(sql) {}

DbError DbError::fromSql(const QSqlError& e, const QString& sql)
{
    // The server's own text comes first, then Qt's combined text, then the driver's.
    QString msg = e.databaseText().trimmed();
    if (msg.isEmpty())
        msg = e.text().trimmed();
    if (msg.isEmpty())
        msg = e.driverText().trimmed();
    DbError err(msg, e.nativeErrorCode(), sql);
    // A connection error that has no code gets 08006, a connection failure, so that connectionLost
    // reports it through the "08" prefix.
    if (e.type() == QSqlError::ConnectionError && err.m_sqlState.isEmpty())
        err.m_sqlState = QStringLiteral("08006");
    return err;
}

bool DbError::connectionLost() const
{
    // Class 08 is connection exceptions; 57P01..57P05 are shutdowns, a
    // dropped database and an idle timeout, all of which end the session.
    if (m_sqlState.startsWith(QLatin1String("08")) || m_sqlState.startsWith(QLatin1String("57P0")))
        return true;
    if (m_sqlState.isEmpty()) {
        const QString m = m_message.toLower();
        return m.contains(QLatin1String("server closed the connection"))
            || m.contains(QLatin1String("no connection to the server"))
            || m.contains(QLatin1String("terminating connection"))
            || m.contains(QLatin1String("connection not open"))
            || m.contains(QLatin1String("could not connect"));
    }
    return false;
}
