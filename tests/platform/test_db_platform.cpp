// The connection, quoting, transactions and errors against the real server.
#include "platform/db/DefaultConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalServer.h"
#include "platform/db/OtherDb.h"
#include "platform/db/Quote.h"
#include "platform/db/SqlScript.h"
#include "tests/support/TestServer.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <optional>

class DbPlatform : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A name in the collation the template's names carry.
        Db().execScript("CREATE TABLE t_item (code citext PRIMARY KEY, name citext COLLATE \"zh-x-icu\", "
                        "qty numeric(18,4))");
    }
    int count() { return Db().scalar("SELECT count(*) FROM t_item").toInt(); }
};

TEST_F(DbPlatform, BoundAndQuotedValuesNeverChangeTheStatement)
{
    const QString evil = "x'); DROP TABLE t_item; --";
    Db().exec("INSERT INTO t_item(code, name) VALUES (?, ?)", {evil, QString("O'Brien")});
    EXPECT_EQ(Db().scalar("SELECT name FROM t_item WHERE code = " + QuotedStr(evil)).toString(), "O'Brien");
    DbResult q = Db().select("SELECT code FROM t_item WHERE name = :n", QVariantMap{{"n", "o'brien"}});
    ASSERT_TRUE(q.next()); // citext: equality ignores case
    EXPECT_EQ(q.value(0).toString(), evil);
}

