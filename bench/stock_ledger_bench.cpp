// The stock ledger on the shop with a year of 1,000,000 movement lines: a
// year's summary in its window beside every hand-written SQL of the same
// rows (bench/sql/ and bench/sql/second/ stock_total, each checked; goal:
// within 1.5x the fastest on the min and the median), one
// goods' detail (under 50 ms), and the one-goods plan, which must reach the
// line tables holding rows by their goods index.
#include "bench/AccountSetBench.h"
#include "bench/Baselines.h"
#include "bench/Shop.h"
#include "bench/SideBySide.h"
#include "core/data/PubUtils.h"
#include "core/reports/RootReport.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

const char* kSummary = "SELECT * FROM QryCKTotal(CAST('2024-01-01' AS timestamp), CAST('2024-12-31' AS timestamp), "
                       "'', '', '', '', '', '', '', '', 0, 0)";

// The year's summary in its window against the hand-written rows walked.
void BM_YearSummary(benchmark::State& state)
{
    auto w = OpenDatedReport("frmQryCKTotal", QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    const TimedSteps byHand = SameRowsBaselines(
        "stock ledger, year summary", RowsOf(QString::fromLatin1(kSummary)),
        BaselinesOf("stock_total", {{QStringLiteral("begin"), QStringLiteral("2024-01-01")},
                                    {QStringLiteral("endnext"), QStringLiteral("2025-01-01")}}));
    if (byHand.empty()) {
        state.SkipWithError("no hand-written SQL returns the window's rows");
        return;
    }
    for (auto _ : state) {
        const SideBySide r = SideBySide::race(
            BenchRounds(),
            [&] {
                Stopwatch t;
                w->suiBtQuery->click();
                return t.ms();
            },
            byHand);
        r.report(state, "stock ledger, year summary [" + ShopPass() + "]", 1.5);
    }
    state.counters["rows"] = w->dtsReport->recordCount();
}
BENCHMARK(BM_YearSummary)->Iterations(1)->Unit(benchmark::kMillisecond);

// One goods' detail over the year (target under 50 ms).
void BM_OneGoodsDetail(benchmark::State& state)
{
    auto w = OpenDatedReport("frmQryCKDetail", QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    qobject_cast<QLineEdit*>(w->control(QStringLiteral("suiEdtGoodsCode")))->setText(QStringLiteral("04321"));
    std::vector<double> ms;
    for (auto _ : state) {
        Stopwatch t;
        w->suiBtQuery->click();
        ms.push_back(t.ms());
    }
    const double best = SideBySide::min(ms), median = SideBySide::median(ms);
    std::printf("%-44s %9.2f / %9.2f ms (min / median, goal 50 ms: %s) [%s]\n", "stock ledger, one goods' detail", best,
                median, best <= 50 && median <= 50 ? "met" : "NOT met", ShopPass().c_str());
    std::fflush(stdout);
    state.counters["rows"] = w->dtsReport->recordCount();
}
BENCHMARK(BM_OneGoodsDetail)->Unit(benchmark::kMillisecond)->Iterations(10);

// The one-goods plan of the movements: no line table that holds rows is
// read sequentially (an empty one may be: there is nothing to read).
void BM_OneGoodsPlan(benchmark::State& state)
{
    for (auto _ : state) {
        QString plan;
        DbResult q = Db().select(QStringLiteral(
            "EXPLAIN SELECT * FROM V_CKMovement v WHERE v.OrderDate < TIMESTAMP '2025-01-01' "
            "AND v.GoodsNo = ANY(ARRAY['1111004321']::citext[])"));
        while (q.next())
            plan += q.value(0).toString() + QLatin1Char('\n');
        static const QRegularExpression seq(QStringLiteral("Seq Scan on (\\w*detail)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
        QStringList read;
        for (auto it = seq.globalMatch(plan); it.hasNext();) {
            const QString table = it.next().captured(1);
            if (Db().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(table)).toBool())
                read << table;
        }
        std::printf("%-44s %s [%s]\n", "stock ledger, one goods' plan",
                    read.isEmpty() ? "every line table with rows by its goods index: met"
                                   : qPrintable("NOT met, read whole: " + read.join(QStringLiteral(", "))),
                    ShopPass().c_str());
        std::fflush(stdout);
        if (!read.isEmpty())
            state.SkipWithError(("line tables read sequentially:\n" + plan).toStdString().c_str());
    }
}
BENCHMARK(BM_OneGoodsPlan)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunOnShop(argc, argv, QStringLiteral("bench_stock_ledger"), ShopStockYear, [](Connection&) {
        Ctx.CurUserNo = QStringLiteral("101");
        Ctx.CurUserCode = QStringLiteral("boss");
        Ctx.CurUserName = QStringLiteral("李四");
    });
}
