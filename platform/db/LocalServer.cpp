#include "platform/db/LocalServer.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool runningAsRoot() { return ::geteuid() == 0; }

// Unix socket paths are limited to 107 bytes; a deep folder gets its socket
// in a private folder under /tmp instead.
QString shortSocketDir(const QString& folder)
{
    const QByteArray h = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("/tmp/halvanta-%1-%2").arg(::geteuid()).arg(QString::fromLatin1(h));
}

void chownToPostgres(const QString& path)
{
    if (!runningAsRoot())
        return;
    if (struct passwd* pw = ::getpwnam("postgres"))
        if (::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) != 0)
            qWarning("cannot hand %s to postgres", qPrintable(path));
}
} // namespace

LocalServer& LocalServer::instance()
{
    static LocalServer server(defaultFolder());
    return server;
}

LocalServer::LocalServer(const QString& folder, int port) : m_folder(QDir::cleanPath(folder)), m_port(port) {}

LocalServer::~LocalServer() { unregisterClient(); }

QString LocalServer::defaultFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/halvanta/server");
}

QString LocalServer::dataDir() const { return m_folder + QStringLiteral("/data"); }

QString LocalServer::socketDir() const
{
    const QString dir = m_folder + QStringLiteral("/run");
    if (dir.toUtf8().size() + 20 > 100)
        return shortSocketDir(m_folder);
    return dir;
}

QString LocalServer::binDir()
{
    // Debian keeps the server binaries in a folder per major version; take
    // the newest.
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
        return a.toDouble() > b.toDouble();
    });
    for (const QString& v : versions) {
        const QString bin = root.filePath(v + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

bool LocalServer::runTool(const QString& tool, const QStringList& args, QString* output, int timeoutMs,
                          const QStringList& environment) const
{
    const QString bin = binDir();
    if (bin.isEmpty()) {
        if (output)
            *output = QStringLiteral("PostgreSQL server binaries not found under /usr/lib/postgresql");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(QDir::tempPath());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const QString& setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(env);
    if (runningAsRoot()) {
        QStringList a{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), bin + QLatin1Char('/') + tool};
        a += args;
        p.start(QStringLiteral("runuser"), a);
    } else {
        p.start(bin + QLatin1Char('/') + tool, args);
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        if (output)
            *output = tool + QStringLiteral(" did not finish");
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void LocalServer::prepareFolderAccess() const
{
    if (!runningAsRoot())
        return;
    // The server runs as postgres and must be able to pass through every
    // folder above its own (root's home is usually closed): grant passage
    // only, never reading.
    struct passwd* pw = ::getpwnam("postgres");
    if (!pw)
        return;
    QDir d(QFileInfo(m_folder).absolutePath());
    QStringList chain;
    for (QString p = d.absolutePath(); p != QLatin1String("/") && !p.isEmpty(); p = QFileInfo(p).absolutePath())
        chain.prepend(p);
    for (const QString& p : chain) {
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) != 0)
            continue;
        if (st.st_uid == pw->pw_uid || (st.st_mode & S_IXOTH))
            continue;
        QProcess acl;
        acl.start(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:postgres:x"), p});
        if (acl.waitForFinished(5000) && acl.exitStatus() == QProcess::NormalExit && acl.exitCode() == 0)
            continue;
        ::chmod(QFile::encodeName(p).constData(), st.st_mode | S_IXOTH);
    }
}

bool LocalServer::initCluster(QString* error)
{
    QDir().mkpath(m_folder);
    ::chmod(QFile::encodeName(m_folder).constData(), 0700);
    chownToPostgres(m_folder);
    prepareFolderAccess();
    QString out;
    const QStringList args{QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), superUser(),
                           QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                           QStringLiteral("--encoding=UTF8"), QStringLiteral("--locale=C.UTF-8"),
                           QStringLiteral("--no-sync")};
    if (!runTool(QStringLiteral("initdb"), args, &out)) {
        if (error)
            *error = out;
        return false;
    }
    return true;
}

bool LocalServer::isRunning() const
{
    // pg_ctl reads postmaster.pid: without it no server runs, and asking the
    // tool (through runuser as root) costs about a tenth of a CPU-second.
    if (!QFileInfo::exists(dataDir() + QStringLiteral("/PG_VERSION"))
        || !QFileInfo::exists(dataDir() + QStringLiteral("/postmaster.pid")))
        return false;
    return runTool(QStringLiteral("pg_ctl"), {QStringLiteral("status"), QStringLiteral("-D"), dataDir()}, nullptr, 10000);
}

bool LocalServer::start(QString* error)
{
    const QString sock = socketDir();
    QDir().mkpath(sock);
    ::chmod(QFile::encodeName(sock).constData(), 0700);
    chownToPostgres(sock);
    QString listen = m_tcpPort > 0 ? QStringLiteral("127.0.0.1") : QString();
    const int port = m_tcpPort > 0 ? m_tcpPort : m_port;
    const QString durability = m_throwaway
                                   ? QStringLiteral("-c fsync=off -c synchronous_commit=off -c full_page_writes=off")
                                   : QStringLiteral("-c fsync=on");
    const QString opts = QStringLiteral("-c listen_addresses='%1' -c unix_socket_directories='%2' -c port=%3 "
                                        "-c unix_socket_permissions=0700 %4 -c max_connections=200")
                             .arg(listen, sock)
                             .arg(port)
                             .arg(durability);
    // Each session of a throwaway server (several per test) is a process
    // that ends soon: without the dynamic linker's lazy binding it resolves
    // no symbols of its own, and the TLS library the LDAP client links, never
    // used, is neither set up at start nor torn down at each session's exit
    // (both wrote pages shared with the postmaster, each write a page copy:
    // about a seventh of a session's server time).
    const QStringList environment = m_throwaway ? QStringList{QStringLiteral("LD_BIND_NOW=1"),
                                                              QStringLiteral("GNUTLS_NO_IMPLICIT_INIT=1")}
                                                : QStringList{};
    QString out;
    const bool ok = runTool(QStringLiteral("pg_ctl"),
                            {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                             QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), m_folder + QStringLiteral("/server.log"),
                             QStringLiteral("-o"), opts},
                            &out, 120000, environment);
    if (!ok && error)
        *error = out;
    return ok;
}

QString LocalServer::lockPath() const { return QFileInfo(m_folder).absolutePath() + QStringLiteral("/.halvanta-server.lock"); }

QString LocalServer::clientsDir() const { return m_folder + QStringLiteral("/clients"); }

// Each program instance using the server keeps a file named after its
// process while it does; the files are written and read under the lock.
void LocalServer::registerClient()
{
    if (!m_client.isEmpty())
        return;
    static int serial = 0;
    QDir().mkpath(clientsDir());
    const QString path = clientsDir() + QStringLiteral("/%1-%2").arg(::getpid()).arg(++serial);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QByteArray::number(::getpid())) > 0)
        m_client = path;
}

