// A 1,000-line warehouse transfer audited through its window (both sides:
// into the in-warehouse, then out of the out-warehouse; target under 1 s),
// beside the very statements that audit sends, run as plain SQL texts on one
// connection (taken from the server's log of one audit). Runs its own
// throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "stock/warehouse/CKMove.h"
#include <QAction>
#include <QMdiArea>
#include <benchmark/benchmark.h>

namespace {

const int kLines = 1000;

// Fills 1,000 goods, each with 100 in stock at 111101 at cost 2, and one unaudited transfer DB0001
// from 111101 to 111102. The transfer has a line per good of 3 units, priced 3 (amount 9) and
// costed at 2 (6), so the header's 9000 and 6000 are 1,000 times the line amounts. Stock of 100
// covers every line's 3.
void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, SRefPrice, StopFlag)
        SELECT '1111' || lpad(g::text, 6, '0'), lpad(g::text, 5, '0'), '商品' || g, '个', 2, 3, 0
        FROM generate_series(1, 1000) g;
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES
            ('111101', '01', '总仓', 0), ('111102', '02', '门市', 0);
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT '111101', GoodsNo, 100, 2, 200 FROM JBGoods;
        INSERT INTO CKMove (OrderNo, OrderDate, Operator, OutStoreNo, InStoreNo, Amount, CKAmount, CheckFlag)
            VALUES ('DB0001', current_date, '系统管理员', '111101', '111102', 9000, 6000, 0);
        INSERT INTO CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, MixUnit, UnitRate, UnitQuantity, Price,
                                  Amount, CKPrice, CKAmount)
        SELECT 'DB0001', row_number() OVER (ORDER BY GoodsNo), GoodsNo, 3, '个', '3个', 1, 3, 3, 9, 2, 6 FROM JBGoods;
    )"));
}

// Both benchmarks build one of these and drive the window's audit and un-audit actions, so the
// timings go through the same window code a user would trigger.
struct Transfer {
    QMdiArea area;
    TfrmCKMove* window;

    Transfer()
    {
        area.resize(1200, 800);
        area.show();
        // The order number goes into the shared context before the window is constructed, so it is
        // already set when the window is built and shown.
        Ctx.OpenOrderNo = QStringLiteral("DB0001");
        window = new TfrmCKMove;
        window->showInMdi(&area);
    }
    // Reads CheckFlag from the database rather than from the window, so it shows whether the audit
    // was committed; 1 counts as audited.
    static bool audited()
    {
        return Db().scalar(QStringLiteral("SELECT CheckFlag FROM CKMove WHERE OrderNo = 'DB0001'")).toInt() == 1;
    }
};

void BM_WindowAuditsTransfer(benchmark::State& state)
{
    Transfer t;
    // Only the audit is timed; the check and the un-audit run paused, so every iteration starts
    // from the same unaudited order.
    for (auto _ : state) {
        t.window->bCheck->trigger();
        state.PauseTiming();
        if (!Transfer::audited()) {
            state.SkipWithError("the audit did not go through");
            // Leaves before the un-audit, since a failed audit leaves nothing to undo.
            break;
        }
        t.window->bUnCheck->trigger();
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
}
// Real time is used because most of the work runs in the server process, which this process's CPU
// time would not count.
BENCHMARK(BM_WindowAuditsTransfer)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_SameStatementsAsPlainSql(benchmark::State& state)
{
    Transfer t;
    // One audit is run only to capture its statements; the un-audit that follows returns the order
    // to unaudited before the timed loop.
    const QStringList statements = CaptureStatements([&t] { t.window->bCheck->trigger(); });
    t.window->bUnCheck->trigger();
    // Fewer than three captured statements is taken to mean nothing useful was logged.
    if (statements.size() < 3) {
        state.SkipWithError("no statements logged");
        return;
    }
    for (auto _ : state) {
        try {
            for (const QString& s : statements)
                Db().execScript(s);
        } catch (const DbError& e) {
            // The first failing statement ends the benchmark with its message instead of timing
            // further rounds on a partly applied audit.
            state.SkipWithError(e.what());
            break;
        }
        state.PauseTiming();
        // The window reloads the order before its un-audit, so the un-audit acts on the state the
        // plain SQL left.
        t.window->RefreshOrder();
        t.window->bUnCheck->trigger();
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
    state.counters["statements"] = double(statements.size());
}
BENCHMARK(BM_SameStatementsAsPlainSql)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_ck_move"), [](Connection& db) {
        fill(db);
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
    });
}
