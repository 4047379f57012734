/*
 * Gives each login test its own install folder and a freshly made registry database, with one
 * registered account set and the system administrator logged in to it. SetUp copies the SQL
 * templates and account.mis into a temporary folder and points the program and its ini file there.
 * It drops any msdb and vexo3 left by earlier runs, recreates msdb and registers the fixture's
 * set. The helpers read and write the AccountInfo registry through OtherDb on the shared
 * connection, and databaseExists asks the server's admin session. TearDown drops every database
 * listed in made, plus vexo3.
 */
#include "tests/shell/accounts/LoginFixture.h"
#include "core/windows/WindowCatalogue.h"
#include "tests/support/WindowDriver.h"
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/OtherDb.h"
#include "shell/accounts/AccountSets.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTimer>

void LoginTest::SetUp()
{
    // The base fixture's SetUp runs first; every later step here works through the connection
    // reached by Db().
    AccountSetTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    const QString dist = testserver::distFolder();
    QDir(folder.path()).mkpath("Data");
    // A failed copy stops SetUp, and the streamed name tells which file was missing.
    for (const char* f : {"Data/Norb.sql", "Data/yszt.sql", "account.mis"})
        ASSERT_TRUE(QFile::copy(dist + "/" + f, folder.filePath(f))) << f;
    // Templates are read from the temporary folder and ConfigServer.ini is written there, so each
    // test has its own copy.
    SetProgramFolder(folder.path());
    Ctx.ConfigIniFile = folder.filePath("ConfigServer.ini");
    // Points the ini at the local server "." as sa with an empty password.
    writeIni(".", "sa", "");
    // Every test starts from a server without registry and default set.
    for (const char* db : {"msdb", "vexo3"})
        if (databaseExists(db))
            testserver::dropDatabase(db);
    // On the test server's kept session, as a copy of the files: a session
    // and a logged copy per test cost more than the test's own steps.
    testserver::onAdmin([](Connection& admin) { admin.execScript("CREATE DATABASE msdb STRATEGY FILE_COPY"); });
    // The registry table must exist in the new msdb before registerSet inserts into it.
    AccountTemplate::ensureRegistry(Db());
    // msdb was just created empty, so registerSet's max+1 rule gives this set AccountNo 1.
    fixtureAccountNo = registerSet("测试帐套", dbName, "1111");
    loginToFixtureSet("001", "system", "系统管理员");
}

void LoginTest::TearDown()
{
    // vexo3 is added every time because CreateDemoAccount may make it in any test. A second
    // listing of the same name is skipped, since databaseExists is checked before each drop.
    made << "vexo3";
    for (const QString& db : made)
        if (databaseExists(db))
            testserver::dropDatabase(db);
    AccountSetTest::TearDown();
}

int LoginTest::registerSet(const QString& name, const QString& db, const QString& orgDptNo)
{
    OtherDb msdb(Db(), "msdb");
    // The next number is the highest plus one: a registry whose top number is 7 gives 8, and an
    // empty one gives 1.
    const int no = msdb->scalar("SELECT coalesce(max(AccountNo), 0) + 1 FROM AccountInfo").toInt();
    msdb->exec("INSERT INTO AccountInfo (AccountNo, AccountName, DBName, OrgDptNo) VALUES (?, ?, ?, ?)",
               {no, name, db, orgDptNo.isEmpty() ? QVariant() : QVariant(orgDptNo)});
    return no;
}

void LoginTest::loginToFixtureSet(const char* userNo, const char* code, const char* name)
{
    DataSet row;
    OtherDb msdb(Db(), "msdb");
    row.open("SELECT * FROM AccountInfo WHERE AccountNo = ?", {fixtureAccountNo}, &msdb.conn());
    // GetAccountSet fills Ctx from the fixture's own registry row; the operator fields are then
    // set over it.
    GetAccountSet(row, Ctx);
    Ctx.CurServerName = ".";
    Ctx.CurUserNo = userNo;
    Ctx.CurUserCode = code;
    Ctx.CurUserName = QString::fromUtf8(name);
}

QStringList LoginTest::registryRows()
{
    OtherDb msdb(Db(), "msdb");
    // A NULL HideFlag reads as 0, and the AccountNo order lets tests compare whole lists by
    // position.
    DbResult q = msdb->select("SELECT AccountName || '|' || DBName || '|' || coalesce(HideFlag, 0) FROM AccountInfo "
                               "ORDER BY AccountNo");
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool LoginTest::databaseExists(const QString& db)
{
    bool exists = false;
    testserver::onAdmin([&](Connection& admin) {
        // The name is lowered before the lookup because the server keeps unquoted database names
        // in lower case. So "Vexo3" and "vexo3" name the same database here.
        exists = admin.scalar("SELECT 1 FROM pg_database WHERE datname = lower(?)", {db}).isValid();
    });
    return exists;
}

void LoginTest::writeIni(const QString& server, const QString& user, const QString& password)
{
    // A fatal assertion in a void helper returns only from the helper, so the calling test carries
    // on after a failure.
    ASSERT_TRUE(WriteServerSettings({server, user, password}));
}

void openOnPage(QWidget& dlg, QTabWidget* pages, int page)
{
    // The program's own start step (execOnPage), then the dialog shown.
    WindowCatalogue::startOnPage(dlg, pages->objectName().toLatin1().constData(), page);
    dlg.show();
}
