/*
 * Sends SQL to a PostgreSQL server through libpq and turns the answers into DbResult values or
 * DbError exceptions. Before sending, bind() rewrites '?' or ":Name" placeholders to $n, encodes
 * each value as server text and keeps the parsed statement per session, preparing it on its second
 * use. A transaction's BEGIN and any changes queued with sendWithNext wait until the next
 * statement, then go out with it, in one pipeline when several are pending. stream() reads rows
 * one at a time in single-row mode, and m_streaming refuses every other query on the connection
 * until the rows are read. Nested begin() calls become savepoints named by depth.
 */
#include "platform/db/Connection.h"
#include "platform/ui/Text.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <functional>
#include <libpq-fe.h>
#include <utility>
#include <vector>

namespace {

// Prepared statements kept per session; the least recently used goes first.
constexpr int kKeptStatements = 256;

// Installed as the notice processor in connect(), so server notices and warnings are dropped.
void ignoreNotice(void*, const char*) {}

// Throws DbError with state 22021 and the statement text. Called by statementText, encodeValue and
// appendEscapedUtf8 whenever a NUL turns up.
[[noreturn]] void refuseInvalidText(const QString& sql)
{
    // PostgreSQL text cannot hold a NUL character.
    throw DbError(tx("输入内容含有非法字符！", "The input contains an invalid character!"), QStringLiteral("22021"), sql);
}

// The statement as UTF-8 for libpq, which ends a C string at its first NUL. A NUL inside the text
// would cut the statement short, so it is refused instead.
QByteArray statementText(const QString& sql)
{
    QByteArray text = sql.toUtf8();
    if (std::memchr(text.constData(), 0, size_t(text.size())))
        refuseInvalidText(sql);
    return text;
}

// Letters, digits, '_', '$' and any non-ASCII character may continue an identifier. skipQuoted
// uses this to tell E'...' from a name ending in E, and $tag$ from a$b.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

// Same as isIdentChar except digits and '$', which cannot begin an identifier or a dollar-quote
// tag.
bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80; }

// Placeholder names are plain ASCII names.
bool isNameStart(QChar c) { return (c.unicode() < 0x80 && c.isLetter()) || c == QLatin1Char('_'); }
// Digits may follow the first character of a placeholder name, so ":a1" is the name a1.
bool isNameChar(QChar c) { return isNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); }

// Where the literal, quoted name, comment or dollar-quoted body starting at
// i ends; i itself when nothing of the kind starts there.
int skipQuoted(const QString& s, int i)
{
    // Returns a position past the construct, or n when it is not closed. A string that is cut off
    // is therefore copied through to its end untouched.
    const int n = int(s.size());
    const QChar c = s[i];
    const QChar next = i + 1 < n ? s[i + 1] : QChar();
    // Single quotes delimit literals and double quotes delimit identifiers. Both close on the same
    // character, and a doubled quote (it''s) stays inside.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // E'...' takes backslash escapes; elsewhere a quote is doubled.
        const bool escapes = c == QLatin1Char('\'') && i > 0 && (s[i - 1] == QLatin1Char('E') || s[i - 1] == QLatin1Char('e'))
                             && (i < 2 || !isIdentChar(s[i - 2]));
        // Example: for E'a\'b', the backslash skips the quote after it, so the scan ends after the
        // final quote. The E counts only when no identifier character comes before it.
        int j = i + 1;
        while (j < n) {
            if (escapes && s[j] == QLatin1Char('\\')) {
                j += 2;
                continue;
            }
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    // A line comment runs through its newline, or to the end of the text when there is none.
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        const int end = int(s.indexOf(QLatin1Char('\n'), i));
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        int depth = 0;
        int j = i;
        while (j < n) {
            if (s[j] == QLatin1Char('/') && j + 1 < n && s[j + 1] == QLatin1Char('*')) {
                ++depth;
                j += 2;
            } else if (s[j] == QLatin1Char('*') && j + 1 < n && s[j + 1] == QLatin1Char('/')) {
                j += 2;
                if (--depth == 0)
                    return j;
            } else {
                ++j;
            }
        }
        return n;
    }
    // $tag$ ... $tag$, unless the '$' belongs to a name (a$b) or is a $n.
    if (c == QLatin1Char('$') && (i == 0 || !isIdentChar(s[i - 1]))) {
        // A tag is optional, so "$$" is the shortest opener. "$1" is no opener: '1' cannot start a
        // tag and is no '$', so the code falls through and returns i.
        int j = i + 1;
        if (j < n && isIdentStart(s[j]))
            while (j < n && s[j] != QLatin1Char('$') && isIdentChar(s[j]))
                ++j;
        if (j < n && s[j] == QLatin1Char('$')) {
            // The closing delimiter must repeat the whole tag, "$fn$" for "$fn$". The search
            // starts after the opener so the opener cannot match itself.
            const QString tag = s.mid(i, j - i + 1);
            const int close = int(s.indexOf(tag, j + 1));
            return close < 0 ? n : close + int(tag.size());
        }
    }
    return i;
}

// Placeholders ('?' or ":Name") outside literals, quoted names, comments and
// dollar-quoted bodies become $1, $2, ... as the server takes them.
void rewritePlaceholders(const QString& sql, bool named, QString& out, QStringList& names, int& count)
{
    // Returns the rewritten text in out. names holds each distinct name once, and count is the
    // number of $n the server will expect, or -1.
    out.reserve(sql.size() + 8);
    names.clear();
    count = 0;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        // Quoted and commented parts are copied unchanged, so a '?' or ':x' inside a literal stays
        // as text.
        const int end = skipQuoted(sql, i);
        if (end != i) {
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        const QChar c = sql[i];
        // In '?' mode each '?' gets the next number: "a=? AND b=?" becomes "a=$1 AND b=$2", with
        // count 2.
        if (!named && c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++count);
            ++i;
            continue;
        }
        // The ':' must start a name and must not follow ':' or an identifier character. In
        // "x::int" the first ':' is followed by ':' and the second follows ':', so a cast is left
        // alone. Neither is "a:b" taken as a placeholder.
        if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql[i + 1])
            && (i == 0 || (sql[i - 1] != QLatin1Char(':') && !isIdentChar(sql[i - 1])))) {
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            // A repeated name reuses its number: ":x OR :x AND :y" gives $1, $1, $2, with names
            // {x, y} and count 2.
            int k = int(names.indexOf(name));
            if (k < 0) {
                names << name;
                k = int(names.size()) - 1;
            }
            out += QLatin1Char('$') + QString::number(k + 1);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    // With both kinds present, count becomes -1 and bind() refuses the statement. Example: "? ,
    // :a" counts 1 from the '?' and then finds a name, so the result is -1.
    if (!names.isEmpty())
        count = count > 0 ? -1 : int(names.size()); // both kinds at once: refused
}

