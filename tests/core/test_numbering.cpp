// Document numbers, record keys and codes, and the organisation code.
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/accountsets/DbConnect.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "platform/db/OtherDb.h"
#include "tests/support/TestServer.h"
#include <QSet>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// no starts as "stale", so the result shows whether GetBillNo wrote into it: a kind with no row
// yields "", not the old text.
QString billNo(const QString& bill, int update)
{
    QString no = QStringLiteral("stale");
    GetBillNo(bill, update, no);
    return no;
}

// Uses the server's date, so expected day numbers agree with numbers built on the server clock.
QString ymd(int daysFromToday)
{
    return GetServerTime().date().addDays(daysFromToday).toString(QStringLiteral("yyyyMMdd"));
}

// BillDate is the server's date plus dayOffset. A null QVariant binds as NULL, and NULL plus an
// integer is NULL, so the row then has no date.
void setBill(const QString& bill, int orderNo, int billLine, const QVariant& dayOffset)
{
    Db().exec("UPDATE JBBill SET OrderNo = ?, BillLine = ?, "
              "BillDate = CAST(clock_timestamp() AS date) + CAST(? AS integer) WHERE BillName = ?",
              {orderNo, billLine, dayOffset, bill});
}

} // namespace

class Numbering : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Ctx.OrgDptNo = "1111";
        Ctx.OrderNoLength = 4;
    }
    // The column text is spliced into the query, so callers may pass expressions such as
    // to_char(...).
    QVariant col(const QString& column, const QString& bill)
    {
        return Db().scalar(QStringLiteral("SELECT %1 FROM JBBill WHERE BillName = ?").arg(column), {bill});
    }
};

// Serial numbers are the organisation code, the kind's prefix and OrderNo+1 padded to
// OrderNoLength; e.g. 1111 + JH + stored 41 + 1 at length 4 gives 1111JH0042. A preview (update 0)
// leaves OrderNo alone, and a consume (update 1) returns the same number and stores OrderNo+1. A
// counter longer than the length is widened: 999+1 at length 3 gives 1000.
TEST_F(Numbering, SerialSchemePadsTheCounterAndPreviewEqualsTheNextConsumedNumber)
{
    Ctx.GetBillType = 1;
    struct Case {
        int length;
        int stored;
        const char* expected;
        const char* after;
    } cases[] = {
        {4, 41, "1111JH0042", "1111JH0043"},
        {5, 0, "1111JH00001", "1111JH00002"},
        {3, 999, "1111JH1000", "1111JH1001"},
        {1, 8, "1111JH9", "1111JH10"},
        {0, 0, "1111JH1", "1111JH2"}, // no length: still one digit, never an empty counter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Ctx.OrderNoLength = c.length;
        setBill("JHOrder", c.stored, 0, QVariant());
        EXPECT_EQ(billNo("JHOrder", 0), c.expected);
        EXPECT_EQ(billNo("JHOrder", 0), c.expected);
        EXPECT_EQ(col("OrderNo", "JHOrder").toInt(), c.stored);
        EXPECT_EQ(billNo("JHOrder", 1), c.expected);
        EXPECT_EQ(col("OrderNo", "JHOrder").toInt(), c.stored + 1);
        EXPECT_EQ(billNo("JHOrder", 1), c.after);
    }
    EXPECT_TRUE(prompts->messages.isEmpty());
}

// Daily numbers are the prefix, the date as yyyyMMdd, a dash and BillLine+1 padded to four digits.
// No stored date, or an earlier day, restarts at 0001 and stores today. A stored day after today
// is kept, and numbering goes on under it. 9999+1 widens to 10000.
TEST_F(Numbering, DailySchemeRestartsEachDayAndKeepsALaterStoredDay)
{
    Ctx.GetBillType = 0;
    Ctx.OrgDptNo = "1234"; // not part of daily numbers
    struct Case {
        int line;
        QVariant dayOffset; // stored BillDate relative to today, null = none
        const char* counter;
        int numberDay;
        int storedLine;
    } cases[] = {
        {0, QVariant(), "0001", 0, 1},
        {6, 0, "0007", 0, 7},
        {57, -1, "0001", 0, 1},
        {3, 5, "0004", 5, 4},         // server clock set back: goes on under the stored day
        {9999, 0, "10000", 0, 10000}, // past 9999: five digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        setBill("XSOrder", 0, c.line, c.dayOffset);
        const QString expected = "XS" + ymd(c.numberDay) + "-" + c.counter;
        EXPECT_EQ(billNo("XSOrder", 0), expected);
        EXPECT_EQ(billNo("XSOrder", 0), expected);
        EXPECT_EQ(col("BillLine", "XSOrder").toInt(), c.line);
        EXPECT_EQ(billNo("XSOrder", 1), expected);
        EXPECT_EQ(col("BillLine", "XSOrder").toInt(), c.storedLine);
        EXPECT_EQ(col("to_char(BillDate, 'YYYYMMDD')", "XSOrder").toString(), ymd(c.numberDay));
    }
    // Two consumes in a row on today's row give 0007, then 0008.
    setBill("XSOrder", 0, 6, 0);
    EXPECT_EQ(billNo("XSOrder", 1), "XS" + ymd(0) + "-0007");
    EXPECT_EQ(billNo("XSOrder", 1), "XS" + ymd(0) + "-0008");
}

