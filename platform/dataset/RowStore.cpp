#include "platform/dataset/RowStore.h"
#include <QDateTime>
#include <cstring>
#include <limits>

namespace {

constexpr qint64 msPerDay = 86400000;
// Texts are written at the end of their column's buffer; the buffer is
// rewritten once at least this many characters (and half of it) are unused.
constexpr size_t compactAfter = 1 << 20;

template <class V>
void shrink(V& v)
{
    if (v.capacity() - v.size() > v.size() / 8)
        v.shrink_to_fit();
}

} // namespace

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

void RowStore::setTypes(const std::vector<FieldType>& types)
{
    m_cols.clear();
    m_cols.resize(types.size());
    for (size_t i = 0; i < types.size(); ++i)
        m_cols[i].type = types[i];
    clear();
}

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
    }
    m_free.clear();
    m_freeBits.clear();
    m_size = 0;
}

void RowStore::reserve(size_t count)
{
    m_freeBits.reserve((count + 63) / 64);
    for (Column& col : m_cols) {
        col.nulls.reserve((count + 63) / 64);
        switch (col.kind) {
        case Kind::Int32:
        case Kind::Bool:
        case Kind::Date:
        case Kind::Time:
            col.i32.reserve(count);
            break;
        case Kind::Int64:
        case Kind::DateTime:
            col.i64.reserve(count);
            break;
        case Kind::Double:
            col.f64.reserve(count);
            break;
        case Kind::Text:
            col.refs.reserve(count);
            break;
        case Kind::Bytes:
            col.bytes.reserve(count);
            break;
        case Kind::Variant:
            col.vars.reserve(count);
            break;
        }
    }
}

void RowStore::squeeze()
{
    shrink(m_freeBits);
    for (Column& col : m_cols) {
        shrink(col.nulls);
        shrink(col.i32);
        shrink(col.i64);
        shrink(col.f64);
        shrink(col.refs);
        shrink(col.chars);
        shrink(col.bytes);
        shrink(col.vars);
    }
}

void RowStore::grow(Column& col)
{
    const Slot s = m_size - 1;
    if ((s & 63) == 0)
        col.nulls.push_back(~quint64(0));
    switch (col.kind) {
    case Kind::Int32:
    case Kind::Bool:
    case Kind::Date:
    case Kind::Time:
        col.i32.push_back(0);
        break;
    case Kind::Int64:
    case Kind::DateTime:
        col.i64.push_back(0);
        break;
    case Kind::Double:
        col.f64.push_back(0);
        break;
    case Kind::Text:
        col.refs.push_back({});
        break;
    case Kind::Bytes:
        col.bytes.emplace_back();
        break;
    case Kind::Variant:
        col.vars.emplace_back();
        break;
    }
}

RowStore::Slot RowStore::allocate()
{
    if (!m_free.empty()) {
        const Slot s = m_free.back();
        m_free.pop_back();
        m_freeBits[s >> 6] &= ~(quint64(1) << (s & 63));
        return s;
    }
    if (m_size == NoSlot)
        throw DataSetError(QStringLiteral("Too many rows in one dataset"));
    const Slot s = m_size++;
    if ((s & 63) == 0)
        m_freeBits.push_back(0);
    for (Column& col : m_cols)
        grow(col);
    return s;
}

void RowStore::resetCell(Column& col, Slot s)
{
    switch (col.kind) {
    case Kind::Text:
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
    m_freeBits[s >> 6] |= quint64(1) << (s & 63);
}

void RowStore::copyRow(Slot from, Slot to)
{
    for (Column& col : m_cols) {
        if (col.isNull(from)) {
            resetCell(col, to);
            continue;
        }
        switch (col.kind) {
        case Kind::Int32:
        case Kind::Bool:
        case Kind::Date:
        case Kind::Time:
            col.i32[to] = col.i32[from];
            break;
        case Kind::Int64:
        case Kind::DateTime:
            col.i64[to] = col.i64[from];
            break;
        case Kind::Double:
            col.f64[to] = col.f64[from];
            break;
        case Kind::Text: {
            // The copy goes through a QString: the buffer may move while it grows.
            const QString t = text(from, int(&col - m_cols.data())).toString();
            putText(col, to, t);
            break;
        }
        case Kind::Bytes:
            col.bytes[to] = col.bytes[from];
            break;
        case Kind::Variant:
            col.vars[to] = col.vars[from];
            break;
        }
        col.markNull(to, false);
    }
}

void RowStore::putText(Column& col, Slot s, QStringView t)
{
    col.garbage += col.refs[s].size;
    col.refs[s] = {};
    if (col.garbage >= compactAfter && col.garbage * 2 >= col.chars.size())
        compactText(col);
    if (t.isEmpty())
        return;
    const size_t at = col.chars.size();
    if (at + size_t(t.size()) > std::numeric_limits<quint32>::max())
        throw DataSetError(QStringLiteral("Too much text in one column of a dataset"));
    col.chars.insert(col.chars.end(), t.utf16(), t.utf16() + t.size());
    col.refs[s] = {quint32(at), quint32(t.size())};
}

void RowStore::compactText(Column& col)
{
    std::vector<char16_t> kept;
    kept.reserve(col.chars.size() - col.garbage);
    for (Slot s = 0; s < m_size; ++s) {
        TextRef& r = col.refs[s];
        if (r.size == 0)
            continue;
        const size_t at = kept.size();
        kept.insert(kept.end(), col.chars.begin() + r.at, col.chars.begin() + r.at + r.size);
        r.at = quint32(at);
    }
    col.chars.swap(kept);
    col.garbage = 0;
}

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
    case Kind::Date: {
        if (type != QMetaType::QDate)
            return false;
        const QDate d = *static_cast<const QDate*>(v.constData());
        const qint64 jd = d.toJulianDay();
        if (!d.isValid() || jd < std::numeric_limits<qint32>::min() || jd > std::numeric_limits<qint32>::max())
            return false;
        col.i32[s] = qint32(jd);
        break;
    }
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

void RowStore::holdVariants(Column& col)
{
    std::vector<QVariant> vars(m_size);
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
    col.vars.swap(vars);
    col.kind = Kind::Variant;
}

void RowStore::setValue(Slot s, int c, const QVariant& v)
{
    Column& col = m_cols[size_t(c)];
    if (!v.isValid() || v.isNull()) {
        resetCell(col, s);
        return;
    }
    if (store(col, s, v))
        return;
    holdVariants(col);
    store(col, s, v);
}

void RowStore::setNull(Slot s, int c) { resetCell(m_cols[size_t(c)], s); }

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
        const qint64 day = key >= 0 ? key / msPerDay : -((-key + msPerDay - 1) / msPerDay);
        return QVariant(QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(key - day * msPerDay))));
    }
    case Kind::Text: {
        // An empty text stays apart from null: a non-null empty string.
        static const QChar empty;
        const TextRef r = col.refs[s];
        return QVariant(r.size ? QString(reinterpret_cast<const QChar*>(col.chars.data() + r.at), r.size)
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

QStringView RowStore::text(Slot s, int c) const
{
    const Column& col = m_cols[size_t(c)];
    const TextRef r = col.refs[s];
    return r.size ? QStringView(col.chars.data() + r.at, r.size) : QStringView(u"");
}

qint64 RowStore::doubleKey(double d)
{
    if (d == 0)
        d = 0; // -0 sorts with 0
    qint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits >= 0 ? bits : bits ^ std::numeric_limits<qint64>::max();
}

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
