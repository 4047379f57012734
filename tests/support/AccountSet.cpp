#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/accountsets/DbConnect.h"
#include "core/data/PubUtils.h"
#include "platform/db/OtherDb.h"
#include <QApplication>
#include <unistd.h>

namespace {
// The template of ProgramFolder()'s script, built when missing. The
// prepared cluster has it: asked on postgres's session at hand, not on a
// session of ensure's own (a session costs the server a process).
QString templateOn(Connection& postgres)
{
    const QString name = AccountTemplate::templateName();
    return AccountTemplate::databaseExists(postgres, name) ? name : AccountTemplate::ensure(postgres);
}
} // namespace

namespace testserver {

void prepareAccountTemplate(Connection& base)
{
    SetProgramFolder(distFolder());
    if (!DMFM)
        new TDMFM(qApp);
    // Built once for the whole program; every test clones it.
    templateOn(base);
}

QString createAccountSet()
{
    const QString name = uniqueDbName();
    onAdmin([&](Connection& admin) {
        // The template's name hashes its script: worked out once per install folder.
        static QString folder, tpl;
        if (tpl.isEmpty() || folder != ProgramFolder()) {
            tpl = templateOn(admin);
            folder = ProgramFolder();
        }
        // The throwaway cluster serves nothing else: clones copy files.
        admin.execScript(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, tpl));
    });
    return name;
}

} // namespace testserver

int registerAccountSet(const QString& dbName, const QString& orgDptNo)
{
    static int seq = 0;
    // One session on msdb (made when missing, as the program does) serves
    // the registry and the row: a session costs the server a process start.
    Connection msdb;
    if (!ConnectDataBase(msdb, QStringLiteral("."), QString(), QString(), QStringLiteral("MSDB")))
        throw DbError(QStringLiteral("msdb unreachable"));
    AccountTemplate::ensureRegistry(msdb);
    Ctx.CurAccountNo = 700000 + (::getpid() % 100000) * 10 + ++seq % 10;
    msdb.exec(QStringLiteral("DELETE FROM AccountInfo WHERE AccountNo = ?"), {Ctx.CurAccountNo});
    msdb.exec(QStringLiteral("INSERT INTO AccountInfo (AccountNo, AccountName, DBName, OrgDptNo) VALUES (?, ?, ?, ?)"),
              {Ctx.CurAccountNo, dbName, dbName, orgDptNo});
    return Ctx.CurAccountNo;
}

void unregisterAccountSet(int accountNo)
{
    OtherDb(Db(), QStringLiteral("msdb"))->exec(QStringLiteral("DELETE FROM AccountInfo WHERE AccountNo = ?"), {accountNo});
}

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
    finishModalWaits();
    Db().close();
    testserver::dropDatabase(dbName);
    prompts.reset();
    Build::setEnglish(false);
}
