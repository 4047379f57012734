// The master-data import: 10,000 goods rows with 50 category names read
// from an .xls and imported in one transaction with a savepoint per row.
// Target: under 8 s.
#include "bench/AccountSetBench.h"
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "records/import/ImportRules.h"
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString writeSheet(const QString& folder)
{
    // The rows are built in memory first and only reach the disk when the grid shown over them is
    // passed to the export below.
    DataSet ds;
    ds.createDataSet({{"商品编号", FieldType::String, 20}, {"商品名称", FieldType::String, 40},
                      {"商品类别", FieldType::String, 20}, {"条形码", FieldType::String, 20},
                      {"参考售价", FieldType::Float}, {"基本单位", FieldType::String, 10}});
    // Row i gets code B plus i padded to five digits, category i % 50 and price 1.5 + i % 100, so
    // the 10,000 rows fall into 50 category names of 200 rows each; for example, i = 123 gives
    // B00123, category 23 and price 24.5.
    for (int i = 0; i < 10000; ++i) {
        ds.append();
        ds.field(0).setValue(QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')));
        ds.field(1).setValue(QStringLiteral("商品 %1").arg(i));
        ds.field(2).setValue(QStringLiteral("类别 %1").arg(i % 50));
        // The barcode is 69 followed by i padded to eleven digits, so each of the 10,000 barcodes
        // is distinct and 13 characters long.
        ds.field(3).setValue(QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')));
        ds.field(4).setValue(1.5 + i % 100);
        ds.field(5).setValue(QStringLiteral("个"));
        ds.post();
    }
    // The model and view live only in this function, so the export has to finish before the path
    // is returned.
    DataSetModel model(&ds);
    QTableView grid;
    grid.setModel(&model);
    const QString file = folder + QStringLiteral("/goods.xls");
    ExportGridToExcel(&grid, file);
    return file;
}

void BM_ImportTenThousandGoods(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = writeSheet(dir.path());
    // The lookup expects a target whose table is JBGoods, and the dereference further down relies
    // on finding it.
    const ImportTarget* goods = nullptr;
    for (const ImportTarget& t : ImportTargets())
        if (QByteArray(t.table) == "JBGoods")
            goods = &t;
    const QList<TargetColumn> columns = TargetColumns(Db(), *goods);
    int imported = 0;
    for (auto _ : state) {
        // Both tables are emptied outside the timing, so every pass imports into the same empty
        // tables rather than over the rows the previous pass left.
        state.PauseTiming();
        Db().execScript(QStringLiteral("DELETE FROM JBGoods; DELETE FROM JBGoodsType"));
        state.ResumeTiming();
        // The timed part covers opening and reading the sheet as well as the import itself.
        std::unique_ptr<ImportSource> src = OpenSheetSource(file);
        const QString table = src->tables().first();
        const SourceTable all = src->read(table, true);
        const QStringList mapped = AutoMapColumns(all.columns, columns);
        ImportMapping m;
        // Each sheet column is paired with the target column that AutoMapColumns chose for it at
        // the same index.
        for (int i = 0; i < all.columns.size(); ++i)
            m << qMakePair(all.columns[i], mapped[i]);
        imported = ImportRows(Db(), *goods, m, all).imported;
    }
    // Only the count from the last pass is reported.
    state.counters["rows"] = imported;
}
BENCHMARK(BM_ImportTenThousandGoods)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("hv_bench_master_import"), [](Connection&) {});
}
