// The receivables ledger over a year of 2,000 clients: 60,000 deliveries
// and returns, 20,000 receipts of every type and 5,000 sales expense bills.
// A year's total in its window against the raw statement walked once
// (target: within 1.5 times), and one client's detail with its balance.
// Runs its own throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "core/reports/PartnerLedger.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('101', 'boss', '李四', 1);
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName, PreAmount)
        SELECT 'K' || k, lpad(k::text, 5, '0'), '客户' || k, k % 7 * 10 FROM generate_series(1, 2000) k;
        INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, InOutTypeNo, Amount, CheckFlag)
        SELECT 'CK' || n, TIMESTAMP '2023-10-01' + (n % 457) * INTERVAL '1 day', 'K' || (n % 2000 + 1),
               CASE WHEN n % 10 = 0 THEN 2 ELSE 1 END, 100 + n % 50, 1
        FROM generate_series(1, 60000) n;
        INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, TAdjustAmount, CheckFlag)
        SELECT 'SK' || n, TIMESTAMP '2023-10-01' + (n % 457) * INTERVAL '1 day', 'K' || (n % 2000 + 1), n % 5 + 1,
               80 + n % 30, CASE WHEN n % 5 = 0 THEN 1 ELSE 0 END, 1
        FROM generate_series(1, 20000) n;
        INSERT INTO XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, Amount, CheckFlag)
        SELECT 'XF' || n, TIMESTAMP '2023-10-01' + (n % 457) * INTERVAL '1 day', 'K' || (n % 2000 + 1),
               CASE n % 3 WHEN 0 THEN '我方垫付' WHEN 1 THEN '对方垫付' ELSE '自营费用' END, 20, 1
        FROM generate_series(1, 5000) n;
        ANALYZE;
    )"));
}

const char* kTotal = "select * from QryRecTotal(CAST('2024-01-01' AS timestamp), CAST('2024-12-31' AS timestamp), '', '')";

// The statement alone, walked once with every value read.
void BM_RecTotalRawStatement(benchmark::State& state)
{
    for (auto _ : state)
        WalkStatement(QString::fromLatin1(kTotal));
}
BENCHMARK(BM_RecTotalRawStatement)->Unit(benchmark::kMillisecond)->Iterations(5);

// The total window's query: the same statement with its parameters, shown.
void BM_RecTotalWindow(benchmark::State& state)
{
    auto w = OpenDatedReport("frmQryRecTotal", QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    for (auto _ : state)
        w->suiBtQuery->click();
    state.counters["rows"] = w->dtsReport->recordCount();
}
BENCHMARK(BM_RecTotalWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// One client's year in the detail window, balance run on the client.
void BM_OneClientDetail(benchmark::State& state)
{
    auto w = OpenDatedReport("frmQryRecDetail", QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    qobject_cast<QLineEdit*>(w->control(QStringLiteral("suiEdtClientCode")))->setText(QStringLiteral("01234"));
    for (auto _ : state)
        w->suiBtQuery->click();
    state.counters["rows"] = w->dtsReport->recordCount();
}
BENCHMARK(BM_OneClientDetail)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_ledger"), [](Connection& db) {
        fill(db);
        Ctx.CurUserNo = QStringLiteral("101");
        Ctx.CurUserCode = QStringLiteral("boss");
        Ctx.CurUserName = QStringLiteral("李四");
    });
}
