// The 1,000-row sheet of the import tests' fixtures imported into the lines
// of a purchase-side document: each row's goods looked up, filled with its prices and units, the sheet's
// quantity, price, discount and tax run through the line arithmetic, the
// grid shown. Target: under 3 s, with every row of the sheet imported (the
// sheet is found in the source tree wherever the program starts).
#include "bench/AccountSetBench.h"
#include "bench/SideBySide.h"
#include "core/data/PubUtils.h"
#include "core/documents/RootOrderBill.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Prompt.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Set by prepare and handed back by SheetChooser::openFile; it stays empty until prepare has run.
QString g_sheet;

// The import's file dialog answers with the sheet; nothing else is asked.
class SheetChooser : public prompt::Handler {
public:
    // Every question is answered No, input and color are cancelled, and saveFile and directory
    // return empty strings; openFile is the only call that yields a real value.
    prompt::Answer ask(const prompt::Message&) override { return prompt::Answer::No; }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
    QString openFile(const QString&, const QString&, const QString&) override { return g_sheet; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString directory(const QString&, const QString&) override { return {}; }
    std::optional<QColor> color(const QColor&) override { return std::nullopt; }
};

// A document window over the BenchOrder tables that prepare creates, so the import runs without
// any real purchase document.
class TfrmBenchBuyOrder : public TfrmRootOrderBill {
public:
    TfrmBenchBuyOrder() : TfrmRootOrderBill(nullptr, QStringLiteral("frmBuyOrder"))
    {
        // These are the DataNo keys of the two XTSqlData rows that prepare inserts; the detail key
        // also has the field rows giving the grid its columns.
        strMDataSQL = QStringLiteral("SQLBenchOrder");
        strDDataSQL = QStringLiteral("SQLBenchOrderDetail");
        strMTableName = QStringLiteral("BenchOrder");
        strDTableName = QStringLiteral("BenchOrderDetail");
        // Matches the JBBill row that prepare inserts with prefix 'BO'.
        strJBBillName = QStringLiteral("BenchOrder");
        strMTableID = strDTableID = QStringLiteral("OrderNo");
    }

protected:
    // After the base class's NewOrder, a header row naming supplier S1 (the one prepare inserts)
    // is appended and posted, so the lines are imported under a supplier that exists.
    void NewOrder() override
    {
        TfrmRootOrderBill::NewOrder();
        dtsMain->append();
        dtsMain->setValue(QStringLiteral("SupplierNo"), QStringLiteral("S1"));
        dtsMain->post();
    }
};

// prepare creates both bench tables with their metadata, and inserts 10,000 goods so that lookups
// search a table larger than the sheet.
void prepare()
{
    Db().execScript(QStringLiteral(R"(
        CREATE TABLE BenchOrder (OrderNo citext PRIMARY KEY, OrderDate timestamp(3), Operator citext,
            SupplierNo citext, CheckFlag smallint NOT NULL DEFAULT 0, CheckMan citext, CheckDate timestamp(3),
            RedFlag smallint NOT NULL DEFAULT 0, HasRed smallint NOT NULL DEFAULT 0);
        CREATE TABLE BenchOrderDetail (OrderNo citext NOT NULL, SerialNo integer NOT NULL, GoodsNo citext,
            GoodsCode citext, GoodsName citext, Model citext, BaseUnit citext, BarCode citext, SmallUnit citext,
            SmallUnitQty numeric(18,4), BigUnit citext, BigUnitQty numeric(18,4), ProduceArea citext,
            ProduceName citext, CKPrice numeric(18,6), Unit citext,
            UnitRate numeric(18,4), MixUnit citext, Quantity numeric(18,4), UnitQuantity numeric(18,4),
            OrigPrice numeric(18,6), Price numeric(18,6), UnitPrice numeric(18,6), Discount numeric(18,4),
            BuyAmount numeric(18,4), TaxRate numeric(9,4), TaxAmount numeric(18,4), Amount numeric(18,4),
            LastPrice numeric(18,6), Memo citext, PRIMARY KEY (OrderNo, SerialNo));
        INSERT INTO JBBill (BillName, PreNo) VALUES ('BenchOrder', 'BO');
        INSERT INTO XTSqlData (DataNo, Name, DataType, DataSql) VALUES
            ('SQLBenchOrder', '进货单', '单据', 'select a.* from BenchOrder a'),
            ('SQLBenchOrderDetail', '进货单明细', '单据', 'select * from BenchOrderDetail');
        INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag) VALUES
            ('SQLBenchOrder', 1, 'OrderNo', '单号', 1), ('SQLBenchOrderDetail', 1, 'OrderNo', '单号', 1),
            ('SQLBenchOrderDetail', 2, 'GoodsCode', '商品编号', 0), ('SQLBenchOrderDetail', 3, 'GoodsName', '商品名称', 0),
            ('SQLBenchOrderDetail', 4, 'Quantity', '数量', 0), ('SQLBenchOrderDetail', 5, 'Price', '单价', 0),
            ('SQLBenchOrderDetail', 6, 'Amount', '金额', 0);
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('S1', 'S1', '供应商');
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, BRefPrice, SRefPrice, CostPrice)
        SELECT '1111' || lpad(g::text, 6, '0'), lpad(g::text, 5, '0'), '商品' || g, 'M' || g % 30, '个',
               g % 100 + 0.5, g % 100 + 1.5, g % 100
        FROM generate_series(1, 10000) g; -- the sheet names the first thousand
        ANALYZE JBGoods;
    )"));
    // From the source tree, wherever the program is started (__FILE__ is
    // relative to the build folder).
    g_sheet = QStringLiteral(HV_BENCH_DIR "/../tests/documents/engine/fixtures/bench_lines.xlsx");
    // Throws DbError naming the path, rather than letting the import run against a missing file.
    if (!QFileInfo::exists(g_sheet))
        throw DbError(QStringLiteral("no sheet at ") + g_sheet);
}

