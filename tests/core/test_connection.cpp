// The connection on the wire: values reach the server as data through every
// way in, statements cost one round trip, and values come back exactly.
#include "core/data/DataModule.h"
#include "core/data/DataSetUtils.h"
#include "core/accountsets/DbOperations.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/OtherDb.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include "tests/support/TestServer.h"
#include <QTemporaryFile>
#include <cstdio>
#include <libpq-fe.h>

namespace {

// Each test gets a fresh t_item with a case-blind key, two numeric precisions, a millisecond
// timestamp and bytes, one column for each kind of value sent.
class ConnectionTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Db().execScript("CREATE TABLE t_item (code citext PRIMARY KEY, name citext, qty numeric(18,4), "
                        "price numeric(18,6), made timestamp(3), pic bytea)");
    }
    static int count() { return Db().scalar("SELECT count(*) FROM t_item").toInt(); }
    // The message expected for a text holding a NUL, in whichever build is set.
    static QString invalidText() { return tx("输入内容含有非法字符！", "The input contains an invalid character!"); }
};

// Texts that would change a statement if they were spliced into it.
QStringList hostileTexts()
{
    // Quotes, backslashes, dollar quotes, placeholder marks and comment openers, line breaks,
    // Chinese, the empty and a blank text, and one text of eleven characters repeated 100000
    // times, 1100000 in all.
    return {"O'Brien",
            "'; DROP TABLE t_item; --",
            "\\",
            "\\'",
            "it\\'s'); DELETE FROM t_item; --",
            "$$",
            "$q$ inside $q$",
            "$1",
            "?",
            ":name",
            "-- a comment",
            "/* open",
            "E'\\x41'",
            "line\nbreak\r\n",
            "张三's 价$a$",
            "",
            " ",
            QString("x'\\$$--;?:n").repeated(100000)};
}

// Each way a text reaches the server: writes the rows (code "k<n>", name text).
using Writer = std::function<void(const QStringList& texts)>;

// Each writer stores text i under code "k<i>", so every reader can find the row by its index.
std::vector<std::pair<const char*, Writer>> writers()
{
    // Turns a per-row function into a writer over the whole list.
    auto each = [](auto write) {
        return [write](const QStringList& texts) {
            for (int i = 0; i < texts.size(); ++i)
                write(QStringLiteral("k%1").arg(i), texts[i]);
        };
    };
    return {
        {"bound in order", each([](const QString& code, const QString& text) {
             Db().exec("INSERT INTO t_item(code, name) VALUES (?, ?)", {code, text});
         })},
        {"bound by name", each([](const QString& code, const QString& text) {
             // The map names the second value Name while the statement has :Name, and the name
             // lookup ignores case, as a later test shows with :C.
             Db().exec("INSERT INTO t_item(code, name) VALUES (:code, :Name)", QVariantMap{{"code", code}, {"Name", text}});
         })},
        {"quoted into the text", each([](const QString& code, const QString& text) {
             // The text is spliced into the statement as a quoted literal, so QuotedStr alone
             // keeps it data.
             Db().exec("INSERT INTO t_item(code, name) VALUES (" + QuotedStr(code) + ", " + QuotedStr(text) + ")");
         })},
        {"dataset write-back",
         [](const QStringList& texts) {
             DataSet ds;
             // A query matching no rows gives the dataset the table's columns without loading
             // anything.
             ds.open("SELECT code, name FROM t_item WHERE false");
             for (int i = 0; i < texts.size(); ++i) {
                 ds.append();
                 ds.setValue("code", QStringLiteral("k%1").arg(i));
                 ds.setValue("name", "placeholder");
                 ds.post();
             }
             // The first write-back inserts the placeholder rows; merging the change log
             // afterwards leaves only the edits below for the second write-back to send.
             ds.applyUpdates(Db(), "t_item", {"code"});
             ds.mergeChangeLog();
             // and an update of every row to its text
             for (int i = 0; i < texts.size(); ++i) {
                 ds.setRecNo(i);
                 ds.edit();
                 ds.setValue("name", texts[i]);
                 ds.post();
             }
             ds.applyUpdates(Db(), "t_item", {"code"});
         }},
        {"dataset rows through a statement",
         [](const QStringList& texts) {
             DataSet ds;
             // A memo field, so the long text goes in whole.
             ds.createDataSet({{"code", FieldType::String, 20}, {"name", FieldType::Memo}});
             for (int i = 0; i < texts.size(); ++i) {
                 ds.append();
                 ds.setValue("code", QStringLiteral("k%1").arg(i));
                 ds.setValue("name", texts[i]);
                 ds.post();
             }
             // Each dataset row is run through the statement, its fields bound to the named
             // placeholders.
             ExecDataSetSQL("insert into t_item(code, name) values(:code, :name)", ds);
         }},
    };
}

