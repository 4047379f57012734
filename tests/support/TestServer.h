#pragma once
#include "platform/db/Connection.h"
#include "tests/support/ScriptedPrompts.h"
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in assertion failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']'; }

// The throwaway cluster of one test program, started through the program's
// own local-server code in a temporary folder from a copy of the cluster the
// build prepared (else made anew), with the account-set template built once.
namespace testserver {
// Registers the cluster's set-up and tear-down with GoogleTest (main does).
// prepare runs once on the new cluster's postgres database.
void install(std::function<void(Connection& base)> prepare);
// Makes the cluster the test programs start from a copy of (the build does,
// through hv_test_cluster): a test program's cluster prepared by prepare,
// stopped and copied. 0 when it was made.
int makeCluster(const std::function<void(Connection& base)>& prepare);
// Settings of a database on the test cluster (Unix socket, superuser).
ConnectParams params(const QString& database);
// TCP port on 127.0.0.1 where the cluster also listens, with password logins.
int tcpPort();
// The install tree's Chinese build folder (Data/, account.mis).
QString distFolder();
// A fresh, unused database name.
QString uniqueDbName(const char* prefix = "t");
// Builds the account-set template and the data module (subsystem tests).
void prepareAccountTemplate(Connection& base);
// Creates a database from the account-set template; returns its name.
QString createAccountSet();
// Creates an empty database (citext, texts lowered through C.UTF-8 as in an
// account set); returns its name.
QString createPlainDatabase();
void dropDatabase(const QString& name);
// Runs work on the program's one session on the cluster's "postgres"
// database (opened again when a test ended it).
void onAdmin(const std::function<void(Connection&)>& work);
} // namespace testserver

// What the test cluster logs from the moment this is made on: each session
// opened ("connection authorized", always on) and the statements of a
// session that set log_min_duration_statement = 0.
class ServerLog {
public:
    ServerLog();
    QStringList lines() const;
    // The database of each session opened since, in order.
    QStringList sessions() const;

private:
    QString m_path;
    qint64 m_start = 0;
};

// The statements the program's session (Db()) sent while step ran whose
// text matches pattern, from the server's log.
QStringList StatementsDuring(const std::function<void()>& step, const QString& pattern);

// The messages of the data module's session with the server (libpq's
// trace) while the object lives.
class ProtocolTrace {
public:
    ProtocolTrace();
    ~ProtocolTrace();
    ProtocolTrace(const ProtocolTrace&) = delete;
    ProtocolTrace& operator=(const ProtocolTrace&) = delete;
    QString text();
    // Exchanges so far: answers that end in ReadyForQuery.
    int exchanges();
    // The exchanges step has.
    int exchangesOf(const std::function<void()>& step);

private:
    struct File;
    std::unique_ptr<File> m_file;
};

// Registers the test's account set in msdb under a number of its own, with
// the organisation code orgDptNo, and makes it Ctx.CurAccountNo; the test
// removes the row with unregisterAccountSet.
int registerAccountSet(const QString& dbName, const QString& orgDptNo);
void unregisterAccountSet(int accountNo);

// A test on a fresh account set: the data module's connection is open on
// it, the working context is cleared and prompts are scripted.
class AccountSetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dbName;
    std::unique_ptr<ScriptedPrompts> prompts;
};

// A test on a fresh empty database, its connection the default one.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dbName;
    std::unique_ptr<Connection> conn;
    std::unique_ptr<ScriptedPrompts> prompts;
};