void BM_ImportThousandLines(benchmark::State& state)
{
    // The chooser is a local, so it is removed again with install(nullptr) at the end, before it
    // goes out of scope.
    SheetChooser chooser;
    prompt::install(&chooser);
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    // Allocated with new and never deleted here; it is closed at the end and pending deferred
    // deletes are then delivered.
    auto* w = new TfrmBenchBuyOrder;
    w->showInMdi(&area);
    // A single bAdd, so every iteration imports into the same note.
    w->bAdd->trigger();
    int lines = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        // The timing covers the import and the grab that paints the grid.
        Stopwatch t;
        w->bOtherA->trigger();
        QPixmap painted = w->dbgDetail->grab();
        // Keeps the pixmap, and so the paint, from being discarded.
        benchmark::DoNotOptimize(painted);
        ms.push_back(t.ms());
        // Lines are recounted from zero each iteration; a row counts only when its GoodsNo is
        // non-empty, so rows where no goods were found are left out.
        lines = 0;
        for (int r = 0; r < w->dtsDetail->recordCount(); ++r)
            lines += !w->dtsDetail->valueAt(r, w->dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString().isEmpty();
    }
    // The counter holds the count from the last iteration.
    state.counters["lines"] = lines;
    // A run that imported fewer lines than the sheet holds measured nothing.
    if (lines != 1000)
        state.SkipWithError(("imported " + std::to_string(lines) + " lines of the sheet's 1000").c_str());
    // For example, iterations of 2,800 and 3,100 ms give min 2800 and median 2950, which is met;
    // one more at 3,200 raises the median to 3100, which is NOT met.
    const double best = SideBySide::min(ms), median = SideBySide::median(ms);
    std::printf("%-44s %d lines, %.0f / %.0f ms (min / median, goal 3000 ms: %s)\n", "line import, 1,000 rows", lines,
                best, median, lines == 1000 && best <= 3000 && median <= 3000 ? "met" : "NOT met");
    std::fflush(stdout);
    w->bSave->setEnabled(false); // no close question
    w->Close();
    // Delivers any pending deferred deletes before the chooser is removed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    prompt::install(nullptr);
}
// MinTime(5) repeats the import until at least five seconds have run, giving ms several samples.
BENCHMARK(BM_ImportThousandLines)->Unit(benchmark::kMillisecond)->MinTime(5);

} // namespace

// The callback ignores the connection it is passed; prepare works through Db().
int main(int argc, char** argv) { return RunOnAccountSet(argc, argv, QStringLiteral("hv_bench_import"), [](Connection&) { prepare(); }); }
