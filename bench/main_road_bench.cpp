// The main road's audit of a 30-line purchase order (goods received: the
// generated receipt, stock and cost of every line, the order's progress,
// the supplier's payable) through its window, against the very statements
// that audit sends, run as plain SQL texts on one connection. The statements
// are taken from the server's log of one audit. Target: the window within
// 1.3x the plain statements. Runs its own throwaway server with an account
// set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "documents/purchase/BuyOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include <QAction>
#include <QMdiArea>
#include <benchmark/benchmark.h>

namespace {

const int kLines = 30;

void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JHOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, SettleTypeFlag, RePayType, Amount,
                             BuyAmount, TaxAmount, RecordCount)
            VALUES ('JH0001', '2026-03-01', '系统管理员', '111101', '111101', 1, '111101', 150, 150, 0, 30);
        INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, OrigPrice, Price, DisCount,
                                   BuyAmount, TaxRate, TaxAmount, Amount, InStoreQty, ReturnQty)
        SELECT 'JH0001', g, '1111' || lpad(g::text, 6, '0'), '111101', 1, 5, 5, 100, 5, 0, 0, 5, 0, 0
        FROM generate_series(1, 30) g;
    )"));
}

struct Road {
    QMdiArea area;
    TfrmBuyOrder& window;
    QStringList statements;

    // The order shown in its window, as the main window shows it.
    Road() : window(*opened())
    {
        area.resize(1200, 800);
        area.show();
        window.showInMdi(&area);
    }
    static TfrmBuyOrder* opened()
    {
        Ctx.OpenOrderNo = QStringLiteral("JH0001");
        return new TfrmBuyOrder;
    }
    // One audit through the window with the session's statements logged.
    void capture()
    {
        statements = CaptureStatements([this] { window.bCheck->trigger(); });
        window.bUnCheck->trigger();
    }
    bool audited() { return Db().scalar(QStringLiteral("SELECT CheckFlag FROM JHOrder WHERE OrderNo = 'JH0001'")).toInt() == 1; }
};

void BM_WindowAudit(benchmark::State& state)
{
    Road road;
    for (auto _ : state) {
        road.window.bCheck->trigger();
        state.PauseTiming();
        if (!road.audited()) {
            state.SkipWithError("the audit did not go through");
            break;
        }
        road.window.bUnCheck->trigger();
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_WindowAudit)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_SameStatementsAsPlainSql(benchmark::State& state)
{
    Road road;
    road.capture();
    if (road.statements.size() < 5) {
        state.SkipWithError("no statements logged");
        return;
    }
    for (auto _ : state) {
        try {
            for (const QString& s : road.statements)
                Db().execScript(s);
        } catch (const DbError& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.PauseTiming();
        road.window.RefreshOrder();
        road.window.bUnCheck->trigger();
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
    state.counters["statements"] = double(road.statements.size());
}
BENCHMARK(BM_SameStatementsAsPlainSql)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunOnPostingSet(argc, argv, QStringLiteral("bench_main_road"), fill);
}
