// The demand consolidation wizard (TfrmSCSOmrpBala) of a shop with 5,000
// assembled goods and 20,000 open sales-order lines, besides purchase
// orders, plans and manufacturing orders: its step from the ticked lines
// to the suggestions (target 1 s), and the opening of its first page,
// each beside hand-written SQL of the same effect (for the netting every
// script of bench/sql/ and bench/sql/second/ demand_wizard_bench.sql, each
// checked to leave the same planning rows under the run key 'hand-written'),
// printing program / the fastest; first on tables never analyzed, then
// analyzed. The rows of a round are deleted after it, untimed.
// Runs its own throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "bench/Baselines.h"
#include "bench/SideBySide.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "production/planning/DemandWindows.h"
#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const double kGoal = 1000;   // ms, the step to the suggestions
const double kRatioGoal = 2; // program / hand-written

const char* const kTables[] = {"XSOrder",     "XSOrderDetail",     "JHOrder", "JHOrderDetail", "SCMPlan",
                               "SCManuOrder", "SCManuOrderDetail", "JBGoods", "CKCurrStore",   "SCMrpPlanBala"};

// 5,000 goods with stock in a planning warehouse and a safety stock;
// 10,000 audited sales orders of two lines over three months; purchase
// orders for every other goods; 1,000 plans (some audited, some stopped);
// 500 audited manufacturing orders with two materials each. Autovacuum
// stays off the tables, so they stay unanalyzed until the bench analyzes them.
void fill(Connection& c)
{
    for (const char* t : kTables)
        c.exec(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(QLatin1String(t)));
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, MrpFlag) VALUES ('S1', '001', '总仓', 1), ('S2', '002', '门市', 0);
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', '0001', '客户');
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('V1', '0001', '供应商');
        INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, AutoCode) VALUES ('D1', '01', '车间', 'D1');
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, MinStorage, CombineFlag)
        SELECT 'G' || lpad(i::text, 5, '0'), 'G' || lpad(i::text, 5, '0'), '产品' || i, '个', 5, 1
        FROM generate_series(1, 5000) i;
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT s.StoreNo, g.GoodsNo, CASE s.StoreNo WHEN 'S1' THEN 12 ELSE 30 END, 0, 0
        FROM JBGoods g CROSS JOIN JBStore s;
        INSERT INTO XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, DeliveryDate, CheckFlag)
        SELECT 'XS' || lpad(i::text, 6, '0'), '2027-01-05', 'C1', 'S1', date '2027-02-01' + (i % 90), 1
        FROM generate_series(1, 10000) i;
        INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, OutStoreQty)
        SELECT 'XS' || lpad(o::text, 6, '0'), k, 'G' || lpad((((o - 1) * 2 + k - 1) % 5000 + 1)::text, 5, '0'), 'S1',
               3 + k, CASE WHEN o % 7 = 0 THEN 1 ELSE 0 END
        FROM generate_series(1, 10000) o CROSS JOIN generate_series(1, 2) k;
        INSERT INTO JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, DeliveryDate, CheckFlag)
        SELECT 'JH' || lpad(i::text, 5, '0'), '2027-01-05', 'V1', 'S1', date '2027-02-10' + (i % 60), 1
        FROM generate_series(1, 2500) i;
        INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, InStoreQty)
        SELECT 'JH' || lpad(i::text, 5, '0'), 1, 'G' || lpad((i * 2)::text, 5, '0'), 'S1', 10, 2
        FROM generate_series(1, 2500) i;
        INSERT INTO SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, FinishDate, ManuQuantity, StopFlag, CheckFlag)
        SELECT 'MP' || lpad(i::text, 5, '0'), '2027-01-05', 'G' || lpad((i * 5)::text, 5, '0'), 8,
               date '2027-02-15' + (i % 45), i % 3, CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END, i % 2
        FROM generate_series(1, 1000) i;
        INSERT INTO SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, BeginDate, EndDate, InStoreQty,
                                 InAllFlag, CheckFlag)
        SELECT 'JG' || lpad(i::text, 5, '0'), '2027-01-05', 'D1', 'G' || lpad((i * 7 % 5000 + 1)::text, 5, '0'), 6,
               date '2027-02-03' + (i % 30), date '2027-02-20' + (i % 30), 1, 0, 1
        FROM generate_series(1, 500) i;
        INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity, UsedQty)
        SELECT 'JG' || lpad(i::text, 5, '0'), k, 'G' || lpad(((i * 11 + k) % 5000 + 1)::text, 5, '0'), 4 * k, k, 0
        FROM generate_series(1, 500) i CROSS JOIN generate_series(1, 2) k;
    )"));
}

const QString kSuggestions = QStringLiteral("SELECT a.*, b.GoodsCode, b.GoodsName, b.BaseUnit, b.Model FROM SCMrpPlanBala a "
                                            "LEFT JOIN JBGoods b ON a.GoodsNo = b.GoodsNo WHERE a.RunKey = 'hand-written' "
                                            "AND a.OrderName = '建议生产' ORDER BY a.Id");
