// The main road's audit of a 30-line purchase order (goods received: the
// generated receipt, stock and cost of every line, the order's progress,
// the supplier's payable) through its window, against the very statements
// that audit sends, run as plain SQL texts on one connection. The statements
// are taken from the server's log of one audit. Target: the window within
// 1.3x the plain statements. Runs its own throwaway server with an account
// set from the template.
#include "bench/AccountSetBench.h"
#include "core/PubUtils.h"
#include "documents/purchase/BuyOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/LocalServer.h"
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <map>

namespace {

const int kLines = 30;

void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JHOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, SettleTypeFlag, RePayType, Amount,
                             BuyAmount, TaxAmount, RecordCount)
            VALUES ('JH0001', '2026-03-01', '系统管理员', '111101', '111101', 1, '111101', 150, 150, 0, 30);
        INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, OrigPrice, Price, DisCount,
                                   BuyAmount, TaxRate, TaxAmount, Amount, InStoreQty, ReturnQty)
        SELECT 'JH0001', g, '1111' || lpad(g::text, 6, '0'), '111101', 1, 5, 5, 100, 5, 0, 0, 5, 0, 0
        FROM generate_series(1, 30) g;
    )"));
}

// The parameters of a logged statement ("$1 = 'a''b', $2 = NULL") by number.
std::map<int, QString> parameters(const QString& detail)
{
    std::map<int, QString> out;
    int i = 0;
    const int n = int(detail.size());
    while (i < n) {
        const int dollar = int(detail.indexOf(QLatin1Char('$'), i));
        if (dollar < 0)
            break;
        int j = dollar + 1;
        while (j < n && detail[j].isDigit())
            ++j;
        const int number = detail.mid(dollar + 1, j - dollar - 1).toInt();
        j = int(detail.indexOf(QLatin1Char('='), j)) + 2;
        int end = j;
        if (detail.mid(j, 4) == QLatin1String("NULL")) {
            end = j + 4;
        } else {
            // A quoted literal: quotes inside are doubled.
            end = j + 1;
            while (end < n) {
                if (detail[end] == QLatin1Char('\'')) {
                    if (end + 1 < n && detail[end + 1] == QLatin1Char('\'')) {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        }
        out[number] = detail.mid(j, end - j);
        i = end;
    }
    return out;
}

// The statements session pid sent, as plain texts with their values in
// place, from the server log read from offset on.
QStringList loggedStatements(const QString& path, qint64 offset, int pid)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return {};
    static const QRegularExpression head(QStringLiteral("^\\S+ \\S+ \\S+ \\[(\\d+)\\] (\\w+):  (.*)$"));
    static const QRegularExpression statement(QStringLiteral("^(?:statement|execute [^:]+): (.*)$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    struct Entry {
        int pid;
        QString level, text;
    };
    std::vector<Entry> entries;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = head.match(line);
        if (m.hasMatch())
            entries.push_back({m.captured(1).toInt(), m.captured(2), m.captured(3)});
        else if (!entries.empty())
            entries.back().text += QLatin1Char('\n') + line;
    }
    QStringList out;
    for (const Entry& e : entries) {
        if (e.pid != pid)
            continue;
        if (e.level == QLatin1String("LOG")) {
            const QRegularExpressionMatch m = statement.match(e.text);
            if (m.hasMatch())
                out << m.captured(1);
        } else if (e.level == QLatin1String("DETAIL") && e.text.startsWith(QLatin1String("parameters: "))
                   && !out.isEmpty()) {
            const std::map<int, QString> values = parameters(e.text.mid(12));
            // Highest numbers first, so $1 never eats the start of $12.
            for (auto it = values.rbegin(); it != values.rend(); ++it)
                out.back().replace(QStringLiteral("$") + QString::number(it->first), it->second);
        }
    }
    return out;
}

struct Road {
    QMdiArea area;
    TfrmBuyOrder& window;
    QStringList statements;

    // The order shown in its window, as the main window shows it.
    Road() : window(*opened())
    {
        area.resize(1200, 800);
        area.show();
        window.showInMdi(&area);
    }
    static TfrmBuyOrder* opened()
    {
        Ctx.OpenOrderNo = QStringLiteral("JH0001");
        return new TfrmBuyOrder;
    }
    // One audit through the window with the session's statements logged.
    void capture()
    {
        const QString log = LocalServer::instance().folder() + QStringLiteral("/server.log");
        const qint64 offset = QFileInfo(log).size();
        Db().exec(QStringLiteral("SET log_statement = 'all'"));
        window.bCheck->trigger();
        Db().exec(QStringLiteral("SET log_statement = 'none'"));
        statements = loggedStatements(log, offset, Db().backendPid());
        statements.removeLast(); // the SET that ended the logging
        window.bUnCheck->trigger();
    }
    bool audited() { return Db().scalar(QStringLiteral("SELECT CheckFlag FROM JHOrder WHERE OrderNo = 'JH0001'")).toInt() == 1; }
};

void BM_WindowAudit(benchmark::State& state)
{
    Road road;
    for (auto _ : state) {
        road.window.bCheck->trigger();
        state.PauseTiming();
        if (!road.audited()) {
            state.SkipWithError("the audit did not go through");
            break;
        }
        road.window.bUnCheck->trigger();
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_WindowAudit)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_SameStatementsAsPlainSql(benchmark::State& state)
{
    Road road;
    road.capture();
    if (road.statements.size() < 5) {
        state.SkipWithError("no statements logged");
        return;
    }
    for (auto _ : state) {
        try {
            for (const QString& s : road.statements)
                Db().execScript(s);
        } catch (const DbError& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.PauseTiming();
        road.window.RefreshOrder();
        road.window.bUnCheck->trigger();
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
    state.counters["statements"] = double(road.statements.size());
}
BENCHMARK(BM_SameStatementsAsPlainSql)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunOnPostingSet(argc, argv, QStringLiteral("bench_main_road"), fill);
}
