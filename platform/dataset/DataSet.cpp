/*
 * An in-memory table of rows from a query result, with a cursor, edit states, a change log and
 * write-back to a table. Field objects describe the columns and read or write the current row
 * through the dataset. Rows keep their values in RowStore slots, and their Row records live in a
 * pool and are reused. Rows are listed in all (loaded order), view (all, filtered and sorted,
 * which the cursor indexes) and deleted (rows still to be deleted in the database). Edits go
 * through edit, insert or append, then post or cancel. applyUpdates turns the log into statements
 * and mergeChangeLog forgets it. Models hear of resets and row changes through signals unless
 * controls are disabled.
 */
#include "platform/dataset/DataSet.h"
#include <atomic>
#include "platform/db/DefaultConnection.h"
#include "platform/dataset/DisplayFormat.h"
#include "platform/dataset/FilterExpr.h"
#include "platform/dataset/RowStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"
#include <QCollator>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <numeric>
#include <optional>
#include <thread>

// The message is kept as a QString as well as the narrow text that what() returns.
DataSetError::DataSetError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

FilterError::FilterError(const QString& message, int position) : DataSetError(message), m_position(position) {}

bool IsIntegerType(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        return true;
    default:
        return false;
    }
}

// The integer types plus Float, Currency and BCD. Boolean, dates, times and text are not numeric.
bool IsNumericType(FieldType t)
{
    return IsIntegerType(t) || t == FieldType::Float || t == FieldType::Currency || t == FieldType::BCD;
}

// ---------------------------------------------------------------------------
// Field names

namespace {
// A field's name as a hash key, matching whatever its letter case: a look-up
// by name (done per cell by postings and exports) makes no lower-cased copy.
struct NameKey {
    QString name;
    // ASCII letters are folded by arithmetic and all other characters by Unicode case folding.
    // Equality and the hash both use this fold, so names equal under it also hash alike, as QHash
    // requires.
    static char16_t folded(QChar c)
    {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
        return c.toCaseFolded().unicode();
    }
    friend bool operator==(const NameKey& a, const NameKey& b) noexcept
    {
        // A different length means not equal, because the fold maps each code unit to exactly one
        // code unit.
        if (a.name.size() != b.name.size())
            return false;
        for (qsizetype i = 0; i < a.name.size(); ++i)
            if (folded(a.name[i]) != folded(b.name[i]))
                return false;
        return true;
    }
    friend size_t qHash(const NameKey& k, size_t seed = 0) noexcept
    {
        // Example: "Qty" and "QTY" fold to the same code units, so they hash alike and compare
        // equal.
        size_t h = seed ^ 0x9e3779b9u;
        for (QChar c : k.name)
            h = h * 31 + folded(c);
        return h;
    }
};
} // namespace

// ---------------------------------------------------------------------------
// Rows

// A row: where its values are, and for a changed loaded row where its
// values as loaded (or as of the last merge) are.
struct DataSet::Row {
    // slot holds the row's current values. orig holds a second slot with the values as loaded, and
    // is NoSlot until a loaded row is changed or deleted.
    RowStore::Slot slot = RowStore::NoSlot;
    RowStore::Slot orig = RowStore::NoSlot;
    // Sixteen bytes a row: the state and the bookmark share a word (ids
    // count up from 1 and never reach 2^56).
    RowStatus status : 8 = RowStatus::Unchanged;
    qint64 id : 56 = 0;

    // An unchanged or inserted row has no orig, so its current values also serve as its originals.
    RowStore::Slot original() const { return orig != RowStore::NoSlot ? orig : slot; }
};

struct DataSet::Impl {
    // Fields are held by pointer so their addresses stay fixed while the vector grows.
    // DetachedChanges and parsed filters keep Field pointers.
    std::vector<std::unique_ptr<Field>> fields;
    QHash<NameKey, int> byName; // name, any letter case -> index
    quint64 fieldsStamp = 0;    // new with each field list, unique in the process
    RowStore store;
    // A deque never moves its elements when it grows at the end, so Row pointers in all, view,
    // deleted and spare stay valid.
    std::deque<Row> pool;       // every row, live or spare
    std::vector<Row*> spare;    // rows of the pool free for reuse
    std::vector<Row*> all;      // live rows in their loaded/appended order
    std::vector<Row*> view;     // rows shown: all, filtered and sorted
    std::vector<Row*> deleted;  // deleted rows that exist in the database
    // Ids start at 1, so a bookmark of 0 can mean no row.
    qint64 nextId = 1;

    // The connection, the parameters (positional or named, chosen by useNamed) and m_sql let
    // requery run the same statement again.
    Connection* conn = nullptr;
    QVariantList params;
    QVariantMap named;
    bool useNamed = false;

    std::unique_ptr<FilterExpr> filter;
    struct SortKey {
        int field;
        bool desc;
    };
    std::vector<SortKey> sortKeys;

    // Edit in progress: the row's values before it, to restore on cancel.
    RowStore::Slot backup = RowStore::NoSlot;

    // Sums over the view, by field, kept up to date by each change's
    // difference once asked for. Compensated, so that keeping them by
    // differences gives what summing afresh gives.
    struct Sum {
        bool valid = false;
        double hi = 0, lo = 0;
        // Compensated addition: the low-order bits that hi cannot hold are gathered in lo.
        // Example: adding 1e16, then 1, then -1e16 leaves hi at 0 and lo at 1, so value() gives 1
        // where plain summing gives 0.
        void add(double x)
        {
            const double t = hi + x;
            lo += std::abs(hi) >= std::abs(x) ? (hi - t) + x : (x - t) + hi;
            hi = t;
        }
        double value() const { return hi + lo; }
    };
    // Mutable so the const sum() can compute a sum on its first request and keep it.
    mutable std::vector<Sum> sums;

    void setFields(DataSet* owner, const std::vector<FieldDef>& defs)
    {
        // Stamps count up atomically across every dataset in the process, so a stamp is never
        // reused. DetachedChanges compares stamps to tell whether the field list was replaced.
        static std::atomic<quint64> stamps{0};
        fields.clear();
        byName.clear();
        fieldsStamp = ++stamps;
        std::vector<FieldType> types;
        for (const FieldDef& def : defs) {
            const int idx = int(fields.size());
            fields.emplace_back(new Field(owner, idx, def.name, def.type, def.size));
            byName.insert(NameKey{def.name}, idx);
            types.push_back(def.type);
        }
        // The store is retyped to the new columns, and every field gets a sum that starts out not
        // computed.
        store.setTypes(types);
        sums.assign(defs.size(), {});
    }

    void clearRows()
    {
        // Clearing pool and spare together with the store ends every Row pointer. backup was a
        // slot of the cleared store, so it is reset as well.
        store.clear();
        pool.clear();
        spare.clear();
        all.clear();
        view.clear();
        deleted.clear();
        backup = RowStore::NoSlot;
        forgetSums();
    }

    // Takes the row at view position pos out of the view and the row list.
    void unlink(int pos)
    {
        Row* r = view[size_t(pos)];
        view.erase(view.begin() + pos);
        // Unfiltered and unsorted, both lists hold the rows in the same places.
        if (size_t(pos) < all.size() && all[size_t(pos)] == r)
            all.erase(all.begin() + pos);
        else
            all.erase(std::find(all.begin(), all.end(), r));
    }

    // A row of nulls.
    Row* makeRow()
    {
        // A spare record is reused first; otherwise a new one is appended to the deque without
        // moving the others. Every call takes a fresh id, even for a reused record, so an old
        // bookmark never finds a new row.
        Row* r;
        if (!spare.empty()) {
            r = spare.back();
            spare.pop_back();
        } else {
            r = &pool.emplace_back();
        }
        r->slot = store.allocate();
        r->orig = RowStore::NoSlot;
        r->status = RowStatus::Unchanged;
        r->id = nextId++;
        return r;
    }

    void destroy(Row* r)
    {
        // Frees the current and original slots and returns the record to spare. The caller must
        // already have taken the row out of all, view or deleted.
        store.release(r->slot);
        dropOriginal(r);
        spare.push_back(r);
    }

    // A changed row takes its original values back.
    void backToOriginal(Row* r)
    {
        // A row without orig (unchanged or inserted) already holds its original values.
        if (r->orig == RowStore::NoSlot)
            return;
        store.release(r->slot);
        // The original slot becomes the current one and orig turns NoSlot, so the row reads as
        // unchanged again.
        r->slot = std::exchange(r->orig, RowStore::NoSlot);
    }

    QVector<QVariant> values(RowStore::Slot slot) const
    {
        QVector<QVariant> out(qsizetype(fields.size()));
        for (int c = 0; c < int(fields.size()); ++c)
            out[c] = store.value(slot, c);
        return out;
    }

    void dropBackup()
    {
        if (backup != RowStore::NoSlot)
            store.release(backup);
        backup = RowStore::NoSlot;
    }

    void dropOriginal(Row* r)
    {
        if (r->orig != RowStore::NoSlot)
            store.release(r->orig);
        r->orig = RowStore::NoSlot;
    }

    RowStore::Slot copyOf(RowStore::Slot from)
    {
        // A new slot holding a copy of from's values. The caller owns it and must release it or
        // hand it to a row.
        const RowStore::Slot s = store.allocate();
        store.copyRow(from, s);
        return s;
    }

    // The row takes the values kept in slot back (the slot is used up).
    void restore(Row* r, RowStore::Slot from)
    {
        // For the sums this change counts as the old values leaving and the restored ones joining.
        adjustSums(r->slot, -1);
        store.release(r->slot);
        r->slot = from;
        adjustSums(r->slot, 1);
    }

    QVariant cell(const Row* r, int field) const { return store.value(r->slot, field); }
    QVariant original(const Row* r, int field) const { return store.value(r->original(), field); }

    void forgetSums()
    {
        for (Sum& s : sums)
            s.valid = false;
    }
    // A row's values join (+1) or leave (-1) the sums.
    void adjustSums(RowStore::Slot slot, int sign)
    {
        // Only sums that have already been computed are kept up to date. Null cells add nothing,
        // as in sum().
        for (size_t f = 0; f < sums.size(); ++f)
            if (sums[f].valid && !store.isNull(slot, int(f)))
                sums[f].add(sign * store.toDouble(slot, int(f)));
    }
};

