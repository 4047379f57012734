// An audit's postings of a 200-line purchase document: the generated,
// audited receipt with its lines, then stock and cost of every line, in one
// committed transaction. Target: under 150 ms. Runs its own throwaway server
// with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "core/documents/OrderPosting.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include <benchmark/benchmark.h>

namespace {

const int kLines = 200;

void BM_UpdateStockWithCostAndReceipt(benchmark::State& state)
{
    DataSet master, lines;
    master.open(QStringLiteral("SELECT 'JH0001' AS OrderNo, CAST('2026-03-01' AS timestamp) AS OrderDate, "
                               "'111101' AS SupplierNo, '111101' AS StoreNo, 1 AS SettleTypeFlag, "
                               "CAST(600 AS numeric) AS Amount, CAST(600 AS numeric) AS BuyAmount"));
    lines.open(QStringLiteral("SELECT 'JH0001' AS OrderNo, g AS SerialNo, '1111' || lpad(g::text, 6, '0') AS GoodsNo, "
                              "CAST(1 AS numeric) AS Quantity, CAST(3 AS numeric) AS OrigPrice, "
                              "CAST(3 AS numeric) AS Price, CAST(100 AS numeric) AS DisCount, "
                              "CAST(3 AS numeric) AS BuyAmount, CAST(0 AS numeric) AS TaxRate, "
                              "CAST(0 AS numeric) AS TaxAmount, CAST(3 AS numeric) AS Amount "
                              "FROM generate_series(1, ?) g"),
               {kLines});
    OrderPosting posting(QStringLiteral("frmBuyOrder"), master);
    for (auto _ : state) {
        Transaction t(Db());
        const QString no = OrderPosting::TakeBillNo(QStringLiteral("CKJHCheck"));
        posting.InsertJHCheck(master, no, QStringLiteral("由进货订单《JH0001》的<清货>方式生成"));
        posting.InsertJHCheckDetail(lines, no);
        posting.UpdateStock(lines, 0, true);
        t.commit();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_UpdateStockWithCostAndReceipt)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    return RunOnPostingSet(argc, argv, QStringLiteral("bench_posting"), [](Connection&) {});
}