// A value is null when it holds nothing or a null text, bytes or time.
bool isNullValue(const QVariant& v)
{
    // Beyond an invalid QVariant or one whose isNull is true, the switch also treats a null
    // QString or QByteArray and an invalid date, time or date-time as null. Each of these is sent
    // to the server as SQL NULL.
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    default: return false;
    }
}

// Writes v in decimal, left-padded with zeros to width digits. appendNumber(out, 7, 2) gives "07",
// and year 987 with width 4 gives "0987". A longer number is written in full.
void appendNumber(QByteArray& out, int v, int width)
{
    char buf[12];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    for (int pad = width - int(r.ptr - buf); pad > 0; --pad)
        out += '0';
    out.append(buf, r.ptr - buf);
}

// ISO date, YYYY-MM-DD. This matches the DateStyle=ISO that connect() pins.
void appendDate(QByteArray& out, const QDate& d)
{
    appendNumber(out, d.year(), 4);
    out += '-';
    appendNumber(out, d.month(), 2);
    out += '-';
    appendNumber(out, d.day(), 2);
}

// HH:MM:SS.mmm, always with milliseconds, so a time with no seconds part still reads back exactly.
void appendTime(QByteArray& out, const QTime& t)
{
    appendNumber(out, t.hour(), 2);
    out += ':';
    appendNumber(out, t.minute(), 2);
    out += ':';
    appendNumber(out, t.second(), 2);
    out += '.';
    appendNumber(out, t.msec(), 3);
}

// std::to_chars without a format gives the shortest decimal for integers and doubles. 32 bytes is
// room enough for any double or 64-bit integer.
template <class T>
QByteArray numberText(T v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, r.ptr - buf);
}

// The server's text form of a value. Times are local wall-clock times with
// their offset, which a timestamp without time zone ignores.
QByteArray encodeValue(const QVariant& v, const QString& sql)
{
    // Signed integer types go through toLongLong and unsigned ones through toULongLong, so a large
    // quint64 keeps its value.
    QByteArray out;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char: return numberText(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar: return numberText(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // NaN and the infinities have no to_chars digits. They are written in the spellings
        // PostgreSQL reads for float values.
        if (std::isnan(d))
            return QByteArrayLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        return numberText(d); // the shortest text that reads back the same
    }
    case QMetaType::QDate: appendDate(out, v.toDate()); return out;
    case QMetaType::QTime: appendTime(out, v.toTime()); return out;
    // A UTC or offset date-time is first moved to local time, then written with its local offset.
    // Example: an offset of 19800 seconds gives 19800/3600 = 5 and 19800/60%60 = 30, so "+05:30".
    case QMetaType::QDateTime: {
        QDateTime dt = v.toDateTime();
        if (dt.timeSpec() != Qt::LocalTime)
            dt = dt.toLocalTime();
        appendDate(out, dt.date());
        out += ' ';
        appendTime(out, dt.time());
        const int offset = dt.offsetFromUtc();
        out += offset < 0 ? '-' : '+';
        appendNumber(out, std::abs(offset) / 3600, 2);
        out += ':';
        appendNumber(out, std::abs(offset) / 60 % 60, 2);
        return out;
    }
    // bytea in the hex input form, "\x" followed by two hex digits per byte, which matches
    // bytea_output=hex set at connect.
    case QMetaType::QByteArray: return QByteArrayLiteral("\\x") + v.toByteArray().toHex();
    default: {
        // Every other type goes through QVariant::toString. A NUL in the resulting text is
        // refused, as it is for statement text.
        out = v.toString().toUtf8();
        if (std::memchr(out.constData(), 0, size_t(out.size())))
            refuseInvalidText(sql);
        return out;
    }
    }
}

// The five-character SQLSTATE of a failed result. It is empty for a null result or one that
// carries no state.
QString errorState(const PGresult* r)
{
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s ? QString::fromLatin1(s) : QString();
}

// Checks the command tag of the result. A CREATE, ALTER or DROP leads run() to drop prepared
// statements, whose plans may no longer fit the tables.
bool isDdl(const PGresult* r)
{
    const char* tag = PQcmdStatus(const_cast<PGresult*>(r));
    return tag
           && (std::strncmp(tag, "CREATE", 6) == 0 || std::strncmp(tag, "ALTER", 5) == 0
               || std::strncmp(tag, "DROP", 4) == 0);
}

} // namespace

