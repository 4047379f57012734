#pragma once
#include "platform/db/DbError.h"
#include "platform/db/DbResult.h"
#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

typedef struct pg_conn PGconn;
class Connection;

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
    // The sessions' name on the server (application_name). A connection
    // opened on another's params() carries the same one: the sessions of
    // one workstation. Empty: open() gives the connection a name of its own.
    QString applicationName;
};

// The rows of one statement read as they arrive from the server (libpq's
// single-row mode), a block at a time, without the whole result in memory.
// Valid only inside the reader Connection::stream calls.
class RowStream {
public:
    int columnCount() const { return m_cols; }
    QString columnName(int column) const;
    unsigned columnType(int column) const;
    int columnSize(int column) const; // as DbResult::columnSize
    // Reads up to max more rows (those of the last block are dropped) and
    // returns how many; 0 once the statement's rows are done. A statement
    // that fails after some rows throws DbError here.
    int fetch(int max);
    // Of a row of the block just fetched: the server's text (null for a
    // null), its length, the value as DbResult::value reads it.
    const char* text(int row, int column) const;
    int textLength(int row, int column) const;
    QVariant value(int row, int column) const;

    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

private:
    friend class Connection;
    RowStream(Connection& conn, const QString& sql, PGresult* first);
    ~RowStream();
    void dropBlock();

    Connection& m_conn;
    const QString& m_sql;
    PGresult* m_first;             // the columns (and the first row, if any)
    PGresult* m_pending = nullptr; // a row read and not yet handed out
    std::vector<PGresult*> m_block;
    int m_cols = 0;
    bool m_done = false;
};

