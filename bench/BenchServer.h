#pragma once
#include <functional>

class Connection;
class LocalServer;

// Starts the program's local server in a temporary data folder, runs body
// on it, then stops it and removes the folder. Returns body's exit code
// (1 when the server does not start). With HV_BENCH_KEEP_SERVER set the
// server keeps running and its folder stays, for a look with psql.
int WithThrowawayServer(const std::function<int(LocalServer& server)>& body);

// Runs the benchmarks named on the command line against a throwaway server
// of their own (the program's local-server code in a temporary folder),
// after prepare has filled its database "postgres" through conn. Returns
// the exit code for main.
int RunOnThrowawayServer(int argc, char** argv, const std::function<void(Connection& conn)>& prepare);
