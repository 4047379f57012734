// The sales queries over a year of deliveries: 12,000 audited notes of 30
// lines (360,000 lines, about 30,000 a month) of 5,000 goods to 200
// clients. A year's goods gross profit and a month of delivery lines each
// show their first page within 1.5 times their raw statement walked once
// (counter "x_raw"). Runs its own throwaway server with an account set
// from the template.
#include "bench/AccountSetBench.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "core/reports/ReportFilter.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "reports/sales/SalesQueries.h"
#include <QElapsedTimer>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('101', 'boss', '李四', 1);
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag)
        SELECT 'S' || s, lpad(s::text, 2, '0'), '仓库' || s, 0 FROM generate_series(1, 10) s;
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName)
        SELECT 'C' || k, lpad(k::text, 4, '0'), '客户' || k FROM generate_series(1, 200) k;
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag)
        SELECT 'G' || lpad(g::text, 5, '0'), lpad(g::text, 5, '0'), '商品' || g, '个', 0 FROM generate_series(1, 5000) g;
        INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Operator, CheckFlag)
        SELECT 'XJ' || lpad(n::text, 6, '0'), TIMESTAMP '2024-01-01' + (n % 366) * INTERVAL '1 day',
               'C' || (n % 200 + 1), 'S' || (n % 10 + 1), CASE WHEN n % 20 = 0 THEN 2 ELSE 1 END, '李四', 1
        FROM generate_series(1, 12000) n;
        INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxAmount, Amount, CKPrice, CKAmount)
        SELECT 'XJ' || lpad(n::text, 6, '0'), l, 'G' || lpad(((n * 30 + l) % 5000 + 1)::text, 5, '0'),
               4, 3, 12, 2.04, 14.04, 2, 8
        FROM generate_series(1, 12000) n, generate_series(1, 30) l;
        ANALYZE;
    )"));
}

std::unique_ptr<TfrmRootReport> window(const char* form, const char* begin, const char* end)
{
    std::unique_ptr<TfrmRootReport> w(
        qobject_cast<TfrmRootReport*>(WindowCatalogue::create(QString::fromLatin1(form))));
    w->show();
    w->setPeriodDates(QString::fromLatin1(begin), QString::fromLatin1(end));
    return w;
}

// The window's stored statement on the days, walked once with every value read.
void walkRaw(const char* key, const char* begin, const char* end)
{
    QString sql;
    GetDataSQL(QString::fromLatin1(key), sql);
    const QString days
        = DayRangeCondition(QStringLiteral("OrderDate"), QString::fromLatin1(begin), QString::fromLatin1(end));
    WalkStatement(FormatSQL(sql, ReportCondition(QStringLiteral(" 1=1 "), QLatin1Char('(') + days + QLatin1Char(')'))));
}

// The window's query on the days against its raw statement (best of three).
void windowAgainstRaw(benchmark::State& state, const char* form, const char* key, const char* begin, const char* end)
{
    qint64 raw = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        walkRaw(key, begin, end);
        raw = std::min(raw, t.nsecsElapsed());
    }
    auto w = window(form, begin, end);
    qint64 total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->suiBtQuery->click();
        total += t.nsecsElapsed();
    }
    state.counters["rows"] = w->dtsReport->recordCount();
    state.counters["x_raw"] = double(total) / double(state.iterations()) / double(raw);
}

void BM_YearGoodsProfitWindow(benchmark::State& state)
{
    windowAgainstRaw(state, "frmQryXSMLGoosTotal", "SQLQryXSGoodsTotal", "2024-01-01", "2024-12-31");
}
BENCHMARK(BM_YearGoodsProfitWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MonthDeliveryLinesWindow(benchmark::State& state)
{
    windowAgainstRaw(state, "frmQryCKXSCheckDetail", "SQLQryCKXSCheckDetail", "2024-03-01", "2024-03-31");
}
BENCHMARK(BM_MonthDeliveryLinesWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_trade_query"), [](Connection& db) {
        fill(db);
        Ctx.CurUserNo = QStringLiteral("101");
        Ctx.CurUserCode = QStringLiteral("boss");
        Ctx.CurUserName = QStringLiteral("李四");
    });
}
