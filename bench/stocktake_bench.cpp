// A full count of a warehouse holding 20,000 goods (target under 3 s), beside
// the statements it sends that change the books, run as plain SQL texts in
// one transaction on one connection (taken from the server's log of one
// run; see changesOf):
//  - a single sheet (method 1) with one counted line, audited as a full
//    count through its window: the other goods join it counted 0, the book
//    quantities are read under lock and the differences posted;
//  - a whole check (method 2) of the 20,000 goods with one audited count
//    sheet covering them, audited through its window: the summary of the
//    count sheet, then the postings;
//  - the fill of method 2 as a user does it: a new whole check, its
//    warehouse, "开始盘点" and the save; and the fill, summary and audit
//    together against the goal.
// Each run is undone after it, not timed: the audits by the window's
// un-audit, the fill by deleting the new check. Runs its own throwaway
// server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "bench/SideBySide.h"
#include "core/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "stock/warehouse/CKAllCheck.h"
#include "stock/warehouse/CKCheck.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace {

const int kGoods = 20000;
const double kGoal = 3000; // ms

void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, SRefPrice, StopFlag)
        SELECT '1111' || lpad(g::text, 6, '0'), lpad(g::text, 5, '0'), '商品' || g, '个', 2, 3, 0
        FROM generate_series(1, 20000) g;
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('111101', '01', '总仓', 0);
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT '111101', GoodsNo, 100, 2, 200 FROM JBGoods;
        -- Method 1: one goods counted, the rest come with the full count.
        INSERT INTO CKCheck (OrderNo, OrderDate, Operator, StoreNo, Amount, CheckFlag)
            VALUES ('PD0001', current_date, '系统管理员', '111101', -20, 0);
        INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, MixUnit, AccountQuantity,
                                   RealQuantity, Quantity, CKPrice, CKAmount)
            VALUES ('PD0001', 1, '1111000001', '个', 1, 90, '90个', 100, 90, -10, 2, -20);
        -- Method 2: the whole check as "开始盘点" fills it, and one audited
        -- count sheet over every goods (two short of the book each).
        INSERT INTO CKWholeCheck (OrderNo, OrderDate, Operator, StoreNo, Amount, CheckFlag)
            VALUES ('QP0001', current_date, '系统管理员', '111101', 0, 0);
        INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount)
        SELECT 'QP0001', row_number() OVER (ORDER BY GoodsCode), GoodsNo, 100, 0, 0, 2, 0 FROM JBGoods;
        INSERT INTO CKSaveCheck (OrderNo, OrderDate, Operator, WholeOrderNo, StoreNo, CheckFlag, CheckMan, CheckDate)
            VALUES ('LR0001', current_date, '系统管理员', 'QP0001', '111101', 1, '系统管理员', current_date);
        INSERT INTO CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, MixUnit, Quantity)
        SELECT 'LR0001', row_number() OVER (ORDER BY GoodsCode), GoodsNo, '个', 1, 98, '98个', 98 FROM JBGoods;
    )"));
}

// Answers the method dialog of the audit with "full count" while an action runs.
class FullCountAnswer {
public:
    FullCountAnswer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || d->objectName() != QLatin1String("frmCheckMethod"))
                return;
            d->findChild<QRadioButton*>(QStringLiteral("rbOption1"))->setChecked(true);
            d->findChild<QAbstractButton*>(QStringLiteral("bOK"))->click();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

template <class W>
struct Sheet {
    QMdiArea area;
    W* window;
    QString number, table;

