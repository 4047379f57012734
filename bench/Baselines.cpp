/*
 * Finds, fills in and runs the hand-written SQL baselines of a benchmark and checks refusals.
 * BaselinesOf reads each named script from the bench folder, putting quoted values in place of
 * ${key}; RunBaseline times one script on the shared connection. BaselineRefuses and
 * ProgramRefuses decide whether a baseline or the program's step refused by taking the caller's
 * left() snapshot before and after. RecordedPrompts stands in for the user's answers while a step
 * runs, and SameRowsBaselines keeps only the baselines whose rows match the program's, as timed
 * steps.
 */
#include "bench/Baselines.h"
#include "bench/AccountSetBench.h"
#include "bench/Shop.h"
#include "bench/SideBySide.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include <QFile>
#include <QRegularExpression>
#include <cstdio>

std::vector<Baseline> BaselinesOf(const QStringList& names, const std::map<QString, QString>& values)
{
    std::vector<Baseline> out;
    static const QRegularExpression left(QStringLiteral("\\$\\{\\w+\\}"));
    for (const QString& name : names)
        for (const char* folder : {"sql/", "sql/second/", "sql/third/"}) {
            const QString relative = QString::fromLatin1(folder) + name + QStringLiteral(".sql");
            QFile f(QStringLiteral(HV_BENCH_DIR "/") + relative);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            Baseline b{relative.toStdString(), QString::fromUtf8(f.readAll()), {}};
            for (const auto& [key, value] : values)
                b.sql.replace(QStringLiteral("${") + key + QLatin1Char('}'), QuotedStr(value));
            const QRegularExpressionMatch m = left.match(b.sql);
            // A placeholder without a value marks the baseline with an error; it is still
            // returned, but the runs below skip it.
            if (m.hasMatch())
                b.error = QStringLiteral("no value for %1").arg(m.captured());
            out.push_back(std::move(b));
        }
    if (out.empty())
        std::printf("no baseline found for %s\n", qPrintable(names.join(QStringLiteral(", "))));
    for (const Baseline& b : out)
        if (!b.error.isEmpty())
            std::printf("%s: %s, not run\n", b.label.c_str(), qPrintable(b.error));
    std::fflush(stdout);
    return out;
}

double RunBaseline(const Baseline& b)
{
    // The whole script is timed; on failure nothing is returned and the error goes on to the
    // caller.
    Stopwatch w;
    try {
        Db().execScript(b.sql);
    } catch (const DbError&) {
        // A script of explicit transaction statements stays in its failed
        // transaction; one without them was rolled back already.
        Db().execScript(QStringLiteral("ROLLBACK"));
        throw;
    }
    return w.ms();
}

bool BaselineRefuses(const char* what, const Baseline& b, const std::function<QStringList()>& left, bool& changed)
{
    // The snapshots before and after are compared as lists; any difference means the books
    // changed.
    const QStringList before = left();
    QString error;
    try {
        RunBaseline(b);
    } catch (const DbError& e) {
        error = e.message();
    }
    changed = left() != before;
    // Refused only when the script failed and left the books as they were; one that failed after
    // changing them does not count.
    const bool refused = !error.isEmpty() && !changed;
    std::printf("%s: %s %s%s\n", what, b.label.c_str(), refused ? "refuses" : "does NOT refuse",
                refused ? qPrintable(QStringLiteral(" (") + error.simplified().left(100) + QLatin1Char(')'))
                : error.isEmpty() ? (changed ? " (it went through and changed the books: the figure stops here)"
                                             : " (it went through)")
                                  : " (it failed but changed the books: the figure stops here)");
    std::fflush(stdout);
    return refused;
}

bool ProgramRefuses(const char* what, const std::function<void()>& step, const std::function<QStringList()>& left)
{
    const QStringList before = left();
    // Installed for the step alone: its destructor takes it away again.
    RecordedPrompts prompts;
    step();
    const bool unchanged = left() == before;
    // The program refuses when the books did not change and it showed at least one message.
    const bool refused = unchanged && !prompts.texts.isEmpty();
    std::printf("%s: the program %s%s\n", what, refused ? "refuses" : "does NOT refuse",
                prompts.texts.isEmpty() ? " (no message)"
                                        : qPrintable(QStringLiteral(" (") + prompts.texts.join(QStringLiteral(" / "))
                                                         .simplified().left(100) + QLatin1Char(')')));
    std::fflush(stdout);
    return refused;
}

RecordedPrompts::RecordedPrompts() { prompt::install(this); }
RecordedPrompts::~RecordedPrompts() { prompt::install(nullptr); }

// Answers as a user pressing the default would, else Yes to a yes/no question and Ok to others, so
// the step runs on without anyone there.
prompt::Answer RecordedPrompts::ask(const prompt::Message& m)
{
    texts << m.text;
    return m.defaultButton.value_or(m.buttons == prompt::Buttons::YesNo || m.buttons == prompt::Buttons::YesNoCancel
                                        ? prompt::Answer::Yes
                                        : prompt::Answer::Ok);
}

TimedSteps SameRowsBaselines(const char* what, const QStringList& programRows, const std::vector<Baseline>& baselines)
{
    TimedSteps out;
    for (const Baseline& b : baselines) {
        // Their error was already printed by BaselinesOf.
        if (!b.error.isEmpty())
            continue;
        QStringList rows;
        try {
            rows = RowsOf(b.sql);
        } catch (const DbError& e) {
            std::printf("%s: %s fails: %s\n", what, b.label.c_str(), qPrintable(e.message().simplified()));
            continue;
        }
        // A baseline returning other rows than the program's is left out of the timing.
        if (!SameRows(what, programRows, rows, b.label))
            continue;
        // The SQL is copied into the step, so it does not depend on baselines outliving the
        // returned steps.
        const QString sql = b.sql;
        out.emplace_back(b.label, [sql] {
            Stopwatch w;
            WalkStatement(sql);
            return w.ms();
        });
    }
    return out;
}
