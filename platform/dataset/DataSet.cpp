#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/dataset/DisplayFormat.h"
#include "platform/dataset/FilterExpr.h"
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"
#include <QCollator>
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <algorithm>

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

bool IsNumericType(FieldType t)
{
    return IsIntegerType(t) || t == FieldType::Float || t == FieldType::Currency || t == FieldType::BCD;
}

// ---------------------------------------------------------------------------
// Rows

// The values of a row, stored right behind its header: one allocation per
// row keeps loading and freeing large sets cheap.
struct RowValues {
    QVariant* p = nullptr;
    int n = 0;

    const QVariant& at(int i) const { return p[i]; }
    QVariant& operator[](int i) { return p[i]; }
    QVariant* data() { return p; }
    const QVariant* constData() const { return p; }
    int size() const { return n; }
    operator QVector<QVariant>() const { return QVector<QVariant>(p, p + n); }
    RowValues& operator=(const QVector<QVariant>& from)
    {
        std::copy(from.begin(), from.begin() + std::min<qsizetype>(from.size(), n), p);
        return *this;
    }
};

struct DataSet::Row {
    RowValues v;
    // Values as loaded (or as of the last merge); set once a loaded row changes.
    std::unique_ptr<QVector<QVariant>> orig;
    RowStatus status = RowStatus::Unchanged;
    qint64 id = 0;

    const QVariant* original() const { return orig ? orig->constData() : v.constData(); }

    static Row* make(int n)
    {
        static_assert(sizeof(Row) % alignof(QVariant) == 0);
        void* mem = ::operator new(sizeof(Row) + sizeof(QVariant) * size_t(n));
        Row* r = new (mem) Row;
        r->v.p = reinterpret_cast<QVariant*>(r + 1);
        r->v.n = n;
        std::uninitialized_default_construct_n(r->v.p, n);
        return r;
    }
    static void destroy(Row* r)
    {
        std::destroy_n(r->v.p, r->v.n);
        r->~Row();
        ::operator delete(r);
    }
};

struct DataSet::Impl {
    std::vector<std::unique_ptr<Field>> fields;
    QHash<QString, int> byName; // lower-cased name -> index
    std::vector<Row*> all;      // live rows in their loaded/appended order
    std::vector<Row*> view;     // rows shown: all, filtered and sorted
    std::vector<Row*> deleted;  // deleted rows that exist in the database
    qint64 nextId = 1;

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

    // Edit in progress: the values before it, to restore on cancel.
    QVector<QVariant> backup;

    ~Impl() { clearRows(); }

    void setFields(DataSet* owner, const std::vector<FieldDef>& defs)
    {
        fields.clear();
        byName.clear();
        for (const FieldDef& def : defs) {
            const int idx = int(fields.size());
            fields.emplace_back(new Field(owner, idx, def.name, def.type, def.size));
            byName.insert(def.name.toLower(), idx);
        }
    }

