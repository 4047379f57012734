// Loading, filtering, summing and sorting 100,000 rows of 20 columns in a
// DataSet, against a plain QSqlQuery walk and a plain libpq fetch of the same
// rows, and the same sort on keys computed beforehand. Runs its own
// throwaway server through the program's local-server code.
//
// Goals, side by side (min and median of alternated runs): opening 100,000
// and 1,000,000 rows within 1.3x the bare libpq fetch, its peak memory
// within 2x the rows' text; sorting 100,000 rows on a text that differs in
// every row within 2x the sort on keys made beforehand.
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalServer.h"
#include "bench/SideBySide.h"
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <libpq-fe.h>
#include <fstream>
#include <malloc.h>
#include <numeric>
#include <string>

namespace {

Connection* g_conn = nullptr;
PGconn* g_pq = nullptr;
const QString kSelect = QStringLiteral("SELECT * FROM bench_rows WHERE id <= 100000 ORDER BY id");
QString selectRows(qint64 rows)
{
    return QStringLiteral("SELECT * FROM bench_rows WHERE id <= %1 ORDER BY id").arg(rows);
}

// Bytes the heap holds (small blocks and mapped ones).
qint64 heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// 1,000,000 rows (the first 100,000 for most runs): codes, Chinese names, amounts, quantities, flags, dates.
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
    c.execScript(QStringLiteral("INSERT INTO bench_rows SELECT %1 FROM generate_series(1, 1000000) g")
                     .arg(exprs.join(QStringLiteral(", "))));
    c.execScript(QStringLiteral("ANALYZE bench_rows"));
}

// Looks at every cell of a fetched result; returns the rows' text in bytes.
qint64 touchCells(const PGresult* res)
{
    const int rows = PQntuples(res), cols = PQnfields(res);
    qint64 text = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            benchmark::DoNotOptimize(PQgetvalue(res, r, c));
            text += PQgetisnull(res, r, c) ? 0 : PQgetlength(res, r, c);
        }
    return text;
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

// The rows fetched through libpq in text form and every cell looked at:
// the least any client can do. Reports the rows' text size.
void BM_LibpqTextFetch(benchmark::State& state)
{
    const QByteArray sql = selectRows(state.range(0)).toUtf8();
    for (auto _ : state) {
        PGresult* res = PQexec(g_pq, sql.constData());
        if (PQresultStatus(res) != PGRES_TUPLES_OK) {
            state.SkipWithError(PQerrorMessage(g_pq));
            PQclear(res);
            break;
        }
        const int rows = PQntuples(res);
        const qint64 text = touchCells(res);
        state.counters["rows"] = rows;
        state.counters["text_bytes_per_row"] = double(text) / std::max(rows, 1);
        PQclear(res);
    }
}
BENCHMARK(BM_LibpqTextFetch)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LibpqTextFetch)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A fresh dataset each time; freeing the rows is timed too. Reports what
// the rows hold on the heap.
void BM_DataSetOpen(benchmark::State& state)
{
    const QString sql = selectRows(state.range(0));
    for (auto _ : state) {
        const qint64 before = heapBytes();
        DataSet ds;
        ds.open(sql, QVariantList(), g_conn);
        state.counters["rows"] = ds.recordCount();
        state.counters["fields"] = ds.fieldCount();
        state.counters["heap_bytes_per_row"] = double(heapBytes() - before) / std::max(ds.recordCount(), 1);
    }
}
BENCHMARK(BM_DataSetOpen)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3);
// 10k to 1M: the time per row stays the same.
BENCHMARK(BM_DataSetOpen)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The rows of a result already fetched into a dataset: what the dataset
// itself adds to a fetch.
void BM_DataSetFromFetchedRows(benchmark::State& state)
{
    DbResult rows = g_conn->select(kSelect);
    for (auto _ : state) {
        DataSet ds;
        rows.seek(-1);
        ds.open(rows);
        benchmark::DoNotOptimize(ds.recordCount());
    }
}
BENCHMARK(BM_DataSetFromFetchedRows)->Unit(benchmark::kMillisecond)->MinTime(3);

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

// Sort keys by argument: 0 a Chinese name with few distinct values, 1 a code
// that differs in every row; then an amount, descending.
const char* const sortText[] = {"Name1", "Code1"};