    Sheet(const QString& no, const QString& tbl) : number(no), table(tbl)
    {
        area.resize(1200, 800);
        area.show();
        Ctx.OpenOrderNo = no;
        window = new W;
        window->showInMdi(&area);
    }
    bool audited() const
    {
        return Db().scalar(QStringLiteral("SELECT CheckFlag FROM %1 WHERE OrderNo = ?").arg(table), {number}).toInt() == 1;
    }
    double stock() const
    {
        return Db().scalar(QStringLiteral("SELECT sum(Quantity) FROM CKCurrStore WHERE StoreNo = '111101'")).toDouble();
    }
    int lines() const
    {
        return Db().scalar(QStringLiteral("SELECT count(*) FROM %1Detail WHERE OrderNo = ?").arg(table), {number}).toInt();
    }
    // Back to the state before the audit: un-audited through the window,
    // the lines a full count added gone, and (untimed) the dead rows of the
    // round vacuumed away, so each round starts from the same tables: a shop
    // does not audit and reverse 20,000 lines every few seconds.
    void reset()
    {
        window->RefreshOrder();
        window->bUnCheck->trigger();
        if (table == QLatin1String("CKCheck"))
            Db().exec(QStringLiteral("DELETE FROM CKCheckDetail WHERE OrderNo = ? AND SerialNo > 1"), {number});
        Db().execScript(QStringLiteral("VACUUM"));
        window->RefreshOrder();
    }
};

double timedAudit(QAction* audit)
{
    FullCountAnswer answer;
    Stopwatch w;
    audit->trigger();
    return w.ms();
}

// The baseline: the statements of the audit that change the books, in one
// transaction of their own. Reads, the transactions' own statements and all
// that a rolled-back transaction or savepoint did (the summary's preview)
// are left out: the same effect on the books by the fewest statements.
QStringList changesOf(const QStringList& statements)
{
    QList<QStringList> levels{{}}; // the changes of each open transaction level
    for (const QString& s : statements) {
        const QString t = s.trimmed().toUpper();
        if (t == QLatin1String("BEGIN") || t.startsWith(QLatin1String("SAVEPOINT"))) {
            levels.append(QStringList());
        } else if (t == QLatin1String("COMMIT") || t.startsWith(QLatin1String("RELEASE SAVEPOINT"))) {
            if (levels.size() > 1) {
                const QStringList kept = levels.takeLast();
                levels.last() << kept;
            }
        } else if (t.startsWith(QLatin1String("ROLLBACK"))) {
            if (levels.size() > 1)
                levels.removeLast();
        } else if (ChangesTheBooks(s)) {
            levels.last() << s;
        }
    }
    QStringList out{QStringLiteral("BEGIN")};
    for (const QStringList& l : levels)
        out << l;
    out << QStringLiteral("COMMIT");
    return out;
}

double runPlain(const QStringList& statements)
{
    Stopwatch w;
    for (const QString& s : statements)
        Db().execScript(s);
    return w.ms();
}

// A step timed through its window, what it must leave, and (untimed) the
// way back to the state before it.
struct Step {
    std::function<double()> timed;
    std::function<bool()> done;
    std::function<void()> undo;
    std::function<int()> lines; // the lines it leaves
};

// The step's figures (min, median), kept for the sum over the steps of a method.
struct Figures {
    double min = 0, median = 0;
};

void printAgainstGoal(const char* what, double best, double median)
{
    std::printf("%-44s program %9.2f / %9.2f ms against %.0f ms: %s\n", what, best, median, kGoal,
                median <= kGoal && best <= kGoal ? "met" : "NOT met");
    std::fflush(stdout);
}

