#include "bench/AccountSetBench.h"
#include "bench/BenchServer.h"
#include "core/AccountTemplate.h"
#include "core/DataModule.h"
#include "core/PubUtils.h"
#include "platform/db/LocalServer.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

int RunOnAccountSet(int argc, char** argv, const QString& database, const std::function<void(Connection& db)>& fill)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetProgramFolder(QStringLiteral(HV_DIST_DIR "/CH"));
    return WithThrowawayServer([&](LocalServer& server) {
        auto* dm = new TDMFM(&app);
        int rc = 0;
        try {
            QString error;
            Connection base(QStringLiteral("base"));
            if (!base.open(server.params(QStringLiteral("postgres")), &error))
                throw DbError(error);
            AccountTemplate::createDatabase(base, database, AccountTemplate::Empty);
            if (!Db().open(server.params(database), &error))
                throw DbError(error);
            fill(Db());
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        } catch (const DbError& e) {
            std::fprintf(stderr, "database: %s\n", qPrintable(e.message()));
            rc = 1;
        }
        Db().close();
        delete dm;
        return rc;
    });
}
