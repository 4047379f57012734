/*
 * Turns condition rows into an SQL condition and a readable explanation. CreateFilterRows gives
 * the rows their columns. BuildFilterString walks them from first to last and hands each one to
 * rowText, which checks the field, data type, comparison word and value. rowText then writes the
 * row's SQL text with quoted values and escaped LIKE patterns, and its explanation in the build's
 * language. Date rows go through DayRangeCondition. A row that fails any check throws
 * ConditionError, and nothing is handed back for that walk.
 */
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include <QDate>
#include <QHash>
#include <QRegularExpression>

ConditionError::ConditionError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

void CreateFilterRows(DataSet& Rows)
{
    Rows.createDataSet({{QStringLiteral("AndOr"), FieldType::String, 10},
                        {QStringLiteral("FieldsName"), FieldType::String, 200},
                        {QStringLiteral("CFieldName"), FieldType::String, 50},
                        {QStringLiteral("DataType"), FieldType::Integer, 0},
                        {QStringLiteral("TypeValue"), FieldType::Integer, 0},
                        {QStringLiteral("Operator"), FieldType::String, 20},
                        {QStringLiteral("OperatorC"), FieldType::String, 50},
                        {QStringLiteral("CValue1"), FieldType::String, 200},
                        {QStringLiteral("CValue2"), FieldType::String, 200},
                        {QStringLiteral("CValue"), FieldType::String, 200}});
}

// ---- value checks -----------------------------------------------------------

namespace {

// The integer test of the number check: a whole number that fits the
// original's integer conversion and lies above its fallback value.
bool isInteger(const QString& text)
{
    // Only an optional sign and digits pass, so "1e3", "1,000" and inner blanks are refused before
    // conversion.
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    if (!re.match(text).hasMatch())
        return false;
    // Besides the integer-type limit, the value must lie between -99999998 and 2147483647. So
    // "-99999999" and "3000000000" are both refused.
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    return ok && v >= -99999998 && v <= 2147483647;
}

// The number as the server reads it; empty when Text is no number.
QString numberText(const QString& Text)
{
    const QString t = Text.trimmed();
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return isInteger(t) ? t : QString();
    // "12.5" splits into "12" and "5" and comes back as "12.5". "12." and ".5" fail, because an
    // empty part is no integer.
    const QString whole = t.left(dot).trimmed();
    const QString fraction = t.mid(dot + 1).trimmed();
    // The fraction must be bare digits, because isInteger alone would let "12.-5" through with a
    // signed fraction.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!isInteger(whole) || !isInteger(fraction) || !digits.match(fraction).hasMatch())
        return QString();
    return whole + QLatin1Char('.') + fraction;
}

// Month and day may have one or two digits. The text must hold nothing but the date once trimmed.
QDate parseDate(const QString& Text) { return QDate::fromString(Text.trimmed(), QStringLiteral("yyyy-M-d")); }

} // namespace

bool IsNumber(const QString& Text) { return !numberText(Text).isEmpty(); }

bool IsDate(const QString& Text) { return parseDate(Text).isValid(); }

// ---- comparisons ------------------------------------------------------------

namespace {
struct OperatorWord {
    const char* zh;
    const char* en;
};
// Used only by FilterOperatorText to show the stored Chinese words in the English build.
const OperatorWord kWords[] = {
    {"等于", "egual to"},
    {"包含", "containing"},
    {"不等于", "not egual to"},
    {"不包含", "not containing"},
    {"左包含", "left containing"},
    {"右包含", "right containing"},
    {"大于", "greater than"},
    {"大于等于", "greater than or egual to"},
    {"小于", "less than"},
    {"小于等于", "less than or egual to"},
    {"属于", "be part of"},
};

QStringList words(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* w : list)
        out << QString::fromUtf8(w);
    return out;
}
} // namespace

// Data types 4 to 6 offer only "等于", and every other number gets an empty list.
QStringList FilterOperators(int DataType)
{
    switch (DataType) {
    case 1:
        return words({"等于", "包含", "不等于", "不包含", "左包含", "右包含"});
    case 2:
        return words({"等于", "大于", "大于等于", "小于", "小于等于", "不等于"});
    case 3:
        return words({"属于"});
    case 4:
    case 5:
    case 6:
        return words({"等于"});
    default:
        return {};
    }
}

