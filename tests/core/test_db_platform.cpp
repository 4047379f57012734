// The connection, quoting, transactions and errors against the real server.
#include "core/DataModule.h"
#include "platform/db/Connection.h"
#include "platform/db/OtherDb.h"
#include "platform/db/Quote.h"
#include "platform/db/SqlScript.h"
#include "tests/support/TestServer.h"

class DbPlatform : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Db().execScript("CREATE TABLE t_item (code citext PRIMARY KEY, name citext, qty numeric(18,4))");
    }
    int count() { return Db().scalar("SELECT count(*) FROM t_item").toInt(); }
};

TEST_F(DbPlatform, BoundAndQuotedValuesNeverChangeTheStatement)
{
    // The value closes the string literal and appends a second statement; it must come back as
    // stored data, so neither the bound INSERT nor the SELECT built with QuotedStr may let it
    // change the statement's shape.
    const QString evil = "x'); DROP TABLE t_item; --";
    Db().exec("INSERT INTO t_item(code, name) VALUES (?, ?)", {evil, QString("O'Brien")});
    EXPECT_EQ(Db().scalar("SELECT name FROM t_item WHERE code = " + QuotedStr(evil)).toString(), "O'Brien");
    // The named parameter is given in lower case, so this match on "O'Brien" depends on the citext
    // column and not on the bound text.
    DbResult q = Db().select("SELECT code FROM t_item WHERE name = :n", QVariantMap{{"n", "o'brien"}});
    ASSERT_TRUE(q.next()); // citext: equality ignores case
    EXPECT_EQ(q.value(0).toString(), evil);
}

TEST_F(DbPlatform, QuotingHelpers)
{
    // QuotedStr doubles each embedded single quote and wraps the result in single quotes; an empty
    // input still gives a two-quote literal.
    EXPECT_EQ(QuotedStr("a'b"), "'a''b'");
    EXPECT_EQ(QuotedStr(""), "''");
    // Dotted names pass as plain identifiers; a semicolon with spaces, or a double quote, does
    // not.
    EXPECT_TRUE(IsPlainIdent("MSDB.dbo.AccountInfo"));
    EXPECT_FALSE(IsPlainIdent("t; drop table x"));
    EXPECT_FALSE(IsPlainIdent("a\"b"));
    EXPECT_THROW(CheckIdent("1abc"), std::invalid_argument);
    EXPECT_TRUE(IsValidDbName("Books_2026"));
    // Each refused name breaks one rule: empty, a leading digit, a space, either quote, or a
    // hyphen; letters, digits after the first character, and underscores are allowed.
    for (const char* bad : {"", "2books", "bo oks", "b'x", "b\"x", "b-x"})
        EXPECT_FALSE(IsValidDbName(bad)) << bad;
    // A 64-character name is refused, one past PostgreSQL's 63-byte identifier limit.
    EXPECT_FALSE(IsValidDbName(QString(64, 'a')));
}

