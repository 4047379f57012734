/*
 * Turns libpq results in text format into Qt values. DbResult wraps a PGresult that its copies
 * share, and each copy keeps its own row cursor. Each value goes through fromText, which picks a
 * parser by the column's type oid; parseTimestamp chains the date, time and offset parsers along a
 * pointer bounded by end. Local times are made through a per-thread table, and readLocalZoneOnce
 * sets TZ so the C library reads the zone only once.
 */
#include "platform/db/DbResult.h"
#include <QDateTime>
#include <charconv>
#include <cstring>
#include <ctime>
#include <libpq-fe.h>

namespace {

// Type oids of the built-in types read here.
enum : Oid {
    // PostgreSQL's fixed oids for these built-in types; fromText and columnSizeOf switch on them.
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kXid = 28, kCid = 29,
    kFloat4 = 700, kFloat8 = 701, kMoney = 790, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTime = 1083,
    kTimestamp = 1114, kTimestampTz = 1184, kTimeTz = 1266, kNumeric = 1700,
};

// Reads exactly count decimal digits and moves p past them. It returns -1 when the text ends or a
// non-digit comes first, and p then stays at that character.
int digits(const char*& p, const char* end, int count)
{
    int v = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (p >= end || *p < '0' || *p > '9')
            return -1;
        v = v * 10 + (*p - '0');
    }
    return v;
}

// "YYYY-MM-DD" (DateStyle ISO, pinned by the connection).
QDate parseDate(const char*& p, const char* end)
{
    const int y = digits(p, end, 4);
    if (y < 0 || p >= end || *p++ != '-')
        return {};
    const int m = digits(p, end, 2);
    if (m < 0 || p >= end || *p++ != '-')
        return {};
    const int d = digits(p, end, 2);
    // QDate itself is invalid for a month or day out of range, so only the shape is checked here.
    return d < 0 ? QDate() : QDate(y, m, d);
}

// "HH:MM:SS[.ffffff]", milliseconds kept.
QTime parseTime(const char*& p, const char* end)
{
    const int h = digits(p, end, 2);
    if (h < 0 || p >= end || *p++ != ':')
        return {};
    const int m = digits(p, end, 2);
    if (m < 0 || p >= end || *p++ != ':')
        return {};
    const int s = digits(p, end, 2);
    if (s < 0)
        return {};
    int ms = 0;
    if (p < end && *p == '.') {
        ++p;
        // Each fraction digit is weighted 100, 10, 1 and then 0, so digits past the third are read
        // and dropped: ".123456" gives 123 ms and ".9999" gives 999, never rounded up.
        int scale = 100;
        for (; p < end && *p >= '0' && *p <= '9'; ++p, scale /= 10)
            ms += (*p - '0') * scale;
    }
    return QTime(h, m, s, ms);
}

// "+HH[:MM[:SS]]" -> seconds east of UTC.
bool parseOffset(const char*& p, const char* end, int& seconds)
{
    if (p >= end || (*p != '+' && *p != '-'))
        return false;
    const int sign = *p++ == '-' ? -1 : 1;
    const int h = digits(p, end, 2);
    if (h < 0)
        return false;
    int m = 0, s = 0;
    if (p < end && *p == ':') {
        ++p;
        m = digits(p, end, 2);
    }
    // Seconds are read only if the minutes parsed; "+05:30" gives 19800 and "-03" gives -10800.
    if (m >= 0 && p < end && *p == ':') {
        ++p;
        s = digits(p, end, 2);
    }
    if (m < 0 || s < 0)
        return false;
    seconds = sign * (h * 3600 + m * 60 + s);
    return true;
}

