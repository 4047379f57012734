#include "core/accountsets/DbOperations.h"
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/db/LocalServer.h"
#include "platform/db/OtherDb.h"
#include "platform/db/Quote.h"
#include "platform/db/SqlScript.h"
#include "platform/io/CodePage.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QThread>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

namespace {

const QString kServerDb = QStringLiteral("postgres"); // what "master" was

// Busy cursor for the length of a long operation.
class BusyScope {
public:
    BusyScope()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            m_on = true;
        }
    }
    ~BusyScope()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool m_on = false;
};

// Lets the windows repaint between the steps of a long operation; input
// waits until it is done.
void keepPainting()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

struct ToolRun {
    bool ok = false;
    QString error;
};

// Runs pg_dump or pg_restore against the server of p, with arguments (no
// shell) and the password in the environment only. The event loop keeps
// running meanwhile so the windows repaint.
ToolRun runClientTool(const QString& tool, const ConnectParams& p, const QStringList& args)
{
    ToolRun r;
    const QString bin = LocalServer::binDir();
    if (bin.isEmpty()) {
        r.error = QStringLiteral("%1: PostgreSQL client programs not found").arg(tool);
        return r;
    }
    QStringList full;
    if (!p.host.isEmpty())
        full << QStringLiteral("--host") << p.host;
    full << QStringLiteral("--port") << QString::number(p.port) << QStringLiteral("--no-password");
    if (!p.user.isEmpty())
        full << QStringLiteral("--username") << p.user;
    full += args;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!p.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), p.password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(qMax(1, p.connectTimeout)));

    BusyScope busy;
    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setWorkingDirectory(QDir::tempPath());
    proc.setStandardInputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&proc, &QProcess::finished, &loop, &QEventLoop::quit);
    proc.start(bin + QLatin1Char('/') + tool, full);
    if (!proc.waitForStarted(-1)) {
        r.error = tool + QStringLiteral(": ") + proc.errorString();
        return r;
    }
    if (proc.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    r.ok = proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0;
    if (!r.ok) {
        r.error = QString::fromLocal8Bit(proc.readAllStandardError()).trimmed();
        if (r.error.isEmpty())
            r.error = tool + QStringLiteral(" failed");
    }
    return r;
}

QString workName(const char* prefix)
{
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

void dropQuietly(Connection& admin, const QString& name)
{
    try {
        admin.execScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QuoteIdent(name)));
    } catch (const DbError& e) {
        qWarning("cannot drop %s: %s", qPrintable(name), qPrintable(e.message()));
    }
}

// The sessions on db besides conn's own and the one of pid (0: none),
// after a moment for a session closed just now (ours, for one), which may
// still be on its way out.
int otherSessions(Connection& conn, const QString& db, int pid = 0)
{
    int others = 0;
    for (int look = 0; look < 10; ++look) {
        if (look > 0) {
            QThread::msleep(50);
            conn.scalar(QStringLiteral("SELECT pg_stat_clear_snapshot()")); // a transaction keeps its first look
        }
        others = conn.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? "
                                            "AND pid NOT IN (pg_backend_pid(), ?) "
                                            "AND backend_type <> 'autovacuum worker'"),
                             {db, pid})
                     .toInt();
        if (others == 0)
            break;
    }
    return others;
}

QString missingFileText(const QString& fileName)
{
    return tx("文件%1不存在!", "The File%1 not exist!").arg(fileName);
}

using RestoredCheck = std::function<bool(Connection& restored, QString& error)>;

// Restores a pg_dump file into a new database made as an account set's on
// admin's server (p: how the client tools reach it), and hands it to
// accept, when given, to judge (or finish) it. Its name; empty with error
// on failure, nothing left behind.
// The views of a database in the order they can be made, each with its
// definition as read with the database's search path.
struct ViewDefinitions {
    QStringList names, definitions;
};

