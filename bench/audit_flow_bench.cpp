// Audit and un-audit from a document's window on the shop (20,000 goods in
// 2 warehouses): a purchase order settled with goods (its audit generates
// an audited receipt, moves the stock and cost of each line and the
// supplier's payable), of 1 line and of 200 lines.
//  - The audit against every hand-written SQL of the same effect
//    (bench/sql/, second/ and third/ audit_order, each checked to leave
//    the same rows and, like the window, to refuse an audited order):
//    goals within 2x for 1 line and 1.5x for 200 lines of the fastest, on
//    the min and the median.
//  - Audit and un-audit against the statements among the window's own that
//    change the books, run as plain SQL texts in one transaction on the
//    same connection (taken from the server's log of one audit): what the
//    window adds (the flags under the row lock, the server's day, the
//    reload after the commit, its log line); goals within 1.5x for 1 line
//    and 1.3x for 200 lines.
#include "bench/AccountSetBench.h"
#include "bench/Baselines.h"
#include "bench/Shop.h"
#include "bench/SideBySide.h"
#include "core/data/PubUtils.h"
#include "documents/purchase/BuyOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include <QAction>
#include <QMdiArea>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Two orders of the shop's supplier into its main warehouse, settled with
// goods: 1 line and 200 lines of different goods.
void fill(Connection& c)
{
    for (const auto& [no, lines] : {std::pair{"JH0001", 1}, std::pair{"JH0002", 200}}) {
        c.exec(QStringLiteral("INSERT INTO JHOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, SettleTypeFlag, "
                              "RePayType, Amount, BuyAmount, TaxAmount, RecordCount) "
                              "VALUES (?, '2026-03-01', '系统管理员', '150001', '111101', 1, '001', "
                              "CAST(? AS numeric), CAST(? AS numeric), 0, CAST(? AS integer))"),
               {QString::fromLatin1(no), lines * 5, lines * 5, lines});
        c.exec(QStringLiteral("INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, OrigPrice, Price, "
                              "DisCount, BuyAmount, TaxRate, TaxAmount, Amount, InStoreQty, ReturnQty) "
                              "SELECT ?, g, '1111' || lpad((g * 97 % 20000 + 1)::text, 6, '0'), '111101', 1, 5, 5, 100, "
                              "5, 0, 0, 5, 0, 0 FROM generate_series(1, CAST(? AS integer)) g"),
               {QString::fromLatin1(no), lines});
    }
    Ctx.GetBillType = 1;
    Ctx.OrderNoLength = 4;
    Ctx.CurUserName = QStringLiteral("系统管理员");
}

// What an audit of the order leaves, the generated receipt's number left
// out (each audit takes a new one): the order and its lines, the receipt
// and its lines, the goods, their stock rows in every warehouse, the cost
// memo (without the row versions it names), the supplier, what the stock's
// book took since mark (under the receipt), the log's last line (withLog).
QStringList leftByAudit(const QString& no, qint64 mark, bool withLog = true)
{
    QStringList rows;
    const QString n = QuotedStr(no);
    for (const QString& sql : {
             QStringLiteral("SELECT o.CheckFlag, o.CheckMan, o.CheckDate, o.FinishFlag, "
                            "o.CKJHCheckOrderNO = (SELECT max(OrderNo) FROM CKJHCheck WHERE BillOrderNo = o.OrderNo) "
                            "FROM JHOrder o WHERE o.OrderNo = %1"),
             QStringLiteral("SELECT SerialNo, InStoreQty FROM JHOrderDetail WHERE OrderNo = %1 ORDER BY SerialNo"),
             QStringLiteral("SELECT OrderDate, SupplierNo, StoreNo, InOutTypeNo, DepartmentNo, EmployeeNo, Operator, "
                            "PayAmount, Amount, CKAmount, PatchAmount, CheckFlag, CheckDate, CheckMan, RePayType, "
                            "RecordCount, Memo, RedFlag, RedDate, RedMan, CollateType, HasRed "
                            "FROM CKJHCheck WHERE BillOrderNo = %1"),
             QStringLiteral("SELECT d.SerialNo, d.GoodsNo, d.Quantity, d.OrigPrice, d.Price, d.DisCount, d.BuyAmount, "
                            "d.TaxRate, d.TaxAmount, d.Amount, d.CKPrice, d.CKAmount, d.PatchPrice, d.PatchAmount, d.Unit, "
                            "d.MixUnit, d.UnitRate, d.RelatedOrderNo, d.OrderSerialNo, d.Memo FROM CKJHCheckDetail d "
                            "JOIN CKJHCheck h ON h.OrderNo = d.OrderNo WHERE h.BillOrderNo = %1 ORDER BY d.SerialNo"),
             QStringLiteral("SELECT g.GoodsNo, g.CostPrice, g.LastBuyPrice, g.LastBuyDate FROM JBGoods g "
                            "WHERE g.GoodsNo IN (SELECT GoodsNo FROM JHOrderDetail WHERE OrderNo = %1) ORDER BY 1"),
             QStringLiteral("SELECT c.StoreNo, c.GoodsNo, c.Quantity, c.CostPrice, c.Amount FROM CKCurrStore c "
                            "WHERE c.GoodsNo IN (SELECT GoodsNo FROM JHOrderDetail WHERE OrderNo = %1) ORDER BY 1, 2"),
             QStringLiteral("SELECT DocKey, GoodsNo, Move, CostBefore, CostAfter, StockAfter FROM CKCostMemo "
                            "WHERE DocKey = 'frmbuyorder:' || %1 ORDER BY 2"),
             QStringLiteral("SELECT SupplierNo, NeedPay FROM JBSupplier WHERE SupplierNo = "
                            "(SELECT SupplierNo FROM JHOrder WHERE OrderNo = %1)")})
        rows << RowsOf(sql.arg(n));
    rows << BookedSince(mark, QStringLiteral("SELECT CKJHCheckOrderNO FROM JHOrder WHERE OrderNo = %1").arg(n));
    if (withLog)
        rows << RowsOf(QStringLiteral("SELECT UserNo, Computer, ActionContent FROM XTUserLog ORDER BY LogId DESC LIMIT 1"));
    return rows;
}

