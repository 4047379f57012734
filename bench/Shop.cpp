/*
 * Sets up the shop the benchmarks run on and gives them ways to check results against baselines.
 * RunOnShop loads the shop's SQL files with autovacuum off and foreign-key triggers quieted, then
 * runs the benchmarks in two passes. g_pass records which pass is running. RowsOf turns a query
 * into comparable text lines. SameRows compares two such lists and prints the verdict. BookMark
 * and BookedSince capture what a step added to the stock book.
 */
#include "bench/Shop.h"
#include "bench/AccountSetBench.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Written only by the pass loop in RunOnShop and read through ShopPass.
std::string g_pass = "never analyzed";

QString readBenchFile(const QString& relative)
{
    // HV_BENCH_DIR is the root; a missing file stops the run with a DbError.
    QFile f(QStringLiteral(HV_BENCH_DIR "/") + relative);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read bench/") + relative);
    return QString::fromUtf8(f.readAll());
}

// Every table of the set, for switching autovacuum off.
QStringList tables(Connection& db)
{
    QStringList out;
    // Ordinary tables (relkind 'r') of the public schema only, in name order.
    DbResult q = db.select(QStringLiteral("SELECT relname FROM pg_class WHERE relnamespace = 'public'::regnamespace "
                                          "AND relkind = 'r' ORDER BY 1"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

std::string ShopPass() { return g_pass; }

int RunOnShop(int argc, char** argv, const QString& database, int parts, const std::function<void(Connection& db)>& fill)
{
    return RunOnAccountSet(
        argc, argv, database,
        [&](Connection& db) {
            for (const QString& t : tables(db))
                db.execScript(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = off, "
                                             "toast.autovacuum_enabled = off)")
                                  .arg(CheckIdent(t)));
            // The rows are whole by construction: their foreign keys are not
            // checked one by one while loading.
            db.execScript(QStringLiteral("SET session_replication_role = replica"));
            db.execScript(readBenchFile(QStringLiteral("shop/base.sql")));
            if (parts & ShopStockYear) {
                db.execScript(readBenchFile(QStringLiteral("shop/ledger.sql")));
                // The stock ledger reads the stock's book: made from the
                // year's documents, as an upgrade makes it.
                db.execScript(QStringLiteral("SELECT CKStockBookRebuild(true)"));
            }
            if (parts & ShopCashYear)
                db.execScript(readBenchFile(QStringLiteral("shop/cash.sql")));
            db.execScript(QStringLiteral("SET session_replication_role = origin"));
            // HV_BENCH_NO_BOOK: the stock's book left unwritten, program and
            // baselines alike, to measure what keeping it costs a figure.
            if (qEnvironmentVariableIsSet("HV_BENCH_NO_BOOK")) {
                // Only these three triggers on CKCurrStore are turned off; every other trigger
                // still runs.
                for (const char* t : {"CKCurrStore_BookInsert", "CKCurrStore_BookUpdate", "CKCurrStore_BookDelete"})
                    db.execScript(QStringLiteral("ALTER TABLE CKCurrStore DISABLE TRIGGER %1").arg(QLatin1String(t)));
                std::printf("the stock's book is not kept (HV_BENCH_NO_BOOK)\n");
            }
            // fill runs once, before either pass, so both passes see the same rows.
            fill(db);
        },
        [](const std::function<void()>& runBenchmarks) {
            for (const char* pass : {"never analyzed", "analyzed"}) {
                g_pass = pass;
                // VACUUM ANALYZE runs only before the second pass. With autovacuum off, the first
                // pass runs on tables that were never analyzed.
                if (g_pass == "analyzed")
                    Db().execScript(QStringLiteral("VACUUM ANALYZE"));
                std::printf("\n== the shop, %s\n", pass);
                std::fflush(stdout);
                runBenchmarks();
            }
        });
}

QStringList RowsOf(const QString& sql)
{
    QStringList out;
    DbResult q = Db().select(sql);
    const int n = q.columnCount();
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < n; ++i)
            row << (q.isNull(i) ? QStringLiteral("<null>") : QString::fromUtf8(q.text(i), q.textLength(i)));
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

bool SameRows(const char* what, const QStringList& program, const QStringList& handWritten, const std::string& by)
{
    // Order counts: the same rows in another order are reported as different.
    const bool same = program == handWritten;
    std::printf("%s: the program and %s leave %s (%lld rows)\n", what, by.empty() ? "the hand-written SQL" : by.c_str(),
                same ? "the same rows" : "DIFFERENT rows", static_cast<long long>(program.size()));
    if (!same) {
        // Runs to the longer list's end, so a missing row shows as "(none)". With 3 rows against 2
        // and the first two equal, row 3 prints with "(none)" by hand.
        for (qsizetype i = 0; i < std::max(program.size(), handWritten.size()); ++i) {
            const QString p = program.value(i, QStringLiteral("(none)")), h = handWritten.value(i, QStringLiteral("(none)"));
            if (p != h) {
                std::printf("  row %lld: program %s\n           by hand %s\n", static_cast<long long>(i + 1),
                            qPrintable(p), qPrintable(h));
                break;
            }
        }
    }
    std::fflush(stdout);
    return same;
}

qint64 BookMark()
{
    // 0 for an empty book, so BookedSince(0) returns every row.
    return Db().scalar(QStringLiteral("SELECT coalesce(max(BookNo), 0) FROM CKStockBook")).toLongLong();
}

QStringList BookedSince(qint64 mark, const QString& note)
{
    // With a note, the shown column is whether OrderNo equals it, so rows match even though each
    // step draws a new number.
    const QString orderNo =
        note.isEmpty() ? QStringLiteral("b.OrderNo") : QStringLiteral("b.OrderNo = (%1) AS OrderNoIsTheNote").arg(note);
    // Sorted by content, not by BookNo, so a baseline that writes the same rows in another order
    // still matches.
    return RowsOf(QStringLiteral("SELECT b.OrderDate, b.MoveKind, b.Class, b.OrderKind, %1, b.GoodsNo, b.StoreNo, "
                                 "b.DepartmentNo, b.EmployeeNo, b.Quantity, b.Amount, b.SourceKind, b.SourceNo, "
                                 "b.Open IS NOT NULL FROM CKStockBook b WHERE b.BookNo > %2 "
                                 "ORDER BY b.GoodsNo, b.StoreNo, b.MoveKind, b.Quantity, b.Amount, b.OrderNo")
                      .arg(orderNo, QString::number(mark)));
}