TEST_F(Numbering, UnknownBillKindShowsTheMessageAndGivesNoNumber)
{
    // For each scheme and language, a preview and a consume each show the message once, so two
    // messages are expected, and neither gives a number.
    for (int scheme : {0, 1}) {
        for (bool english : {false, true}) {
            Build::setEnglish(english);
            Ctx.GetBillType = scheme;
            prompts->clear();
            for (int update : {0, 1})
                EXPECT_EQ(billNo("NoSuchBill", update), "");
            EXPECT_EQ(prompts->texts(), QStringList(2, english ? "Can not find the bill type!" : "未找到该表相关单类型名"));
        }
    }
}

TEST_F(Numbering, ConsumptionCommitsAtOnceOutsideAndRollsBackWithTheCallersTransaction)
{
    Ctx.GetBillType = 1;
    // A second connection to the same database shows only what the first has committed.
    OtherDb other(Db(), dbName);
    auto seenElsewhere = [&] { return other->scalar("SELECT OrderNo FROM JBBill WHERE BillName = 'CKMove'").toInt(); };
    EXPECT_EQ(billNo("CKMove", 1), "1111DB0001");
    EXPECT_EQ(seenElsewhere(), 1);
    {
        // t is destroyed without commit, so the consumed 0002 rolls back; the other connection
        // still sees 1 and the next preview gives 0002 again.
        Transaction t(Db());
        EXPECT_EQ(billNo("CKMove", 1), "1111DB0002");
    }
    EXPECT_EQ(seenElsewhere(), 1);
    EXPECT_EQ(billNo("CKMove", 0), "1111DB0002");
    {
        Transaction t(Db());
        EXPECT_EQ(billNo("CKMove", 1), "1111DB0002");
        t.commit();
    }
    EXPECT_EQ(seenElsewhere(), 2);
}

TEST_F(Numbering, SeveralWorkstationsNumberingAtOnceNeverShareANumber)
{
    // Each thread opens its own named connection and consumes 40 numbers; the mutex guards only
    // the shared lists. A DbError adds its message, so a failure shows as a duplicate or a missing
    // count. All 240 numbers must differ, the counter must end at 240, and the last number must
    // carry 0240 under both schemes.
    const int workers = 6, each = 40;
    for (int scheme : {1, 0}) {
        SCOPED_TRACE(scheme);
        Ctx.GetBillType = scheme;
        std::mutex lock;
        QStringList numbers;
        QStringList errors;
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w) {
            threads.emplace_back([&, w] {
                Connection conn(QStringLiteral("ws%1").arg(w));
                QString error;
                if (!conn.open(testserver::params(dbName), &error)) {
                    std::lock_guard g(lock);
                    errors << error;
                    return;
                }
                QStringList mine;
                try {
                    for (int i = 0; i < each; ++i) {
                        QString no;
                        GetBillNo(conn, "XSReceive", 1, no);
                        mine << no;
                    }
                } catch (const DbError& e) {
                    mine << e.message();
                }
                std::lock_guard g(lock);
                numbers << mine;
            });
        }
        for (std::thread& t : threads)
            t.join();
        ASSERT_TRUE(errors.isEmpty()) << errors.join(";").toStdString();
        EXPECT_EQ(numbers.size(), workers * each);
        EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), workers * each);
        const QString counter = scheme ? "OrderNo" : "BillLine";
        EXPECT_EQ(col(counter, "XSReceive").toInt(), workers * each);
        const QString last = scheme ? "1111SK0240" : "SK" + ymd(0) + "-0240";
        EXPECT_TRUE(numbers.contains(last)) << last.toStdString();
    }
}

