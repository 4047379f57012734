#pragma once
#include <functional>

class Connection;

// Runs the benchmarks named on the command line against a throwaway server
// of their own (the program's local-server code in a temporary folder),
// after prepare has filled its database "postgres" through conn. Returns
// the exit code for main.
int RunOnThrowawayServer(int argc, char** argv, const std::function<void(Connection& conn)>& prepare);