TEST_F(DbPlatform, QuotingHelpers)
{
    EXPECT_EQ(QuotedStr("a'b"), "'a''b'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_TRUE(IsPlainIdent("MSDB.dbo.AccountInfo"));
    EXPECT_FALSE(IsPlainIdent("t; drop table x"));
    EXPECT_FALSE(IsPlainIdent("a\"b"));
    EXPECT_THROW(CheckIdent("1abc"), std::invalid_argument);
    EXPECT_TRUE(IsValidDbName("Books_2026"));
    for (const char* bad : {"", "2books", "bo oks", "b'x", "b\"x", "b-x"})
        EXPECT_FALSE(IsValidDbName(bad)) << bad;
    EXPECT_FALSE(IsValidDbName(QString(64, 'a')));
}

// Every value comes back from the server as one element, itself: the
// characters an array literal gives meaning to, the word NULL, blanks at
// the ends, an empty text and none at all.
TEST_F(DbPlatform, ArrayLiteralKeepsEachValueOneElement)
{
    const QList<QStringList> cases = {
        {},
        {""},
        {"NULL", "null", " a b ", "x,y", "{z}", "q\"uote", "back\\slash", "\\\"", "期初库存", "'); DROP TABLE t_item; --"},
    };
    for (const QStringList& values : cases) {
        QStringList back;
        DbResult r = Db().select("SELECT v FROM unnest(CAST(? AS text[])) WITH ORDINALITY AS a(v, n) ORDER BY n",
                                 {ArrayLiteral(values)});
        while (r.next()) {
            EXPECT_FALSE(r.value(0).isNull());
            back << r.value(0).toString();
        }
        EXPECT_EQ(back, values);
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(DbPlatform, TransactionRollsBackUnlessCommittedAndNestsWithSavepoints)
{
    {
        Transaction t(Db());
        Db().exec("INSERT INTO t_item(code) VALUES ('a')");
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction outer(Db());
        Db().exec("INSERT INTO t_item(code) VALUES ('a')");
        {
            Transaction inner(Db());
            Db().exec("INSERT INTO t_item(code) VALUES ('b')");
            // inner not committed: only its work is undone
        }
        EXPECT_EQ(Db().transactionDepth(), 1);
        outer.commit();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(Db().inTransaction());
}

TEST_F(DbPlatform, ErrorsCarrySqlStateAndAbortTheTransactionAsAWhole)
{
    Db().exec("INSERT INTO t_item(code) VALUES ('dup')");
    try {
        Transaction t(Db());
        Db().exec("INSERT INTO t_item(code) VALUES ('new')");
        Db().exec("INSERT INTO t_item(code) VALUES ('DUP')"); // citext key: same as 'dup'
        t.commit();
        FAIL() << "duplicate accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.uniqueViolation());
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_FALSE(e.connectionLost());
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(Db().inTransaction());
    // the session is usable afterwards
    EXPECT_EQ(Db().scalar("SELECT 1").toInt(), 1);
}

TEST_F(DbPlatform, StatementsSentTogetherAnswerInOrderAndTheFirstFailureStopsTheRest)
{
    std::vector<DbResult> r = Db().selectTogether({{"INSERT INTO t_item(code, qty) VALUES (?, 2) RETURNING code", {"a"}, {}},
                                                   {"SELECT qty * :k FROM t_item WHERE code = :c", {}, {{"k", 3}, {"c", "A"}}},
                                                   {"SELECT 'plain'", {}, {}}});
    ASSERT_EQ(r.size(), 3u);
    ASSERT_TRUE(r[0].next());
    EXPECT_EQ(r[0].value(0).toString(), "a");
    ASSERT_TRUE(r[1].next()); // the second sees the first's row
    EXPECT_DOUBLE_EQ(r[1].value(0).toDouble(), 6);
    ASSERT_TRUE(r[2].next());
    EXPECT_EQ(r[2].value(0).toString(), "plain");

    // Outside a transaction they stand or fall together; inside one the
    // failure aborts it as any failed statement does.
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside a transaction" : "alone");
        std::optional<Transaction> t;
        if (inside)
            t.emplace(Db());
        try {
            Db().selectTogether({{"INSERT INTO t_item(code) VALUES ('b')", {}, {}},
                                 {"INSERT INTO t_item(code) VALUES (?)", {"A"}, {}},
                                 {"INSERT INTO t_item(code) VALUES ('c')", {}, {}}});
            FAIL() << "duplicate accepted";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.uniqueViolation());
            EXPECT_TRUE(e.sql().contains("VALUES (?)")) << e.sql().toStdString();
        }
        if (t) {
            EXPECT_TRUE(Db().transactionFailed());
            t.reset();
        }
        EXPECT_EQ(Db().scalar("SELECT string_agg(code::text, ',' ORDER BY code) FROM t_item").toString(), "a");
    }
    EXPECT_EQ(Db().scalar("SELECT ?::int + 1", {1}).toInt(), 2); // the session goes on as before

    // Right after rows read as they arrive, every row still comes.
    Db().exec("INSERT INTO t_item(code) VALUES ('b'), ('c')");
    Db().stream("SELECT code FROM t_item", QVariantList(), [](RowStream& rows) {
        while (rows.fetch(64) > 0) {
        }
    });
    r = Db().selectTogether({{"SELECT code, qty FROM t_item ORDER BY code", {}, {}}, {"SELECT count(*) FROM t_item", {}, {}}});
    QStringList codes;
    while (r[0].next())
        codes << r[0].value(0).toString() + "/" + r[0].value(1).toString();
    EXPECT_EQ(codes, QStringList({"a/2", "b/", "c/"}));
    ASSERT_TRUE(r[1].next());
    EXPECT_EQ(r[1].value(0).toInt(), 3);
}

// Changes left to the transaction's next round trip run there, ahead of
// its own statements and in their order: with the commit, or with a
// statement read on its own; a failing one fails that round trip, names its
// own text and leaves the transaction failed for its rollback; a rollback
// drops what still waits, and none is taken outside a transaction.
TEST_F(DbPlatform, ChangesLeftToTheNextRoundTripRunBeforeItsStatements)
{
    {
        Transaction t(Db());
        Db().sendWithNext({"INSERT INTO t_item(code, qty) VALUES (?, 1)", {"a"}, {}});
        Db().sendWithNext({"UPDATE t_item SET qty = qty + :k WHERE code = 'A'", {}, {{"k", 2}}});
        std::vector<DbResult> r = t.commitWith({{"SELECT qty FROM t_item WHERE code = 'a'", {}, {}}});
        ASSERT_TRUE(r[0].next());
        EXPECT_DOUBLE_EQ(r[0].value(0).toDouble(), 3);
    }
    EXPECT_EQ(count(), 1);
    {
        Transaction t(Db());
        Db().exec("UPDATE t_item SET qty = 5");
        Db().sendWithNext({"INSERT INTO t_item(code) VALUES ('b')", {}, {}});
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_item").toInt(), 2); // sent ahead of the read
        Db().sendWithNext({"INSERT INTO t_item(code) VALUES ('c')", {}, {}});
        // Rolled back, the waiting one is never sent and the rest is undone.
    }
    EXPECT_EQ(Db().scalar("SELECT string_agg(code::text || '/' || qty, ',' ORDER BY code) FROM t_item").toString(), "a/3.0000");
    try {
        Transaction t(Db());
        Db().sendWithNext({"INSERT INTO t_item(code) VALUES ('d')", {}, {}});
        Db().sendWithNext({"INSERT INTO t_item(code) VALUES (?)", {"A"}, {}});
        t.commitWith({{"INSERT INTO t_item(code) VALUES ('e')", {}, {}}});
        FAIL() << "duplicate accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.uniqueViolation());
        EXPECT_TRUE(e.sql().contains("VALUES (?)")) << e.sql().toStdString();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(Db().inTransaction());
    EXPECT_THROW(Db().sendWithNext({"INSERT INTO t_item(code) VALUES ('f')", {}, {}}), std::logic_error);
    {
        // A plain commit sends what waits, even with nothing sent before.
        Transaction t(Db());
        Db().sendWithNext({"INSERT INTO t_item(code) VALUES ('g')", {}, {}});
        t.commit();
    }
    EXPECT_EQ(count(), 2);
}

// Statements bound for one round trip run as bound while the session's
// table of kept statements grows under them and forgets its oldest: more new
// texts at once than it keeps, each run twice (the second time prepared).
TEST_F(DbPlatform, ManyNewStatementsSentTogetherEachRunTheirOwnText)
{
    for (int round = 0; round < 2; ++round) {
        std::vector<Connection::Query> queries;
        for (int i = 0; i < 300; ++i)
            queries.push_back({QString("SELECT CAST(? AS integer) + %1").arg(i), {i}, {}});
        std::vector<DbResult> r = Db().selectTogether(queries);
        ASSERT_EQ(r.size(), queries.size());
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(r[size_t(i)].next());
            EXPECT_EQ(r[size_t(i)].value(0).toInt(), 2 * i) << i;
        }
    }
}

TEST_F(DbPlatform, SwitchingToAMissingDatabaseKeepsTheCurrentSession)
{
    const QString before = Db().databaseName();
    QString error;
    EXPECT_FALSE(Db().switchDatabase("no_such_books", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Db().databaseName(), before);
    EXPECT_EQ(Db().scalar("SELECT current_database()").toString(), before);
}

TEST_F(DbPlatform, TerminatedSessionIsReportedAsLostConnection)
{
    const int pid = Db().backendPid();
    {
        OtherDb killer(Db(), "postgres");
        killer->exec("SELECT pg_terminate_backend(?)", {pid});
    }
    try {
        Db().scalar("SELECT 1");
        FAIL() << "statement on a terminated session succeeded";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.sqlState().toStdString() << " " << e.message().toStdString();
    }
}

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
    Db().exec("INSERT INTO t_item(code, name) VALUES ('1','张三'),('2','李四'),('3','王五'),('4','阿明')");
    DbResult q = Db().select("SELECT name FROM t_item ORDER BY name");
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    EXPECT_EQ(names, QStringList({"阿明", "李四", "王五", "张三"}));
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_item WHERE name LIKE '张%'").toInt(), 1);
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
    EXPECT_TRUE(Db().transactionFailed());
    try {
        t.commit();
        FAIL() << "commit reported success";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "25P02");
    }
    EXPECT_FALSE(Db().inTransaction());
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Db().scalar("SELECT 1").toInt(), 1);
}

TEST(LocalServerUse, TheLastProgramToEndItsUseStopsTheSharedServer)
{
    char tmpl[] = "/tmp/hvls-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const QString base = QString::fromLocal8Bit(tmpl);
    const QString folder = base + "/server";
    // Two program instances on one private server; the first starts it.
    LocalServer first(folder), second(folder);
    struct Cleanup {
        LocalServer& s;
        QString base;
        ~Cleanup()
        {
            if (s.isRunning())
                s.stop();
            QDir(base).removeRecursively();
        }
    } cleanup{first, base};
    QString error;
    ASSERT_TRUE(first.ensureRunning(&error)) << error.toStdString();
    ASSERT_TRUE(second.ensureRunning(&error)) << error.toStdString();
    EXPECT_TRUE(first.startedByUs());
    EXPECT_FALSE(second.startedByUs());
    {
        // The program's own server keeps its books through a crash.
        Connection session(QStringLiteral("durable"));
        ASSERT_TRUE(session.open(first.params(QStringLiteral("postgres")), &error)) << error.toStdString();
        for (const char* setting : {"fsync", "synchronous_commit", "full_page_writes"})
            EXPECT_EQ(session.scalar(QString("SHOW %1").arg(setting)).toString(), "on") << setting;
    }
    // A program that ended without a word keeps nothing running.
    QProcess gone;
    gone.start("true");
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    gone.waitForFinished();
    {
        QFile f(folder + "/clients/" + QString::number(deadPid) + "-1");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(deadPid));
    }

    {
        // the second program works on its connection while the first ends
        Connection session(QStringLiteral("second"));
        ASSERT_TRUE(session.open(second.params(QStringLiteral("postgres")), &error)) << error.toStdString();
        first.stopIfIdle();
        EXPECT_TRUE(first.isRunning());
    }
    second.stopIfIdle();
    EXPECT_FALSE(first.isRunning());
}