namespace {

bool nullOrInvalid(const QVariant& v) { return !v.isValid() || v.isNull(); }

FieldType typeOf(unsigned oid)
{
    // By PostgreSQL type oid; other types (citext, varchar, ...) are text.
    static const QHash<unsigned, FieldType> byOid{
        {21, FieldType::SmallInt}, {23, FieldType::Integer},   {20, FieldType::LargeInt}, {16, FieldType::Boolean},
        {700, FieldType::Float},   {701, FieldType::Float},    {790, FieldType::Currency}, {1700, FieldType::BCD},
        {1082, FieldType::Date},   {1083, FieldType::Time},    {1266, FieldType::Time},   {1114, FieldType::DateTime},
        {1184, FieldType::DateTime}, {17, FieldType::Blob},    {25, FieldType::Memo},     {26, FieldType::LargeInt},
        {28, FieldType::LargeInt}, {29, FieldType::LargeInt}};
    // Any oid not in the table, including unknown ones, gives a String field.
    return byOid.value(oid, FieldType::String);
}

// How the storage reads a column's server text by itself, by type oid.
RowStore::TextForm textForm(unsigned oid)
{
    using F = RowStore::TextForm;
    static const QHash<unsigned, F> forms{
        {21, F::Integer}, {23, F::Integer}, {20, F::Integer}, {700, F::Real},  {701, F::Real},
        {1700, F::Real},  {16, F::Flag},    {1082, F::Date},  {1083, F::Time}, {1114, F::Timestamp}};
    // Types read as numbers, dates or bytes in other forms stay with the connection.
    static const QSet<unsigned> others{17, 26, 28, 29, 790, 1184, 1266};
    // Listed oids take their own form. The others set is read by the connection's conversion
    // (Other), and anything else is read as Text.
    const auto it = forms.constFind(oid);
    if (it != forms.constEnd())
        return *it;
    return others.contains(oid) ? F::Other : F::Text;
}

// The formats are tried from the most precise down and the first valid parse wins, with ISO text
// with milliseconds as the last try. Example: a date with hours and minutes but no seconds fails
// the first two formats and matches the third.
QDateTime parseDateTime(const QString& s)
{
    const QString t = s.trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
                          "yyyy/M/d H:mm:ss", "yyyy/M/d", "yyyy-M-d"}) {
        QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return QDateTime::fromString(t, Qt::ISODateWithMs);
}

} // namespace

// Converts v to what a field of type t stores; throws when it cannot.
static QVariant convertFor(const Field& f, const QVariant& v)
{
    // A null or invalid value stores null. Blank or all-space text also stores null in any field
    // that is not a text field.
    if (nullOrInvalid(v))
        return {};
    const FieldType t = f.type();
    const bool isText = v.typeId() == QMetaType::QString;
    // Example: "  " written to an Integer field stores null, not an error; written to a String
    // field it stays "  ".
    if (isText && t != FieldType::String && t != FieldType::Memo && v.toString().trimmed().isEmpty())
        return {};
    bool ok = true;
    QVariant out;
    switch (t) {
    case FieldType::String:
    case FieldType::Memo:
        if (v.typeId() == QMetaType::QString)
            return v;
        // A double written to a text field goes through FigureText rather than QVariant's own
        // number text.
        if (v.typeId() == QMetaType::Double)
            return FigureText(v.toDouble());
        return v.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
        // Doubles and numeric texts are rounded with qRound64 and then narrowed to int: 2.5
        // becomes 3, and "x" fails and throws.
        if (v.typeId() == QMetaType::Double || isText) {
            const double d = isText ? v.toString().trimmed().toDouble(&ok) : v.toDouble();
            out = int(qRound64(d));
        } else if (v.typeId() == QMetaType::Bool) {
            out = v.toBool() ? 1 : 0;
        } else {
            out = v.toInt(&ok);
        }
        break;
    case FieldType::LargeInt:
        if (v.typeId() == QMetaType::Double || isText) {
            const double d = isText ? v.toString().trimmed().toDouble(&ok) : v.toDouble();
            out = qRound64(d);
        } else {
            out = v.toLongLong(&ok);
        }
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        out = isText ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        break;
    case FieldType::Boolean:
        if (isText) {
            // Only true, false, 1 and 0 are accepted, trimmed and in any letter case; "yes"
            // throws.
            const QString s = v.toString().trimmed().toLower();
            ok = s == QLatin1String("true") || s == QLatin1String("false") || s == QLatin1String("1")
                 || s == QLatin1String("0");
            out = s == QLatin1String("true") || s == QLatin1String("1");
        } else {
            out = v.toBool();
        }
        break;
    case FieldType::Date:
        if (isText)
            out = parseDateTime(v.toString()).date();
        else
            out = v.toDate();
        // A date text that no format parses gives an invalid date, which fails here.
        ok = out.toDate().isValid();
        break;
    case FieldType::Time:
        // Time text is read by QTime's default text form, not by parseDateTime.
        out = isText ? QTime::fromString(v.toString().trimmed()) : v.toTime();
        ok = out.toTime().isValid();
        break;
    case FieldType::DateTime:
        out = isText ? parseDateTime(v.toString()) : v.toDateTime();
        ok = out.toDateTime().isValid();
        break;
    case FieldType::Bytes:
    case FieldType::Blob:
        out = v.toByteArray();
        break;
    case FieldType::Unknown:
        out = v;
        break;
    }
    // One error for every failed conversion, naming both the value and the field.
    if (!ok)
        throw DataSetError(QStringLiteral("'%1' is not a valid value for the field %2").arg(v.toString(), f.name()));
    return out;
}

// ---------------------------------------------------------------------------
// Field

Field::Field(DataSet* ds, int index, const QString& name, FieldType type, int size)
    : m_ds(ds), m_index(index), m_name(name), m_type(type), m_size(size)
{
}

void Field::setDisplayFormat(const QString& format) { m_format = format; }

void Field::setMasked(bool on, const QString& maskText)
{
    m_masked = on;
    m_maskText = maskText;
}

// Reads the cell of the dataset's current row. With no current row the result is an invalid
// QVariant, which isNull and the as* readers treat as null.
QVariant Field::value() const
{
    DataSet::Row* r = m_ds->currentRow();
    return r ? m_ds->d->cell(r, m_index) : QVariant();
}

bool Field::isNull() const { return !value().isValid(); }

// Null gives an empty string. Float types print through FigureText, dates as yyyy-MM-dd,
// date-times through FormatDateTimeText, flags as True or False, and anything else through
// QVariant.
QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    switch (m_type) {
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return FigureText(v.toDouble());
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::DateTime:
        return FormatDateTimeText(v.toDateTime());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// Goes through asLargeInt, so its null, rounding and error rules apply before the narrowing to
// int.
int Field::asInteger() const { return int(asLargeInt()); }

// Null gives 0 and a double is rounded. Text is tried as an integer first, then as a number that
// is rounded. Example: " 12.6 " gives 13, and "abc" throws.
qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        const double d = s.toDouble(&ok);
        if (!ok)
            throw DataSetError(QStringLiteral("'%1' is not a valid integer value (field %2)").arg(s, m_name));
        return qRound64(d);
    }
    return v.toLongLong();
}

// Null gives 0. Text must parse as a number after trimming, or it throws.
double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw DataSetError(QStringLiteral("'%1' is not a valid floating point value (field %2)")
                                   .arg(v.toString(), m_name));
        return d;
    }
    return v.toDouble();
}

bool Field::asBoolean() const { return booleanOf(value()); }

// Null is false. Trimmed text in any case is true only for "true" or "1"; any other text is false
// rather than an error.
bool Field::booleanOf(const QVariant& v)
{
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("1");
    }
    return v.toBool();
}

// A date on its own becomes the start of that day in local time. Text goes through parseDateTime.
QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QString)
        return parseDateTime(v.toString());
    return v.toDateTime();
}

// Every write goes through the dataset, which checks the state and the read-only flag and converts
// the value.
void Field::setValue(const QVariant& v) { m_ds->writeField(*this, v); }

// Runs the same conversion as a write and discards the result. It answers only on type grounds,
// not on the dataset's state or the read-only flag.
bool Field::takes(const QVariant& v) const
{
    try {
        convertFor(*this, v);
        return true;
    } catch (const DataSetError&) {
        return false;
    }
}

QString Field::displayText() const { return displayText(value()); }

// A masked field shows its mask text for every value, null included.
QString Field::displayText(const QVariant& v) const
{
    if (m_masked)
        return m_maskText;
    return FormatFieldValue(m_type, v, m_format);
}

// Moves the handler out and leaves none in place, so writes made while it is detached call
// nothing.
Field::ChangeHandler Field::detachOnChange()
{
    ChangeHandler h = std::move(m_onChange);
    m_onChange = nullptr;
    return h;
}

// Names that match no field are skipped. Each saved handler is given back when this object is
// destroyed.
DetachedChanges::DetachedChanges(DataSet& ds, const QStringList& fieldNames) : m_ds(ds), m_stamp(ds.fieldsStamp())
{
    m_saved.reserve(size_t(fieldNames.size()));
    for (const QString& n : fieldNames)
        if (Field* f = ds.findField(n))
            m_saved.push_back({f, f->detachOnChange()});
}

DetachedChanges::DetachedChanges(DataSet& ds, std::initializer_list<Field*> fields) : m_ds(ds), m_stamp(ds.fieldsStamp())
{
    m_saved.reserve(fields.size());
    for (Field* f : fields)
        if (f)
            m_saved.push_back({f, f->detachOnChange()});
}

DetachedChanges::~DetachedChanges()
{
    // A handler that reopened the dataset with other columns replaced the
    // fields: those of the same name get their handler back.
    const bool same = m_ds.fieldsStamp() == m_stamp;
    // With the same field list, each handler goes back to the Field it came from. Otherwise it is
    // found again by name, and is dropped if no field has that name.
    for (Saved& s : m_saved) {
        if (same)
            s.field->setOnChange(std::move(s.handler));
        else if (Field* f = m_ds.findField(s.name))
            f->setOnChange(std::move(s.handler));
    }
}

// ---------------------------------------------------------------------------
// DataSet: opening