// A local wall-clock time. With TZ unset, the C library reads the zone file
// again for every local time Qt makes; the program names the zone once
// (readLocalZoneOnce), and each distinct value is made once and kept in a
// small table (dates at midnight and other repeated times cost nothing).
QDateTime localDateTime(const QDate& d, const QTime& t)
{
    struct Slot {
        qint64 day = -1;
        int msecs = -1;
        QDateTime value;
    };
    // The table is per thread, so it needs no locking. Two values that hash to one slot replace
    // each other, but both day and msecs are compared, so a slot never returns a wrong value.
    thread_local Slot made[1024];
    const qint64 day = d.toJulianDay();
    const int msecs = t.msecsSinceStartOfDay();
    Slot& s = made[size_t(day * 7919 + msecs / 1000 * 31 + msecs % 1000) & 1023];
    if (s.day != day || s.msecs != msecs) {
        s.day = day;
        s.msecs = msecs;
        s.value = QDateTime(d, t);
    }
    return s.value;
}

QVariant parseTimestamp(const char* p, const char* end, bool withZone)
{
    const QDate d = parseDate(p, end);
    if (!d.isValid())
        return QDateTime();
    if (p >= end)
        return localDateTime(d, QTime(0, 0));
    ++p; // the blank between date and time
    const QTime t = parseTime(p, end);
    if (!t.isValid())
        return QDateTime();
    int offset = 0;
    // With an offset, the result is the same instant in local time; without one, or for a plain
    // timestamp, the wall-clock fields are taken as local.
    if (withZone && parseOffset(p, end, offset))
        return QDateTime(d, t, Qt::OffsetFromUTC, offset).toLocalTime();
    return localDateTime(d, t);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArray parseBytea(const char* p, int n)
{
    // The hex format has two hex characters per byte after \x, so "\x0aff" (n 6) gives two bytes,
    // and an odd last character is dropped. Any other text is decoded by libpq, and its buffer is
    // freed once copied.
    if (n >= 2 && p[0] == '\\' && p[1] == 'x') {
        QByteArray out((n - 2) / 2, Qt::Uninitialized);
        char* o = out.data();
        for (int i = 2; i + 1 < n; i += 2)
            *o++ = char(hexValue(p[i]) << 4 | hexValue(p[i + 1]));
        return out;
    }
    size_t len = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &len);
    QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(len));
    PQfreemem(raw);
    return out;
}

template <class T>
QVariant parseInteger(const char* p, const char* end)
{
    T v = 0;
    const auto r = std::from_chars(p, end, v);
    // A text that from_chars refuses, such as one out of T's range, comes back as a QString.
    return r.ec == std::errc() ? QVariant::fromValue(v) : QVariant(QString::fromUtf8(p, end - p));
}

QVariant parseDouble(const char* p, const char* end)
{
    double v = 0;
    // from_chars refuses a leading plus sign, so the sign is skipped first.
    const char* q = *p == '+' ? p + 1 : p;
    const auto r = std::from_chars(q, end, v);
    if (r.ec == std::errc())
        return v;
    // money ("$1,234.50") and out-of-range texts
    QString s = QString::fromUtf8(p, end - p);
    // "$1,234.50" becomes "1234.50" and then 1234.5; a text that is still no number is returned as
    // a string.
    s.remove(QLatin1Char(',')).remove(QLatin1Char('$'));
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok ? QVariant(d) : QVariant(s);
}

} // namespace

void DbResult::readLocalZoneOnce()
{
    // A function-local static is set up only once, even when threads race, so TZ is changed at
    // most once, and a TZ already set is left alone.
    static const bool done = [] {
        // The same zone file the C library would read each time, read once.
        if (qEnvironmentVariableIsEmpty("TZ")) {
            qputenv("TZ", ":/etc/localtime");
            ::tzset();
        }
        return true;
    }();
    Q_UNUSED(done);
}

// The shared pointer calls PQclear when the last copy is gone; a null result leaves zero rows and
// columns.
DbResult::DbResult(PGresult* result) : m_res(result, PQclear)
{
    if (result) {
        m_rows = PQntuples(result);
        m_cols = PQnfields(result);
    }
}

bool DbResult::next()
{
    // The cursor stops at m_rows: with 2 rows it goes -1, 0, 1, 2 and then stays at 2, so later
    // calls keep returning false.
    if (m_row < m_rows)
        ++m_row;
    return m_row < m_rows;
}

bool DbResult::seek(int row)
{
    // The row is clamped to -1..m_rows: seek(-5) lands before the first row, and next() then
    // reaches row 0.
    m_row = qBound(-1, row, m_rows);
    return m_row >= 0 && m_row < m_rows;
}

