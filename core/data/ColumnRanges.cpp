#include "core/data/ColumnRanges.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/ui/Text.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace ColumnRanges {

bool FromTypmod(const QString& type, int typmod, Range& range)
{
    if (type.compare(QLatin1String("numeric"), Qt::CaseInsensitive) != 0 || typmod < 4)
        return false;
    const int packed = typmod - 4;
    int scale = packed & 0x7ff;
    if (scale & 0x400) // a negative scale (rounding to tens, hundreds, ...)
        scale -= 0x800;
    range = {(packed >> 16) & 0xffff, scale};
    return true;
}

QString CatalogueSql()
{
    return QStringLiteral("SELECT attname::text, format_type(atttypid, NULL), atttypmod FROM pg_attribute "
                          "WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT attisdropped ORDER BY attnum");
}

const Ranges& Of(Connection& c, const QString& table)
{
    // A table's columns do not change while the program runs on its
    // account set (an upgrade ends the program).
    static QHash<QString, Ranges> known;
    const QString key = c.databaseName() + QLatin1Char('|') + table.toLower();
    if (auto it = known.constFind(key); it != known.constEnd())
        return *it;
    Ranges ranges;
    DbResult q = c.select(CatalogueSql(), {table});
    while (q.next()) {
        Range r;
        if (FromTypmod(q.value(1).toString(), q.value(2).toInt(), r))
            ranges.insert(q.value(0).toString().toLower(), r);
    }
    return *known.insert(key, ranges);
}

namespace {

// The decimal text the connection sends for v (a number as its shortest
// text that reads back the same, a text as it is); empty for none.
QByteArray sentText(const QVariant& v)
{
    char buf[40];
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const auto r = std::to_chars(buf, buf + sizeof buf, v.toDouble(), std::chars_format::scientific);
        return QByteArray(buf, r.ptr - buf);
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const auto r = std::to_chars(buf, buf + sizeof buf, v.toLongLong());
        return QByteArray(buf, r.ptr - buf);
    }
    default: return v.toString().trimmed().toLatin1();
    }
}

// Whether the decimal text fits a column of the range as the server takes
// it: rounded half away from zero to the scale, then fewer digits before
// the point than the precision less the scale. Anything but a finite
// decimal is the server's to judge, except infinity, which never fits.
bool fits(const Range& r, QByteArray text)
{
    if (text.startsWith('-') || text.startsWith('+'))
        text.remove(0, 1);
    if (text.compare("Infinity", Qt::CaseInsensitive) == 0 || text.compare("inf", Qt::CaseInsensitive) == 0)
        return false;
    int exponent = 0;
    if (const int e = int(text.toLower().indexOf('e')); e >= 0) {
        bool ok = false;
        exponent = text.mid(e + 1).toInt(&ok);
        if (!ok)
            return true;
        text.truncate(e);
    }
    const int point = int(text.indexOf('.'));
    QByteArray digits = text;
    if (point >= 0)
        digits.remove(point, 1);
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    // The value is 0.digits x 10^power, digits without leading zeros.
    int power = (point >= 0 ? point : int(text.size())) + exponent;
    int lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    digits.remove(0, lead);
    power -= lead;
    if (digits.isEmpty())
        return true;
    const int kept = power + r.scale; // digits left after rounding
    if (kept < 0)
        return true;
    if (kept < digits.size()) {
        if (digits[kept] < '5')
            return kept == 0 || power <= r.precision - r.scale;
        // Rounded up: all nines before carry into one digit more.
        const bool carry = std::all_of(digits.cbegin(), digits.cbegin() + kept, [](char c) { return c == '9'; });
        return power + (carry ? 1 : 0) <= r.precision - r.scale;
    }
    return power <= r.precision - r.scale;
}

// The figure as the clerk wrote it: the shortest text that reads back the
// same, without an exponent.
QString figureText(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || v.typeId() == QMetaType::QString)
        return v.toString().trimmed();
    if (!std::isfinite(d) || std::fabs(d) >= 1e21)
        return QString::number(d, 'g', 17);
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

QString refusalText(const QString& caption, const QVariant& value, const Range& range)
{
    return tx("【%1】的数值%2超出范围（整数部分最多%3位），不能保存！",
              "The figure %2 of [%1] is out of range (at most %3 digits before the point), it can not be saved!")
        .arg(caption, figureText(value), QString::number(range.precision - range.scale));
}

// A number well inside the digits before the point fits whatever its
// rounding: only one near the edge is judged by its text.
bool clearlyFits(const Range& range, const QVariant& v)
{
    static const std::vector<double> powers = [] {
        std::vector<double> p(300);
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = std::pow(10.0, double(i));
        return p;
    }();
    const int digits = range.precision - range.scale;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Rounding to a scale of 0 or more moves a figure by half a unit at most.
        return range.scale >= 0 && digits >= 1 && digits < int(powers.size())
               && std::fabs(v.toDouble()) < powers[size_t(digits)] - 1;
    default: return false;
    }
}

} // namespace

bool Holds(const Range& range, const QVariant& v)
{
    return v.isNull() || clearlyFits(range, v) || fits(range, sentText(v));
}

FigureOutOfRange::FigureOutOfRange(const QString& text, const DataSet* dataSet, const QString& column, int row)
    : std::runtime_error(text.toStdString()), text(text), dataSet(dataSet), column(column), row(row)
{
}

void Check(const Ranges& ranges, const DataSet& ds, const QStringList& columns, const std::vector<int>& rows,
           const CaptionOf& captionOf)
{
    struct Checked {
        QString column;
        int index;
        Range range;
    };
    std::vector<Checked> checked;
    for (const QString& c : columns)
        if (auto it = ranges.constFind(c.toLower()); it != ranges.constEnd())
            if (const int i = ds.fieldIndex(c); i >= 0)
                checked.push_back({c, i, *it});
    if (checked.empty())
        return;
    std::vector<const Checked*> refused;
    for (int r : rows) {
        for (const Checked& c : checked)
            if (!Holds(c.range, r < 0 ? ds.field(c.index).value() : ds.valueAt(r, c.index)))
                refused.push_back(&c);
        if (refused.empty())
            continue;
        const Checked* named = refused.front();
        Caption caption = captionOf ? captionOf(named->column) : Caption{named->column, true};
        for (const Checked* c : refused) {
            if (caption.shown)
                break;
            if (Caption other = captionOf(c->column); other.shown) {
                named = c;
                caption = other;
            }
        }
        const QVariant v = r < 0 ? ds.field(named->index).value() : ds.valueAt(r, named->index);
        throw FigureOutOfRange(refusalText(caption.text, v, named->range), &ds, named->column, r);
    }
}

} // namespace ColumnRanges
