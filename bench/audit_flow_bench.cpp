// Audit and un-audit from a document's window: a purchase order settled
// with goods (its audit generates an audited receipt, moves the stock and
// cost of each line and the supplier's payable), of 1 line and of 200 lines,
// against the statements among them that change the books, run as plain
// SQL texts in one transaction on the same connection. The statements are
// taken from the server's log of one audit; the window's own reads (the
// flags under the row lock, the server's day, the reload after the commit)
// and its log line are what the window adds. Goals: a 1-line audit within
// 1.5x its changes, a 200-line audit within 1.3x.
#include "bench/AccountSetBench.h"
#include "bench/SideBySide.h"
#include "core/PubUtils.h"
#include "documents/purchase/BuyOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include <QAction>
#include <QMdiArea>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void fill(Connection& c)
{
    for (const auto& [no, lines] : {std::pair{"JH0001", 1}, std::pair{"JH0002", 200}}) {
        c.exec(QStringLiteral("INSERT INTO JHOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, SettleTypeFlag, "
                              "RePayType, Amount, BuyAmount, TaxAmount, RecordCount) "
                              "VALUES (?, '2026-03-01', '系统管理员', '111101', '111101', 1, '111101', "
                              "CAST(? AS numeric), CAST(? AS numeric), 0, CAST(? AS integer))"),
               {QString::fromLatin1(no), lines * 5, lines * 5, lines});
        c.exec(QStringLiteral("INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, OrigPrice, Price, "
                              "DisCount, BuyAmount, TaxRate, TaxAmount, Amount, InStoreQty, ReturnQty) "
                              "SELECT ?, g, '1111' || lpad(g::text, 6, '0'), '111101', 1, 5, 5, 100, 5, 0, 0, 5, 0, 0 "
                              "FROM generate_series(1, CAST(? AS integer)) g"),
               {QString::fromLatin1(no), lines});
    }
}


struct Document {
    QMdiArea area;
    TfrmBuyOrder* window;
    explicit Document(const char* no)
    {
        Ctx.OpenOrderNo = QString::fromLatin1(no);
        window = new TfrmBuyOrder;
        area.resize(1200, 800);
        area.show();
        window->showInMdi(&area);
    }
    bool audited() const
    {
        return Db().scalar(QStringLiteral("SELECT CheckFlag FROM JHOrder WHERE OrderNo = ?"), {window->strMTableIDValue})
                   .toInt()
               == 1;
    }
};

// The changing statements of one step, in a transaction of their own.
QStringList changesOf(const QStringList& statements)
{
    QStringList out{QStringLiteral("BEGIN")};
    for (const QString& s : statements)
        if (ChangesTheBooks(s))
            out << s;
    out << QStringLiteral("COMMIT");
    return out;
}

double runPlain(const QStringList& statements)
{
    Stopwatch w;
    for (const QString& s : statements)
        Db().execScript(s);
    return w.ms();
}

// Each timed step starts without kept statements, as the plain texts leave
// the connection (execScript drops them): otherwise the window's step pays,
// on every other round, for preparing again what the one before had kept.
double runWindow(QAction* action)
{
    Db().execScript(QStringLiteral("DEALLOCATE ALL"));
    Stopwatch w;
    action->trigger();
    return w.ms();
}

void printStatements(const char* what, const QStringList& all)
{
    std::printf("%s: %lld statements, %lld of them changes\n", what, static_cast<long long>(all.size()),
                static_cast<long long>(changesOf(all).size() - 2));
    if (qEnvironmentVariableIsSet("HV_BENCH_SHOW_STATEMENTS"))
        for (const QString& s : all)
            std::printf("  %s %s\n", ChangesTheBooks(s) ? "*" : " ", qPrintable(s.simplified().left(160)));
}

// The figures of every step, printed together once all have run.
struct Row {
    std::string what;
    SideBySide figures;
    double goal;
};
std::vector<Row>& rows()
{
    static std::vector<Row> all;
    return all;
}

void report(benchmark::State& state, const std::string& what, const SideBySide& figures, double goal)
{
    figures.report(state, what, goal);
    rows().push_back({what, figures, goal});
}

void printTable()
{
    if (rows().empty())
        return;
    std::printf("\n%-22s | %-19s | %-19s | %-19s | %-15s | %s\n", "window step", "program ms", "baseline ms",
                "window adds ms", "ratio", "goal (on the min)");
    std::printf("%-22s | %8s %10s | %8s %10s | %8s %10s | %6s %8s |\n", "", "min", "median", "min", "median", "min",
                "median", "min", "median");
    for (const Row& r : rows()) {
        const SideBySide& f = r.figures;
        const double pMin = SideBySide::min(f.program), pMed = SideBySide::median(f.program);
        const double bMin = SideBySide::min(f.baseline), bMed = SideBySide::median(f.baseline);
        std::printf("%-22s | %8.2f %10.2f | %8.2f %10.2f | %8.2f %10.2f | %6.3f %8.3f | %.2f %s\n", r.what.c_str(), pMin,
                    pMed, bMin, bMed, pMin - bMin, pMed - bMed, f.ratioOfMins(), f.ratioOfMedians(), r.goal,
                    f.ratioOfMins() <= r.goal ? "met" : "NOT met");
    }
    std::printf("(%d alternated runs each; baseline: the step's statements that change the books, as plain SQL)\n",
                BenchRounds());
}

void BM_AuditSideBySide(benchmark::State& state)
{
    const int lines = int(state.range(0));
    Document doc(lines == 1 ? "JH0001" : "JH0002");
    QAction* audit = doc.window->bCheck;
    QAction* unAudit = doc.window->bUnCheck;
    const QStringList auditStatements = CaptureStatements([&] { audit->trigger(); });
    const QStringList unAuditStatements = CaptureStatements([&] { unAudit->trigger(); });
    printStatements(lines == 1 ? "audit of 1 line" : "audit of 200 lines", auditStatements);
    printStatements(lines == 1 ? "un-audit of 1 line" : "un-audit of 200 lines", unAuditStatements);
    const QStringList auditChanges = changesOf(auditStatements), unAuditChanges = changesOf(unAuditStatements);
    for (auto _ : state) {
        if (doc.audited()) {
            state.SkipWithError("the document stayed audited");
            break;
        }
        // Audit: the window against the changes; each followed by the
        // window's un-audit, not timed.
        const SideBySide audits = SideBySide::run(
            BenchRounds(),
            [&] {
                const double ms = runWindow(audit);
                if (!doc.audited())
                    state.SkipWithError("the audit did not go through");
                unAudit->trigger();
                return ms;
            },
            [&] {
                const double ms = runPlain(auditChanges);
                doc.window->RefreshOrder();
                unAudit->trigger();
                return ms;
            });
        const std::string n = std::to_string(lines) + (lines == 1 ? " line" : " lines");
        report(state, "audit of " + n, audits, lines == 1 ? 1.5 : 1.3);
        const SideBySide unAudits = SideBySide::run(
            BenchRounds(),
            [&] {
                audit->trigger();
                return runWindow(unAudit);
            },
            [&] {
                // The audited state the logged un-audit undoes: the logged audit.
                runPlain(auditChanges);
                const double ms = runPlain(unAuditChanges);
                doc.window->RefreshOrder();
                return ms;
            });
        report(state, "un-audit of " + n, unAudits, lines == 1 ? 1.5 : 1.3);
    }
}
BENCHMARK(BM_AuditSideBySide)->Arg(1)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int status = RunOnPostingSet(argc, argv, QStringLiteral("bench_audit_flow"), fill);
    printTable();
    return status;
}
