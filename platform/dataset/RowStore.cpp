#include "platform/dataset/RowStore.h"
#include "platform/db/DbResult.h"
#include <QDateTime>
#include <charconv>
#include <QHash>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

// Dates and date-times become wall-clock milliseconds: julian day × msPerDay + milliseconds since
// midnight.
constexpr qint64 msPerDay = 86400000;
// Texts are written at the end of their column's buffer; the buffer is
// rewritten once at least this many characters (and half of it) are unused.
constexpr size_t compactAfter = 1 << 20;

// Gives room back only when the spare exceeds an eighth of the size. With size 800, a capacity of
// 950 shrinks (150 > 100) and 900 stays.
template <class V>
void shrink(V& v)
{
    if (v.capacity() - v.size() > v.size() / 8)
        v.shrink_to_fit();
}

// A number as the server writes it. Up to 15 digits with a point and
// no exponent ("1234.5000") is exact as an integer over a power of ten, and
// one division rounds it as reading the text would; the rest goes through
// from_chars.
bool readDecimal(const char* p, const char* end, double& out)
{
    // Powers of ten up to 1e15 are exact doubles. decimals never exceeds count, and the fast path
    // keeps count ≤ 15, so the index stays in range.
    static constexpr double tens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* q = p < end && (*p == '-' || *p == '+') ? p + 1 : p;
    qint64 digits = 0;
    int count = 0, decimals = -1;
    for (const char* c = q; c < end; ++c) {
        if (*c >= '0' && *c <= '9') {
            digits = digits * 10 + (*c - '0');
            ++count;
            if (decimals >= 0)
                ++decimals;
        } else if (*c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            count = 99; // an exponent, NaN, Infinity
            break;
        }
    }
    // Falls back to from_chars on no digits at all ("", "-", "."), more than 15 digits, or any
    // other character. A leading "+" is skipped because from_chars does not accept it.
    if (count == 0 || count > 15)
        return std::from_chars(p < end && *p == '+' ? p + 1 : p, end, out).ec == std::errc();
    // Example: "-1234.5000" gives digits 12345000 and decimals 4, so 12345000 / 1e4 = 1234.5,
    // which is then negated. "12." has decimals 0 and divides by 1.
    out = double(digits) / tens[std::max(decimals, 0)];
    if (*p == '-')
        out = -out;
    return true;
}

// Dates are kept as their julian day where it fits.
bool julianDay(const QDate& d, qint32* out)
{
    // An invalid date, or a julian day outside qint32, is rejected. For a column this means "not
    // storable as Date", not "null".
    const qint64 jd = d.toJulianDay();
    if (!d.isValid() || jd < std::numeric_limits<qint32>::min() || jd > std::numeric_limits<qint32>::max())
        return false;
    *out = qint32(jd);
    return true;
}

} // namespace

// Maps each field type to the array its values live in. Unknown, and any type not listed, becomes
// Variant.
RowStore::Kind RowStore::kindFor(FieldType t)
{
    switch (t) {
    case FieldType::String:
    case FieldType::Memo:
        return Kind::Text;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
        return Kind::Int32;
    case FieldType::LargeInt:
        return Kind::Int64;
    case FieldType::Boolean:
        return Kind::Bool;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return Kind::Double;
    case FieldType::Date:
        return Kind::Date;
    case FieldType::Time:
        return Kind::Time;
    case FieldType::DateTime:
        return Kind::DateTime;
    case FieldType::Bytes:
    case FieldType::Blob:
        return Kind::Bytes;
    case FieldType::Unknown:
        break;
    }
    return Kind::Variant;
}

// Throws away all columns and rows. clear() then gives each new column the kind of its type.
void RowStore::setTypes(const std::vector<FieldType>& types)
{
    m_cols.clear();
    m_cols.resize(types.size());
    for (size_t i = 0; i < types.size(); ++i)
        m_cols[i].type = types[i];
    clear();
}

// Resets each column's kind from its type, which undoes any switch holdVariants made to Variant.
// The arrays are emptied but keep their room.
void RowStore::clear()
{
    for (Column& col : m_cols) {
        col.kind = kindFor(col.type);
        col.nulls.clear();
        col.i32.clear();
        col.i64.clear();
        col.f64.clear();
        col.refs.clear();
        col.chars.clear();
        col.garbage = 0;
        col.bytes.clear();
        col.vars.clear();
        forgetRanks(col);
    }
    m_free.clear();
    m_freeBits.clear();
    m_size = 0;
    m_ready = 0;
}