QString JsonRows(const QStringList& keys, const std::vector<QVariantList>& rows, const QString& sql)
{
    // Builds a JSON array with one object per row, keys in the order given. Null values become
    // null and every other value a JSON string of its server text. An empty rows gives "[]".
    static const char hex[] = "0123456789abcdef";
    // Each key's text once, not once a row; each value copied in runs up to
    // the next character to escape, not byte by byte.
    std::vector<QByteArray> names;
    // Each key is pre-built with its quote and colon, and with a leading comma for all but the
    // first, so the row loop only appends.
    names.reserve(size_t(keys.size()));
    for (qsizetype i = 0; i < keys.size(); ++i)
        names.push_back((i > 0 ? QByteArrayLiteral(",\"") : QByteArrayLiteral("\"")) + keys[i].toUtf8()
                        + QByteArrayLiteral("\":"));
    QByteArray out;
    // A size guess of about 64 bytes per cell. It saves reallocations and does not bind the
    // output.
    out.reserve(qsizetype(rows.size()) * 64 * qMax<qsizetype>(keys.size(), 1));
    out += '[';
    for (const QVariantList& row : rows) {
        if (out.size() > 1)
            out += ',';
        out += '{';
        // A row shorter than keys simply ends early. Its missing keys are left out, not written as
        // null.
        for (qsizetype i = 0; i < keys.size() && i < row.size(); ++i) {
            out += names[size_t(i)];
            if (isNullValue(row[i])) {
                out += "null";
                continue;
            }
            out += '"';
            const QByteArray text = encodeValue(row[i], sql);
            const char* run = text.constData();
            const char* const end = run + text.size();
            for (const char* p = run; p != end; ++p) {
                const char c = *p;
                // Bytes of 0x80 and above (UTF-8 continuation and lead bytes) pass through, since
                // they are not below 0x20 once read as unsigned char.
                if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20)
                    continue;
                // Flushes the run up to the character that needs escaping. run then moves past it,
                // so that character is not copied twice.
                out.append(run, p - run);
                run = p + 1;
                if (c == '"' || c == '\\') {
                    out += '\\';
                    out += c;
                } else {
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xf];
                    out += hex[c & 0xf];
                }
            }
            out.append(run, end - run);
            out += '"';
        }
        out += '}';
    }
    out += ']';
    return QString::fromUtf8(out);
}

namespace {
// Appends text as UTF-8, each '"' and '\\' after a backslash, straight
// from its UTF-16; false, with nothing appended, for a text with a
// surrogate, which QString::toUtf8 encodes (or replaces) instead.
bool appendEscapedUtf8(QByteArray& out, const QString& text, const QString& sql)
{
    // The position to truncate back to if a surrogate appears partway through the text.
    const qsizetype at = out.size();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // ASCII is one byte and U+0080 to U+07FF two bytes. Non-surrogate code units up to U+FFFF
        // take three bytes, and a surrogate pair is handed back to encodeValue.
        if (c < 0x80) {
            if (c == 0)
                refuseInvalidText(sql);
            if (c == u'"' || c == u'\\')
                out += '\\';
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        } else if (ch.isSurrogate()) {
            out.truncate(at);
            return false;
        } else {
            out += char(0xe0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return true;
}
} // namespace

// Renders one column of rows as a PostgreSQL array literal, such as {"a","b",NULL}. A row too
// short to have the column gives NULL.
QString ArrayColumn(const std::vector<QVariantList>& rows, qsizetype column, const QString& sql)
{
    QByteArray out;
    out.reserve(qsizetype(rows.size()) * 16);
    out += '{';
    for (const QVariantList& row : rows) {
        if (out.size() > 1)
            out += ',';
        if (column >= row.size() || isNullValue(row[column])) {
            out += "NULL";
            continue;
        }
        const QVariant& v = row[column];
        // Every element quoted: an empty text, a text NULL or one with braces,
        // commas or blanks stays itself.
        out += '"';
        // A QString goes through the direct encoder first. Other types, and texts with surrogates,
        // use encodeValue and then escape each '"' and '\\'.
        if (v.typeId() != QMetaType::QString
            || !appendEscapedUtf8(out, *static_cast<const QString*>(v.constData()), sql)) {
            const QByteArray text = encodeValue(v, sql);
            const char* run = text.constData();
            const char* const end = run + text.size();
            for (const char* p = run; p != end; ++p) {
                if (*p != '"' && *p != '\\')
                    continue;
                out.append(run, p - run);
                out += '\\';
                // run points at the quote or backslash itself, so that character is copied with
                // the next run, after the backslash just written.
                run = p;
            }
            out.append(run, end - run);
        }
        out += '"';
    }
    out += '}';
    return QString::fromUtf8(out);
}

Connection::Connection(const QString& label) : m_label(label) {}

Connection::~Connection() { close(); }

PGconn* Connection::connect(const ConnectParams& p, QString* error)
{
    // Called before the first session is made, so the local zone is known before any result is
    // read.
    DbResult::readLocalZoneOnce();
    // libpq would end each text at its NUL and reach another server,
    // login or database than the one named.
    for (const QString* text : {&p.host, &p.user, &p.password, &p.database})
        if (text->contains(QChar(0))) {
            if (error)
                *error = tx("服务器、用户或数据库名中有不允许的空字符（NUL）。",
                            "The server, user or database name holds a NUL character, which is not allowed.");
            return nullptr;
        }
    // Quoting must not depend on server settings: standard_conforming_strings
    // is pinned for the session, with the date style the reader expects.
    QByteArray options = "-c standard_conforming_strings=on -c DateStyle=ISO,MDY -c bytea_output=hex "
                         "-c extra_float_digits=1";
    // commandTimeout is in seconds and statement_timeout in milliseconds, so 30 becomes 30000. A
    // value of 0 or less leaves the server's default.
    if (p.commandTimeout > 0)
        options += " -c statement_timeout=" + QByteArray::number(qint64(p.commandTimeout) * 1000);
    // The database name is lowercased both here and in the kept m_params. connect_timeout is at
    // least 1 second.
    const QByteArray host = p.host.toUtf8(), port = QByteArray::number(p.port), user = p.user.toUtf8(),
                     password = p.password.toUtf8(), db = p.database.toLower().toUtf8(),
                     timeout = QByteArray::number(qMax(1, p.connectTimeout));
    const char* keys[] = {"host", "port", "user", "password", "dbname", "connect_timeout", "application_name",
                          "client_encoding", "options", nullptr};
    const QByteArray application = p.applicationName.toUtf8();
    const char* values[] = {host.constData(), port.constData(), user.constData(), password.constData(),
                            db.constData(), timeout.constData(), application.constData(), "UTF8", options.constData(),
                            nullptr};
    // With expand_dbname 0, the dbname value is taken as a plain name and not parsed as a
    // connection string.
    PGconn* pg = PQconnectdbParams(keys, values, 0);
    QString why;
    if (!pg)
        why = QStringLiteral("out of memory");
    else if (PQstatus(pg) != CONNECTION_OK)
        why = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
    else if (qstrcmp(PQparameterStatus(pg, "standard_conforming_strings"), "on") != 0)
        why = QStringLiteral("the server did not take standard_conforming_strings = on");
    if (why.isEmpty()) {
        PQsetNoticeProcessor(pg, ignoreNotice, nullptr);
        return pg;
    }
    if (error)
        *error = why;
    PQfinish(pg);
    return nullptr;
}

bool Connection::open(const ConnectParams& params, QString* error)
{
    close();
    ConnectParams p = params;
    // An empty application name becomes one built from the process id and a per-process counter,
    // so each session of the process gets a distinct name.
    if (p.applicationName.isEmpty()) {
        static std::atomic<int> opened{0};
        p.applicationName = QStringLiteral("Halvanta %1.%2").arg(QCoreApplication::applicationPid()).arg(++opened);
    }
    // The old session was closed above, so a failed connect leaves this connection closed.
    PGconn* pg = connect(p, error);
    if (!pg)
        return false;
    m_pg = pg;
    m_params = p;
    m_params.database = p.database.toLower();
    return true;
}

bool Connection::switchDatabase(const QString& database, QString* error)
{
    // The new session is made before the old one is closed. If connect fails, the current database
    // stays open and usable.
    ConnectParams p = m_params;
    p.database = database;
    PGconn* pg = connect(p, error);
    if (!pg)
        return false;
    close();
    m_pg = pg;
    m_params = p;
    m_params.database = database.toLower();
    return true;
}

void Connection::adopt(Connection& other)
{
    // Adopting itself would close the session it means to keep.
    if (&other == this)
        return;
    close();
    // Takes over the session together with its transaction depth, pending BEGIN, queued changes
    // and kept statements. other is left without a session.
    m_pg = std::exchange(other.m_pg, nullptr);
    m_params = other.m_params;
    m_depth = std::exchange(other.m_depth, 0);
    m_beginPending = std::exchange(other.m_beginPending, false);
    m_waiting = std::exchange(other.m_waiting, {});
    for (int kind = 0; kind < 2; ++kind) {
        m_statements[kind] = std::move(other.m_statements[kind]);
        other.m_statements[kind].clear();
    }
    m_prepared = std::exchange(other.m_prepared, 0);
    // The name counter is copied, so statements prepared later on the adopted session get names
    // unused on it.
    m_nextName = other.m_nextName;
    m_clock = other.m_clock;
}

// Prepared statements and the transaction end with the session, so every trace of them is reset as
// well.
void Connection::close()
{
    m_depth = 0;
    m_beginPending = false;
    m_waiting.clear();
    m_statements[0].clear();
    m_statements[1].clear();
    m_prepared = 0;
    if (m_pg)
        PQfinish(m_pg);
    m_pg = nullptr;
}

bool Connection::isOpen() const { return m_pg && PQstatus(m_pg) == CONNECTION_OK; }

// On success the returned DbResult takes r. On failure r is cleared and a DbError with message,
// SQLSTATE, statement and constraint name is thrown; control never returns normally in that case.
DbResult Connection::check(PGresult* r, const QString& sql)
{
    switch (r ? PQresultStatus(r) : PGRES_FATAL_ERROR) {
    case PGRES_TUPLES_OK:
    case PGRES_COMMAND_OK:
    case PGRES_EMPTY_QUERY: return DbResult(r);
    default: break;
    }
    // A null result or an empty result message falls back to the connection's own error message.
    QString message = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(m_pg)).trimmed();
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(m_pg)).trimmed();
    QString state = errorState(r);
    const char* constraint = r ? PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME) : nullptr;
    const QString constraintName = constraint ? QString::fromUtf8(constraint) : QString();
    PQclear(r);
    // On a broken session the state becomes 08006 unless DbError already reads the given state as
    // a lost connection. The transaction and statement bookkeeping is reset to match the dead
    // session.
    if (PQstatus(m_pg) == CONNECTION_BAD) {
        // The session is gone, and with it its transaction and statements.
        if (state.isEmpty() || !DbError(message, state).connectionLost())
            state = QStringLiteral("08006");
        m_depth = 0;
        m_beginPending = false;
        m_waiting.clear();
        m_statements[0].clear();
        m_statements[1].clear();
        m_prepared = 0;
    }
    DbError e(message, state, sql);
    e.setConstraint(constraintName);
    throw e;
}

