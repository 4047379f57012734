/*
 * Runs work on a connection of its own in a thread and raises m_ready once work has taken its
 * locks or failed. It then holds the transaction until enough lock waiters appear, 20 s pass or
 * release() sets m_release, and ends it by commit or rollback. release() joins the thread and
 * reports m_error at most once.
 */
#include "tests/support/OtherSession.h"
#include "platform/db/Connection.h"
#include "tests/support/TestServer.h"
#include <chrono>
#include <gtest/gtest.h>

// The watch session itself waits on nothing, so with only the call under test blocked the count is
// 1.
int LockWaiters(Connection& watch)
{
    return watch
        .scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'")
        .toInt();
}

OtherSession::OtherSession(const QString& dbName, const std::function<void(Connection&)>& work, End end, int waiters)
{
    m_thread = std::thread([this, dbName, work, end, waiters] {
        Connection c(QStringLiteral("other session"));
        if (!c.open(testserver::params(dbName))) {
            m_error = QStringLiteral("the other session did not connect");
            // m_ready is raised on failure too, so the constructor's wait ends.
            m_ready = true;
            return;
        }
        try {
            c.begin();
            work(c);
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
        }
        m_ready = true;
        // With waiters above 0 the hold ends at that many waiters, at release or after 20 s; if
        // watch cannot connect there is no hold at all.
        if (m_error.isEmpty() && waiters > 0) {
            Connection watch(QStringLiteral("other session's watch"));
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            if (watch.open(testserver::params(dbName)))
                while (!m_release && LockWaiters(watch) < waiters && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            // With waiters 0 only release ends the hold; after failed work the loop is skipped and
            // the rollback follows at once.
            while (m_error.isEmpty() && !m_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        try {
            // Failed work always rolls back, even when End::Commit was asked.
            if (end == End::Commit && m_error.isEmpty())
                c.commit();
            else
                c.rollback();
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
        }
    });
    while (!m_ready)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool OtherSession::release()
{
    m_release = true;
    if (m_thread.joinable())
        m_thread.join();
    // The destructor calls release() again after an explicit call; m_reported keeps the failure
    // from being added twice.
    if (!m_error.isEmpty() && !m_reported) {
        m_reported = true;
        ADD_FAILURE() << "the other session: " << m_error.toStdString();
    }
    return m_error.isEmpty();
}
