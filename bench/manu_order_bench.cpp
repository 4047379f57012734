// A manufacturing order of a product with 1,000 components: the product
// chosen (its bill of materials expanded into 1,000 lines), the quantity set
// (the lines scaled), saved and audited through the window (target under
// 1 s, in a few statements, not one per line), beside hand-written SQL of
// the same effect (manu_order_bench.sql, checked to leave the same rows),
// printing program / hand-written; first on tables never analyzed, then
// analyzed. Runs its own throwaway server with an account set from the
// template.
#include "bench/AccountSetBench.h"
#include "bench/SideBySide.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "production/planning/PlanningWindows.h"
#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const int kLines = 1000;
const double kGoal = 1000;   // ms
const int kStatements = 40;  // a few, whatever the number of lines
const double kRatioGoal = 3; // program / hand-written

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

QString handWritten()
{
    QFile f(QStringLiteral(HV_BENCH_SOURCE_DIR "/manu_order_bench.sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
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
    static void clear() { Db().execScript(QStringLiteral("DELETE FROM SCManuOrderDetail; DELETE FROM SCManuOrder;")); }
};

// The lines and header of the window's order that the hand-written one
// does not have, and the other way round.
int differing()
{
    const QString lines = QStringLiteral("SELECT d.SerialNo, d.GoodsNo, d.GoodsCode, d.GoodsName, d.Model, d.BaseUnit, "
                                         "d.CKPrice, d.Quantity FROM SCManuOrderDetail d WHERE d.OrderNo %1");
    const QString head = QStringLiteral("SELECT GoodsNo, Quantity, DepartmentNo, CheckFlag, BeginDate, EndDate "
                                        "FROM SCManuOrder WHERE OrderNo %1");
    int off = 0;
    for (const QString& rows : {lines, head}) {
        const QString program = rows.arg(QStringLiteral("<> 'HAND'")), hand = rows.arg(QStringLiteral("= 'HAND'"));
        off += Db()
                   .scalar(QStringLiteral("SELECT count(*) FROM ((%1 EXCEPT ALL %2) UNION ALL (%2 EXCEPT ALL %1)) x")
                               .arg(program, hand))
                   .toInt();
    }
    return off;
}

void measure(benchmark::State& state, Order& o, const char* shop)
{
    const QString script = handWritten();
    if (script.isEmpty()) {
        state.SkipWithError("manu_order_bench.sql not found");
        return;
    }
    const QStringList statements = CaptureStatements([&o] { o.enterSaveAudit(); });
    Db().execScript(script);
    const int audited = Db().scalar(QStringLiteral("SELECT count(*) FROM SCManuOrderDetail d JOIN SCManuOrder h "
                                                   "ON h.OrderNo = d.OrderNo WHERE h.CheckFlag = 1")).toInt();
    const int off = differing();
    Order::clear();
    o.window->RefreshOrder();
    if (audited != 2 * kLines || off != 0) {
        state.SkipWithError("the window and the hand-written script leave different rows");
        return;
    }
    int writes = 0;
    for (const QString& s : statements)
        writes += ChangesTheBooks(s) ? 1 : 0;
    std::printf("%-44s %d statements (%d writing) for %d lines, against at most %d: %s\n",
                (std::string("Order of 1,000 components, ") + shop).c_str(), int(statements.size()), writes, kLines,
                kStatements, statements.size() <= kStatements ? "met" : "NOT met");
    const SideBySide r = SideBySide::run(
        BenchRounds(),
        [&o] {
            Stopwatch t;
            o.enterSaveAudit();
            const double ms = t.ms();
            Order::clear();
            o.window->RefreshOrder();
            return ms;
        },
        [&script] {
            Stopwatch t;
            Db().execScript(script);
            const double ms = t.ms();
            Order::clear();
            return ms;
        });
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
