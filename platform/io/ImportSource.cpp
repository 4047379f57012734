/*
 * Reads tables from workbooks, Access files and other PostgreSQL databases behind the one
 * ImportSource interface. Each source lists its tables by shown name, and read then returns one
 * table by its index in that list. Header names pass through SourceColumnNames, and cells become
 * SourceRow values, which keep only non-empty cells sorted by column. The three Open functions
 * build a source and let its constructor's SourceError reach the caller. SheetSource keeps the
 * last sheet read, DatabaseSource keeps the schema and name behind each shown table, and
 * AccessSource holds the open mdbtools handle until it is destroyed.
 */
#include "platform/io/ImportSource.h"
#include "platform/db/Quote.h"
#include "platform/io/SheetReader.h"
#include "platform/ui/Text.h"
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <mdbtools.h>

SourceError::SourceError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

SourceRow::SourceRow(const QStringList& cells)
{
    for (qsizetype c = 0; c < cells.size(); ++c)
        set(int(c), cells[c]);
}

void SourceRow::set(int column, const QString& text)
{
    // Appending in rising column order is the quick path; any column at or below the last one held
    // goes through a binary search.
    if (!m_cells.empty() && m_cells.back().first >= column) {
        // Out of order: find its place.
        auto at = std::lower_bound(m_cells.begin(), m_cells.end(), column,
                                   [](const std::pair<int, QString>& c, int col) { return c.first < col; });
        if (at != m_cells.end() && at->first == column) {
            // An empty text removes a cell already held, so m_cells never holds an empty value.
            if (text.isEmpty())
                m_cells.erase(at);
            else
                at->second = text;
        } else if (!text.isEmpty()) {
            m_cells.insert(at, {column, text});
        }
        return;
    }
    if (!text.isEmpty())
        m_cells.emplace_back(column, text);
}

QString SourceRow::value(int column) const
{
    auto at = std::lower_bound(m_cells.begin(), m_cells.end(), column,
                               [](const std::pair<int, QString>& c, int col) { return c.first < col; });
    // Columns that hold no value read as an empty string, exactly like a value that was never set.
    return at != m_cells.end() && at->first == column ? at->second : QString();
}

bool SourceRow::isBlank() const
{
    // A row with no cells is blank as well, and so is one whose values are all whitespace.
    return std::all_of(m_cells.begin(), m_cells.end(),
                       [](const std::pair<int, QString>& c) { return c.second.trimmed().isEmpty(); });
}

QStringList SourceRow::texts(int width) const
{
    // Cells at or beyond a given width are left out; columns with no value stay empty strings.
    QStringList out(width < 0 ? this->width() : width);
    for (const auto& [column, text] : m_cells)
        if (column < out.size())
            out[column] = text;
    return out;
}

QStringList SourceColumnNames(const QStringList& raw)
{
    QStringList out;
    QSet<QString> taken;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QString name = raw[i].trimmed();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(i + 1);
        QString unique = name;
        // Tries "_2", "_3" and so on until the lower-cased form is free; each name taken is
        // recorded lower-cased.
        for (int n = 2; taken.contains(unique.toLower()); ++n)
            unique = QStringLiteral("%1_%2").arg(name).arg(n);
        taken.insert(unique.toLower());
        out << unique;
    }
    return out;
}

SourceTable ImportSource::read(const QString& table, bool withRows)
{
    // An exact, case-sensitive match against the shown names; the first match wins.
    const int at = int(tables().indexOf(table));
    if (at < 0)
        throw SourceError(tx("数据源中没有表%1", "The source has no table %1").arg(table));
    return read(at, withRows);
}