DataSet::DataSet(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {}

DataSet::~DataSet()
{
    // Models and views see an empty dataset before it goes.
    close();
}

// Each reset adds to m_changes. While controls are disabled no signal goes out, because
// disableControls has already told views to reset.
void DataSet::resetBegin()
{
    ++m_changes;
    if (!m_disabled)
        emit aboutToReset();
}

// The reset signal is followed by the current row, so views select it again.
void DataSet::resetEnd()
{
    if (!m_disabled) {
        emit reset();
        emit currentRowChanged(m_cur);
    }
}

// Opens go through streamOpen without keep, so a failure leaves the dataset closed.
void DataSet::open(const QString& sql, const QVariantList& params, Connection* conn)
{
    streamOpen(conn ? *conn : Db(), sql, &params, nullptr, false);
}

void DataSet::open(const QString& sql, const QVariantMap& named, Connection* conn)
{
    streamOpen(conn ? *conn : Db(), sql, nullptr, &named, false);
}

// Keep mode: a failed reopen leaves the old fields and rows in place. An empty map runs as
// positional with no parameters.
void DataSet::reopen(const QString& sql, const QVariantMap& named, Connection* conn)
{
    Connection& c = conn ? *conn : Db();
    const QVariantList none;
    if (named.isEmpty())
        streamOpen(c, sql, &none, nullptr, true);
    else
        streamOpen(c, sql, nullptr, &named, true);
}

// True when the count matches and, position by position, the name (in any letter case) and the
// type both match.
bool DataSet::sameColumns(const std::vector<FieldDef>& defs) const
{
    bool same = int(defs.size()) == fieldCount();
    for (int i = 0; same && i < int(defs.size()); ++i)
        same = defs[i].name.compare(d->fields[i]->name(), Qt::CaseInsensitive) == 0
               && defs[i].type == d->fields[i]->type();
    return same;
}

// A result read without its SQL, so requery afterwards throws.
void DataSet::open(DbResult& query)
{
    d->conn = nullptr;
    m_sql.clear();
    loadQuery(query);
}

void DataSet::open(DbResult& answer, const QString& sql, Connection* conn)
{
    d->conn = conn ? conn : &Db();
    d->params.clear();
    d->named.clear();
    d->useNamed = false;
    m_sql = sql;
    loadQuery(answer);
}

// Pending edits are posted or dropped first. The sort text is saved because the open clears it,
// and set again once the rows are back.
void DataSet::requery()
{
    if (m_sql.isEmpty())
        throw DataSetError(QStringLiteral("The dataset has no SQL to run again"));
    checkBrowseMode();
    const QString sortText = m_sortText;
    if (d->useNamed)
        open(m_sql, QVariantMap(d->named), d->conn);
    else
        open(m_sql, QVariantList(d->params), d->conn);
    if (!sortText.isEmpty())
        setSort(sortText);
}

void DataSet::rebindFilter()
{
    // A new open starts in the loaded order; the filter text stays and is
    // bound to the new columns, or dropped when they lack its fields.
    d->sortKeys.clear();
    m_sortText.clear();
    d->filter.reset();
    if (m_filterText.trimmed().isEmpty())
        return;
    // A filter that names a field the new columns lack fails to parse. Its text is then dropped
    // and filtering turned off, rather than the open failing.
    try {
        d->filter = FilterExpr::parse(m_filterText, [this](const QString& name) { return findField(name); });
    } catch (const FilterError&) {
        m_filterText.clear();
        m_filtered = false;
    }
}

// Fills the rows of a result: every row made first, then their values read
// a block of rows at a time and in it a column at a time, each column's
// texts in one tight loop. A large result is read by a few threads at once,
// each on blocks of its own.
class DataSet::RowAppender {
public:
    // Rows per block, which is also the size of the per-block slot and text arrays.
    static constexpr int Block = 64;

    explicit RowAppender(Impl& d) : m_d(d) {}

    // Every Row record and slot is made first, on this thread, because makeRow changes the shared
    // lists; the threads then only fill cells.
    void read(DbResult& q, const std::vector<RowStore::TextForm>& forms)
    {
        const int count = q.size();
        m_d.store.reserve(size_t(count));
        m_d.all.reserve(m_d.all.size() + size_t(count));
        m_slots.resize(size_t(count));
        for (int r = 0; r < count; ++r) {
            Row* row = m_d.makeRow();
            m_d.all.push_back(row);
            m_slots[size_t(r)] = row->slot;
        }
        // Threads write only slots of their own blocks: with the slots in
        // one run from a block's start, no two write the same null bits.
        const bool run = count == 0 || (m_slots[0] % Block == 0 && m_slots.back() == m_slots[0] + RowStore::Slot(count - 1));
        // The processors are counted (a read of /sys) only for a read that
        // could share out.
        const int threads = run && count >= 2 * 16384
                                ? std::clamp(count / 16384, 1, std::clamp(int(std::thread::hardware_concurrency()), 1, 4))
                                : 1;
        // One thread per 16384 rows, capped by the processor count and by 4, and only when count
        // is at least 32768 and the slots form one run starting on a block boundary. Example:
        // 100000 rows on 8 processors give min(6, 4) = 4 threads; 20000 rows give 1.
        std::vector<Part> parts(static_cast<size_t>(threads));
        const int blocks = (count + Block - 1) / Block;
        for (int t = 0; t < threads; ++t) {
            Part& p = parts[size_t(t)];
            // Parts split whole blocks, so no two threads share a block. Example: 100000 rows make
            // 1563 blocks; with 4 threads part 1 starts at block 390, which is row 24960. The last
            // part is capped at count.
            p.first = std::min(count, blocks * t / threads * Block);
            p.last = std::min(count, blocks * (t + 1) / threads * Block);
            // With several threads each part gets its own TextsApart, one entry per column, which
            // is merged into the store after all threads finish.
            if (threads > 1)
                p.apart.emplace().chars.resize(forms.size());
        }
        // The calling thread fills part 0 itself while the others run.
        if (threads == 1) {
            fill(q, forms, parts[0]);
        } else {
            std::vector<std::thread> others;
            for (int t = 1; t < threads; ++t)
                others.emplace_back([&, t] { fill(q, forms, parts[size_t(t)]); });
            fill(q, forms, parts[0]);
            for (std::thread& t : others)
                t.join();
        }
        // Rethrown only after every thread has joined; the first part in order that failed is the
        // one whose error is raised.
        for (Part& p : parts)
            if (p.error)
                std::rethrow_exception(p.error);
        // Each part's range of slots runs from its first row's slot to one past its last row's
        // slot.
        std::vector<RowStore::Apart> apart;
        for (Part& p : parts)
            if (p.apart && p.first < p.last)
                apart.push_back({&*p.apart, m_slots[size_t(p.first)], m_slots[size_t(p.last - 1)] + 1});
        m_d.store.merge(apart);
        // Values the storage refused are set one at a time here, on this thread, through the
        // result's own conversion.
        for (Part& p : parts) {
            // What the storage did not read, as the result converts it.
            for (const auto& [row, field] : p.refused) {
                q.seek(row);
                m_d.store.setValue(m_slots[size_t(row)], field, q.value(field));
            }
        }
        // Leaves the result positioned past its last row.
        q.seek(count);
        m_d.store.squeeze();
    }

    // The rows of a statement as they arrive, a block at a time, each
    // block's columns read as above.
    void stream(RowStream& rows, const std::vector<RowStore::TextForm>& forms)
    {
        RowStore::Slot cells[Block];
        const char* texts[Block];
        std::vector<int> refused;
        // fetch returns how many rows arrived, up to Block; 0 ends the loop.
        for (int n; (n = rows.fetch(Block)) > 0;) {
            for (int r = 0; r < n; ++r) {
                Row* row = m_d.makeRow();
                m_d.all.push_back(row);
                cells[r] = row->slot;
            }
            // Within a block, each column's texts are gathered and handed to the storage in a
            // single call.
            for (int field = 0; field < int(forms.size()); ++field) {
                for (int k = 0; k < n; ++k)
                    texts[k] = rows.text(k, field);
                refused.clear();
                m_d.store.setFromTexts(field, forms[size_t(field)], cells, texts, n, refused);
                // What the storage did not read, as the result converts it.
                for (int k : refused)
                    m_d.store.setValue(cells[k], field, rows.value(k, field));
            }
        }
        m_d.store.squeeze();
    }

private:
    struct Part {
        int first = 0, last = 0; // rows
        std::optional<RowStore::TextsApart> apart;
        std::vector<std::pair<int, int>> refused; // row, field
        std::exception_ptr error;
    };

    // Runs on any thread. Every exception is caught and kept in the part, because one escaping a
    // std::thread would end the program.
    void fill(const DbResult& result, const std::vector<RowStore::TextForm>& forms, Part& part)
    {
        try {
            DbResult q = result; // a cursor of its own
            const char* texts[Block];
            std::vector<int> refused;
            for (int first = part.first; first < part.last; first += Block) {
                const int rows = std::min(Block, part.last - first);
                for (int field = 0; field < int(forms.size()); ++field) {
                    for (int k = 0; k < rows; ++k) {
                        // Rows of the block are visited once per column, seeking each time.
                        q.seek(first + k);
                        texts[k] = q.text(field); // null for a null
                    }
                    refused.clear();
                    m_d.store.setFromTexts(field, forms[size_t(field)], m_slots.data() + first, texts, rows, refused,
                                           part.apart ? &*part.apart : nullptr);
                    for (int k : refused)
                        part.refused.emplace_back(first + k, field);
                }
            }
        } catch (...) {
            part.error = std::current_exception();
        }
    }

    Impl& m_d;
    std::vector<RowStore::Slot> m_slots; // by row
};

// The rows are read as the server sends them, straight into the storage:
// no copy of the whole result is held beside them. keep: a failure at any
// row leaves the dataset as it was, so the rows go into a storage of their
// own that replaces the old one once all have come.
void DataSet::streamOpen(Connection& c, const QString& sql, const QVariantList* pos, const QVariantMap* named,
                         bool keep)
{
    // fresh holds the new rows in keep mode. same tells whether the fields carry over. cleared
    // records that views were already told a reset began.
    std::unique_ptr<Impl> fresh;
    bool same = false, cleared = false;
    auto read = [&](RowStream& rows) {
        const int n = rows.columnCount();
        std::vector<FieldDef> defs;
        std::vector<RowStore::TextForm> forms(static_cast<size_t>(n));
        defs.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            defs.push_back({rows.columnName(i), typeOf(rows.columnType(i)), rows.columnSize(i)});
            forms[size_t(i)] = textForm(rows.columnType(i));
        }
        // Keep the labels, formats, masks and handlers a window set on
        // fields of the same name when the columns come back unchanged.
        same = sameColumns(defs);
        // In keep mode the new fields and rows go into a separate Impl, and the current one is
        // left untouched until every row has arrived.
        if (keep) {
            fresh = std::make_unique<Impl>();
            fresh->setFields(this, defs);
            RowAppender(*fresh).stream(rows, forms);
            return;
        }
        // Without keep, the rows are cleared before streaming, so a failure from here on can only
        // close the dataset.
        resetBegin();
        cleared = true;
        // Reopening with the same columns keeps the fields and the room of
        // the rows: a window's requery then costs about what the fetch costs.
        d->clearRows();
        if (!same)
            d->setFields(this, defs);
        RowAppender(*d).stream(rows, forms);
    };
    try {
        if (pos)
            c.stream(sql, *pos, read);
        else
            c.stream(sql, *named, read);
    } catch (...) {
        if (cleared) {
            // The views were told of the reset when it began.
            finishClose();
        } else if (!keep) {
            // Nothing was cleared and this is not keep mode: the statement failed before its
            // columns came, and the dataset is closed as any failed open leaves it.
            close();
        }
        throw;
    }
    // When the columns match, the old Field objects move into the new Impl, so labels, formats and
    // handlers set on them survive. The old Impl and its rows are destroyed at the assignment.
    if (fresh) {
        resetBegin();
        if (same) {
            fresh->fields = std::move(d->fields);
            fresh->byName = std::move(d->byName);
            // The stamp moves with the fields, so DetachedChanges still sees the same field list.
            fresh->fieldsStamp = d->fieldsStamp;
        }
        d = std::move(fresh);
    }
    // Only after success are the connection, parameters and SQL recorded for requery.
    d->conn = &c;
    d->params = pos ? *pos : QVariantList();
    d->named = named ? *named : QVariantMap();
    d->useNamed = named != nullptr;
    m_sql = sql;
    finishLoad();
}