    void clearRows()
    {
        for (Row* r : all)
            Row::destroy(r);
        for (Row* r : deleted)
            Row::destroy(r);
        all.clear();
        view.clear();
        deleted.clear();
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

    Row* makeRow(int n)
    {
        Row* r = Row::make(n);
        r->id = nextId++;
        return r;
    }
};

namespace {

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

FieldType typeOf(unsigned oid)
{
    // By PostgreSQL type oid; other types (citext, varchar, ...) are text.
    static const QHash<unsigned, FieldType> byOid{
        {21, FieldType::SmallInt}, {23, FieldType::Integer},   {20, FieldType::LargeInt}, {16, FieldType::Boolean},
        {700, FieldType::Float},   {701, FieldType::Float},    {790, FieldType::Currency}, {1700, FieldType::BCD},
        {1082, FieldType::Date},   {1083, FieldType::Time},    {1266, FieldType::Time},   {1114, FieldType::DateTime},
        {1184, FieldType::DateTime}, {17, FieldType::Blob},    {25, FieldType::Memo},     {26, FieldType::LargeInt},
        {28, FieldType::LargeInt}, {29, FieldType::LargeInt}};
    return byOid.value(oid, FieldType::String);
}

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
    if (isNullValue(v))
        return {};
    const FieldType t = f.type();
    const bool isText = v.typeId() == QMetaType::QString;
    if (isText && t != FieldType::String && t != FieldType::Memo && v.toString().trimmed().isEmpty())
        return {};
    bool ok = true;
    QVariant out;
    switch (t) {
    case FieldType::String:
    case FieldType::Memo:
        if (v.typeId() == QMetaType::QString)
            return v;
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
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
        ok = out.toDate().isValid();
        break;
    case FieldType::Time:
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

QVariant Field::value() const
{
    DataSet::Row* r = m_ds->currentRow();
    return r ? r->v.at(m_index) : QVariant();
}

bool Field::isNull() const { return !value().isValid(); }

QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    switch (m_type) {
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return QString::number(v.toDouble(), 'g', 15);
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

int Field::asInteger() const { return int(asLargeInt()); }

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

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("1");
    }
    return v.toBool();
}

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

void Field::setValue(const QVariant& v) { m_ds->writeField(*this, v); }

QString Field::displayText() const { return displayText(value()); }

QString Field::displayText(const QVariant& v) const
{
    if (m_masked)
        return m_maskText;
    return FormatFieldValue(m_type, v, m_format);
}

Field::ChangeHandler Field::detachOnChange()
{
    ChangeHandler h = std::move(m_onChange);
    m_onChange = nullptr;
    return h;
}

DetachedChanges::DetachedChanges(DataSet& ds, const QStringList& fieldNames) : m_ds(ds)
{
    for (const QString& n : fieldNames)
        if (Field* f = ds.findField(n))
            m_saved.emplace_back(n, f->detachOnChange());
}

DetachedChanges::~DetachedChanges()
{
    for (auto& [name, handler] : m_saved)
        if (Field* f = m_ds.findField(name))
            f->setOnChange(std::move(handler));
}

// ---------------------------------------------------------------------------
// DataSet: opening

DataSet::DataSet(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {}

DataSet::~DataSet()
{
    // Models and views see an empty dataset before it goes.
    close();
}

void DataSet::resetBegin()
{
    if (!m_disabled)
        emit aboutToReset();
}

void DataSet::resetEnd()
{
    if (!m_disabled) {
        emit reset();
        emit currentRowChanged(m_cur);
    }
}

// Runs the statement of an open; a failed open leaves the dataset closed.
template <class F>
static DbResult runOrClose(DataSet& ds, F&& select)
{
    try {
        return select();
    } catch (...) {
        ds.close();
        throw;
    }
}

void DataSet::open(const QString& sql, const QVariantList& params, Connection* conn)
{
    Connection& c = conn ? *conn : Db();
    DbResult q = runOrClose(*this, [&] { return c.select(sql, params); });
    d->conn = &c;
    d->params = params;
    d->named.clear();
    d->useNamed = false;
    m_sql = sql;
    loadQuery(q);
}

void DataSet::open(const QString& sql, const QVariantMap& named, Connection* conn)
{
    Connection& c = conn ? *conn : Db();
    DbResult q = runOrClose(*this, [&] { return c.select(sql, named); });
    d->conn = &c;
    d->params.clear();
    d->named = named;
    d->useNamed = true;
    m_sql = sql;
    loadQuery(q);
}

void DataSet::open(DbResult& query)
{
    d->conn = nullptr;
    m_sql.clear();
    loadQuery(query);
}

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
    try {
        d->filter = FilterExpr::parse(m_filterText, [this](const QString& name) { return findField(name); });
    } catch (const FilterError&) {
        m_filterText.clear();
        m_filtered = false;
    }
}

void DataSet::loadQuery(DbResult& q)
{
    resetBegin();
    // Keep the labels, formats, masks and handlers a window set on fields
    // of the same name when the columns come back unchanged.
    std::vector<FieldDef> defs;
    defs.reserve(q.columnCount());
    for (int i = 0; i < q.columnCount(); ++i)
        defs.push_back({q.columnName(i), typeOf(q.columnType(i)), q.columnSize(i)});
    bool same = int(defs.size()) == fieldCount();
    for (int i = 0; same && i < int(defs.size()); ++i)
        same = defs[i].name.compare(d->fields[i]->name(), Qt::CaseInsensitive) == 0
               && defs[i].type == d->fields[i]->type();
    // Reopening with the same columns refills the rows already allocated:
    // a window's requery then costs about what walking the query costs.
    std::vector<Row*> spare;
    if (same) {
        spare.swap(d->all);
        spare.insert(spare.end(), d->deleted.begin(), d->deleted.end());
        d->deleted.clear();
        d->view.clear();
    } else {
        d->clearRows();
        d->setFields(this, defs);
    }
    const int n = int(defs.size());
    size_t reused = 0;
    while (q.next()) {
        Row* r;
        if (reused < spare.size()) {
            r = spare[reused++];
            r->orig.reset();
            r->status = RowStatus::Unchanged;
            r->id = d->nextId++;
        } else {
            r = d->makeRow(n);
        }
        QVariant* out = r->v.data();
        for (int i = 0; i < n; ++i)
            out[i] = q.value(i); // a null comes as an invalid QVariant
        d->all.push_back(r);
    }
    for (size_t i = reused; i < spare.size(); ++i)
        Row::destroy(spare[i]);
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

void DataSet::close()
{
    if (m_state == State::Inactive)
        return;
    resetBegin();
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

int DataSet::fieldIndex(const QString& name) const { return d->byName.value(name.toLower(), -1); }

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

DataSet::Row* DataSet::currentRow() const
{
    return (m_cur >= 0 && m_cur < int(d->view.size())) ? d->view[m_cur] : nullptr;
}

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
    moveTo(row);
    m_bof = m_cur <= 0;
    m_eof = m_cur < 0;
}

void DataSet::first()
{
    moveTo(0);
    m_bof = true;
    m_eof = recordCount() == 0;
}

void DataSet::last()
{
    moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = recordCount() == 0;
}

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

void DataSet::moveBy(int distance)
{
    const int count = recordCount();
    const int target = m_cur + distance;
    moveTo(target);
    m_bof = count == 0 || target < 0;
    m_eof = count == 0 || target >= count;
}

DataSet::Bookmark DataSet::bookmark() const
{
    Row* r = currentRow();
    return r ? r->id : 0;
}

bool DataSet::bookmarkValid(Bookmark b) const
{
    if (b == 0)
        return false;
    return std::any_of(d->view.begin(), d->view.end(), [b](const Row* r) { return r->id == b; });
}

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

bool sameValue(const Field& f, const QVariant& have, const QVariant& want, bool caseInsensitive, bool partial)
{
    if (isNullValue(want))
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

static std::vector<Field*> fieldsOf(const DataSet& ds, const QString& names)
{
    std::vector<Field*> out;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.push_back(&ds.fieldByName(n.trimmed()));
    return out;
}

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
    d->backup = currentRow()->v;
    m_modified = false;
    setState(State::Edit);
}

void DataSet::newRow(int viewPos, int allPos)
{
    Row* r = d->makeRow(fieldCount());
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

void DataSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (beforePost)
        beforePost(*this);
    Row* r = currentRow();
    if (m_state == State::Edit && r && m_modified && r->status == RowStatus::Unchanged) {
        r->orig = std::make_unique<QVector<QVariant>>(d->backup);
        r->status = RowStatus::Modified;
    }
    d->backup.clear();
    m_modified = false;
    setState(State::Browse);
    if (afterPost)
        afterPost(*this);
}

void DataSet::cancel()
{
    if (m_state == State::Edit) {
        Row* r = currentRow();
        if (r) {
            r->v = d->backup;
            if (!m_disabled)
                emit rowChanged(m_cur);
        }
        d->backup.clear();
        m_modified = false;
        setState(State::Browse);
    } else if (m_state == State::Insert) {
        Row* r = currentRow();
        const int pos = m_cur;
        if (!m_disabled)
            emit rowsAboutToBeRemoved(pos, pos);
        d->unlink(pos);
        Row::destroy(r);
        m_cur = std::min(pos, recordCount() - 1);
        m_modified = false;
        setState(State::Browse);
        if (!m_disabled) {
            emit rowsRemoved();
            emit currentRowChanged(m_cur);
        }
        m_bof = m_cur <= 0;
        m_eof = recordCount() == 0;
    }
}

void DataSet::checkBrowseMode()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (m_modified)
        post();
    else
        cancel();
}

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
    Row* r = currentRow();
    if (m_state == State::Edit) {
        r->v = d->backup;
        d->backup.clear();
        m_modified = false;
        setState(State::Browse);
    }
    const int pos = m_cur;
    if (!m_disabled)
        emit rowsAboutToBeRemoved(pos, pos);
    d->unlink(pos);
    if (r->status == RowStatus::Inserted) {
        Row::destroy(r);
    } else {
        if (!r->orig)
            r->orig = std::make_unique<QVector<QVariant>>(r->v);
        r->status = RowStatus::Deleted;
        d->deleted.push_back(r);
    }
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

void DataSet::writeField(Field& f, const QVariant& v)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DataSetError(QStringLiteral("Dataset not in edit or insert mode (field %1)").arg(f.name()));
    if (f.readOnly())
        throw DataSetError(QStringLiteral("Field '%1' cannot be modified").arg(f.name()));
    Row* r = currentRow();
    r->v[f.index()] = convertFor(f, v);
    m_modified = true;
    if (!m_disabled)
        emit rowChanged(m_cur);
    if (f.onChange())
        f.onChange()(f);
}

// ---------------------------------------------------------------------------
// Filter and sort

void DataSet::rebuildView()
{
    d->view.clear();
    d->view.reserve(d->all.size());
    const FilterExpr* flt = (m_filtered && d->filter) ? d->filter.get() : nullptr;
    for (Row* r : d->all)
        if (!flt || flt->matches(r->v.constData()))
            d->view.push_back(r);
    if (d->sortKeys.empty())
        return;

    // Texts sort through precomputed collation keys; other kinds by value.
    QCollator coll(QLocale(QLocale::Chinese, QLocale::China));
    coll.setNumericMode(false);
    const size_t n = d->view.size();
    const size_t k = d->sortKeys.size();
    std::vector<std::optional<QCollatorSortKey>> textKeys(n * k);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < k; ++j) {
            const Field& f = *d->fields[d->sortKeys[j].field];
            if (f.type() != FieldType::String && f.type() != FieldType::Memo)
                continue;
            const QVariant& v = d->view[i]->v.at(f.index());
            if (v.isValid())
                textKeys[i * k + j].emplace(coll.sortKey(v.toString()));
        }
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    auto cmpValues = [](const Field& f, const QVariant& a, const QVariant& b) -> int {
        if (!a.isValid() || !b.isValid())
            return int(a.isValid()) - int(b.isValid());
        if (f.isNumeric() || f.type() == FieldType::Boolean) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (f.type() == FieldType::Date || f.type() == FieldType::DateTime || f.type() == FieldType::Time) {
            const QPartialOrdering o = QVariant::compare(a, b);
            return o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
        }
        return a.toString().compare(b.toString());
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (size_t j = 0; j < k; ++j) {
            const Impl::SortKey& sk = d->sortKeys[j];
            const Field& f = *d->fields[sk.field];
            int c;
            const auto& ka = textKeys[a * k + j];
            const auto& kb = textKeys[b * k + j];
            if (f.type() == FieldType::String || f.type() == FieldType::Memo) {
                if (!ka || !kb)
                    c = int(bool(ka)) - int(bool(kb));
                else
                    c = ka->compare(*kb);
            } else {
                c = cmpValues(f, d->view[a]->v.at(sk.field), d->view[b]->v.at(sk.field));
            }
            if (c != 0)
                return sk.desc ? c > 0 : c < 0;
        }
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
    for (int i = 0; b && i < recordCount(); ++i)
        if (d->view[i]->id == b)
            m_cur = i;
    if (m_cur < 0)
        m_cur = recordCount() ? 0 : -1;
    m_bof = m_cur <= 0;
    m_eof = recordCount() == 0;
    resetEnd();
}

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

bool DataSet::matches(int row, const QString& expression) const
{
    auto expr = FilterExpr::parse(expression, [this](const QString& name) { return findField(name); });
    if (row < 0 || row >= recordCount())
        return false;
    return expr->matches(d->view[row]->v.constData());
}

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
    if (m_disabled++ == 0)
        emit aboutToReset();
}

