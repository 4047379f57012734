#include "tests/support/TestServer.h"
#include "core/AccountTemplate.h"
#include "core/DataModule.h"
#include "core/PubUtils.h"
#include <QApplication>

namespace testserver {

void prepareAccountTemplate(Connection& base)
{
    SetProgramFolder(distFolder());
    if (!DMFM)
        new TDMFM(qApp);
    // Built once for the whole program; every test clones it.
    AccountTemplate::ensure(base, AccountTemplate::Empty);
}

QString createAccountSet()
{
    const QString name = uniqueDbName();
    Connection base(QStringLiteral("create"));
    if (!base.open(params(QStringLiteral("postgres"))))
        throw DbError(QStringLiteral("test server unreachable"));
    AccountTemplate::createDatabase(base, name, AccountTemplate::Empty);
    return name;
}

} // namespace testserver

void AccountSetTest::SetUp()
{
    Build::setEnglish(false);
    Ctx = WorkingContext{};
    SetProgramFolder(testserver::distFolder());
    prompts = std::make_unique<ScriptedPrompts>();
    dbName = testserver::createAccountSet();
    ASSERT_TRUE(Db().open(testserver::params(dbName)));
    Ctx.CurDBName = dbName;
}

void AccountSetTest::TearDown()
{
    Db().close();
    testserver::dropDatabase(dbName);
    prompts.reset();
    Build::setEnglish(false);
}