QString DefaultFilterOperator(int DataType)
{
    const QStringList ops = FilterOperators(DataType);
    // A text field preselects "包含" (containing) rather than the first word of its list.
    if (DataType == 1)
        return QStringLiteral("包含");
    return ops.isEmpty() ? QString() : ops.first();
}

QString FilterOperatorText(const QString& Operator)
{
    if (!Build::english())
        return Operator;
    for (const OperatorWord& w : kWords)
        if (Operator == QString::fromUtf8(w.zh))
            return QString::fromLatin1(w.en);
    return Operator;
}

QString AndWord() { return tx("并且", "And"); }
QString OrWord() { return tx("或者", "Or"); }

// ---- the builder ------------------------------------------------------------

namespace {

QString notANumber() { return tx("你输入的不是数字类型,请输入数字！ ", "You did not input figure! Please input figure! "); }
QString notADate() { return tx("请输入起止日期！ ", "Plese input beginning-ending Date"); }

QString dateLiteral(const QString& text)
{
    const QDate d = parseDate(text);
    if (!d.isValid())
        throw ConditionError(notADate());
    return QStringLiteral("DATE ") + QuotedStr(d.toString(QStringLiteral("yyyy-MM-dd")));
}

struct RowText {
    QString where;
    QString explain;
};

RowText rowText(const DataSet& Rows, const QStringList& KnownFields)
{
    const QString field = Rows.value(QStringLiteral("FieldsName")).toString().trimmed();
    const QString caption = Rows.value(QStringLiteral("CFieldName")).toString();
    const int type = Rows.fieldByName(QStringLiteral("DataType")).asInteger();
    const QString op = Rows.value(QStringLiteral("Operator")).toString().trimmed();
    const QString value = Rows.value(QStringLiteral("CValue1")).toString().trimmed();
    const QString shown = Rows.value(QStringLiteral("CValue")).toString();

    // A FieldsName that is not a plain identifier must match one of KnownFields exactly, after
    // trimming.
    if (!IsPlainIdent(field) && !KnownFields.contains(field))
        throw ConditionError(tx("查询条件 [%1] 不是本模块的条件项目！", "Query condition [%1] is not a field of this module!")
                                 .arg(field));
    if (type < 1 || type > 6)
        throw ConditionError(tx("查询条件 [%1] 的数据类型无效！", "Query condition [%1] has an invalid data type!")
                                 .arg(caption));
    // Type 3 accepts "等于" though its list offers only "属于". Types 4 to 6 never check the operator.
    if (type <= 3 && !FilterOperators(type).contains(op) && !(type == 3 && op == QStringLiteral("等于")))
        throw ConditionError(tx("查询条件 [%1] 的比较符无效！", "Query condition [%1] has an invalid comparison!")
                                 .arg(caption));

    const QString word = QLatin1Char(' ') + FilterOperatorText(op) + QLatin1Char(' ');
    RowText r;
    r.explain = caption + word + shown;
    switch (type) {
    case 1: {
        // Only the ILIKE branches use the escaped text. "等于" and "不等于" compare the raw value.
        // "左包含" gives '%v' (ends with), and the final else, "右包含", gives 'v%'.
        const QString like = LikeEscape(value);
        if (op == QStringLiteral("等于"))
            r.where = field + QStringLiteral(" = ") + QuotedStr(value);
        else if (op == QStringLiteral("不等于"))
            r.where = field + QStringLiteral(" <> ") + QuotedStr(value);
        else if (op == QStringLiteral("包含"))
            r.where = field + QStringLiteral(" ILIKE ") + QuotedStr(QLatin1Char('%') + like + QLatin1Char('%'));
        else if (op == QStringLiteral("不包含"))
            r.where = field + QStringLiteral(" NOT ILIKE ") + QuotedStr(QLatin1Char('%') + like + QLatin1Char('%'));
        else if (op == QStringLiteral("左包含"))
            r.where = field + QStringLiteral(" ILIKE ") + QuotedStr(QLatin1Char('%') + like);
        else
            r.where = field + QStringLiteral(" ILIKE ") + QuotedStr(like + QLatin1Char('%'));
        break;
    }
    case 2: {
        // The number is written anew from numberText. For example, " 12.5 " with "大于" on Qty gives
        // "Qty > CAST('12.5' AS numeric)".
        const QString number = numberText(value);
        if (number.isEmpty())
            throw ConditionError(notANumber());
        static const QHash<QString, QString> symbols{
            {QStringLiteral("等于"), QStringLiteral("=")},     {QStringLiteral("不等于"), QStringLiteral("<>")},
            {QStringLiteral("大于"), QStringLiteral(">")},     {QStringLiteral("大于等于"), QStringLiteral(">=")},
            {QStringLiteral("小于"), QStringLiteral("<")},     {QStringLiteral("小于等于"), QStringLiteral("<=")}};
        r.where = QStringLiteral("%1 %2 CAST(%3 AS numeric)").arg(field, symbols.value(op), QuotedStr(number));
        break;
    }
    case 3:
        // A range uses CValue1 and CValue2. When both are empty, DayRangeCondition yields "1=1"
        // and the row matches everything.
        if (op == QStringLiteral("属于")) {
            r.where = DayRangeCondition(field, value, Rows.value(QStringLiteral("CValue2")).toString());
            r.explain = tx("时间段：", "Time: ") + shown;
        } else {
            // A single day must not be empty, or DayRangeCondition would fall back to "1=1".
            if (value.isEmpty())
                throw ConditionError(notADate());
            r.where = DayRangeCondition(field, value, value);
        }
        break;
    case 4:
        // Type 4 is a prefix match, explained with the "属于" word whatever operator is stored.
        r.where = field + QStringLiteral(" ILIKE ") + QuotedStr(LikeEscape(value) + QLatin1Char('%'));
        r.explain = caption + QLatin1Char(' ') + FilterOperatorText(QStringLiteral("属于")) + QLatin1Char(' ') + shown;
        break;
    default: // 5, 6: exact
        r.where = field + QStringLiteral(" = ") + QuotedStr(value);
        r.explain = caption + tx("：", ": ") + shown;
        break;
    }
    return r;
}

} // namespace

