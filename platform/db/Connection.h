#pragma once
#include "platform/db/DbError.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Where and how to reach one database. host is a host name or, for the local
// instance, the folder of its Unix socket.
struct ConnectParams {
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;
    int connectTimeout = 50;   // seconds
    int commandTimeout = 1800; // seconds; 0 = none
};

// One database session over QPSQL. Statements throw DbError; transactions
// nest through savepoints. Not copyable: every window shares the data
// module's instance.
class Connection {
public:
    explicit Connection(const QString& label = QStringLiteral("conn"));
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens on p; an open session is closed first. False and *error on failure.
    bool open(const ConnectParams& p, QString* error = nullptr);
    // Opens a new session on another database of the same server and, only
    // when that succeeds, replaces the current one.
    bool switchDatabase(const QString& database, QString* error = nullptr);
    void close();
    bool isOpen() const;

    const ConnectParams& params() const { return m_params; }
    QString databaseName() const { return m_params.database; }
    QSqlDatabase db() const;

    // Statements with '?' placeholders bind params in order; with named
    // placeholders (":Name") pass a map keyed by name without the colon.
    QSqlQuery select(const QString& sql, const QVariantList& params = {});
    QSqlQuery select(const QString& sql, const QVariantMap& named);
    int exec(const QString& sql, const QVariantList& params = {});
    int exec(const QString& sql, const QVariantMap& named);
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Several statements in one text, no parameters (scripts, DDL).
    void execScript(const QString& script);

    // Prepared statement for repeated execution (bind, then run()).
    QSqlQuery prepare(const QString& sql);
    void run(QSqlQuery& q);

    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // A statement of the open transaction failed; it can only roll back.
    bool transactionFailed() const;
    bool inTransaction() const { return m_depth > 0; }

    int backendPid();

private:
    QSqlQuery runQuery(const QString& sql, const QVariantList* pos, const QVariantMap* named, bool forwardOnly);
    bool openSession(const ConnectParams& p, QString& name, QString* error);
    void fail(const QSqlError& e, const QString& sql);

    QString m_label;
    QString m_name;
    ConnectParams m_params;
    int m_depth = 0;
};

// Rolls back unless commit() was called. Nested guards use savepoints.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& m_conn;
    bool m_done = false;
};
