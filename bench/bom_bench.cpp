// Expand of a 5-level bill of materials with about 2,000 nodes (target under
// 200 ms), beside every hand-written SQL of the same rows (bench/sql/ and
// bench/sql/second/ bom_expand, each checked; within 1.5x the fastest) and beside the bare recursive query over the same rows without
// the names, sibling order, cycle guard or filters (within 4x). Runs its own
// throwaway server with the shop and the structure's goods.
#include "bench/AccountSetBench.h"
#include "bench/Baselines.h"
#include "bench/Shop.h"
#include "bench/SideBySide.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const double kGoal = 200; // ms

// A product of 6 parts, each of 6, then 6, then 8: 1 + 6 + 36 + 216 + 1,728
// nodes, each its own goods.
void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        CREATE TEMP TABLE n (id integer, parent integer, level integer);
        INSERT INTO n VALUES (1, NULL, 0);
        DO $$
        DECLARE fan integer[] := ARRAY[6, 6, 6, 8];
        BEGIN
            FOR l IN 1..4 LOOP
                INSERT INTO n
                SELECT (SELECT max(id) FROM n) + row_number() OVER (ORDER BY p.id, k), p.id, l
                FROM n p CROSS JOIN generate_series(1, fan[l]) k WHERE p.level = l - 1;
            END LOOP;
        END $$;
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice, StopFlag, CombineFlag)
        SELECT 'B' || lpad(id::text, 6, '0'), 'B' || lpad(id::text, 6, '0'), '部件' || id, 'M', '个', 1, 0, 1 FROM n;
        INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate)
        SELECT 'B' || lpad(parent::text, 6, '0'), 'B' || lpad(id::text, 6, '0'), 2, 0 FROM n WHERE parent IS NOT NULL;
        DROP TABLE n;
    )"));
}

const QString kExpand = QStringLiteral("SELECT * FROM Expand('B000001', '') ORDER BY Serial");
const QString kBare = QStringLiteral("WITH RECURSIVE t AS (SELECT CAST('B000001' AS citext) COLLATE \"C\" AS GoodsNo, 0 AS l, "
                                     "CAST(1 AS numeric) AS q UNION ALL SELECT c.CGoodsNo, t.l + 1, t.q * c.Quantity "
                                     "FROM t JOIN JBGoodsCombine c ON c.GoodsNo = t.GoodsNo) SELECT * FROM t");

double timed(const QString& sql)
{
    Stopwatch w;
    WalkStatement(sql);
    return w.ms();
}

void BM_ExpandFiveLevels(benchmark::State& state)
{
    const QStringList rows = RowsOf(kExpand);
    const int nodes = int(rows.size());
    const int bare = Db().scalar(QStringLiteral("SELECT count(*) FROM (%1) x").arg(kBare)).toInt();
    const TimedSteps byHand =
        SameRowsBaselines("Expand, 5 levels", rows,
                          BaselinesOf("bom_expand", {{QStringLiteral("code"), QStringLiteral("B000001")},
                                                     {QStringLiteral("name"), QString()}}));
    if (byHand.empty() || nodes != bare || nodes < 1900) {
        state.SkipWithError("Expand, the hand-written queries and the bare query disagree");
        return;
    }
    for (auto _ : state) {
        const SideBySide r = SideBySide::race(BenchRounds(), [] { return timed(kExpand); }, byHand);
        r.report(state, "Expand of 5 levels [" + ShopPass() + "]", 1.5);
        const SideBySide b = SideBySide::run(BenchRounds(), [] { return timed(kExpand); }, [] { return timed(kBare); });
        b.report(state, "Expand of 5 levels vs the bare recursive query [" + ShopPass() + "]", 4);
        const double best = SideBySide::min(r.program), median = SideBySide::median(r.program);
        std::printf("%-44s program %9.2f / %9.2f ms (%d nodes) against %.0f ms: %s\n", "Expand, 5 levels", best, median,
                    nodes, kGoal, best <= kGoal && median <= kGoal ? "met" : "NOT met");
        std::fflush(stdout);
        state.counters["goal_ms"] = kGoal;
        state.counters["nodes"] = nodes;
    }
}
BENCHMARK(BM_ExpandFiveLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunOnShop(argc, argv, QStringLiteral("bench_bom"), ShopBase, fill); }
