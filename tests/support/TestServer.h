#pragma once
#include "platform/db/Connection.h"
#include "tests/support/ScriptedPrompts.h"
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in assertion failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']'; }

// The throwaway cluster of one test program, started through the program's
// own local-server code in a temporary folder, with the account-set
// template built once.
namespace testserver {
// Registers the cluster's set-up and tear-down with GoogleTest (main does).
void install();
// Settings of a database on the test cluster (Unix socket, superuser).
ConnectParams params(const QString& database);
// TCP port on 127.0.0.1 where the cluster also listens, with password logins.
int tcpPort();
// The install tree's Chinese build folder (Data/, account.mis).
QString distFolder();
// A fresh, unused database name.
QString uniqueDbName(const char* prefix = "t");
// Creates a database from the account-set template; returns its name.
QString createAccountSet();
void dropDatabase(const QString& name);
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

// A test on a fresh account set: the data module's connection is open on
// it, the working context is cleared and prompts are scripted.
class AccountSetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dbName;
    std::unique_ptr<ScriptedPrompts> prompts;
};