ViewDefinitions viewDefinitions(Connection& c)
{
    ViewDefinitions v;
    DbResult q = c.select(QStringLiteral(
        "WITH RECURSIVE v AS ("
        " SELECT c.oid, 0 AS depth FROM pg_class c"
        " WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'v'"
        " UNION ALL"
        " SELECT d.oid, v.depth + 1 FROM v"
        " JOIN pg_depend p ON p.refobjid = v.oid AND p.classid = 'pg_rewrite'::regclass"
        " JOIN pg_rewrite w ON w.oid = p.objid"
        " JOIN pg_class d ON d.oid = w.ev_class AND d.oid <> v.oid AND d.relkind = 'v')"
        "SELECT v.oid::regclass::text, pg_get_viewdef(v.oid) FROM v GROUP BY v.oid ORDER BY max(v.depth), 1"));
    while (q.next()) {
        v.names << q.value(0).toString();
        v.definitions << q.value(1).toString();
    }
    return v;
}

void remakeViews(Connection& c, const ViewDefinitions& v)
{
    Transaction t(c);
    for (qsizetype i = v.names.size() - 1; i >= 0; --i)
        c.execScript(QStringLiteral("DROP VIEW IF EXISTS %1").arg(v.names[i]));
    for (qsizetype i = 0; i < v.names.size(); ++i)
        c.execScript(QStringLiteral("CREATE VIEW %1 AS %2").arg(v.names[i], v.definitions[i]));
    t.commit();
}

