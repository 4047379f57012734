/*
 * Sets up benchmarks against a fresh account set and gives them helpers to measure windows against
 * plain SQL. RunOnAccountSet makes the application, picks the program folder, starts a throwaway
 * server, creates the database from the template, opens the shared Db() connection, fills the
 * global Ctx login, then runs fill and the benchmarks; RunOnPostingSet wraps it with seed rows.
 * CaptureStatements turns on statement logging for one step and rebuilds the statements from the
 * server log through loggedStatements and parameters. ServerCpu reads the server session's CPU
 * time from /proc around timed steps. Everything shares the one Db() connection and Ctx.
 */
#include "bench/AccountSetBench.h"
#include "bench/BenchServer.h"
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "core/reports/RootReport.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/LocalServer.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <unistd.h>

int RunOnAccountSet(int argc, char** argv, const QString& database, const std::function<void(Connection& db)>& fill,
                    const std::function<void(const std::function<void()>& runBenchmarks)>& passes)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // HV_BENCH_DIST names another build folder to take the account-set
    // template from: the same windows measured on an earlier schema.
    const QString dist = qEnvironmentVariable("HV_BENCH_DIST");
    // Without HV_BENCH_DIST, the CH folder under the build's HV_DIST_DIR.
    SetProgramFolder(dist.isEmpty() ? QStringLiteral(HV_DIST_DIR "/CH") : dist);
    // Everything runs within the throwaway server's lifetime; the lambda's return is the exit
    // code.
    return WithThrowawayServer([&](LocalServer& server) {
        auto* dm = new TDMFM(&app);
        int rc = 0;
        try {
            QString error;
            // A separate connection to the "postgres" database creates the account set; only then
            // is the shared connection opened on the new database.
            Connection base(QStringLiteral("base"));
            if (!base.open(server.params(QStringLiteral("postgres")), &error))
                throw DbError(error);
            AccountTemplate::createDatabase(base, database);
            if (!Db().open(server.params(database), &error))
                throw DbError(error);
            // Logged in as the administrator, as the windows expect.
            Ctx.CurUserNo = QStringLiteral("001");
            Ctx.CurUserCode = QStringLiteral("system");
            Ctx.CurUserName = QStringLiteral("系统管理员");
            Ctx.OrgDptNo = QStringLiteral("1111");
            fill(Db());
            // Initialize comes after fill, so the setup is never timed; it takes the benchmark
            // flags out of argc and argv.
            benchmark::Initialize(&argc, argv);
            if (passes)
                // A reporter of each pass's own: the library's default one
                // does not outlive its first run.
                passes([] {
                    benchmark::ConsoleReporter display;
                    benchmark::RunSpecifiedBenchmarks(&display);
                });
            else
                benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        } catch (const DbError& e) {
            std::fprintf(stderr, "database: %s\n", qPrintable(e.message()));
            rc = 1;
        }
        // Closed before the data module is deleted.
        Db().close();
        delete dm;
        return rc;
    });
}

int RunOnPostingSet(int argc, char** argv, const QString& database, const std::function<void(Connection& db)>& fill)
{
    return RunOnAccountSet(argc, argv, database, [&](Connection& db) {
        // Goods numbers are '1111' plus a six-digit serial and codes a five-digit one: g = 7 gives
        // '1111000007' and '00007'.
        db.execScript(QStringLiteral(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice)
            SELECT '1111' || lpad(g::text, 6, '0'), lpad(g::text, 5, '0'), '商品' || g, 2 FROM generate_series(1, 200) g;
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('111101', '01', '总仓');
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('111101', '01', '供应商');
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount)
                VALUES ('111101', '9001', '现金', '21120015', 100000);
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
            SELECT '111101', GoodsNo, 100, 2, 200 FROM JBGoods;
        )"));
        // The caller's fill runs after the seed, so it can use these rows.
        fill(db);
        // Set after fill, so these values replace any fill set.
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        Ctx.CurUserName = QStringLiteral("系统管理员");
    });
}

void Settle(const QString& tables)
{
    // "VACUUM " with an empty list vacuums the whole database; nothing here pauses timing, so the
    // caller does.
    Db().execScript(QStringLiteral("VACUUM ") + tables);
    Db().execScript(QStringLiteral("SELECT pg_switch_wal()"));
    Db().execScript(QStringLiteral("CHECKPOINT"));
}

