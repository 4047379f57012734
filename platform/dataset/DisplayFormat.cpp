/*
 * Turns field values into display text. A number format is split on ';' outside quotes into
 * positive, negative and zero sections. Each section is parsed into a NumberPattern (literal
 * prefix and suffix, minimum integer digits, minimum and maximum decimals, grouping) and rendered
 * by applyPattern. Date formats are rewritten letter run by letter run into Qt's QDateTime
 * patterns. FormatFieldValue picks the path by field type, and the grid helpers choose a money,
 * price or quantity format from a numeric field's name when it has no format of its own.
 */
#include "platform/dataset/DisplayFormat.h"
#include <cmath>

namespace {

// One section of a number format, split into its parts.
struct NumberPattern {
    QString prefix;
    QString suffix;
    int minInt = 0;     // '0' before the point
    int minDec = 0;     // '0' after the point
    int maxDec = 0;     // '0' and '#' after the point
    bool thousands = false;
    bool hasDigits = false;
};

// Splits at ';' outside quotes.
QStringList sections(const QString& format)
{
    QStringList out;
    QString cur;
    QChar quote;
    // Quote characters are kept in the section text, because parsePattern reads them again. For
    // example, "0.00;(0.00);'-'" gives three sections, and a ';' inside quotes stays part of its
    // section.
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

NumberPattern parsePattern(const QString& s)
{
    NumberPattern p;
    bool inNumber = false, afterPoint = false, done = false;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (done ? p.suffix : p.prefix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            if (inNumber)
                done = true;
            continue;
        }
        const bool digit = c == QLatin1Char('0') || c == QLatin1Char('#');
        // A '.' may start the number, but a ',' only counts once digits or a point have begun. The
        // first other character or quote after the number ends it, and everything after that goes
        // to the suffix.
        if (!done && (digit || (inNumber && (c == QLatin1Char('.') || c == QLatin1Char(',')))
                      || (!inNumber && c == QLatin1Char('.')))) {
            inNumber = true;
            p.hasDigits = p.hasDigits || digit;
            if (c == QLatin1Char('.'))
                afterPoint = true;
            else if (c == QLatin1Char(','))
                p.thousands = p.thousands || !afterPoint;
            else if (afterPoint) {
                // For "#,##0.00##" the decimals give maxDec 4 and minDec 2, because minDec follows
                // the last '0' after the point.
                ++p.maxDec;
                if (c == QLatin1Char('0'))
                    p.minDec = p.maxDec;
            } else if (c == QLatin1Char('0') || p.minInt > 0) {
                // A '#' before any '0' adds no required digit, but each placeholder after the
                // first '0' does: "#,##0" gives minInt 1, while "0#" gives 2.
                ++p.minInt;
            }
            continue;
        }
        if (inNumber)
            done = true;
        (done ? p.suffix : p.prefix) += c;
    }
    return p;
}

QString applyPattern(const NumberPattern& p, double value)
{
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    // Rounding happens here at maxDec places. Trailing zeros are then trimmed down to minDec:
    // "0.####" turns 2.5 into "2.5000" and then "2.5".
    QString digits = QString::number(value, 'f', p.maxDec);
    QString intPart = digits, decPart;
    const int dot = digits.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        intPart = digits.left(dot);
        decPart = digits.mid(dot + 1);
    }
    while (decPart.size() > p.minDec && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    if (intPart == QLatin1String("0") && p.minInt == 0)
        intPart.clear();
    while (intPart.size() < p.minInt)
        intPart.prepend(QLatin1Char('0'));
    if (p.thousands)
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    QString out = intPart;
    if (!decPart.isEmpty())
        out += QLatin1Char('.') + decPart;
    return p.prefix + out + p.suffix;
}

} // namespace

QString FigureText(double value)
{
    // Scientific notation from 'g' is written out in full. "1.5e-07" gives digits "15" and point
    // -6, which becomes "0.00000015". "1.23e+20" gives "123" followed by 18 zeros. Non-finite
    // values are returned as they are.
    const QString g = QString::number(value, 'g', 15);
    const qsizetype e = g.indexOf(QLatin1Char('e'));
    if (e < 0 || !std::isfinite(value))
        return g;
    // The digits of "d.ddde±x" with the point moved x places.
    QString digits = g.left(e);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    digits.remove(QLatin1Char('.'));
    const qsizetype point = g.mid(e + 1).toInt() + 1; // digits before the point
    QString out;
    if (point <= 0)
        out = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    else if (point >= digits.size())
        out = digits + QString(point - digits.size(), QLatin1Char('0'));
    else
        out = digits.left(point) + QLatin1Char('.') + digits.mid(point);
    return negative ? QLatin1Char('-') + out : out;
}