// Reads a result that is already fetched. There is no keep mode here: the rows are cleared before
// reading, and a failure while reading propagates with the reset already begun.
void DataSet::loadQuery(DbResult& q)
{
    resetBegin();
    std::vector<FieldDef> defs;
    defs.reserve(q.columnCount());
    for (int i = 0; i < q.columnCount(); ++i)
        defs.push_back({q.columnName(i), typeOf(q.columnType(i)), q.columnSize(i)});
    const bool same = sameColumns(defs);
    d->clearRows();
    if (!same)
        d->setFields(this, defs);
    const int n = int(defs.size());
    std::vector<RowStore::TextForm> forms(n);
    for (int i = 0; i < n; ++i)
        forms[size_t(i)] = textForm(q.columnType(i));
    RowAppender(*d).read(q, forms);
    finishLoad();
}

// The shared tail of every load: browse state, filter rebound to the columns, view rebuilt, and
// cursor on the first row or -1 when empty. Then come the reset signals, stateChanged, and the
// afterOpen and afterScroll hooks, in that order.
void DataSet::finishLoad()
{
    m_state = State::Browse;
    m_modified = false;
    rebindFilter();
    rebuildView();
    m_cur = d->view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = d->view.empty();
    resetEnd();
    emit stateChanged(m_state);
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

// An empty dataset with the given fields and no SQL, so requery throws. afterOpen runs but
// afterScroll does not.
void DataSet::createDataSet(const std::vector<FieldDef>& defs)
{
    resetBegin();
    d->clearRows();
    d->setFields(this, defs);
    d->conn = nullptr;
    m_sql.clear();
    m_state = State::Browse;
    m_modified = false;
    rebindFilter();
    rebuildView();
    m_cur = -1;
    m_bof = m_eof = true;
    resetEnd();
    emit stateChanged(m_state);
    if (afterOpen)
        afterOpen(*this);
}

// Closing a dataset that is already closed does nothing and sends no signal.
void DataSet::close()
{
    if (m_state == State::Inactive)
        return;
    resetBegin();
    finishClose();
}

// Kept apart from close so that streamOpen can finish a reset it has already begun.
void DataSet::finishClose()
{
    d->clearRows();
    m_state = State::Inactive;
    m_cur = -1;
    m_bof = m_eof = true;
    m_modified = false;
    resetEnd();
    emit stateChanged(m_state);
}

// ---------------------------------------------------------------------------
// Fields

int DataSet::fieldCount() const { return int(d->fields.size()); }

Field& DataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DataSetError(QStringLiteral("Field index %1 out of range").arg(index));
    return *d->fields[index];
}

// The lookup goes through NameKey, so the letter case of the name does not matter; -1 when the
// name is absent.
int DataSet::fieldIndex(const QString& name) const { return d->byName.value(NameKey{name}, -1); }

quint64 DataSet::fieldsStamp() const { return d->fieldsStamp; }

Field* DataSet::findField(const QString& name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : d->fields[i].get();
}

Field& DataSet::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
    return *f;
}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (const auto& f : d->fields)
        out << f->name();
    return out;
}

std::vector<DataSet::FieldDef> DataSet::fieldDefs() const
{
    std::vector<FieldDef> out;
    for (const auto& f : d->fields)
        out.push_back({f->name(), f->type(), f->size()});
    return out;
}

QVariant DataSet::value(const QString& name) const { return fieldByName(name).value(); }

void DataSet::setValue(const QString& name, const QVariant& v) { fieldByName(name).setValue(v); }

// ---------------------------------------------------------------------------
// Cursor

int DataSet::recordCount() const { return int(d->view.size()); }

// Null when the cursor is -1 or beyond the view.
DataSet::Row* DataSet::currentRow() const
{
    return (m_cur >= 0 && m_cur < int(d->view.size())) ? d->view[m_cur] : nullptr;
}

// Pending edits are posted or cancelled before the move, and the row count is taken afterwards.
// The target is clamped: with 5 rows, moveTo(9) lands on 4 and moveTo(-3) on 0; an empty view
// gives -1. Staying on the same row sends nothing and runs no afterScroll.
void DataSet::moveTo(int row)
{
    if (m_state == State::Inactive)
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    checkBrowseMode();
    const int count = recordCount();
    const int target = count == 0 ? -1 : std::clamp(row, 0, count - 1);
    if (target == m_cur)
        return;
    m_cur = target;
    if (!m_disabled)
        emit currentRowChanged(m_cur);
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::setRecNo(int row)
{
    // An untouched new row goes when the cursor leaves it; rows behind it move up.
    if (m_state == State::Insert && !m_modified && row > m_cur)
        --row;
    // Afterwards bof holds on the first row or when there is none, and eof only when the view is
    // empty.
    moveTo(row);
    m_bof = m_cur <= 0;
    m_eof = m_cur < 0;
}

// eof is set only when the view is empty.
void DataSet::first()
{
    moveTo(0);
    m_bof = true;
    m_eof = recordCount() == 0;
}

// eof is true while the cursor sits on the last row; bof is true only when the view is empty.
void DataSet::last()
{
    moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = recordCount() == 0;
}

// At the last row, next stays put and sets eof. So a loop that processes rows and calls next until
// eof sees the last row once.
void DataSet::next()
{
    const int count = recordCount();
    if (m_cur + 1 >= count) {
        checkBrowseMode();
        m_eof = true;
        m_bof = recordCount() == 0;
        return;
    }
    moveTo(m_cur + 1);
    m_bof = false;
    m_eof = false;
}

// At the first row, prior stays put and sets bof, the mirror of next.
void DataSet::prior()
{
    if (m_cur <= 0) {
        checkBrowseMode();
        m_bof = true;
        m_eof = recordCount() == 0;
        return;
    }
    moveTo(m_cur - 1);
    m_bof = false;
    m_eof = false;
}

// The flags report overshoot. Example: with 5 rows and the cursor on row 3, moveBy(4) targets 7,
// lands on 4 and sets eof.
void DataSet::moveBy(int distance)
{
    const int count = recordCount();
    const int target = m_cur + distance;
    moveTo(target);
    m_bof = count == 0 || target < 0;
    m_eof = count == 0 || target >= count;
}

// The bookmark is the current row's id, or 0 when there is no current row.
DataSet::Bookmark DataSet::bookmark() const
{
    Row* r = currentRow();
    return r ? r->id : 0;
}

// Only rows in the view count, so the bookmark of a filtered-out or deleted row is not valid.
bool DataSet::bookmarkValid(Bookmark b) const
{
    if (b == 0)
        return false;
    return std::any_of(d->view.begin(), d->view.end(), [b](const Row* r) { return r->id == b; });
}

// Searches the view in order and throws when no row has the id.
void DataSet::gotoBookmark(Bookmark b)
{
    for (int i = 0; i < int(d->view.size()); ++i) {
        if (d->view[i]->id == b) {
            moveTo(i);
            m_bof = m_eof = false;
            return;
        }
    }
    throw DataSetError(QStringLiteral("Record not found"));
}

namespace {

// A null wanted value matches only a null held value. Numeric and boolean fields compare as
// doubles when the wanted value converts, date fields as date-times, and anything else as text
// with the case and prefix rules asked for. Example: a Float holding 2 matches the text "2.0"; a
// String "ABC" matches "ab" only with caseInsensitive and partial both on.
bool sameValue(const Field& f, const QVariant& have, const QVariant& want, bool caseInsensitive, bool partial)
{
    if (nullOrInvalid(want))
        return !have.isValid();
    if (!have.isValid())
        return false;
    if (f.isNumeric() || f.type() == FieldType::Boolean) {
        bool ok = false;
        const double w = want.toDouble(&ok);
        if (ok)
            return have.toDouble() == w;
    }
    if (f.type() == FieldType::Date || f.type() == FieldType::DateTime) {
        const QDateTime w = want.typeId() == QMetaType::QString ? parseDateTime(want.toString())
                                                                  : want.toDateTime();
        const QDateTime h = have.typeId() == QMetaType::QDate ? have.toDate().startOfDay() : have.toDateTime();
        if (w.isValid())
            return h == w;
    }
    const QString hs = have.toString();
    const QString ws = want.toString();
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return partial ? hs.startsWith(ws, cs) : hs.compare(ws, cs) == 0;
}

} // namespace

// Names are separated by ';' and trimmed, and an unknown name throws.
static std::vector<Field*> fieldsOf(const DataSet& ds, const QString& names)
{
    std::vector<Field*> out;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.push_back(&ds.fieldByName(n.trimmed()));
    return out;
}

// Returns the first view row where every field matches its value, or -1 when none does. The field
// count must equal the value count.
static int findRow(const DataSet& ds, const std::vector<Field*>& fields, const QVariantList& values, bool ci,
                   bool partial)
{
    if (int(fields.size()) != values.size())
        throw DataSetError(QStringLiteral("Locate: %1 fields but %2 values").arg(fields.size()).arg(values.size()));
    const int count = ds.recordCount();
    for (int row = 0; row < count; ++row) {
        bool all = true;
        for (size_t i = 0; all && i < fields.size(); ++i)
            all = sameValue(*fields[i], ds.valueAt(row, fields[i]->index()), values[int(i)], ci, partial);
        if (all)
            return row;
    }
    return -1;
}

// Edits are settled before the search, and the cursor moves only when a row matches.
bool DataSet::locate(const QString& fieldNames, const QVariantList& values, bool caseInsensitive, bool partialKey)
{
    checkBrowseMode();
    const int row = findRow(*this, fieldsOf(*this, fieldNames), values, caseInsensitive, partialKey);
    if (row < 0)
        return false;
    moveTo(row);
    m_bof = m_eof = false;
    return true;
}

bool DataSet::locate(const QString& fieldName, const QVariant& value, bool caseInsensitive, bool partialKey)
{
    return locate(fieldName, QVariantList{value}, caseInsensitive, partialKey);
}

// Matches exactly and with case sensitivity. The cursor does not move and no edit is settled.
QVariant DataSet::lookup(const QString& fieldNames, const QVariantList& values, const QString& resultField) const
{
    const Field& result = fieldByName(resultField);
    const int row = findRow(*this, fieldsOf(*this, fieldNames), values, false, false);
    return row < 0 ? QVariant() : valueAt(row, result.index());
}

// ---------------------------------------------------------------------------
// Editing

void DataSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

// Editing or inserting already does nothing. The current row's values are copied to backup for
// cancel, and m_modified stays false until a field is written.
void DataSet::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_state == State::Inactive)
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (!currentRow()) {
        // An empty dataset goes into insert, as data-aware controls expect.
        append();
        return;
    }
    d->backup = d->copyOf(currentRow()->slot);
    m_modified = false;
    setState(State::Edit);
}

