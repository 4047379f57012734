#include "tests/support/TestServer.h"
#include "hv_test_paths.h"
#include "tests/support/WindowDriver.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/LocalServer.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString g_folder;
int g_tcpPort = 0;
int g_seq = 0;
const QString kPlainTemplate = QStringLiteral("hv_plain_template");
// Free room a memory file system needs before a program's cluster goes
// there: the copy of the prepared one, a few sets and the log write ahead
// take a few hundred megabytes, and several programs run at once.
constexpr quint64 kMemoryRootRoom = quint64(4) << 30;

// One session on "postgres" serves every clone and drop of the program: a
// session costs the server a process start and exit, several per test.
Connection& adminSession()
{
    static Connection admin(QStringLiteral("admin"));
    return admin;
}

int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// The cluster's own preparation, done where it is missing: a cluster
// copied from the one the build prepared has it all already.
void prepareCluster(Connection& base)
{
    if (!base.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = 'hvtester'")).isValid())
        base.execScript(QStringLiteral("CREATE ROLE hvtester LOGIN PASSWORD 'Secret#1' SUPERUSER"));
    // Sessions are logged (ServerLog). Every process the server starts costs
    // about as much as a session: no vacuum workers nor replication launcher
    // on a cluster that lives for one test program (the latter from the
    // next start, which is every program's for the prepared cluster).
    if (base.scalar(QStringLiteral("SHOW log_connections")).toString() != QLatin1String("on")
        || base.scalar(QStringLiteral("SHOW autovacuum")).toString() != QLatin1String("off")) {
        for (const char* setting : {"log_connections = on", "autovacuum = off", "max_logical_replication_workers = 0"})
            base.execScript(QStringLiteral("ALTER SYSTEM SET ") + QLatin1String(setting));
        base.scalar(QStringLiteral("SELECT pg_reload_conf()"));
        // The server rereads its settings by itself: wait until a new session has it.
        for (int i = 0; i < 100; ++i) {
            Connection probe(QStringLiteral("probe"));
            if (probe.open(testserver::params(QStringLiteral("postgres")))
                && probe.scalar(QStringLiteral("SHOW log_connections")).toString() == QLatin1String("on"))
                break;
            QThread::msleep(20);
        }
    }
    if (!base.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {kPlainTemplate}).isValid()) {
        // Lowering texts as an account set's database does.
        base.execScript(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                       "LOCALE_PROVIDER libc LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'")
                            .arg(kPlainTemplate));
        Connection tpl(QStringLiteral("plain"));
        QString error;
        if (!tpl.open(testserver::params(kPlainTemplate), &error))
            throw DbError(error);
        tpl.execScript(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    }
}

bool runCopy(const QString& from, const QString& to)
{
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
    return cp.waitForFinished(120000) && cp.exitStatus() == QProcess::NormalExit && cp.exitCode() == 0;
}

// The data folder of the cluster the build prepared (hv_test_cluster):
// initialised, with the tester's role, the plain template and the
// account-set templates of both builds. A copy of it spares each test
// program initdb and the templates, most of its start-up.
QString seedData() { return QStringLiteral(HV_TEST_CLUSTER_DIR) + QStringLiteral("/data"); }

// Puts a copy of the prepared cluster where server keeps its data; false
// (and nothing there) when there is none for these server binaries.
bool copySeed(const LocalServer& server)
{
    QFile version(seedData() + QStringLiteral("/PG_VERSION"));
    if (!version.open(QIODevice::ReadOnly)
        || QString::fromLatin1(version.readAll().trimmed())
               != QFileInfo(QDir::cleanPath(LocalServer::binDir() + QStringLiteral("/.."))).fileName())
        return false;
    const QByteArray folder = QFile::encodeName(server.folder());
    QDir().mkpath(server.folder());
    ::chmod(folder.constData(), 0700);
    if (::geteuid() == 0) {
        // The server runs as postgres, which owns its folder and passes
        // through the ones above it, as a cluster the program makes.
        if (struct passwd* pw = ::getpwnam("postgres"))
            if (::chown(folder.constData(), pw->pw_uid, pw->pw_gid) != 0)
                return false;
        for (QString p = QFileInfo(server.folder()).absolutePath(); p.startsWith(g_folder);
             p = QFileInfo(p).absolutePath())
            ::chmod(QFile::encodeName(p).constData(), 0711);
    }
    if (runCopy(seedData(), server.dataDir()))
        return true;
    QDir(server.dataDir()).removeRecursively();
    return false;
}