struct Document {
    QMdiArea area;
    TfrmBuyOrder* window;
    explicit Document(const char* no)
    {
        Ctx.OpenOrderNo = QString::fromLatin1(no);
        window = new TfrmBuyOrder;
        area.resize(1200, 800);
        area.show();
        window->showInMdi(&area);
    }
    bool audited() const
    {
        return Db().scalar(QStringLiteral("SELECT CheckFlag FROM JHOrder WHERE OrderNo = ?"), {window->strMTableIDValue})
                   .toInt()
               == 1;
    }
};

// The changing statements of one step, in a transaction of their own.
QStringList changesOf(const QStringList& statements)
{
    QStringList out{QStringLiteral("BEGIN")};
    for (const QString& s : statements)
        if (ChangesTheBooks(s))
            out << s;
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

// Each timed step starts without kept statements, as the plain texts leave
// the connection (execScript drops them): otherwise the window's step pays,
// on every other round, for preparing again what the one before had kept.
double runWindow(QAction* action)
{
    Db().execScript(QStringLiteral("DEALLOCATE ALL"));
    Stopwatch w;
    action->trigger();
    return w.ms();
}

void printStatements(const char* what, const QStringList& all)
{
    std::printf("%s: %lld statements, %lld of them changes\n", what, static_cast<long long>(all.size()),
                static_cast<long long>(changesOf(all).size() - 2));
    if (qEnvironmentVariableIsSet("HV_BENCH_SHOW_STATEMENTS"))
        for (const QString& s : all)
            std::printf("  %s %s\n", ChangesTheBooks(s) ? "*" : " ", qPrintable(s.simplified().left(160)));
}

// The figures of every step, printed together once all have run.
struct Row {
    std::string what, baseline;
    SideBySide figures;
    double goal;
};
std::vector<Row>& rows()
{
    static std::vector<Row> all;
    return all;
}

void report(benchmark::State& state, const std::string& what, const std::string& baseline, const SideBySide& figures,
            double goal)
{
    // A race names the baseline it holds the window to itself.
    figures.report(state, figures.against.empty() ? what + " vs " + baseline + " [" + ShopPass() + "]"
                                                  : what + " [" + ShopPass() + "]",
                   goal);
    rows().push_back({what + " [" + ShopPass() + "]", baseline, figures, goal});
}

void printTable()
{
    if (rows().empty())
        return;
    std::printf("\n%-40s | %-28s | %-19s | %-19s | %-19s | %-15s | %s\n", "window step", "baseline", "program ms",
                "baseline ms", "window adds ms", "ratio", "goal");
    std::printf("%-40s | %-28s | %8s %10s | %8s %10s | %8s %10s | %6s %8s |\n", "", "", "min", "median", "min",
                "median", "min", "median", "min", "median");
    for (const Row& r : rows()) {
        const SideBySide& f = r.figures;
        const double pMin = SideBySide::min(f.program), pMed = SideBySide::median(f.program);
        const double bMin = SideBySide::min(f.baseline), bMed = SideBySide::median(f.baseline);
        std::printf("%-40s | %-28s | %8.2f %10.2f | %8.2f %10.2f | %8.2f %10.2f | %6.3f %8.3f | %.2f %s\n",
                    r.what.c_str(), r.baseline.c_str(), pMin, pMed, bMin, bMed, pMin - bMin, pMed - bMed,
                    f.ratioOfMins(), f.ratioOfMedians(), r.goal,
                    f.ratioOfMins() <= r.goal && f.ratioOfMedians() <= r.goal ? "met" : "NOT met");
    }
    std::printf("(%d alternated runs each; baselines: the fastest hand-written SQL of the same effect, and the step's "
                "own statements that change the books as plain SQL)\n",
                BenchRounds());
}

void BM_AuditSideBySide(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const char* number = lines == 1 ? "JH0001" : "JH0002";
    const QString no = QString::fromLatin1(number);
    // A second window on the order, opened before the audit: it still
    // offers the audit of an order audited meanwhile.
    Document other(number);
    Document doc(number);
    QAction* audit = doc.window->bCheck;
    QAction* unAudit = doc.window->bUnCheck;
    const std::string n = std::to_string(lines) + (lines == 1 ? " line" : " lines");

    QString computer;
    GetLocalComputerName(computer);
    const std::vector<Baseline> baselines = BaselinesOf(
        "audit_order", {{QStringLiteral("no"), no},
                        {QStringLiteral("prefix"), Ctx.OrgDptNo},
                        {QStringLiteral("digits"), QString::number(Ctx.OrderNoLength)},
                        {QStringLiteral("user"), Ctx.CurUserName},
                        {QStringLiteral("memo"), QStringLiteral("由进货订单《%1》的<清货>方式生成").arg(no)},
                        {QStringLiteral("computer"), computer},
                        {QStringLiteral("log"), QStringLiteral("审核[进货订单 ]完毕,单据编号为(%1)").arg(no)}});
    const qint64 audited = BookMark();
    audit->trigger();
    const QStringList program = leftByAudit(no, audited);
    // The audited order is refused by the window and by each hand-written
    // audit, and stays as it was.
    const qint64 refused = BookMark();
    const auto books = [&] { return leftByAudit(no, refused, false); };
    const std::string refusal = "audit of an audited order of " + n;
    bool refuses = ProgramRefuses(refusal.c_str(), [&] { other.window->bCheck->trigger(); }, books);
    std::vector<const Baseline*> refusing;
    for (const Baseline& b : baselines) {
        bool changed = false;
        if (b.error.isEmpty() && BaselineRefuses(refusal.c_str(), b, books, changed))
            refusing.push_back(&b);
        if (changed) {
            state.SkipWithError((b.label + " audited the audited order again").c_str());
            return;
        }
    }
    unAudit->trigger();
    if (!refuses || doc.audited()) {
        state.SkipWithError("the window does not refuse an audited order, or its un-audit failed");
        return;
    }

    // Each hand-written audit leaves what the window's does.
    TimedSteps byHand;
    for (const Baseline* b : refusing) {
        const qint64 before = BookMark();
        RunBaseline(*b);
        doc.window->RefreshOrder();
        const QStringList handWritten = leftByAudit(no, before);
        unAudit->trigger();
        if (doc.audited()) {
            state.SkipWithError("the window's un-audit failed after a hand-written audit");
            return;
        }
        if (!SameRows(("audit of " + n).c_str(), program, handWritten, b->label))
            continue;
        byHand.emplace_back(b->label, [&doc, unAudit, b] {
            const double ms = RunBaseline(*b);
            doc.window->RefreshOrder();
            unAudit->trigger();
            return ms;
        });
    }
    if (byHand.empty()) {
        state.SkipWithError("no hand-written audit leaves what the window's does and refuses what it refuses");
        return;
    }

    const QStringList auditStatements = CaptureStatements([&] { audit->trigger(); });
    const QStringList unAuditStatements = CaptureStatements([&] { unAudit->trigger(); });
    printStatements(("audit of " + n).c_str(), auditStatements);
    printStatements(("un-audit of " + n).c_str(), unAuditStatements);
    const QStringList auditChanges = changesOf(auditStatements), unAuditChanges = changesOf(unAuditStatements);
    for (auto _ : state) {
        if (doc.audited()) {
            state.SkipWithError("the document stayed audited");
            break;
        }
        // Each audit followed by the window's un-audit, not timed.
        auto windowAudit = [&] {
            const double ms = runWindow(audit);
            if (!doc.audited())
                state.SkipWithError("the audit did not go through");
            unAudit->trigger();
            return ms;
        };
        const SideBySide byHandFigures = SideBySide::race(BenchRounds(), windowAudit, byHand);
        report(state, "audit of " + n, byHandFigures.against, byHandFigures, lines == 1 ? 2 : 1.5);
        const SideBySide audits = SideBySide::run(BenchRounds(), windowAudit, [&] {
            const double ms = runPlain(auditChanges);
            doc.window->RefreshOrder();
            unAudit->trigger();
            return ms;
        });
        report(state, "audit of " + n, "its statements", audits, lines == 1 ? 1.5 : 1.3);
        const SideBySide unAudits = SideBySide::run(
            BenchRounds(),
            [&] {
                audit->trigger();
                return runWindow(unAudit);
            },
            [&] {
                // The audited state the logged un-audit undoes: the logged audit.
                runPlain(auditChanges);
                const double ms = runPlain(unAuditChanges);
                doc.window->RefreshOrder();
                return ms;
            });
        report(state, "un-audit of " + n, "its statements", unAudits, lines == 1 ? 1.5 : 1.3);
    }
}
BENCHMARK(BM_AuditSideBySide)->Arg(1)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int status = RunOnShop(argc, argv, QStringLiteral("bench_audit_flow"), ShopBase, fill);
    printTable();
    return status;
}
