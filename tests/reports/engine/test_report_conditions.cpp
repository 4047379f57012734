// The query windows' conditions: the filter rows a panel makes, the
// condition each moment puts into "%s", and what the server makes of them.
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include "core/reports/ReportFilter.h"
#include "tests/support/TestServer.h"

namespace {

// The outcome of one condition build: the where text and its explanation, or the refusal message
// in `error`.
struct Built {
    QString where, explain, error;
};

// Turns the entries into a dataset of filter rows and builds the condition from them. A
// `ConditionError` is caught and stored in `error`, so callers can compare refusals and results
// the same way.
Built build(const QList<FilterEntry>& entries, const QStringList& known = {})
{
    // The dataset is filled by `FillFilterRows`, in the form the panel would make.
    DataSet rows;
    FillFilterRows(entries, rows);
    Built b;
    try {
        BuildFilterString(rows, known, b.where, b.explain);
    } catch (const ConditionError& e) {
        b.error = e.message();
    }
    return b;
}

class ReportConditions : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // S3's name holds % and _, which are the LIKE wildcards. S4's name holds an apostrophe,
        // and S4 is the only stopped store.
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES
                ('S1', '01', 'A仓', 0), ('S2', '02', 'B仓', 0), ('S3', '03', '50%_仓', 0), ('S4', '04', 'O''Brien', 1);
        )");
    }
    // Resets the build to Chinese, because `BeginAndEndDateOfOneFieldMakeOneRow` switches it to
    // English.
    void TearDown() override
    {
        Build::setEnglish(false);
        AccountSetTest::TearDown();
    }
    // StoreNo of the stores a stored text with "%s" returns under condition.
    static QStringList stores(const QString& condition)
    {
        // `FormatSQL` puts the condition where the stored text has `%s`.
        const QString sql = FormatSQL("select StoreNo from JBStore where %s order by StoreNo", condition);
        QStringList out;
        DbResult q = Db().select(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

} // namespace

// Codes 11 to 16 compare StopFlag, which is 0 for S1, S2 and S3 and 1 for S4. For example, code 13
// with "0" returns only S4. The codes in the 20s compare text. A value that is not a number is
// refused for the number codes.
TEST_F(ReportConditions, FilterRowsPerOperatorCodeRunOnTheServer)
{
    const struct {
        FilterEntry entry;
        QStringList stores; // empty with error set: refused
        const char* error;
    } cases[] = {
        {{"StoreCode", "编号", 21, "01"}, {"S1"}, ""},
        {{"StoreCode", "编号", 22, "01"}, {"S2", "S3", "S4"}, ""},
        {{"StoreName", "名称", 23, "仓"}, {"S1", "S2", "S3"}, ""},
        {{"StoreName", "名称", 23, "%"}, {"S3"}, ""},           // a typed % is a character
        {{"StoreName", "名称", 23, "_"}, {"S3"}, ""},
        {{"StoreName", "名称", 23, "o'b"}, {"S4"}, ""},          // quoted, case ignored
        {{"StoreName", "名称", 24, "仓"}, {"S4"}, ""},
        {{"StoreName", "名称", 25, "B仓"}, {"S2"}, ""},
        {{"StoreName", "名称", 26, "50"}, {"S3"}, ""},
        {{"StopFlag", "停用", 11, "1"}, {"S4"}, ""},
        {{"StopFlag", "停用", 12, "1"}, {"S1", "S2", "S3"}, ""},
        {{"StopFlag", "停用", 13, "0"}, {"S4"}, ""},
        {{"StopFlag", "停用", 14, "1"}, {"S1", "S2", "S3"}, ""},
        {{"StopFlag", "停用", 15, "1"}, {"S4"}, ""},
        {{"StopFlag", "停用", 16, "0"}, {"S1", "S2", "S3"}, ""},
        {{"StopFlag", "停用", 11, "1 or 1=1"}, {}, "你输入的不是数字类型,请输入数字！ "},
        {{"StopFlag", "停用", 13, "abc"}, {}, "你输入的不是数字类型,请输入数字！ "},
        {{"StoreCode", "编号", 4, "0"}, {"S1", "S2", "S3", "S4"}, ""}, // tree code: right-contains
        {{"StoreCode", "编号", 99, "01"}, {"S1", "S2", "S3", "S4"}, ""}, // unknown code: no row
    };
    for (const auto& c : cases) {
        // Each case builds a condition from its single entry, with no known field names.
        const Built b = build({c.entry});
        SCOPED_TRACE(c.entry.field.toStdString() + " " + std::to_string(c.entry.code) + " " + c.entry.value.toStdString());
        // The text of a refusal must match exactly, including the trailing space.
        EXPECT_EQ(b.error, QString::fromUtf8(c.error));
        // A case that is refused has no where text to run, so only its error is checked.
        if (b.error.isEmpty())
            EXPECT_EQ(stores(ReportCondition(" 1=1 ", KeptCondition(b.where))), c.stores);
    }
}

// A begin date and an end date on the same field merge into one filter row. Rows on other fields
// stay separate.
TEST_F(ReportConditions, BeginAndEndDateOfOneFieldMakeOneRow)
{
    DataSet rows;
    FillFilterRows({{"OrderDate", "日期", 31, "2024-02-01"}, {"OrderDate", "日期", 32, "2024-02-29"},
                    {"StoreName", "仓库", 21, "A仓"}},
                   rows);
    // Two rows: the merged date row and the store row.
    ASSERT_EQ(rows.recordCount(), 2);
    rows.first();
    // Data type 3 marks a date row. Its value holds both ends.
    EXPECT_EQ(rows.value("DataType").toInt(), 3);
    EXPECT_EQ(rows.value("CValue").toString(), "2024-02-01至2024-02-29");
    QString where, explain;
    BuildFilterString(rows, {}, where, explain);
    // The end is compared as less than the next day, so every time on 2024-02-29 is still
    // included.
    EXPECT_TRUE(where.contains("OrderDate >= DATE '2024-02-01' AND OrderDate < DATE '2024-02-29' + 1"))
        << where.toStdString();

    // Only the begin: the row keeps an open end.
    FillFilterRows({{"OrderDate", "日期", 31, "2024-02-01"}}, rows);
    BuildFilterString(rows, {}, where, explain);
    // With no end date, only the lower bound is written.
    EXPECT_EQ(where, " and (OrderDate >= DATE '2024-02-01')");

    Build::setEnglish(true);
    FillFilterRows({{"OrderDate", "Date", 31, "2024-02-01"}, {"OrderDate", "Date", 32, "2024-02-29"}}, rows);
    // English joins the two ends with "To" instead of the Chinese joiner.
    EXPECT_EQ(rows.value("CValue").toString(), "2024-02-01 To 2024-02-29");
}

// The fixed part is StopFlag = 0, so S4 must drop out at every moment. The only exception is the
// drill keys, which are built without the fixed part.
TEST_F(ReportConditions, TheFixedPartHoldsAtEveryMoment)
{
    // The fixed part keeps the open stores; the variable part is led by "或者".
    const QString fixed = " StopFlag = 0 ";
    // Without being kept, the "Or" would escape the fixed part.
    const QString orWhere = " and (StoreCode = '01') Or (StoreCode = '04')";
    const struct {
        const char* moment;
        QString condition;
        QStringList stores;
    } cases[] = {
        {"opening, nothing set", ReportCondition("", ""), {"S1", "S2", "S3", "S4"}},
        {"opening", ReportCondition(fixed, ""), {"S1", "S2", "S3"}},
        {"query with rows", ReportCondition(fixed, KeptCondition(orWhere)), {"S1"}},
        {"query without rows", ReportCondition(fixed, KeptCondition("")), {"S1", "S2", "S3"}},
        {"advanced dialog", ReportCondition(fixed, "(" + orWhere.mid(5) + ")"), {"S1"}},
        {"period shortcut", ReportCondition(fixed, "(" + PeriodCondition({"CAST(NULL AS date)"}, "2024-01-01", "2024-01-31") + ")"), {}},
        {"drill key", DrillCondition(KeptCondition(orWhere), "StoreNo", "S4"), {"S4"}},
        {"drill key over nothing", DrillCondition("", "StoreNo", "S4"), {"S4"}},
        {"drill key quoted", DrillCondition(KeptCondition(orWhere), "StoreName", "O'Brien"), {"S4"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stores(c.condition), c.stores) << c.moment << ": " << c.condition.toStdString();
    // With both parts empty, each part becomes 1=1, so every row matches.
    EXPECT_EQ(ReportCondition("", ""), " 1=1  And ( 1=1 )");
}

TEST_F(ReportConditions, PeriodShortcutsCoverTheirDays)
{
    // A fixed `now`, so the expected dates do not depend on the clock. 2024 is a leap year, so
    // this month ends on the 29th.
    const QDateTime now(QDate(2024, 2, 14), QTime(15, 30)); // a Wednesday
    const struct {
        const char* item;
        QDate begin, end;
        const char* explain;
    } cases[] = {
        {"N1", {2024, 2, 14}, {2024, 2, 14}, "【时间段：今天】"},
        {"N6", {2024, 2, 1}, {2024, 2, 29}, "【时间段：本月】"},
        {"N7", {2024, 1, 1}, {2024, 1, 31}, "【时间段：上月】"},
        {"N4", {2024, 1, 1}, {2024, 12, 31}, "【时间段：本年】"},
        {"N5", {2023, 1, 1}, {2023, 12, 31}, "【时间段：上年】"},
    };
    for (const auto& c : cases) {
        QDate b, e;
        QString explain;
        ASSERT_TRUE(PeriodOf(c.item, now, b, e, explain)) << c.item;
        EXPECT_EQ(b, c.begin) << c.item;
        EXPECT_EQ(e, c.end) << c.item;
        EXPECT_EQ(explain, QString::fromUtf8(c.explain));
    }
    QDate b, e;
    QString explain;
    ASSERT_TRUE(PeriodOf("N2", now, b, e, explain));
    // Six days between the ends means a span of seven days, and it includes today.
    EXPECT_EQ(b.daysTo(e), 6);
    EXPECT_TRUE(b <= now.date() && now.date() <= e);
    ASSERT_TRUE(PeriodOf("N3", now, b, e, explain));
    // The previous period ends less than a week before today.
    EXPECT_EQ(e.addDays(1).daysTo(now.date()) < 7, true);
    // An unknown item is refused with false.
    EXPECT_FALSE(PeriodOf("N9", now, b, e, explain));
}