// Only the array that the column's kind uses is sized. The arrays of other kinds stay empty.
void RowStore::sizeValues(Column& col, size_t size, bool roomOnly)
{
    auto apply = [&](auto& values) {
        if (roomOnly)
            values.reserve(size);
        else
            values.resize(size);
    };
    switch (col.kind) {
    case Kind::Int32:
    case Kind::Bool:
    case Kind::Date:
    case Kind::Time:
        return apply(col.i32);
    case Kind::Int64:
    case Kind::DateTime:
        return apply(col.i64);
    case Kind::Double:
        return apply(col.f64);
    case Kind::Text:
        return apply(col.refs);
    case Kind::Bytes:
        return apply(col.bytes);
    case Kind::Variant:
        return apply(col.vars);
    }
}

void RowStore::reserve(size_t count)
{
    // Counts the slots already made ready, so the room covers every slot allocate can hand out
    // plus count more.
    const size_t total = size_t(m_size) + m_ready + count;
    m_freeBits.reserve((total + 63) / 64);
    for (Column& col : m_cols) {
        col.nulls.reserve((total + 63) / 64);
        sizeValues(col, total, true);
    }
}

void RowStore::makeReady(size_t count)
{
    const size_t total = size_t(m_size) + m_ready + count;
    // Slot numbers must stay below NoSlot.
    if (total >= NoSlot)
        throw DataSetError(QStringLiteral("Too many rows in one dataset"));
    // One 64-bit word per 64 slots. For example, 65 slots need 2 words.
    const size_t words = (total + 63) / 64;
    // New words are 0: a slot not yet handed out is not free.
    m_freeBits.resize(words, 0);
    for (Column& col : m_cols) {
        // New cells are null (the bits past the last slot are always set).
        col.nulls.resize(words, ~quint64(0));
        sizeValues(col, total, false);
    }
    m_ready += Slot(count);
}

// Trims every array to the slots in use. The text buffer is only shrunk, since its length does not
// follow the slot count.
void RowStore::squeeze()
{
    // Slots made ready and not taken go too.
    const size_t words = (size_t(m_size) + 63) / 64;
    auto fit = [&](auto& v, size_t size) {
        if (v.size() > size)
            v.resize(size);
        shrink(v);
    };
    fit(m_freeBits, words);
    for (Column& col : m_cols) {
        fit(col.nulls, words);
        fit(col.i32, m_size);
        fit(col.i64, m_size);
        fit(col.f64, m_size);
        fit(col.refs, m_size);
        shrink(col.chars);
        fit(col.bytes, m_size);
        fit(col.vars, m_size);
    }
    m_ready = 0;
}

RowStore::Slot RowStore::allocate()
{
    // Released slots are reused last-in first-out. Their cells are already null from release, and
    // the slot's free bit is cleared.
    if (!m_free.empty()) {
        const Slot s = m_free.back();
        m_free.pop_back();
        m_freeBits[s >> 6] &= ~(quint64(1) << (s & 63));
        return s;
    }
    // A few rows are made at a time, so that filling them finds them in the cache.
    if (m_ready == 0)
        makeReady(64);
    // Ready slots follow m_size in order, so the next one is always m_size, already sized and
    // null.
    --m_ready;
    return m_size++;
}

// Makes the cell null. A text's characters stay in the buffer and are counted as garbage. Bytes
// and variants are dropped at once. Numbers stay in place, hidden by the null bit.
void RowStore::resetCell(Column& col, Slot s)
{
    switch (col.kind) {
    case Kind::Text:
        if (!col.isNull(s))
            col.garbage += col.refs[s].size;
        col.refs[s] = {};
        break;
    case Kind::Bytes:
        col.bytes[s] = QByteArray();
        break;
    case Kind::Variant:
        col.vars[s] = QVariant();
        break;
    default:
        break;
    }
    col.markNull(s, true);
}

void RowStore::release(Slot s)
{
    for (Column& col : m_cols)
        resetCell(col, s);
    m_free.push_back(s);
    // The free bit lets textRanks skip released slots.
    m_freeBits[s >> 6] |= quint64(1) << (s & 63);
}

