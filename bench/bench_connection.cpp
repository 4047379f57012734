// The connection's own costs, each against the plain libpq way in the same
// run: one statement with a value, and 1,000 changed rows written back by a
// dataset against 1,000 plain UPDATEs in one transaction.
#include "bench/BenchServer.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

// Shared by every benchmark below; the setup callback in main points it at the connection, so all
// timings run on that one session.
Connection* g_conn = nullptr;
// Rows in bench_w, with ids 1 to kRows; the benchmarks wrap their ids with id % kRows + 1, so 1000
// goes back to 1.
constexpr int kRows = 1000;

void createRows(Connection& c)
{
    // The table is ANALYZEd before any timing, so the planner has statistics. Row 2, for example,
    // holds code 'C2', qty 3.0 and price 0.5.
    c.execScript(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext;"
                                "CREATE TABLE bench_w (id integer PRIMARY KEY, code citext, name citext, "
                                "qty numeric(18,4), price numeric(18,6), made timestamp(3));"
                                "INSERT INTO bench_w SELECT g, 'C' || g, '名称' || g, g * 1.5, g * 0.25, "
                                "timestamp '2026-01-01' + g * interval '1 minute' FROM generate_series(1, %1) g;"
                                "ANALYZE bench_w")
                     .arg(kRows));
}

void BM_OneStatementWithAValue(benchmark::State& state)
{
    int id = 0;
    for (auto _ : state) {
        const QVariant v = g_conn->scalar(QStringLiteral("SELECT name FROM bench_w WHERE id = ?"), {id % kRows + 1});
        benchmark::DoNotOptimize(v);
        ++id;
    }
}
BENCHMARK(BM_OneStatementWithAValue)->MinTime(2);

// libpq alone: the statement prepared once, the value sent as text.
void BM_OneStatementWithAValueLibpq(benchmark::State& state)
{
    PGconn* pg = g_conn->handle();
    // The prepare stays outside the timed loop, so each round pays only for the execution.
    PQclear(PQprepare(pg, "bench_one", "SELECT name FROM bench_w WHERE id = $1", 1, nullptr));
    int id = 0;
    for (auto _ : state) {
        const QByteArray value = QByteArray::number(id % kRows + 1);
        const char* values[] = {value.constData()};
        PGresult* r = PQexecPrepared(pg, "bench_one", 1, values, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(PQgetvalue(r, 0, 0));
        PQclear(r);
        ++id;
    }
    // Drops the named statement on the server, so a later call of this function can prepare
    // "bench_one" again without a name clash.
    PQclear(PQexec(pg, "DEALLOCATE bench_one"));
}
BENCHMARK(BM_OneStatementWithAValueLibpq)->MinTime(2);

// Both write the same two columns of every row, in one transaction.
void BM_WriteBack1000Rows(benchmark::State& state)
{
    DataSet ds;
    int round = 0;
    for (auto _ : state) {
        // Opening and editing are not timed; only the write-back and its commit are.
        state.PauseTiming();
        ds.open(QStringLiteral("SELECT * FROM bench_w ORDER BY id"), QVariantList(), g_conn);
        ++round;
        for (ds.first(); !ds.eof(); ds.next()) {
            ds.edit();
            // Adding round makes every round write new values, so each row really changes; with id
            // = i + 1 this matches the plain loop's i + 1 + round.
            ds.setValue(QStringLiteral("qty"), ds.value(QStringLiteral("id")).toInt() + round);
            // The apostrophe makes the write-back quote the text, as QuotedStr must in the plain
            // loop.
            ds.setValue(QStringLiteral("name"), QStringLiteral("名称%1'%2").arg(round).arg(ds.recNo()));
            ds.post();
        }
        state.ResumeTiming();
        Transaction t(*g_conn);
        // id is the key column that names each row to update.
        ds.applyUpdates(*g_conn, QStringLiteral("bench_w"), {QStringLiteral("id")});
        t.commit();
    }
}
BENCHMARK(BM_WriteBack1000Rows)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_Plain1000Updates(benchmark::State& state)
{
    PGconn* pg = g_conn->handle();
    int round = 0;
    for (auto _ : state) {
        ++round;
        PQclear(PQexec(pg, "BEGIN"));
        for (int i = 0; i < kRows; ++i) {
            // Each UPDATE is sent as its own full text with no parameters, one round trip per row.
            const QByteArray sql = QStringLiteral("UPDATE bench_w SET qty = %1, name = %2 WHERE id = %3")
                                       .arg(i + 1 + round)
                                       .arg(QuotedStr(QStringLiteral("名称%1'%2").arg(round).arg(i)))
                                       .arg(i + 1)
                                       .toUtf8();
            PQclear(PQexec(pg, sql.constData()));
        }
        PQclear(PQexec(pg, "COMMIT"));
    }
}
BENCHMARK(BM_Plain1000Updates)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    return RunOnThrowawayServer(argc, argv, [](Connection& conn) {
        createRows(conn);
        g_conn = &conn;
    });
}
