/*
 * Runs the benchmarks on a fresh database made from the empty account template, on the program's
 * local server in a temporary folder, with the data module's connection open on it and the
 * administrator's session set. prepare runs before the benchmarks. Once the folder exists, the
 * server is stopped and the folder removed on every return.
 */
#include "bench/BenchAccountSet.h"
#include "core/AccountTemplate.h"
#include "core/DataModule.h"
#include "core/PubUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalServer.h"
#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

int RunOnAccountSet(int argc, char** argv, const QString& database, const std::function<void()>& prepare)
{
    // Only when the caller has chosen no platform, so a run can still be given a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    char tmpl[] = "/tmp/hvb-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir)
        return 1;
    ::setenv("XDG_DATA_HOME", dir, 1);
    SetProgramFolder(QStringLiteral(HV_DIST_DIR "/CH"));
    LocalServer& server = LocalServer::instance();
    QString error;
    int rc = 0;
    if (!server.ensureRunning(&error)) {
        fprintf(stderr, "server: %s\n", qPrintable(error));
        rc = 1;
    } else {
        auto* dm = new TDMFM(&app);
        try {
            Connection base(QStringLiteral("base"));
            if (!base.open(server.params(QStringLiteral("postgres")), &error))
                throw DbError(error);
            // Made through the database "postgres", since the new one does not exist yet.
            AccountTemplate::createDatabase(base, database, AccountTemplate::Empty);
            if (!Db().open(server.params(database), &error))
                throw DbError(error);
            Ctx.CurUserNo = QStringLiteral("001");
            Ctx.CurUserCode = QStringLiteral("system");
            Ctx.CurUserName = QStringLiteral("系统管理员");
            Ctx.OrgDptNo = QStringLiteral("1111");
            prepare();
            benchmark::RunSpecifiedBenchmarks();
        } catch (const DbError& e) {
            fprintf(stderr, "database: %s\n", qPrintable(e.message()));
            rc = 1;
        }
        // Reached after success and after a DbError alike.
        Db().close();
        delete dm;
    }
    benchmark::Shutdown();
    server.stop();
    QDir(QString::fromLocal8Bit(dir)).removeRecursively();
    return rc;
}