// Both slots are in this store. Each column of row from overwrites the same column of row to,
// nulls included.
void RowStore::copyRow(Slot from, Slot to)
{
    for (Column& col : m_cols) {
        if (col.isNull(from)) {
            resetCell(col, to);
            continue;
        }
        if (copyNumber(col, from, col, to))
            continue;
        switch (col.kind) {
        case Kind::Text: {
            // Characters once appended are never written over: the copy
            // names the same ones (a compaction gives each its own again).
            if (!col.isNull(to))
                col.garbage += col.refs[to].size;
            // Only the reference is copied. The characters are shared until compactText gives each
            // cell its own.
            col.refs[to] = col.refs[from];
            if (col.ranked) {
                // The same text: the same place in the order.
                if (col.ranks.size() <= to)
                    col.ranks.resize(m_size);
                col.ranks[to] = col.ranks[from];
            }
            break;
        }
        case Kind::Bytes:
            col.bytes[to] = col.bytes[from];
            break;
        case Kind::Variant:
            col.vars[to] = col.vars[from];
            break;
        default:
            break;
        }
        col.markNull(to, false);
    }
}

// Both columns must be of the same kind: copyRow uses one column, and copyCell compares the kinds.
// Returns false, writing nothing, for text, bytes and variant kinds.
bool RowStore::copyNumber(const Column& from, Slot s, Column& to, Slot t)
{
    switch (from.kind) {
    case Kind::Int32:
    case Kind::Bool:
    case Kind::Date:
    case Kind::Time:
        to.i32[t] = from.i32[s];
        break;
    case Kind::Int64:
    case Kind::DateTime:
        to.i64[t] = from.i64[s];
        break;
    case Kind::Double:
        to.f64[t] = from.f64[s];
        break;
    default:
        return false;
    }
    to.markNull(t, false);
    return true;
}

// The caller marks the cell non-null afterwards. Unless keepRanks is set, the cached order of the
// column is dropped, since the new text may rank anywhere.
void RowStore::putText(Column& col, Slot s, QStringView t, bool keepRanks)
{
    if (!keepRanks)
        forgetRanks(col);
    if (!col.isNull(s))
        col.garbage += col.refs[s].size;
    // The old reference is cleared before any compaction, so the old characters are not carried
    // into the new buffer.
    col.refs[s] = {};
    // Compacts only when both limits hold. For example, 1,200,000 garbage characters in a buffer
    // of 2,000,000 compact, but the same garbage in 3,000,000 does not.
    if (col.garbage >= compactAfter && col.garbage * 2 >= size_t(col.chars.size()))
        compactText(col);
    // An empty text keeps the reference {0, 0}. Once the caller marks the cell, it reads back as
    // an empty string, not as null.
    if (t.isEmpty())
        return;
    const size_t at = size_t(col.chars.size());
    // Offsets and lengths are 32-bit, so a column's buffer cannot exceed quint32 characters.
    if (at + size_t(t.size()) > std::numeric_limits<quint32>::max())
        throw DataSetError(QStringLiteral("Too much text in one column of a dataset"));
    col.chars.append(t.utf16(), size_t(t.size()));
    col.refs[s] = {quint32(at), quint32(t.size())};
}

// Copies each live text, in slot order, into a new buffer and repoints its reference. Null cells,
// released slots and empty texts are skipped.
void RowStore::compactText(Column& col)
{
    PlainArray<char16_t> kept;
    // Shared characters count as garbage once per cell that let go of them.
    kept.reserve(col.chars.size() - std::min(col.garbage, size_t(col.chars.size())));
    for (Slot s = 0; s < m_size; ++s) {
        TextRef& r = col.refs[s];
        if (col.isNull(s) || r.size == 0)
            continue;
        const size_t at = kept.size();
        kept.append(col.chars.constData() + r.at, r.size);
        r.at = quint32(at);
    }
    col.chars = std::move(kept);
    col.garbage = 0;
}