void BuildFilterString(DataSet& Rows, const QStringList& KnownFields, QString& Where, QString& Explain)
{
    // Results build up in locals and reach Where and Explain only after every row passes. A
    // ConditionError thrown partway therefore leaves both outputs untouched.
    QString where, explain;
    const QString open = tx("【", " [");
    const QString close = tx("】 ", "] ");
    // The caller's grid stays on its row, also when a row is refused.
    struct KeepRow {
        DataSet& ds;
        DataSet::Bookmark mark;
        // The destructor also runs during stack unwinding, so the grid goes back to its row even
        // when rowText throws.
        ~KeepRow()
        {
            if (ds.bookmarkValid(mark))
                ds.gotoBookmark(mark);
        }
    } keep{Rows, Rows.bookmark()};
    ControlsDisabled off(Rows);
    for (Rows.first(); !Rows.eof(); Rows.next()) {
        QString connector = Rows.value(QStringLiteral("AndOr")).toString().trimmed();
        // A blank connector counts as And, and the explanation shows the build's And word.
        if (connector.isEmpty())
            connector = AndWord();
        // "或者" or "Or" in any case means OR, and any other text joins with " and ".
        const bool isOr = connector == QStringLiteral("或者") || connector.compare(QLatin1String("Or"), Qt::CaseInsensitive) == 0;
        const RowText r = rowText(Rows, KnownFields);
        where += (isOr ? QStringLiteral(" Or (") : QStringLiteral(" and (")) + r.where + QLatin1Char(')');
        // The first explanation gets no connector, and each later one is preceded by its row's
        // connector text.
        explain += (explain.isEmpty() ? open : connector + open) + r.explain + close;
    }
    Where = where;
    Explain = explain;
}

QString DayRangeCondition(const QString& Field, const QString& Begin, const QString& End)
{
    QStringList parts;
    // Each bound is checked only when non-blank, so an unparsable non-empty bound throws through
    // dateLiteral.
    if (!Begin.trimmed().isEmpty())
        parts << QStringLiteral("%1 >= %2").arg(Field, dateLiteral(Begin));
    if (!End.trimmed().isEmpty())
        parts << QStringLiteral("%1 < %2 + 1").arg(Field, dateLiteral(End));
    // With both bounds empty, "1=1" still gives callers a valid condition to join.
    return parts.isEmpty() ? QStringLiteral("1=1") : parts.join(QStringLiteral(" AND "));
}

QString AndCondition(const QString& Fixed, const QString& Condition)
{
    // A blank or whitespace-only condition adds nothing, so no empty "AND ()" is produced.
    if (Condition.trimmed().isEmpty())
        return Fixed;
    return Fixed + QStringLiteral(" AND (") + Condition + QLatin1Char(')');
}