// Each way a value comes back, looked up by the text itself where it can:
// byte for byte (a citext comparison would lower the megabyte text for
// every row it meets, and would let a change of case through).
std::vector<std::pair<const char*, std::function<QString(const QString& code, const QString& text)>>> readers()
{
    return {
        {"scalar by code", [](const QString& code, const QString&) {
             return Db().scalar("SELECT name FROM t_item WHERE code = ?", {code}).toString();
         }},
        {"select by the text", [](const QString&, const QString& text) {
             // The length test uses :t a second time, and both uses take the one value in the map.
             DbResult r = Db().select("SELECT name FROM t_item WHERE CAST(name AS text) = :t AND length(name) = length(:t)",
                                      QVariantMap{{"t", text}});
             // A missing or duplicated row comes back as a marker that can never equal a text.
             if (r.size() != 1)
                 return QStringLiteral("<not one row>");
             r.next();
             // The column is asked for in capitals and still found.
             return r.value("NAME").toString();
         }},
        {"dataset by the text", [](const QString&, const QString& text) {
             DataSet ds;
             ds.open("SELECT name FROM t_item WHERE CAST(name AS text) = ?", {text});
             return ds.recordCount() == 1 ? ds.value("name").toString() : QStringLiteral("<not one row>");
         }},
        {"quoted text", [](const QString& code, const QString& text) {
             // Both the code and the text are spliced as quoted literals, so a read comes back
             // only if quoting round-trips.
             return Db().scalar("SELECT name FROM t_item WHERE code = " + QuotedStr(code) + " AND CAST(name AS text) = "
                                + QuotedStr(text)).toString();
         }},
    };
}

} // namespace

TEST_F(ConnectionTest, HostileTextsReachTheServerAsDataThroughEveryWayIn)
{
    const QStringList texts = hostileTexts();
    for (const auto& [how, write] : writers()) {
        SCOPED_TRACE(how);
        // Cleared before each writer, so the codes k0 onward are free again.
        Db().exec("DELETE FROM t_item");
        write(texts);
        // Every text got a row before any is read.
        ASSERT_EQ(count(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            const QString code = QStringLiteral("k%1").arg(i);
            for (const auto& [reader, read] : readers())
                EXPECT_EQ(read(code, texts[i]), texts[i]) << reader << " #" << i;
        }
        // empty text stays text, apart from null
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_item WHERE name = ''").toInt(), 1);
        // The list holds exactly one empty text: it must be stored as '' and no row may be NULL.
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_item WHERE name IS NULL").toInt(), 0);
    }
}

TEST_F(ConnectionTest, ATextWithANulIsRefusedBeforeItRunsAndTheTransactionGoesOn)
{
    // The NUL sits inside the text, with characters on both sides.
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        // Each build runs in a transaction whose own row must survive every refused write.
        Transaction t(Db());
        Db().exec("INSERT INTO t_item(code) VALUES (?)", {english ? "en" : "zh"});
        for (const auto& [how, write] : writers()) {
            SCOPED_TRACE(how);
            try {
                // Each writer gets a list holding only the NUL text.
                write({nul});
                ADD_FAILURE() << "accepted";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.invalidText());
                EXPECT_EQ(e.message(), invalidText());
            } catch (const DataSetError& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
            Db().exec("DELETE FROM t_item WHERE code LIKE 'k%'"); // what a writer did before the text
        }
        // the same in the statement itself
        EXPECT_THROW(Db().scalar("SELECT " + QuotedStr(nul)), DbError);
        // A script refuses it before its first part runs, too.
        EXPECT_THROW(Db().execScript("SELECT 1; SELECT " + QuotedStr(nul)), DbError);
        // nothing ran: the transaction is not aborted
        EXPECT_FALSE(Db().transactionFailed());
        // The commit keeps the zh or en row, which only works if no refusal aborted the
        // transaction.
        t.commit();
    }
    // One row per build and none of the k rows.
    EXPECT_EQ(count(), 2);
}

