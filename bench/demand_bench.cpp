// Demand planning: the stock forecast by day of a goods with 10,000 planning
// rows (under 300 ms) beside the bare statements that read the same rows by
// day, and the consolidation wizard's netting over 2,000 open sales-order
// lines (under 2 s) beside the bare statements that list the lines and read
// their movements. Runs its own throwaway server with an account set from
// the template.
#include "bench/AccountSetBench.h"
#include "bench/SideBySide.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "production/planning/DemandPlanning.h"
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const double kForecastGoal = 300; // ms
const double kWizardGoal = 2000;  // ms

// Goods F1 with confirmed rows planned on 2027-01-31: 10,000 movements over
// five months. 500 assembled goods with stock, each ordered in four lines
// of 1,000 audited sales orders; purchase orders for half of them.
void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, MrpFlag) VALUES ('S1', '001', '总仓', 1);
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', '0001', '客户');
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('V1', '0001', '供应商');
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, MinStorage, CombineFlag)
        SELECT 'G' || lpad(i::text, 5, '0'), 'G' || lpad(i::text, 5, '0'), '产品' || i, '个', 5, 1
        FROM generate_series(1, 500) i;
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CombineFlag) VALUES ('F1', 'F1', '推算品', '个', 1);
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT 'S1', GoodsNo, 20, 0, 0 FROM JBGoods WHERE GoodsNo LIKE 'G%';
        INSERT INTO XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, DeliveryDate, CheckFlag)
        SELECT 'XS' || lpad(i::text, 5, '0'), '2027-01-05', 'C1', 'S1', date '2027-02-01' + (i % 60), 1
        FROM generate_series(1, 1000) i;
        INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, OutStoreQty)
        SELECT 'XS' || lpad(o::text, 5, '0'), k, 'G' || lpad((((o - 1) * 2 + k - 1) % 500 + 1)::text, 5, '0'), 'S1',
               3 + k, 0
        FROM generate_series(1, 1000) o CROSS JOIN generate_series(1, 2) k;
        INSERT INTO JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, DeliveryDate, CheckFlag)
        SELECT 'JH' || lpad(i::text, 5, '0'), '2027-01-05', 'V1', 'S1', date '2027-02-10' + (i % 30), 1
        FROM generate_series(1, 250) i;
        INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, InStoreQty)
        SELECT 'JH' || lpad(i::text, 5, '0'), 1, 'G' || lpad((i * 2)::text, 5, '0'), 'S1', 10, 0
        FROM generate_series(1, 250) i;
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

// The lines of the wizard's first page, twice as many as the orders.
int openLines(DataSet& lines)
{
    demand::OpenOrderLines(Db(), lines, QDate(1899, 1, 1), QDate(2099, 1, 1), QString(), QString());
    return lines.recordCount();
}

double forecastStep()
{
    Stopwatch w;
    const demand::Opening o = demand::ReadOpening(Db(), QStringLiteral("F1"), 1, QString());
    const QList<demand::ForecastRow> rows = demand::Forecast(
        Db(), QStringLiteral("F1"), o.Quantity, demand::ForecastPeriods(o.WorkDate.date(), 0), 1, QString());
    DataSet detail;
    demand::OpenPlanMovements(Db(), detail, QStringLiteral("F1"), 1, QString());
    benchmark::DoNotOptimize(rows.size());
    return w.ms();
}

double forecastBare()
{
    Stopwatch w;
    WalkStatement(QStringLiteral("SELECT * FROM SCMrpPlanBala WHERE GoodsNo = 'F1' AND OrderName = '期初库存' "
                                 "AND IsZhengHe = 1"));
    WalkStatement(QStringLiteral("SELECT CAST(WorkDate AS date), OrderName, sum(Quantity) FROM SCMrpPlanBala "
                                 "WHERE GoodsNo = 'F1' AND IsZhengHe = 1 GROUP BY 1, 2"));
    WalkStatement(QStringLiteral("SELECT WorkDate, OrderName, OrderNo, InOutFlag, Quantity FROM SCMrpPlanBala "
                                 "WHERE GoodsNo = 'F1' AND IsZhengHe = 1 AND OrderName <> '期初库存'"));
    return w.ms();
}

void BM_ForecastByDay(benchmark::State& state)
{
    const int periods = demand::ForecastPeriods(QDate(2027, 1, 31), 0).size();
    for (auto _ : state) {
        const SideBySide r = SideBySide::run(BenchRounds(), forecastStep, forecastBare);
        r.report(state, "Forecast by day vs the bare statements", 10);
        const double median = SideBySide::median(r.program);
        std::printf("%-44s program %9.2f / %9.2f ms (%d periods, 10,000 rows) against %.0f ms: %s\n",
                    "Forecast by day", SideBySide::min(r.program), median, periods, kForecastGoal,
                    median <= kForecastGoal ? "met" : "NOT met");
        std::fflush(stdout);
        state.counters["goal_ms"] = kForecastGoal;
    }
}
BENCHMARK(BM_ForecastByDay)->Iterations(1)->Unit(benchmark::kMillisecond);

double wizardStep()
{
    Stopwatch w;
    DataSet lines;
    openLines(lines);
    QStringList goods;
    for (int i = 0; i < lines.recordCount(); ++i)
        goods << lines.valueAt(i, lines.fieldIndex(QStringLiteral("GoodsNo"))).toString();
    demand::Consolidation run(Db());
    run.Net(goods, {}, true);
    DataSet suggestions;
    run.OpenSuggestions(suggestions);
    const double ms = w.ms();
    run.Cancel();
    return ms;
}

double wizardBare()
{
    Stopwatch w;
    WalkStatement(QStringLiteral("SELECT d.OrderNo, d.SerialNo, d.GoodsNo, d.Quantity FROM XSOrderDetail d "
                                 "JOIN XSOrder h ON h.OrderNo = d.OrderNo WHERE h.CheckFlag = 1"));
    WalkStatement(QStringLiteral("SELECT d.GoodsNo, h.DeliveryDate, h.OrderNo, sum(d.Quantity) FROM XSOrderDetail d "
                                 "JOIN XSOrder h ON h.OrderNo = d.OrderNo GROUP BY 1, 2, 3 UNION ALL "
                                 "SELECT d.GoodsNo, h.DeliveryDate, h.OrderNo, sum(d.Quantity) FROM JHOrderDetail d "
                                 "JOIN JHOrder h ON h.OrderNo = d.OrderNo GROUP BY 1, 2, 3 ORDER BY 1, 2"));
    WalkStatement(QStringLiteral("SELECT GoodsNo, sum(Quantity) FROM CKCurrStore GROUP BY GoodsNo"));
    return w.ms();
}

void BM_WizardOver2000Lines(benchmark::State& state)
{
    DataSet lines;
    if (openLines(lines) != 2000) {
        state.SkipWithError("the fixture does not offer 2,000 lines");
        return;
    }
    for (auto _ : state) {
        const SideBySide r = SideBySide::run(BenchRounds(), wizardStep, wizardBare);
        r.report(state, "Wizard netting vs the bare statements", 20);
        const double median = SideBySide::median(r.program);
        std::printf("%-44s program %9.2f / %9.2f ms (2,000 lines, 500 goods) against %.0f ms: %s\n",
                    "Wizard over 2,000 lines", SideBySide::min(r.program), median, kWizardGoal,
                    median <= kWizardGoal ? "met" : "NOT met");
        std::fflush(stdout);
        state.counters["goal_ms"] = kWizardGoal;
    }
}
BENCHMARK(BM_WizardOver2000Lines)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunOnAccountSet(argc, argv, QStringLiteral("bench_demand"), fill); }