// Takes a value only when its QVariant type is exactly the column's type, with no conversion. For
// example, a qlonglong for an Int32 column, an invalid time, or a UTC date-time for a DateTime
// column all return false. A Variant column takes anything.
bool RowStore::store(Column& col, Slot s, const QVariant& v)
{
    const int type = v.typeId();
    switch (col.kind) {
    case Kind::Int32:
        if (type != QMetaType::Int)
            return false;
        col.i32[s] = *static_cast<const int*>(v.constData());
        break;
    case Kind::Int64:
        if (type != QMetaType::LongLong)
            return false;
        col.i64[s] = *static_cast<const qlonglong*>(v.constData());
        break;
    case Kind::Bool:
        if (type != QMetaType::Bool)
            return false;
        col.i32[s] = *static_cast<const bool*>(v.constData()) ? 1 : 0;
        break;
    case Kind::Double:
        if (type != QMetaType::Double)
            return false;
        col.f64[s] = *static_cast<const double*>(v.constData());
        break;
    case Kind::Date:
        if (type != QMetaType::QDate || !julianDay(*static_cast<const QDate*>(v.constData()), &col.i32[s]))
            return false;
        break;
    case Kind::Time: {
        if (type != QMetaType::QTime)
            return false;
        const QTime t = *static_cast<const QTime*>(v.constData());
        if (!t.isValid())
            return false;
        col.i32[s] = t.msecsSinceStartOfDay();
        break;
    }
    case Kind::DateTime: {
        if (type != QMetaType::QDateTime)
            return false;
        // Only local times keep their meaning as wall-clock numbers.
        const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
        qint64 key = 0;
        if (dt.timeSpec() != Qt::LocalTime || !dateTimeKey(v, &key))
            return false;
        col.i64[s] = key;
        break;
    }
    case Kind::Text:
        if (type != QMetaType::QString)
            return false;
        putText(col, s, *static_cast<const QString*>(v.constData()));
        break;
    case Kind::Bytes:
        if (type != QMetaType::QByteArray)
            return false;
        col.bytes[s] = *static_cast<const QByteArray*>(v.constData());
        break;
    case Kind::Variant:
        col.vars[s] = v;
        break;
    }
    col.markNull(s, false);
    return true;
}

// Converts a column in place to hold QVariants. Each stored value is read back into a variant, and
// the typed arrays are freed. The column stays this way until clear().
void RowStore::holdVariants(Column& col)
{
    // The slots made ready and not yet taken too: allocate hands them out.
    std::vector<QVariant> vars(size_t(m_size) + m_ready);
    for (Slot s = 0; s < m_size; ++s)
        if (!col.isNull(s))
            vars[s] = read(col, s);
    col.i32 = {};
    col.i64 = {};
    col.f64 = {};
    col.refs = {};
    col.chars = {};
    col.garbage = 0;
    col.bytes = {};
    forgetRanks(col);
    col.vars.swap(vars);
    col.kind = Kind::Variant;
}

// Copies column c of slot s in other into column tc of slot to here. Returns false, writing
// nothing, when the kinds differ or the kind is bytes or variant.
bool RowStore::copyCell(const RowStore& other, Slot s, int c, Slot to, int tc)
{
    const Column& from = other.m_cols[size_t(c)];
    Column& col = m_cols[size_t(tc)];
    if (from.kind != col.kind)
        return false;
    if (from.isNull(s)) {
        resetCell(col, to);
        return true;
    }
    if (copyNumber(from, s, col, to))
        return true;
    if (from.kind != Kind::Text)
        return false;
    // From this store the text goes through a QString: the buffer may move while it grows.
    if (&other == this)
        putText(col, to, other.text(s, c).toString());
    else
        putText(col, to, other.text(s, c));
    // putText does not mark the cell itself, so it is marked here.
    col.markNull(to, false);
    return true;
}

void RowStore::setValue(Slot s, int c, const QVariant& v)
{
    Column& col = m_cols[size_t(c)];
    // An invalid or null QVariant makes the cell null.
    if (!v.isValid() || v.isNull()) {
        resetCell(col, s);
        return;
    }
    if (store(col, s, v))
        return;
    // After this conversion store always succeeds, since a Variant column takes any value.
    holdVariants(col);
    store(col, s, v);
}

