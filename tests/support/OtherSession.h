#pragma once
// Another workstation's open transaction, for races: on a connection and a
// thread of its own it begins and runs work, which takes its rows' locks
// first (e.g. "SELECT 1 FROM CKCheck WHERE OrderNo = ? FOR UPDATE"); the
// constructor returns once it has. The transaction then holds its locks
// until `waiters` sessions of the database wait on a lock (20 s at the
// most, so code that never waits shows its outcome instead of hanging) or
// release() is called; with waiters 0 only release() lets go. It then
// commits or rolls back as asked.
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

class Connection;

class OtherSession {
public:
    enum class End { Commit, Rollback };

    OtherSession(const QString& dbName, const std::function<void(Connection&)>& work, End end = End::Commit,
                 int waiters = 1);
    OtherSession(const OtherSession&) = delete;
    OtherSession& operator=(const OtherSession&) = delete;
    ~OtherSession() { release(); }

    // Lets go now if the transaction still holds, and waits for the session
    // to end. A failure of the work or of its end fails the test; true when
    // both went through.
    bool release();

private:
    std::thread m_thread;
    std::atomic<bool> m_ready{false}, m_release{false};
    QString m_error;
    bool m_reported = false;
};

// Sessions of the database that wait on a lock, counted on watch (a
// session outside any transaction, so each count is fresh).
int LockWaiters(Connection& watch);
