#include "platform/db/Connection.h"
#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <libpq-fe.h>

namespace {
QAtomicInt g_seq;
QString newName(const QString& label)
{
    return QStringLiteral("hv_%1_%2").arg(label).arg(g_seq.fetchAndAddRelaxed(1));
}
} // namespace

Connection::Connection(const QString& label) : m_label(label) {}

Connection::~Connection() { close(); }

bool Connection::openSession(const ConnectParams& p, QString& name, QString* error)
{
    name = newName(m_label);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(p.host);
        db.setPort(p.port);
        db.setUserName(p.user);
        db.setPassword(p.password);
        db.setDatabaseName(p.database.toLower());
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=Halvanta")
                                 .arg(qMax(1, p.connectTimeout)));
        ok = db.open();
        if (ok && p.commandTimeout > 0) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SET statement_timeout = %1").arg(qint64(p.commandTimeout) * 1000));
        }
        if (!ok && error)
            *error = DbError::fromSql(db.lastError()).message();
        if (!ok)
            db.close();
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(name);
        name.clear();
    }
    return ok;
}

bool Connection::open(const ConnectParams& p, QString* error)
{
    close();
    QString name;
    if (!openSession(p, name, error))
        return false;
    m_name = name;
    m_params = p;
    m_params.database = p.database.toLower();
    return true;
}

bool Connection::switchDatabase(const QString& database, QString* error)
{
    ConnectParams p = m_params;
    p.database = database;
    QString name;
    if (!openSession(p, name, error))
        return false;
    close();
    m_name = name;
    m_params = p;
    m_params.database = database.toLower();
    return true;
}

void Connection::close()
{
    m_depth = 0;
    if (m_name.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

bool Connection::isOpen() const
{
    return !m_name.isEmpty() && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::db() const { return QSqlDatabase::database(m_name, false); }

void Connection::fail(const QSqlError& e, const QString& sql)
{
    DbError err = DbError::fromSql(e, sql);
    if (err.connectionLost())
        m_depth = 0;
    throw err;
}

QSqlQuery Connection::runQuery(const QString& sql, const QVariantList* pos, const QVariantMap* named, bool forwardOnly)
{
    if (m_name.isEmpty())
        throw DbError(QStringLiteral("connection not open"), QStringLiteral("08003"), sql);
    QSqlQuery q(db());
    q.setForwardOnly(forwardOnly);
    const bool hasParams = (pos && !pos->isEmpty()) || (named && !named->isEmpty());
    if (!hasParams) {
        if (!q.exec(sql))
            fail(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        fail(q.lastError(), sql);
    if (pos) {
        for (const QVariant& v : *pos)
            q.addBindValue(v);
    } else {
        for (auto it = named->begin(); it != named->end(); ++it)
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
    }
    if (!q.exec())
        fail(q.lastError(), sql);
    return q;
}

QSqlQuery Connection::select(const QString& sql, const QVariantList& params)
{
    return runQuery(sql, &params, nullptr, true);
}

QSqlQuery Connection::select(const QString& sql, const QVariantMap& named)
{
    return runQuery(sql, nullptr, &named, true);
}

int Connection::exec(const QString& sql, const QVariantList& params)
{
    return runQuery(sql, &params, nullptr, true).numRowsAffected();
}

int Connection::exec(const QString& sql, const QVariantMap& named)
{
    return runQuery(sql, nullptr, &named, true).numRowsAffected();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = select(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

void Connection::execScript(const QString& script)
{
    runQuery(script, nullptr, nullptr, true);
}

QSqlQuery Connection::prepare(const QString& sql)
{
    if (m_name.isEmpty())
        throw DbError(QStringLiteral("connection not open"), QStringLiteral("08003"), sql);
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q.lastError(), sql);
    return q;
}

void Connection::run(QSqlQuery& q)
{
    if (!q.exec())
        fail(q.lastError(), q.lastQuery());
}

void Connection::begin()
{
    if (m_depth == 0)
        execScript(QStringLiteral("BEGIN"));
    else
        execScript(QStringLiteral("SAVEPOINT hv_sp%1").arg(m_depth));
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    // COMMIT of a transaction whose error was swallowed rolls back and still
    // reports success: refuse it.
    if (transactionFailed()) {
        const QString aborted = QStringLiteral("current transaction is aborted, the work was rolled back");
        if (m_depth == 0)
            execScript(QStringLiteral("ROLLBACK"));
        else
            execScript(QStringLiteral("ROLLBACK TO SAVEPOINT hv_sp%1; RELEASE SAVEPOINT hv_sp%1").arg(m_depth));
        throw DbError(aborted, QStringLiteral("25P02"));
    }
    if (m_depth == 0)
        execScript(QStringLiteral("COMMIT"));
    else
        execScript(QStringLiteral("RELEASE SAVEPOINT hv_sp%1").arg(m_depth));
}

void Connection::rollback()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    if (m_depth == 0)
        execScript(QStringLiteral("ROLLBACK"));
    else
        execScript(QStringLiteral("ROLLBACK TO SAVEPOINT hv_sp%1; RELEASE SAVEPOINT hv_sp%1").arg(m_depth));
}

bool Connection::transactionFailed() const
{
    const QVariant h = db().driver() ? db().driver()->handle() : QVariant();
    auto* pg = h.isValid() ? *static_cast<PGconn* const*>(h.data()) : nullptr;
    return pg && PQtransactionStatus(pg) == PQTRANS_INERROR;
}

int Connection::backendPid()
{
    return scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
}

Transaction::Transaction(Connection& c) : m_conn(c) { m_conn.begin(); }

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_conn.rollback();
    } catch (const DbError&) {
        // The session is gone; the server has rolled back already.
    }
}

void Transaction::commit()
{
    m_done = true;
    m_conn.commit();
}
