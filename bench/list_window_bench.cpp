// The list window over 10,000 goods on a throwaway server: opening it (list,
// columns, first paint), re-sorting two columns in memory, and reopening it
// on a built condition. Targets: under 300 ms, 50 ms and 100 ms.
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/windows/RootBaseInfo.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/LocalServer.h"
#include "platform/grid/DBGrid.h"
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <unistd.h>

namespace {

// A list window bound to SQLBenchGoods; query reopens its list on the window's fixed condition
// ANDed with a given one.
class TfrmBenchGoods : public TfrmRootBaseInfo {
public:
    TfrmBenchGoods() : TfrmRootBaseInfo(nullptr, QStringLiteral("frmBenchGoods")) { strMDataSQL = QStringLiteral("SQLBenchGoods"); }
    bool query(const QString& condition) { return openList(AndCondition(fixedWhere(), condition)); }
};

// Points at main's MDI area only while the benchmarks run and is null otherwise; openWindow relies
// on it being set.
QMdiArea* g_area = nullptr;

// The codes are scattered by (i * 7919) % 10000, so for i = 2 the code is G005838; names come from
// 8 words plus i % 97, and every 50th goods is stopped. The list SQL keeps a %s for the condition.
void fill()
{
    Db().execScript(QStringLiteral(R"SQL(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, BarCode, BRefPrice, SRefPrice, StopFlag)
        SELECT lpad(i::text, 10, '0'), 'G' || lpad(((i * 7919) % 10000)::text, 6, '0'),
               (ARRAY['螺丝','螺母','垫片','轴承','齿轮','弹簧','链条','皮带'])[i % 8 + 1] || (i % 97),
               'M' || (i % 13), '个', '69' || lpad(i::text, 11, '0'), 1.25 + i % 13, 2.5 + i % 17, (i % 50 = 0)::int
        FROM generate_series(1, 10000) AS i;
        INSERT INTO XTSqlData (DataNo, Name, DataType, DataSql) VALUES
            ('SQLBenchGoods', '商品资料', '资料', 'select a.GoodsNo, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, a.BarCode, a.BRefPrice, a.SRefPrice, a.StopFlag from JBGoods a where %s');
        INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag, ClientWidth) VALUES
            ('SQLBenchGoods', 1, 'GoodsNo', '序号', 1, 90), ('SQLBenchGoods', 2, 'GoodsCode', '编号', 0, 80),
            ('SQLBenchGoods', 3, 'GoodsName', '名称', 0, 120), ('SQLBenchGoods', 4, 'Model', '规格', 0, 60),
            ('SQLBenchGoods', 5, 'BaseUnit', '单位', 0, 40), ('SQLBenchGoods', 6, 'BarCode', '条码', 0, 110),
            ('SQLBenchGoods', 7, 'BRefPrice', '进价', 0, 70), ('SQLBenchGoods', 8, 'SRefPrice', '售价', 0, 70),
            ('SQLBenchGoods', 9, 'StopFlag', '停用', 0, 40);
    )SQL"));
}

TfrmBenchGoods* openWindow()
{
    auto* w = new TfrmBenchGoods;
    w->showInMdi(g_area);
    // Grabbing forces the first paint, so the timing covers the paint and not only the query.
    w->grab(); // the first paint
    return w;
}

void BM_ListWindowOpens(benchmark::State& state)
{
    for (auto _ : state) {
        TfrmBenchGoods* w = openWindow();
        // Closing the window and delivering its deferred delete are kept out of the measured time.
        state.PauseTiming();
        benchmark::DoNotOptimize(w->dtsBaseData->recordCount());
        w->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListWindowOpens)->Unit(benchmark::kMillisecond);

// A single window for all iterations; the two sort orders alternate, so no iteration asks for the
// order already in place.
void BM_ListWindowSortsTwoColumns(benchmark::State& state)
{
    TfrmBenchGoods* w = openWindow();
    bool up = true;
    for (auto _ : state) {
        w->dtsBaseData->setSort(up ? QStringLiteral("GoodsName ASC, GoodsCode DESC")
                                   : QStringLiteral("Model DESC, BarCode ASC"));
        // Grabbing the viewport puts the repaint after the sort into the measured time.
        w->dbgBaseInfo->viewport()->grab();
        up = !up;
    }
    w->Close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ListWindowSortsTwoColumns)->Unit(benchmark::kMillisecond);

// Builds a single filter row, GoodsName containing the given text, through the same filter code a
// condition dialog would use.
void BM_ConditionQueryReopens(benchmark::State& state)
{
    TfrmBenchGoods* w = openWindow();
    DataSet rows;
    CreateFilterRows(rows);
    rows.append();
    rows.setValue(QStringLiteral("FieldsName"), QStringLiteral("a.GoodsName"));
    rows.setValue(QStringLiteral("DataType"), 1);
    rows.setValue(QStringLiteral("Operator"), QStringLiteral("包含"));
    rows.setValue(QStringLiteral("CValue1"), QStringLiteral("螺"));
    rows.post();
    QString where, explain;
    // The where clause is built once before the loop, so each iteration measures only the reopen
    // and the repaint.
    BuildFilterString(rows, {}, where, explain);
    for (auto _ : state) {
        // The first five characters are " and ", so mid(5) keeps "a.GoodsName ...", which query
        // ANDs with the fixed condition.
        w->query(where.mid(5)); // without the leading " and "
        w->dbgBaseInfo->viewport()->grab();
    }
    // Shows how many of the 10,000 goods the condition matched.
    state.counters["rows"] = w->dtsBaseData->recordCount();
    w->Close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ConditionQueryReopens)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform but keeps any platform the environment has already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // mkdtemp replaces the XXXXXX in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/hvb-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir)
        return 1;
    ::setenv("XDG_DATA_HOME", dir, 1);
    SetProgramFolder(QStringLiteral(HV_DIST_DIR) + QStringLiteral("/CH"));
    int rc = 0;
    QString error;
    // If the server cannot start, rc becomes 1, but benchmark shutdown, server stop and removal of
    // the folder still run below.
    if (!LocalServer::instance().ensureRunning(&error)) {
        qWarning("server: %s", qPrintable(error));
        rc = 1;
    } else {
        try {
            new TDMFM(&app);
            Connection base(QStringLiteral("bench"));
            base.open(LocalServer::instance().params(QStringLiteral("postgres")));
            // The template is made sure of first, and the database hv_bench_list is then created
            // from it and opened as Db().
            AccountTemplate::ensure(base);
            AccountTemplate::createDatabase(base, QStringLiteral("hv_bench_list"));
            Db().open(LocalServer::instance().params(QStringLiteral("hv_bench_list")));
            Ctx.CurUserName = QStringLiteral("bench");
            fill();
            QMdiArea area;
            area.resize(1200, 800);
            area.show();
            // area lives only inside this try block, so g_area is reset to null before the area is
            // destroyed.
            g_area = &area;
            benchmark::RunSpecifiedBenchmarks();
            g_area = nullptr;
            Db().close();
        } catch (const DbError& e) {
            qWarning("%s", qPrintable(e.message()));
            rc = 1;
        }
    }
    benchmark::Shutdown();
    // The server is stopped before the temporary folder, including its XDG data, is removed.
    LocalServer::instance().stop();
    QDir(QString::fromLocal8Bit(dir)).removeRecursively();
    return rc;
}