TEST_F(ConnectionTest, QuotingHoldsWhereTheServerDefaultsToBackslashEscapes)
{
    // The database default applies to sessions opened afterwards, so the connection is reopened to
    // take it on.
    Db().execScript(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(dbName));
    Db().close();
    ASSERT_TRUE(Db().open(testserver::params(dbName)));
    {
        OtherDb other(Db(), dbName); // any session of the program
        // A session the program opens sets standard_conforming_strings on whatever the database
        // default.
        EXPECT_EQ(other->scalar("SHOW standard_conforming_strings").toString(), "on");
    }
    {
        // a session that does not ask for it has the database's setting
        const ConnectParams p = Db().params();
        // A bare libpq session that asks for nothing, to show the database default really is off.
        PGconn* raw = PQconnectdb(QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                      .arg(p.host).arg(p.port).arg(p.user, dbName).toUtf8().constData());
        EXPECT_STREQ(PQparameterStatus(raw, "standard_conforming_strings"), "off");
        PQfinish(raw);
    }
    // The reopened connection is on as well, so QuotedStr is tested against the program's setting.
    EXPECT_EQ(Db().scalar("SHOW standard_conforming_strings").toString(), "on");
    // Texts whose backslash before a quote would end the literal early if backslashes were
    // escapes.
    for (const QString& text : {QString("\\'); DELETE FROM t_item; --"), QString("\\"), QString("a\\'b")}) {
        Db().exec("INSERT INTO t_item(code, name) VALUES ('x', " + QuotedStr(text) + ")");
        EXPECT_EQ(Db().scalar("SELECT name FROM t_item WHERE code = 'x'").toString(), text);
        Db().exec("DELETE FROM t_item");
    }
}

TEST_F(ConnectionTest, PlaceholdersInsideLiteralsCommentsAndQuotedBodiesStayText)
{
    struct Case {
        const char* sql;
        QVariantList params;
        QString result;
    } cases[] = {
        {"SELECT '?' || CAST(? AS text) || '?'", {"x"}, "?x?"},
        {"SELECT E'\\'?' || CAST(? AS text)", {"x"}, "'?x"},
        {"SELECT \"?\" FROM (SELECT CAST(? AS text) AS \"?\") q", {"x"}, "x"},
        {"SELECT $$?:a$$ || CAST(? AS text) -- ?\n", {"x"}, "?:ax"},
        {"SELECT $t$ $$ ? $t$ || CAST(? AS text) /* ? /* ? */ */", {"x"}, " $$ ? x"},
        {"SELECT CAST(? AS integer)::text || '::'", {7}, "7::"},
        {"SELECT (SELECT (ARRAY[1,2,3])[a:b] FROM (SELECT 2 AS a, 3 AS b) s)::text || CAST(? AS text)", {"x"}, "{2,3}x"},
    };
    // A ? inside a string, quoted name, dollar-quoted body or comment stays text; only the others
    // are bound, so the first case gives ?x? from the one value x.
    for (const Case& c : cases)
        EXPECT_EQ(Db().scalar(c.sql, c.params).toString(), c.result) << c.sql;
    // The same name twice is one value; a name is found without case too.
    DbResult named = Db().select("SELECT CAST(:a AS text) || CAST(:b AS text) || CAST(:a AS text) || CAST(:C AS text)",
                                 QVariantMap{{"a", "1"}, {"b", "2"}, {"c", "3"}});
    // a, b and a again, then :C found as c: 1, 2, 1, 3.
    ASSERT_TRUE(named.next());
    EXPECT_EQ(named.value(0).toString(), "1213");
    EXPECT_EQ(Db().scalar("SELECT 1 WHERE CAST(? AS text) = 'x'", {"x"}).toInt(), 1);
    // Values and placeholders must match; a missing name is said by name.
    for (const auto& bad : std::vector<std::function<void()>>{
             [] { Db().exec("SELECT CAST(? AS text)", {1, 2}); },
             [] { Db().exec("SELECT CAST(? AS text), CAST(? AS text)", {1}); },
             [] { Db().exec("SELECT CAST(:a AS text)", QVariantMap{{"b", 1}}); },
         }) {
        // Each mismatch is refused as a statement error without dropping the session, which the
        // next SELECT shows.
        try {
            bad();
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.connectionLost()) << e.message().toStdString();
        }
    }
    EXPECT_EQ(Db().scalar("SELECT 1").toInt(), 1);
    // One statement per call where values go; scripts take several.
    EXPECT_THROW(Db().exec("INSERT INTO t_item(code) VALUES ('a'); INSERT INTO t_item(code) VALUES ('b')"), DbError);
    // Values with two statements are refused too; the count of zero shows that neither part of
    // either call ran.
    EXPECT_THROW(Db().exec("INSERT INTO t_item(code) VALUES (?); DELETE FROM t_item", {"a"}), DbError);
    EXPECT_EQ(count(), 0);
    // A script runs both statements.
    Db().execScript("INSERT INTO t_item(code) VALUES ('a'); INSERT INTO t_item(code) VALUES ('b')");
    EXPECT_EQ(count(), 2);
}