void BM_SortTextThenNumber(benchmark::State& state)
{
    DataSet ds;
    ds.open(kSelect, QVariantList(), g_conn);
    const QString spec = QStringLiteral("%1, Amount1 DESC").arg(QLatin1String(sortText[state.range(0)]));
    for (auto _ : state) {
        ds.setSort(spec);
        state.PauseTiming();
        ds.setSort(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortTextThenNumber)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// The same order from keys computed beforehand: collation keys of the
// text, the amounts as numbers.
void BM_SortOnPrecomputedKeys(benchmark::State& state)
{
    DataSet ds;
    ds.open(kSelect, QVariantList(), g_conn);
    QCollator coll(QLocale(QLocale::Chinese, QLocale::China));
    const int text = ds.fieldIndex(QLatin1String(sortText[state.range(0)]));
    const int amount = ds.fieldIndex(QStringLiteral("Amount1"));
    std::vector<QCollatorSortKey> keys;
    std::vector<double> amounts;
    for (int r = 0; r < ds.recordCount(); ++r) {
        keys.push_back(coll.sortKey(ds.valueAt(r, text).toString()));
        amounts.push_back(ds.valueAt(r, amount).toDouble());
    }
    std::vector<int> order(keys.size());
    for (auto _ : state) {
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[size_t(a)].compare(keys[size_t(b)]);
            return c != 0 ? c < 0 : amounts[size_t(a)] > amounts[size_t(b)];
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_SortOnPrecomputedKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- goals, side by side ----------------------------------------------------

// The process's resident and peak resident memory (bytes); reset() makes
// the peak the current size.
struct Resident {
    static qint64 field(const char* name)
    {
        std::ifstream f("/proc/self/status");
        std::string line;
        const std::string key = std::string(name) + ":";
        while (std::getline(f, line))
            if (line.compare(0, key.size(), key) == 0)
                return std::stoll(line.substr(key.size())) * 1024;
        return 0;
    }
    static qint64 now() { return field("VmRSS"); }
    static qint64 peak() { return field("VmHWM"); }
    static bool reset()
    {
        ::malloc_trim(0);
        std::ofstream f("/proc/self/clear_refs");
        f << "5";
        return bool(f.flush());
    }
};

// The rows fetched whole through libpq, every cell looked at; returns the
// milliseconds and the rows' text in bytes.
double bareFetch(const QByteArray& sql, qint64* text, qint64* peak)
{
    Resident::reset();
    const qint64 before = Resident::now();
    Stopwatch w;
    PGresult* res = PQexec(g_pq, sql.constData());
    const qint64 bytes = touchCells(res);
    const double ms = w.ms();
    *peak = Resident::peak() - before;
    *text = bytes;
    PQclear(res);
    return ms;
}

void BM_OpenSideBySide(benchmark::State& state)
{
    const QString sql = selectRows(state.range(0));
    const QByteArray bare = sql.toUtf8();
    qint64 text = 0, fetchPeak = 0;
    std::vector<double> peaks;
    for (auto _ : state) {
        const SideBySide sides = SideBySide::run(
            BenchRounds(),
            [&] {
                auto* ds = new DataSet;
                Resident::reset();
                const qint64 before = Resident::now();
                Stopwatch w;
                ds->open(sql, QVariantList(), g_conn);
                const double ms = w.ms();
                peaks.push_back(double(Resident::peak() - before));
                delete ds;
                return ms;
            },
            [&] { return bareFetch(bare, &text, &fetchPeak); });
        const std::string rows = std::to_string(state.range(0));
        sides.report(state, "open " + rows + " rows vs bare libpq fetch", 1.3);
        const double peak = SideBySide::median(peaks);
        std::printf("%-44s peak %.1f MB for %.1f MB of row text: %.2fx (goal 2.00: %s); the whole result fetched: %.2fx\n",
                    ("open " + rows + " rows, memory").c_str(), peak / 1e6, double(text) / 1e6, peak / double(text),
                    peak <= 2.0 * double(text) ? "met" : "NOT met", double(fetchPeak) / double(text));
        state.counters["peak_per_text"] = peak / double(text);
    }
}
BENCHMARK(BM_OpenSideBySide)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A title click on a code column: the keys of its texts are made by the
// first sort and kept; what a second sort costs against the same order on
// collation keys made beforehand.
void BM_SortSideBySide(benchmark::State& state)
{
    DataSet ds;
    ds.open(kSelect, QVariantList(), g_conn);
    const QString column = QStringLiteral("Code1"); // differs in every row
    Stopwatch first(Stopwatch::ProcessCpu);
    ds.setSort(column);
    const double firstMs = first.ms();
    QCollator coll(QLocale(QLocale::Chinese, QLocale::China));
    const int c = ds.fieldIndex(column);
    std::vector<QCollatorSortKey> keys;
    for (int r = 0; r < ds.recordCount(); ++r)
        keys.push_back(coll.sortKey(ds.valueAt(r, c).toString()));
    std::vector<int> order(keys.size());
    for (auto _ : state) {
        // In the process alone: its CPU time says what each costs.
        SideBySide sides = SideBySide::run(
            BenchRounds(),
            [&] {
                ds.setSort(QString());
                Stopwatch w(Stopwatch::ProcessCpu);
                ds.setSort(column);
                return w.ms();
            },
            [&] {
                Stopwatch w(Stopwatch::ProcessCpu);
                std::iota(order.begin(), order.end(), 0);
                std::stable_sort(order.begin(), order.end(),
                                 [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
                benchmark::DoNotOptimize(order.data());
                return w.ms();
            });
        sides.cpu = true;
        sides.report(state, "sort 100000 rows on a code vs kept keys", 2.0);
        std::printf("%-44s %.2f CPU ms (the keys made)\n", "first sort on the code", firstMs);
    }
}
BENCHMARK(BM_SortSideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);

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
            const ConnectParams p = server.params(QStringLiteral("postgres"));
            const char* keys[] = {"host", "port", "user", "dbname", nullptr};
            const QByteArray host = p.host.toUtf8(), port = QByteArray::number(p.port), user = p.user.toUtf8();
            const char* values[] = {host.constData(), port.constData(), user.constData(), "postgres", nullptr};
            g_pq = PQconnectdbParams(keys, values, 0);
            if (PQstatus(g_pq) != CONNECTION_OK) {
                fprintf(stderr, "libpq: %s\n", PQerrorMessage(g_pq));
                rc = 1;
            } else {
                benchmark::Initialize(&argc, argv);
                benchmark::RunSpecifiedBenchmarks();
                benchmark::Shutdown();
            }
            PQfinish(g_pq);
            g_conn = nullptr;
        }
    }
    server.stop();
    QDir(QString::fromLocal8Bit(dir)).removeRecursively();
    return rc;
}
