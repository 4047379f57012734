/*
 * Races an un-audit of an audited document against a warehouse note on the same row, in both
 * queuing orders. A third session locks the row. A helper thread runs the note on its own
 * connection while the calling thread clicks the un-audit button, and each side starts only after
 * the other is seen waiting on the lock. Afterwards the audit flag and the line's progress must
 * show that just one side took effect.
 */
#include "tests/support/UnAuditRace.h"
#include "tests/support/WindowDriver.h"
#include "core/documents/RootOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/OtherSession.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include <QAction>
#include <gtest/gtest.h>
#include <thread>

void WaitForLockWaiters(const QString& dbName, int n, const QString& name, int timeoutMs)
{
    Connection watch(name);
    if (!watch.open(testserver::params(dbName)))
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls every 10 ms. A negative timeoutMs never gives up, and a failed open returns at once.
    while (LockWaiters(watch) < n) {
        if (timeoutMs >= 0 && std::chrono::steady_clock::now() > until)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

QString QueueOnRow(const QString& dbName, const QString& lockSql, const QVariantList& params, bool thereFirst,
                   const std::function<QString()>& there, const std::function<void()>& here)
{
    OtherSession holder(dbName, [&](Connection& c) { c.exec(lockSql, params); }, OtherSession::End::Rollback, 2);
    QString told;
    std::thread other([&] {
        Connection c("there");
        if (!c.open(testserver::params(dbName))) {
            told = QStringLiteral("no session");
            return;
        }
        ThreadConnection mine(c);
        // When here is to queue first, there starts only once a session waits on the held row, so
        // here is already behind the lock.
        if (!thereFirst)
            WaitForLockWaiters(dbName, 1, "watch-there", 20000);
        told = there();
    });
    if (thereFirst)
        WaitForLockWaiters(dbName, 1, "watch-here", 20000);
    here();
    other.join();
    // The holder lets go of the row only after both sides have returned.
    holder.release();
    return told;
}

void RunUnAuditRace(ScriptedPrompts& prompts, const QString& dbName, const UnAuditRace& race,
                    const std::function<TfrmRootOrder*()>& audited)
{
    const QString lock = QStringLiteral("SELECT 1 FROM %1 WHERE OrderNo = ? FOR UPDATE").arg(race.table);
    const QString checked = QStringLiteral("SELECT CheckFlag FROM %1 WHERE OrderNo = ?").arg(race.table);
    for (bool noteFirst : {true, false}) {
        SCOPED_TRACE(noteFirst ? "the note first" : "the un-audit first");
        // Each order starts from a freshly audited document, so the first pass's un-audit does not
        // carry over.
        TfrmRootOrder* w = audited();
        ASSERT_EQ(Db().scalar(checked, {race.orderNo}).toInt(), 1);
        const QString note = QueueOnRow(
            dbName, lock, {race.orderNo}, noteFirst,
            [&] {
                Connection& c = Db();
                c.begin();
                c.exec(race.progress); // locks the document's row itself
                // The flag is read again after taking the lock: if the un-audit won, the flag is 0
                // and the note's progress is undone.
                if (c.scalar(checked, {race.orderNo}).toInt() == 1) {
                    c.commit();
                    return QStringLiteral("kept");
                }
                c.rollback();
                return QStringLiteral("rolled back");
            },
            [&] {
                prompts.clear();
                switchTo(w);
                trigger(w->bUnCheck);
            });
        EXPECT_TRUE(note == "kept" || note == "rolled back") << note.toStdString();
        // The flag ends at 0 exactly when the note rolled back, so the un-audit and the note never
        // both succeed.
        EXPECT_EQ(Db().scalar(checked, {race.orderNo}).toInt() == 0, note == "rolled back")
            << "un-audited and moved at once";
        EXPECT_EQ(Db().scalar(race.progressOf).toDouble(), note == "kept" ? race.moved : 0);
        if (noteFirst)
            EXPECT_EQ(prompts.texts(), QStringList{race.refusal});
        trigger(w, QStringLiteral("bQuit"));
    }
}