int DbResult::numRowsAffected() const
{
    if (!m_res)
        return -1;
    const char* n = PQcmdTuples(m_res.get());
    // libpq gives an empty string for commands that report no count, and that becomes -1.
    return n && *n ? std::atoi(n) : -1;
}

QString DbResult::columnName(int column) const
{
    return column >= 0 && column < m_cols ? QString::fromUtf8(PQfname(m_res.get(), column)) : QString();
}

QStringList DbResult::columnNames() const
{
    QStringList names;
    for (int i = 0; i < m_cols; ++i)
        names << columnName(i);
    return names;
}

int DbResult::indexOf(const QString& name) const
{
    for (int i = 0; i < m_cols; ++i)
        if (name.compare(columnName(i), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

unsigned DbResult::columnType(int column) const
{
    return column >= 0 && column < m_cols ? PQftype(m_res.get(), column) : 0;
}

int DbResult::columnSize(int column) const { return column < m_cols ? columnSizeOf(m_res.get(), column) : 0; }

int DbResult::columnSizeOf(const PGresult* result, int column)
{
    if (!result || column < 0 || column >= PQnfields(result))
        return 0;
    const int mod = PQfmod(result, column);
    switch (PQftype(result, column)) {
    // The modifier holds the declared size plus 4. varchar(20) has 24. numeric(10,2) has (10 << 16
    // | 2) + 4 = 655366, whose upper half after taking away 4 is 10. An unconstrained column gets
    // 0.
    case kNumeric: return mod >= 4 ? ((mod - 4) >> 16) & 0xffff : 0;
    case kBpchar:
    case kVarchar: return mod >= 4 ? mod - 4 : 0;
    default: return qMax(0, PQfsize(result, column));
    }
}

bool DbResult::isNull(int column) const
{
    // A row or column outside the result counts as null, and so does the place before the first
    // next(), so text and value never read past the result.
    if (m_row < 0 || m_row >= m_rows || column < 0 || column >= m_cols)
        return true;
    return PQgetisnull(m_res.get(), m_row, column);
}

const char* DbResult::text(int column) const
{
    return isNull(column) ? nullptr : PQgetvalue(m_res.get(), m_row, column);
}

int DbResult::textLength(int column) const
{
    return isNull(column) ? 0 : PQgetlength(m_res.get(), m_row, column);
}

QVariant DbResult::value(int column) const
{
    if (isNull(column))
        return {};
    PGresult* r = m_res.get();
    return fromText(PQftype(r, column), PQgetvalue(r, m_row, column), PQgetlength(r, m_row, column));
}

QVariant DbResult::value(const QString& name) const { return value(indexOf(name)); }

QVariant DbResult::fromText(unsigned type, const char* text, int length)
{
    if (!text)
        return {};
    const char* end = text + length;
    switch (type) {
    case kInt2:
    case kInt4: return parseInteger<int>(text, end);
    case kInt8: return parseInteger<qlonglong>(text, end);
    case kOid:
    case kXid:
    case kCid: return parseInteger<uint>(text, end);
    case kFloat4:
    case kFloat8:
    case kNumeric:
    case kMoney: return parseDouble(text, end);
    case kBool: return length > 0 && text[0] == 't';
    case kDate: {
        const char* p = text;
        return parseDate(p, end);
    }
    case kTime:
    // For timetz only the clock part is read; the offset after it is ignored.
    case kTimeTz: {
        const char* p = text;
        return parseTime(p, end);
    }
    case kTimestamp: return parseTimestamp(text, end, false);
    case kTimestampTz: return parseTimestamp(text, end, true);
    case kBytea: return parseBytea(text, length);
    // Every other type, text and varchar among them, comes back as a UTF-8 QString.
    default: return QString::fromUtf8(text, length);
    }
}

QDate DbResult::dateFromText(const char*& p, const char* end) { return parseDate(p, end); }
QTime DbResult::timeFromText(const char*& p, const char* end) { return parseTime(p, end); }
