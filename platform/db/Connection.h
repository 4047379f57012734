#pragma once
#include "platform/db/DbError.h"
#include "platform/db/DbResult.h"
#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <functional>

typedef struct pg_conn PGconn;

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

// One database session over libpq. Values travel apart from the statement
// text (never spliced into it), each statement in one round trip; a text run
// again is prepared once and kept. Statements throw DbError; transactions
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
    // Takes over other's session (other is left closed); the current one is closed.
    void adopt(Connection& other);
    void close();
    bool isOpen() const;

    const ConnectParams& params() const { return m_params; }
    QString databaseName() const { return m_params.database; }

    // Statements with '?' placeholders bind params in order; with named
    // placeholders (":Name") pass a map keyed by name without the colon.
    // Without values the text goes as it stands. One statement per call.
    DbResult select(const QString& sql, const QVariantList& params = {});
    DbResult select(const QString& sql, const QVariantMap& named);
    int exec(const QString& sql, const QVariantList& params = {});
    int exec(const QString& sql, const QVariantMap& named);
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Several statements in one text, no parameters (scripts, DDL).
    void execScript(const QString& script);
    // Column names of one statement, which the server parses and describes
    // without running it; several statements are refused.
    QStringList describe(const QString& sql);

    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // A statement of the open transaction failed; it can only roll back.
    bool transactionFailed() const;
    bool inTransaction() const { return m_depth > 0; }

    int backendPid();
    // The libpq session, for code that speaks the protocol itself.
    PGconn* handle() const { return m_pg; }

private:
    // A statement text with values, as the server receives it.
    struct Statement {
        QByteArray text;   // placeholders as $1, $2, ...
        QStringList names; // named placeholders in $n order; empty for '?'
        int count = 0;     // placeholders
        QByteArray name;   // of the prepared statement; empty until run twice
        int uses = 0;
        quint64 lastUse = 0;
    };
    DbResult run(const QString& sql, const QVariantList* pos, const QVariantMap* named);
    Statement& statementFor(const QString& sql, bool named);
    void prepare(Statement& st, const QString& sql);
    DbResult command(const QString& sql);
    DbResult check(PGresult* r, const QString& sql);
    void forgetStatements(bool deallocate);
    static PGconn* connect(const ConnectParams& p, QString* error);

    QString m_label;
    PGconn* m_pg = nullptr;
    ConnectParams m_params;
    int m_depth = 0;
    // By the caller's text: with '?' placeholders, with named ones.
    QHash<QString, Statement> m_statements[2];
    quint64 m_clock = 0;
    int m_prepared = 0;
    int m_nextName = 0;
};

// Runs Work, one whole transaction of its own, again when the server ended
// it to let another go on (DbError::conflict): up to five times, after a
// short pause that grows each time; the last conflict reaches the caller.
// Inside an open transaction Work runs once, as only the outermost can
// start over.
void RetryOnConflict(Connection& c, const std::function<void()>& Work);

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