// Kept statements stay parsed but lose their server names and use counts. Each is prepared again
// once it is used twice. DEALLOCATE ALL is sent only when something is prepared and the session is
// up.
void Connection::forgetStatements(bool deallocate)
{
    if (m_prepared > 0 && deallocate && isOpen())
        PQclear(PQexec(m_pg, "DEALLOCATE ALL"));
    for (auto& kind : m_statements)
        for (const std::shared_ptr<Statement>& st : kind) {
            st->name.clear();
            st->uses = 0;
        }
    m_prepared = 0;
}

std::shared_ptr<Connection::Statement> Connection::statementFor(const QString& sql, bool named)
{
    // Index 0 holds statements with '?' placeholders and index 1 those with named ones, so the
    // same text parsed both ways is kept apart.
    QHash<QString, std::shared_ptr<Statement>>& kept = m_statements[named ? 1 : 0];
    auto it = kept.find(sql);
    if (it != kept.end())
        return *it;
    // At 256 kept statements, the one with the smallest lastUse is dropped. The oldest is found by
    // a scan of all of them, and deallocated on the server if it was prepared.
    if (kept.size() >= kKeptStatements) {
        auto oldest = kept.begin();
        for (auto o = kept.begin(); o != kept.end(); ++o)
            if ((*o)->lastUse < (*oldest)->lastUse)
                oldest = o;
        if (!(*oldest)->name.isEmpty()) {
            PQclear(PQexec(m_pg, ("DEALLOCATE " + (*oldest)->name).constData()));
            --m_prepared;
            // A batch still holding it sends its text instead.
            (*oldest)->name.clear();
        }
        kept.erase(oldest);
    }
    // Held by shared_ptr, so a Bound that still points at an evicted Statement keeps it alive.
    auto st = std::make_shared<Statement>();
    QString text;
    rewritePlaceholders(sql, named, text, st->names, st->count);
    st->text = statementText(text);
    kept.insert(sql, st);
    return st;
}