// The new row goes into view and all at the given places and becomes current. If onNewRecord
// throws, the row is cancelled out and the error passes on. m_modified is cleared after
// onNewRecord, so its default values do not count as changes, and a row left untouched beyond them
// is still dropped by checkBrowseMode.
void DataSet::newRow(int viewPos, int allPos)
{
    ++m_changes;
    Row* r = d->makeRow();
    r->status = RowStatus::Inserted;
    if (!m_disabled)
        emit rowsAboutToBeInserted(viewPos, viewPos);
    d->all.insert(d->all.begin() + allPos, r);
    d->view.insert(d->view.begin() + viewPos, r);
    m_cur = viewPos;
    m_bof = m_eof = false;
    setState(State::Insert);
    if (!m_disabled) {
        emit rowsInserted();
        emit currentRowChanged(m_cur);
    }
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        cancel();
        throw;
    }
    m_modified = false;
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
}

// Places the new row before the current one in both lists, or at the end when the view is empty.
// Pending edits are settled first, which may remove an untouched new row.
void DataSet::insert()
{
    if (m_state == State::Inactive)
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    checkBrowseMode();
    Row* cur = currentRow();
    if (!cur) {
        newRow(recordCount(), int(d->all.size()));
        return;
    }
    const int allPos = int(std::find(d->all.begin(), d->all.end(), cur) - d->all.begin());
    newRow(m_cur, allPos);
}

void DataSet::append()
{
    if (m_state == State::Inactive)
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    checkBrowseMode();
    newRow(recordCount(), int(d->all.size()));
}

// Every target is checked for being writable before edits are settled, so a refusal leaves the
// dataset untouched.
void DataSet::startAppending(const std::vector<int>& targets)
{
    if (m_state == State::Inactive)
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    for (int to : targets)
        if (field(to).readOnly())
            throw DataSetError(QStringLiteral("Field '%1' cannot be modified").arg(field(to).name()));
    checkBrowseMode();
}

// Ends the reset that the caller began. The cursor goes to the last row only when rows were added.
void DataSet::endAppending(bool added)
{
    if (added) {
        m_cur = recordCount() - 1;
        m_bof = m_eof = false;
    }
    m_modified = false;
    resetEnd();
    if (afterScroll && added)
        afterScroll(*this);
}

// Copies every view row of from, mapping columns by (target, source) pairs. The new rows are
// marked Inserted, so applyUpdates writes them as inserts.
void DataSet::appendRows(const DataSet& from, const std::vector<std::pair<int, int>>& columns)
{
    std::vector<int> targets;
    for (const auto& [to, source] : columns) {
        targets.push_back(to);
        from.field(source); // throws when out of range
    }
    startAppending(targets);
    const int count = from.recordCount();
    // No rows means no reset is begun, so none needs ending.
    if (count == 0)
        return;
    resetBegin();
    d->forgetSums();
    d->store.reserve(size_t(count));
    d->all.reserve(d->all.size() + size_t(count));
    d->view.reserve(d->view.size() + size_t(count));
    // A value of a field of the same type needs no conversion: its cell is copied as held.
    std::vector<bool> alike;
    for (const auto& [to, source] : columns)
        alike.push_back(field(to).type() == from.field(source).type());
    for (int r = 0; r < count; ++r) {
        Row* row = d->makeRow();
        row->status = RowStatus::Inserted;
        const RowStore::Slot fromSlot = from.d->view[size_t(r)]->slot;
        for (size_t k = 0; k < columns.size(); ++k) {
            const auto& [to, source] = columns[k];
            // copyCell may decline even for fields of the same type; the value then goes through
            // convertFor like any other.
            if (!alike[k] || !d->store.copyCell(from.d->store, fromSlot, source, row->slot, to))
                d->store.setValue(row->slot, to, convertFor(*d->fields[size_t(to)], from.valueAt(r, source)));
        }
        // New rows come at the end of the view, filtered or sorted, as append puts them.
        d->all.push_back(row);
        d->view.push_back(row);
    }
    endAppending(true);
}

// Streams a statement's rows onto the end, matching columns by name in any letter case. When last
// is given, it ends holding the named column's value in the last row read, or null when no row
// came.
void DataSet::appendRows(const QString& sql, const QVariantList& params,
                         const std::vector<std::pair<int, QString>>& columns, Connection* conn,
                         std::pair<QString, QVariant>* last)
{
    if (last)
        last->second = QVariant();
    std::vector<int> targets;
    for (const auto& c : columns)
        targets.push_back(c.first);
    startAppending(targets);
    // The sizes before the read are kept so a failure can be undone: rows added so far are
    // destroyed and both lists cut back.
    const size_t allBefore = d->all.size(), viewBefore = d->view.size();
    resetBegin();
    d->forgetSums();
    const auto read = [&](RowStream& rows) {
        struct From {
            int to, column;
            RowStore::TextForm form;
            bool alike; // read by the storage as an open reads it
        };
        std::vector<From> from;
        for (const auto& [to, name] : columns) {
            int column = -1;
            for (int i = 0; i < rows.columnCount() && column < 0; ++i)
                if (rows.columnName(i).compare(name, Qt::CaseInsensitive) == 0)
                    column = i;
            if (column < 0)
                throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
            from.push_back({to, column, textForm(rows.columnType(column)),
                            typeOf(rows.columnType(column)) == field(to).type()});
        }
        int lastColumn = -1;
        for (int i = 0; last && i < rows.columnCount() && lastColumn < 0; ++i)
            if (rows.columnName(i).compare(last->first, Qt::CaseInsensitive) == 0)
                lastColumn = i;
        if (last && lastColumn < 0)
            throw DataSetError(QStringLiteral("Field '%1' not found").arg(last->first));
        RowStore::Slot cells[RowAppender::Block];
        const char* texts[RowAppender::Block];
        std::vector<int> refused;
        for (int n; (n = rows.fetch(RowAppender::Block)) > 0;) {
            if (last)
                last->second = rows.value(n - 1, lastColumn);
            for (int r = 0; r < n; ++r) {
                Row* row = d->makeRow();
                row->status = RowStatus::Inserted;
                d->all.push_back(row);
                d->view.push_back(row);
                cells[r] = row->slot;
            }
            for (const From& f : from) {
                refused.clear();
                // A column of another type skips the text reader, and every one of its rows goes
                // through convertFor.
                if (f.alike) {
                    for (int k = 0; k < n; ++k)
                        texts[k] = rows.text(k, f.column);
                    d->store.setFromTexts(f.to, f.form, cells, texts, n, refused);
                } else {
                    for (int k = 0; k < n; ++k)
                        refused.push_back(k);
                }
                // What the storage did not read, as appendRows converts it.
                for (int k : refused)
                    d->store.setValue(cells[k], f.to, convertFor(*d->fields[size_t(f.to)], rows.value(k, f.column)));
            }
        }
        d->store.squeeze();
    };
    try {
        (conn ? *conn : Db()).stream(sql, params, read);
    } catch (...) {
        for (size_t i = allBefore; i < d->all.size(); ++i)
            d->destroy(d->all[i]);
        d->all.resize(allBefore);
        d->view.resize(viewBefore);
        resetEnd();
        throw;
    }
    // endAppending ends the reset in either case, and moves the cursor only when rows came.
    endAppending(d->all.size() > allBefore);
}

namespace {
// Whether a held text is the server's text (UTF-8).
bool sameText(QStringView held, const char* utf8)
{
    // ASCII bytes are compared code unit by code unit without decoding. At the first non-ASCII
    // byte the whole text is decoded and compared instead. Example: held "abc" against "abcd"
    // fails in the loop when held runs out.
    qsizetype i = 0;
    for (; utf8[i] && uchar(utf8[i]) < 0x80; ++i)
        if (i >= held.size() || held[i] != QLatin1Char(utf8[i]))
            return false;
    return utf8[i] ? QString::fromUtf8(utf8) == held : i == held.size();
}
} // namespace

// Writes the columns of rows into the existing rows in place, row r into row r, once every row's
// key columns equal the loaded ones. It returns false with nothing written unless the dataset is
// browsing, unsorted, free of changes and of the same row count, and every column is a field of
// the same type.
bool DataSet::takeColumnsByKey(DbResult& rows, const QStringList& keyFields)
{
    const int count = rows.size();
    if (m_state != State::Browse || !d->sortKeys.empty() || count != int(d->all.size()) || hasChanges())
        return false;
    std::vector<int> to; // this dataset's field of each column of rows
    std::vector<RowStore::TextForm> forms;
    for (int i = 0; i < rows.columnCount(); ++i) {
        const int f = fieldIndex(rows.columnName(i));
        if (f < 0 || typeOf(rows.columnType(i)) != field(f).type())
            return false;
        to.push_back(f);
        forms.push_back(textForm(rows.columnType(i)));
    }
    std::vector<int> keys; // columns of rows
    for (const QString& k : keyFields) {
        const auto at = std::find(to.begin(), to.end(), fieldIndex(k));
        if (at == to.end())
            return false;
        keys.push_back(int(at - to.begin()));
    }
    // Every key as loaded before anything is written.
    for (int r = 0; r < count; ++r) {
        rows.seek(r);
        for (int k : keys)
            if (rows.value(k) != d->store.value(d->all[size_t(r)]->slot, to[size_t(k)]))
                return false;
    }
    // Into the rows' own cells, read as an open reads them (no storage of
    // their own to fill first: fresh memory costs more than the reading); a
    // text the cell holds already stays, rather than kept twice.
    resetBegin();
    // The rows stay Unchanged: the new values count as loaded, not as edits.
    RowStore& st = d->store;
    constexpr int block = RowAppender::Block;
    RowStore::Slot cells[block];
    const char* texts[block];
    int from[block];
    std::vector<int> refused;
    for (int first = 0; first < count; first += block) {
        const int n = std::min(block, count - first);
        for (size_t c = 0; c < to.size(); ++c) {
            const int f = to[c];
            int m = 0;
            for (int k = 0; k < n; ++k) {
                rows.seek(first + k);
                const char* t = rows.text(int(c));
                const RowStore::Slot s = d->all[size_t(first + k)]->slot;
                // A null text writes null, and a text equal to what the cell already holds is
                // skipped.
                if (!t)
                    st.setValue(s, f, QVariant());
                else if (!st.holdsText(f) || st.isNull(s, f) || !sameText(st.text(s, f), t))
                    cells[m] = s, texts[m] = t, from[m++] = first + k;
            }
            // Only the cells that differ go to the storage, in one call per column and block.
            refused.clear();
            st.setFromTexts(f, forms[c], cells, texts, m, refused);
            // What the storage did not read, as the result converts it.
            for (int k : refused) {
                rows.seek(from[k]);
                st.setValue(cells[k], f, rows.value(int(c)));
            }
        }
    }
    rebuildView(); // a filter may show other rows now
    m_cur = d->view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = d->view.empty();
    resetEnd();
    if (afterScroll)
        afterScroll(*this);
    return true;
}