Figures sideBySide(benchmark::State& state, const Step& step, const char* what, const char* verb)
{
    Figures f;
    const QStringList sent = CaptureStatements([&] { step.timed(); });
    const QStringList statements = changesOf(sent);
    const bool ok = step.done();
    const int linesAfter = step.lines();
    step.undo();
    if (!ok || statements.size() < 3) {
        state.SkipWithError((std::string("the ") + verb + " did not go through").c_str());
        return f;
    }
    std::printf("%s: %lld statements sent, the baseline runs the %lld that change the books; %d lines\n", what,
                static_cast<long long>(sent.size()), static_cast<long long>(statements.size() - 2), linesAfter);
    if (qEnvironmentVariableIsSet("HV_BENCH_SHOW_STATEMENTS"))
        for (const QString& st : sent)
            std::printf("  %s %s\n", statements.contains(st) ? "*" : " ", qPrintable(st.simplified().left(160)));
    for (auto _ : state) {
        const SideBySide r = SideBySide::run(
            BenchRounds(),
            [&] {
                const double ms = step.timed();
                if (!step.done())
                    state.SkipWithError((std::string("the ") + verb + " did not go through").c_str());
                step.undo();
                return ms;
            },
            [&] {
                const double ms = runPlain(statements);
                if (!step.done())
                    state.SkipWithError("the plain statements did not do the same");
                step.undo();
                return ms;
            });
        r.report(state, std::string(what) + " vs its statements", 1.5);
        f = {SideBySide::min(r.program), SideBySide::median(r.program)};
        printAgainstGoal(what, f.min, f.median);
        state.counters["goal_ms"] = kGoal;
    }
    state.counters["lines"] = kGoods;
    return f;
}

template <class W>
Figures auditSideBySide(benchmark::State& state, Sheet<W>& s, double stockAfter, const char* what)
{
    return sideBySide(state,
                      {[&] { return timedAudit(s.window->bCheck); },
                       [&] { return s.audited() && s.stock() == stockAfter; }, [&] { s.reset(); }, [&] { return s.lines(); }},
                      what, "audit");
}

Figures summaryAndAudit; // method 2's, for the sum with its fill

void BM_FullCountSingleSheet(benchmark::State& state)
{
    Sheet<TfrmCKCheck> s(QStringLiteral("PD0001"), QStringLiteral("CKCheck"));
    auditSideBySide(state, s, 90, "method 1 full count, 20,000 goods");
}
BENCHMARK(BM_FullCountSingleSheet)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WholeCheckSummaryAndAudit(benchmark::State& state)
{
    Sheet<TfrmCKAllCheck> s(QStringLiteral("QP0001"), QStringLiteral("CKWholeCheck"));
    summaryAndAudit = auditSideBySide(state, s, 98.0 * kGoods, "method 2 summary + audit, 20,000 goods");
}
BENCHMARK(BM_WholeCheckSummaryAndAudit)->Iterations(1)->Unit(benchmark::kMillisecond);

// Method 2's fill as a user does it: a new whole check, its warehouse
// chosen, "开始盘点" and the save. Undone by deleting the new check and its
// lines, and the dead rows vacuumed, untimed.
void BM_WholeCheckFill(benchmark::State& state)
{
    Sheet<TfrmCKAllCheck> s(QString(), QStringLiteral("CKWholeCheck"));
    TfrmCKAllCheck* w = s.window;
    const auto newChecks = [] {
        return Db().scalar(QStringLiteral("SELECT count(*) FROM CKWholeCheckDetail WHERE OrderNo <> 'QP0001'")).toInt();
    };
    const Figures fill = sideBySide(
        state,
        {[w] {
             Stopwatch t;
             w->bAdd->trigger();
             // The warehouse's code typed into its box: the lookup finds it.
             w->dtsMain->setValue(QStringLiteral("StoreName"), QStringLiteral("01"));
             w->suibtCreateGoods->click();
             w->bSave->trigger();
             return t.ms();
         },
         [=] { return newChecks() == kGoods && !w->bSave->isEnabled(); },
         [] {
             Db().execScript(QStringLiteral("DELETE FROM CKWholeCheckDetail WHERE OrderNo <> 'QP0001';"
                                            "DELETE FROM CKWholeCheck WHERE OrderNo <> 'QP0001'"));
             Db().execScript(QStringLiteral("VACUUM"));
         },
         newChecks},
        "method 2 fill, 20,000 goods", "fill");
    if (summaryAndAudit.min > 0 && fill.min > 0)
        printAgainstGoal("method 2 fill + summary + audit", fill.min + summaryAndAudit.min,
                         fill.median + summaryAndAudit.median);
}
BENCHMARK(BM_WholeCheckFill)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_stocktake"), [](Connection& db) {
        fill(db);
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
    });
}