TEST_F(Numbering, EveryDocumentKindHasItsRowAndOnlyTheSingleSheetStocktakeHoldsPD)
{
    const QStringList kinds = {"JHOrder", "JHReOrder", "JHExpense", "JHPay", "XSOrder", "XSReOrder", "XSExpens",
                               "XSReceive", "CKJHCheck", "CKXSCheck", "CKInitStore", "CKMove", "CKOtherInOut",
                               "CKCombine", "CKDepart", "CKLose", "CKCheck", "CKWholeCheck", "CKSaveCheck",
                               "CKAdjustPc", "SCMPlan", "SCManuOrder", "SCTakeMaterial", "SCReturnMaterial",
                               "SCInStoreOrder", "MrpCal", "CWExpense", "CWInCome", "CWBank"};
    QSet<QString> prefixes;
    // Both schemes go into one prefix set, since PreNo is read from the same row of each kind. The
    // set's size and the JBBill row count both equal the 29 kinds, so no two kinds share a prefix
    // and no other row is made.
    for (int scheme : {0, 1}) {
        Ctx.GetBillType = scheme;
        for (const QString& kind : kinds) {
            const QString no = billNo(kind, 1);
            EXPECT_FALSE(no.isEmpty()) << kind.toStdString();
            EXPECT_EQ(no.contains("PD"), kind == "CKCheck") << no.toStdString();
            prefixes << col("PreNo", kind).toString();
        }
    }
    EXPECT_EQ(prefixes.size(), kinds.size()); // no two kinds share a prefix
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBBill").toInt(), kinds.size());
    EXPECT_TRUE(prompts->messages.isEmpty());
}

// A new key is the organisation code followed by len digits: one more than the highest existing
// key of exactly that shape, or 1 if there is none. Keys of any other shape are ignored, as in the
// cases with text keys, 11-digit numbers or the 4-digit 0041. The whole key is read as one number,
// so 1111999999 + 1 carries into the code as 1112000000, and 9999000042 needs more than 32 bits. A
// length of 7 gives "" and a message; a table name with SQL text throws invalid_argument.
TEST_F(Numbering, NewTableKeysFollowTheOrganisationCode)
{
    struct Case {
        const char* org;
        QStringList keys;
        int len;
        const char* expected;
    } cases[] = {
        {"1111", {}, 6, "1111000001"},
        {"1111", {"1111000041", "1111000007"}, 6, "1111000042"},
        {"1111", {"0041"}, 4, "11110001"},          // a key of another shape: the organisation's first
        {"9999", {"9999000041"}, 6, "9999000042"},  // past the 32-bit range
        {"0123", {"0123000041"}, 6, "0123000042"},  // leading zero kept
        {"0123", {}, 6, "0123000001"},
        {"1111", {"1111999999"}, 6, "1112000000"},  // the counter overflows into the code, as stored keys are read
        // Keys another program wrote: no number, or a number of another length.
        {"1111", {"A001", "LayBy", "1111-000099", "99999999999"}, 6, "1111000001"},
        {"1111", {"1111000041", "X1111000099", "99999999999", "1111000041a", ""}, 6, "1111000042"},
        {"0123", {"0123000041", "abc", "123000099"}, 6, "0123000042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Ctx.OrgDptNo = c.org;
        Db().exec("DELETE FROM JBClient");
        for (const QString& k : c.keys)
            Db().exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES (?, ?, ?)", {k, k, k});
        QString no = "stale";
        GetNewTableNo("JBClient", "ClientNo", c.len, no);
        EXPECT_EQ(no, c.expected);
    }
    EXPECT_TRUE(prompts->messages.isEmpty());
    QString no = "stale";
    GetNewTableNo("JBClient", "ClientNo", 7, no);
    EXPECT_EQ(no, "");
    EXPECT_EQ(prompts->texts(), QStringList{"表序号超过6位"});
    EXPECT_THROW(GetNewTableNo("JBClient; drop table JBBill", "ClientNo", 6, no), std::invalid_argument);
}

// A new code is one more than the highest code made only of digits and exactly len long, padded to
// len; e.g. 0099 and 0042 at length 4 give 0100, while AB12, 12345 and 099 are ignored. 9999
// widens to 10000.
TEST_F(Numbering, NewCodesCountOnlyNumericCodesOfTheirLength)
{
    struct Case {
        QStringList codes;
        int len;
        const char* expected;
    } cases[] = {
        {{}, 4, "0001"},
        {{"0099", "0042", "AB12", "12345", "099", "9999x"}, 4, "0100"},
        {{"0099", "099"}, 3, "100"},
        {{"9999"}, 4, "10000"},
        {{"12345"}, 5, "12346"},
        {{"abc"}, 3, "001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Db().exec("DELETE FROM JBClient");
        int n = 0;
        for (const QString& code : c.codes)
            Db().exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES (?, ?, ?)",
                      {QString::number(++n), code, code});
        QString code = "stale";
        GetNewCode("JBClient", "ClientCode", c.len, code);
        EXPECT_EQ(code, c.expected);
    }
}

class OrganCode : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // Each test registers the account set in msdb's AccountInfo with an empty code, and
        // TearDown removes the entry again.
        registerAccountSet(dbName, "");
    }
    void TearDown() override
    {
        unregisterAccountSet(Ctx.CurAccountNo);
        AccountSetTest::TearDown();
    }
    QString registered() const
    {
        return OtherDb(Db(), "msdb")->scalar("SELECT OrgDptNo FROM AccountInfo WHERE AccountNo = ?", {Ctx.CurAccountNo}).toString();
    }
    // Each JBOrgan row is given as number/code/name, with a NULL code or name shown as empty.
    QStringList organs() const
    {
        DbResult q = Db().select("SELECT OrganNO || '/' || coalesce(OrganCode, '') || '/' || coalesce(OrganName, '') FROM JBOrgan ORDER BY OrganNO");
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    }
};