QString restoreCopy(Connection& admin, const ConnectParams& p, const QString& file, QString& error,
                    const RestoredCheck& accept)
{
    const QString work = workName("hv_restore");
    admin.execScript(QStringLiteral("CREATE DATABASE %1 %2").arg(work, AccountTemplate::databaseOptions()));
    const ToolRun r = runClientTool(QStringLiteral("pg_restore"), p,
                                    {QStringLiteral("--dbname"), work, QStringLiteral("--no-owner"),
                                     QStringLiteral("--no-privileges"), QStringLiteral("--exit-on-error"),
                                     QStringLiteral("--single-transaction"), QFileInfo(file).absoluteFilePath()});
    if (!r.ok) {
        dropQuietly(admin, work);
        error = r.error;
        return QString();
    }
    if (accept) {
        bool accepted = false;
        try {
            OtherDb restored(admin, work);
            accepted = accept(restored.conn(), error);
        } catch (const DbError& e) {
            error = e.message();
        }
        if (!accepted) {
            dropQuietly(admin, work);
            return QString();
        }
        // The look's session may still be leaving; a rename waits for it.
        for (int look = 0; look < 100; ++look) {
            if (admin.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ?"), {work}).toInt() == 0)
                break;
            QThread::msleep(20);
            admin.scalar(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        }
    }
    return work;
}

// Gives the database work the name db; an existing db is renamed out of
// the way in the same transaction (only with replace) and dropped
// afterwards. On failure work is dropped: false with error and the server
// error's state.
bool takeName(Connection& admin, const QString& work, const QString& db, bool replace, QString& error,
              QString* state = nullptr)
{
    keepPainting();
    const QString old = workName("hv_replaced");
    bool hadOld = false;
    try {
        Transaction t(admin);
        if (AccountTemplate::databaseExists(admin, db)) {
            if (!replace)
                throw DbError(tx("数据库%1已存在", "The database %1 already exists").arg(db), QStringLiteral("42P04"));
            admin.execScript(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(QuoteIdent(db), QuoteIdent(old)));
            hadOld = true;
        }
        admin.execScript(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(QuoteIdent(work), QuoteIdent(db)));
        t.commit();
    } catch (const DbError& e) {
        dropQuietly(admin, work);
        error = e.message();
        if (state)
            *state = e.sqlState();
        return false;
    }
    if (hadOld)
        dropQuietly(admin, old);
    return true;
}

// While one lives, the database db takes no new session, and the sessions
// on it when it came (other workstations', this one's side sessions) are
// ended: a workstation that reconnects at once finds it closed. It takes
// sessions again when this goes, whatever happened meanwhile; a database
// that took its name meanwhile takes them already.
class ClosedToSessions {
public:
    ClosedToSessions(Connection& admin, const QString& db) : m_admin(admin), m_db(db)
    {
        if (!AccountTemplate::databaseExists(admin, db))
            return;
        admin.execScript(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(QuoteIdent(db)));
        m_closed = true;
        // Each ended session is waited for: a database with a session on it
        // cannot be renamed.
        admin.select(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                                    "WHERE datname = ? AND pid <> pg_backend_pid()"),
                     {db});
    }
    ~ClosedToSessions()
    {
        if (!m_closed)
            return;
        try {
            if (AccountTemplate::databaseExists(m_admin, m_db))
                m_admin.execScript(
                    QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(QuoteIdent(m_db)));
        } catch (const DbError& e) {
            qWarning("cannot open %s to sessions again: %s", qPrintable(m_db), qPrintable(e.message()));
        }
    }
    ClosedToSessions(const ClosedToSessions&) = delete;
    ClosedToSessions& operator=(const ClosedToSessions&) = delete;

private:
    Connection& m_admin;
    QString m_db;
    bool m_closed = false;
};

// Restores a pg_dump file as dbName on the shared connection's server.
// The dump goes into a new database that takes dbName only when complete;
// with replace an existing dbName is swapped out in the same transaction
// and dropped afterwards. accept, when given, judges the restored copy
// before it takes the name. With endSessions (the operator agreed to put
// the others off) dbName is closed to new sessions while it is replaced
// and those on it are ended. False with error on failure, an empty error
// when a session on dbName kept it from being replaced.
bool restoreInto(const QString& file, const QString& dbName, bool replace, QString& error,
                 const RestoredCheck& accept = {}, bool endSessions = false)
{
    if (!IsValidDbName(dbName)) {
        error = tx("无效的数据库名：", "Invalid database name: ") + dbName;
        return false;
    }
    if (!QFileInfo(file).isFile()) {
        error = missingFileText(file);
        return false;
    }
    const QString db = dbName.toLower();
    Connection& shared = Db();
    // A database with a session on it can be neither renamed nor dropped.
    if (shared.databaseName() == db && !shared.switchDatabase(kServerDb, &error))
        return false;
    try {
        OtherDb admin(shared, kServerDb);
        if (!replace && AccountTemplate::databaseExists(admin.conn(), db)) {
            error = tx("数据库%1已存在", "The database %1 already exists").arg(db);
            return false;
        }
        std::optional<ClosedToSessions> closed;
        if (replace && endSessions)
            closed.emplace(admin.conn(), db);
        const QString work = restoreCopy(admin.conn(), shared.params(), file, error, accept);
        if (work.isEmpty())
            return false;
        QString state;
        if (takeName(admin.conn(), work, db, replace, error, &state))
            return true;
        if (state == QLatin1String("55006")) // still a session on the set: said without the server's words
            error.clear();
        return false;
    } catch (const DbError& e) {
        error = e.message();
        return false;
    }
}

bool restoreOrSay(const QString& file, const QString& dbName, bool replace, const QString& failText)
{
    QString error;
    if (restoreInto(file, dbName, replace, error))
        return true;
    prompt::show(prompt::Icon::Error, tx("错误", "Error"), failText + error);
    return false;
}

const char* const kBaseTables[] = {
    "JBUser",       "JBOrgan",     "JBAccountDetail", "JBSTInOutType",    "JBExpenseType", "JBClientLevel",
    "KHBChanceLevel", "KHBClientKind", "KHBCreditLevel", "KHBIndustry", "KHBInterviewType", "KHBSourece",
    "KHBStatus",    "KHContactKind", "KHContactMeans", "XTUserLog",
};

// Source rows whose values pass on exactly: the server's own text of each
// value (numbers, times and bytes read back unchanged), or for SQLite files
// numbers as text.
class ServerRows {
public:
    explicit ServerRows(DbResult r) : m_r(std::move(r)) {}
    QStringList columns() const { return m_r.columnNames(); }
    bool next() { return m_r.next(); }
    QVariant value(int i) const
    {
        const char* t = m_r.text(i);
        return t ? QVariant(QString::fromUtf8(t, m_r.textLength(i))) : QVariant();
    }

private:
    DbResult m_r;
};

class LiteRows {
public:
    LiteRows(const QSqlDatabase& db, const QString& sql) : m_q(db)
    {
        if (!db.isOpen())
            throw DbError(QStringLiteral("connection not open"), QStringLiteral("08003"), sql);
        m_q.setForwardOnly(true);
        m_q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!m_q.exec(sql))
            throw DbError::fromSql(m_q.lastError(), sql);
    }
    QStringList columns() const
    {
        QStringList names;
        const QSqlRecord rec = m_q.record();
        for (int i = 0; i < rec.count(); ++i)
            names << rec.fieldName(i);
        return names;
    }
    bool next() { return m_q.next(); }
    QVariant value(int i) const { return m_q.value(i); }

private:
    QSqlQuery m_q;
};

