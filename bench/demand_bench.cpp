// Demand planning: the stock forecast by day of a goods with 10,000 planning
// rows (under 300 ms) beside the bare statements that read the same rows by
// day. The consolidation wizard has a bench of its own
// (demand_wizard_bench). Runs its own throwaway server with an account set
// from the template.
#include "bench/AccountSetBench.h"
#include "bench/SideBySide.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "production/planning/DemandPlanning.h"
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Goal in milliseconds for the median of the program's rounds; a faster minimum alone does not
// count as "met".
const double kForecastGoal = 300; // ms

// Goods F1 with confirmed rows planned on 2027-01-31: 10,000 movements over
// five months.
void fill(Connection& c)
{
    // One opening row ('期初库存', 1,000 on 2027-01-31 09:00) and 10,000 movements. Each movement
    // lands i % 140 days after 2026-12-20, so the dates run to 2027-05-08. The five order names
    // cycle by i % 5, and the array index is 1-based. Only '销售订单' and '加工单用料' (i % 5 of 0 and 1)
    // get InOutFlag 1. Quantities run from 1 to 7. ANALYZE gives the planner statistics before any
    // round.
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CombineFlag) VALUES ('F1', 'F1', '推算品', '个', 1);
        INSERT INTO SCMrpPlanBala (GoodsNo, WorkDate, OrderName, OrderNo, IsZhengHe, InOutFlag, Quantity, IsSafe)
        VALUES ('F1', '2027-01-31 09:00', '期初库存', '', 1, 0, 1000, 0);
        INSERT INTO SCMrpPlanBala (GoodsNo, WorkDate, OrderName, OrderNo, IsZhengHe, InOutFlag, Quantity, IsSafe)
        SELECT 'F1', timestamp '2026-12-20' + (i % 140) * interval '1 day',
               (ARRAY['销售订单', '加工单用料', '采购订单', '主生产计划', '建议生产'])[i % 5 + 1], 'N' || i, 1,
               CASE WHEN i % 5 < 2 THEN 1 ELSE 0 END, 1 + i % 7, 0
        FROM generate_series(1, 10000) i;
        ANALYZE;
    )"));
}

// The program's path, all inside one stopwatch: the opening row is read, the by-day forecast runs
// from it, and the plan movements are loaded into a DataSet.
double forecastStep()
{
    Stopwatch w;
    const demand::Opening o = demand::ReadOpening(Db(), QStringLiteral("F1"), 1, QString());
    // The periods start from the opening row's date, 2027-01-31 here, and the forecast starts from
    // its quantity.
    const QList<demand::ForecastRow> rows = demand::Forecast(
        Db(), QStringLiteral("F1"), o.Quantity, demand::ForecastPeriods(o.WorkDate.date(), 0), 1, QString());
    // Filling this local DataSet is timed even though nothing reads it afterwards.
    DataSet detail;
    demand::OpenPlanMovements(Db(), detail, QStringLiteral("F1"), 1, QString());
    // Keeps the forecast's result from being optimised away.
    benchmark::DoNotOptimize(rows.size());
    return w.ms();
}

// The same three reads as bare statements, each walked to its last row: the opening row, the sums
// by calendar day and order name, and every movement but the opening.
double forecastBare()
{
    Stopwatch w;
    WalkStatement(QStringLiteral("SELECT * FROM SCMrpPlanBala WHERE GoodsNo = 'F1' AND OrderName = '期初库存' "
                                 "AND IsZhengHe = 1"));
    // The CAST to date folds the movements of one day into one group, whatever their time.
    WalkStatement(QStringLiteral("SELECT CAST(WorkDate AS date), OrderName, sum(Quantity) FROM SCMrpPlanBala "
                                 "WHERE GoodsNo = 'F1' AND IsZhengHe = 1 GROUP BY 1, 2"));
    WalkStatement(QStringLiteral("SELECT WorkDate, OrderName, OrderNo, InOutFlag, Quantity FROM SCMrpPlanBala "
                                 "WHERE GoodsNo = 'F1' AND IsZhengHe = 1 AND OrderName <> '期初库存'"));
    return w.ms();
}

void BM_ForecastByDay(benchmark::State& state)
{
    // Counted once, outside the timed rounds, only for the printed line. The date matches the
    // opening row from fill.
    const int periods = demand::ForecastPeriods(QDate(2027, 1, 31), 0).size();
    for (auto _ : state) {
        const SideBySide r = SideBySide::run(BenchRounds(), forecastStep, forecastBare);
        // The last argument is the program-to-bare ratio goal, here 10.
        r.report(state, "Forecast by day vs the bare statements", 10);
        const double median = SideBySide::median(r.program);
        std::printf("%-44s program %9.2f / %9.2f ms (%d periods, 10,000 rows) against %.0f ms: %s\n",
                    "Forecast by day", SideBySide::min(r.program), median, periods, kForecastGoal,
                    median <= kForecastGoal ? "met" : "NOT met");
        // Flushed so the line appears in order with the benchmark library's own output.
        std::fflush(stdout);
        state.counters["goal_ms"] = kForecastGoal;
    }
}
// One iteration, because SideBySide::run already repeats each side BenchRounds() times.
BENCHMARK(BM_ForecastByDay)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunOnAccountSet(argc, argv, QStringLiteral("bench_demand"), fill); }