QString FormatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return FigureText(value);
    const QStringList secs = sections(format);
    const NumberPattern first = parsePattern(secs[0]);
    // Rounded to what the first section shows, to tell zero from not.
    const double shown = std::round(std::fabs(value) * std::pow(10.0, first.maxDec)) / std::pow(10.0, first.maxDec);
    if (shown == 0 && secs.size() >= 3 && !secs[2].isEmpty())
        return applyPattern(parsePattern(secs[2]), 0);
    if (value < 0 && shown != 0) {
        if (secs.size() >= 2 && !secs[1].isEmpty())
            return applyPattern(parsePattern(secs[1]), -value);
        // With no negative section, a minus sign goes before the positive pattern applied to the
        // absolute value.
        return QLatin1Char('-') + applyPattern(first, -value);
    }
    return applyPattern(first, shown == 0 ? 0.0 : value);
}

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    // Delphi letters to Qt's: nn is minutes, and so is m right after an hour.
    QString qt;
    const QString f = format;
    bool afterHour = false;
    // Letters are taken in runs of the same letter, ignoring case. Other letters are quoted so Qt
    // prints them as they are. For example, "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy HH:mm".
    for (int i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        int n = 1;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        const QString run = f.mid(i, n);
        if (c == QLatin1Char('y'))
            qt += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else if (c == QLatin1Char('m') && afterHour)
            qt += QString(std::min(n, 2), QLatin1Char('m'));
        else if (c == QLatin1Char('m'))
            qt += QString(n, QLatin1Char('M'));
        else if (c == QLatin1Char('d'))
            qt += QString(std::min(n, 4), QLatin1Char('d'));
        else if (c == QLatin1Char('h'))
            qt += QString(std::min(n, 2), QLatin1Char('H'));
        else if (c == QLatin1Char('n'))
            qt += QString(std::min(n, 2), QLatin1Char('m'));
        else if (c == QLatin1Char('s'))
            qt += QString(std::min(n, 2), QLatin1Char('s'));
        else if (c == QLatin1Char('z'))
            qt += QStringLiteral("zzz");
        else if (c.isLetter())
            qt += QLatin1Char('\'') + run + QLatin1Char('\'');
        else
            qt += run;
        // afterHour changes only on letters, so in "hh:mm" the ':' keeps it set and "mm" means
        // minutes.
        if (c.isLetter())
            afterHour = c == QLatin1Char('h');
        i += n;
    }
    return value.toString(qt);
}

// A value at exactly midnight is shown as a date alone.
QString FormatDateTimeText(const QDateTime& value) { return FormatDateTimeText(value, value.time() != QTime(0, 0)); }

QString FormatDateTimeText(const QDateTime& value, bool withTime)
{
    if (!value.isValid())
        return {};
    return value.toString(withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
}

QString FormatFieldValue(FieldType type, const QVariant& v, const QString& format)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return FormatFloat(format, v.toDouble());
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        // Integer types with no format print plainly, with no grouping. With a format, they go
        // through the same number path as floats.
        return format.isEmpty() ? v.toString() : FormatFloat(format, v.toDouble());
    case FieldType::Date:
        return format.isEmpty() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                : FormatDateTime(format, v.toDate().startOfDay());
    case FieldType::DateTime:
        return format.isEmpty() ? FormatDateTimeText(v.toDateTime()) : FormatDateTime(format, v.toDateTime());
    case FieldType::Time:
        return format.isEmpty() ? v.toTime().toString(QStringLiteral("HH:mm:ss"))
                                : FormatDateTime(format, QDateTime(QDate(2000, 1, 1), v.toTime()));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Bytes:
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

// One format per kind of number, so that every grid, footer, print and box
// that only shows a value reads an amount, a price or a quantity alike.
const QString MoneyFormat = QStringLiteral("#,##0.00");
const QString PriceFormat = QStringLiteral("#,##0.00##");
const QString QuantityFormat = QStringLiteral("0.####");

bool IsMoneyField(const Field& f)
{
    static const QStringList otherNames = {QStringLiteral("NowCollated"), QStringLiteral("Adjust"),
                                           QStringLiteral("NeedPay"),     QStringLiteral("NeedRecive"),
                                           QStringLiteral("Deposit"),     QStringLiteral("Balance")};
    // The name test ignores case, and a field must also be numeric to count as money.
    return f.isNumeric()
        && (f.name().endsWith(QLatin1String("Amount"), Qt::CaseInsensitive)
            || otherNames.contains(f.name(), Qt::CaseInsensitive));
}

QString GridNumberFormat(const Field& f)
{
    if (!f.isNumeric())
        return {};
    // The field's own display format wins over any default picked by name.
    if (!f.displayFormat().isEmpty())
        return f.displayFormat();
    const QString& name = f.name();
    if (IsMoneyField(f))
        return MoneyFormat;
    if (name.endsWith(QLatin1String("Price"), Qt::CaseInsensitive))
        return PriceFormat;
    if (name.endsWith(QLatin1String("Quantity"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String("Qty"), Qt::CaseInsensitive))
        return QuantityFormat;
    return {};
}

// In sums, money fields use MoneyFormat even when they carry a display format of their own.
QString SumNumberFormat(const Field& f) { return IsMoneyField(f) ? MoneyFormat : GridNumberFormat(f); }

QString GridText(const Field& f, const QVariant& v)
{
    // Masked and non-numeric fields keep the field's own display path. When a numeric field gets
    // an empty grid format, integers print plainly and floats print through FigureText.
    if (f.masked() || !f.isNumeric())
        return f.displayText(v);
    return FormatFieldValue(f.type(), v, GridNumberFormat(f));
}
