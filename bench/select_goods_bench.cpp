// The goods picker over 10,000 goods in 360 categories (three levels): the
// window opened (list, tree, painted), a search, a click on a category, and
// the picker's list loaded into a dataset against a bare walk of the same
// query. Runs its own throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "documents/engine/SelectGoods.h"
#include "records/masterdata/GoodsInfo.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPixmap>
#include <QPushButton>
#include <QSqlRecord>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// 10 top categories, 5 below each, 6 below each of those: 360. Goods are
// spread over the lowest level.
void createGoods(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode)
        SELECT '1111' || lpad(t::text, 4, '0'), lpad(t::text, 3, '0'), '类别' || t, '0', '1111' || lpad(t::text, 4, '0')
        FROM generate_series(1, 10) t;
        INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode)
        SELECT '1111' || lpad(s::text, 4, '0'), lpad(s::text, 3, '0'), '类别' || s,
               '1111' || lpad(((s - 11) / 5 + 1)::text, 4, '0'),
               '1111' || lpad(((s - 11) / 5 + 1)::text, 4, '0') || '1111' || lpad(s::text, 4, '0')
        FROM generate_series(11, 60) s;
        INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode)
        SELECT '1111' || lpad(l::text, 4, '0'), lpad(l::text, 3, '0'), '类别' || l, p.GoodsTypeNo,
               p.AutoCode || '1111' || lpad(l::text, 4, '0')
        FROM generate_series(61, 360) l
        JOIN JBGoodsType p ON p.GoodsTypeNo = '1111' || lpad(((l - 61) / 6 + 11)::text, 4, '0');
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, BarCode, GoodsTypeNo, BRefPrice,
                             SRefPrice, CostPrice, StopFlag)
        SELECT '1111' || lpad(g::text, 6, '0'), lpad(g::text, 5, '0'),
               (ARRAY['螺丝','螺母','垫片','轴承','齿轮','弹簧','链条','皮带'])[g % 8 + 1] || g,
               'M' || g % 30, '个', '690' || lpad(g::text, 10, '0'),
               '1111' || lpad((61 + g % 300)::text, 4, '0'), g % 100 + 0.5, g % 100 + 1.5, g % 100, 0
        FROM generate_series(1, 10000) g;
        ANALYZE JBGoods;
        ANALYZE JBGoodsType;
    )"));
}

TfrmSelectGoods* openPicker()
{
    auto* w = new TfrmSelectGoods;
    w->strWhereSelect = QStringLiteral(" a.StopFlag=0");
    w->resize(900, 600);
    w->show();
    return w;
}

// Created, shown (list and tree loaded), painted once.
void BM_OpenGoodsPicker(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<TfrmSelectGoods> w(openPicker());
        QPixmap painted = w->grab();
        benchmark::DoNotOptimize(painted);
        state.counters["rows"] = w->dtsSelect->recordCount();
        state.PauseTiming();
        w->close();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGoodsPicker)->Unit(benchmark::kMillisecond)->MinTime(3);

// A search on the name, the list shown again.
void BM_SearchByName(benchmark::State& state)
{
    std::unique_ptr<TfrmSelectGoods> w(openPicker());
    w->suicmbSelectType->setCurrentIndex(1);
    int i = 0;
    for (auto _ : state) {
        w->suiCodeWhere->setText(i++ % 2 ? QStringLiteral("螺丝1") : QStringLiteral("齿轮"));
        w->siobtQuery->click();
        QPixmap painted = w->dbgSelect->grab();
        benchmark::DoNotOptimize(painted);
        state.counters["rows"] = w->dtsSelect->recordCount();
    }
}
BENCHMARK(BM_SearchByName)->Unit(benchmark::kMillisecond)->MinTime(3);

// A click on a top category (a tenth of the goods), the list shown again.
void BM_TreeClick(benchmark::State& state)
{
    std::unique_ptr<TfrmSelectGoods> w(openPicker());
    int i = 0;
    for (auto _ : state) {
        QTreeWidgetItem* node = w->suiTreeRoot->child(i++ % w->suiTreeRoot->childCount());
        Q_EMIT w->suiTreeSelect->itemClicked(node, 0);
        QPixmap painted = w->dbgSelect->grab();
        benchmark::DoNotOptimize(painted);
        state.counters["rows"] = w->dtsSelect->recordCount();
    }
}
BENCHMARK(BM_TreeClick)->Unit(benchmark::kMillisecond)->MinTime(3);

QString pickerSql()
{
    QString sql;
    GetDataSQL(QStringLiteral("SQLSelectGoods"), sql);
    return sql.replace(QLatin1String("%s"), QStringLiteral("( a.StopFlag=0)")) + QStringLiteral(" ORDER BY GoodsNo");
}

// The picker's whole list into a dataset...
void BM_PickerListDataSet(benchmark::State& state)
{
    const QString sql = pickerSql();
    for (auto _ : state) {
        DataSet ds;
        ds.open(sql);
        state.counters["rows"] = ds.recordCount();
    }
}
BENCHMARK(BM_PickerListDataSet)->Unit(benchmark::kMillisecond)->MinTime(3);

// ... against the same query walked once, every value read.
void BM_PickerListBareWalk(benchmark::State& state)
{
    const QString sql = pickerSql();
    for (auto _ : state) {
        DbResult q = Db().select(sql);
        const int n = q.columnCount();
        int rows = 0;
        while (q.next()) {
            for (int i = 0; i < n; ++i) {
                QVariant v = q.value(i);
                benchmark::DoNotOptimize(v);
            }
            ++rows;
        }
        state.counters["rows"] = rows;
    }
}
BENCHMARK(BM_PickerListBareWalk)->Unit(benchmark::kMillisecond)->MinTime(3);

// The goods list over the same goods: list with category and brand names,
// columns, the category tree, the report items and the first paint.
// Target: under 300 ms.
void BM_GoodsListOpens(benchmark::State& state)
{
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    for (auto _ : state) {
        auto* w = new TfrmGoodsInfo;
        w->showInMdi(&area);
        w->grab();
        state.PauseTiming();
        state.counters["rows"] = w->dtsBaseData->recordCount();
        w->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GoodsListOpens)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_goods"), [](Connection& db) { createGoods(db); });
}