// texts[k] is the server's text for slot cells[k]; a null pointer leaves that cell as it is.
// refused collects the indexes k, not the slots, of texts that could not be read. When the form
// does not fit the column's kind, every non-null text is refused.
void RowStore::setFromTexts(int c, TextForm form, const Slot* cells, const char* const* texts, int count,
                            std::vector<int>& refused, TextsApart* apart)
{
    Column& col = m_cols[size_t(c)];
    // Runs read(slot, text, its end) on each text; a cell read is no longer null.
    auto each = [&](auto&& read) {
        for (int k = 0; k < count; ++k) {
            const char* p = texts[k];
            if (!p)
                continue;
            // A cell is marked non-null only when its text was read.
            if (read(cells[k], p, p + std::strlen(p)))
                col.markNull(cells[k], false);
            else
                refused.push_back(k);
        }
    };
    switch (form) {
    case TextForm::Integer:
        if (col.kind == Kind::Int32)
            return each([&](Slot s, const char* p, const char* e) { return std::from_chars(p, e, col.i32[s]).ec == std::errc(); });
        if (col.kind == Kind::Int64)
            return each([&](Slot s, const char* p, const char* e) { return std::from_chars(p, e, col.i64[s]).ec == std::errc(); });
        break;
    case TextForm::Real:
        if (col.kind == Kind::Double)
            return each([&](Slot s, const char* p, const char* e) { return readDecimal(p, e, col.f64[s]); });
        break;
    case TextForm::Flag:
        if (col.kind == Kind::Bool)
            return each([&](Slot s, const char* p, const char*) { return (col.i32[s] = *p == 't'), true; });
        break;
    case TextForm::Date:
        if (col.kind == Kind::Date)
            return each([&](Slot s, const char* p, const char* e) { return julianDay(DbResult::dateFromText(p, e), &col.i32[s]); });
        break;
    case TextForm::Time:
        if (col.kind == Kind::Time)
            return each([&](Slot s, const char* p, const char* e) {
                const QTime t = DbResult::timeFromText(p, e);
                col.i32[s] = t.msecsSinceStartOfDay();
                return t.isValid();
            });
        break;
    case TextForm::Timestamp:
        // Kept as the wall clock reads: no time zone is looked up.
        if (col.kind == Kind::DateTime)
            return each([&](Slot s, const char* p, const char* e) {
                const QDate d = DbResult::dateFromText(p, e);
                QTime t(0, 0);
                if (d.isValid() && p < e)
                    t = DbResult::timeFromText(++p, e);
                // Example: midnight of julian day 2 plus 1 second gives 2 × 86400000 + 1000 =
                // 172801000. The text is refused unless both the date and the time are valid.
                col.i64[s] = d.toJulianDay() * msPerDay + t.msecsSinceStartOfDay();
                return d.isValid() && t.isValid();
            });
        break;
    case TextForm::Text:
        if (col.kind == Kind::Text)
            return putUtf8(col, cells, texts, count, apart);
        break;
    case TextForm::Other:
        break;
    }
    for (int k = 0; k < count; ++k)
        if (texts[k])
            refused.push_back(k);
}

// Without apart, the texts go into the column's own buffer, and the old texts are counted as
// garbage. With apart, they go into the caller's buffer and decoder for that column. References
// then hold offsets into that buffer until merge() shifts them.
void RowStore::putUtf8(Column& col, const Slot* cells, const char* const* texts, int count, TextsApart* apart)
{
    if (!apart) // threads reading apart leave it to merge()
        forgetRanks(col);
    PlainArray<char16_t>& chars = apart ? apart->chars[size_t(&col - m_cols.data())] : col.chars;
    QStringDecoder& utf8 = apart ? apart->utf8 : m_texts.utf8;
    // Room for all of them at once: no text has more characters than bytes.
    std::vector<int> lengths(size_t(count), -1);
    // UTF-8 never gives more UTF-16 units than bytes. For example, "é" is 2 bytes and 1 unit, and
    // a 4-byte character is 2 units.
    size_t bytes = 0;
    for (int k = 0; k < count; ++k)
        if (texts[k]) {
            lengths[size_t(k)] = int(std::strlen(texts[k]));
            bytes += size_t(lengths[size_t(k)]);
            if (!apart && !col.isNull(cells[k]))
                col.garbage += col.refs[cells[k]].size;
        }
    size_t at = size_t(chars.size());
    if (at + bytes > std::numeric_limits<quint32>::max())
        throw DataSetError(QStringLiteral("Too much text in one column of a dataset"));
    chars.resize(at + bytes); // the new room is not filled
    // No resize happens inside the loop, so base stays valid throughout.
    char16_t* const base = chars.data();
    for (int k = 0; k < count; ++k) {
        const int length = lengths[size_t(k)];
        if (length < 0)
            continue;
        const char* p = texts[k];
        char16_t* out = base + at;
        // Plain ASCII widens as it is; the rest goes through the decoder.
        int ascii = 0;
        while (ascii < length && uchar(p[ascii]) < 0x80)
            ++ascii;
        size_t size = size_t(length);
        if (ascii == length)
            std::copy(p, p + length, out);
        else
            size = size_t(utf8.appendToBuffer(reinterpret_cast<QChar*>(out), QByteArrayView(p, length))
                          - reinterpret_cast<QChar*>(out));
        col.refs[cells[k]] = {quint32(at), quint32(size)};
        col.markNull(cells[k], false);
        at += size;
    }
    // Gives back the part of the room that the decoded texts did not use.
    chars.resize(at);
}

