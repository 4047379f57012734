// Supplier payments: the pick dialog over 10,000 open receipts of one
// supplier (opening under 300 ms) and the audit of a 500-line payment
// (under 200 ms). Runs its own throwaway server with an account set from
// the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "documents/payments/PayDocument.h"
#include "documents/payments/SelectPayDetail.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include <QAction>
#include <benchmark/benchmark.h>

namespace {

const int kReceipts = 10000;
const int kLines = 500;

void fill(Connection& c)
{
    // Seeds supplier S1 with 10,000 audited receipts R000001 to R010000 of 100 each, dated 0 to 9
    // days back by g % 10. It also adds the store, the account A1 that payments name as RePayType,
    // and the user row whose number main puts in the context.
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('S1', '01', '供应商');
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('K1', '01', '总仓');
        INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount)
            VALUES ('A1', '9001', '现金', '21120015', 0);
        INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag, Operator)
        SELECT 'R' || lpad(g::text, 6, '0'), localtimestamp(0) - (g % 10) * interval '1 day', 'S1', 'K1', 1, 100, 1, '李四'
        FROM generate_series(1, 10000) g;
        INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('101', 'boss', '李四', 1);
    )"));
}

void BM_OpenPickDialog(benchmark::State& state)
{
    // The dialog is built, filtered and shown inside the timed loop, so every iteration measures a
    // fresh open including its query.
    for (auto _ : state) {
        TfrmSelectPayDetail d;
        d.SupplierNo = QStringLiteral("S1");
        // The filter keeps audited receipts whose RedFlag and HasRed are not 1 (null counting as
        // 0) and whose NeedPayAmount exceeds PayAmount plus AdjustAmount in absolute value.
        d.setWhereStr(QStringLiteral(" CheckFlag=1 and coalesce(RedFlag,0)<>1 and coalesce(HasRed,0)<>1 And "
                                     "abs(coalesce(NeedPayAmount,0))>abs(coalesce(PayAmount,0)+coalesce(AdjustAmount,0)) "));
        d.show();
        // Reading the record count keeps the load from being optimised away and also supplies the
        // rows counter.
        benchmark::DoNotOptimize(d.dtsMain->recordCount());
        state.counters["rows"] = d.dtsMain->recordCount();
        d.hide();
    }
}
BENCHMARK(BM_OpenPickDialog)->Unit(benchmark::kMillisecond)->Iterations(5);

// Counts the payments stored so far; it drives both the payment number and the block of receipts
// each payment uses.
int g_payment = 0;

// A stored payment of kLines lines of 10 on as many receipts.
QString storePayment()
{
    // The counter is pre-incremented, so the first call gives P00001, the second P00002, and no
    // two calls share a number.
    const QString no = QStringLiteral("P%1").arg(++g_payment, 5, 10, QLatin1Char('0'));
    Db().exec(QStringLiteral("INSERT INTO JHPay (OrderNo, OrderDate, Operator, SupplierNo, PayType, Amount, "
                             "TAdjustAmount, RePayType, CheckFlag, RedFlag, HasRed) VALUES (?, localtimestamp(0), "
                             "'李四', 'S1', 1, CAST(? AS numeric), 0, 'A1', 0, 0, 0)"),
              {no, kLines * 10});
    // Line g of payment n points at receipt g + (n - 1) × 500, so payment 1 covers R000001 to
    // R000500 and payment 2 covers R000501 to R001000. The 5 iterations therefore use disjoint
    // receipts, and the header amount of 500 × 10 = 5000 matches the sum of the lines.
    Db().exec(QStringLiteral("INSERT INTO JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, "
                             "Amount) SELECT ?, g, 'R' || lpad((g + ?)::text, 6, '0'), 1, 10, 0, 10 "
                             "FROM generate_series(1, ?) g"),
              {no, (g_payment - 1) * kLines, kLines});
    return no;
}

void BM_AuditPayment(benchmark::State& state)
{
    TfrmJHPay w;
    w.show();
    // The server measurement is started and stopped around the audit alone, leaving out the
    // storing and loading of the payment.
    ServerCpu server(state);
    for (auto _ : state) {
        // Each iteration stores and loads a new, unaudited payment outside the timing, so every
        // audit works on fresh data.
        state.PauseTiming();
        w.strMTableIDValue = storePayment();
        w.RefreshOrder();
        state.ResumeTiming();
        server.start();
        w.bCheck->trigger();
        server.stop();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_AuditPayment)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_payment"), [](Connection& db) {
        fill(db);
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        // CurUserNo 101 matches the user row that fill inserted just before this.
        Ctx.CurUserNo = QStringLiteral("101");
        Ctx.CurUserCode = QStringLiteral("boss");
        Ctx.CurUserName = QStringLiteral("李四");
    });
}