void DataSet::enableControls()
{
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
    if (row < 0 || row >= int(d->view.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    return d->view[row]->v.at(fieldIndex);
}

DataSet::RowStatus DataSet::rowStatus(int row) const
{
    if (row < 0 || row >= int(d->view.size()))
        return RowStatus::Unchanged;
    return d->view[row]->status;
}

double DataSet::sum(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return 0;
    double s = 0;
    for (const Row* r : d->view) {
        const QVariant& v = r->v.at(fieldIndex);
        if (v.isValid())
            s += v.toDouble();
    }
    return s;
}

double DataSet::sum(const QString& fieldName) const { return sum(fieldByName(fieldName).index()); }

// ---------------------------------------------------------------------------
// Change log and write-back

bool DataSet::hasChanges() const
{
    if (!d->deleted.empty())
        return true;
    return std::any_of(d->all.begin(), d->all.end(), [](const Row* r) { return r->status != RowStatus::Unchanged; });
}

void DataSet::mergeChangeLog()
{
    checkBrowseMode();
    for (Row* r : d->deleted)
        Row::destroy(r);
    d->deleted.clear();
    for (Row* r : d->all) {
        r->status = RowStatus::Unchanged;
        r->orig.reset();
    }
}

void DataSet::cancelUpdates()
{
    if (m_state == State::Inactive)
        return;
    cancel();
    resetBegin();
    std::vector<Row*> kept;
    for (Row* r : d->all) {
        if (r->status == RowStatus::Inserted) {
            Row::destroy(r);
            continue;
        }
        if (r->orig) {
            r->v = *r->orig;
            r->orig.reset();
        }
        r->status = RowStatus::Unchanged;
        kept.push_back(r);
    }
    // Deleted rows come back at the end of the loaded order.
    for (Row* r : d->deleted) {
        r->v = *r->orig;
        r->orig.reset();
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
DataSet::EmptyAsNullRule g_emptyAsNull = nullptr;
} // namespace

void DataSet::setEmptyAsNullRule(EmptyAsNullRule rule) { g_emptyAsNull = rule; }

bool DataSet::emptyAsNull(const QString& table, const QString& column)
{
    return g_emptyAsNull && g_emptyAsNull(table, column);
}

void DataSet::applyUpdates(Connection& conn, const QString& table, const QStringList& keyFields)
{
    checkBrowseMode();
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
        const DbResult q = conn.select(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table));
        for (const auto& f : d->fields)
            if (q.indexOf(f->name()) >= 0 && IsPlainIdent(f->name())) {
                cols.push_back(f->index());
                nullWhenEmpty.push_back(emptyAsNull(table, f->name()));
            }
    }
    auto valueOf = [&](const Row* r, size_t j) -> QVariant {
        const QVariant& x = r->v.at(cols[j]);
        if (nullWhenEmpty[j] && x.typeId() == QMetaType::QString && x.toString().isEmpty())
            return QVariant();
        return x;
    };
    auto addKey = [&](const Row* r, QVariantList& params) {
        for (int k : keys)
            params << r->original()[k];
    };
    auto vanished = [&](const Row* r) {
        QStringList vals;
        for (int k : keys)
            vals << r->original()[k].toString();
        return DataSetError(QStringLiteral("The row %1 of %2 was changed or deleted by another user")
                                .arg(vals.join(QLatin1Char('/')), table));
    };
    // One text per shape (the columns a row sets), so the connection
    // prepares each shape once and runs the rows through it.
    QHash<QByteArray, QString> shapes;
    auto shape = [&](char kind, const QByteArray& mask) -> const QString& {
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
    QByteArray mask(qsizetype(cols.size()), '0');
    for (const Row* r : d->all) {
        if (r->status != RowStatus::Modified && r->status != RowStatus::Inserted)
            continue;
        const bool update = r->status == RowStatus::Modified;
        params.clear();
        for (size_t j = 0; j < cols.size(); ++j) {
            const QVariant now = valueOf(r, j);
            const bool sets = update ? !(now.isValid() == r->orig->at(cols[j]).isValid() && now == r->orig->at(cols[j]))
                                     : now.isValid();
            mask[qsizetype(j)] = sets ? '1' : '0';
            if (sets)
                params << now;
        }
        if (!update) {
            conn.exec(shape('i', mask), params);
            continue;
        }
        if (params.isEmpty())
            continue;
        addKey(r, params);
        if (conn.exec(shape('u', mask), params) != 1)
            throw vanished(r);
    }
    tx.commit();
}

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
constexpr quint16 kVersion = 1;
} // namespace

void DataSet::saveToStream(QIODevice& out) const
{
    QDataStream s(&out);
    s.setVersion(QDataStream::Qt_6_4);
    s << kMagic << kVersion;
    s << quint32(d->fields.size());
    for (const auto& f : d->fields)
        s << f->name() << quint8(f->type()) << qint32(f->size()) << f->m_label << f->displayFormat()
          << f->readOnly() << f->visible();
    s << m_filterText << m_filtered << m_sortText;
    auto writeRow = [&](const Row* r) {
        s << quint8(r->status) << QVector<QVariant>(r->v) << bool(r->orig);
        if (r->orig)
            s << *r->orig;
    };
    // The row being edited is written as it stands.
    s << quint32(d->all.size());
    for (const Row* r : d->all)
        writeRow(r);
    s << quint32(d->deleted.size());
    for (const Row* r : d->deleted)
        writeRow(r);
    if (s.status() != QDataStream::Ok)
        throw DataSetError(QStringLiteral("The dataset could not be written"));
}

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
    struct Def {
        QString name, label, format;
        quint8 type = 0;
        qint32 size = 0;
        bool readOnly = false, visible = true;
    };
    std::vector<Def> defs(nFields);
    for (Def& f : defs)
        s >> f.name >> f.type >> f.size >> f.label >> f.format >> f.readOnly >> f.visible;
    QString filterText, sortText;
    bool filtered = false;
    s >> filterText >> filtered >> sortText;
    auto readRows = [&](std::vector<Row*>& into) {
        quint32 n = 0;
        s >> n;
        for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
            quint8 st = 0;
            bool hasOrig = false;
            QVector<QVariant> values, orig;
            s >> st >> values >> hasOrig;
            if (hasOrig)
                s >> orig;
            const bool needsOrig = st == quint8(RowStatus::Modified) || st == quint8(RowStatus::Deleted);
            if (st > quint8(RowStatus::Deleted) || values.size() != int(nFields)
                || (hasOrig && orig.size() != int(nFields)) || needsOrig != hasOrig)
                throw DataSetError(QStringLiteral("Not a saved dataset"));
            Row* r = d->makeRow(int(nFields));
            r->v = values;
            if (hasOrig)
                r->orig = std::make_unique<QVector<QVariant>>(std::move(orig));
            r->status = RowStatus(st);
            into.push_back(r);
        }
    };
    std::vector<Row*> all, deleted;
    try {
        readRows(all);
        readRows(deleted);
        if (s.status() != QDataStream::Ok)
            throw DataSetError(QStringLiteral("The saved dataset is damaged"));
    } catch (...) {
        for (Row* r : all)
            Row::destroy(r);
        for (Row* r : deleted)
            Row::destroy(r);
        throw;
    }
    close();
    resetBegin();
    std::vector<FieldDef> plain;
    for (const Def& def : defs)
        plain.push_back({def.name, FieldType(def.type), def.size});
    d->setFields(this, plain);
    for (size_t i = 0; i < defs.size(); ++i) {
        Field& f = *d->fields[i];
        f.m_label = defs[i].label;
        f.m_format = defs[i].format;
        f.m_readOnly = defs[i].readOnly;
        f.m_visible = defs[i].visible;
    }
    d->all = std::move(all);
    d->deleted = std::move(deleted);
    d->conn = nullptr;
    m_sql.clear();
    m_filterText = filterText;
    m_sortText = sortText;
    d->filter.reset();
    d->sortKeys.clear();
    m_filtered = false;
    m_state = State::Browse;
    if (!filterText.trimmed().isEmpty())
        d->filter = FilterExpr::parse(filterText, [this](const QString& name) { return findField(name); });
    m_filtered = filtered;
    rebuildView();
    m_cur = recordCount() ? 0 : -1;
    m_bof = true;
    m_eof = recordCount() == 0;
    resetEnd();
    emit stateChanged(m_state);
    if (!sortText.isEmpty())
        setSort(sortText);
}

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

void DataSet::assign(const DataSet& other)
{
    if (&other == this)
        return;
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    other.saveToStream(buf);
    buf.seek(0);
    loadFromStream(buf);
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
