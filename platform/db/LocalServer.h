#pragma once
#include "platform/db/Connection.h"
#include <QString>

// The local default instance (server "." or empty): a private PostgreSQL
// cluster the program manages itself. Created on first use, started on
// demand, reachable only through a Unix socket in a folder of its own.
// Run as root, the server runs as the system user postgres, which owns the
// folder.
class LocalServer {
public:
    // The process-wide instance for folder(): $XDG_DATA_HOME/halvanta/server.
    static LocalServer& instance();

    explicit LocalServer(const QString& folder, int port = 5432);
    ~LocalServer();

    static QString defaultFolder();
    const QString& folder() const { return m_folder; }
    QString dataDir() const;
    QString socketDir() const;
    int port() const { return m_port; }
    static QString superUser() { return QStringLiteral("postgres"); }

    // Also listen on 127.0.0.1:tcpPort with password logins (tests of the
    // remote-server path). 0 = socket only.
    void setTcpPort(int tcpPort) { m_tcpPort = tcpPort; }
    // A throwaway cluster (tests) keeps nothing across a crash: it starts
    // with fsync, synchronous_commit and full_page_writes off. The program
    // never sets it.
    void setThrowaway(bool on) { m_throwaway = on; }

    // Initialises the cluster when missing and starts it when not running.
    // Registers this instance as one of the programs using the server.
    bool ensureRunning(QString* error = nullptr);
    bool isRunning() const;
    bool startedByUs() const { return m_startedByUs; }

    // Connection settings for a database of this cluster.
    ConnectParams params(const QString& database) const;

    // Ends this instance's use of the server; the last program instance to
    // end it stops the server, unless another client is still connected.
    // Whichever instance started it.
    void stopIfIdle();
    // Stops it unconditionally (tests).
    bool stop();

    static QString binDir();
    // Whether a server folder's server runs, or a program registered on it
    // still does.
    static bool inUse(const QString& folder);
    // Whether a program registered on a server folder still runs.
    static bool programsAlive(const QString& folder);

private:
    // environment: NAME=value settings added to the tool's (and what it starts).
    bool runTool(const QString& tool, const QStringList& args, QString* output, int timeoutMs = 120000,
                 const QStringList& environment = {}) const;
    bool initCluster(QString* error);
    bool start(QString* error);
    void prepareFolderAccess() const;
    QString lockPath() const;
    QString clientsDir() const;
    void registerClient();
    void unregisterClient();
    // Another registered instance whose process still runs (stale
    // registrations are removed on the way).
    bool otherClientsAlive() const;

    QString m_folder;
    int m_port;
    int m_tcpPort = 0;
    bool m_throwaway = false;
    bool m_startedByUs = false;
    QString m_client; // this instance's registration file
};
