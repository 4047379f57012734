#pragma once
#include <QString>
#include <functional>

// Runs the benchmarks named on the command line with the program's data
// module open on a fresh account set (from the template) of a throwaway
// server, offscreen, logged in as the administrator; prepare fills the set
// first. Returns the exit code for main.
int RunOnAccountSet(int argc, char** argv, const QString& database, const std::function<void()>& prepare);