// Copies the rows of src into table of dst, column by column where the
// names match; identity and generated columns of the target make their own.
template <class Rows>
void copyRows(const QString& Table, const QString& DstTable, const QString& Where,
              const std::function<Rows(const QString&)>& select, Connection& DstConn)
{
    for (const QString* name : {&Table, &DstTable})
        if (!IsPlainIdent(*name))
            throw DbError(QStringLiteral("invalid table name: ") + *name, QStringLiteral("42602"));
    if (!TableExists(DstConn, DstTable))
        return;
    const QString cond = Where.trimmed().isEmpty() ? QStringLiteral("1=1") : Where;

    QSet<QString> writable; // by lower-case name
    DbResult cols = DstConn.select(QStringLiteral("SELECT attname FROM pg_attribute "
                                                   "WHERE attrelid = to_regclass(CAST(? AS text)) AND attnum > 0 "
                                                   "AND NOT attisdropped AND attidentity = '' AND attgenerated = ''"),
                                    {DstTable});
    while (cols.next())
        writable.insert(cols.value(0).toString().toLower());

    Rows src = select(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Table, cond));
    const QStringList columns = src.columns();
    QList<int> fields;
    QStringList names;
    for (int i = 0; i < columns.size(); ++i) {
        const QString n = columns[i].toLower();
        if (writable.contains(n) && !names.contains(n)) {
            fields << i;
            names << n;
        }
    }
    const QString sql = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(DstTable)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(DstTable, names.join(QStringLiteral(", ")),
                   QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    QVariantList values;
    while (src.next()) {
        values.clear();
        for (int k : fields)
            values << src.value(k);
        DstConn.exec(sql, values);
    }
}

} // namespace

bool BackUpDataBase(Connection& Conn, const QString& DbName, const QString& FileName, QString* Error)
{
    auto fail = [&](const QString& why) {
        if (Error)
            *Error = why;
        return false;
    };
    if (!IsValidDbName(DbName))
        return fail(tx("无效的数据库名：", "Invalid database name: ") + DbName);
    if (FileName.trimmed().isEmpty())
        return fail(tx("没有备份文件名", "No backup file name"));
    const QString target = QFileInfo(FileName).absoluteFilePath();
    // Written beside the target and moved over it when complete, so a failed
    // backup never spoils the previous one.
    const QString part = target + QStringLiteral(".part");
    const ToolRun r = runClientTool(QStringLiteral("pg_dump"), Conn.params(),
                                    {QStringLiteral("--format=custom"), QStringLiteral("--file"), part,
                                     QStringLiteral("--dbname"), DbName.toLower()});
    if (!r.ok) {
        QFile::remove(part);
        return fail(r.error);
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        return fail(target + QStringLiteral(": ") + why);
    }
    return true;
}

bool RestoreDataBase(const QString& FileName, const QString& DbName, const QString& DataPath)
{
    Q_UNUSED(DataPath);
    return restoreOrSay(FileName, DbName, true,
                        tx("还原数据库失败！原因：", "Account book restored unsuccessfully!Reason: "));
}

