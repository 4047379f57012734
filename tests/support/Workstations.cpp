/*
 * Runs several stations at once, each on its own thread with its own named session, and returns
 * what failed and how many deadlocks the server counted for the database meanwhile. Every thread
 * connects, waits at a shared counter until all have arrived, then runs its steps in order, adding
 * failures to one list behind a mutex. StoreStockNote writes a note's header and lines through the
 * default connection.
 */
#include "tests/support/Workstations.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/TestServer.h"
#include <atomic>
#include <mutex>
#include <thread>

namespace {
qint64 deadlocks(Connection& c, const QString& dbName)
{
    // Statistics read inside a transaction come from a snapshot; clearing it first lets the later
    // reading see the counts flushed during the run.
    c.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    return c.scalar(QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname = ?"), {dbName}).toLongLong();
}
} // namespace

StationsOutcome RunStations(const QString& dbName, const std::vector<std::vector<StationStep>>& stations)
{
    StationsOutcome out;
    const qint64 before = deadlocks(Db(), dbName);
    std::mutex lock;
    std::atomic<int> ready{0};
    const int count = int(stations.size());
    std::vector<std::thread> threads;
    for (int s = 0; s < count; ++s)
        threads.emplace_back([&, s] {
            Connection own(QStringLiteral("station%1").arg(s));
            const bool open = own.open(testserver::params(dbName));
            // A station that cannot connect still reaches the start counter below, so the others
            // are not left waiting for it.
            if (!open) {
                std::lock_guard g(lock);
                out.failures << QStringLiteral("station %1 did not connect").arg(s);
            }
            // Each thread counts itself in and yields until all have, so the stations' first steps
            // start at about the same moment.
            for (++ready; ready < count;)
                std::this_thread::yield();
            if (!open)
                return;
            ThreadConnection mine(own);
            for (const StationStep& step : stations[size_t(s)]) {
                try {
                    step.run();
                } catch (const std::exception& e) {
                    std::lock_guard g(lock);
                    out.failures << step.label + QStringLiteral(": ") + QString::fromUtf8(e.what());
                } catch (...) {
                    std::lock_guard g(lock);
                    out.failures << step.label + QStringLiteral(": refused");
                }
            }
            // The session's counters reach the statistics before it ends.
            own.exec(QStringLiteral("SELECT pg_stat_force_next_flush()"));
            // The flush is only requested above; this statement gives the session its chance to
            // send the counters.
            own.exec(QStringLiteral("SELECT 1"));
        });
    for (std::thread& t : threads)
        t.join();
    // Deadlocks of any session in that database during the run count here, not only those between
    // the stations.
    out.deadlocks = deadlocks(Db(), dbName) - before;
    return out;
}

void StoreStockNote(const QString& No, bool Sales, int Type, const QString& Partner, const QString& Store,
                    const std::vector<StoredLine>& Lines)
{
    // Amount is the sum of quantity times price: lines of 2 at 5 and 3 at 1.5 give 14.5, with
    // RecordCount 2.
    double amount = 0;
    for (const StoredLine& l : Lines)
        amount += l.qty * l.price;
    Db().exec(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, %2, StoreNo, InOutTypeNo, Amount, CollateType, "
                             "CheckFlag, RedFlag, HasRed, RecordCount) VALUES (?, localtimestamp(3), ?, ?, ?, ?, 0, "
                             "0, 0, 0, ?)")
                  .arg(Sales ? "CKXSCheck" : "CKJHCheck", Sales ? "ClientNo" : "SupplierNo"),
              {No, Partner, Store, Type, amount, int(Lines.size())});
    // SerialNo numbers the lines from 1 in the order given.
    int n = 0;
    for (const StoredLine& l : Lines)
        Db().exec(QStringLiteral("INSERT INTO %1 (OrderNo, SerialNo, GoodsNo, Quantity, UnitRate, OrigPrice, Price, "
                                 "DisCount, %2, TaxRate, TaxAmount, Amount) VALUES (?, ?, ?, ?, 1, ?, ?, 100, ?, 0, 0, ?)")
                      .arg(Sales ? "CKXSCheckDetail" : "CKJHCheckDetail", Sales ? "SaleAmount" : "BuyAmount"),
                  {No, ++n, l.goods, l.qty, l.price, l.price, l.qty * l.price, l.qty * l.price});
}
