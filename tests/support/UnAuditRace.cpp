#include "tests/support/UnAuditRace.h"
#include "tests/support/WindowDriver.h"
#include "core/documents/RootOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include <QAction>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

void WaitForLockWaiters(const QString& dbName, int n, const QString& name)
{
    Connection watch(name);
    if (!watch.open(testserver::params(dbName)))
        return;
    while (watch.scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                        "AND wait_event_type = 'Lock'")
               .toInt()
           < n)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void RunUnAuditRace(ScriptedPrompts& prompts, const QString& dbName, const UnAuditRace& race,
                    const std::function<TfrmRootOrder*()>& audited)
{
    const QString lock = QStringLiteral("SELECT 1 FROM %1 WHERE OrderNo = ? FOR UPDATE").arg(race.table);
    const QString checked = QStringLiteral("SELECT CheckFlag FROM %1 WHERE OrderNo = ?").arg(race.table);
    for (bool noteFirst : {true, false}) {
        SCOPED_TRACE(noteFirst ? "the note first" : "the un-audit first");
        TfrmRootOrder* w = audited();
        ASSERT_EQ(Db().scalar(checked, {race.orderNo}).toInt(), 1);
        std::atomic<int> note{-1}; // 1 kept, 0 rolled back
        std::atomic<bool> held{false};
        std::thread release([&] {
            Connection holder("holder");
            if (holder.open(testserver::params(dbName))) {
                holder.begin();
                holder.exec(lock, {race.orderNo});
                held = true;
                WaitForLockWaiters(dbName, 2, "watch-release");
                holder.rollback();
            }
            held = true;
        });
        while (!held)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::thread other([&] {
            Connection c("note");
            if (!c.open(testserver::params(dbName)))
                return;
            if (!noteFirst)
                WaitForLockWaiters(dbName, 1, "watch-note"); // the un-audit queues first
            c.begin();
            c.exec(race.progress); // locks the document's row itself
            if (c.scalar(checked, {race.orderNo}).toInt() == 1) {
                c.commit();
                note = 1;
            } else {
                c.rollback();
                note = 0;
            }
        });
        if (noteFirst)
            WaitForLockWaiters(dbName, 1, "watch-main");
        prompts.clear();
        switchTo(w);
        trigger(w->bUnCheck);
        other.join();
        release.join();
        EXPECT_NE(note, -1);
        EXPECT_EQ(Db().scalar(checked, {race.orderNo}).toInt() == 0, note == 0) << "un-audited and moved at once";
        EXPECT_EQ(Db().scalar(race.progressOf).toDouble(), note == 1 ? race.moved : 0);
        if (noteFirst)
            EXPECT_EQ(prompts.texts(), QStringList{race.refusal});
        trigger(w, QStringLiteral("bQuit"));
    }
}
