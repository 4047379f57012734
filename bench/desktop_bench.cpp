// The desktop on a set with years of work: 200,000 documents over two years
// across the document tables behind V_JXCAllOrder (one in twenty unaudited),
// 20,000 goods in 5 warehouses (a fifth with stock limits), 50,000 member
// cards with birthdays. Targets: the desktop opens with all its loaders in
// under 200 ms; each "查询" takes under 100 ms. Runs its own throwaway
// server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/db/Connection.h"
#include "shell/main/MainDock.h"
#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void fill(Connection& c)
{
    // 11 document tables, about 18,200 documents each, dated over 2024 and
    // 2025 up to the server's today.
    QString documents;
    for (const char* t : {"JHOrder", "JHReOrder", "XSOrder", "XSReOrder", "CKJHCheck", "CKXSCheck", "JHExpense", "JHPay",
                          "XSExpense", "XSReceive", "CKInitStore"})
        documents += QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, CheckFlag) "
                                    "SELECT '%1' || n, current_date - (n % 730) + (n % 86400) * INTERVAL '1 second', "
                                    "CASE WHEN n % 20 = 0 THEN 0 ELSE 1 END FROM generate_series(1, 18182) n;\n")
                         .arg(QString::fromLatin1(t));
    c.execScript(documents + QStringLiteral(R"(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag)
        SELECT 'S' || s, 'W' || s, '仓库' || s, 0 FROM generate_series(1, 5) s;
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag, MinStorage, MaxStorage)
        SELECT 'G' || g, lpad(g::text, 6, '0'), '商品' || g, '个', 0,
               CASE WHEN g % 5 = 0 THEN 60 ELSE 0 END, CASE WHEN g % 5 = 0 THEN 200 ELSE 0 END
        FROM generate_series(1, 20000) g;
        UPDATE CKXSCheck SET InOutTypeNo = CASE WHEN random() < 0.1 THEN 2 ELSE 1 END, Amount = 100 + (random() * 900)::int;
        INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Amount)
        SELECT OrderNo, l, 'G' || (l * 7919 % 20000 + 1), 3, 30 FROM CKXSCheck, generate_series(1, 3) l;
        UPDATE XSReceive SET PayType = 2, RePayType = CASE WHEN random() < 0.5 THEN '001' ELSE '002' END, Amount = 50;
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT 'S' || s, 'G' || g, (g * s) % 100, 2, (g * s) % 100 * 2 FROM generate_series(1, 20000) g, generate_series(1, 5) s;
        INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, BirhtDate)
        SELECT lpad(n::text, 6, '0'), 'C' || n, '会员' || n, DATE '1960-01-01' + (n * 37 % 16000)
        FROM generate_series(1, 50000) n;
        INSERT INTO FZMemory (FZMemoryNo, Operator, MemoryDate, ExcutDate, MemoryContent)
        SELECT 'M' || n, CASE WHEN n % 10 = 0 THEN '系统管理员' ELSE '别人' END, current_date - (n % 730),
               current_date + 1, '备忘' || n FROM generate_series(1, 5000) n;
        INSERT INTO FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheSubject)
        SELECT 'A' || n, current_date - (n % 730), '李四', '公告' || n FROM generate_series(1, 2000) n;
        ANALYZE;
    )"));
    Ctx.AlarmBeforeDay = 7;
}

std::unique_ptr<TfrmMainDock> openDesk()
{
    std::unique_ptr<TfrmMainDock> d(qobject_cast<TfrmMainDock*>(WindowCatalogue::create(QStringLiteral("frmMainDock"))));
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->show();
    return d;
}

// Made and shown: every loader, the chart included (target under 200 ms).
void BM_DesktopOpens(benchmark::State& state)
{
    int pending = 0;
    for (auto _ : state) {
        auto d = openDesk();
        pending = d->cxListView9->topLevelItemCount();
    }
    state.counters["pendingTypes"] = pending;
}
BENCHMARK(BM_DesktopOpens)->Unit(benchmark::kMillisecond)->Iterations(10);

// The messages group's "查询" (target under 100 ms).
void BM_MessagesQuery(benchmark::State& state)
{
    auto d = openDesk();
    for (auto _ : state)
        d->btQuery->click();
    state.counters["notices"] = d->cxListView2->topLevelItemCount();
}
BENCHMARK(BM_MessagesQuery)->Unit(benchmark::kMillisecond)->Iterations(10);

// The chart's "查询" (target under 100 ms).
void BM_ChartQuery(benchmark::State& state)
{
    auto d = openDesk();
    for (auto _ : state)
        d->btSQuery->click();
}
BENCHMARK(BM_ChartQuery)->Unit(benchmark::kMillisecond)->Iterations(10);

// Each part alone, to see where the time goes.
void BM_Part(benchmark::State& state)
{
    const QDate today = GetServerTime().date(), begin = today.addDays(-15);
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: benchmark::DoNotOptimize(desk::PendingOrders(begin, today)); break;
        case 1: benchmark::DoNotOptimize(desk::Memos(Ctx.CurUserName, begin, today)); break;
        case 2: benchmark::DoNotOptimize(desk::Bulletins(begin, today)); break;
        case 3: benchmark::DoNotOptimize(desk::Birthdays(today, Ctx.AlarmBeforeDay)); break;
        case 4: benchmark::DoNotOptimize(desk::StockAlarm(true)); break;
        case 5: benchmark::DoNotOptimize(desk::StockAlarm(false)); break;
        case 6: benchmark::DoNotOptimize(desk::SalesSummary(begin, today, true)); break;
        case 7: benchmark::DoNotOptimize(desk::DailyTurnover(begin, today)); break;
        }
    }
}
BENCHMARK(BM_Part)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_desktop"), [](Connection& db) { fill(db); });
}
