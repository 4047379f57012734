// A manufacturing order of a product with 1,000 components: the product
// chosen (its bill of materials expanded into 1,000 lines), the quantity set
// (the lines scaled), saved and audited through the window (target under
// 1 s, in a few statements, not one per line), beside every hand-written
// SQL of the same effect (bench/sql/ and bench/sql/second/
// manu_order_bench.sql, each checked to leave the same rows), printing
// program / the fastest; first on tables never analyzed, then analyzed.
// Runs its own throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "bench/Baselines.h"
#include "bench/Shop.h"
#include "bench/SideBySide.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "production/planning/PlanningWindows.h"
#include <QAction>
#include <QMdiArea>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const int kLines = 1000;
const double kGoal = 1000;   // ms
const int kStatements = 40;  // a few, whatever the number of lines
const double kRatioGoal = 2; // program / hand-written

void fill(Connection& c)
{
    for (const char* t : {"JBGoods", "JBGoodsCombine", "SCManuOrder", "SCManuOrderDetail"})
        c.exec(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(QLatin1String(t)));
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag, CombineFlag)
        SELECT '1111' || lpad(g::text, 6, '0'), lpad(g::text, 5, '0'), '物料' || g, '个', 2 + g % 3, 0, 0
        FROM generate_series(1, 1000) g;
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag, CombineFlag)
            VALUES ('2222000001', 'P0001', '大机器', '台', 0, 0, 1);
        INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate)
        SELECT '2222000001', GoodsNo, 2, 0 FROM JBGoods WHERE CombineFlag = 0;
        INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode)
            VALUES ('D1', '01', '总装车间', '0', 'D1');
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
    // Untimed after each round: the order gone and its dead rows vacuumed.
    static void clear()
    {
        Db().execScript(QStringLiteral("DELETE FROM SCManuOrderDetail; DELETE FROM SCManuOrder;"));
        Settle(QStringLiteral("SCManuOrder, SCManuOrderDetail"));
    }
};

// What the order left, its number aside (each takes a new one): its
// header and lines, and what the log says of it.
QStringList leftByOrder()
{
    QStringList rows = RowsOf(QStringLiteral(
        "SELECT OrderDate::date, Operator, DepartmentNo, DepartmentName, GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, "
        "Quantity, CKPrice, CKAmount, BeginDate, EndDate, InStoreQty, InAllFlag, CheckFlag, CheckMan, CheckDate::date, "
        "RedFlag, HasRed, MPlanOrderNo FROM SCManuOrder"));
    rows << RowsOf(QStringLiteral("SELECT d.SerialNo, d.GoodsNo, d.GoodsCode, d.GoodsName, d.BarCode, d.Model, d.BaseUnit, "
                                  "d.CKPrice, d.Quantity, d.TakeQuantity, d.UsedQty FROM SCManuOrderDetail d "
                                  "ORDER BY d.SerialNo"));
    rows << RowsOf(QStringLiteral("SELECT l.UserNo, l.Computer, replace(l.ActionContent, o.OrderNo, '#') FROM XTUserLog l, "
                                  "SCManuOrder o WHERE l.LogId > (SELECT coalesce(max(LogId), 0) FROM XTUserLog) - 2 "
                                  "ORDER BY l.LogId"));
    return rows;
}

void measure(benchmark::State& state, Order& o, const char* shop)
{
    QString computer;
    GetLocalComputerName(computer);
    const std::vector<Baseline> baselines =
        BaselinesOf("manu_order_bench", {{QStringLiteral("product"), QStringLiteral("2222000001")},
                                         {QStringLiteral("quantity"), QStringLiteral("5")},
                                         {QStringLiteral("department"), QStringLiteral("D1")},
                                         {QStringLiteral("prefix"), Ctx.OrgDptNo},
                                         {QStringLiteral("digits"), QString::number(Ctx.OrderNoLength)},
                                         {QStringLiteral("user"), Ctx.CurUserName},
                                         {QStringLiteral("computer"), computer}});
    const QStringList statements = CaptureStatements([&o] { o.enterSaveAudit(); });
    const QStringList program = leftByOrder();
    Order::clear();
    o.window->RefreshOrder();
    if (program.size() < kLines) {
        state.SkipWithError("the window's order did not go through");
        return;
    }
    int writes = 0;
    for (const QString& s : statements)
        writes += ChangesTheBooks(s) ? 1 : 0;
    std::printf("%-44s %d statements (%d writing) for %d lines, against at most %d: %s\n",
                (std::string("Order of 1,000 components, ") + shop).c_str(), int(statements.size()), writes, kLines,
                kStatements, statements.size() <= kStatements ? "met" : "NOT met");
    if (qEnvironmentVariableIsSet("HV_BENCH_SHOW_STATEMENTS"))
        for (const QString& st : statements)
            std::printf("  %s %s\n", ChangesTheBooks(st) ? "*" : " ", qPrintable(st.simplified().left(160)));
    // A new order of no plan: nothing a save and audit refuses applies.
    TimedSteps byHand;
    for (const Baseline& b : baselines) {
        if (!b.error.isEmpty())
            continue;
        RunBaseline(b);
        const QStringList handWritten = leftByOrder();
        Order::clear();
        if (SameRows("order of 1,000 components", program, handWritten, b.label))
            byHand.emplace_back(b.label, [&b] {
                const double ms = RunBaseline(b);
                Order::clear();
                return ms;
            });
    }
    if (byHand.empty()) {
        state.SkipWithError("no hand-written script leaves what the window does");
        return;
    }
    const SideBySide r = SideBySide::race(
        BenchRounds(),
        [&o] {
            Stopwatch t;
            o.enterSaveAudit();
            const double ms = t.ms();
            Order::clear();
            o.window->RefreshOrder();
            return ms;
        },
        byHand);
    const std::string what = std::string("Order of 1,000 components, ") + shop;
    r.report(state, what, kRatioGoal);
    const double median = SideBySide::median(r.program);
    std::printf("%-44s program %9.2f ms median against %.0f ms: %s\n", what.c_str(), median, kGoal,
                median <= kGoal ? "met" : "NOT met");
    std::fflush(stdout);
    state.counters["statements"] = double(statements.size());
}

void BM_WindowExpandsSavesAudits(benchmark::State& state)
{
    Order o;
    for (auto _ : state) {
        measure(state, o, "never analyzed");
        Db().execScript(QStringLiteral("ANALYZE"));
        measure(state, o, "analyzed");
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_WindowExpandsSavesAudits)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_manu_order"), [](Connection& db) {
        fill(db);
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
    });
}