// Rows read as they arrive: the reader gets them a block at a time with the
// values a whole result gives, and the connection takes no other statement
// until the query is done, however the reader ends.
TEST_F(DbPlatform, StreamedRowsArriveInBlocksAndHoldTheConnectionUntilDone)
{
    const QString sql = "SELECT g, CASE WHEN g % 3 = 0 THEN NULL ELSE '苹果' || g END AS name, g * 1.25 AS amount "
                        "FROM generate_series(1, CAST(? AS integer)) g ORDER BY g";
    QStringList streamed;
    int blocks = 0;
    Db().stream(sql, {1000}, [&](RowStream& rows) {
        EXPECT_EQ(rows.columnCount(), 3);
        EXPECT_EQ(rows.columnName(1), "name");
        for (int n; (n = rows.fetch(300)) > 0; ++blocks) {
            EXPECT_LE(n, 300);
            for (int r = 0; r < n; ++r) {
                QStringList cells;
                for (int c = 0; c < 3; ++c)
                    cells << (rows.text(r, c) ? rows.value(r, c).toString() : "null");
                streamed << cells.join('|');
            }
            // Another statement on the same session waits for none: it is refused.
            try {
                Db().scalar("SELECT 1");
                ADD_FAILURE() << "a second statement ran while rows were being read";
            } catch (const DbError& e) {
                EXPECT_EQ(e.sqlState(), "55000");
            }
        }
    });
    EXPECT_EQ(blocks, 4);
    QStringList whole;
    DbResult q = Db().select(sql, {1000});
    while (q.next())
        whole << QStringList{q.value(0).toString(), q.isNull(1) ? "null" : q.value(1).toString(), q.value(2).toString()}.join('|');
    EXPECT_EQ(streamed, whole);

    struct Case {
        const char* what;
        QString sql;
        int readBlocks;        // blocks the reader takes before it returns
        bool readerThrows;
        const char* state;     // the DbError expected; "" none
        int rowsBeforeFailure; // what the reader saw
    } cases[] = {
        {"reader stops early", "SELECT g FROM generate_series(1, 100000) g", 1, false, "", 64},
        {"reader fails", "SELECT g FROM generate_series(1, 100000) g", 2, true, "", 128},
        // the rows of whole blocks before the failure
        {"fails after some rows", "SELECT 1 / (g - 3000) FROM generate_series(1, 10000) g", 1000, false, "22012",
         2999 / 64 * 64},
        {"fails before the first row", "SELECT * FROM no_such_table", 1000, false, "42P01", 0},
        {"no rows", "SELECT g FROM generate_series(1, 0) g", 1000, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int seen = 0;
        bool called = false;
        QString state = "";
        try {
            Db().stream(c.sql, QVariantList(), [&](RowStream& rows) {
                called = true;
                for (int b = 0; b < c.readBlocks; ++b) {
                    const int n = rows.fetch(64);
                    if (n == 0)
                        break;
                    seen += n;
                }
                if (c.readerThrows)
                    throw std::runtime_error("the reader gave up");
            });
        } catch (const DbError& e) {
            state = e.sqlState();
        } catch (const std::runtime_error&) {
            EXPECT_TRUE(c.readerThrows);
        }
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(seen, c.rowsBeforeFailure);
        EXPECT_EQ(called, state != "42P01"); // a refused statement never reaches the reader
        // The session is free again and in step with the server.
        EXPECT_EQ(Db().scalar("SELECT 42").toInt(), 42);
    }

    // Inside a transaction a failure mid-way aborts it, as any error does.
    {
        Transaction t(Db());
        Db().exec("INSERT INTO t_item(code) VALUES ('kept?')");
        EXPECT_THROW(Db().stream("SELECT 1 / (g - 70) FROM generate_series(1, 100) g", QVariantList(),
                                 [](RowStream& rows) {
                                     while (rows.fetch(64) > 0) {
                                     }
                                 }),
                     DbError);
        EXPECT_TRUE(Db().transactionFailed());
    }
    EXPECT_EQ(count(), 0);

    // A kept plan whose table changed is planned again outside a transaction.
    Db().exec("INSERT INTO t_item(code, qty) VALUES ('a', 1)");
    const QString byCode = "SELECT * FROM t_item WHERE code = ?";
    auto columns = [&] {
        int n = 0;
        Db().stream(byCode, {"a"}, [&](RowStream& rows) { n = rows.columnCount(); });
        return n;
    };
    EXPECT_EQ(columns(), 3);
    EXPECT_EQ(columns(), 3); // prepared now
    Connection other("other");
    ASSERT_TRUE(other.open(testserver::params(dbName)));
    other.execScript("ALTER TABLE t_item ADD COLUMN note citext");
    EXPECT_EQ(columns(), 4);
}

// The tests' throwaway cluster keeps nothing through a crash (the program's
// own server does: LocalServerUse).
TEST_F(DbPlatform, TheTestsThrowawayServerRunsWithoutDurability)
{
    for (const char* setting : {"fsync", "synchronous_commit", "full_page_writes"})
        EXPECT_EQ(Db().scalar(QString("SHOW %1").arg(setting)).toString(), "off") << setting;
}
