// Stocktaking on the shop (20,000 goods in each of 2 warehouses), each step
// through its window beside every hand-written SQL of the same effect
// (bench/sql/ and bench/sql/second/ stocktake_*, each checked to leave the
// same rows and to refuse what the window refuses: an audited sheet, a whole
// check with a count sheet waiting for its audit; goal within 1.5x of the
// fastest on the min and the median) and beside the statements it sends that change
// the books, run as plain SQL texts in one transaction on one connection
// (taken from the server's log of one run; see changesOf):
//  - a single sheet (method 1) with one counted line, audited as a full
//    count: the other goods join it counted 0, the book quantities are read
//    under lock and the differences posted;
//  - a whole check (method 2) of the 20,000 goods with one audited count
//    sheet covering them, audited: the summary of the count sheet, then the
//    postings;
//  - the fill of method 2 as a user does it: a new whole check, its
//    warehouse, "开始盘点" and the save; and the fill, summary and audit
//    together.
// Each run is undone after it, not timed: the audits by the window's
// un-audit, the fill by deleting the new check; the dead rows vacuumed.
#include "bench/AccountSetBench.h"
#include "bench/Baselines.h"
#include "bench/Shop.h"
#include "bench/SideBySide.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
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

// The sheets of the shop's main warehouse.
void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        -- Method 1: one goods counted, the rest come with the full count.
        INSERT INTO CKCheck (OrderNo, OrderDate, Operator, StoreNo, Amount, CheckFlag)
            VALUES ('PD0001', current_date, '系统管理员', '111101', -20, 0);
        INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, MixUnit, AccountQuantity,
                                   RealQuantity, Quantity, CKPrice, CKAmount)
            VALUES ('PD0001', 1, '1111000001', '个', 1, 90, '90个', 100, 90, -10, 2, -20);
        -- Five of the counted goods sold after the count: an audit books the
        -- count against the stock it finds (95), not the book the line was
        -- filled with (100), and leaves the count (90) either way.
        UPDATE CKCurrStore SET Quantity = 95, Amount = 190 WHERE StoreNo = '111101' AND GoodsNo = '1111000001';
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
    Ctx.GetBillType = 1;
    Ctx.OrderNoLength = 4;
}

QString computerName()
{
    QString name;
    GetLocalComputerName(name);
    return name;
}

// Where the stock's book stood before the step whose rows are read.
qint64 g_booked = 0;

