// The splash of the start-up, and account sets built from the template.
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/accountsets/DbConnect.h"
#include "core/data/PubUtils.h"
#include "core/windows/Splash.h"
#include "platform/db/OtherDb.h"
#include "platform/io/IniFile.h"
#include "tests/support/TestServer.h"
#include <QLabel>
#include <QTemporaryDir>

TEST(Splash, ShowsTheConnectingMessage)
{
    // Only fixed properties of the shown form are checked: its message text, its 440 by 309 size
    // and its object name.
    TfrmSplash s;
    s.show();
    EXPECT_EQ(s.lblMsg->text(), "正在与服务器建立连接，请稍候...................");
    EXPECT_EQ(s.size(), QSize(440, 309));
    EXPECT_EQ(s.objectName(), "frmSplash");
}

TEST_F(AccountSetTest, AccountSetsAreClonedFromTheTemplateAndNamesAreChecked)
{
    const QString name = testserver::uniqueDbName("books");
    // The database is cloned from the template, inspected through a separate OtherDb session, and
    // dropped again by the test helper.
    AccountTemplate::createDatabase(Db(), name);
    {
        OtherDb books(Db(), name);
        for (const char* table : {"XTSqlData", "XTSqlField", "XTModule", "XTModuleE", "XTSqlDataE", "XTSqlFieldE",
                                  "XTUserLog"})
            EXPECT_TRUE(TableExists(books.conn(), table)) << table;
        // PostgreSQL's datlocprovider 'c' is the libc provider; the clone must use C.UTF-8 for
        // both collation and character type.
        EXPECT_EQ(books->scalar("SELECT datlocprovider::text || '|' || datcollate || '|' || datctype FROM pg_database "
                                "WHERE datname = current_database()")
                      .toString(),
                  "c|C.UTF-8|C.UTF-8");
    }
    testserver::dropDatabase(name);
    // A name holding a space and a semicolon is refused with DbError instead of being run, and
    // creating a database over dbName fails the same way.
    EXPECT_THROW(AccountTemplate::createDatabase(Db(), "x; DROP DATABASE msdb"), DbError);
    EXPECT_THROW(AccountTemplate::createDatabase(Db(), dbName), DbError); // exists
}

TEST_F(AccountSetTest, RegistryScriptCreatesAccountInfoOnce)
{
    // msdb is dropped and recreated empty, so ensureRegistry starts without an AccountInfo table.
    testserver::dropDatabase("msdb");
    {
        OtherDb admin(Db(), "postgres");
        admin->execScript("CREATE DATABASE msdb");
    }
    AccountTemplate::ensureRegistry(Db());
    // The second call must neither fail nor recreate the table.
    AccountTemplate::ensureRegistry(Db()); // already there: nothing happens
    OtherDb msdb(Db(), "msdb");
    msdb->exec("INSERT INTO AccountInfo(AccountNo, AccountName, DBName) VALUES (1, '演示帐套', 'yszt')");
    // Only the first three columns are checked: defaults of 3, 0 and 0 for columns the insert left
    // out.
    DbResult q = msdb->select("SELECT VersionFlag, PosFlag, HideFlag, GetBillType FROM AccountInfo");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 0);
    // 'YSZT' clashes with 'yszt', so uniqueness on DBName ignores case.
    EXPECT_THROW(msdb->exec("INSERT INTO AccountInfo(AccountNo, AccountName, DBName) VALUES (2, 'x', 'YSZT')"), DbError);
}

TEST_F(AccountSetTest, EveryTemplateTableHasAKeyAndACatalogueRow)
{
    // The rebuild, copy and delete levels work from XTTables; a table added
    // without its row would be skipped by them.
    DbResult q = Db().select(
        "SELECT t.table_name FROM information_schema.tables t "
        "WHERE t.table_schema = 'public' AND t.table_type = 'BASE TABLE' "
        "AND NOT EXISTS (SELECT 1 FROM XTTables x WHERE lower(x.TableName) COLLATE \"C\" = t.table_name) ORDER BY 1");
    // information_schema reports unquoted tables in lower case; XTTables names are lowered and
    // compared under the C collation, so a mixed-case catalogue entry still matches exactly.
    QStringList missing;
    while (q.next())
        missing << q.value(0).toString();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    // Every base table in the public schema must also carry a PRIMARY KEY constraint.
    DbResult k = Db().select(
        "SELECT t.table_name FROM information_schema.tables t WHERE t.table_schema = 'public' "
        "AND t.table_type = 'BASE TABLE' AND NOT EXISTS (SELECT 1 FROM information_schema.table_constraints c "
        "WHERE c.table_name = t.table_name AND c.constraint_type = 'PRIMARY KEY') ORDER BY 1");
    QStringList keyless;
    while (k.next())
        keyless << k.value(0).toString();
    EXPECT_TRUE(keyless.isEmpty()) << keyless.join(", ").toStdString();
}
