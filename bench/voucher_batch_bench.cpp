// The voucher batch: 10,000 vouchers from one start code in one transaction
// (target: under 2 s), beside the bare insert of the same rows.
// Runs its own throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "records/frontdesk/FrontDeskRules.h"
#include <benchmark/benchmark.h>

namespace {

constexpr int kCount = 10000;

void BM_VoucherBatchBareInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Db().exec(QStringLiteral("DELETE FROM QTVoucher"));
        state.ResumeTiming();
        Db().exec(QStringLiteral("INSERT INTO QTVoucher (VoucherNo, VoucherCode, Amount, BeginDate, EndDate, IsBack, "
                                 "DownLogNo) SELECT '01' || lpad(g::text, 6, '0'), 'A' || lpad(g::text, 6, '0'), 50, "
                                 "'2026-01-01', '2026-12-31', 0, g FROM generate_series(1, %1) g")
                      .arg(kCount));
    }
}
BENCHMARK(BM_VoucherBatchBareInsert)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VoucherBatch(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Db().exec(QStringLiteral("DELETE FROM QTVoucher"));
        state.ResumeTiming();
        MakeVouchers(Db(), QStringLiteral("A000001"), kCount, 50, QDate(2026, 1, 1), QDate(2026, 12, 31));
    }
    state.counters["vouchers"] = Db().scalar(QStringLiteral("SELECT count(*) FROM QTVoucher")).toInt();
}
BENCHMARK(BM_VoucherBatch)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_voucher_batch"), [](Connection&) {
        Ctx.OrgDptNo = QStringLiteral("01");
    });
}
