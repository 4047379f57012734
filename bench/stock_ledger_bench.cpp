// The stock ledger over 1,000,000 movement lines of 5,000 goods in 10
// warehouses: a year's summary in its window against the raw statement walked
// once (target: within 1.5 times), one goods' detail (under 50 ms),
// and the one-goods plan, which must reach the line tables by their goods
// index. Runs its own throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/PubUtils.h"
#include "core/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "reports/warehouse/WarehouseQueries.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void fill(Connection& c)
{
    // 10,000 receipts and 10,000 deliveries of 50 lines each over 2024,
    // audited, spread over the goods and warehouses, after an opening of
    // every goods.
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('101', 'boss', '李四', 1);
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag)
        SELECT 'S' || s, lpad(s::text, 2, '0'), '仓库' || s, 0 FROM generate_series(1, 10) s;
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag)
        SELECT 'G' || lpad(g::text, 5, '0'), lpad(g::text, 5, '0'), '商品' || g, '个', 0 FROM generate_series(1, 5000) g;
        INSERT INTO CKJHCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, CheckFlag)
        SELECT 'RK' || n, TIMESTAMP '2024-01-01' + (n % 366) * INTERVAL '1 day', 'S' || (n % 10 + 1), 1, 1
        FROM generate_series(1, 10000) n;
        INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, BuyAmount, CKAmount)
        SELECT 'RK' || n, l, 'G' || lpad(((n * 50 + l) % 5000 + 1)::text, 5, '0'), 10, 20, 20
        FROM generate_series(1, 10000) n, generate_series(1, 50) l;
        INSERT INTO CKXSCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, CheckFlag)
        SELECT 'CK' || n, TIMESTAMP '2024-01-01' + (n % 366) * INTERVAL '1 day', 'S' || (n % 10 + 1), 1, 1
        FROM generate_series(1, 10000) n;
        INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, CKAmount)
        SELECT 'CK' || n, l, 'G' || lpad(((n * 50 + l) % 5000 + 1)::text, 5, '0'), 4, 12, 8
        FROM generate_series(1, 10000) n, generate_series(1, 50) l;
        INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CheckFlag) VALUES ('QC1', '2023-12-31', 'S1', 1);
        INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice, CKAmount)
        SELECT 'QC1', g, 'G' || lpad(g::text, 5, '0'), 'S1', 100, 2, 200 FROM generate_series(1, 5000) g;
        ANALYZE;
    )"));
}

const char* kSummary = "select * from QryCKTotal(CAST('2024-01-01' AS timestamp), CAST('2024-12-31' AS timestamp), "
                       "'', '', '', '', '', '', '', '', 0, 0)";

// The statement alone, walked once with every value read.
void BM_SummaryRawStatement(benchmark::State& state)
{
    for (auto _ : state)
        WalkStatement(QString::fromLatin1(kSummary));
}
BENCHMARK(BM_SummaryRawStatement)->Unit(benchmark::kMillisecond)->Iterations(5);

// The summary window's query: the same statement with its parameters, shown.
void BM_SummaryWindow(benchmark::State& state)
{
    auto w = OpenDatedReport("frmQryCKTotal", QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    for (auto _ : state)
        w->suiBtQuery->click();
    state.counters["rows"] = w->dtsReport->recordCount();
}
BENCHMARK(BM_SummaryWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// One goods' detail over the year (target under 50 ms).
void BM_OneGoodsDetail(benchmark::State& state)
{
    auto w = OpenDatedReport("frmQryCKDetail", QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    qobject_cast<QLineEdit*>(w->control(QStringLiteral("suiEdtGoodsCode")))->setText(QStringLiteral("04321"));
    for (auto _ : state)
        w->suiBtQuery->click();
    state.counters["rows"] = w->dtsReport->recordCount();
}
BENCHMARK(BM_OneGoodsDetail)->Unit(benchmark::kMillisecond)->Iterations(10);

// The one-goods plan of the movements: no line table read sequentially.
void BM_OneGoodsPlan(benchmark::State& state)
{
    for (auto _ : state) {
        QString plan;
        DbResult q = Db().select(QStringLiteral(
            "EXPLAIN SELECT * FROM V_CKMovement v WHERE v.OrderDate < TIMESTAMP '2025-01-01' "
            "AND v.GoodsNo = ANY(ARRAY['G04321']::citext[])"));
        while (q.next())
            plan += q.value(0).toString() + QLatin1Char('\n');
        if (plan.contains(QRegularExpression(QStringLiteral("Seq Scan on \\w*detail"), QRegularExpression::CaseInsensitiveOption)))
            state.SkipWithError(("a line table is read sequentially:\n" + plan).toStdString().c_str());
    }
}
BENCHMARK(BM_OneGoodsPlan)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_stock_ledger"), [](Connection& db) {
        fill(db);
        Ctx.CurUserNo = QStringLiteral("101");
        Ctx.CurUserCode = QStringLiteral("boss");
        Ctx.CurUserName = QStringLiteral("李四");
    });
}