void Connection::prepare(Statement& st, const QString& sql)
{
    // Names run hv1, hv2, and so on within the session.
    const QByteArray name = "hv" + QByteArray::number(++m_nextName);
    // check throws on failure before st.name is set, so a failed prepare leaves the statement
    // unnamed.
    check(PQprepare(m_pg, name.constData(), st.text.constData(), st.count, nullptr), sql);
    st.name = name;
    ++m_prepared;
}

// While stream() has rows outstanding, libpq would mix another query's results into them, so any
// other statement is refused.
void Connection::refuseWhileStreaming(const QString& sql) const
{
    if (m_streaming)
        throw DbError(QStringLiteral("the rows of another query are still being read on this connection"),
                      QStringLiteral("55000"), sql);
}

Connection::Bound Connection::bind(const QString& sql, const QVariantList* pos, const QVariantMap* named, bool later)
{
    if (!m_pg)
        throw DbError(QStringLiteral("connection not open"), QStringLiteral("08003"), sql);
    refuseWhileStreaming(sql);
    Bound b;
    // Without values there is nothing to bind. The text goes out as it is, neither kept nor
    // rewritten, and placeholders in it reach the server unchanged.
    const bool hasValues = (pos && !pos->isEmpty()) || (named && !named->isEmpty());
    if (!hasValues) {
        b.text = statementText(sql);
        return b;
    }
    const std::shared_ptr<Statement> kept = statementFor(sql, named != nullptr);
    Statement& st = *kept;
    st.lastUse = ++m_clock;
    if (st.count < 0)
        throw DbError(QStringLiteral("the statement mixes '?' and named placeholders"), QStringLiteral("07001"), sql);
    if (pos && pos->size() != st.count)
        throw DbError(QStringLiteral("%1 values for %2 placeholders").arg(pos->size()).arg(st.count),
                      QStringLiteral("07001"), sql);
    b.st = kept;
    b.bytes.resize(size_t(st.count));
    // A nullptr entry tells libpq the parameter is SQL NULL. Null values keep it.
    b.values.assign(size_t(st.count), nullptr);
    for (int i = 0; i < st.count; ++i) {
        QVariant v;
        if (pos) {
            v = pos->at(i);
        } else {
            const QString& name = st.names.at(i);
            auto it = named->constFind(name);
            // A name not found exactly is then matched without regard to case. The first such key
            // in map order wins.
            if (it == named->constEnd())
                for (it = named->constBegin(); it != named->constEnd(); ++it)
                    if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                        break;
            if (it == named->constEnd())
                throw DbError(QStringLiteral("no value for :%1").arg(name), QStringLiteral("07002"), sql);
            v = it.value();
        }
        if (isNullValue(v))
            continue;
        b.bytes[size_t(i)] = encodeValue(v, sql);
        b.values[size_t(i)] = b.bytes[size_t(i)].constData();
    }
    // The first use is sent unnamed and the second prepares the statement, so only statements used
    // more than once cost a prepare. later is set for pipelined sends, which never prepare.
    if (st.name.isEmpty() && st.uses > 0 && !later)
        prepare(st, sql);
    ++st.uses;
    return b;
}

// A table changed under a kept statement: outside a transaction nothing
// ran, so it may run once more without the kept plan.
bool Connection::replanAfter(Bound& b, const PGresult* r, bool idle)
{
    // The retry is done only for a prepared statement, outside a transaction, with state 0A000.
    // Inside a transaction the failure has already aborted the work.
    if (!b.st || b.st->name.isEmpty() || !idle || errorState(r) != QLatin1String("0A000"))
        return false;
    PQclear(PQexec(m_pg, ("DEALLOCATE " + b.st->name).constData()));
    b.st->name.clear();
    b.st->uses = 0;
    --m_prepared;
    return true;
}

DbResult Connection::run(const QString& sql, const QVariantList* pos, const QVariantMap* named)
{
    Bound b = bind(sql, pos, named);
    sendPendingBegin();
    if (!b.st) {
        DbResult r = check(PQexecParams(m_pg, b.text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0), sql);
        // A DDL result on a session with prepared statements drops them all, since their plans may
        // refer to changed tables.
        if (m_prepared > 0 && isDdl(r.m_res.get()))
            forgetStatements(true);
        return r;
    }
    // Read before executing, since the failure changes the transaction status replanAfter needs.
    const bool idle = PQtransactionStatus(m_pg) == PQTRANS_IDLE;
    const Statement& st = *b.st;
    auto execute = [&] {
        return st.name.isEmpty()
                   ? PQexecParams(m_pg, st.text.constData(), st.count, nullptr, b.values.data(), nullptr, nullptr, 0)
                   : PQexecPrepared(m_pg, st.name.constData(), st.count, b.values.data(), nullptr, nullptr, 0);
    };
    // If replanAfter deallocates, execute sends the unnamed text on the second call, because
    // st.name is now empty.
    PGresult* r = execute();
    if (replanAfter(b, r, idle)) {
        PQclear(r);
        r = execute();
    }
    return check(r, sql);
}

std::vector<DbResult> Connection::selectTogether(const std::vector<Query>& queries)
{
    // lead is how many of the sent statements were BEGIN or queued changes. Their results are not
    // returned.
    size_t lead = 0;
    std::vector<PGresult*> results = sendTogether(queries, lead);
    std::vector<DbResult> out;
    takeResults(results, 0, results.size(), lead, queries, out);
    return out;
}

void Connection::takeResults(std::vector<PGresult*>& results, size_t from, size_t to, size_t lead,
                             const std::vector<Query>& queries, std::vector<DbResult>& out)
{
    // Successful results of lead statements are cleared. Those of the given queries move into out
    // in order, and each slot is nulled once its result has been taken.
    for (size_t i = from; i < to; ++i) {
        const ExecStatusType s = results[i] ? PQresultStatus(results[i]) : PGRES_FATAL_ERROR;
        if (s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK) {
            if (i < lead)
                PQclear(results[i]);
            else
                out.push_back(DbResult(results[i]));
            results[i] = nullptr;
            continue;
        }
        // The first failure speaks for all; the skipped ones after it are dropped.
        for (size_t j = i + 1; j < results.size(); ++j)
            PQclear(std::exchange(results[j], nullptr));
        // check throws here, with the failed statement's own text. lead statements get theirs from
        // m_lead. A slot that got no result is null and is reported with the connection's error.
        check(std::exchange(results[i], nullptr), i < lead ? m_lead[i] : queries[i - lead].sql);
    }
}