// The folders under root that programs which ended abnormally left (made
// more than ten minutes ago, no program registered with their server any
// more, not kept on purpose) are removed: in memory they would hold it until
// the machine restarts. A server a killed program left running has no one
// to stop it: it is stopped first.
void removeLeftClusters(const QString& root)
{
    const QDateTime settled = QDateTime::currentDateTime().addSecs(-600);
    for (const QFileInfo& fi : QDir(root).entryInfoList({QStringLiteral("hvt-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.lastModified() > settled || QFileInfo::exists(fi.filePath() + QStringLiteral("/kept")))
            continue;
        const QString folder = fi.filePath() + QStringLiteral("/halvanta/server");
        if (LocalServer::programsAlive(folder))
            continue;
        if (LocalServer::inUse(folder))
            LocalServer(folder).stop();
        if (!LocalServer::inUse(folder))
            QDir(fi.filePath()).removeRecursively();
    }
}

// Where test programs put their clusters: a memory file system when there
// is one with room, for a cluster's files are made, copied and removed by
// the thousand (a set per test) and never need to outlive the program.
QString testRoot()
{
    static const QString root = [] {
        const QString memory = QStringLiteral("/dev/shm");
        struct statvfs fs {};
        if (::statvfs(QFile::encodeName(memory).constData(), &fs) != 0
            || ::access(QFile::encodeName(memory).constData(), W_OK | X_OK) != 0)
            return QStringLiteral("/tmp");
        removeLeftClusters(memory);
        ::statvfs(QFile::encodeName(memory).constData(), &fs);
        // Its files take memory: as much left to the machine (no swap here).
        QFile info(QStringLiteral("/proc/meminfo"));
        quint64 available = 0;
        if (info.open(QIODevice::ReadOnly))
            for (QByteArray line = info.readLine(); !line.isEmpty(); line = info.readLine())
                if (line.startsWith("MemAvailable:"))
                    available = line.mid(13).trimmed().split(' ').value(0).toULongLong() * 1024;
        return quint64(fs.f_bavail) * fs.f_frsize >= kMemoryRootRoom && available >= kMemoryRootRoom
                   ? memory
                   : QStringLiteral("/tmp");
    }();
    return root;
}

// Starts the program's throwaway cluster in a folder of its own under testRoot(),
// from the prepared cluster when there is one, and prepares what it lacks.
// Empty, or what went wrong.
QString startCluster(bool fromSeed, const std::function<void(Connection&)>& prepare)
{
    QByteArray tmpl = QFile::encodeName(testRoot()) + "/hvt-XXXXXX";
    const char* dir = ::mkdtemp(tmpl.data());
    if (!dir)
        return QStringLiteral("cannot make a folder under ") + testRoot();
    g_folder = QString::fromLocal8Bit(dir);
    ::setenv("XDG_DATA_HOME", dir, 1);
    g_tcpPort = freePort();
    LocalServer& server = LocalServer::instance();
    server.setTcpPort(g_tcpPort);
    server.setThrowaway(true);
    if (fromSeed)
        copySeed(server);
    QString error;
    // A port found free may be taken by another program before the server
    // binds it (many start at once from the prepared copy): another port.
    for (int attempt = 1; !server.ensureRunning(&error); ++attempt) {
        if (attempt == 3)
            return error;
        g_tcpPort = freePort();
        server.setTcpPort(g_tcpPort);
        error.clear();
    }
    // On the program's kept session: a session of its own for the set-up
    // would cost the server another process.
    Connection& base = adminSession();
    if (!base.open(testserver::params(QStringLiteral("postgres")), &error))
        return error;
    try {
        prepareCluster(base);
        if (prepare)
            prepare(base);
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

bool stopCluster()
{
    if (Connection* c = DefaultConnection())
        c->close();
    adminSession().close();
    return LocalServer::instance().stop();
}

void removeFolder()
{
    if (g_folder.isEmpty())
        return;
    if (qEnvironmentVariableIsEmpty("HV_KEEP_TEST_SERVER"))
        QDir(g_folder).removeRecursively();
    else
        QFile(g_folder + QStringLiteral("/kept")).open(QIODevice::WriteOnly);
}

class ServerEnvironment : public ::testing::Environment {
public:
    explicit ServerEnvironment(std::function<void(Connection&)> prepare) : m_prepare(std::move(prepare)) {}

    void SetUp() override
    {
        const QString error = startCluster(true, m_prepare);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    void TearDown() override
    {
        stopCluster();
        removeFolder();
    }

private:
    std::function<void(Connection&)> m_prepare;
};

} // namespace

namespace testserver {

void install(std::function<void(Connection& base)> prepare)
{
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment(std::move(prepare)));
}

int makeCluster(const std::function<void(Connection&)>& prepare)
{
    const QString error = startCluster(false, prepare);
    const bool stopped = stopCluster();
    // Replaced whole, so that a program copying the one before copies it whole.
    const QString out = QFileInfo(seedData()).absolutePath();
    const QString made = out + QStringLiteral("/data.%1").arg(::getpid());
    const QString old = out + QStringLiteral("/old.%1").arg(::getpid());
    QDir().mkpath(out);
    const bool ok = error.isEmpty() && stopped && runCopy(LocalServer::instance().dataDir(), made)
                    && (!QFileInfo::exists(seedData()) || QDir().rename(seedData(), old))
                    && QDir().rename(made, seedData());
    QDir(made).removeRecursively();
    QDir(old).removeRecursively();
    removeFolder();
    if (!ok)
        std::fprintf(stderr, "the test cluster was not made: %s\n",
                     qPrintable(error.isEmpty() ? QStringLiteral("it did not stop or could not be copied") : error));
    return ok ? 0 : 1;
}

ConnectParams params(const QString& database) { return LocalServer::instance().params(database); }
int tcpPort() { return g_tcpPort; }
QString distFolder() { return QStringLiteral(HV_DIST_DIR) + QStringLiteral("/CH"); }

QString uniqueDbName(const char* prefix)
{
    return QStringLiteral("%1%2_%3").arg(QString::fromLatin1(prefix)).arg(::getpid()).arg(++g_seq);
}

void onAdmin(const std::function<void(Connection&)>& work)
{
    Connection& admin = adminSession();
    // A test may end every session of the cluster: open again once.
    for (int attempt = 0;; ++attempt) {
        if (!admin.isOpen() && !admin.open(params(QStringLiteral("postgres"))))
            throw DbError(QStringLiteral("test server unreachable"));
        try {
            work(admin);
            return;
        } catch (const DbError& e) {
            if (attempt > 0 || !e.connectionLost())
                throw;
            admin.close();
        }
    }
}

QString createPlainDatabase()
{
    const QString name = uniqueDbName("p");
    onAdmin([&](Connection& admin) {
        admin.execScript(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(CheckIdent(name), kPlainTemplate));
    });
    return name;
}

void dropDatabase(const QString& name)
{
    try {
        onAdmin([&](Connection& admin) {
            admin.execScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(CheckIdent(name)));
        });
    } catch (const DbError&) {
    }
}

} // namespace testserver

struct ProtocolTrace::File {
    QTemporaryFile trace;
    FILE* f = nullptr;
};

ProtocolTrace::ProtocolTrace() : m_file(std::make_unique<File>())
{
    EXPECT_TRUE(m_file->trace.open());
    m_file->f = std::fopen(QFile::encodeName(m_file->trace.fileName()).constData(), "w");
    EXPECT_NE(m_file->f, nullptr);
    PQtrace(Db().handle(), m_file->f);
    PQsetTraceFlags(Db().handle(), PQTRACE_SUPPRESS_TIMESTAMPS);
}

ProtocolTrace::~ProtocolTrace()
{
    if (Db().handle())
        PQuntrace(Db().handle());
    if (m_file->f)
        std::fclose(m_file->f);
}

QString ProtocolTrace::text()
{
    std::fflush(m_file->f);
    m_file->trace.seek(0);
    return QString::fromUtf8(m_file->trace.readAll());
}

int ProtocolTrace::exchanges() { return int(text().count(QStringLiteral("\tReadyForQuery"))); }

int ProtocolTrace::exchangesOf(const std::function<void()>& step)
{
    const int before = exchanges();
    step();
    return exchanges() - before;
}

ServerLog::ServerLog() : m_path(LocalServer::instance().folder() + QStringLiteral("/server.log"))
{
    m_start = QFileInfo(m_path).size();
}

QStringList ServerLog::lines() const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(m_start))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList ServerLog::sessions() const
{
    static const QRegularExpression authorized(QStringLiteral("connection authorized: .*database=(\\S+)"));
    QStringList out;
    for (const QString& line : lines()) {
        const QRegularExpressionMatch m = authorized.match(line);
        if (m.hasMatch())
            out << m.captured(1);
    }
    return out;
}

QStringList StatementsDuring(const std::function<void()>& step, const QString& pattern)
{
    Db().execScript(QStringLiteral("SET log_min_duration_statement = 0"));
    const ServerLog log;
    step();
    Db().execScript(QStringLiteral("RESET log_min_duration_statement"));
    const QString session = QStringLiteral("[%1]").arg(Db().backendPid());
    const QRegularExpression statement(QStringLiteral("  (statement|execute [^:]+): .*") + pattern);
    QStringList out;
    for (const QString& line : log.lines())
        if (line.contains(session) && line.contains(statement))
            out << line;
    return out;
}

void DbTest::SetUp()
{
    Build::setEnglish(false);
    prompts = std::make_unique<ScriptedPrompts>();
    dbName = testserver::createPlainDatabase();
    conn = std::make_unique<Connection>(QStringLiteral("test"));
    ASSERT_TRUE(conn->open(testserver::params(dbName)));
    SetDefaultConnection(conn.get());
}

void DbTest::TearDown()
{
    finishModalWaits();
    SetDefaultConnection(nullptr);
    conn.reset();
    testserver::dropDatabase(dbName);
    prompts.reset();
    Build::setEnglish(false);
}
