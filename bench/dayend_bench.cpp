// The retail day-end: 10,000 till lines across 20 groups (five warehouses,
// two days, two shopping guides) taken and posted in one run (target: under
// 5 s), beside the bare statements of the same effect (the notes, lines and
// receipts inserted, the stock moved and the sales flagged by plain SQL).
// Runs its own throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "records/frontdesk/DayEndRules.h"
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// 2,000 sales of five lines, over 100 goods; stock enough for every line.
const char* const kTill = R"SQL(
    DELETE FROM XSReceiveDetail; DELETE FROM XSReceive; DELETE FROM CKXSCheckDetail; DELETE FROM CKXSCheck;
    DELETE FROM QTSaleORderDetail; DELETE FROM QTSaleORder;
    UPDATE CKCurrStore SET Quantity = 100000, Amount = 100000 * CostPrice;
    INSERT INTO QTSaleORder (OrderNo, OrderDate, StoreNo, EmployeeNo, Amount, AdjustAmount)
    SELECT 'T' || s, DATE '2026-03-01' + (s % 2), 'S' || (s % 5), 'E' || (s / 5 % 2), 50, 0.1
    FROM generate_series(1, 2000) s;
    INSERT INTO QTSaleORderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Discount, Amount, CKPrice, CKAmount)
    SELECT 'T' || s, l, 'G' || ((s * 7 + l) % 100), 2, 5, 100, 10, 2, 4
    FROM generate_series(1, 2000) s, generate_series(1, 5) l;
)SQL";

// Each round restores the till untimed with kTill (2,000 sales of five lines, stock reset to
// 100,000), then times one script that does the day-end's effect by hand.
void BM_DayEndBareStatements(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Db().execScript(QString::fromLatin1(kTill));
        state.ResumeTiming();
        // g numbers each group of day, store and shopping guide; ON COMMIT DROP removes it at
        // COMMIT, so the next round can create it again. Each group becomes delivery 'CK' plus n
        // and receipt 'SK' plus n, whose single line points at that delivery. Delivery lines sum
        // quantity and amount per good and price. Stock falls by every delivery's quantities,
        // which are only this round's because kTill deleted the earlier ones, and every sale is
        // flagged with TotalFlag 1.
        Db().execScript(QStringLiteral(R"SQL(
            BEGIN;
            CREATE TEMP TABLE g ON COMMIT DROP AS
            SELECT row_number() OVER () AS n, CAST(a.OrderDate AS date) AS d, a.StoreNo, a.EmployeeNo,
                   sum(b.Amount) AS Amount
            FROM QTSaleORder a JOIN QTSaleORderDetail b ON b.OrderNo = a.OrderNo
            GROUP BY CAST(a.OrderDate AS date), a.StoreNo, a.EmployeeNo;
            INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, EmployeeNo, Amount, CheckFlag)
            SELECT 'CK' || n, d, '0', StoreNo, 1, EmployeeNo, Amount, 1 FROM g;
            INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount)
            SELECT 'CK' || g.n, row_number() OVER (PARTITION BY g.n), b.GoodsNo, sum(b.Quantity), b.Price, sum(b.Amount)
            FROM g JOIN QTSaleORder a ON CAST(a.OrderDate AS date) = g.d AND a.StoreNo = g.StoreNo
                                     AND a.EmployeeNo = g.EmployeeNo
            JOIN QTSaleORderDetail b ON b.OrderNo = a.OrderNo GROUP BY g.n, b.GoodsNo, b.Price;
            UPDATE CKCurrStore c SET Quantity = c.Quantity - m.q
            FROM (SELECT a.StoreNo, d.GoodsNo, sum(d.Quantity) AS q FROM CKXSCheck a
                  JOIN CKXSCheckDetail d ON d.OrderNo = a.OrderNo GROUP BY a.StoreNo, d.GoodsNo) m
            WHERE c.StoreNo = m.StoreNo AND c.GoodsNo = m.GoodsNo;
            INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, CheckFlag)
            SELECT 'SK' || n, d, '0', 1, Amount, 1 FROM g;
            INSERT INTO XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, NowCollated, Amount)
            SELECT 'SK' || n, 1, 'CK' || n, Amount, Amount FROM g;
            UPDATE QTSaleORder SET TotalFlag = 1;
            COMMIT;
        )SQL"));
    }
}
BENCHMARK(BM_DayEndBareStatements)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DayEnd(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Db().execScript(QString::fromLatin1(kTill));
        state.ResumeTiming();
        // Anything other than a Posted outcome marks the benchmark as failed with the outcome's
        // message.
        const DayEndRules::Outcome o = DayEndRules::Run(Db(), false, QStringLiteral("系统管理员"));
        if (o.kind != DayEndRules::Outcome::Posted)
            state.SkipWithError(o.message.toStdString().c_str());
        state.counters["groups"] = o.groups;
    }
    // Read after the loop, when the table holds the lines of the last kTill, 10,000 of them.
    state.counters["lines"] = Db().scalar(QStringLiteral("SELECT count(*) FROM QTSaleORderDetail")).toInt();
}
BENCHMARK(BM_DayEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_dayend"), [](Connection& db) {
        // The goods G0 to G99, stores S0 to S4 and guides E0 and E1 are the codes kTill's formulas
        // produce: (s*7 + l) % 100, s % 5 and s / 5 % 2. Each store holds 100,000 of each good at
        // cost 2, so no day-end run can run short of stock.
        db.execScript(QStringLiteral(R"SQL(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice)
            SELECT 'G' || g, lpad(g::text, 5, '0'), '商品' || g, 2 FROM generate_series(0, 99) g;
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) SELECT 'S' || s, 'S' || s, '仓' || s FROM generate_series(0, 4) s;
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) VALUES ('E0', 'E0', '甲'), ('E1', 'E1', '乙');
            -- The retail client the day-end makes on its first run; the bare
            -- statements may run before it.
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('0', 'RetailClient-999', '零售顾客');
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
            SELECT 'S' || s, 'G' || g, 100000, 2, 200000 FROM generate_series(0, 4) s, generate_series(0, 99) g;
        )SQL"));
    });
}
