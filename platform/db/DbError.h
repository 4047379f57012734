#pragma once
#include <QSqlError>
#include <QString>
#include <stdexcept>

// A database error as an exception: the server's message and its SQLSTATE.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sqlState = {}, const QString& sql = {});

    static DbError fromSql(const QSqlError& e, const QString& sql = {});

    const QString& message() const { return m_message; }
    const QString& sqlState() const { return m_sqlState; }
    const QString& sql() const { return m_sql; }
    // The constraint a violation broke (lower case, as the server names it);
    // empty for other errors.
    const QString& constraint() const { return m_constraint; }
    void setConstraint(const QString& name) { m_constraint = name; }

    // The server went away or the session was ended: the caller may reconnect.
    bool connectionLost() const;
    bool uniqueViolation() const { return m_sqlState == QLatin1String("23505"); }
    // The server ended the transaction to let another go on (a deadlock
    // victim, a serialization conflict): the same work can start again.
    bool conflict() const
    {
        return m_sqlState == QLatin1String("40P01") || m_sqlState == QLatin1String("40001");
    }
    // A text the database cannot hold (a NUL character): refused before it ran.
    bool invalidText() const { return m_sqlState == QLatin1String("22021"); }

private:
    QString m_message;
    QString m_sqlState;
    QString m_sql;
    QString m_constraint;
};
