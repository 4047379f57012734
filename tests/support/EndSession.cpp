/*
 * Runs a thread with two sessions of its own: one locks the table in an open transaction, the
 * other polls pg_stat_activity every 10 ms until the default connection's backend waits on a lock,
 * then terminates that backend and rolls the lock back. The constructor returns only once the lock
 * is held or the connections failed, so the next call on the table queues behind it. m_pid is read
 * by the thread, and m_done and m_ended are set by it.
 */
#include "tests/support/EndSession.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/TestServer.h"
#include <QElapsedTimer>
#include <chrono>
#include <future>

// m_pid is taken on the calling thread from the default connection before the thread starts, so it
// names the session under test.
EndSessionInCall::EndSessionInCall(const QString& dbName, const QString& table) : m_pid(Db().backendPid())
{
    std::promise<void> held;
    std::future<void> holding = held.get_future();
    m_thread = std::thread([this, dbName, table, held = std::move(held)]() mutable {
        Connection holder(QStringLiteral("holder")), watch(QStringLiteral("watch"));
        if (!holder.open(testserver::params(dbName)) || !watch.open(testserver::params(dbName))) {
            // A failed open still fulfils the promise, or the constructor would wait forever;
            // m_ended stays false.
            held.set_value();
            m_done = true;
            return;
        }
        holder.begin();
        holder.execScript(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
        // Fulfilled only after LOCK TABLE returned, so the caller's next statement on the table
        // must block.
        held.set_value();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            if (watch.scalar(QStringLiteral("SELECT wait_event_type = 'Lock' FROM pg_stat_activity WHERE pid = ?"),
                             {m_pid})
                    .toBool()) {
                // The 5000 ms timeout makes pg_terminate_backend wait for the backend to end, and
                // its result is what ended() reports.
                m_ended = watch.scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {m_pid}).toBool();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The rollback frees the lock in both outcomes; when nothing waited within 20 s, the call
        // under test runs once it is gone.
        holder.rollback();
        m_done = true;
    });
    holding.wait();
}

EndSessionInCall::~EndSessionInCall()
{
    if (m_thread.joinable())
        m_thread.join();
}