TEST_F(ConnectionTest, NullsNumbersTimesAndBytesComeBackExactly)
{
    // Times with milliseconds, matching the timestamp(3) column.
    const QDateTime t1(QDate(2026, 3, 1), QTime(23, 59, 59, 999));
    const QDateTime t2(QDate(1999, 12, 31), QTime(0, 0, 0, 1));
    // Five bytes, given with their length because a NUL is among them, along with a quote, a
    // backslash and 0xff.
    const QByteArray bytes("\0\x01'\\\xff", 5);
    struct Row {
        const char* code;
        // The nulls row sends invalid variants; null text sends a null string, an invalid time and
        // a null byte array, which must also arrive as NULL, while the empty row sends empty but
        // non-null values.
        QVariant name, qty, price, made, pic;
    } rows[] = {
        {"nulls", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {"null text", QString(), QVariant(), QVariant(), QDateTime(), QByteArray()},
        {"empty", QString(""), 0.0, 0.0, t1, QByteArray("")},
        {"wide", "x", 12345678901.2345, 123456789.123456, t2, bytes},
        {"small", "y", -0.0001, 0.000001, t1.addMSecs(-998), QByteArray(1 << 16, '\'')},
        {"plain", "z", 1234567.1, 99.99, t2.addDays(1), QByteArray("\\x41")},
    };
    for (const Row& r : rows)
        Db().exec("INSERT INTO t_item(code, name, qty, price, made, pic) VALUES (?, ?, ?, ?, ?, ?)",
                  {r.code, r.name, r.qty, r.price, r.made, r.pic});
    // Reads the table both through a plain result and a dataset, and checks both against what was
    // sent.
    auto check = [&](const char* table) {
        SCOPED_TRACE(table);
        DbResult q = Db().select(QStringLiteral("SELECT code, name, qty, price, made, pic FROM %1").arg(table));
        DataSet ds;
        ds.open(QStringLiteral("SELECT code, name, qty, price, made, pic FROM %1").arg(table));
        ASSERT_EQ(q.size(), int(std::size(rows)));
        while (q.next()) {
            const QString code = q.value("code").toString();
            // Every code read is one of the rows sent, so the search always finds one.
            const Row& r = *std::find_if(std::begin(rows), std::end(rows), [&](const Row& x) { return code == x.code; });
            ASSERT_TRUE(ds.locate("code", code));
            const QVariantList wanted{r.name, r.qty, r.price, r.made, r.pic};
            for (int c = 1; c < 6; ++c) {
                const QVariant& want = wanted[c - 1];
                // A null string, invalid time or null byte array counts as null; an empty string
                // or empty byte array does not.
                const bool null = !want.isValid() || (want.typeId() == QMetaType::QString && want.toString().isNull())
                                  || (want.typeId() == QMetaType::QDateTime && !want.toDateTime().isValid())
                                  || (want.typeId() == QMetaType::QByteArray && want.toByteArray().isNull());
                EXPECT_EQ(q.isNull(c), null) << code.toStdString() << " column " << c;
                const QVariant got = q.value(c);
                // The dataset reads the same value as the plain result for every column.
                EXPECT_EQ(ds.valueAt(ds.recNo(), c), got) << code.toStdString() << " column " << c;
                // A NULL comes back as an invalid variant, not an empty value.
                if (null)
                    EXPECT_FALSE(got.isValid());
                else if (want.typeId() == QMetaType::QDateTime)
                    EXPECT_EQ(got.toDateTime(), want.toDateTime()) << code.toStdString();
                else
                    EXPECT_EQ(got, want) << code.toStdString() << " column " << c;
            }
        }
    };
    // Taking t1 less 998 ms leaves .001 of its last second, which the server must keep.
    check("t_item");
    // The server keeps what was sent, digit for digit.
    EXPECT_EQ(Db().scalar("SELECT string_agg(concat_ws('/', qty, price, made), ' ' ORDER BY code) FROM t_item "
                          "WHERE code IN ('wide', 'small')")
                  .toString(),
              "-0.0001/0.000001/2026-03-01 23:59:59.001 12345678901.2345/123456789.123456/1999-12-31 00:00:00.001");

    // What the client read goes back unchanged: every row copied through a
    // dataset into a table of the same shape.
    Db().execScript("CREATE TABLE t_copy (LIKE t_item INCLUDING ALL)");
    DataSet src, dst;
    src.open("SELECT * FROM t_item");
    dst.open("SELECT * FROM t_copy");
    for (src.first(); !src.eof(); src.next()) {
        dst.append();
        for (int i = 0; i < src.fieldCount(); ++i)
            dst.setValue(src.field(i).name(), src.field(i).value());
        dst.post();
    }
    // Every copied row is written back as an insert keyed by code.
    dst.applyUpdates(Db(), "t_copy", {"code"});
    auto text = [](const char* table) {
        return Db().scalar(QStringLiteral("SELECT string_agg(t::text, ' ' ORDER BY code) FROM %1 t").arg(table)).toString();
    };
    // Whole rows rendered by the server match, so nothing changed on the way through the client.
    EXPECT_EQ(text("t_copy"), text("t_item"));
    check("t_copy");
}

TEST_F(ConnectionTest, OneStatementWithValuesIsOneRoundTripAndAStatementRunAgainIsParsedOnce)
{
    Db().exec("INSERT INTO t_item(code, name) VALUES ('k1', 'secret value')");
    // Logging every statement's duration makes the server list each parse and execute it does for
    // this session.
    Db().execScript("SET log_min_duration_statement = 0");
    std::vector<int> exchanges;
    // Taken before the runs, so the lines read below are the ones these statements caused.
    const ServerLog log;
    {
        ProtocolTrace trace;
        // The same text run four times, each counted in exchanges with the server.
        for (int run = 0; run < 4; ++run)
            exchanges.push_back(trace.exchangesOf([] {
                EXPECT_EQ(Db().scalar("SELECT name FROM t_item WHERE code = ?", {"k1"}).toString(), "secret value");
            }));
    }
    // The first run is one exchange; the second also prepares the text to keep.
    EXPECT_EQ(exchanges, std::vector<int>({1, 2, 1, 1}));

    // The server saw the text with $1 and the value apart from it: parsed
    // twice (once unnamed, once kept), executed four times.
    const QStringList lines = log.lines();
    QStringList parses, executes;
    for (const QString& line : lines) {
        if (line.contains(" parse "))
            parses << line;
        if (line.contains(" execute "))
            executes << line;
        // Statements are kept through the protocol, never by SQL PREPARE or DEALLOCATE.
        EXPECT_FALSE(line.contains("PREPARE") || line.contains("DEALLOCATE")) << line.toStdString();
        // The bound value never appears in a logged statement text.
        if (line.contains("statement:") || line.contains("execute") || line.contains("parse"))
            EXPECT_FALSE(line.contains("'k1'")) << "the value is not in the text: " << line.toStdString();
    }
    EXPECT_EQ(parses.size(), 2) << lines.join("\n").toStdString();
    EXPECT_EQ(executes.size(), 4) << lines.join("\n").toStdString();
    for (const QString& e : executes)
        EXPECT_TRUE(e.contains("WHERE code = $1")) << e.toStdString();
    // The log line following each execute lists the bound value on its own.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(" execute "))
            EXPECT_TRUE(lines.value(i + 1).contains("parameters: $1 = 'k1'")) << lines.value(i + 1).toStdString();
    // The logging setting is put back for the tests that follow.
    Db().execScript("RESET log_min_duration_statement");
}

TEST_F(ConnectionTest, ATransactionsBeginTravelsWithItsFirstStatementWhicheverWayItGoes)
{
    // Each way in as a transaction's first statement: the row it writes is
    // undone with the transaction, and statements sent together take the
    // BEGIN along in their own exchange.
    const std::vector<std::tuple<const char*, std::function<void()>, int>> ways{
        {"exec", [] { Db().exec("INSERT INTO t_item(code) VALUES (?)", {"a"}); }, 2},
        {"select", [] { Db().select("INSERT INTO t_item(code) VALUES ('a') RETURNING code", QVariantList()); }, 2},
        {"together", [] { Db().selectTogether({{"INSERT INTO t_item(code) VALUES (?)", {"a"}, {}}, {"SELECT 1", {}, {}}}); }, 1},
        {"stream",
         [] {
             Db().stream("INSERT INTO t_item(code) VALUES ('a') RETURNING code", QVariantList(), [](RowStream&) {});
         },
         2},
        {"script", [] { Db().execScript("INSERT INTO t_item(code) VALUES ('a')"); }, 2},
        {"savepoint",
         [] {
             Transaction inner(Db());
             Db().exec("INSERT INTO t_item(code) VALUES ('a')");
             inner.commit();
         },
         4},
    };
    Db().execScript("SELECT 1"); // no kept statement left to drop after a script
    // One trace serves every way, each measured on its own.
    ProtocolTrace trace;
    for (const auto& [name, first, expected] : ways) {
        SCOPED_TRACE(name);
        {
            // A transaction left without commit rolls back when it goes out of scope, which the
            // count of zero afterwards checks.
            Transaction t(Db());
            EXPECT_EQ(trace.exchangesOf(first), expected);
            // Inside its transaction the written row is visible.
            EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_item").toInt(), 1);
        }
        EXPECT_EQ(count(), 0) << "the first statement ran outside the transaction";
        EXPECT_FALSE(Db().inTransaction());
    }
    // A transaction that sent nothing ends without a word either way; one
    // begun by statements sent together commits with one more exchange.
    EXPECT_EQ(trace.exchangesOf([] { Transaction t(Db()); }), 0);
    // A commit with nothing sent costs no exchange either.
    EXPECT_EQ(trace.exchangesOf([] {
        Transaction t(Db());
        t.commit();
    }),
              0);
    // The BEGIN travels with the statements sent together, and the commit takes one exchange more,
    // two in all.
    EXPECT_EQ(trace.exchangesOf([] {
        Transaction t(Db());
        Db().selectTogether({{"INSERT INTO t_item(code) VALUES ('b')", {}, {}}});
        t.commit();
    }),
              2);
    // Only b was stored.
    EXPECT_EQ(count(), 1);
}

TEST_F(ConnectionTest, ATransactionsLastStatementsTravelWithItsCommitAndAFailureAmongThemCommitsNothing)
{
    // The check is deferred to the commit, so a missing parent is only refused when the
    // transaction commits.
    Db().execScript("CREATE TABLE t_ref (code citext REFERENCES t_item(code) DEFERRABLE INITIALLY DEFERRED)");
    Db().execScript("SELECT 1");
    ProtocolTrace trace;
    // Begun, written and committed in one exchange; what the last statements
    // return still comes back.
    QString back;
    EXPECT_EQ(trace.exchangesOf([&] {
        Transaction t(Db());
        // The statements go out with the BEGIN and the commit, and one result comes back for each.
        std::vector<DbResult> r = t.commitWith({{"INSERT INTO t_item(code) VALUES (?) RETURNING code", {"a"}, {}},
                                                {"SELECT count(*) FROM t_item", {}, {}}});
        ASSERT_EQ(r.size(), 2u);
        ASSERT_TRUE(r[0].next());
        back = r[0].value(0).toString();
    }),
              1);
    EXPECT_EQ(back, "a");
    EXPECT_FALSE(Db().inTransaction());
    // Only a is stored.
    EXPECT_EQ(count(), 1);

    // A statement that fails, or a commit the server refuses (a deferred
    // check), stores nothing of the transaction, and the session goes on.
    const std::vector<std::pair<const char*, std::vector<Connection::Query>>> failing{
        {"statement", {{"INSERT INTO t_item(code) VALUES ('b')", {}, {}}, {"INSERT INTO t_item(code) VALUES (?)", {"A"}, {}}}},
        {"commit", {{"INSERT INTO t_item(code) VALUES ('b')", {}, {}}, {"INSERT INTO t_ref(code) VALUES (?)", {"none"}, {}}}},
    };
    for (const auto& [what, last] : failing) {
        SCOPED_TRACE(what);
        try {
            Transaction t(Db());
            // The row written before the commit must vanish with the rest.
            Db().exec("INSERT INTO t_item(code) VALUES ('c')");
            t.commitWith(last);
            ADD_FAILURE() << "committed";
        } catch (const DbError& e) {
            // A is a duplicate of a under citext, a unique violation; the reference to none fails
            // the deferred check at commit with 23503.
            EXPECT_TRUE(e.uniqueViolation() || e.sqlState() == "23503") << e.sqlState().toStdString();
        }
        EXPECT_FALSE(Db().inTransaction());
        // Only a remains, so neither the earlier row nor the last statements were kept.
        EXPECT_EQ(Db().scalar("SELECT string_agg(code::text, ',' ORDER BY code) FROM t_item").toString(), "a");
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_ref").toInt(), 0);
    }
    // Reads after the commit go in its exchange and see what it stored; one
    // that fails ends the reads there, and the commit stands.
    std::vector<DbResult> read;
    EXPECT_EQ(trace.exchangesOf([&] {
        Transaction t(Db());
        // The second read fails, so SELECT 1 never runs and read holds only the first result, the
        // count of a and e, 2.
        t.commitWith({{"INSERT INTO t_item(code) VALUES ('e')", {}, {}}},
                     {{"SELECT count(*) FROM t_item", {}, {}}, {"SELECT no_such_column FROM t_item", {}, {}}, {"SELECT 1", {}, {}}},
                     &read);
    }),
              1);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0].next());
    EXPECT_EQ(read[0].value(0).toInt(), 2);
    EXPECT_FALSE(Db().inTransaction());
    EXPECT_EQ(count(), 2);
    // Removing e leaves a, so the nested case below can be checked by count.
    Db().exec("DELETE FROM t_item WHERE code = 'e'");
    // Inside an outer transaction the inner one's work waits for the outer.
    {
        Transaction outer(Db());
        {
            Transaction inner(Db());
            // The inner commit waits for the outer transaction, which rolls back at scope end
            // without a commit.
            inner.commitWith({{"INSERT INTO t_item(code) VALUES ('d')", {}, {}}});
        }
        EXPECT_EQ(Db().transactionDepth(), 1);
    }
    // d went with the outer rollback; only a remains.
    EXPECT_EQ(count(), 1);
}

