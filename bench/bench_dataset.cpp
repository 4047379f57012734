// Loading, filtering, summing and sorting 100,000 rows of 20 columns in a
// DataSet, against a plain QSqlQuery walk of the same rows. Runs its own
// throwaway server through the program's local-server code.
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalServer.h"
#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

Connection* g_conn = nullptr;
const QString kSelect = QStringLiteral("SELECT * FROM bench_rows ORDER BY id");

// 100,000 rows: codes, Chinese names, amounts, quantities, flags, dates.
void createRows(Connection& c)
{
    QStringList cols{QStringLiteral("id integer PRIMARY KEY")};
    QStringList exprs{QStringLiteral("g")};
    for (int i = 1; i <= 4; ++i) {
        cols << QStringLiteral("code%1 citext").arg(i);
        exprs << QStringLiteral("'C' || lpad((g * %1 % 100000)::text, 6, '0')").arg(i * 7);
    }
    for (int i = 1; i <= 3; ++i) {
        cols << QStringLiteral("name%1 citext").arg(i);
        exprs << QStringLiteral("(ARRAY['苹果','香蕉','橙子','阿胶','梨'])[g % 5 + 1] || g % %1").arg(i * 13);
    }
    for (int i = 1; i <= 6; ++i) {
        cols << QStringLiteral("amount%1 numeric(18,4)").arg(i);
        exprs << QStringLiteral("(g % 1000) * %1.25").arg(i);
    }
    for (int i = 1; i <= 3; ++i) {
        cols << QStringLiteral("qty%1 integer").arg(i);
        exprs << QStringLiteral("g % %1").arg(i * 97);
    }
    cols << QStringLiteral("flag smallint") << QStringLiteral("made timestamp(3)")
         << QStringLiteral("note citext");
    exprs << QStringLiteral("(g % 2)::smallint") << QStringLiteral("timestamp '2026-01-01' + g * interval '1 minute'")
          << QStringLiteral("CASE WHEN g % 3 = 0 THEN NULL ELSE 'note' END");
    c.execScript(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    c.execScript(QStringLiteral("CREATE TABLE bench_rows (%1)").arg(cols.join(QStringLiteral(", "))));
    c.execScript(QStringLiteral("INSERT INTO bench_rows SELECT %1 FROM generate_series(1, 100000) g")
                     .arg(exprs.join(QStringLiteral(", "))));
    c.execScript(QStringLiteral("ANALYZE bench_rows"));
}

void BM_QSqlQueryWalk(benchmark::State& state)
{
    for (auto _ : state) {
        DbResult q = g_conn->select(kSelect);
        const int n = q.columnCount();
        int rows = 0;
        while (q.next()) {
            for (int i = 0; i < n; ++i) {
                QVariant v = q.value(i);
                benchmark::DoNotOptimize(v);
            }
            ++rows;
        }
        state.counters["rows"] = rows;
    }
}
BENCHMARK(BM_QSqlQueryWalk)->Unit(benchmark::kMillisecond)->MinTime(3);

// A fresh dataset each time; freeing the rows is timed too.
void BM_DataSetOpen(benchmark::State& state)
{
    for (auto _ : state) {
        DataSet ds;
        ds.open(kSelect, QVariantList(), g_conn);
        state.counters["rows"] = ds.recordCount();
        state.counters["fields"] = ds.fieldCount();
    }
}
BENCHMARK(BM_DataSetOpen)->Unit(benchmark::kMillisecond)->MinTime(3);

// Loading alone.
void BM_DataSetOpenFreeingNotTimed(benchmark::State& state)
{
    for (auto _ : state) {
        auto* ds = new DataSet;
        ds->open(kSelect, QVariantList(), g_conn);
        state.PauseTiming();
        delete ds;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DataSetOpenFreeingNotTimed)->Unit(benchmark::kMillisecond)->MinTime(3);

// A window's reopen: the old rows go, the new ones come, the grid and its
// footer follow.
void BM_DataSetReopenWithGridModel(benchmark::State& state)
{
    DataSet ds;
    DataSetModel model(&ds);
    model.setSumColumns({QStringLiteral("amount1"), QStringLiteral("qty1")});
    for (auto _ : state) {
        ds.open(kSelect, QVariantList(), g_conn);
        benchmark::DoNotOptimize(model.footerSum(model.columnOf(QStringLiteral("amount1"))));
    }
}
BENCHMARK(BM_DataSetReopenWithGridModel)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_FilterAndSum(benchmark::State& state)
{
    DataSet ds;
    ds.open(kSelect, QVariantList(), g_conn);
    for (auto _ : state) {
        ds.setFilter(QStringLiteral("Flag=1 and (Amount1>=500 or Note=Null) and Code1<>'C000007'"));
        ds.setFiltered(true);
        double total = ds.sum(QStringLiteral("Amount2"));
        benchmark::DoNotOptimize(total);
        state.counters["visible"] = ds.recordCount();
        ds.setFiltered(false);
    }
}
BENCHMARK(BM_FilterAndSum)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_SortChineseThenNumber(benchmark::State& state)
{
    DataSet ds;
    ds.open(kSelect, QVariantList(), g_conn);
    for (auto _ : state) {
        ds.setSort(QStringLiteral("Name1, Amount1 DESC"));
        ds.setSort(QString());
    }
}
BENCHMARK(BM_SortChineseThenNumber)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    char tmpl[] = "/tmp/hvb-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir)
        return 1;
    ::setenv("XDG_DATA_HOME", dir, 1);
    LocalServer& server = LocalServer::instance();
    QString error;
    if (!server.ensureRunning(&error)) {
        fprintf(stderr, "server: %s\n", qPrintable(error));
        return 1;
    }
    int rc = 0;
    {
        Connection conn(QStringLiteral("bench"));
        if (!conn.open(server.params(QStringLiteral("postgres")), &error)) {
            fprintf(stderr, "connect: %s\n", qPrintable(error));
            rc = 1;
        } else {
            createRows(conn);
            g_conn = &conn;
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            g_conn = nullptr;
        }
    }
    server.stop();
    QDir(QString::fromLocal8Bit(dir)).removeRecursively();
    return rc;
}
