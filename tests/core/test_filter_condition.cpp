// The condition builder against real rows, and the condition dialog driven
// offscreen from a window of its own module.
#include "core/data/DataModule.h"
#include "core/windows/FilterCondition.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <set>

namespace {

// One condition row as a test writes it: field and caption, DataType (1, text, by default), the
// stored operator word, both values, the shown value and the connector; an empty caption or shown
// value is filled from the field or value1 in fill().
struct Row {
    QString field, caption;
    int type = 1;
    QString op, value1, value2, shown, andOr;
};

// TFItem has no Id 6; row 5 holds -99999998, the lowest number IsNumber accepts, and row 2's
// timestamp is the last second of 2014-01-31 to probe the end of a date range.
class FilterTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // Names hold the quote, both wildcards and the escape character; the
        // rows 5, 7 and 8 match only when those are read as wildcards.
        Db().execScript(R"SQL(
            CREATE TABLE TFItem (Id integer PRIMARY KEY, Name citext, Qty numeric(18,4), Made timestamp(3),
                                 AutoCode citext, Owner citext);
            INSERT INTO TFItem VALUES
                (1, $$'%_\$$, 12.5, '2014-01-01 00:00:00', '0001', 'me'),
                (2, $$A'%_\B$$, 12, '2014-01-31 23:59:59', '00010002', 'me'),
                (3, $$A'%_\$$, -3, '2014-02-01 00:00:00', '00010002', 'other'),
                (4, $$'%_\B$$, 100, '2013-12-31 23:59:59', '0002', 'other'),
                (5, $$A'xy\B$$, -99999998, NULL, '00020001', 'me'),
                (7, $$A'xy\$$, 0.5, NULL, '0_01', 'me'),
                (8, $$'xy\B$$, NULL, NULL, NULL, 'me'),
                (9, NULL, NULL, NULL, NULL, 'me'),
                (10, 'O''Brien', NULL, NULL, NULL, 'me'),
                (11, '张三丰', NULL, NULL, NULL, 'me');
        )SQL");
    }

    void fill(DataSet& rows, const std::vector<Row>& list)
    {
        // CreateFilterRows gives the DataSet the filter-row columns and discards earlier rows,
        // which the later fill() calls on one DataSet rely on.
        CreateFilterRows(rows);
        for (const Row& r : list) {
            rows.append();
            rows.setValue("FieldsName", r.field);
            rows.setValue("CFieldName", r.caption.isEmpty() ? r.field : r.caption);
            rows.setValue("DataType", r.type);
            rows.setValue("Operator", r.op);
            rows.setValue("CValue1", r.value1);
            rows.setValue("CValue2", r.value2);
            rows.setValue("CValue", r.shown.isEmpty() ? r.value1 : r.shown);
            rows.setValue("AndOr", r.andOr);
            rows.post();
        }
    }

    // Ids the condition of rows selects under the fixed part.
    std::set<int> ids(const std::vector<Row>& list, const QString& fixed = "1=1", const QStringList& known = {})
    {
        DataSet rows;
        fill(rows, list);
        QString where, explain;
        // where comes back prefixed with its connector, such as " and (" or " Or (", so it is
        // appended straight after the fixed part; known lists expressions that may stand as
        // fields.
        BuildFilterString(rows, known, where, explain);
        DataSet found;
        // With the default fixed part, a text row gives "1=1 and (...)" and an OR row gives "1=1
        // Or (...)".
        found.open("SELECT Id FROM TFItem WHERE " + fixed + where);
        std::set<int> out;
        for (found.first(); !found.eof(); found.next())
            out.insert(found.value("Id").toInt());
        return out;
    }
};

using Ids = std::set<int>;

} // namespace

TEST_F(FilterTest, EveryComparisonMatchesItsValueLiterally)
{
    // Quote, percent, underscore and backslash: each must be matched as a plain character. 包含
    // finds rows 1 to 4, where that sequence appears; rows 5, 7 and 8 would match only if % and _
    // acted as wildcards.
    const QString hostile = R"('%_\)";
    // 左包含 matches at the end of the text ({1, 3} end with the value) and 右包含 at the start ({1,
    // 4}); the NULL name of row 9 matches neither 不等于 nor 不包含.
    const struct {
        int type;
        const char* field;
        const char* op;
        QString value1, value2;
        // Numeric rows skip NULL quantities; 大于等于 12 takes row 2's exact 12, and the refused-input
        // bound -99999998 still matches row 5.
        Ids expected;
    } cases[] = {
        {1, "Name", "等于", hostile, {}, {1}},
        {1, "Name", "不等于", hostile, {}, {2, 3, 4, 5, 7, 8, 10, 11}},
        {1, "Name", "包含", hostile, {}, {1, 2, 3, 4}},
        {1, "Name", "不包含", hostile, {}, {5, 7, 8, 10, 11}},
        {1, "Name", "左包含", hostile, {}, {1, 3}},
        {1, "Name", "右包含", hostile, {}, {1, 4}},
        {1, "Name", "包含", "  张 ", {}, {11}},            // trimmed
        {1, "Name", "等于", "o'brien", {}, {10}},          // without case, as the columns compare
        {2, "Qty", "等于", "12.5", {}, {1}},
        {2, "Qty", "不等于", "12", {}, {1, 3, 4, 5, 7}},
        {2, "Qty", "大于", "12", {}, {1, 4}},
        {2, "Qty", "大于等于", "12", {}, {1, 2, 4}},
        {2, "Qty", "小于", "0", {}, {3, 5}},
        {2, "Qty", "小于等于", "-99999998", {}, {5}},
        {2, "Qty", "等于", " 12 . 5 ", {}, {1}},           // parts trimmed, written anew
        {3, "Made", "属于", "2014-01-01", "2014-01-31", {1, 2}},
        {3, "Made", "属于", "2014-1-1", "2014-1-31", {1, 2}},
        {3, "Made", "属于", "", "2014-01-31", {1, 2, 4}},  // an empty bound stays open
        {3, "Made", "属于", "2014-02-01", "", {3}},
        {3, "Made", "等于", "2014-01-31", {}, {2}},
        {4, "AutoCode", "等于", "0001", {}, {1, 2, 3}},    // the parent takes its sub-categories
        {4, "AutoCode", "等于", "0_0", {}, {7}},
        {5, "Name", "等于", "O'Brien", {}, {10}},
        {5, "Name", "等于", hostile, {}, {1}},
        {6, "Qty", "等于", "12", {}, {2}},
    };
    // A date range runs from the start of its first day to before the day after its last, so
    // 2014-01-31 23:59:59 is in and 2014-02-01 00:00 is out; 等于 covers one whole day.
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 [%3]").arg(c.type).arg(QString::fromUtf8(c.op), c.value1).toStdString());
        // Type 4 matches a category and its sub-categories by AutoCode prefix, so 0001 takes
        // 00010002; "0_0" finds only '0_01', as the underscore stays literal.
        EXPECT_EQ(ids({{c.field, {}, c.type, QString::fromUtf8(c.op), c.value1, c.value2}}), c.expected);
    }
}

TEST_F(FilterTest, RefusedRowsStopTheWholeCondition)
{
    const struct {
        int type;
        const char* field;
        const char* op;
        QString value;
        QString message; // empty: any message
    } cases[] = {
        {2, "Qty", "等于", "12.", "你输入的不是数字类型,请输入数字！ "},
        {2, "Qty", "等于", ".5", "你输入的不是数字类型,请输入数字！ "},
        {2, "Qty", "等于", "1.-5", "你输入的不是数字类型,请输入数字！ "},
        {2, "Qty", "等于", "-100000000", "你输入的不是数字类型,请输入数字！ "},
        {2, "Qty", "大于", "0) OR (1=1", "你输入的不是数字类型,请输入数字！ "},
        {3, "Made", "属于", "2014-01-01') OR ('x'='x", "请输入起止日期！ "},
        {3, "Made", "等于", "", "请输入起止日期！ "},
        {7, "Name", "等于", "x", {}},
        {2, "Qty", "包含", "1", {}},
        {1, "Name", "大于", "x", {}},
        {1, "Name) OR (1=1", "等于", "x", {}},
        {1, "coalesce(Name,'')", "等于", "x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 [%3]").arg(c.field, QString::fromUtf8(c.op), c.value).toStdString());
        DataSet rows;
        fill(rows, {{"Name", {}, 1, "包含", "x"}, {c.field, {}, c.type, QString::fromUtf8(c.op), c.value}});
        // Both outputs start as "before" to prove a refused row leaves them untouched, even though
        // the first row is valid.
        QString where = "before", explain = "before";
        try {
            BuildFilterString(rows, {}, where, explain);
            ADD_FAILURE() << "accepted: " << where.toStdString();
        } catch (const ConditionError& e) {
            if (!c.message.isEmpty())
                EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(where, "before");
            EXPECT_EQ(explain, "before");
        }
    }
    // An expression is taken when it is one of the module's fields.
    EXPECT_EQ(ids({{"coalesce(Name,'')", {}, 1, "左包含", "B"}}, "1=1", {"coalesce(Name,'')"}), (Ids{2, 4, 5, 8}));
}

TEST_F(FilterTest, RowsJoinWithTheirConnectorsAndExplainThemselves)
{
    // The two-row example: a text row and a date range joined by "或者".
    DataSet rows;
    // The first row's 并且 becomes " and" and the second's 或者 becomes " Or"; the date range is
    // written as >= its first day and < its last day + 1.
    fill(rows, {{"Name", "客户名称", 1, "包含", "张", {}, {}, "并且"},
                {"Made", "日期", 3, "属于", "2014-01-01", "2014-01-31", "2014-01-01至2014-01-31", "或者"}});
    QString where, explain;
    BuildFilterString(rows, {}, where, explain);
    EXPECT_EQ(where, " and (Name ILIKE '%张%') Or (Made >= DATE '2014-01-01' AND Made < DATE '2014-01-31' + 1)");
    // The explanation names a date range 时间段 instead of its caption and never shows the first
    // row's connector.
    EXPECT_EQ(explain, "【客户名称 包含 张】 或者【时间段：2014-01-01至2014-01-31】 ");

    // Later rows: AND binds before OR; the date "等于" row names its field.
    fill(rows, {{"Qty", "数量", 2, "大于", "12", {}, "12", "或者"},
                {"Name", "名称", 1, "包含", "B", {}, "B", ""},
                {"Made", "日期", 3, "等于", "2014-01-31", {}, "2014-01-31", "或者"},
                {"AutoCode", "类别", 4, "等于", "0001", {}, "五金", "并且"}});
    BuildFilterString(rows, {}, where, explain);
    EXPECT_EQ(explain, "【数量 大于 12】 并且【名称 包含 B】 或者【日期 等于 2014-01-31】 并且【类别 属于 五金】 ");
    DataSet found;
    // Starting from false lets the first row's " Or" open the chain: (Qty > 12 and Name has B) or
    // (made on 2014-01-31 and under 0001), giving rows 4 and 2.
    found.open("SELECT Id FROM TFItem WHERE false" + where + " ORDER BY Id");
    ASSERT_EQ(found.recordCount(), 2);
    EXPECT_EQ(found.value("Id").toInt(), 2); // that day, in category 0001
    found.last();
    EXPECT_EQ(found.value("Id").toInt(), 4); // above 12, with a B

    // The English build: its words, brackets and connectors.
    Build::setEnglish(true);
    fill(rows, {{"Name", "Client", 1, "包含", "Z", {}, "Z", "And"},
                {"Made", "Date", 3, "属于", "2014-01-01", "2014-01-31", "2014-01-01 To 2014-01-31", "Or"},
                {"Qty", "Qty", 6, "等于", "12", {}, "12", "And"}});
    BuildFilterString(rows, {}, where, explain);
    EXPECT_TRUE(where.startsWith(" and (Name ILIKE '%Z%') Or (Made >= DATE"));
    EXPECT_EQ(explain, " [Client containing Z] Or [Time: 2014-01-01 To 2014-01-31] And [Qty: 12] ");
}

TEST_F(FilterTest, AnOrRowStaysInsideTheFixedPart)
{
    // The fixed part shows only "me"'s rows; a lone "或者" row that matches
    // "other"'s rows must not bring them in.
    DataSet rows;
    // 左包含 "\" matches names ending in a backslash: rows 1, 3 and 7.
    fill(rows, {{"Name", {}, 1, "左包含", R"(\)", {}, {}, "或者"}});
    QString where, explain;
    BuildFilterString(rows, {}, where, explain);
    EXPECT_TRUE(where.startsWith(" Or ("));
    DataSet found;
    // mid(4) drops the leading " Or ", and AndCondition joins the remaining condition to the fixed
    // part with AND, so the OR cannot reach beyond Owner = 'me'.
    found.open("SELECT Id FROM TFItem WHERE " + AndCondition("Owner = 'me'", where.mid(4)) + " ORDER BY Id");
    std::set<int> got;
    for (found.first(); !found.eof(); found.next())
        got.insert(found.value("Id").toInt());
    EXPECT_EQ(got, (Ids{1, 7})); // 3 ends with "\" too, but is "other"'s
    // A blank condition leaves the fixed part unchanged, with no dangling AND.
    EXPECT_EQ(AndCondition("Owner = 'me'", "  "), "Owner = 'me'");
}

TEST(FilterValues, NumbersAndDates)
{
    const struct {
        const char* text;
        bool number;
    } numbers[] = {{"12", true},   {"12.5", true},   {"-3.25", true},  {"+7", true},          {"007", true},
                   {"-99999998", true}, {"2147483647", true}, {"12.", false}, {".5", false},
                   {"1.-5", false}, {"1.2.3", false}, {"-100000000", false}, {"-99999999", false},
                   {"2147483648", false}, {"", false}, {"abc", false}, {"1e5", false}, {"$1F", false},
                   {"1.12345678901", false}};
    // IsNumber takes an optional sign, digits and at most one fraction with digits on both sides;
    // -99999998 and 2147483647 pass, one step beyond either fails, and exponents, letters and
    // eleven decimal places are refused.
    for (const auto& n : numbers)
        EXPECT_EQ(IsNumber(QString::fromLatin1(n.text)), n.number) << n.text;
    // IsDate trims blanks and accepts unpadded month and day, but refuses impossible days, other
    // field orders and empty text.
    EXPECT_TRUE(IsDate("2014-01-31"));
    EXPECT_TRUE(IsDate(" 2014-1-5 "));
    EXPECT_FALSE(IsDate("2014-02-30"));
    EXPECT_FALSE(IsDate("31.01.2014"));
    EXPECT_FALSE(IsDate(""));
}

// ---- the dialog -------------------------------------------------------------

namespace {

class FilterDialogTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        // These XTFCondition rows define the fields the dialog offers for frmTFItem: caption,
        // DataType, TypeValue and DemandFlag; '''' inside the SQL literal stores the expression
        // coalesce(Name,'').
        Db().execScript(R"SQL(
            INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag) VALUES
                ('frmTFItem', 'Name', '客户名称', 1, 1, 0),
                ('frmTFItem', 'Made', '日期', 3, 2, 0),
                ('frmTFItem', 'Qty', '数量', 2, 1, 0),
                ('frmTFItem', 'Owner', '审核', 5, 34, 0),
                ('frmTFItem', 'coalesce(Name,'''')', '名称或空', 1, 23, 0);
        )SQL");
    }
    // The window owning the dialog: ShowFilterDialog opens it, and its dtsQuery keeps the accepted
    // rows from one run to the next.
    TfrmRoot window{nullptr, "frmTFItem"};

    // The dialog's controls, once it is up.
    struct Dlg {
        // Dlg drives the dialog through the WindowDriver helpers, so the dialog's own handlers
        // react to each choice.
        TfrmFilterCondition* w;
        void field(const char* caption) { choose(w->cmbFields, QString::fromUtf8(caption)); }
        // The comparison shown for the stored word (the English build shows its own).
        void op(const char* word)
        {
            // The entry is found by its stored Chinese word in the item data, then chosen by its
            // shown text, which the English build words differently.
            const int at = w->cmbOperator->findData(QString::fromUtf8(word));
            ASSERT_GE(at, 0) << word;
            choose(w->cmbOperator, w->cmbOperator->itemText(at));
        }
        void andOr(const char* word) { choose(w->cmbAndOr, QString::fromUtf8(word)); }
        void value(const char* text) { typeText(w->edtValue, QString::fromUtf8(text)); }
        void dates(const char* begin, const char* end)
        {
            typeInto(w->edtBeginDate, QString::fromUtf8(begin));
            typeInto(w->edtEndDate, QString::fromUtf8(end));
        }
        void add() { clickButton(w, "btAdd"); }
        void ok() { clickButton(w, "btOK"); }
    };
    // Runs the dialog; steps drive it and end with a button.
    bool run(QString& where, QString& explain, std::function<void(Dlg&)> steps)
    {
        // The handler runs once ShowFilterDialog opens the modal frmFilterCondition; steps are
        // captured by value because they run later. If the steps leave the dialog open, for
        // example after a failed assertion, Cancel closes it so the modal loop can return.
        onModal("frmFilterCondition", [steps](QWidget* w) {
            Dlg d{qobject_cast<TfrmFilterCondition*>(w)};
            ASSERT_NE(d.w, nullptr);
            steps(d);
            if (d.w->isVisible())
                clickButton(d.w, "btCancel");
        });
        return window.ShowFilterDialog(where, explain);
    }
};

} // namespace

TEST_F(FilterDialogTest, CollectsRowsAndReturnsTheConditionWithoutItsFirstConnector)
{
    QString where, explain;
    ASSERT_TRUE(run(where, explain, [](Dlg& d) {
        d.field("客户名称");
        // A text field defaults to 包含 with a free value box, no picker button and the connector
        // 并且.
        EXPECT_EQ(d.w->cmbOperator->currentText(), "包含");
        EXPECT_TRUE(d.w->edtValue->isVisibleTo(d.w));
        EXPECT_FALSE(d.w->btSelect->isVisibleTo(d.w));
        EXPECT_EQ(d.w->cmbAndOr->currentText(), "并且");
        d.value("张");
        d.add();
        d.field("日期");
        EXPECT_EQ(d.w->cmbOperator->currentText(), "属于");
        EXPECT_TRUE(d.w->pnlDates->isVisibleTo(d.w));
        EXPECT_FALSE(d.w->edtValue->isVisibleTo(d.w));
        // A date field defaults to 属于 on a date panel spanning the last 15 days up to today.
        EXPECT_EQ(d.w->edtBeginDate->text(), QDate::currentDate().addDays(-15).toString("yyyy-MM-dd"));
        EXPECT_EQ(d.w->edtEndDate->text(), QDate::currentDate().toString("yyyy-MM-dd"));
        d.dates("2014-01-01", "2014-01-31");
        d.andOr("或者");
        d.add();
        d.field("审核");
        EXPECT_TRUE(d.w->cmbValue->isVisibleTo(d.w));
        // The 审核 field, TypeValue 34, offers a two-entry value box instead of free text.
        EXPECT_EQ(d.w->cmbValue->count(), 2);
        d.andOr("并且");
        choose(d.w->cmbValue, "0");
        d.add();
        EXPECT_EQ(d.w->dbgCondition->model()->rowCount(), 3);
        d.ok();
    }));
    // Unlike BuildFilterString's output, the first row's " and" is dropped, leaving only the
    // leading space; the value chosen from the box is compared as quoted text.
    EXPECT_EQ(where, " (Name ILIKE '%张%') Or (Made >= DATE '2014-01-01' AND Made < DATE '2014-01-31' + 1) and (Owner = '0')");
    EXPECT_EQ(explain, "【客户名称 包含 张】 或者【时间段：2014-01-01至2014-01-31】 并且【审核：0】 ");
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("|").toStdString();

    // A lone "或者" row loses its connector altogether.
    CreateFilterRows(*window.dtsQuery);
    ASSERT_TRUE(run(where, explain, [](Dlg& d) {
        d.field("数量");
        d.value("12");
        d.andOr("或者");
        d.add();
        d.ok();
    }));
    // A lone 或者 row loses its connector and leading space; numbers are compared through CAST(...
    // AS numeric).
    EXPECT_EQ(where, "(Qty = CAST('12' AS numeric))");
    EXPECT_EQ(explain, "【数量 等于 12】 ");
}

TEST_F(FilterDialogTest, InputChecksKeepTheDialogOpenWithTheirMessagesInOrder)
{
    Db().exec("INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag) "
              "VALUES ('frmTFItem', 'Odd', '其他', 7, 1, 0)");
    // Both start as "x" to show that a cancelled dialog empties them.
    QString where = "x", explain = "x";
    ASSERT_TRUE(run(where, explain, [this](Dlg& d) {
        // Each refused Add prompts in turn: no field, no comparison for type 7, an empty value,
        // three bad numbers, an empty end date and an impossible date, while the accepted 12.5
        // makes the one row.
        d.add();
        d.field("其他"); // a kind of field without comparisons
        d.add();
        d.field("数量");
        d.op("大于");
        d.add();                          // empty value
        for (const char* bad : {"12.", ".5", "-100000000"}) {
            d.value(bad);
            d.add();
        }
        d.value("12.5");
        d.add();
        d.field("日期");
        typeInto(d.w->edtEndDate, "");
        d.add();
        // A text that is no date is refused in its box, named.
        typeInto(d.w->edtEndDate, "2014-02-30");
        d.add();
        screenShot(d.w, "filter-condition-refused-date");
        EXPECT_EQ(d.w->dbgCondition->model()->rowCount(), 1);
        EXPECT_TRUE(d.w->isVisible());
        EXPECT_EQ(prompts->texts(),
                  QStringList({"请选择条件项目！ ", "请选择比较符！ ", "请输入条件值！ ", "你输入的不是数字类型,请输入数字！ ",
                               "你输入的不是数字类型,请输入数字！ ", "你输入的不是数字类型,请输入数字！ ",
                               "请输入起止日期！ ",
                               "结束日期：“2014-02-30”不是有效的日期，请按 年-月-日 输入，或按 Esc 恢复原来的日期。"}));
        // Every prompt uses the title 提示.
        EXPECT_EQ(prompts->messages.first().title, "提示");
        clickButton(d.w, "btCancel");
    }));
    // Cancelled: true with an empty condition; the row is offered again.
    EXPECT_EQ(where, "");
    EXPECT_EQ(explain, "");
    // The accepted Qty row stays in window.dtsQuery after the cancel, and the next run shows it.
    EXPECT_EQ(window.dtsQuery->recordCount(), 1);
    ASSERT_TRUE(run(where, explain, [](Dlg& d) {
        EXPECT_EQ(d.w->dbgCondition->model()->rowCount(), 1);
        // Kinds without an entry of their own take free text.
        d.field("名称或空");
        // The expression field, TypeValue 23, takes free text.
        EXPECT_FALSE(d.w->edtValue->isReadOnly());
        d.value("A");
        d.op("右包含");
        d.add();
        d.ok();
    }));
    // The carried-over Qty row comes first, then 右包含 "A", written as ILIKE 'A%'.
    EXPECT_EQ(where, " (Qty > CAST('12.5' AS numeric)) and (coalesce(Name,'') ILIKE 'A%')");
}

TEST_F(FilterDialogTest, RequiredFieldsDeleteAndClear)
{
    // DemandFlag 1 makes Qty required; OK is refused, named by FieldsName, while no Qty row
    // exists.
    Db().exec("UPDATE XTFCondition SET DemandFlag = 1 WHERE FieldsName = 'Qty'");
    QString where, explain;
    ASSERT_TRUE(run(where, explain, [this](Dlg& d) {
        d.field("客户名称");
        for (const char* v : {"a", "b", "c"}) {
            d.value(v);
            d.add();
        }
        d.ok();
        EXPECT_TRUE(d.w->isVisible());
        EXPECT_EQ(prompts->texts(), QStringList({"查询条件 [Qty] 为必须添加的条件！\n请将它添加到查询条件中。"}));
        // Double click and the delete button each take the current row.
        doubleClickRow(d.w->dbgCondition, 0);
        // The double click removed 'a'; the delete button then removed 'b', leaving 'c' current.
        EXPECT_EQ(d.w->dtsQuery->recordCount(), 2);
        clickButton(d.w, "btDelete");
        EXPECT_EQ(d.w->dtsQuery->recordCount(), 1);
        EXPECT_EQ(d.w->dtsQuery->value("CValue1").toString(), "c");
        // btClear removes every row at once.
        clickButton(d.w, "btClear");
        EXPECT_EQ(d.w->dtsQuery->recordCount(), 0);
        d.field("数量");
        d.value("1");
        d.add();
        d.ok();
    }));
    // Once the required field is present OK succeeds; the single row keeps the leading space left
    // by the dropped connector.
    EXPECT_EQ(where, " (Qty = CAST('1' AS numeric))");
}

TEST_F(FilterDialogTest, ARowTheBuilderRefusesFailsTheDialog)
{
    // Rows a query window left in the window's rows: one on a field that is
    // neither an identifier nor one of the module's.
    CreateFilterRows(*window.dtsQuery);
    window.dtsQuery->append();
    // The field text is neither an identifier nor a frmTFItem expression, so the dialog's OK
    // fails: ShowFilterDialog returns false, empties where and shows exactly one prompt.
    window.dtsQuery->setValue("FieldsName", "Name) OR (1=1");
    window.dtsQuery->setValue("DataType", 1);
    window.dtsQuery->setValue("Operator", "等于");
    window.dtsQuery->setValue("CValue1", "x");
    window.dtsQuery->post();
    QString where = "x", explain;
    EXPECT_FALSE(run(where, explain, [](Dlg& d) { d.ok(); }));
    EXPECT_EQ(where, "");
    EXPECT_EQ(prompts->texts().size(), 1);

    // GetFilterString takes the module's own expressions and refuses others.
    window.dtsQuery->first();
    window.dtsQuery->edit();
    window.dtsQuery->setValue("FieldsName", "coalesce(Name,'')");
    window.dtsQuery->post();
    // GetFilterString keeps the first connector, so the result starts with " and"; the expression
    // passes only for the module that lists it, and frmOther refuses it.
    ASSERT_TRUE(window.GetFilterString(*window.dtsQuery, where, explain));
    EXPECT_EQ(where, " and (coalesce(Name,'') = 'x')");
    TfrmRoot other(nullptr, "frmOther");
    EXPECT_FALSE(other.GetFilterString(*window.dtsQuery, where, explain));
}

TEST_F(FilterDialogTest, EnglishBuildShowsItsWordsAndStoresTheChineseOnes)
{
    Build::setEnglish(true);
    // XTFConditionE supplies the English captions for the English build.
    Db().exec("INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue) VALUES "
              "('frmTFItem', 'Name', 'Client', 1, 1), ('frmTFItem', 'Made', 'Date', 3, 2)");
    QString where, explain;
    ASSERT_TRUE(run(where, explain, [](Dlg& d) {
        EXPECT_EQ(d.w->windowTitle(), "Query Condition Setting");
        d.field("Client");
        EXPECT_EQ(d.w->cmbOperator->currentText(), "containing");
        d.value("Z");
        d.add();
        d.field("Date");
        EXPECT_EQ(d.w->cmbOperator->currentText(), "be part of");
        d.dates("2014-01-01", "2014-01-31");
        d.andOr("Or");
        d.add();
        // The stored Operator stays 属于 for the builder, while OperatorC holds the shown words and
        // CValue joins the dates with " To ".
        EXPECT_EQ(d.w->dtsQuery->value("Operator").toString(), "属于");
        EXPECT_EQ(d.w->dtsQuery->value("OperatorC").toString(), "be part of");
        EXPECT_EQ(d.w->dtsQuery->value("CValue").toString(), "2014-01-01 To 2014-01-31");
        d.ok();
    }));
    EXPECT_EQ(explain, " [Client containing Z] Or [Time: 2014-01-01 To 2014-01-31] ");
}

// ---- values picked from master data and category trees ---------------------

namespace {

// A supplier picker for frmSelectSupplier, reading its rows through the SQLSelectSupplier entry
// and its code and name fields.
class TfrmPickSupplier : public TfrmSelect {
public:
    explicit TfrmPickSupplier(QWidget* owner) : TfrmSelect(owner, "frmSelectSupplier")
    {
        strMDataSQL = "SQLSelectSupplier";
        strCodeFieldName = "SupplierCode";
        strNameFieldName = "SupplierName";
    }
};

// A category tree picker on JBGoodsType, with ParentNo as the parent key, GoodsTypeNo as each
// node's key and GoodsTypeName as its shown name.
class TfrmPickGoodsType : public TfrmTypeBase {
public:
    explicit TfrmPickGoodsType(QWidget* owner) : TfrmTypeBase(owner, "frmGoodsType")
    {
        strTableName = "JBGoodsType";
        strParaID = "ParentNo";
        strSelfID = "GoodsTypeNo";
        strName = "GoodsTypeName";
    }
};

// The pickers the dialog opens by name, unless the program has its own.
template <class W>
void registerPicker(const char* key, const char* className)
{
    // The picker is added only when the key is not yet catalogued, so a program's own entry wins
    // and repeated SetUp calls add nothing twice.
    if (!WindowCatalogue::find(key))
        WindowCatalogue::add({key, className, WindowOpenMode::Inner, "", "", [](QWidget* p) -> QWidget* { return new W(p); }});
}

class FilterPickTest : public FilterDialogTest {
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        registerPicker<TfrmPickSupplier>("frmSelectSupplier", "TfrmSelect");
        registerPicker<TfrmPickGoodsType>("frmGoodsType", "TfrmTypeBase");
        // 螺丝 sits under 五金, and its AutoCode extends its parent's; each category has one goods
        // row. ON CONFLICT DO NOTHING leaves existing rows with these keys in place.
        Db().execScript(R"SQL(
            ALTER TABLE JBSupplier ADD COLUMN IF NOT EXISTS StopFlag smallint DEFAULT 0;
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES
                ('01000001', 'S01', '甲供应商'), ('01000002', 'S02', '乙供应商');
            INSERT INTO XTSqlData (DataNo, Name, DataType, DataSql) VALUES
                ('SQLSelectSupplier', '选择供应商', '资料', 'select a.* from JBSupplier a where %s')
                ON CONFLICT DO NOTHING;
            INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag) VALUES
                ('SQLSelectSupplier', 1, 'SupplierNo', '供应商号', 1), ('SQLSelectSupplier', 2, 'SupplierCode', '编号', 0),
                ('SQLSelectSupplier', 3, 'SupplierName', '名称', 0) ON CONFLICT DO NOTHING;
            INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES
                ('010001', '1', '五金', '0', '010001'), ('010002', '2', '螺丝', '010001', '010001010002'),
                ('010003', '3', '食品', '0', '010003');
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo) VALUES
                ('G1', 'G1', '锤子', '010001'), ('G2', 'G2', '螺丝钉', '010002'), ('G3', 'G3', '面包', '010003');
            INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue) VALUES
                ('frmTFItem', 'a.SupplierNo', '供应商', 5, 12), ('frmTFItem', 't.AutoCode', '商品类别', 4, 21);
        )SQL");
    }
};

} // namespace

TEST_F(FilterPickTest, PickersSetTheKeyAndShowTheName)
{
    QString where, explain;
    ASSERT_TRUE(run(where, explain, [this](Dlg& d) {
        d.field("供应商");
        EXPECT_TRUE(d.w->edtValue->isReadOnly());
        EXPECT_TRUE(d.w->btSelect->isVisibleTo(d.w));
        // Closed without a choice: nothing to add.
        onModal("frmSelectSupplier", [](QWidget* w) { clickButton(w, "suibtQuit"); });
        clickButton(d.w, "btSelect");
        EXPECT_EQ(d.w->edtValue->text(), "");
        d.add();
        EXPECT_EQ(prompts->texts(), QStringList{"请输入条件值！ "});
        // Every active supplier is offered; the chosen one comes back.
        onModal("frmSelectSupplier", [](QWidget* w) {
            auto* picker = qobject_cast<TfrmSelect*>(w);
            EXPECT_EQ(picker->dtsSelect->recordCount(), 2);
            clickRowWith(picker->dbgSelect, "SupplierCode", "S02");
            clickButton(picker, "suibtSelect");
        });
        clickButton(d.w, "btSelect");
        EXPECT_EQ(d.w->edtValue->text(), "乙供应商");
        // The box shows the supplier's name while strRealValue keeps its SupplierNo, which the
        // condition uses.
        EXPECT_EQ(d.w->strRealValue, "01000002");
        d.add();
        // The parent category: its goods and those of its sub-categories.
        d.field("商品类别");
        onModal("frmGoodsType", [](QWidget* w) {
            auto* tree = qobject_cast<TfrmTypeBase*>(w);
            // A double click on node 010001 picks 五金.
            doubleClickItem(tree->suitreeBase, FindTypeNode(tree->suitreeBase, "010001"));
        });
        clickButton(d.w, "btSelect");
        EXPECT_EQ(d.w->edtValue->text(), "五金");
        d.add();
        d.ok();
    }));
    EXPECT_EQ(explain, "【供应商：乙供应商】 并且【商品类别 属于 五金】 ");
    DataSet found;
    // The joins supply the aliases t and a that the condition's fields name; G1 and G2 fall under
    // 五金 and its child, G3 under 食品 is left out, and only supplier 01000002 qualifies.
    found.open("SELECT g.GoodsNo, a.SupplierName FROM JBGoods g JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo "
               "CROSS JOIN JBSupplier a WHERE" + where + " ORDER BY 1");
    ASSERT_EQ(found.recordCount(), 2);
    EXPECT_EQ(found.value("GoodsNo").toString(), "G1");
    EXPECT_EQ(found.value("SupplierName").toString(), "乙供应商");
    found.last();
    EXPECT_EQ(found.value("GoodsNo").toString(), "G2");
}