// What a step left in the books: the sheet's header and lines, the
// warehouse's stock, what the stock's book took since the step began, the
// log's last line (withLog).
QStringList leftIn(const QString& headerSql, const QString& linesSql, bool withLog = true)
{
    QStringList rows = RowsOf(headerSql);
    rows << RowsOf(linesSql)
         << RowsOf(QStringLiteral("SELECT GoodsNo, Quantity, CostPrice, Amount FROM CKCurrStore WHERE StoreNo = '111101' "
                                  "ORDER BY GoodsNo"))
         << BookedSince(g_booked);
    if (withLog)
        rows << RowsOf(QStringLiteral("SELECT UserNo, Computer, ActionContent FROM XTUserLog ORDER BY LogId DESC LIMIT 1"));
    return rows;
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
    // the lines a full count added gone, the counted line as it was counted
    // (its book the stock of before the sale), a whole check's lines
    // uncounted, and (untimed) the dead rows of the round vacuumed away, so
    // each round starts from the same tables: a shop does not audit and
    // reverse 20,000 lines every few seconds.
    void reset()
    {
        window->RefreshOrder();
        window->bUnCheck->trigger();
        if (table == QLatin1String("CKCheck")) {
            Db().exec(QStringLiteral("DELETE FROM CKCheckDetail WHERE OrderNo = ? AND SerialNo > 1"), {number});
            Db().exec(QStringLiteral("UPDATE CKCheckDetail SET AccountQuantity = 100, Quantity = -10, CKAmount = -20 "
                                     "WHERE OrderNo = ? AND SerialNo = 1"),
                      {number});
        }
        // The whole check's lines as filled, uncounted: each round audits it
        // as a shop does once, writing every line (an audit after an
        // un-audit would find them as it leaves them).
        if (table == QLatin1String("CKWholeCheck"))
            Db().exec(QStringLiteral("UPDATE CKWholeCheckDetail SET AccountQuantity = 100, RealQuantity = 0, Quantity = 0, "
                                     "CKPrice = 2, CKAmount = 0 WHERE OrderNo = ?"),
                      {number});
        Settle();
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

// A case the step must refuse: before puts the books there, program is the
// window's attempt, after goes back.
struct Refusal {
    std::string what;
    std::function<void()> before, program, after;
};

// A step timed through its window, what it must leave, (untimed) the way
// back to the state before it, the rows it leaves (left; books, the same
// without the log), the hand-written SQL of the same effect and the cases
// it refuses.
struct Step {
    std::function<double()> timed;
    std::function<bool()> done;
    std::function<void()> undo;
    std::function<int()> lines; // the lines it leaves
    std::function<QStringList()> left, books;
    std::vector<Baseline> byHand;
    std::vector<Refusal> refusals;
};

// The figures of a step (min and median of the program and of the
// hand-written SQL), kept for the sum over the steps of a method.
struct Figures {
    double min = 0, median = 0, handMin = 0, handMedian = 0;
};

void printAgainstGoal(const char* what, double best, double median)
{
    std::printf("%-44s program %9.2f / %9.2f ms against %.0f ms: %s [%s]\n", what, best, median, kGoal,
                median <= kGoal && best <= kGoal ? "met" : "NOT met", ShopPass().c_str());
    std::fflush(stdout);
}

Figures sideBySide(benchmark::State& state, const Step& step, const char* what, const char* verb)
{
    Figures f;
    g_booked = BookMark();
    const QStringList sent = CaptureStatements([&] { step.timed(); });
    const QStringList statements = changesOf(sent);
    const bool ok = step.done();
    const int linesAfter = step.lines();
    const QStringList program = step.left();
    step.undo();
    if (!ok || statements.size() < 3) {
        state.SkipWithError((std::string("the ") + verb + " did not go through").c_str());
        return f;
    }
    // What the window refuses, each hand-written script must refuse too.
    std::vector<const Baseline*> candidates;
    for (const Baseline& b : step.byHand)
        if (b.error.isEmpty())
            candidates.push_back(&b);
    bool refuses = true, changed = false;
    for (const Refusal& r : step.refusals) {
        r.before();
        g_booked = BookMark();
        const std::string about = std::string(what) + ", " + r.what;
        refuses = ProgramRefuses(about.c_str(), r.program, step.books) && refuses;
        std::erase_if(candidates, [&](const Baseline* b) {
            bool moved = false;
            const bool refused = BaselineRefuses(about.c_str(), *b, step.books, moved);
            changed = changed || moved;
            return !refused;
        });
        r.after();
        if (changed) {
            state.SkipWithError("a hand-written script changed the books where the window refuses");
            return f;
        }
    }
    if (!refuses) {
        state.SkipWithError((std::string("the window does not refuse what it must before the ") + verb).c_str());
        return f;
    }
    TimedSteps byHand;
    for (const Baseline* b : candidates) {
        g_booked = BookMark();
        RunBaseline(*b);
        const bool handDone = step.done();
        const QStringList handWritten = step.left();
        step.undo();
        if (!SameRows(what, program, handWritten, b->label) || !handDone)
            continue;
        byHand.emplace_back(b->label, [&state, &step, b] {
            const double ms = RunBaseline(*b);
            if (!step.done())
                state.SkipWithError("the hand-written SQL did not do the same");
            step.undo();
            return ms;
        });
    }
    if (byHand.empty()) {
        state.SkipWithError("no hand-written SQL leaves what the window does and refuses what it refuses");
        return f;
    }
    std::printf("%s: %lld statements sent, the baseline runs the %lld that change the books; %d lines\n", what,
                static_cast<long long>(sent.size()), static_cast<long long>(statements.size() - 2), linesAfter);
    if (qEnvironmentVariableIsSet("HV_BENCH_SHOW_STATEMENTS"))
        for (const QString& st : sent)
            std::printf("  %s %s\n", statements.contains(st) ? "*" : " ", qPrintable(st.simplified().left(160)));
    const auto programStep = [&] {
        const double ms = step.timed();
        if (!step.done())
            state.SkipWithError((std::string("the ") + verb + " did not go through").c_str());
        step.undo();
        return ms;
    };
    for (auto _ : state) {
        const SideBySide hand = SideBySide::race(BenchRounds(), programStep, byHand);
        hand.report(state, std::string(what) + " [" + ShopPass() + "]", 1.5);
        const SideBySide r = SideBySide::run(BenchRounds(), programStep, [&] {
            const double ms = runPlain(statements);
            if (!step.done())
                state.SkipWithError("the plain statements did not do the same");
            step.undo();
            return ms;
        });
        r.report(state, std::string(what) + " vs its statements [" + ShopPass() + "]", 1.5);
        f = {SideBySide::min(hand.program), SideBySide::median(hand.program), SideBySide::min(hand.baseline),
             SideBySide::median(hand.baseline)};
        printAgainstGoal(what, f.min, f.median);
        state.counters["goal_ms"] = kGoal;
    }
    state.counters["lines"] = kGoods;
    return f;
}

// The audit of a sheet, beside the hand-written audits of script. Refused
// for an audited sheet (the window of other, opened before the audit, still
// offers it) and in the cases of more.
template <class W>
Figures auditSideBySide(benchmark::State& state, Sheet<W>& s, Sheet<W>& other, double stockAfter, const char* what,
                        const char* script, const QString& caption, const QString& lineColumns,
                        std::vector<Refusal> more = {})
{
    const QString no = QuotedStr(s.number);
    const QString table = s.table;
    const auto left = [=](bool withLog) {
        return leftIn(QStringLiteral("SELECT Amount, CheckFlag, CheckMan, CheckDate FROM %1 WHERE OrderNo = %2").arg(table, no),
                      QStringLiteral("SELECT %1 FROM %2Detail WHERE OrderNo = %3 ORDER BY SerialNo")
                          .arg(lineColumns, table, no),
                      withLog);
    };
    std::vector<Refusal> refusals{{"an audited sheet",
                                   [&] { timedAudit(s.window->bCheck); },
                                   [&] { timedAudit(other.window->bCheck); },
                                   [&] { s.reset(); }}};
    for (Refusal& r : more)
        refusals.push_back(std::move(r));
    return sideBySide(state,
                      {[&] { return timedAudit(s.window->bCheck); },
                       [&] { return s.audited() && s.stock() == stockAfter; }, [&] { s.reset(); },
                       [&] { return s.lines(); }, [=] { return left(true); }, [=] { return left(false); },
                       BaselinesOf(script, {{QStringLiteral("no"), s.number},
                                            {QStringLiteral("user"), Ctx.CurUserName},
                                            {QStringLiteral("computer"), computerName()},
                                            {QStringLiteral("log"), QStringLiteral("审核[%1 ]完毕,单据编号为(%2)")
                                                                        .arg(caption, s.number)}}),
                       std::move(refusals)},
                      what, "audit");
}

// Method 2's summary and audit, for the sum with its fill.
Figures summaryAndAudit;

void printMethodTwo(const Figures& fill)
{
    if (summaryAndAudit.min <= 0 || fill.min <= 0)
        return;
    const double pMin = fill.min + summaryAndAudit.min, pMedian = fill.median + summaryAndAudit.median;
    const double hMin = fill.handMin + summaryAndAudit.handMin, hMedian = fill.handMedian + summaryAndAudit.handMedian;
    std::printf("%-44s program %9.2f / %9.2f ms | hand-written %9.2f / %9.2f ms | ratio %.3f / %.3f (goal 1.50: %s) "
                "[%s]\n",
                "method 2 fill + summary + audit", pMin, pMedian, hMin, hMedian, pMin / hMin, pMedian / hMedian,
                pMin / hMin <= 1.5 && pMedian / hMedian <= 1.5 ? "met" : "NOT met", ShopPass().c_str());
    printAgainstGoal("method 2 fill + summary + audit", pMin, pMedian);
}

const QString kCheckLines = QStringLiteral(
    "SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, MixUnit, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount");
const QString kWholeLines =
    QStringLiteral("SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount");

void BM_FullCountSingleSheet(benchmark::State& state)
{
    Sheet<TfrmCKCheck> other(QStringLiteral("PD0001"), QStringLiteral("CKCheck"));
    Sheet<TfrmCKCheck> s(QStringLiteral("PD0001"), QStringLiteral("CKCheck"));
    auditSideBySide(state, s, other, 90, "method 1 full count, 20,000 goods", "stocktake_full_count",
                    QStringLiteral("仓库盘点单（方法1）"), kCheckLines);
}
BENCHMARK(BM_FullCountSingleSheet)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WholeCheckSummaryAndAudit(benchmark::State& state)
{
    Sheet<TfrmCKAllCheck> other(QStringLiteral("QP0001"), QStringLiteral("CKWholeCheck"));
    Sheet<TfrmCKAllCheck> s(QStringLiteral("QP0001"), QStringLiteral("CKWholeCheck"));
    // A count sheet of the check still waiting for its audit: nothing is summed.
    const Refusal waiting{"a count sheet waiting for its audit",
                          [] {
                              Db().execScript(QStringLiteral(
                                  "INSERT INTO CKSaveCheck (OrderNo, OrderDate, Operator, WholeOrderNo, StoreNo, CheckFlag) "
                                  "VALUES ('LR0002', current_date, '系统管理员', 'QP0001', '111101', 0);"
                                  "INSERT INTO CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, "
                                  "MixUnit, Quantity) VALUES ('LR0002', 1, '1111000001', '个', 1, 1, '1个', 1)"));
                          },
                          [&] { timedAudit(s.window->bCheck); },
                          [&] {
                              Db().execScript(QStringLiteral("DELETE FROM CKSaveCheckDetail WHERE OrderNo = 'LR0002';"
                                                             "DELETE FROM CKSaveCheck WHERE OrderNo = 'LR0002'"));
                              s.window->RefreshOrder();
                          }};
    summaryAndAudit = auditSideBySide(state, s, other, 98.0 * kGoods, "method 2 summary + audit, 20,000 goods",
                                      "stocktake_whole_check", QStringLiteral("仓库盘点单（方法2）"), kWholeLines,
                                      {waiting});
}
BENCHMARK(BM_WholeCheckSummaryAndAudit)->Iterations(1)->Unit(benchmark::kMillisecond);

// Method 2's fill as a user does it: a new whole check, its warehouse
// chosen, "开始盘点" and the save. Undone by deleting the new check and its
// lines, and settled, untimed.
void BM_WholeCheckFill(benchmark::State& state)
{
    Sheet<TfrmCKAllCheck> s(QString(), QStringLiteral("CKWholeCheck"));
    TfrmCKAllCheck* w = s.window;
    const auto newChecks = [] {
        return Db().scalar(QStringLiteral("SELECT count(*) FROM CKWholeCheckDetail WHERE OrderNo <> 'QP0001'")).toInt();
    };
    const std::vector<Baseline> byHand =
        BaselinesOf("stocktake_fill", {{QStringLiteral("store"), QStringLiteral("111101")},
                                       {QStringLiteral("prefix"), Ctx.OrgDptNo},
                                       {QStringLiteral("digits"), QString::number(Ctx.OrderNoLength)},
                                       {QStringLiteral("user"), Ctx.CurUserName},
                                       {QStringLiteral("computer"), computerName()},
                                       // "#" stands for the new check's number.
                                       {QStringLiteral("log"), QStringLiteral("新增[仓库盘点单（方法2）]完毕,单据编号为(#)")}});
    const auto left = [] {
        QStringList rows = RowsOf(QStringLiteral("SELECT OrderDate, Operator, StoreNo, Amount, CheckFlag FROM CKWholeCheck "
                                                 "WHERE OrderNo <> 'QP0001'"));
        rows << RowsOf(QStringLiteral("SELECT SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount "
                                      "FROM CKWholeCheckDetail WHERE OrderNo <> 'QP0001' ORDER BY SerialNo"));
        // The log line, its number as "#".
        rows << RowsOf(QStringLiteral("SELECT l.UserNo, l.Computer, replace(l.ActionContent, w.OrderNo, '#') FROM XTUserLog l, "
                                      "CKWholeCheck w WHERE w.OrderNo <> 'QP0001' ORDER BY l.LogId DESC LIMIT 1"));
        return rows;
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
             Settle();
         },
         newChecks, left, left, byHand, {}},
        "method 2 fill, 20,000 goods", "fill");
    printMethodTwo(fill);
}
BENCHMARK(BM_WholeCheckFill)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOnShop(argc, argv, QStringLiteral("bench_stocktake"), ShopBase, fill);
}
