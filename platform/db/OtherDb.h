#pragma once
#include "platform/db/Connection.h"
#include <QString>

// PostgreSQL has no names across databases: a statement that names another
// database ("MSDB.dbo.AccountInfo") runs on a short-lived second session to
// it, on the same server and login as base.
struct QualifiedName {
    QString database; // empty when the name is not qualified by a database
    QString table;
};
// "MSDB.dbo.AccountInfo" -> {msdb, AccountInfo}; "dbo.T" and "T" -> {"", T}.
QualifiedName SplitQualifiedName(const QString& name);

class OtherDb {
public:
    // Throws DbError when the database cannot be reached.
    OtherDb(const Connection& base, const QString& database);
    // base itself when it is open on database outside a transaction (its
    // statements commit on their own there too), else a session of its own.
    static OtherDb orSame(Connection& base, const QString& database);
    Connection& conn() { return *m_use; }
    Connection* operator->() { return m_use; }

    OtherDb(const OtherDb&) = delete;
    OtherDb& operator=(const OtherDb&) = delete;

private:
    explicit OtherDb(Connection* same) : m_use(same) {}
    Connection m_conn{QStringLiteral("other")};
    Connection* m_use = &m_conn;
};
