/*
 * Turns query parameters into the rows of a filter explanation, and builds the SQL condition text
 * the report windows pass along. FillFilterRows writes one row per coded entry and merges a
 * field's begin and end dates into one row. The other functions join fixed and variable
 * conditions, add a drill key, read a day range back out of a condition, or map a period item to
 * its dates and explanation.
 */
#include "core/reports/ReportFilter.h"
#include "core/data/FilterString.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include "core/data/BusinessHelpers.h"
#include <QDate>
#include <QRegularExpression>

namespace {
struct CodeRow {
    int code;
    int dataType;
    const char* op;
};
// Codes 11 to 16 carry data type 2, codes 21 to 26 data type 1, and code 4 data type 4; any code
// not listed is not written as a coded row.
const CodeRow kCodes[] = {
    {11, 2, "等于"},   {12, 2, "不等于"}, {13, 2, "大于"},   {14, 2, "小于"},   {15, 2, "大于等于"},
    {16, 2, "小于等于"}, {21, 1, "等于"},   {22, 1, "不等于"}, {23, 1, "包含"},   {24, 1, "不包含"},
    {25, 1, "左包含"}, {26, 1, "右包含"}, {4, 4, "右包含"},
};

// A linear search; nullptr means the code is not in the table.
const CodeRow* codeRow(int code)
{
    for (const CodeRow& r : kCodes)
        if (r.code == code)
            return &r;
    return nullptr;
}

void setRow(DataSet& Rows, const FilterEntry& e, int dataType, const QString& op)
{
    Rows.setValue(QStringLiteral("FieldsName"), e.field);
    Rows.setValue(QStringLiteral("CFieldName"), e.caption);
    Rows.setValue(QStringLiteral("DataType"), dataType);
    Rows.setValue(QStringLiteral("Operator"), op);
}
} // namespace

void FillFilterRows(const QList<FilterEntry>& Entries, DataSet& Rows)
{
    CreateFilterRows(Rows);
    for (const FilterEntry& e : Entries) {
        // An entry with a blank field or an empty value adds no row.
        if (e.field.trimmed().isEmpty() || e.value.isEmpty())
            continue;
        if (const CodeRow* r = codeRow(e.code)) {
            Rows.append();
            setRow(Rows, e, r->dataType, QString::fromUtf8(r->op));
            Rows.setValue(QStringLiteral("CValue1"), e.value);
            Rows.setValue(QStringLiteral("CValue"), e.value);
            Rows.post();
        } else if (e.code == 31 || e.code == 32) {
            // locate moves the cursor, so a begin and an end for the same field share one row and
            // its edit. E.g. begin B and then end E make a single row whose CValue reads B, the
            // joiner, then E.
            if (Rows.locate(QStringLiteral("FieldsName"), e.field))
                Rows.edit();
            else
                Rows.append();
            setRow(Rows, e, 3, QStringLiteral("属于"));
            Rows.setValue(e.code == 31 ? QStringLiteral("CValue1") : QStringLiteral("CValue2"), e.value);
            const QString begin = Rows.value(QStringLiteral("CValue1")).toString();
            const QString end = Rows.value(QStringLiteral("CValue2")).toString();
            // Only the end's entry passes through tx; a begin written alone gets the literal
            // joiner with an empty end.
            const QString joiner = e.code == 32 ? tx("至", " To ") : QStringLiteral("至");
            Rows.setValue(QStringLiteral("CValue"), begin + joiner + end);
            Rows.post();
        }
    }
}

QString ReportCondition(const QString& Fixed, const QString& Variable)
{
    // An empty part becomes 1=1, so the result is always a valid And of two terms. E.g. Fixed
    // empty and Variable "x>1" give " 1=1  And (x>1)".
    const QString one = QStringLiteral(" 1=1 ");
    return (Fixed.trimmed().isEmpty() ? one : Fixed) + QStringLiteral(" And (")
           + (Variable.trimmed().isEmpty() ? one : Variable) + QLatin1Char(')');
}

QString KeptCondition(const QString& Where)
{
    // Where is written straight after 1=1, so it must start with its own connective, such as " And
    // a=1".
    return Where.trimmed().isEmpty() ? QString() : QStringLiteral("( 1=1 ") + Where + QLatin1Char(')');
}

QString DrillCondition(const QString& Querystr, const QString& KeyField, const QString& KeyValue)
{
    const QString kept = Querystr.trimmed().isEmpty() ? QStringLiteral(" 1=1 ") : Querystr;
    // The value goes through QuotedStr before it is appended as the last term after the kept
    // condition.
    return QLatin1Char('(') + kept + QStringLiteral(") And ") + KeyField + QLatin1Char('=') + QuotedStr(KeyValue);
}

bool PeriodInCondition(const QString& Condition, QDate& Begin, QDate& End)
{
    // The form every day range of the conditions takes (DayRangeCondition).
    static const QRegularExpression from(QStringLiteral(">= DATE '(\\d{4}-\\d{2}-\\d{2})'"));
    static const QRegularExpression upTo(QStringLiteral("< DATE '(\\d{4}-\\d{2}-\\d{2})' \\+ 1"));
    // Each bound is the first match of its own pattern, found on its own; a missing one comes back
    // as an invalid QDate.
    const QRegularExpressionMatch b = from.match(Condition);
    const QRegularExpressionMatch e = upTo.match(Condition);
    Begin = b.hasMatch() ? QDate::fromString(b.captured(1), Qt::ISODate) : QDate();
    End = e.hasMatch() ? QDate::fromString(e.captured(1), Qt::ISODate) : QDate();
    return Begin.isValid() || End.isValid();
}

QString PeriodCondition(const QStringList& Fields, const QString& Begin, const QString& End)
{
    QStringList terms;
    for (const QString& f : Fields)
        if (!f.trimmed().isEmpty())
            terms << QLatin1Char('(') + DayRangeCondition(f.trimmed(), Begin, End) + QLatin1Char(')');
    return terms.join(QStringLiteral(" And "));
}

bool PeriodOf(const QString& Item, const QDateTime& Now, QDate& Begin, QDate& End, QString& Explain)
{
    struct Period {
        const char* item;
        QDateTime (*begin)(int, const QDateTime&);
        QDateTime (*end)(int, const QDateTime&);
        int n;
        const char* zh;
        const char* en;
    };
    static const Period periods[] = {
        {"N1", nullptr, nullptr, 0, "【时间段：今天】", "[Time: Today]"},
        {"N2", GetWeekBegin, GetWeekEnd, 0, "【时间段：本周】", "[Time: This week]"},
        {"N3", GetWeekBegin, GetWeekEnd, -1, "【时间段：上周】", "[Time: Last week]"},
        {"N6", GetMonthBegin, GetMonthEnd, 0, "【时间段：本月】", "[Time: This month]"},
        {"N7", GetMonthBegin, GetMonthEnd, -1, "【时间段：上月】", "[Time: Last month]"},
        {"N4", GetYearBegin, GetYearEnd, 0, "【时间段：本年】", "[Time: Thie year]"},
        {"N5", GetYearBegin, GetYearEnd, -1, "【时间段：上年】", "[Time: Last year]"},
    };
    for (const Period& p : periods) {
        if (Item != QLatin1String(p.item))
            continue;
        // N1 has no functions and gives today for both ends; n 0 is the current week, month or
        // year, and -1 the one before.
        Begin = p.begin ? p.begin(p.n, Now).date() : Now.date();
        End = p.end ? p.end(p.n, Now).date() : Now.date();
        Explain = tx(p.zh, p.en);
        return true;
    }
    // An unknown item returns false and leaves Begin, End and Explain untouched.
    return false;
}