TEST_F(DbPlatform, TransactionRollsBackUnlessCommittedAndNestsWithSavepoints)
{
    {
        // Leaving this scope without commit() rolls the insert back, so the count is 0 below.
        Transaction t(Db());
        Db().exec("INSERT INTO t_item(code) VALUES ('a')");
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction outer(Db());
        Db().exec("INSERT INTO t_item(code) VALUES ('a')");
        {
            // A Transaction opened inside another acts as a savepoint: leaving its scope
            // uncommitted undoes only 'b', and the depth drops back to 1.
            Transaction inner(Db());
            Db().exec("INSERT INTO t_item(code) VALUES ('b')");
            // inner not committed: only its work is undone
        }
        EXPECT_EQ(Db().transactionDepth(), 1);
        // Only the outer commit makes 'a' permanent, after which no transaction remains open.
        outer.commit();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(Db().inTransaction());
}

TEST_F(DbPlatform, ErrorsCarrySqlStateAndAbortTheTransactionAsAWhole)
{
    // 'dup' is inserted outside any transaction, so it survives when the failed transaction below
    // rolls back and takes 'new' with it.
    Db().exec("INSERT INTO t_item(code) VALUES ('dup')");
    try {
        Transaction t(Db());
        Db().exec("INSERT INTO t_item(code) VALUES ('new')");
        Db().exec("INSERT INTO t_item(code) VALUES ('DUP')"); // citext key: same as 'dup'
        t.commit();
        FAIL() << "duplicate accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.uniqueViolation());
        // 23505 is PostgreSQL's SQLSTATE for unique_violation.
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_FALSE(e.connectionLost());
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(Db().inTransaction());
    // the session is usable afterwards
    EXPECT_EQ(Db().scalar("SELECT 1").toInt(), 1);
}

TEST_F(DbPlatform, SwitchingToAMissingDatabaseKeepsTheCurrentSession)
{
    const QString before = Db().databaseName();
    QString error;
    // A failed switch returns false and fills the error text instead of throwing; the server's
    // current_database() confirms the session never moved.
    EXPECT_FALSE(Db().switchDatabase("no_such_books", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Db().databaseName(), before);
    EXPECT_EQ(Db().scalar("SELECT current_database()").toString(), before);
}

TEST_F(DbPlatform, TerminatedSessionIsReportedAsLostConnection)
{
    // The pid is read first, because the session cannot report it once terminated.
    const int pid = Db().backendPid();
    {
        // A separate session on the postgres database ends the test's backend; the braces close it
        // before Db() is used again.
        OtherDb killer(Db(), "postgres");
        killer->exec("SELECT pg_terminate_backend(?)", {pid});
    }
    try {
        Db().scalar("SELECT 1");
        FAIL() << "statement on a terminated session succeeded";
    } catch (const DbError& e) {
        // On failure the SQLSTATE and text show what kind of error came instead.
        EXPECT_TRUE(e.connectionLost()) << e.sqlState().toStdString() << " " << e.message().toStdString();
    }
}

// GO on a line of its own splits the script in any case and with surrounding blanks; CRLF becomes
// LF, each batch ends with a newline even when the script does not, empty batches are dropped, and
// GO inside a word such as 'GOOD' does not split.
TEST(SqlScript, GoSplitsBatches)
{
    struct Case {
        const char* script;
        QStringList batches;
    } cases[] = {
        {"select 1\nGO\nselect 2\nGO\n", {"select 1\n", "select 2\n"}},
        {"select 1\ngo\nselect 2", {"select 1\n", "select 2\n"}},
        {"select 1\r\n  GO \r\nselect 2\r\n", {"select 1\n", "select 2\n"}},
        {"select 'GOOD'\nGO\n\nGO\n", {"select 'GOOD'\n"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitGoBatches(c.script), c.batches) << c.script;
}

TEST_F(DbPlatform, TemplateBooksSortChineseInPinyinOrderAndCompareWithoutCase)
{
    // By pinyin the initials run a, l, w, zh; code-point order would put 张 first and 阿 last.
    Db().exec("INSERT INTO t_item(code, name) VALUES ('1','张三'),('2','李四'),('3','王五'),('4','阿明')");
    DbResult q = Db().select("SELECT name FROM t_item ORDER BY name");
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    EXPECT_EQ(names, QStringList({"阿明", "李四", "王五", "张三"}));
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_item WHERE name LIKE '张%'").toInt(), 1);
    // The key is then found by = in upper case and by LIKE in lower case, since citext compares
    // both without case.
    Db().exec("INSERT INTO t_item(code, name) VALUES ('Goods', 'x')");
    EXPECT_EQ(Db().scalar("SELECT name FROM t_item WHERE code = 'GOODS'").toString(), "x");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_item WHERE code LIKE 'go%'").toInt(), 1);
}

TEST_F(DbPlatform, CommitOfATransactionWithASwallowedErrorFails)
{
    Transaction t(Db());
    Db().exec("INSERT INTO t_item(code) VALUES ('a')");
    try {
        Db().exec("INSERT INTO t_item(code) VALUES ('A')"); // duplicate, caught and ignored
    } catch (const DbError&) {
    }
    // The duplicate put the server transaction into the aborted state; transactionFailed() reports
    // it although the exception was swallowed.
    EXPECT_TRUE(Db().transactionFailed());
    try {
        // commit() must throw 25P02, PostgreSQL's in_failed_sql_transaction, rather than report
        // success; afterwards 'a' is gone, no transaction is open and the session still answers.
        t.commit();
        FAIL() << "commit reported success";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "25P02");
    }
    EXPECT_FALSE(Db().inTransaction());
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Db().scalar("SELECT 1").toInt(), 1);
}