// Overwrites the given columns of every row with valueOf for that view position, then merges the
// change log so the values count as loaded. It returns false when not browsing or when a filter
// hides any row.
bool DataSet::holdAsStored(const std::vector<std::pair<int, std::function<QVariant(int)>>>& columns)
{
    checkBrowseMode();
    if (m_state != State::Browse || d->view.size() != d->all.size())
        return false;
    resetBegin();
    d->forgetSums();
    for (size_t r = 0; r < d->view.size(); ++r)
        for (const auto& [f, valueOf] : columns)
            d->store.setValue(d->view[r]->slot, f, convertFor(*d->fields[size_t(f)], valueOf(int(r))));
    // This merge also ends every pending insert, delete and original, not only those of these
    // columns.
    mergeChangeLog();
    resetEnd();
    return true;
}

// Only an unchanged row gets a change record: its backup becomes the original and the row is
// marked Modified. A row already Modified or Inserted keeps its first original and its status, and
// the backup is freed.
void DataSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // If beforePost throws, the post stops and the edit stays in place.
    if (beforePost)
        beforePost(*this);
    Row* r = currentRow();
    if (m_state == State::Edit && r && m_modified && r->status == RowStatus::Unchanged) {
        r->orig = std::exchange(d->backup, RowStore::NoSlot);
        r->status = RowStatus::Modified;
    }
    d->dropBackup();
    m_modified = false;
    setState(State::Browse);
    if (afterPost)
        afterPost(*this);
}

void DataSet::cancel()
{
    ++m_changes;
    if (m_state == State::Edit) {
        Row* r = currentRow();
        if (r) {
            d->restore(r, std::exchange(d->backup, RowStore::NoSlot));
            if (!m_disabled)
                emit rowChanged(m_cur);
        }
        d->dropBackup();
        m_modified = false;
        setState(State::Browse);
    } else if (m_state == State::Insert) {
        Row* r = currentRow();
        const int pos = m_cur;
        // Out of the insert state before a view hears of it: a view that
        // steps off the row on the signal checks the browse mode again,
        // which must find nothing left to cancel, not drop the row twice.
        m_modified = false;
        m_state = State::Browse;
        if (!m_disabled)
            emit rowsAboutToBeRemoved(pos, pos);
        d->adjustSums(r->slot, -1);
        d->unlink(pos);
        d->destroy(r);
        // Example: inserting at the end of 3 rows (position 3) and cancelling leaves the cursor on
        // row 2.
        m_cur = std::min(pos, recordCount() - 1);
        emit stateChanged(State::Browse);
        if (!m_disabled) {
            emit rowsRemoved();
            emit currentRowChanged(m_cur);
        }
        m_bof = m_cur <= 0;
        m_eof = recordCount() == 0;
    }
}

// Settles any edit: a row with written fields is posted, an untouched one is cancelled, so an
// untouched new row disappears.
void DataSet::checkBrowseMode()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (m_modified)
        post();
    else
        cancel();
}

// An insert is cancelled instead of deleted, and an edit is undone first. A loaded row becomes
// Deleted and keeps its original values for the key of the DELETE; an inserted row is simply
// destroyed.
void DataSet::remove()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Inactive)
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (!currentRow())
        throw DataSetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (beforeDelete)
        beforeDelete(*this);
    ++m_changes;
    Row* r = currentRow();
    if (m_state == State::Edit) {
        d->restore(r, std::exchange(d->backup, RowStore::NoSlot));
        m_modified = false;
        setState(State::Browse);
    }
    const int pos = m_cur;
    if (!m_disabled)
        emit rowsAboutToBeRemoved(pos, pos);
    d->adjustSums(r->slot, -1);
    d->unlink(pos);
    if (r->status == RowStatus::Inserted) {
        d->destroy(r);
    } else {
        // A row that was unchanged has no orig yet, so its current values are copied as its
        // original.
        if (r->orig == RowStore::NoSlot)
            r->orig = d->copyOf(r->slot);
        r->status = RowStatus::Deleted;
        d->deleted.push_back(r);
    }
    // Example: deleting row 4 of 5 leaves the cursor on row 3, the new last row.
    m_cur = std::min(pos, recordCount() - 1);
    m_bof = m_eof = recordCount() == 0;
    if (!m_disabled) {
        emit rowsRemoved();
        emit currentRowChanged(m_cur);
    }
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

// Removes every row in the view. With any delete or scroll hook set, each row goes through remove
// so the hooks run per row; otherwise all go at once under a single reset.
void DataSet::removeShown()
{
    last();
    if (isEmpty())
        return;
    if (beforeDelete || afterDelete || afterScroll) {
        while (!isEmpty())
            remove();
        return;
    }
    resetBegin();
    // Together with resetBegin's own increment, this counts one change per removed row.
    m_changes += d->view.size() - 1;
    // From the last, as remove goes.
    std::vector<Row*> gone(d->view.rbegin(), d->view.rend());
    // When the view holds every row, all is simply cleared. Otherwise the rows are sorted by
    // address for a binary search, and gone is then refilled in removal order.
    if (gone.size() == d->all.size()) {
        d->all.clear();
    } else {
        std::sort(gone.begin(), gone.end());
        std::erase_if(d->all, [&](Row* r) { return std::binary_search(gone.begin(), gone.end(), r); });
        gone.assign(d->view.rbegin(), d->view.rend());
    }
    d->view.clear();
    for (Row* r : gone) {
        if (r->status == RowStatus::Inserted) {
            d->destroy(r);
            continue;
        }
        if (r->orig == RowStore::NoSlot)
            r->orig = d->copyOf(r->slot);
        r->status = RowStatus::Deleted;
        d->deleted.push_back(r);
    }
    d->forgetSums();
    m_cur = -1;
    m_bof = m_eof = true;
    resetEnd();
}

// The value is converted first, so a refused value throws before anything changes. A computed sum
// of the field has the old value taken out and the new one added. The handler runs after the row
// is marked modified and views are told, and it may write other fields itself.
void DataSet::writeField(Field& f, const QVariant& v)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DataSetError(QStringLiteral("Dataset not in edit or insert mode (field %1)").arg(f.name()));
    if (f.readOnly())
        throw DataSetError(QStringLiteral("Field '%1' cannot be modified").arg(f.name()));
    Row* r = currentRow();
    const QVariant stored = convertFor(f, v);
    ++m_changes;
    Impl::Sum& sum = d->sums[size_t(f.index())];
    if (sum.valid)
        sum.add(-d->store.toDouble(r->slot, f.index()));
    d->store.setValue(r->slot, f.index(), stored);
    if (sum.valid)
        sum.add(d->store.toDouble(r->slot, f.index()));
    m_modified = true;
    if (!m_disabled)
        emit rowChanged(m_cur);
    if (f.onChange())
        f.onChange()(f);
}

// ---------------------------------------------------------------------------
// Filter and sort

namespace {

constexpr qint64 nullKey = std::numeric_limits<qint64>::min();

// Writes each row's rank among texts to keys[i * stride]: equal texts, and
// texts the collator finds equal, share a rank; null rows get nullKey. Each
// distinct text gets its collation key once. Without a collator texts go by
// their code points.
void rankTexts(const std::vector<QStringView>& texts, const std::vector<bool>& nulls, const QCollator* coll,
               qint64* keys, size_t stride)
{
    // Each distinct text gets an id in order of first appearance, found through the hash; null
    // rows get none.
    QHash<QStringView, int> ids;
    std::vector<QStringView> distinct;
    std::vector<int> idOf(texts.size(), -1);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (nulls[i])
            continue;
        auto it = ids.constFind(texts[i]);
        if (it == ids.constEnd())
            it = ids.insert(texts[i], int(distinct.size()));
        // A fresh insert stored the next id, so this text has not been seen before.
        if (*it == int(distinct.size()))
            distinct.push_back(texts[i]);
        idOf[i] = *it;
    }
    std::vector<int> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<QCollatorSortKey> sortKeys;
    if (coll) {
        sortKeys.reserve(distinct.size());
        // With a collator, each distinct text gets one collation key; fromRawData wraps the view's
        // characters without copying them.
        for (QStringView t : distinct)
            sortKeys.push_back(coll->sortKey(QString::fromRawData(reinterpret_cast<const QChar*>(t.utf16()), t.size())));
    }
    auto cmp = [&](int a, int b) {
        return coll ? sortKeys[size_t(a)].compare(sortKeys[size_t(b)]) : distinct[size_t(a)].compare(distinct[size_t(b)]);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return cmp(a, b) < 0; });
    std::vector<qint64> rank(distinct.size());
    // The rank rises only where neighbouring texts compare unequal. Example: rows "a", "b", "a"
    // give ids 0, 1, 0 and ranks 0, 1, 0; nulls get nullKey, the least qint64.
    for (size_t i = 0; i < order.size(); ++i)
        rank[size_t(order[i])] = i == 0 ? 0 : rank[size_t(order[i - 1])] + (cmp(order[i - 1], order[i]) != 0);
    for (size_t i = 0; i < texts.size(); ++i)
        keys[i * stride] = idOf[i] < 0 ? nullKey : rank[size_t(idOf[i])];
}

bool isTextType(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }

} // namespace