namespace {

// "2024-01-02 00:00:00" -> "2024-01-02"; a time of day stays.
QString dateText(QString text)
{
    // Example: "2024-01-02 10:30:00" keeps its time, since removing '0', ':' and '.' from
    // "10:30:00" leaves "13"; " 00:00:00" leaves nothing and is cut to the date.
    if (text.size() > 10 && text.mid(10).trimmed().remove(QRegularExpression(QStringLiteral("[0:.]"))).isEmpty())
        text.truncate(10);
    return text;
}

// ---- workbooks ---------------------------------------------------------------

class SheetSource : public ImportSource {
public:
    // Only the sheets' names now; a sheet is read when it is chosen.
    explicit SheetSource(const QString& file) : m_file(file), m_names(SheetNames(file)) {}
    QStringList tables() override { return m_names; }
    SourceTable read(int table, bool withRows) override
    {
        if (table < 0 || table >= m_names.size())
            throw SourceError(tx("工作簿中没有第%1个工作表", "The workbook has no sheet %1").arg(table + 1));
        // One sheet is cached, so asking for its columns and then its rows reads the file once.
        if (m_read != table) {
            // Cleared first, so if ReadSheet throws, the stale sheet is not taken for the one
            // asked for next time.
            m_read = -1;
            m_sheet = ReadSheet(m_file, table);
            m_read = table;
        }
        SourceTable t;
        if (m_sheet.rows.empty())
            return t; // an empty sheet has no columns
        // The first row is the header; it is padded to the sheet's full width so that every data
        // column gets a name.
        t.columns = SourceColumnNames(m_sheet.rows.front().texts(m_sheet.width));
        // Rows start after the header and keep their own width; SourceRow values are copied.
        if (withRows)
            t.rows.assign(m_sheet.rows.begin() + 1, m_sheet.rows.end());
        return t;
    }

private:
    QString m_file;
    QStringList m_names;
    // -1 while no sheet is held.
    int m_read = -1; // the sheet held
    SheetData m_sheet;
};

// ---- Access files ------------------------------------------------------------

class AccessSource : public ImportSource {
public:
    explicit AccessSource(const QString& file) : m_file(file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw SourceError(tx("文件“%1”不能打开：%2", "%1 cannot be opened: %2").arg(file, f.errorString()));
        // A Jet file starts with its version page: "Standard Jet DB" or "Standard ACE DB".
        const QByteArray head = f.read(32);
        // The file is rejected before mdbtools opens it unless its head has one of the two
        // signatures at offset 4.
        if (head.mid(4, 15) != "Standard Jet DB" && head.mid(4, 15) != "Standard ACE DB")
            throw SourceError(tx("文件“%1”不是Access数据库。", "%1 is not an Access database").arg(file));
        m_mdb = mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS);
        if (!m_mdb)
            throw SourceError(tx("文件“%1”已损坏或已加密，不能读取。", "%1 is damaged or encrypted and cannot be read").arg(file));
        if (!mdb_read_catalog(m_mdb, MDB_TABLE)) {
            // A constructor that throws runs no destructor, so the handle is closed here.
            mdb_close(m_mdb);
            throw SourceError(tx("文件“%1”已损坏或已加密，不能读取。", "%1 is damaged or encrypted and cannot be read").arg(file));
        }
        // Sets the date format used for date values in text; dates in read come from the stored
        // number instead.
        mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
    }
    ~AccessSource() override { mdb_close(m_mdb); }

    QStringList tables() override
    {
        QStringList out;
        for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            // Only user tables are listed; system tables and other catalog objects such as queries
            // are skipped.
            if (e->object_type == MDB_TABLE && mdb_is_user_table(e))
                out << QString::fromUtf8(e->object_name);
        }
        return out;
    }

    SourceTable read(int at, bool withRows) override
    {
        // An index out of range gives an empty name, which fails the lookup below and throws.
        const QString table = tables().value(at);
        MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(m_mdb, table.toUtf8().constData());
        if (!entry || entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            throw SourceError(tx("文件“%1”中没有表%2。", "%1 has no table %2").arg(m_file, table));
        MdbTableDef* def = mdb_read_table(entry);
        if (!def)
            throw SourceError(tx("文件“%2”的表%1不能读取。", "The table %1 of %2 cannot be read").arg(table, m_file));
        // Frees the table definition on every exit, including the throws below.
        struct Freer {
            MdbTableDef* d;
            ~Freer() { mdb_free_tabledef(d); }
        } freer{def};
        mdb_read_columns(def);
        mdb_rewind_table(def);
        QStringList raw;
        std::vector<int> types;
        for (unsigned c = 0; c < def->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
            raw << QString::fromUtf8(col->name);
            types.push_back(col->col_type);
        }
        SourceTable t;
        t.columns = SourceColumnNames(raw);
        if (!withRows)
            return t;
        const size_t size = m_mdb->bind_size;
        // One zero-filled buffer per column, one byte longer than bind_size; lengths receives each
        // fetched value's length, and 0 reads as an empty cell.
        std::vector<std::vector<char>> bound(def->num_cols, std::vector<char>(size + 1, 0));
        std::vector<int> lengths(def->num_cols, 0);
        for (unsigned c = 0; c < def->num_cols; ++c)
            mdb_bind_column(def, int(c) + 1, bound[c].data(), &lengths[c]);
        while (mdb_fetch_row(def)) {
            QStringList row;
            for (unsigned c = 0; c < def->num_cols; ++c) {
                const QString v = lengths[c] > 0 ? QString::fromUtf8(bound[c].data(), lengths[c]) : QString();
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
                // The library's own date text fails before 1900; the stored
                // day number does not.
                if (types[c] == MDB_DATETIME)
                    row << (col->cur_value_len == 8 ? SerialDateText(mdb_get_double(m_mdb->pg_buf, col->cur_value_start))
                                                    : QString());
                else if (types[c] == MDB_BOOL)
                    row << (v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("1")
                                : QStringLiteral("0"));
                else
                    row << v;
            }
            // Builds the SourceRow from the list, which drops the empty cells.
            t.rows.emplace_back(row);
        }
        return t;
    }

private:
    QString m_file;
    MdbHandle* m_mdb = nullptr;
};

// ---- another PostgreSQL database -----------------------------------------------

