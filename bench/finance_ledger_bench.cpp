// The cash-and-bank ledger over a year of 200,000 movements of one account:
// other expenses and income, transfers, supplier payments and client
// receipts. One month of that account in the detail window (its first page
// shown, balance run; target: under 200 ms) beside the bare function call
// walked once, and the month's total.
// Runs its own throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/PubUtils.h"
#include "core/reports/RootReport.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/grid/DBGrid.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('101', 'boss', '李四', 1);
        INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount)
        VALUES ('A1', '9001', '基本户', '21120016', 1000000, 0), ('A2', '9002', '一般户', '21120016', 0, 0);
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', 'S1', '供应商');
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('K1', 'C1', '客户');
        -- 200,000 movements of A1 over 2024, a few minutes apart.
        INSERT INTO CWExpense (OrderNo, OrderDate, RePayType, Amount, CheckFlag)
        SELECT 'FY' || n, TIMESTAMP '2024-01-01' + n * INTERVAL '158 seconds', 'A1', 10 + n % 90, 1
        FROM generate_series(1, 200000) n WHERE n % 10 < 3;
        INSERT INTO CWInCome (OrderNo, OrderDate, RePayType, Amount, CheckFlag)
        SELECT 'SR' || n, TIMESTAMP '2024-01-01' + n * INTERVAL '158 seconds', 'A1', 20 + n % 70, 1
        FROM generate_series(1, 200000) n WHERE n % 10 IN (3, 4);
        INSERT INTO CWBank (OrderNo, OrderDate, Amount, CheckFlag)
        SELECT 'YH' || n, TIMESTAMP '2024-01-01' + n * INTERVAL '158 seconds', 5 + n % 40, 1
        FROM generate_series(1, 200000) n WHERE n % 10 IN (5, 6);
        INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, InRePayType, Amount)
        SELECT 'YH' || n, 1, CASE WHEN n % 2 = 0 THEN 'A1' ELSE 'A2' END, CASE WHEN n % 2 = 0 THEN 'A2' ELSE 'A1' END,
               5 + n % 40
        FROM generate_series(1, 200000) n WHERE n % 10 IN (5, 6);
        INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, TAdjustAmount, RePayType, CheckFlag)
        SELECT 'FK' || n, TIMESTAMP '2024-01-01' + n * INTERVAL '158 seconds', 'P1', 1, 30 + n % 50, 0, 'A1', 1
        FROM generate_series(1, 200000) n WHERE n % 10 IN (7, 8);
        INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, TAdjustAmount, RePayType, CheckFlag)
        SELECT 'SK' || n, TIMESTAMP '2024-01-01' + n * INTERVAL '158 seconds', 'K1', 2, 40 + n % 60, 0, 'A1', 1
        FROM generate_series(1, 200000) n WHERE n % 10 = 9;
        ANALYZE;
    )"));
}

const char* kDetail = "select * from QryAccountDetail(CAST('2024-06-01' AS timestamp), CAST('2024-06-30' AS timestamp), "
                      "'9001', '', 0)";

// The function alone, walked once with every value read.
void BM_AccountDetailBareFunction(benchmark::State& state)
{
    for (auto _ : state)
        WalkStatement(QString::fromLatin1(kDetail));
}
BENCHMARK(BM_AccountDetailBareFunction)->Unit(benchmark::kMillisecond)->Iterations(10);

// The detail window's query for June of account 9001: rows fetched, the
// running balance run, the grid's first page painted.
void BM_AccountDetailFirstPage(benchmark::State& state)
{
    auto w = OpenDatedReport("frmQryAccountDetail", QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30"));
    qobject_cast<QLineEdit*>(w->control(QStringLiteral("suiEdtAccountCode")))->setText(QStringLiteral("9001"));
    w->resize(1200, 700);
    ServerCpu cpu(state);
    for (auto _ : state) {
        cpu.start();
        w->suiBtQuery->click();
        w->dbgReport->repaint();
        cpu.stop();
    }
    state.counters["rows"] = w->dtsReport->recordCount();
}
BENCHMARK(BM_AccountDetailFirstPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// The month's total of every account.
void BM_AccountTotalMonth(benchmark::State& state)
{
    auto w = OpenDatedReport("frmQryAccountTotal", QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30"));
    for (auto _ : state)
        w->suiBtQuery->click();
    state.counters["rows"] = w->dtsReport->recordCount();
}
BENCHMARK(BM_AccountTotalMonth)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_finance_ledger"), [](Connection& db) {
        fill(db);
        Ctx.CurUserNo = QStringLiteral("101");
        Ctx.CurUserCode = QStringLiteral("boss");
        Ctx.CurUserName = QStringLiteral("李四");
    });
}