// The view is all, passed through the filter when filtering is on, and then sorted. Sums are
// forgotten because the rows they covered may change.
void DataSet::rebuildView()
{
    d->forgetSums();
    d->view.clear();
    d->view.reserve(d->all.size());
    const FilterExpr* flt = (m_filtered && d->filter) ? d->filter.get() : nullptr;
    for (Row* r : d->all)
        if (!flt || flt->matches(d->store, r->slot))
            d->view.push_back(r);
    if (d->sortKeys.empty())
        return;

    // Every key of every row once, as a number: texts by their rank in
    // Chinese collation, numbers, flags and dates by value; nulls first.
    const RowStore& st = d->store;
    const size_t n = d->view.size();
    const size_t k = d->sortKeys.size();
    std::vector<qint64> keys(n * k);
    std::optional<QCollator> coll;
    for (size_t j = 0; j < k; ++j) {
        const Field& f = *d->fields[size_t(d->sortKeys[j].field)];
        const int c = f.index();
        // orderKey gives a stored key directly when the storage has one. Otherwise numbers and
        // flags become double keys, times become milliseconds since midnight, and date-times go
        // through dateTimeKey, with an unreadable one taking 0.
        if (f.isNumeric() || f.type() == FieldType::Boolean || f.type() == FieldType::Date
            || f.type() == FieldType::DateTime || f.type() == FieldType::Time) {
            for (size_t i = 0; i < n; ++i) {
                const RowStore::Slot s = d->view[i]->slot;
                qint64& key = keys[i * k + j];
                if (st.isNull(s, c))
                    key = nullKey;
                else if (st.orderKey(s, c, &key))
                    continue;
                else if (f.isNumeric() || f.type() == FieldType::Boolean)
                    key = RowStore::doubleKey(st.toDouble(s, c));
                else if (f.type() == FieldType::Time)
                    key = st.value(s, c).toTime().msecsSinceStartOfDay();
                else if (!RowStore::dateTimeKey(st.value(s, c), &key))
                    key = 0;
            }
            continue;
        }
        // One collator serves every text key and is built only when a text column is sorted.
        // Numeric mode is off, so "10" sorts before "9".
        if (isTextType(f.type()) && !coll) {
            coll.emplace(QLocale(QLocale::Chinese, QLocale::China));
            coll->setNumericMode(false);
        }
        if (isTextType(f.type()) && st.holdsText(c)) {
            // The column's places in Chinese order, kept by the storage.
            const std::vector<qint32>& ranks = st.textRanks(c, *coll);
            for (size_t i = 0; i < n; ++i) {
                const RowStore::Slot s = d->view[i]->slot;
                keys[i * k + j] = st.isNull(s, c) ? nullKey : ranks[s];
            }
            continue;
        }
        std::vector<QStringView> texts(n);
        std::vector<bool> nulls(n);
        std::vector<QString> held; // texts of a column that keeps other values
        if (!st.holdsText(c))
            held.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const RowStore::Slot s = d->view[i]->slot;
            nulls[i] = st.isNull(s, c);
            if (nulls[i])
                continue;
            if (held.empty()) {
                texts[i] = st.text(s, c);
            } else {
                held[i] = st.value(s, c).toString();
                texts[i] = held[i];
            }
        }
        // Text fields use the collator. Bytes, Blob and Unknown fields rank by the code points of
        // their text.
        rankTexts(texts, nulls, isTextType(f.type()) ? &*coll : nullptr, keys.data() + j, k);
    }
    std::vector<bool> desc(k);
    for (size_t j = 0; j < k; ++j)
        desc[j] = d->sortKeys[j].desc;
    std::vector<quint32> order(n);
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps rows with equal keys in their filtered order. Keys are compared in
    // priority order, each in its own direction; nulls hold the least key, so they come first
    // ascending and last descending.
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        const qint64* ka = keys.data() + size_t(a) * k;
        const qint64* kb = keys.data() + size_t(b) * k;
        for (size_t j = 0; j < k; ++j)
            if (ka[j] != kb[j])
                return desc[j] ? ka[j] > kb[j] : ka[j] < kb[j];
        return false;
    });
    std::vector<Row*> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = d->view[order[i]];
    d->view.swap(sorted);
}

// Re-applies filter and sort, keeping the current row when it stays visible.
void DataSet::refilter()
{
    resetBegin();
    const Bookmark b = bookmark();
    rebuildView();
    m_cur = -1;
    // The bookmark finds the same row again; otherwise the cursor goes to the first row, or -1
    // when the view is empty.
    for (int i = 0; b && i < recordCount(); ++i)
        if (d->view[i]->id == b)
            m_cur = i;
    if (m_cur < 0)
        m_cur = recordCount() ? 0 : -1;
    m_bof = m_cur <= 0;
    m_eof = recordCount() == 0;
    resetEnd();
}

// The expression is parsed before any edit is settled, so a bad one throws with nothing changed.
// While filtering is off it is only stored.
void DataSet::setFilter(const QString& expression)
{
    std::unique_ptr<FilterExpr> parsed;
    if (!expression.trimmed().isEmpty())
        parsed = FilterExpr::parse(expression, [this](const QString& name) { return findField(name); });
    checkBrowseMode();
    d->filter = std::move(parsed);
    m_filterText = expression;
    if (m_filtered && m_state != State::Inactive)
        refilter();
}

void DataSet::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    checkBrowseMode();
    m_filtered = on;
    if (m_state != State::Inactive)
        refilter();
}

// Parses the expression on every call. An out-of-range row gives false, but a bad expression still
// throws.
bool DataSet::matches(int row, const QString& expression) const
{
    auto expr = FilterExpr::parse(expression, [this](const QString& name) { return findField(name); });
    if (row < 0 || row >= recordCount())
        return false;
    return expr->matches(d->store, d->view[row]->slot);
}

// Keys are split on ',' or ';'. Each is a field name, optionally in brackets, optionally followed
// by asc or desc. Example: "[Qty] desc; Name" sorts by Qty descending, then by Name. Parsing and
// field lookup finish before edits are settled, and an empty spec returns to the loaded order.
void DataSet::setSort(const QString& spec)
{
    std::vector<Impl::SortKey> keys;
    for (QString part : spec.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool desc = false;
        if (words.size() == 2 && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0)
            desc = true;
        else if (words.size() == 2 && words[1].compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0)
            desc = false;
        else if (words.size() != 1)
            throw DataSetError(QStringLiteral("Bad sort order: %1").arg(spec));
        QString name = words[0];
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        keys.push_back({fieldByName(name).index(), desc});
    }
    checkBrowseMode();
    d->sortKeys = std::move(keys);
    m_sortText = spec;
    if (m_state != State::Inactive)
        refilter();
}

// ---------------------------------------------------------------------------
// Controls

void DataSet::disableControls()
{
    // Calls nest: only the first disable sends aboutToReset, and only the matching last enable
    // sends reset and the current row.
    if (m_disabled++ == 0)
        emit aboutToReset();
}

void DataSet::enableControls()
{
    // An enable with no matching disable is ignored.
    if (m_disabled == 0)
        return;
    if (--m_disabled == 0) {
        emit reset();
        emit currentRowChanged(m_cur);
    }
}

// ---------------------------------------------------------------------------
// Fast access

QVariant DataSet::valueAt(int row, int fieldIndex) const
{
    // A row or field out of range gives an invalid QVariant rather than throwing.
    if (row < 0 || row >= int(d->view.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    return d->cell(d->view[row], fieldIndex);
}

// For an unchanged or inserted row this is the current value.
QVariant DataSet::originalValueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(d->view.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    return d->original(d->view[row], fieldIndex);
}

DataSet::RowStatus DataSet::rowStatus(int row) const
{
    if (row < 0 || row >= int(d->view.size()))
        return RowStatus::Unchanged;
    return d->view[row]->status;
}

// Computed over the view on its first request, then kept up to date by writes and row removals
// until a reload, filter, sort or bulk change forgets it. Nulls are skipped, and an unknown index
// gives 0.
double DataSet::sum(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return 0;
    Impl::Sum& s = d->sums[size_t(fieldIndex)];
    if (!s.valid) {
        s = {};
        s.valid = true;
        for (const Row* r : d->view)
            if (!d->store.isNull(r->slot, fieldIndex))
                s.add(d->store.toDouble(r->slot, fieldIndex));
    }
    return s.value();
}

double DataSet::sum(const QString& fieldName) const { return sum(fieldByName(fieldName).index()); }

// ---------------------------------------------------------------------------
// Change log and write-back

bool DataSet::hasChanges() const
{
    // True when any row is deleted or any row is not Unchanged. An edit not yet posted does not
    // count.
    if (!d->deleted.empty())
        return true;
    return std::any_of(d->all.begin(), d->all.end(), [](const Row* r) { return r->status != RowStatus::Unchanged; });
}

// Settles edits, destroys deleted rows and drops every original, so applyUpdates afterwards has
// nothing to write.
void DataSet::mergeChangeLog()
{
    checkBrowseMode();
    for (Row* r : d->deleted)
        d->destroy(r);
    d->deleted.clear();
    for (Row* r : d->all) {
        r->status = RowStatus::Unchanged;
        d->dropOriginal(r);
    }
}

// Undoes every change since the last load or merge: inserted rows go, changed rows take their
// originals back, and deleted rows return. The cursor goes to the first row.
void DataSet::cancelUpdates()
{
    if (m_state == State::Inactive)
        return;
    cancel();
    resetBegin();
    std::vector<Row*> kept;
    for (Row* r : d->all) {
        if (r->status == RowStatus::Inserted) {
            d->destroy(r);
            continue;
        }
        d->backToOriginal(r);
        r->status = RowStatus::Unchanged;
        kept.push_back(r);
    }
    // Deleted rows come back at the end of the loaded order.
    for (Row* r : d->deleted) {
        d->backToOriginal(r);
        r->status = RowStatus::Unchanged;
        kept.push_back(r);
    }
    d->deleted.clear();
    d->all.swap(kept);
    rebuildView();
    m_cur = recordCount() ? 0 : -1;
    m_bof = true;
    m_eof = recordCount() == 0;
    resetEnd();
}

namespace {
// One rule for the whole process; null means no column treats empty text as null.
DataSet::EmptyAsNullRule g_emptyAsNull = nullptr;
} // namespace

void DataSet::setEmptyAsNullRule(EmptyAsNullRule rule) { g_emptyAsNull = rule; }

bool DataSet::emptyAsNull(const QString& table, const QString& column)
{
    return g_emptyAsNull && g_emptyAsNull(table, column);
}

// Writes the change log to table in one transaction: deletes first, then each modified or inserted
// row in loaded order. Keys come from the original values, so a row whose key was edited is still
// found. A delete or update that touches anything other than exactly one row throws before the
// commit. The log is not merged here.
void DataSet::applyUpdates(Connection& conn, const QString& table, const QStringList& keyFields)
{
    checkBrowseMode();
    // The table and key names pass CheckIdent before they go into SQL text.
    CheckIdent(table);
    if (keyFields.isEmpty())
        throw DataSetError(QStringLiteral("No key fields to write %1 back").arg(table));
    std::vector<int> keys;
    QStringList keyParts;
    for (const QString& k : keyFields) {
        keys.push_back(fieldByName(CheckIdent(k)).index());
        keyParts << d->fields[keys.back()]->name() + QStringLiteral(" = ?");
    }
    const QString whereKey = keyParts.join(QStringLiteral(" AND "));
    // The columns the table has; the dataset's others (lookups) stay behind.
    std::vector<int> cols;
    std::vector<bool> nullWhenEmpty;
    {
        // An empty select gives the table's columns. Fields not among them, or not plain
        // identifiers, are left out of every statement.
        const DbResult q = conn.select(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table));
        for (const auto& f : d->fields)
            if (q.indexOf(f->name()) >= 0 && IsPlainIdent(f->name())) {
                cols.push_back(f->index());
                nullWhenEmpty.push_back(emptyAsNull(table, f->name()));
            }
    }
    // Columns named by the empty-as-null rule write an empty string as null.
    auto valueOf = [&](const Row* r, size_t j) -> QVariant {
        const QVariant x = d->cell(r, cols[j]);
        if (nullWhenEmpty[j] && x.typeId() == QMetaType::QString && x.toString().isEmpty())
            return QVariant();
        return x;
    };
    auto addKey = [&](const Row* r, QVariantList& params) {
        for (int k : keys)
            params << d->original(r, k);
    };
    auto vanished = [&](const Row* r) {
        QStringList vals;
        for (int k : keys)
            vals << d->original(r, k).toString();
        return DataSetError(QStringLiteral("The row %1 of %2 was changed or deleted by another user")
                                .arg(vals.join(QLatin1Char('/')), table));
    };
    // One text per shape (the columns a row sets), so the connection
    // prepares each shape once and runs the rows through it.
    QHash<QByteArray, QString> shapes;
    auto shape = [&](char kind, const QByteArray& mask) -> const QString& {
        // The cache key is the kind letter followed by one '0' or '1' per column. Example: columns
        // A, B, C with mask "101" for an update give UPDATE t SET A = ?, C = ? WHERE followed by
        // the key condition.
        QString& sql = shapes[kind + mask];
        if (!sql.isEmpty())
            return sql;
        QStringList names;
        for (size_t j = 0; j < cols.size(); ++j)
            if (mask[qsizetype(j)] == '1')
                names << d->fields[cols[j]]->name();
        if (kind == 'u')
            sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, names.join(QStringLiteral(" = ?, ")), whereKey);
        else if (names.isEmpty()) // null columns are left out so the table's defaults apply
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        else
            sql = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                      .arg(table, names.join(QLatin1Char(',')),
                           QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        return sql;
    };

    Transaction tx(conn);
    QVariantList params;
    const QString deleteSql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, whereKey);
    for (const Row* r : d->deleted) {
        params.clear();
        addKey(r, params);
        if (conn.exec(deleteSql, params) != 1)
            throw vanished(r);
    }
    // One mask is reused for every row and fully rewritten each time.
    QByteArray mask(qsizetype(cols.size()), '0');
    for (const Row* r : d->all) {
        if (r->status != RowStatus::Modified && r->status != RowStatus::Inserted)
            continue;
        const bool update = r->status == RowStatus::Modified;
        params.clear();
        for (size_t j = 0; j < cols.size(); ++j) {
            const QVariant now = valueOf(r, j);
            // An insert sets only non-null columns. An update sets only columns whose value
            // differs from the original, and null against non-null counts as different.
            bool sets = now.isValid();
            if (update) {
                const QVariant was = d->original(r, cols[j]);
                sets = !(now.isValid() == was.isValid() && now == was);
            }
            mask[qsizetype(j)] = sets ? '1' : '0';
            if (sets)
                params << now;
        }
        if (!update) {
            conn.exec(shape('i', mask), params);
            continue;
        }
        // An update with no differing column sends no statement.
        if (params.isEmpty())
            continue;
        addKey(r, params);
        if (conn.exec(shape('u', mask), params) != 1)
            throw vanished(r);
    }
    tx.commit();
}

