// The cash-and-bank ledger on the shop with a year of 200,000 movements of
// its cash and bank accounts: the month's total of both accounts and one
// account's month in the detail window (its first page shown, balance run),
// each beside every hand-written SQL of the same rows (bench/sql/, second/
// and third/ account_total, account_detail; each checked to return
// the same rows), alternated. Goals: within 1.5x the fastest hand-written SQL
// on the min and the median, and the detail's first page under 200 ms.
#include "bench/AccountSetBench.h"
#include "bench/Baselines.h"
#include "bench/Shop.h"
#include "bench/SideBySide.h"
#include "core/data/PubUtils.h"
#include "core/reports/RootReport.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

const std::map<QString, QString> kJune{
    {QStringLiteral("begin"), QStringLiteral("2024-06-01")},
    {QStringLiteral("endnext"), QStringLiteral("2024-07-01")},
    {QStringLiteral("code"), QStringLiteral("002")}};

// The window's query (its grid repainted) against the hand-written rows
// walked, alternated.
SideBySide windowAgainst(TfrmRootReport& w, const TimedSteps& byHand)
{
    return SideBySide::race(
        BenchRounds(),
        [&] {
            Stopwatch t;
            w.suiBtQuery->click();
            w.dbgReport->repaint();
            return t.ms();
        },
        byHand);
}

// The month's total of every account: the window's query against the
// hand-written one.
void BM_AccountTotalMonth(benchmark::State& state)
{
    auto w = OpenDatedReport("frmQryAccountTotal", QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30"));
    const TimedSteps byHand = SameRowsBaselines(
        "account total, June", RowsOf(QStringLiteral("SELECT * FROM QryAccountTotal('2024-06-01', '2024-06-30', '', '')")),
        BaselinesOf("account_total", kJune));
    if (byHand.empty()) {
        state.SkipWithError("no hand-written SQL returns the window's rows");
        return;
    }
    for (auto _ : state)
        windowAgainst(*w, byHand).report(state, "account total, June [" + ShopPass() + "]", 1.5);
    state.counters["rows"] = w->dtsReport->recordCount();
}
BENCHMARK(BM_AccountTotalMonth)->Iterations(1)->Unit(benchmark::kMillisecond);

// One account's June in the detail window: rows fetched, the running balance
// run, the grid's first page painted; against the hand-written rows walked.
void BM_AccountDetailMonth(benchmark::State& state)
{
    auto w = OpenDatedReport("frmQryAccountDetail", QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30"));
    qobject_cast<QLineEdit*>(w->control(QStringLiteral("suiEdtAccountCode")))->setText(QStringLiteral("002"));
    w->resize(1200, 700);
    const TimedSteps byHand = SameRowsBaselines(
        "account detail, June",
        RowsOf(QStringLiteral("SELECT * FROM QryAccountDetail('2024-06-01', '2024-06-30', '002', '', 0)")),
        BaselinesOf("account_detail", kJune));
    if (byHand.empty()) {
        state.SkipWithError("no hand-written SQL returns the window's rows");
        return;
    }
    for (auto _ : state) {
        const SideBySide r = windowAgainst(*w, byHand);
        r.report(state, "account detail, June [" + ShopPass() + "]", 1.5);
        const double best = SideBySide::min(r.program), median = SideBySide::median(r.program);
        std::printf("%-44s first page %.1f / %.1f ms (goal 200 ms: %s)\n", "account detail, June", best, median,
                    best <= 200 && median <= 200 ? "met" : "NOT met");
    }
    state.counters["rows"] = w->dtsReport->recordCount();
}
BENCHMARK(BM_AccountDetailMonth)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOnShop(argc, argv, QStringLiteral("bench_finance_ledger"), ShopCashYear, [](Connection&) {
        Ctx.CurUserNo = QStringLiteral("101");
        Ctx.CurUserCode = QStringLiteral("boss");
        Ctx.CurUserName = QStringLiteral("李四");
    });
}