bool RestoreAccountDataBase(const QString& FileName, const QString& DbName, QString& Error)
{
    return restoreInto(FileName, DbName, true, Error, [](Connection& restored, QString& error) {
        if (CheckAccountDataBase(restored) && ObjectExists(restored, QString(), QStringLiteral("XTUpgrade")))
            return true;
        error = tx("备份文件不是帐套的备份", "The backup is not one of an account book");
        return false;
    }, true);
}

bool MoveAccountDataBase(const QString& DbName, const std::function<bool(Connection& Moved, QString& Error)>& Prepare,
                         QString& Error)
{
    const QString db = DbName.toLower();
    Connection& shared = Db();
    if (!IsValidDbName(db) || shared.databaseName() != db) {
        Error = tx("无效的数据库名：", "Invalid database name: ") + DbName;
        return false;
    }
    const QString othersText = tx("有其他用户正在使用该帐套，请其他用户退出后再升级！",
                                  "Others are using this account book, please let them log out before upgrading!");
    QTemporaryDir dir;
    if (!dir.isValid()) {
        Error = dir.errorString();
        return false;
    }
    try {
        OtherDb admin(shared, kServerDb);
        if (otherSessions(admin.conn(), db, shared.backendPid()) > 0) {
            Error = othersText;
            return false;
        }
        QString work;
        {
            // Nobody writes to the set until its copy has taken its name:
            // its tables are locked against writes, not against reads (the
            // backup's), and a session that came meanwhile makes the
            // renaming fail.
            Transaction hold(shared);
            shared.execScript(QStringLiteral(
                "DO $$ BEGIN EXECUTE (SELECT 'LOCK TABLE ' || string_agg(format('%I', relname), ', ') "
                "|| ' IN EXCLUSIVE MODE' FROM pg_class WHERE relnamespace = 'public'::regnamespace "
                "AND relkind IN ('r', 'p')); END $$"));
            const QString file = dir.filePath(QStringLiteral("set.dat"));
            if (!BackUpDataBase(shared, db, file, &Error))
                return false;
            // A restore reads the views with an empty search path, so an
            // implicit comparison of a citext (NULLIF, CASE x WHEN) would
            // turn into a text one: the copy's views are made again from the
            // set's own definitions first.
            const ViewDefinitions views = viewDefinitions(shared);
            work = restoreCopy(admin.conn(), shared.params(), file, Error,
                               [&](Connection& copy, QString& why) {
                                   remakeViews(copy, views);
                                   return Prepare(copy, why);
                               });
            if (work.isEmpty())
                return false;
        }
        QString state;
        bool moved = false;
        if (shared.switchDatabase(kServerDb, &Error))
            moved = takeName(admin.conn(), work, db, true, Error, &state);
        else
            dropQuietly(admin.conn(), work);
        if (!moved && state == QLatin1String("55006")) // a session came meanwhile
            Error = othersText;
        QString back;
        if (!shared.switchDatabase(db, &back) && moved)
            Error = back;
        return moved;
    } catch (const DbError& e) {
        Error = e.message();
        if (shared.databaseName() != db)
            shared.switchDatabase(db);
        return false;
    }
}

bool DropDataBase(Connection& Conn, const QString& DbName)
{
    if (!IsValidDbName(DbName))
        throw DbError(QStringLiteral("invalid database name: ") + DbName, QStringLiteral("42602"));
    // The server would wait five seconds for other sessions to leave before
    // it refuses; asking first refuses almost at once.
    const int others = otherSessions(Conn, DbName.toLower());
    if (others > 0)
        throw DbError(QStringLiteral("database \"%1\" is being accessed by %2 other sessions").arg(DbName.toLower()).arg(others),
                      QStringLiteral("55006"));
    const QString sql = QStringLiteral("DROP DATABASE ") + QuoteIdent(DbName.toLower());
    if (!Conn.inTransaction()) {
        Conn.execScript(sql);
        return true;
    }
    // DROP DATABASE cannot run inside a transaction.
    OtherDb admin(Conn, kServerDb);
    admin->execScript(sql);
    return true;
}

