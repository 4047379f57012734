// "重算成本" over 10,000 goods and 200,000 audited receipt lines (target
// under 10 s), beside the bare statements of a recalculation: the eight
// set-based updates as plain SQL in one transaction (the averages over
// every receipt line, with no checks). Before each run every cost is put
// off by one, untimed, so each run rewrites every row.
#include "bench/AccountSetBench.h"
#include "bench/SideBySide.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "stock/costing/CostRecalc.h"
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const double kGoal = 10000; // ms

// Sets up 10,000 goods in two warehouses (20,000 stock rows at cost 2), 2,000 receipts of 100
// lines and 500 deliveries of 40 lines. Receipt r is a return (InOutTypeNo 2) when r % 10 is 0.
// Line l of receipt r takes good (r*100 + l) % 10000 + 1; for r = 1, l = 1 that is 102, giving
// '1111000102'. Quantity runs 1 to 7, price 1.5 to 6.4, and amount is their product times 1.13.
// ANALYZE gives the planner statistics for the new rows.
void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, SRefPrice, StopFlag)
        SELECT '1111' || lpad(g::text, 6, '0'), lpad(g::text, 5, '0'), '商品' || g, '个', 2, 3, 0
        FROM generate_series(1, 10000) g;
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('111101', '01', '总仓', 0),
            ('111102', '02', '门市', 0);
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT s.StoreNo, g.GoodsNo, 100, 2, 200 FROM JBGoods g CROSS JOIN JBStore s;
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('111101', '001', '供应商');
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('111101', '001', '客户');
        -- 2,000 receipts (every tenth a return) of 100 lines each.
        INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, CheckFlag)
        SELECT 'RK' || lpad(r::text, 5, '0'), current_date, '111101', '111101', CASE WHEN r % 10 = 0 THEN 2 ELSE 1 END, 1
        FROM generate_series(1, 2000) r;
        INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount)
        SELECT 'RK' || lpad(r::text, 5, '0'), l, '1111' || lpad((((r * 100 + l) % 10000) + 1)::text, 6, '0'),
               1 + (r + l) % 7, 1.5 + ((r * l) % 50) / 10.0, (1 + (r + l) % 7) * (1.5 + ((r * l) % 50) / 10.0) * 1.13
        FROM generate_series(1, 2000) r CROSS JOIN generate_series(1, 100) l;
        -- 500 deliveries of 40 lines.
        INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, CheckFlag)
        SELECT 'CK' || lpad(r::text, 5, '0'), current_date, '111101', '111101', 1, 1 FROM generate_series(1, 500) r;
        INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, CKPrice, CKAmount)
        SELECT 'CK' || lpad(r::text, 5, '0'), l, '1111' || lpad((((r * 40 + l) % 10000) + 1)::text, 6, '0'), 2, 5, 10, 2, 4
        FROM generate_series(1, 500) r CROSS JOIN generate_series(1, 40) l;
        ANALYZE;
    )"));
}

// Every cost off by one, so the next run has every row to rewrite.
void unsettle()
{
    // coalesce makes a null cost become 1 rather than stay null, so every row really changes. It
    // runs before each stopwatch starts, so it is never timed.
    Db().execScript(QStringLiteral("UPDATE JBGoods SET CostPrice = coalesce(CostPrice, 0) + 1;"
                                   "UPDATE CKCurrStore SET CostPrice = coalesce(CostPrice, 0) + 1;"
                                   "UPDATE CKXSCheckDetail SET CKPrice = coalesce(CKPrice, 0) + 1;"));
}

// One program round: unsettle untimed, then only CostRecalc::Run on the default connection is
// measured.
double runProgram()
{
    unsettle();
    Stopwatch w;
    CostRecalc::Run(Db());
    return w.ms();
}

// The eight statements as bare updates: averages over every receipt line.
double runBare()
{
    unsettle();
    Stopwatch w;
    // Cost per good is the signed sum of quantity times price over the signed sum of quantity,
    // with returns subtracted; for a receipt of 3 at 2.0 and a return of 1 at 2.0 that is (6 - 2)
    // / (3 - 1) = 2. nullif turns a net quantity of zero into a null cost instead of a division
    // error. The cost is set on every warehouse row of the good regardless of store, and it then
    // flows into JBGoods, the delivery lines' CKPrice and CKAmount, and the delivery headers'
    // totals.
    Db().execScript(QStringLiteral(R"(
        BEGIN;
        UPDATE CKCurrStore c SET CostPrice = a.cost FROM (
            SELECT d.GoodsNo, sum(CASE WHEN b.InOutTypeNo = 1 THEN d.Quantity * d.Price ELSE -d.Quantity * d.Price END)
                              / nullif(sum(CASE WHEN b.InOutTypeNo = 1 THEN d.Quantity ELSE -d.Quantity END), 0) AS cost
            FROM CKJHCheckDetail d JOIN CKJHCheck b ON b.OrderNo = d.OrderNo GROUP BY d.GoodsNo) a
        WHERE a.GoodsNo = c.GoodsNo;
        UPDATE CKCurrStore SET Amount = coalesce(Quantity, 0) * coalesce(CostPrice, 0);
        UPDATE JBGoods g SET CostPrice = c.CostPrice FROM (SELECT DISTINCT ON (GoodsNo) GoodsNo, CostPrice FROM CKCurrStore) c
        WHERE c.GoodsNo = g.GoodsNo;
        UPDATE CKXSCheckDetail d SET CKPrice = g.CostPrice FROM JBGoods g WHERE g.GoodsNo = d.GoodsNo;
        UPDATE CKXSCheckDetail SET CKAmount = coalesce(CKPrice, 0) * Quantity;
        UPDATE CKXSCheck a SET CKAmount = s.v FROM (SELECT OrderNo, sum(coalesce(CKAmount, 0)) AS v FROM CKXSCheckDetail
                                                     GROUP BY OrderNo) s WHERE s.OrderNo = a.OrderNo;
        COMMIT;
    )"));
    return w.ms();
}

void BM_CostRecalc(benchmark::State& state)
{
    for (auto _ : state) {
        // Runs the program and the bare script for BenchRounds() rounds each; 2.0 is the factor
        // handed to report for comparing them.
        const SideBySide r = SideBySide::run(BenchRounds(), runProgram, runBare);
        r.report(state, "recalculation, 10,000 goods, 200,000 receipt lines vs its bare statements", 2.0);
        const double best = SideBySide::min(r.program), median = SideBySide::median(r.program);
        // The goal is judged on the median alone; the best time is printed but does not decide met
        // or not met.
        std::printf("%-44s program %9.2f / %9.2f ms against %.0f ms: %s\n", "recalculation", best, median, kGoal,
                    median <= kGoal ? "met" : "NOT met");
        std::fflush(stdout);
        state.counters["goal_ms"] = kGoal;
    }
}
// One benchmark iteration is enough, since the rounds happen inside SideBySide::run.
BENCHMARK(BM_CostRecalc)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_cost_recalc"), [](Connection& db) { fill(db); });
}
