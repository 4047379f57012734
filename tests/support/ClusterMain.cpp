// Makes the cluster every test program starts from a copy of: the build
// runs it again when the account-set scripts change. It holds what each
// program would otherwise make on start: the initialised cluster, the
// tester's role, the plain template and the account-set templates of both
// builds.
#include "core/accountsets/AccountTemplate.h"
#include "core/data/PubUtils.h"
#include "tests/support/TestServer.h"
#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return testserver::makeCluster([](Connection& base) {
        for (const char* build : {"EN", "CH"}) {
            SetProgramFolder(QDir(testserver::distFolder()).absoluteFilePath(QStringLiteral("../") + QLatin1String(build)));
            AccountTemplate::ensure(base);
        }
    });
}