TEST_F(ConnectionTest, ABeginOnASessionThatIsGoneIsReportedAsLostWithTheStatementCarryingIt)
{
    const int pid = Db().backendPid();
    // Another session ends this connection's server process.
    EXPECT_TRUE(OtherDb(Db(), "postgres")->scalar("SELECT pg_terminate_backend(?)", {pid}).toBool());
    try {
        Transaction t(Db());
        // The BEGIN goes with this statement, so the loss is found on it.
        Db().selectTogether({{"INSERT INTO t_item(code) VALUES ('c')", {}, {}}});
        ADD_FAILURE() << "ran on a terminated session";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.sqlState().toStdString() << " " << e.message().toStdString();
    }
    EXPECT_FALSE(Db().inTransaction());
    const ConnectParams p = Db().params();
    Db().close();
    // The saved settings reopen the same database.
    ASSERT_TRUE(Db().open(p));
    // The row sent with the BEGIN was never stored.
    EXPECT_EQ(count(), 0);
}

TEST_F(ConnectionTest, ALostSessionIsReportedAndAReopenedOneRunsTheKeptStatementsAgain)
{
    const QString sql = "SELECT count(*) FROM t_item WHERE code <> ?";
    // Three runs make the statement a kept one, as the round-trip test showed.
    for (int i = 0; i < 3; ++i) // kept by now
        EXPECT_EQ(Db().scalar(sql, {"x"}).toInt(), 0);
    auto terminate = [] {
        const int pid = Db().backendPid();
        OtherDb killer(Db(), "postgres");
        EXPECT_TRUE(killer->scalar("SELECT pg_terminate_backend(?)", {pid}).toBool());
    };
    terminate();
    // in a transaction: the error says the session is gone, the guard rolls
    // back without a word, and the connection knows it is closed
    try {
        Transaction t(Db());
        Db().exec("INSERT INTO t_item(code) VALUES (?)", {"a"});
        t.commit();
        ADD_FAILURE() << "ran on a terminated session";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.sqlState().toStdString() << " " << e.message().toStdString();
    }
    EXPECT_FALSE(Db().inTransaction());
    // After the loss the connection counts as closed, so the next call throws instead of trying
    // again.
    EXPECT_FALSE(Db().isOpen());
    EXPECT_THROW(Db().scalar(sql, {"x"}), DbError);

    // what the application's handler does: close and open on the same settings
    const ConnectParams p = Db().params();
    Db().close();
    // Reopening gives a new session, where the statement is kept anew.
    ASSERT_TRUE(Db().open(p));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Db().scalar(sql, {"x"}).toInt(), 0);
    Db().exec("INSERT INTO t_item(code) VALUES (?)", {"a"});
    // a differs from x, so the count is 1 and the reused statement sees the insert.
    EXPECT_EQ(Db().scalar(sql, {"x"}).toInt(), 1);
}