std::vector<PGresult*> Connection::sendTogether(const std::vector<Query>& queries, size_t& lead)
{
    // The text of the first query, or an empty text, is used for errors raised before any
    // statement is sent.
    const QString first = queries.empty() ? QString() : queries.front().sql;
    if (!m_pg)
        throw DbError(QStringLiteral("connection not open"), QStringLiteral("08003"), first);
    refuseWhileStreaming(first);
    std::vector<Bound> bound;
    bound.reserve(queries.size() + 1);
    // A transaction's BEGIN still to be sent goes first, in the same round
    // trip, then the changes that wait for it.
    m_lead.clear();
    // The deferred BEGIN is cleared only after the pipeline is entered. If entering fails, the
    // BEGIN is still pending.
    if (m_beginPending) {
        bound.push_back(Bound{nullptr, QByteArrayLiteral("BEGIN"), {}, {}});
        m_lead.push_back(QStringLiteral("BEGIN"));
    }
    // The queue is taken out at once. If a later bind throws, the changes taken so far are not put
    // back.
    for (const Query& q : std::exchange(m_waiting, {})) {
        bound.push_back(q.named.isEmpty() ? bind(q.sql, &q.params, nullptr, true) : bind(q.sql, nullptr, &q.named, true));
        m_lead.push_back(q.sql);
    }
    lead = m_lead.size();
    for (const Query& q : queries)
        bound.push_back(q.named.isEmpty() ? bind(q.sql, &q.params, nullptr, true) : bind(q.sql, nullptr, &q.named, true));
    if (!PQenterPipelineMode(m_pg))
        check(nullptr, first);
    m_beginPending = false;
    // Sent as unnamed statements: a prepare would cost a round trip of its own.
    size_t sent = 0;
    // A failed send stops the loop. Statements from there on get no result slot filled and count
    // as failed in takeResults.
    for (const Bound& b : bound) {
        const bool ok = b.st ? PQsendQueryParams(m_pg, b.st->text.constData(), b.st->count, nullptr, b.values.data(),
                                                 nullptr, nullptr, 0)
                             : PQsendQueryParams(m_pg, b.text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (!ok)
            break;
        ++sent;
    }
    const bool synced = PQpipelineSync(m_pg) == 1;
    std::vector<PGresult*> results(bound.size(), nullptr);
    // Each statement answers with one result and then a null; the sync ends them.
    bool lastNull = false;
    // i walks the statements. A null marks the end of one statement's results and moves i on,
    // provided that statement got a result. Two nulls in a row, or the sync marker, end the loop.
    // i may reach sent so that the sync can still be read.
    for (size_t i = 0; synced && i <= sent && PQstatus(m_pg) == CONNECTION_OK;) {
        PGresult* r = PQgetResult(m_pg);
        if (!r) {
            if (lastNull)
                break; // nothing more comes
            lastNull = true;
            if (i < sent && results[i])
                ++i;
            continue;
        }
        lastNull = false;
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (i >= sent) {
            PQclear(r);
        } else if (status == PGRES_SINGLE_TUPLE) {
            // libpq keeps the single-row mode of a stream read last for the
            // first statement of a pipeline: its rows come one by one.
            if (!results[i])
                results[i] = PQcopyResult(r, PG_COPYRES_ATTRS);
            // Each single row is appended to the copy made from the first one, so the caller sees
            // a single ordinary result with all the rows.
            if (results[i] && PQresultStatus(results[i]) == PGRES_TUPLES_OK)
                for (int c = 0, n = PQntuples(results[i]); c < PQnfields(r); ++c)
                    PQsetvalue(results[i], n, c, PQgetisnull(r, 0, c) ? nullptr : PQgetvalue(r, 0, c),
                               PQgetisnull(r, 0, c) ? -1 : PQgetlength(r, 0, c));
            PQclear(r);
        } else if (!results[i]) {
            results[i] = r;
        } else if (status != PGRES_TUPLES_OK) {
            PQclear(results[i]); // a failure after some of the rows
            results[i] = r;
        } else {
            PQclear(r); // the end of rows that came one by one
        }
    }
    PQexitPipelineMode(m_pg);
    return results;
}

std::vector<DbResult> Connection::selectTogetherAndCommit(const std::vector<Query>& queries,
                                                          const std::vector<Query>& after,
                                                          std::vector<DbResult>* read)
{
    // Outside a transaction or in a nested one, the queries run, then commit() ends the
    // transaction or releases the savepoint. after and read are not used in that case.
    if (m_depth != 1) {
        std::vector<DbResult> r = selectTogether(queries);
        commit();
        return r;
    }
    std::vector<Query> all = queries;
    // COMMIT goes between the queries and after, all in one pipeline, so commit costs no round
    // trip of its own.
    all.push_back({QStringLiteral("COMMIT"), {}, {}});
    all.insert(all.end(), after.begin(), after.end());
    size_t lead = 0;
    std::vector<PGresult*> results = sendTogether(all, lead);
    // committed is the index just past COMMIT. Results up to there must all succeed, or
    // takeResults throws.
    const size_t committed = lead + queries.size() + 1;
    std::vector<DbResult> out;
    takeResults(results, 0, committed, lead, all, out);
    m_depth = 0;
    // Drops COMMIT's own result, leaving one result for each query.
    out.pop_back();
    // What is read after the commit: up to its first failure, which the
    // caller learns from the results missing (and meets again when it reads
    // the same another way): the commit stands either way.
    if (read) {
        try {
            takeResults(results, committed, results.size(), lead, all, *read);
        } catch (const DbError&) {
        }
    }
    // Frees whatever no DbResult took, such as after's results when read is null.
    for (PGresult* r : results)
        PQclear(r);
    return out;
}

// ---- reading rows as they arrive --------------------------------------------

RowStream::RowStream(Connection& conn, const QString& sql, PGresult* first) : m_conn(conn), m_sql(sql), m_first(first)
{
    // first holds the column names and types for the stream's whole life.
    m_cols = PQnfields(first);
    if (PQresultStatus(first) == PGRES_SINGLE_TUPLE) {
        // m_pending and m_first are the same result here. The destructor and dropBlock compare
        // against m_first so it is cleared only once.
        m_pending = first; // the first row, read by the first fetch
    } else {
        m_done = true; // no rows
        // A statement with no rows is already complete. Draining frees the connection at once.
        m_conn.drain();
    }
}

RowStream::~RowStream()
{
    dropBlock();
    if (m_pending != m_first)
        PQclear(m_pending);
    PQclear(m_first);
}

void RowStream::dropBlock()
{
    // Each row of the block is a one-row result, except the first row, which is m_first and is
    // kept.
    for (PGresult* r : m_block)
        if (r != m_first)
            PQclear(r);
    m_block.clear();
}

// Replaces the block with up to max rows. Rows from the previous fetch are freed, so text()
// pointers last only until the next fetch. Returns 0 once the rows are exhausted.
int RowStream::fetch(int max)
{
    dropBlock();
    while (int(m_block.size()) < max) {
        if (m_pending) {
            m_block.push_back(std::exchange(m_pending, nullptr));
            continue;
        }
        if (m_done)
            break;
        PGresult* r = PQgetResult(m_conn.m_pg);
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_SINGLE_TUPLE) {
            m_block.push_back(r);
            continue;
        }
        m_done = true;
        // The final status after the single rows ends the stream. Draining reads the null that
        // follows it.
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            PQclear(r);
            m_conn.drain();
            break;
        }
        // An error after some rows (a value that fails, a cancelled statement).
        dropBlock();
        m_conn.drain();
        // check throws, so no partial block is returned after an error. The rows from the failed
        // fetch are already dropped.
        m_conn.check(r, m_sql);
    }
    return int(m_block.size());
}