// Uses the given connection, else the one the dataset was opened on, else the default. The change
// log is merged only when no transaction is still open on that connection.
void DataSet::updateBatch(const QString& table, const QStringList& keyFields, Connection* conn)
{
    Connection& c = conn ? *conn : (d->conn ? *d->conn : Db());
    applyUpdates(c, table, keyFields);
    if (!c.inTransaction())
        mergeChangeLog();
}

// ---------------------------------------------------------------------------
// Persistence and copy

namespace {
constexpr quint32 kMagic = 0x48564453; // "HVDS"
// Loading refuses any other version.
constexpr quint16 kVersion = 1;
} // namespace

// Fields, filter, sort and rows (with their original values) of a dataset.
struct DataSet::Snapshot {
    struct Def {
        QString name, label, format;
        quint8 type = 0;
        qint32 size = 0;
        bool readOnly = false, visible = true;
    };
    struct Saved {
        quint8 status = 0;
        QVector<QVariant> values, orig;
        bool hasOrig = false;
    };
    std::vector<Def> defs;
    QString filterText, sortText;
    bool filtered = false;
    std::vector<Saved> all, deleted;
};

// Copies each field's name, label, format, type, size and flags, the filter and sort texts, and
// every live and deleted row with its originals. Masks, handlers and the cursor are not part of
// it.
DataSet::Snapshot DataSet::snapshot() const
{
    Snapshot out;
    for (const auto& f : d->fields)
        out.defs.push_back({f->name(), f->m_label, f->displayFormat(), quint8(f->type()), qint32(f->size()),
                            f->readOnly(), f->visible()});
    out.filterText = m_filterText;
    out.filtered = m_filtered;
    out.sortText = m_sortText;
    // The row being edited is taken as it stands.
    auto take = [&](const std::vector<Row*>& rows, std::vector<Snapshot::Saved>& into) {
        for (const Row* r : rows) {
            Snapshot::Saved saved;
            saved.status = quint8(r->status);
            saved.values = d->values(r->slot);
            saved.hasOrig = r->orig != RowStore::NoSlot;
            if (saved.hasOrig)
                saved.orig = d->values(r->orig);
            into.push_back(std::move(saved));
        }
    };
    take(d->all, out.all);
    take(d->deleted, out.deleted);
    return out;
}

// Layout: magic, version, field count and definitions, filter text and flag, sort text, then live
// rows and deleted rows, each as status, values, hasOrig, and originals when present. The
// QDataStream version is fixed so the bytes stay the same across Qt releases.
void DataSet::saveToStream(QIODevice& out) const
{
    const Snapshot saved = snapshot();
    QDataStream s(&out);
    s.setVersion(QDataStream::Qt_6_4);
    s << kMagic << kVersion;
    s << quint32(saved.defs.size());
    for (const Snapshot::Def& f : saved.defs)
        s << f.name << f.type << f.size << f.label << f.format << f.readOnly << f.visible;
    s << saved.filterText << saved.filtered << saved.sortText;
    auto writeRows = [&](const std::vector<Snapshot::Saved>& rows) {
        s << quint32(rows.size());
        for (const Snapshot::Saved& r : rows) {
            s << r.status << r.values << r.hasOrig;
            if (r.hasOrig)
                s << r.orig;
        }
    };
    writeRows(saved.all);
    writeRows(saved.deleted);
    if (s.status() != QDataStream::Ok)
        throw DataSetError(QStringLiteral("The dataset could not be written"));
}

// Validates while reading: a status above Deleted, a value count other than the field count, or a
// Modified or Deleted row without originals (or any other row with them) throws. All of this
// happens before install, so a bad file leaves the dataset as it was.
void DataSet::loadFromStream(QIODevice& in)
{
    QDataStream s(&in);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    s >> magic >> version;
    if (magic != kMagic || version != kVersion)
        throw DataSetError(QStringLiteral("Not a saved dataset"));
    quint32 nFields = 0;
    s >> nFields;
    Snapshot saved;
    saved.defs.resize(nFields);
    for (Snapshot::Def& f : saved.defs)
        s >> f.name >> f.type >> f.size >> f.label >> f.format >> f.readOnly >> f.visible;
    s >> saved.filterText >> saved.filtered >> saved.sortText;
    auto readRows = [&](std::vector<Snapshot::Saved>& into) {
        quint32 n = 0;
        s >> n;
        // Row reading stops at the first stream error, and the status check after both lists then
        // reports the damage.
        for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
            Snapshot::Saved r;
            s >> r.status >> r.values >> r.hasOrig;
            if (r.hasOrig)
                s >> r.orig;
            const bool needsOrig = r.status == quint8(RowStatus::Modified) || r.status == quint8(RowStatus::Deleted);
            if (r.status > quint8(RowStatus::Deleted) || r.values.size() != int(nFields)
                || (r.hasOrig && r.orig.size() != int(nFields)) || needsOrig != r.hasOrig)
                throw DataSetError(QStringLiteral("Not a saved dataset"));
            into.push_back(std::move(r));
        }
    };
    readRows(saved.all);
    readRows(saved.deleted);
    if (s.status() != QDataStream::Ok)
        throw DataSetError(QStringLiteral("The saved dataset is damaged"));
    install(std::move(saved));
}

// Replaces the dataset wholesale: it is closed first, then fields are rebuilt with labels, formats
// and flags, and rows are placed with their statuses. The filter is reparsed, so a bad text throws
// here, and the sort goes through setSort at the end.
void DataSet::install(Snapshot&& saved)
{
    const int nFields = int(saved.defs.size());
    close();
    resetBegin();
    std::vector<FieldDef> plain;
    for (const Snapshot::Def& def : saved.defs)
        plain.push_back({def.name, FieldType(def.type), def.size});
    d->setFields(this, plain);
    for (int i = 0; i < nFields; ++i) {
        Field& f = *d->fields[i];
        f.m_label = saved.defs[i].label;
        f.m_format = saved.defs[i].format;
        f.m_readOnly = saved.defs[i].readOnly;
        f.m_visible = saved.defs[i].visible;
    }
    auto place = [&](const std::vector<Snapshot::Saved>& from, std::vector<Row*>& into) {
        for (const Snapshot::Saved& row : from) {
            Row* r = d->makeRow();
            for (int c = 0; c < nFields; ++c)
                d->store.setValue(r->slot, c, row.values[c]);
            if (row.hasOrig) {
                r->orig = d->store.allocate();
                for (int c = 0; c < nFields; ++c)
                    d->store.setValue(r->orig, c, row.orig[c]);
            }
            r->status = RowStatus(row.status);
            into.push_back(r);
        }
    };
    place(saved.all, d->all);
    place(saved.deleted, d->deleted);
    d->conn = nullptr;
    m_sql.clear();
    m_filterText = saved.filterText;
    m_sortText = saved.sortText;
    d->filter.reset();
    d->sortKeys.clear();
    m_filtered = false;
    m_state = State::Browse;
    if (!saved.filterText.trimmed().isEmpty())
        d->filter = FilterExpr::parse(saved.filterText, [this](const QString& name) { return findField(name); });
    m_filtered = saved.filtered;
    rebuildView();
    m_cur = recordCount() ? 0 : -1;
    m_bof = true;
    m_eof = recordCount() == 0;
    resetEnd();
    emit stateChanged(m_state);
    if (!saved.sortText.isEmpty())
        setSort(saved.sortText);
}

// QSaveFile writes to a temporary file and replaces the target only at commit, so a failed save
// leaves the old file in place.
void DataSet::saveToFile(const QString& fileName) const
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        throw DataSetError(QStringLiteral("Cannot create the file %1").arg(fileName));
    saveToStream(f);
    if (!f.commit())
        throw DataSetError(QStringLiteral("Cannot write the file %1").arg(fileName));
}

void DataSet::loadFromFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw DataSetError(QStringLiteral("Cannot open the file %1").arg(fileName));
    loadFromStream(f);
}

// Copies another dataset through a snapshot, then its masks, its connection, SQL and parameters so
// that requery works, and its cursor position. A closed source leaves this dataset closed.
void DataSet::assign(const DataSet& other)
{
    if (&other == this)
        return;
    install(other.snapshot());
    for (int i = 0; i < fieldCount(); ++i)
        if (other.d->fields[i]->masked())
            d->fields[i]->setMasked(true, other.d->fields[i]->maskText());
    d->conn = other.d->conn;
    m_sql = other.m_sql;
    d->params = other.d->params;
    d->named = other.d->named;
    d->useNamed = other.d->useNamed;
    if (other.active() && other.recNo() >= 0)
        setRecNo(other.recNo());
    else if (!other.active())
        close();
}