bool AttachDataBase(const QString& MdfFile, const QString& LdfFile, const QString& DbName)
{
    Q_UNUSED(LdfFile);
    const QFileInfo fi(MdfFile);
    if (!fi.isFile() || !fi.isReadable())
        return false;
    return restoreOrSay(MdfFile, DbName, false, tx("附加数据库失败！原因：", "Attaching the database failed! Reason: "));
}

bool ExecSQLFile(Connection& Conn, const QString& FileName)
{
    QFile f(FileName);
    if (!f.exists()) {
        prompt::show(prompt::Icon::Information, tx("提示", "Hint"), missingFileText(FileName));
        return false;
    }
    const QString fail = tx("执行SQL脚本文件错误！原因：", "The SQL sentence has solecism! Reason: ");
    if (!f.open(QIODevice::ReadOnly)) {
        prompt::show(prompt::Icon::Error, QString(), fail + f.errorString());
        return false;
    }
    // A script saved on a Windows machine may be in its code page.
    const QString script = FromUtf8OrSystemCodePage(f.readAll());
    f.close();
    for (const QString& batch : SplitGoBatches(script, GoLine::Exact)) {
        try {
            Conn.execScript(batch);
        } catch (const DbError& e) {
            prompt::show(prompt::Icon::Error, QString(), fail + e.message());
            return false;
        }
    }
    return true;
}

void CopyTableData(Connection& SrcConn, Connection& DstConn, const QString& Table, const QString& DstTable,
                   const QString& Where)
{
    copyRows<ServerRows>(Table, DstTable, Where, [&](const QString& sql) { return ServerRows(SrcConn.select(sql)); },
                         DstConn);
}

void CopyTableData(const QSqlDatabase& SrcDb, Connection& DstConn, const QString& Table, const QString& DstTable,
                   const QString& Where)
{
    copyRows<LiteRows>(Table, DstTable, Where, [&](const QString& sql) { return LiteRows(SrcDb, sql); }, DstConn);
}

namespace {
// The merge of both kinds of source; copy appends the source's templates.
void mergeReports(Connection& DstConn, const std::function<void()>& copy)
{
    Transaction t(DstConn);
    DstConn.exec(QStringLiteral("UPDATE XTReport SET ReportName = '#' || ReportName"));
    copy();
    // Only a marked (own) template of the same window and name outranks a
    // copied one.
    DstConn.exec(QStringLiteral("DELETE FROM XTReport a WHERE left(a.ReportName, 1) <> '#' AND EXISTS ("
                                "SELECT 1 FROM XTReport b WHERE b.ModuleNo = a.ModuleNo "
                                "AND left(b.ReportName, 1) = '#' "
                                "AND a.ReportName = CAST(substr(b.ReportName, 2) AS citext))"));
    DstConn.exec(QStringLiteral("UPDATE XTReport SET ReportName = substr(ReportName, 2) "
                                "WHERE left(ReportName, 1) = '#'"));
    t.commit();
}
} // namespace

void CopyReportData(Connection& SrcConn, Connection& DstConn)
{
    mergeReports(DstConn, [&] {
        CopyTableData(SrcConn, DstConn, QStringLiteral("XTReport"), QStringLiteral("XTReport"), QString());
    });
}

void CopyReportData(const QSqlDatabase& SrcDb, Connection& DstConn)
{
    mergeReports(DstConn, [&] {
        CopyTableData(SrcDb, DstConn, QStringLiteral("XTReport"), QStringLiteral("XTReport"), QString());
    });
}