QString RowStream::columnName(int column) const
{
    // Out of range gives an empty name, and columnType gives 0.
    return column >= 0 && column < m_cols ? QString::fromUtf8(PQfname(m_first, column)) : QString();
}

unsigned RowStream::columnType(int column) const { return column >= 0 && column < m_cols ? PQftype(m_first, column) : 0; }

int RowStream::columnSize(int column) const { return DbResult::columnSizeOf(m_first, column); }

const char* RowStream::text(int row, int column) const
{
    // row indexes the current block. Each entry holds its row at index 0. A SQL NULL gives
    // nullptr, not an empty text.
    PGresult* r = m_block[size_t(row)];
    return PQgetisnull(r, 0, column) ? nullptr : PQgetvalue(r, 0, column);
}

int RowStream::textLength(int row, int column) const { return PQgetlength(m_block[size_t(row)], 0, column); }

QVariant RowStream::value(int row, int column) const
{
    const char* t = text(row, column);
    // Decoded by the column's type through DbResult::fromText. A null cell is an invalid QVariant.
    return t ? DbResult::fromText(PQftype(m_first, column), t, textLength(row, column)) : QVariant();
}

void Connection::drain()
{
    // Reads results until libpq has none left, which it needs before it takes another query.
    while (PGresult* r = PQgetResult(m_pg))
        PQclear(r);
}