TEST_F(OrganCode, WithoutCompanyRowTheDefaultIsCreatedAndRegistered)
{
    // With no company row and no code in Ctx, row 001 is created with code 1111, and that code
    // goes to Ctx and to the registry.
    InitOrganCode();
    EXPECT_EQ(Ctx.OrgDptNo, "1111");
    EXPECT_EQ(organs(), QStringList{"001/1111/Korvu"});
    EXPECT_EQ(registered(), "1111");
}

TEST_F(OrganCode, TheCompanyRowsCodeIsTakenAndACodelessRowGetsTheDefault)
{
    Db().exec("INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName) VALUES ('001', '1234', 'Own')");
    InitOrganCode();
    EXPECT_EQ(Ctx.OrgDptNo, "1234");
    EXPECT_EQ(registered(), "1234");
    EXPECT_EQ(organs(), QStringList{"001/1234/Own"});

    Ctx.OrgDptNo.clear();
    // An empty code on the existing row is replaced with 1111, and the row's name is kept.
    Db().exec("UPDATE JBOrgan SET OrganCode = ''");
    InitOrganCode();
    EXPECT_EQ(Ctx.OrgDptNo, "1111");
    EXPECT_EQ(organs(), QStringList{"001/1111/Own"});
    EXPECT_EQ(registered(), "1111");
}

TEST_F(OrganCode, AKnownCodeIsLeftAlone)
{
    Ctx.OrgDptNo = "1500";
    // A code already in Ctx, with no company row, is kept: no row is made and the registry stays
    // empty.
    InitOrganCode();
    EXPECT_EQ(Ctx.OrgDptNo, "1500");
    EXPECT_TRUE(organs().isEmpty());
    EXPECT_EQ(registered(), "");
}

TEST_F(OrganCode, ARegistryCodeThatDiffersFromTheCompanyRowIsCorrected)
{
    Db().exec("INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName) VALUES ('001', '1234', 'Own')");
    OtherDb(Db(), "msdb")->exec("UPDATE AccountInfo SET OrgDptNo = '1500' WHERE AccountNo = ?", {Ctx.CurAccountNo});
    Ctx.OrgDptNo = "1500";
    // Unlike the case above, a company row exists here, and its 1234 replaces both the 1500 in Ctx
    // and the one in the registry.
    InitOrganCode();
    EXPECT_EQ(Ctx.OrgDptNo, "1234");
    EXPECT_EQ(registered(), "1234");
    EXPECT_EQ(organs(), QStringList{"001/1234/Own"});
}
