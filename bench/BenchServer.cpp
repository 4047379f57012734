/*
 * Gives a benchmark a local server of its own in a temporary data folder and removes both
 * afterwards. RunOnThrowawayServer builds on WithThrowawayServer: it connects to the database
 * "postgres", lets prepare fill it, and then runs the benchmarks.
 */
#include "bench/BenchServer.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalServer.h"
#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

int WithThrowawayServer(const std::function<int(LocalServer& server)>& body)
{
    char tmpl[] = "/tmp/hvb-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir)
        return 1;
    ::setenv("XDG_DATA_HOME", dir, 1);
    LocalServer& server = LocalServer::instance();
    QString error;
    // Starts at 1, so a server that fails to start gives exit code 1 without body running.
    int rc = 1;
    if (server.ensureRunning(&error))
        rc = body(server);
    else
        std::fprintf(stderr, "server: %s\n", qPrintable(error));
    // Kept running for a look at what the benchmark left (psql -h on the
    // socket folder); stopped and removed by hand.
    if (qEnvironmentVariableIsSet("HV_BENCH_KEEP_SERVER")) {
        std::fprintf(stderr, "server kept: data in %s, socket in %s\n", dir, qPrintable(server.socketDir()));
        // Returns before stop and removal, so the server and its folder outlive the process.
        return rc;
    }
    server.stop();
    QDir(QString::fromLocal8Bit(dir)).removeRecursively();
    return rc;
}

int RunOnThrowawayServer(int argc, char** argv, const std::function<void(Connection& conn)>& prepare)
{
    QCoreApplication app(argc, argv);
    return WithThrowawayServer([&](LocalServer& server) {
        QString error;
        Connection conn(QStringLiteral("bench"));
        if (!conn.open(server.params(QStringLiteral("postgres")), &error)) {
            std::fprintf(stderr, "connect: %s\n", qPrintable(error));
            return 1;
        }
        // prepare runs before benchmark::Initialize, so its filling is never part of a timed run.
        prepare(conn);
        // Takes argc by reference through the lambda, so it can strip its own flags from argv.
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