// Appends the buffer of each part, in order, to the column's buffer. Each part's references within
// slots first to last are shifted by where its buffer landed. For example, a part landing at 5000
// turns offset 12 into 5012. The parts' buffers are then freed.
void RowStore::merge(const std::vector<Apart>& parts)
{
    for (size_t c = 0; c < m_cols.size(); ++c) {
        Column& col = m_cols[c];
        if (col.kind != Kind::Text)
            continue;
        forgetRanks(col);
        size_t total = size_t(col.chars.size());
        for (const Apart& p : parts)
            total += size_t(p.texts->chars[c].size());
        if (total > std::numeric_limits<quint32>::max())
            throw DataSetError(QStringLiteral("Too much text in one column of a dataset"));
        col.chars.reserve(total);
        for (const Apart& p : parts) {
            const quint32 base = quint32(col.chars.size());
            col.chars.append(p.texts->chars[c].constData(), p.texts->chars[c].size());
            p.texts->chars[c] = {};
            for (Slot s = p.first; s < p.last; ++s)
                if (!col.isNull(s))
                    col.refs[s].at += base;
        }
    }
}

// Does not look at the null bit; value() does that.
QVariant RowStore::read(const Column& col, Slot s) const
{
    switch (col.kind) {
    case Kind::Int32:
        return QVariant(int(col.i32[s]));
    case Kind::Int64:
        return QVariant(qlonglong(col.i64[s]));
    case Kind::Bool:
        return QVariant(col.i32[s] != 0);
    case Kind::Double:
        return QVariant(col.f64[s]);
    case Kind::Date:
        return QVariant(QDate::fromJulianDay(col.i32[s]));
    case Kind::Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(col.i32[s]));
    case Kind::DateTime: {
        const qint64 key = col.i64[s];
        // Rounds the day down, also for keys before day 0. For example, key -1 gives day -1 and
        // 86399999 ms.
        const qint64 day = key >= 0 ? key / msPerDay : -((-key + msPerDay - 1) / msPerDay);
        return QVariant(QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(key - day * msPerDay))));
    }
    case Kind::Text: {
        // An empty text stays apart from null: a non-null empty string.
        static const QChar empty;
        const TextRef r = col.refs[s];
        return QVariant(r.size ? QString(reinterpret_cast<const QChar*>(col.chars.constData() + r.at), r.size)
                               : QString(&empty, 0));
    }
    case Kind::Bytes:
        return QVariant(col.bytes[s]);
    case Kind::Variant:
        return col.vars[s];
    }
    return {};
}

QVariant RowStore::value(Slot s, int c) const
{
    const Column& col = m_cols[size_t(c)];
    return col.isNull(s) ? QVariant() : read(col, s);
}

double RowStore::toDouble(Slot s, int c) const
{
    const Column& col = m_cols[size_t(c)];
    if (col.isNull(s))
        return 0;
    switch (col.kind) {
    case Kind::Int32:
    case Kind::Bool:
        return col.i32[s];
    case Kind::Int64:
        return double(col.i64[s]);
    case Kind::Double:
        return col.f64[s];
    case Kind::Text:
        return text(s, c).toDouble();
    default:
        return read(col, s).toDouble();
    }
}