// One database session over libpq. Values travel apart from the statement
// text (never spliced into it), each statement in one round trip unless
// sent together with others (selectTogether); a text run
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
    // Runs a query and hands its rows to read as they arrive. Until the
    // statement is done (read returns or throws; rows it left are read and
    // dropped) the connection refuses every other statement: one session
    // reads one result at a time. Errors before the first row throw before
    // read is called.
    void stream(const QString& sql, const QVariantList& params, const std::function<void(RowStream&)>& read);
    void stream(const QString& sql, const QVariantMap& named, const std::function<void(RowStream&)>& read);
    // Several statements in one text, no parameters (scripts, DDL).
    void execScript(const QString& script);
    // Statements sent together and answered in one round trip, run in
    // order, each seeing what committed before it began (a lock one takes
    // holds for the next). Named values when named is not empty. The first
    // failure throws once all are answered; those after it are not run.
    // Outside a transaction they stand or fall together.
    struct Query {
        QString sql;
        QVariantList params;
        QVariantMap named;
    };
    std::vector<DbResult> selectTogether(const std::vector<Query>& queries);
    // As selectTogether, ending the transaction with them: the outermost
    // one's COMMIT travels in the same round trip. When one of them fails
    // the transaction stays open, failed, for its rollback. The after
    // statements go in the same round trip once the commit is done; read
    // gets their results up to the first that failed, which throws nothing.
    // Inside an outer transaction, after is not sent.
    std::vector<DbResult> selectTogetherAndCommit(const std::vector<Query>& queries, const std::vector<Query>& after = {},
                                                  std::vector<DbResult>* read = nullptr);
    // A change of the open transaction that needs no answer, sent with the
    // transaction's next round trip (its commit, as often as not), ahead
    // of that round trip's own statements; its failure throws there.
    // Dropped when the transaction rolls back.
    void sendWithNext(const Query& change);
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
    friend class RowStream;
    // A statement text with values, as the server receives it.
    struct Statement {
        QByteArray text;   // placeholders as $1, $2, ...
        QStringList names; // named placeholders in $n order; empty for '?'
        int count = 0;     // placeholders
        QByteArray name;   // of the prepared statement; empty until run twice
        int uses = 0;
        quint64 lastUse = 0;
    };
    // A statement with its values in the server's text form; st is null for
    // a text without values.
    // Held by the statements' table and by every Bound of it, so a table
    // that grows or forgets statements while a batch is bound leaves the
    // batch's statements as they were.
    struct Bound {
        std::shared_ptr<Statement> st;
        QByteArray text;
        std::vector<QByteArray> bytes;
        std::vector<const char*> values;
    };
    // A text run the second time is prepared first, unless later is set.
    Bound bind(const QString& sql, const QVariantList* pos, const QVariantMap* named, bool later = false);
    bool replanAfter(Bound& b, const PGresult* r, bool idle);
    DbResult run(const QString& sql, const QVariantList* pos, const QVariantMap* named);
    // Sends the statements (after a pending BEGIN, counted in lead) in one
    // pipeline and returns their raw results, null where none came.
    std::vector<PGresult*> sendTogether(const std::vector<Query>& queries, size_t& lead);
    // results[from, to) into out; the first failure clears the rest and throws.
    void takeResults(std::vector<PGresult*>& results, size_t from, size_t to, size_t lead,
                     const std::vector<Query>& queries, std::vector<DbResult>& out);
    void stream(const QString& sql, const QVariantList* pos, const QVariantMap* named,
                const std::function<void(RowStream&)>& read);
    void refuseWhileStreaming(const QString& sql) const;
    // Reads and drops what is left of the statement sent last.
    void drain();
    std::shared_ptr<Statement> statementFor(const QString& sql, bool named);
    void prepare(Statement& st, const QString& sql);
    DbResult command(const QString& sql);
    // Sends the BEGIN that waits for the transaction's first statement,
    // and the changes that wait (sendWithNext).
    void sendPendingBegin();
    DbResult check(PGresult* r, const QString& sql);
    void forgetStatements(bool deallocate);
    static PGconn* connect(const ConnectParams& p, QString* error);

    QString m_label;
    PGconn* m_pg = nullptr;
    ConnectParams m_params;
    int m_depth = 0;
    // The outermost transaction's BEGIN goes with its first statement.
    bool m_beginPending = false;
    // The changes that go with the transaction's next round trip, and the
    // texts of what the last round trip sent ahead of its statements.
    std::vector<Query> m_waiting;
    std::vector<QString> m_lead;
    // By the caller's text: with '?' placeholders, with named ones.
    QHash<QString, std::shared_ptr<Statement>> m_statements[2];
    quint64 m_clock = 0;
    int m_prepared = 0;
    int m_nextName = 0;
    bool m_streaming = false;
};

// Runs Work, one whole transaction of its own, again when the server ended
// it to let another go on (DbError::conflict): up to five times, after a
// short pause that grows each time; the last conflict reaches the caller.
// Inside an open transaction Work runs once, as only the outermost can
// start over.
void RetryOnConflict(Connection& c, const std::function<void()>& Work);

// Rows as one JSON array of objects keyed by keys, each value the text it
// would travel as a bound parameter (null for a null): one parameter that
// json_populate_recordset turns into a table's rows, read by each column's
// own input as a parameter would be. sql names the statement in errors.
QString JsonRows(const QStringList& keys, const std::vector<QVariantList>& rows, const QString& sql);

// One column of rows as an array literal, each element the text it would
// travel as a bound parameter (NULL for a null): cast to the column's type
// and unnested, it reads each value by that type's own input, as JsonRows
// does, at a fraction of the server's cost for many rows.
QString ArrayColumn(const std::vector<QVariantList>& rows, qsizetype column, const QString& sql);

// Rolls back unless commit() was called. Nested guards use savepoints.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    void commit();
    // The transaction's last statements, sent with its commit (and after it,
    // as Connection::selectTogetherAndCommit sends them).
    std::vector<DbResult> commitWith(const std::vector<Connection::Query>& last,
                                     const std::vector<Connection::Query>& after = {},
                                     std::vector<DbResult>* read = nullptr);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& m_conn;
    bool m_done = false;
};