class DatabaseSource : public ImportSource {
public:
    // The connection is given its own name, which the connection code receives as "import source".
    explicit DatabaseSource(const ConnectParams& params) : m_conn(QStringLiteral("import source"))
    {
        QString error;
        if (!m_conn.open(params, &error))
            throw SourceError(error);
        try {
            // Every statement of this session is read-only.
            m_conn.exec(QStringLiteral("SET default_transaction_read_only = on"));
        } catch (const DbError& e) {
            throw SourceError(e.message());
        }
    }

    QStringList tables() override
    {
        // Rebuilt on each call so that read indexes match the list last shown.
        m_names.clear();
        QStringList out;
        try {
            DbResult q = m_conn.select(QStringLiteral(
                "SELECT table_schema, table_name FROM information_schema.tables "
                "WHERE table_schema NOT IN ('pg_catalog', 'information_schema') AND table_schema NOT LIKE 'pg\\_%' "
                "ORDER BY table_schema <> 'public', table_schema, table_name"));
            while (q.next()) {
                const QString schema = q.value(0).toString(), name = q.value(1).toString();
                m_names.push_back({schema, name});
                // Tables in public are shown by name alone, all others as schema.name.
                out << (schema == QLatin1String("public") ? name : schema + QLatin1Char('.') + name);
            }
        } catch (const DbError& e) {
            throw SourceError(e.message());
        }
        // Names that join to the same text are shown with their parts quoted.
        for (qsizetype i = 0; i < out.size(); ++i)
            if (out.count(out[i]) > 1 || out[i].contains(QLatin1Char('"')))
                for (qsizetype j = i; j < out.size(); ++j)
                    if (j == i || out[j] == out[i])
                        out[j] = QuoteIdent(m_names[size_t(j)].first) + QLatin1Char('.') + QuoteIdent(m_names[size_t(j)].second);
        return out;
    }

    SourceTable read(int table, bool withRows) override
    {
        // Loads the names if tables() was never called, so that indexes follow the same order.
        if (m_names.empty())
            tables();
        if (table < 0 || size_t(table) >= m_names.size())
            throw SourceError(tx("数据库中没有第%1个表", "The database has no table %1").arg(table + 1));
        // By its schema and name, each quoted on its own.
        const auto& [schema, name] = m_names[size_t(table)];
        SourceTable t;
        try {
            // The schema and name are quoted separately, so dots or quotes inside them cannot
            // change the statement.
            DbResult q = m_conn.select(QStringLiteral("SELECT * FROM %1.%2%3")
                                           .arg(QuoteIdent(schema), QuoteIdent(name),
                                                withRows ? QString() : QStringLiteral(" WHERE 1=2")));
            t.columns = SourceColumnNames(q.columnNames());
            while (q.next()) {
                SourceRow row;
                for (int c = 0; c < q.columnCount(); ++c)
                    row.set(c, cellText(q, c));
                t.rows.push_back(std::move(row));
            }
        } catch (const DbError& e) {
            // Database errors are rethrown as SourceError, so callers need to handle only that one
            // type.
            throw SourceError(e.message());
        }
        return t;
    }

private:
    // Turns one result value into the text shown for the import; NULL gives an empty cell.
    static QString cellText(const DbResult& q, int c)
    {
        if (q.isNull(c))
            return QString();
        const QString text = QString::fromUtf8(q.text(c), q.textLength(c));
        switch (q.columnType(c)) {
        case 16: // bool
            // PostgreSQL sends booleans as "t" or "f"; anything but "t" becomes "0".
            return text == QLatin1String("t") ? QStringLiteral("1") : QStringLiteral("0");
        case 1082: // date
        case 1114: // timestamp
        case 1184: // timestamptz
            // The first 19 characters drop fractional seconds and time zone offsets: "2024-01-02
            // 00:00:00+08" becomes "2024-01-02".
            return dateText(text.left(19));
        case 700:
        case 701: // float4, float8
            return SheetNumberText(text.toDouble());
        case 1700: { // numeric: "12.5000" as "12.5"
            QString n = text;
            // Only numbers with a point are trimmed, so "100" keeps its zeros while "3.000"
            // becomes "3".
            if (n.contains(QLatin1Char('.'))) {
                while (n.endsWith(QLatin1Char('0')))
                    n.chop(1);
                if (n.endsWith(QLatin1Char('.')))
                    n.chop(1);
            }
            return n;
        }
        default:
            return text;
        }
    }

    Connection m_conn;
    std::vector<std::pair<QString, QString>> m_names; // schema, table, in the order shown
};

} // namespace

std::unique_ptr<ImportSource> OpenSheetSource(const QString& file)
{
    return std::make_unique<SheetSource>(file);
}

std::unique_ptr<ImportSource> OpenAccessSource(const QString& file)
{
    return std::make_unique<AccessSource>(file);
}

std::unique_ptr<ImportSource> OpenDatabaseSource(const ConnectParams& params)
{
    return std::make_unique<DatabaseSource>(params);
}
