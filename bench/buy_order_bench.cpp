// The audit and the un-audit of a 200-line purchase order settled with goods
// and money: the generated receipt and its lines, stock and cost of every
// line, the order's progress, the payment of the receipt and the account,
// each in one committed transaction. Target: each under 300 ms. Runs its own
// throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "core/documents/OrderSettlement.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include <benchmark/benchmark.h>

namespace {

const int kLines = 200;

void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JHOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, SettleTypeFlag, RePayType, Amount,
                             BuyAmount, TaxAmount)
            VALUES ('JH0001', '2026-03-01', '系统管理员', '111101', '111101', 3, '111101', 600, 600, 0);
        INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, OrigPrice, Price, DisCount,
                                   BuyAmount, TaxRate, TaxAmount, Amount, InStoreQty, ReturnQty)
        SELECT 'JH0001', g, '1111' || lpad(g::text, 6, '0'), '111101', 1, 3, 3, 100, 3, 0, 0, 3, 0, 0
        FROM generate_series(1, 200) g;
    )"));
}

struct Order {
    DataSet master, lines;
    OrderSettlement settlement{SettleDocument::BuyOrder, QStringLiteral("frmBuyOrder")};

    // The order as stored, as the window reads it under its row lock.
    void read()
    {
        QString m, d;
        GetDataSQL(QStringLiteral("SQLJHOrder"), m);
        GetDataSQL(QStringLiteral("SQLJHOrderDetail"), d);
        master.open(m + QStringLiteral(" where a.OrderNo = 'JH0001'"));
        lines.open(d + QStringLiteral(" where a.OrderNo = 'JH0001' order by a.SerialNo"));
    }
    void audit()
    {
        Transaction t(Db());
        Db().exec(QStringLiteral("SELECT 1 FROM JHOrder WHERE OrderNo = 'JH0001' FOR UPDATE"));
        read();
        settlement.Check(master, lines);
        t.commit();
    }
    void unAudit()
    {
        Transaction t(Db());
        Db().exec(QStringLiteral("SELECT 1 FROM JHOrder WHERE OrderNo = 'JH0001' FOR UPDATE"));
        read();
        if (!settlement.UnCheckRefusal(master).isEmpty())
            throw std::runtime_error("un-audit refused");
        settlement.UnCheck(master, lines);
        t.commit();
    }
};

void BM_AuditTypeThree(benchmark::State& state)
{
    Order o;
    for (auto _ : state) {
        o.audit();
        state.PauseTiming();
        o.unAudit();
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_AuditTypeThree)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_UnAuditTypeThree(benchmark::State& state)
{
    Order o;
    for (auto _ : state) {
        state.PauseTiming();
        o.audit();
        state.ResumeTiming();
        o.unAudit();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_UnAuditTypeThree)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    return RunOnPostingSet(argc, argv, QStringLiteral("bench_buy_order"), fill);
}
