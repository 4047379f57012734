#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace benchmark {
class State;
}

class Connection;

// Runs the benchmarks named on the command line against an account set
// (database) made from the template on a throwaway server of their own,
// opened as the data module's connection, with a QApplication (offscreen
// unless a platform is set), logged in as the administrator; fill prepares it first. Returns the exit code
// for main. passes, when given, runs the benchmarks itself, through the
// function it is handed, as many times as it calls it.
int RunOnAccountSet(int argc, char** argv, const QString& database, const std::function<void(Connection& db)>& fill,
                    const std::function<void(const std::function<void()>& runBenchmarks)>& passes = nullptr);

// The same for the posting benchmarks: 200 goods at cost 2, each with 100 in
// store "111101", a supplier "111101" and an account "111101"; then fill.
// Document numbers by serial, four digits; the operator the administrator.
int RunOnPostingSet(int argc, char** argv, const QString& database, const std::function<void(Connection& db)>& fill);

// The statements step sends on the data module's connection, taken from
// the server's log, as plain texts with their values in place: the same
// work as SQL alone, to measure a window against.
QStringList CaptureStatements(const std::function<void()>& step);

// Whether a statement of a captured step changes the books: the statements
// that write, the calls of the posting procedures, and the naming of the
// operation whose stock changes the stock's book takes (CKBookAs). Not the reads, the
// transaction's own statements, the savepoints, nor the operation's log
// line.
bool ChangesTheBooks(const QString& Statement);

class TfrmRootReport;

// Runs sql on the shared connection and reads every value of every row once:
// the raw statement a query window is measured against.
void WalkStatement(const QString& sql);

// Untimed between two rounds that write much: the dead rows vacuumed away
// (VACUUM of tables, a list of names; the whole database when empty), and
// the next round begun in a new WAL file after a checkpoint. A round that
// filled a WAL file paid its flush, or the writing of the pages the round
// before left dirty (up to 0.4 s here), and the timings of either side fell
// in two groups at random.
void Settle(const QString& tables = QString());
// The query window of form, shown, its begin edit (DBBeginDateTime, else
// dtBeginDate) and end edit (dtEndDate) holding the dates.
std::unique_ptr<TfrmRootReport> OpenDatedReport(const char* form, const QString& begin, const QString& end);

// What the server session of the data module's connection spends on the
// timed steps, in CPU milliseconds (the kernel's clock ticks, so a mean over
// the iterations): on a busy machine the wall time says little, this and the
// benchmark's own CPU time say what a step costs. Reported as the counter
// "server_cpu_ms" per iteration.
class ServerCpu {
public:
    explicit ServerCpu(benchmark::State& state) : m_state(state) {}
    ~ServerCpu();
    // Around a timed step (timing runs; the reading is left out of it).
    void start();
    void stop();

private:
    benchmark::State& m_state;
    double m_from = 0, m_total = 0;
};
