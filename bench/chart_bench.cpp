// A chart query over 10,000 categories: both charts and their legends
// redrawn from the report's rows and painted (target under 100 ms), beside
// the rows merely read into chart points.
// Runs its own throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "core/reports/ChartData.h"
#include "core/reports/RootQryChart.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include <QApplication>
#include <QChartView>
#include <benchmark/benchmark.h>

namespace {

TfrmRootQryChart* openChart()
{
    auto* w = qobject_cast<TfrmRootQryChart*>(WindowCatalogue::create(QStringLiteral("frmQryClientLevel")));
    w->resize(1200, 760);
    w->show();
    return w;
}

void BM_ChartRedraw(benchmark::State& state)
{
    TfrmRootQryChart* w = openChart();
    for (auto _ : state) {
        w->RedrawCharts();
        w->DBChart2->grab();
        w->DBChart1->grab();
    }
    state.counters["rows"] = w->dtsReport->recordCount();
    w->Close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ChartRedraw)->Unit(benchmark::kMillisecond)->Iterations(10);

// Baseline: the rows read into points, nothing drawn.
void BM_ChartPointsOnly(benchmark::State& state)
{
    TfrmRootQryChart* w = openChart();
    for (auto _ : state)
        benchmark::DoNotOptimize(PieSlices(ChartPoints(*w->dtsReport, w->strXvalue, w->strYvalue), QStringLiteral("其他")));
    w->Close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ChartPointsOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_chart"), [](Connection& db) {
        db.execScript(QStringLiteral(R"(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('101', 'boss', '李四', 1);
            INSERT INTO JBClientLevel (ClientLevelNo, LevelCode, LevelName)
            SELECT 'L' || i, lpad(i::text, 5, '0'), '等级' || i FROM generate_series(1, 10000) i;
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, ClientLevelNo)
            SELECT 'C' || i, lpad(i::text, 6, '0'), '客户' || i, 'L' || (i % 10000 + 1) FROM generate_series(1, 20000) i;
            ANALYZE;
        )"));
        Ctx.CurUserNo = QStringLiteral("101");
        Ctx.CurUserCode = QStringLiteral("boss");
        Ctx.CurUserName = QStringLiteral("李四");
        Ctx.OrgDptNo = QStringLiteral("01");
    });
}