void WalkStatement(const QString& sql)
{
    DbResult q = Db().select(sql);
    const int n = q.columnCount();
    while (q.next())
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            // Keeps each value read, so the walk over the rows is not optimised away.
            benchmark::DoNotOptimize(v);
        }
}

std::unique_ptr<TfrmRootReport> OpenDatedReport(const char* form, const QString& begin, const QString& end)
{
    // The returned pointer owns the window.
    std::unique_ptr<TfrmRootReport> w(qobject_cast<TfrmRootReport*>(WindowCatalogue::create(QString::fromLatin1(form))));
    w->show();
    w->setEditText(w->control(QStringLiteral("DBBeginDateTime")) ? "DBBeginDateTime" : "dtBeginDate", begin);
    w->setEditText("dtEndDate", end);
    return w;
}

namespace {
// The session's user and system time so far, from /proc (0 when unknown).
double sessionCpuMs()
{
    // The backend pid is the server process's, so this works only with the server on this machine;
    // any failure gives 0.
    QFile f(QStringLiteral("/proc/%1/stat").arg(Db().backendPid()));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readAll();
    // After the command name (which may hold blanks): state first, then
    // utime and stime as the 12th and 13th fields.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}
} // namespace

ServerCpu::~ServerCpu()
{
    // Set once in the destructor, so it spans every start/stop pair; kAvgIterations divides the
    // total by the iteration count.
    m_state.counters["server_cpu_ms"] = benchmark::Counter(m_total, benchmark::Counter::kAvgIterations);
}

void ServerCpu::start()
{
    // The /proc read happens with timing paused, so it does not count toward the step.
    m_state.PauseTiming();
    m_from = sessionCpuMs();
    m_state.ResumeTiming();
}

void ServerCpu::stop()
{
    m_state.PauseTiming();
    m_total += sessionCpuMs() - m_from;
    m_state.ResumeTiming();
}

namespace {
// The parameters of a logged statement ("$1 = 'a''b', $2 = NULL") by number.
std::map<int, QString> parameters(const QString& detail)
{
    // For "$1 = 'a''b', $2 = NULL": $1 maps to 'a''b' with its quotes and $2 to NULL, so a value
    // can be put back into the SQL as it stands.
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
        // Skips the '=' and the blank after it to the first character of the value.
        j = int(detail.indexOf(QLatin1Char('='), j)) + 2;
        int end = j;
        if (detail.mid(j, 4) == QLatin1String("NULL")) {
            end = j + 4;
        } else {
            // A quoted literal: quotes inside are doubled.
            end = j + 1;
            while (end < n) {
                if (detail[end] == QLatin1Char('\'')) {
                    // A doubled quote is part of the literal; a single one ends it, and end then
                    // points past it.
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
        // The next '$' is searched for after this value, so a '$' inside a literal is not taken as
        // a parameter.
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
    // A head line is three blank-separated fields, then "[pid] LEVEL:" and two blanks before the
    // text; any other line continues the entry before it.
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
        // Lines of other sessions are dropped.
        if (e.pid != pid)
            continue;
        // LOG lines carry the statement; a following DETAIL line with its parameters fills in the
        // statement last added.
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

} // namespace

QStringList CaptureStatements(const std::function<void()>& step)
{
    const QString log = LocalServer::instance().folder() + QStringLiteral("/server.log");
    // The log's size before the step, so only lines written from here on are read; 0 when the file
    // does not exist yet.
    const qint64 offset = QFileInfo(log).size();
    Db().exec(QStringLiteral("SET log_statement = 'all'"));
    step();
    Db().exec(QStringLiteral("SET log_statement = 'none'"));
    QStringList statements = loggedStatements(log, offset, Db().backendPid());
    if (!statements.isEmpty())
        statements.removeLast(); // the SET that ended the logging
    return statements;
}

bool ChangesTheBooks(const QString& s)
{
    // A statement counts when it starts with INSERT, UPDATE or DELETE, except an insert into
    // XTUserLog, or when it is a SELECT calling a function named p_… or ckbookas. "INSERT INTO
    // XTUserLog …" gives false, "SELECT p_x(1)" true, "SELECT * FROM t" false.
    static const QRegularExpression write(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The posting procedures, and the naming of the operation the stock's
    // book writes its rows under.
    static const QRegularExpression call(QStringLiteral("^\\s*SELECT\\b.*\\b(p_\\w+|ckbookas)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression log(QStringLiteral("^\\s*INSERT\\s+INTO\\s+XTUserLog\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return (write.match(s).hasMatch() && !log.match(s).hasMatch()) || call.match(s).hasMatch();
}