TEST_F(ConnectionTest, AKeptStatementFollowsATableThatChanged)
{
    Db().exec("INSERT INTO t_item(code, name) VALUES ('a', 'x')");
    const QString sql = "SELECT * FROM t_item WHERE code = ?";
    for (int i = 0; i < 3; ++i) // kept by now
        EXPECT_EQ(Db().select(sql, {"a"}).columnCount(), 6);
    // changed by another session
    {
        OtherDb other(Db(), dbName);
        // Another session adds a column under the kept SELECT *, which must now return seven
        // columns.
        other->execScript("ALTER TABLE t_item ADD COLUMN extra integer");
    }
    EXPECT_EQ(Db().select(sql, {"a"}).columnCount(), 7);
    // A second run uses the statement as kept again and still has seven.
    EXPECT_EQ(Db().select(sql, {"a"}).columnCount(), 7);
    // changed by this session inside a transaction, which goes on
    Transaction t(Db());
    // The change inside this session's transaction must not abort it, which the commit shows.
    Db().execScript("ALTER TABLE t_item DROP COLUMN extra");
    EXPECT_EQ(Db().select(sql, {"a"}).columnCount(), 6);
    EXPECT_EQ(Db().select(sql, {"a"}).columnCount(), 6);
    t.commit();
}