void LocalServer::unregisterClient()
{
    if (m_client.isEmpty())
        return;
    QFile::remove(m_client);
    m_client.clear();
}

namespace {
bool processAlive(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// A registration in clients whose process still runs (stale ones are
// removed on the way).
bool clientsAlive(const QString& clients)
{
    for (const QFileInfo& fi : QDir(clients).entryInfoList(QDir::Files)) {
        QFile f(fi.filePath());
        bool ok = false;
        const qint64 pid = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong(&ok) : 0;
        if (ok && processAlive(pid))
            return true;
        QFile::remove(fi.filePath()); // its program ended without saying so
    }
    return false;
}
} // namespace

bool LocalServer::otherClientsAlive() const { return clientsAlive(clientsDir()); }

bool LocalServer::inUse(const QString& folder)
{
    QFile pid(folder + QStringLiteral("/data/postmaster.pid"));
    return (pid.open(QIODevice::ReadOnly) && processAlive(pid.readLine().trimmed().toLongLong()))
           || programsAlive(folder);
}

bool LocalServer::programsAlive(const QString& folder) { return clientsAlive(folder + QStringLiteral("/clients")); }

bool LocalServer::ensureRunning(QString* error)
{
    QDir().mkpath(QFileInfo(m_folder).absolutePath());
    // Two programs starting at once must not both initialise or start it.
    QLockFile lock(lockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock(120000)) {
        if (error)
            *error = QStringLiteral("local server folder is locked");
        return false;
    }
    if (!QFileInfo::exists(dataDir() + QStringLiteral("/PG_VERSION")) && !initCluster(error))
        return false;
    if (isRunning()) {
        // Running already: make sure its socket is where we look.
        if (QFileInfo::exists(socketDir() + QStringLiteral("/.s.PGSQL.%1").arg(m_tcpPort > 0 ? m_tcpPort : m_port))) {
            registerClient();
            return true;
        }
        if (error)
            *error = QStringLiteral("the local server runs with another socket folder");
        return false;
    }
    if (!start(error))
        return false;
    m_startedByUs = true;
    registerClient();
    return true;
}

ConnectParams LocalServer::params(const QString& database) const
{
    ConnectParams p;
    p.host = socketDir();
    p.port = m_tcpPort > 0 ? m_tcpPort : m_port;
    p.user = superUser();
    p.database = database;
    p.connectTimeout = 10;
    return p;
}

void LocalServer::stopIfIdle()
{
    if (m_client.isEmpty())
        return;
    // Under the lock: a program starting meanwhile either registers first
    // (and keeps the server) or starts it again afterwards.
    QLockFile lock(lockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock(120000))
        return;
    unregisterClient();
    if (otherClientsAlive() || !isRunning())
        return;
    {
        Connection c(QStringLiteral("stopcheck"));
        ConnectParams p = params(QStringLiteral("postgres"));
        p.connectTimeout = 5;
        if (c.open(p)) {
            try {
                const int others = c.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                                           "WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()"))
                                       .toInt();
                if (others > 0)
                    return;
            } catch (const DbError&) {
                return;
            }
        }
    }
    stop();
}

bool LocalServer::stop()
{
    const bool ok = runTool(QStringLiteral("pg_ctl"),
                            {QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("fast"),
                             QStringLiteral("-D"), dataDir()},
                            nullptr, 60000);
    if (ok)
        m_startedByUs = false;
    return ok;
}
