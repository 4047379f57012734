#pragma once
#include <QString>
#include <functional>
#include <memory>

class Connection;

// Runs the benchmarks named on the command line against an account set
// (database) made from the template on a throwaway server of their own,
// opened as the data module's connection, with a QApplication (offscreen
// unless a platform is set), logged in as the administrator; fill prepares it first. Returns the exit code
// for main.
int RunOnAccountSet(int argc, char** argv, const QString& database, const std::function<void(Connection& db)>& fill);

// The same for the posting benchmarks: 200 goods at cost 2, each with 100 in
// store "111101", a supplier "111101" and an account "111101"; then fill.
// Document numbers by serial, four digits; the operator the administrator.
int RunOnPostingSet(int argc, char** argv, const QString& database, const std::function<void(Connection& db)>& fill);

class TfrmRootReport;

// Runs sql on the shared connection and reads every value of every row once:
// the raw statement a query window is measured against.
void WalkStatement(const QString& sql);
// The query window of form, shown, its begin edit (DBBeginDateTime) and end
// edit (dtEndDate) holding the dates.
std::unique_ptr<TfrmRootReport> OpenDatedReport(const char* form, const QString& begin, const QString& end);