TEST_F(ConnectionTest, AWriteBackParsesEachShapeOfStatementOnce)
{
    // Twenty rows, k0 to k19, each with name n and qty 1.
    for (int i = 0; i < 20; ++i)
        Db().exec("INSERT INTO t_item(code, name, qty) VALUES (?, 'n', 1)", {QStringLiteral("k%1").arg(i)});
    DataSet ds;
    ds.open("SELECT * FROM t_item ORDER BY code");
    for (ds.first(); !ds.eof(); ds.next()) {
        ds.edit();
        ds.setValue("name", "m" + ds.value("code").toString());
        // Every other row also changes qty, ten of the twenty, giving a second shape of UPDATE.
        if (ds.recNo() % 2)
            ds.setValue("qty", 2);
        ds.post();
    }
    Db().execScript("SET log_min_duration_statement = 0");
    const ServerLog log;
    ds.applyUpdates(Db(), "t_item", {"code"});
    Db().execScript("RESET log_min_duration_statement");
    // Only the log lines of the write-back's updates.
    const QStringList updates = log.lines().filter("UPDATE t_item");
    // two shapes (name; name and qty): each parsed once unnamed and once kept
    EXPECT_EQ(updates.filter(" parse ").size(), 4) << updates.join("\n").toStdString();
    // One execute per changed row.
    EXPECT_EQ(updates.filter(" execute ").size(), 20);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_item WHERE name = 'm' || code").toInt(), 20);
    // The ten rows with a second changed column got it.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_item WHERE qty = 2").toInt(), 10);
}
