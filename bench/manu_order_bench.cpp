// A manufacturing order of a product with 500 components: the product
// chosen (its bill of materials expanded into 500 lines), the quantity set
// (the lines scaled), saved and audited through the window (target under
// 1 s), beside the very statements that work sends, run as plain SQL texts
// on one connection (taken from the server's log of one run). Runs its own
// throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "bench/SideBySide.h"
#include "core/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "production/planning/PlanningWindows.h"
#include <QAction>
#include <QMdiArea>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const int kLines = 500;
const double kGoal = 1000; // ms

void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag, CombineFlag)
        SELECT '1111' || lpad(g::text, 6, '0'), lpad(g::text, 5, '0'), '物料' || g, '个', 2, 0, 0
        FROM generate_series(1, 500) g;
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag, CombineFlag)
            VALUES ('2222000001', 'P0001', '大机器', '台', 0, 0, 1);
        INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate)
        SELECT '2222000001', GoodsNo, 2, 0 FROM JBGoods WHERE CombineFlag = 0;
        INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode)
            VALUES ('D1', '01', '总装车间', '0', 'D1');
        ANALYZE JBGoods;
        ANALYZE JBGoodsCombine;
    )"));
}

struct Order {
    QMdiArea area;
    TfrmSCManuOrder* window;

    Order()
    {
        area.resize(1200, 800);
        area.show();
        window = new TfrmSCManuOrder;
        window->showInMdi(&area);
    }
    // What a clerk does, as the window's handlers see it.
    void enterSaveAudit()
    {
        window->bAdd->trigger();
        DataSet& m = *window->dtsMain;
        {
            // As the department tree hands it over.
            DetachedChanges off(m, {QStringLiteral("DepartmentName")});
            m.setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
            m.setValue(QStringLiteral("DepartmentName"), QStringLiteral("总装车间"));
        }
        m.setValue(QStringLiteral("GoodsName"), QStringLiteral("大机器"));
        m.setValue(QStringLiteral("Quantity"), 5);
        m.setValue(QStringLiteral("BeginDate"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        m.setValue(QStringLiteral("EndDate"), QDateTime(QDate::currentDate().addDays(7), QTime(0, 0)));
        window->bSave->trigger();
        window->bCheck->trigger();
    }
    static int auditedLines()
    {
        return Db().scalar(QStringLiteral("SELECT count(*) FROM SCManuOrderDetail d JOIN SCManuOrder o ON "
                                          "o.OrderNo = d.OrderNo WHERE o.CheckFlag = 1 AND d.Quantity = 10")).toInt();
    }
    static void clear()
    {
        Db().execScript(QStringLiteral("DELETE FROM SCManuOrderDetail; DELETE FROM SCManuOrder;"));
    }
};

void BM_WindowExpandsSavesAudits(benchmark::State& state)
{
    Order o;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        Stopwatch w;
        o.enterSaveAudit();
        total += w.ms();
        ++runs;
        state.PauseTiming();
        if (Order::auditedLines() != kLines) {
            state.SkipWithError("the order did not go through whole");
            break;
        }
        Order::clear();
        o.window->RefreshOrder();
        state.ResumeTiming();
    }
    if (runs) {
        const double mean = total / runs;
        std::printf("%-44s program %9.2f ms against %.0f ms: %s\n", "order of 500 components: expand, save, audit",
                    mean, kGoal, mean <= kGoal ? "met" : "NOT met");
        std::fflush(stdout);
    }
    state.counters["lines"] = kLines;
    state.counters["goal_ms"] = kGoal;
}
BENCHMARK(BM_WindowExpandsSavesAudits)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_SameStatementsAsPlainSql(benchmark::State& state)
{
    Order o;
    const QStringList statements = CaptureStatements([&o] { o.enterSaveAudit(); });
    Order::clear();
    if (statements.size() < 3) {
        state.SkipWithError("no statements logged");
        return;
    }
    for (auto _ : state) {
        try {
            for (const QString& s : statements)
                Db().execScript(s);
        } catch (const DbError& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.PauseTiming();
        Order::clear();
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
    state.counters["statements"] = double(statements.size());
}
BENCHMARK(BM_SameStatementsAsPlainSql)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_manu_order"), [](Connection& db) {
        fill(db);
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
    });
}