// Does not look at the null bit. A null cell holds the reference {0, 0} and so reads as empty.
QStringView RowStore::text(Slot s, int c) const
{
    const Column& col = m_cols[size_t(c)];
    const TextRef r = col.refs[s];
    return r.size ? QStringView(col.chars.constData() + r.at, r.size) : QStringView(u"");
}

// Maps a double to an integer that orders like the double. Positive bit patterns already increase
// with the value. For negatives, flipping the lower 63 bits reverses their order, so -2.0 gets a
// smaller key than -1.0, and both stay below every positive key.
qint64 RowStore::doubleKey(double d)
{
    if (d == 0)
        d = 0; // -0 sorts with 0
    qint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits >= 0 ? bits : bits ^ std::numeric_limits<qint64>::max();
}

// A QDate becomes its midnight key. A QDateTime in any other time spec is first converted to local
// time, so the key is what a local clock reads. Any other type returns false.
bool RowStore::dateTimeKey(const QVariant& v, qint64* key)
{
    if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        if (!d.isValid())
            return false;
        *key = d.toJulianDay() * msPerDay;
        return true;
    }
    if (v.typeId() != QMetaType::QDateTime)
        return false;
    QDateTime dt = v.toDateTime();
    if (!dt.isValid())
        return false;
    if (dt.timeSpec() != Qt::LocalTime)
        dt = dt.toLocalTime();
    *key = dt.date().toJulianDay() * msPerDay + dt.time().msecsSinceStartOfDay();
    return true;
}

// Returns integer keys that order like the values. A Date is scaled to milliseconds so that it
// compares with DateTime keys. Text, bytes and variant kinds return false. The null bit is not
// looked at.
bool RowStore::orderKey(Slot s, int c, qint64* key) const
{
    const Column& col = m_cols[size_t(c)];
    switch (col.kind) {
    case Kind::Int32:
    case Kind::Bool:
    case Kind::Time:
        *key = col.i32[s];
        return true;
    case Kind::Date:
        *key = qint64(col.i32[s]) * msPerDay;
        return true;
    case Kind::Int64:
    case Kind::DateTime:
        *key = col.i64[s];
        return true;
    case Kind::Double:
        *key = doubleKey(col.f64[s]);
        return true;
    default:
        return false;
    }
}

// The ranks are cached until forgetRanks. Texts that the collator judges equal share a rank, and
// ranks run densely from 0. Null cells and released slots are left at rank 0.
const std::vector<qint32>& RowStore::textRanks(int c, const QCollator& coll) const
{
    const Column& col = m_cols[size_t(c)];
    if (col.ranked)
        return col.ranks;
    // Each distinct text gets its collation key once; the keys are sorted
    // and each text takes its place among them.
    QHash<QStringView, qint32> ids;
    std::vector<QStringView> distinct;
    std::vector<qint32> idOf(m_size, -1);
    for (Slot s = 0; s < m_size; ++s) {
        // The keys in ids are views into the column's buffer. They stay valid because nothing
        // writes the buffer during this call.
        if (col.isNull(s) || ((m_freeBits[s >> 6] >> (s & 63)) & 1))
            continue;
        const QStringView t = text(s, c);
        auto it = ids.constFind(t);
        if (it == ids.constEnd()) {
            it = ids.insert(t, qint32(distinct.size()));
            distinct.push_back(t);
        }
        idOf[s] = *it;
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(distinct.size());
    for (QStringView t : distinct)
        keys.push_back(coll.sortKey(QString::fromRawData(reinterpret_cast<const QChar*>(t.utf16()), t.size())));
    std::vector<qint32> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qint32 a, qint32 b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    std::vector<qint32> place(distinct.size());
    // A text takes the previous rank, plus one only when its key differs from the previous key.
    // For keys sorted a, b, b, c this gives 0, 1, 1, 2.
    for (size_t i = 0; i < order.size(); ++i)
        place[size_t(order[i])] = i == 0 ? 0
                                         : place[size_t(order[i - 1])]
                                               + (keys[size_t(order[i - 1])].compare(keys[size_t(order[i])]) != 0);
    col.ranks.assign(m_size, 0);
    for (Slot s = 0; s < m_size; ++s)
        if (idOf[s] >= 0)
            col.ranks[s] = place[size_t(idOf[s])];
    col.ranked = true;
    return col.ranks;
}
