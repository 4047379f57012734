// The audit of a material issue of all 500 lines of a manufacturing order
// from its window (goal: under 1 s), beside the statements among its work
// that change the books, run as plain SQL in one transaction on the same
// connection: the stock of the 500 lines and their issued quantities on the
// order's lines. The window adds the flags under the row lock, the
// server's day, the reload after the commit and its log line.
#include "bench/AccountSetBench.h"
#include "bench/SideBySide.h"
#include "core/data/PubUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "production/manufacturing/MaterialNote.h"
#include <QAction>
#include <QMdiArea>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The goal is judged against the median of the program's rounds, not against any single round.
const double kGoal = 1000; // ms
const int kLines = 500;

void fill(Connection& c)
{
    // Seeds 500 materials with 1000 in stock each at store 111101, one finished product, and an
    // audited order JG0001 with 500 lines of 10 each and nothing issued. It also adds an issue
    // LL0001 whose line g draws 10 of material g against order line g, then runs ANALYZE so the
    // planner has statistics after the bulk inserts.
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice)
        SELECT 'M' || lpad(g::text, 6, '0'), 'M' || lpad(g::text, 6, '0'), '物料' || g, '个', 2
        FROM generate_series(1, 500) g;
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, CombineFlag)
        VALUES ('P000001', 'P000001', '成品', '台', 0, 1);
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT '111101', GoodsNo, 1000, 2, 2000 FROM JBGoods WHERE GoodsNo LIKE 'M%';
        INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, AutoCode)
        VALUES ('D1', '01', '一车间', '0001');
        INSERT INTO SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, BeginDate, EndDate, CheckFlag)
        VALUES ('JG0001', '2026-03-01', 'D1', 'P000001', 10, '2026-03-01', '2026-03-10', 1);
        INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity, UsedQty)
        SELECT 'JG0001', g, 'M' || lpad(g::text, 6, '0'), 10, 0, 0 FROM generate_series(1, 500) g;
        INSERT INTO SCTakeMaterial (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo, CKAmount)
        VALUES ('LL0001', '2026-03-02', '系统管理员', '111101', 'D1', 10000);
        INSERT INTO SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BaseUnit, Unit, UnitRate,
                                          UnitQuantity, Quantity, CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo)
        SELECT 'LL0001', g, 'M' || lpad(g::text, 6, '0'), 'M' || lpad(g::text, 6, '0'), '物料' || g, '个', '个', 1,
               10, 10, 2, 20, 'JG0001', g
        FROM generate_series(1, 500) g;
        ANALYZE;
    )"));
}


double issued()
{
    // After a full audit this sum is 500 lines × 10 = 5000, which is the value the checks below
    // compare against.
    return Db().scalar(QStringLiteral("SELECT sum(TakeQuantity) FROM SCManuOrderDetail WHERE OrderNo = 'JG0001'"))
        .toDouble();
}

void BM_IssueOfAnOrder(benchmark::State& state)
{
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    // The issue number is set before the window is created, so it is already in place when the
    // window opens.
    Ctx.OpenOrderNo = QStringLiteral("LL0001");
    auto* w = new TfrmSCTakeMaterial;
    w->showInMdi(&area);
    // One untimed audit records every statement it sends, which both checks that the audit works
    // and supplies the statements for the plain-SQL side.
    const QStringList all = CaptureStatements([&] { w->bCheck->trigger(); });
    if (issued() != kLines * 10) {
        state.SkipWithError("the audit did not issue the lines");
        return;
    }
    // Undoing the audit returns the order to its unissued state, so the timed rounds start from
    // the same data.
    w->bUnCheck->trigger();
    // Only the statements accepted by ChangesTheBooks are replayed, and they are wrapped in BEGIN
    // and COMMIT so they run as one transaction, as they do in the audit.
    QStringList changes{QStringLiteral("BEGIN")};
    for (const QString& s : all)
        if (ChangesTheBooks(s))
            changes << s;
    changes << QStringLiteral("COMMIT");
    std::printf("issue of %d lines: %lld statements, %lld of them changes\n", kLines,
                static_cast<long long>(all.size()), static_cast<long long>(changes.size() - 2));
    for (auto _ : state) {
        // Each round times one audit through the window against one replay of its changes, and
        // both sides end with an undo so the next round finds the order unissued.
        const SideBySide r = SideBySide::run(
            BenchRounds(),
            [&] {
                Stopwatch t;
                w->bCheck->trigger();
                const double ms = t.ms();
                // The check runs after the stopwatch is read, so the verification query does not
                // count toward ms.
                if (issued() != kLines * 10)
                    state.SkipWithError("the audit did not go through");
                w->bUnCheck->trigger();
                return ms;
            },
            [&] {
                Stopwatch t;
                for (const QString& s : changes)
                    Db().execScript(s);
                const double ms = t.ms();
                // After the raw replay the window reloads the order before the undo, so the undo
                // acts on the state the statements left behind.
                w->RefreshOrder();
                w->bUnCheck->trigger();
                return ms;
            });
        r.report(state, "issue of 500 order lines vs its changes", 2);
        // The goal is judged on the median, so one slow round cannot decide it; the minimum is
        // printed beside it.
        const double median = SideBySide::median(r.program);
        std::printf("%-44s program %9.2f / %9.2f ms against %.0f ms: %s\n", "issue audit, 500 lines",
                    SideBySide::min(r.program), median, kGoal, median <= kGoal ? "met" : "NOT met");
        std::fflush(stdout);
        state.counters["goal_ms"] = kGoal;
    }
    w->close();
}
BENCHMARK(BM_IssueOfAnOrder)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOnPostingSet(argc, argv, QStringLiteral("bench_material_issue"), fill);
}
