#pragma once
#include <QString>
#include <functional>

class Connection;

// Runs the benchmarks named on the command line against an account set
// (database) made from the template on a throwaway server of their own,
// opened as the data module's connection, with a QApplication (offscreen
// unless a platform is set); fill prepares it first. Returns the exit code
// for main.
int RunOnAccountSet(int argc, char** argv, const QString& database, const std::function<void(Connection& db)>& fill);