void CopyBaseData(Connection& SrcConn, Connection& DstConn)
{
    BusyScope busy;
    Transaction t(DstConn);
    // A base table the books do not have yet has nothing to empty.
    for (const char* table : kBaseTables)
        if (TableExists(DstConn, QString::fromLatin1(table)))
            DeleteTableData(DstConn, QString::fromLatin1(table), QString());
    for (int level = -3; level <= 8; ++level) {
        DbResult q = SrcConn.select(QStringLiteral("SELECT TableName FROM XTTables "
                                                   "WHERE TLevel = :TLevel AND coalesce(SysDefault, 0) = 0 "
                                                   "ORDER BY TableName"),
                                    QVariantMap{{QStringLiteral("TLevel"), level}});
        QStringList tables;
        while (q.next())
            tables << q.value(0).toString();
        for (const QString& table : tables) {
            if (table.compare(QLatin1String("XTUpgrade"), Qt::CaseInsensitive) == 0)
                continue;
            CopyTableData(SrcConn, DstConn, table, table, QString());
            keepPainting();
        }
    }
    CopyReportData(SrcConn, DstConn);
    t.commit();
}

bool ObjectExists(Connection& Conn, const QString& DbName, const QString& ObjectName)
{
    auto look = [&](Connection& c) {
        return c
            .select(QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                   "WHERE n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema' "
                                   "AND lower(c.relname) = lower(?) "
                                   "UNION ALL "
                                   "SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                   "WHERE n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema' "
                                   "AND lower(p.proname) = lower(?) LIMIT 1"),
                    {ObjectName, ObjectName})
            .next();
    };
    try {
        if (DbName.trimmed().isEmpty() || DbName.compare(Conn.databaseName(), Qt::CaseInsensitive) == 0)
            return look(Conn);
        if (!IsValidDbName(DbName))
            return false;
        OtherDb other(Conn, DbName.toLower());
        return look(other.conn());
    } catch (const DbError&) {
        return false;
    }
}

bool CheckAccountDataBase(Connection& Conn)
{
    // A catalogue question instead of a probe that fails, so a transaction
    // the connection is in stays usable.
    try {
        return Conn
            .select(QStringLiteral("SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass('jbuser') "
                                   "AND attname = 'userno' AND NOT attisdropped "
                                   "AND has_column_privilege(attrelid, attnum, 'SELECT')"))
            .next();
    } catch (const DbError&) {
        return false;
    }
}

bool KillDataBaseUsers(Connection& Conn, const QString& DbName, const QString& Text)
{
    Q_UNUSED(Text);
    if (!IsValidDbName(DbName))
        return false;
    try {
        if (Conn.databaseName() != kServerDb)
            Conn.switchDatabase(kServerDb); // on failure the list is still right: our own session is left out
        QList<int> pids;
        // A session closed just now (a backup's, ours before the switch)
        // may still be on its way out: it gets a moment before anyone is
        // asked about it.
        for (int look = 0; look < 10; ++look) {
            if (look > 0) {
                QThread::msleep(50);
                Conn.scalar(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
            }
            pids.clear();
            // This workstation's own sessions (its desktop's, say) are no
            // other user's.
            DbResult q = Conn.select(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = ? "
                                                     "AND backend_type = 'client backend' AND pid <> pg_backend_pid() "
                                                     "AND application_name IS DISTINCT FROM ? ORDER BY pid"),
                                      {DbName.toLower(), Conn.params().applicationName});
            while (q.next())
                pids << q.value(0).toInt();
            if (pids.isEmpty())
                return true;
        }
        if (!prompt::yesNo(tx("提示", "Hint"),
                           tx("有其他用户正在使用该帐套，要还原数据库必须断开，连接确实要断开吗？",
                              "Others are using this account-book,you have to disconnet it when restore the "
                              "databse.\r Are you sure to disconnt it?")))
            return false;
        for (int pid : pids)
            Conn.scalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer), 5000)"), {pid});
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void GetSQLDataPath(QString& Path)
{
    Path.clear();
    if (!DMFM || !Db().isOpen())
        return;
    try {
        const QVariant v = Db().scalar(QStringLiteral("SELECT CASE WHEN pg_has_role('pg_read_all_settings', 'USAGE') "
                                                      "THEN current_setting('data_directory') END"));
        if (v.isNull())
            return;
        Path = v.toString();
        if (!Path.endsWith(QLatin1Char('/')))
            Path += QLatin1Char('/');
    } catch (const DbError&) {
        Path.clear();
    }
}