const QString kLines = QStringLiteral(
    "SELECT false AS btSelect, h.OrderDate, h.DeliveryDate, d.OrderNo, d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, "
    "g.Model, g.BaseUnit, d.Quantity, d.Quantity - coalesce(d.OutStoreQty, 0) AS PQuantity, h.DeliveryDate AS FinishDate "
    "FROM XSOrderDetail d JOIN XSOrder h ON h.OrderNo = d.OrderNo JOIN JBGoods g ON g.GoodsNo = d.GoodsNo "
    "WHERE h.CheckFlag = 1 AND coalesce(h.StopFlag, 0) = 0 AND coalesce(h.FinishFlag, 0) = 0 "
    "AND coalesce(h.RedFlag, 0) = 0 AND coalesce(h.HasRed, 0) = 0 AND coalesce(d.PlanFlag, 0) = 0 "
    "AND coalesce(g.CombineFlag, 0) = 1 AND d.Quantity - coalesce(d.OutStoreQty, 0) > 0 "
    "ORDER BY h.DeliveryDate, d.OrderNo, d.SerialNo");

// The wizard as the planner leaves its first page: every line ticked, the
// safety stock considered.
std::unique_ptr<TfrmSCSOmrpBala> firstPage()
{
    auto w = std::make_unique<TfrmSCSOmrpBala>();
    w->IniForm();
    w->btSelectAll->click();
    w->chkIsSafe->setChecked(true);
    return w;
}

// Untimed after each run: its planning rows deleted (the window's by its
// Cancel) and vacuumed away, as the autovacuum of a shop clears them between
// two runs (here it stays off, so the tables keep no statistics until the
// bench analyzes them). Without this every run inserts beside the dead rows
// of all the runs before it.
void vacuumed() { Settle(QStringLiteral("SCMrpPlanBala")); }
void clearHandWritten()
{
    Db().execScript(QStringLiteral("DELETE FROM SCMrpPlanBala WHERE RunKey = 'hand-written'"));
    vacuumed();
}

// The rows of the program's run that the hand-written script does not
// leave, and the other way round (the opening rows' time aside).
int differing(const QString& runKey)
{
    const QString rows = QStringLiteral("SELECT GoodsNo, OrderName, OrderNo, InOutFlag, Quantity, IsSafe, "
                                        "CASE WHEN OrderName = '期初库存' THEN NULL ELSE WorkDate END "
                                        "FROM SCMrpPlanBala WHERE RunKey = %1");
    const QString program = rows.arg(QStringLiteral("CAST(? AS citext)")), hand = rows.arg(QStringLiteral("'hand-written'"));
    return Db()
        .scalar(QStringLiteral("SELECT count(*) FROM ((%1 EXCEPT ALL %2) UNION ALL (%2 EXCEPT ALL %3)) x")
                    .arg(program, hand, program),
                {runKey, runKey})
        .toInt();
}

void measure(benchmark::State& state, const char* shop)
{
    // Checked once each: the program's run and the script leave the same rows.
    static const std::vector<Baseline> baselines = BaselinesOf("demand_wizard_bench");
    TimedSteps byHand;
    for (const Baseline& b : baselines) {
        if (!b.error.isEmpty())
            continue;
        clearHandWritten();
        auto w = firstPage();
        w->btNext1Click();
        RunBaseline(b);
        const int rows = Db().scalar(QStringLiteral("SELECT count(*) FROM SCMrpPlanBala WHERE RunKey = 'hand-written'")).toInt();
        const int suggestions = Db().scalar(QStringLiteral("SELECT count(*) FROM SCMrpPlanBala WHERE RunKey = 'hand-written' "
                                                           "AND OrderName = '建议生产'")).toInt();
        const int off = differing(w->run().runKey());
        w->run().Cancel();
        clearHandWritten();
        if (w->pgcMain->currentWidget() != w->tsSuggest || off != 0 || suggestions == 0) {
            std::printf("%s shop: %s leaves %d rows the wizard does not, or the other way round\n", shop,
                        b.label.c_str(), off);
            continue;
        }
        std::printf("%s shop: %d planning rows, %d suggestions, the same from the wizard and %s\n", shop, rows,
                    suggestions, b.label.c_str());
        byHand.emplace_back(b.label, [&b] {
            Stopwatch t;
            RunBaseline(b);
            WalkStatement(kSuggestions);
            const double ms = t.ms();
            clearHandWritten();
            return ms;
        });
    }
    if (byHand.empty()) {
        state.SkipWithError("no hand-written script leaves the wizard's rows");
        return;
    }
    std::fflush(stdout);
    const SideBySide next = SideBySide::race(
        BenchRounds(),
        [] {
            auto w = firstPage();
            Stopwatch t;
            w->btNext1Click();
            const double ms = t.ms();
            w->run().Cancel();
            vacuumed();
            return ms;
        },
        byHand);
    next.report(state, std::string("Wizard to its suggestions, ") + shop, kRatioGoal);
    const double median = SideBySide::median(next.program);
    std::printf("%-44s program %9.2f ms median against %.0f ms: %s\n", (std::string("Wizard to its suggestions, ") + shop).c_str(),
                median, kGoal, median <= kGoal ? "met" : "NOT met");
    const SideBySide open = SideBySide::run(
        BenchRounds(),
        [] {
            Stopwatch t;
            TfrmSCSOmrpBala w;
            w.IniForm();
            const double ms = t.ms();
            w.run().Cancel();
            return ms;
        },
        [] {
            Stopwatch t;
            WalkStatement(kLines);
            return t.ms();
        });
    open.report(state, std::string("Wizard's first page, ") + shop, kRatioGoal);
    std::fflush(stdout);
}

void BM_WizardOver20000Lines(benchmark::State& state)
{
    for (auto _ : state) {
        measure(state, "never analyzed");
        Db().execScript(QStringLiteral("ANALYZE"));
        measure(state, "analyzed");
    }
}
BENCHMARK(BM_WizardOver20000Lines)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunOnAccountSet(argc, argv, QStringLiteral("bench_demand_wizard"), fill); }