void Connection::stream(const QString& sql, const QVariantList* pos, const QVariantMap* named,
                        const std::function<void(RowStream&)>& read)
{
    Bound b = bind(sql, pos, named);
    sendPendingBegin();
    const bool idle = PQtransactionStatus(m_pg) == PQTRANS_IDLE;
    auto send = [&] {
        const Statement* st = b.st.get();
        const int sent = !st ? PQsendQueryParams(m_pg, b.text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
                         : st->name.isEmpty()
                             ? PQsendQueryParams(m_pg, st->text.constData(), st->count, nullptr, b.values.data(),
                                                 nullptr, nullptr, 0)
                             : PQsendQueryPrepared(m_pg, st->name.constData(), st->count, b.values.data(), nullptr,
                                                   nullptr, 0);
        if (!sent)
            check(nullptr, sql);
        // Single-row mode must be set right after the send and before the first PQgetResult.
        PQsetSingleRowMode(m_pg);
        return PQgetResult(m_pg);
    };
    PGresult* first = send();
    const auto failed = [](const PGresult* r) {
        const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        return s != PGRES_SINGLE_TUPLE && s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK && s != PGRES_EMPTY_QUERY;
    };
    // The remaining results are drained before any retry, so the second send finds the connection
    // free.
    if (failed(first)) {
        drain();
        if (replanAfter(b, first, idle)) {
            PQclear(first);
            first = send();
        }
    }
    if (failed(first)) {
        drain();
        check(first, sql);
    }
    // From here until the rows are consumed, refuseWhileStreaming blocks other statements on this
    // connection.
    m_streaming = true;
    try {
        RowStream rows(*this, sql, first);
        read(rows);
        // Rows the reader left: the connection takes no other query before
        // the statement is done.
        while (rows.fetch(64) > 0) {
        }
    } catch (...) {
        // The flag is cleared and the connection drained before rethrowing, so a reader that
        // throws leaves the connection usable if it is still up.
        m_streaming = false;
        if (m_pg && PQstatus(m_pg) == CONNECTION_OK)
            drain();
        throw;
    }
    m_streaming = false;
}

void Connection::stream(const QString& sql, const QVariantList& params, const std::function<void(RowStream&)>& read)
{
    stream(sql, &params, nullptr, read);
}

void Connection::stream(const QString& sql, const QVariantMap& named, const std::function<void(RowStream&)>& read)
{
    stream(sql, nullptr, &named, read);
}

DbResult Connection::select(const QString& sql, const QVariantList& params) { return run(sql, &params, nullptr); }

DbResult Connection::select(const QString& sql, const QVariantMap& named) { return run(sql, nullptr, &named); }

int Connection::exec(const QString& sql, const QVariantList& params)
{
    return run(sql, &params, nullptr).numRowsAffected();
}

int Connection::exec(const QString& sql, const QVariantMap& named)
{
    return run(sql, nullptr, &named).numRowsAffected();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    DbResult q = select(sql, params);
    // The first column of the first row, or an invalid QVariant when there is no row.
    return q.next() ? q.value(0) : QVariant();
}

DbResult Connection::command(const QString& sql)
{
    if (!m_pg)
        throw DbError(QStringLiteral("connection not open"), QStringLiteral("08003"), sql);
    refuseWhileStreaming(sql);
    sendPendingBegin();
    // PQexec sends the text as one simple query, so it may hold several statements separated by
    // semicolons, and takes no parameters.
    return check(PQexec(m_pg, statementText(sql).constData()), sql);
}

void Connection::execScript(const QString& script)
{
    // Statements are forgotten only after the script succeeds. If command throws, they stay
    // prepared.
    command(script);
    // A script may change tables under kept statements.
    forgetStatements(true);
}

QStringList Connection::describe(const QString& sql)
{
    if (!m_pg)
        throw DbError(QStringLiteral("connection not open"), QStringLiteral("08003"), sql);
    refuseWhileStreaming(sql);
    sendPendingBegin();
    const QByteArray text = statementText(sql);
    // Prepares under the unnamed statement, which the next unnamed use replaces, and describes it.
    // The columns come back without the statement being run.
    check(PQprepare(m_pg, "", text.constData(), 0, nullptr), sql);
    return check(PQdescribePrepared(m_pg, ""), sql).columnNames();
}

void Connection::begin()
{
    // The outermost begin sends nothing. BEGIN goes with the first statement that follows, or
    // never, if the transaction ends with nothing sent.
    if (m_depth == 0) {
        if (!m_pg)
            throw DbError(QStringLiteral("connection not open"), QStringLiteral("08003"), QStringLiteral("BEGIN"));
        // Sent with the transaction's first statement: a round trip less.
        m_beginPending = true;
    } else {
        // Savepoints are named by depth. begin at depth 1 creates hv_sp1, and the commit or
        // rollback that brings the depth back to 1 ends it.
        command(QStringLiteral("SAVEPOINT hv_sp%1").arg(m_depth));
    }
    ++m_depth;
}

void Connection::sendWithNext(const Query& change)
{
    // Queued changes go out only ahead of the next statement or commit, which needs a transaction
    // to hold them.
    if (m_depth == 0)
        throw std::logic_error("a change sent with the next round trip needs a transaction");
    m_waiting.push_back(change);
}

void Connection::sendPendingBegin()
{
    // Queued changes take the pipeline with the pending BEGIN ahead of them, and a failure among
    // them throws here.
    if (!m_waiting.empty()) {
        selectTogether({});
        return;
    }
    if (!m_beginPending)
        return;
    m_beginPending = false;
    check(PQexec(m_pg, "BEGIN"), QStringLiteral("BEGIN"));
}

void Connection::commit()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    // A transaction in which nothing was sent, no BEGIN and no queued change, ends without any
    // round trip.
    if (m_depth == 0 && m_waiting.empty() && std::exchange(m_beginPending, false))
        return; // nothing was sent
    // COMMIT of a transaction whose error was swallowed rolls back and still
    // reports success: refuse it.
    if (transactionFailed()) {
        const QString aborted = QStringLiteral("current transaction is aborted, the work was rolled back");
        if (m_depth == 0)
            command(QStringLiteral("ROLLBACK"));
        else
            command(QStringLiteral("ROLLBACK TO SAVEPOINT hv_sp%1; RELEASE SAVEPOINT hv_sp%1").arg(m_depth));
        throw DbError(aborted, QStringLiteral("25P02"));
    }
    if (m_depth == 0)
        command(QStringLiteral("COMMIT"));
    else
        command(QStringLiteral("RELEASE SAVEPOINT hv_sp%1").arg(m_depth));
}

void Connection::rollback()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    // Leaving the outermost level drops queued changes that were never sent.
    if (m_depth == 0)
        m_waiting.clear();
    if (m_depth == 0 && std::exchange(m_beginPending, false))
        return; // nothing was sent
    if (m_depth == 0)
        command(QStringLiteral("ROLLBACK"));
    else
        command(QStringLiteral("ROLLBACK TO SAVEPOINT hv_sp%1; RELEASE SAVEPOINT hv_sp%1").arg(m_depth));
}

// True only while the server reports the open transaction in an error state.
bool Connection::transactionFailed() const { return m_pg && PQtransactionStatus(m_pg) == PQTRANS_INERROR; }

int Connection::backendPid()
{
    if (!isOpen())
        throw DbError(QStringLiteral("connection not open"), QStringLiteral("08003"));
    return PQbackendPID(m_pg);
}

void RetryOnConflict(Connection& c, const std::function<void()>& Work)
{
    // Up to 5 tries. Before try n+1 the wait is 10·n ms plus a random part below 20·n ms: 10–29 ms
    // after the first, 20–59 ms after the second.
    constexpr int kTries = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            Work();
            return;
        } catch (const DbError& e) {
            // Only errors that DbError::conflict() accepts are retried, and only outside a
            // transaction, since a retry there would not redo the statements already undone with
            // it.
            if (!e.conflict() || c.inTransaction() || attempt == kTries)
                throw;
        }
        // Apart, so the sessions that met do not meet again at once.
        QThread::msleep(ulong(10 * attempt + QRandomGenerator::global()->bounded(20 * attempt)));
    }
}

// begin() runs here, so the transaction is open, or its BEGIN pending, from construction on.
Transaction::Transaction(Connection& c) : m_conn(c) { m_conn.begin(); }

// A transaction neither committed nor given to commitWith is rolled back when it goes out of
// scope.
Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_conn.rollback();
    } catch (const DbError&) {
        // The session is gone; the server has rolled back already.
    }
}

void Transaction::commit()
{
    // Set before commit, so a commit that throws is not rolled back a second time by the
    // destructor.
    m_done = true;
    m_conn.commit();
}

std::vector<DbResult> Transaction::commitWith(const std::vector<Connection::Query>& last,
                                             const std::vector<Connection::Query>& after, std::vector<DbResult>* read)
{
    std::vector<DbResult> r = m_conn.selectTogetherAndCommit(last, after, read);
    // Set only after the call returns. If it throws, the destructor still rolls back.
    m_done = true;
    return r;
}
