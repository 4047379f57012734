#include "platform/io/ImportSource.h"
#include "platform/db/Quote.h"
#include "platform/io/SheetReader.h"
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <mdbtools.h>

SourceError::SourceError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

QStringList SourceColumnNames(const QStringList& raw)
{
    QStringList out;
    QSet<QString> taken;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QString name = raw[i].trimmed();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(i + 1);
        QString unique = name;
        for (int n = 2; taken.contains(unique.toLower()); ++n)
            unique = QStringLiteral("%1_%2").arg(name).arg(n);
        taken.insert(unique.toLower());
        out << unique;
    }
    return out;
}

namespace {

// "2024-01-02 00:00:00" -> "2024-01-02"; a time of day stays.
QString dateText(QString text)
{
    if (text.size() > 10 && text.mid(10).trimmed().remove(QRegularExpression(QStringLiteral("[0:.]"))).isEmpty())
        text.truncate(10);
    return text;
}

// ---- workbooks ---------------------------------------------------------------

class SheetSource : public ImportSource {
public:
    explicit SheetSource(const QString& file) : m_sheets(ReadSheets(file)) {}
    QStringList tables() override
    {
        QStringList out;
        for (const SheetData& s : m_sheets)
            out << s.name;
        return out;
    }
    SourceTable read(const QString& table, bool withRows) override
    {
        for (const SheetData& s : m_sheets) {
            if (s.name != table)
                continue;
            SourceTable t;
            if (s.rows.empty())
                return t; // an empty sheet has no columns
            t.columns = SourceColumnNames(s.rows.front());
            if (withRows)
                for (size_t r = 1; r < s.rows.size(); ++r) {
                    QStringList row = s.rows[r];
                    while (row.size() < t.columns.size())
                        row << QString();
                    t.rows.push_back(row);
                }
            return t;
        }
        throw SourceError(QStringLiteral("The workbook has no sheet %1").arg(table));
    }

private:
    std::vector<SheetData> m_sheets;
};

// ---- Access files ------------------------------------------------------------

class AccessSource : public ImportSource {
public:
    explicit AccessSource(const QString& file) : m_file(file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw SourceError(QStringLiteral("%1 cannot be opened: %2").arg(file, f.errorString()));
        // A Jet file starts with its version page: "Standard Jet DB" or "Standard ACE DB".
        const QByteArray head = f.read(32);
        if (head.mid(4, 15) != "Standard Jet DB" && head.mid(4, 15) != "Standard ACE DB")
            throw SourceError(QStringLiteral("%1 is not an Access database").arg(file));
        m_mdb = mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS);
        if (!m_mdb)
            throw SourceError(QStringLiteral("%1 is damaged or encrypted and cannot be read").arg(file));
        if (!mdb_read_catalog(m_mdb, MDB_TABLE)) {
            mdb_close(m_mdb);
            throw SourceError(QStringLiteral("%1 is damaged or encrypted and cannot be read").arg(file));
        }
        mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
    }
    ~AccessSource() override { mdb_close(m_mdb); }

    QStringList tables() override
    {
        QStringList out;
        for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            if (e->object_type == MDB_TABLE && mdb_is_user_table(e))
                out << QString::fromUtf8(e->object_name);
        }
        return out;
    }

    SourceTable read(const QString& table, bool withRows) override
    {
        MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(m_mdb, table.toUtf8().constData());
        if (!entry || entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            throw SourceError(QStringLiteral("%1 has no table %2").arg(m_file, table));
        MdbTableDef* def = mdb_read_table(entry);
        if (!def)
            throw SourceError(QStringLiteral("The table %1 of %2 cannot be read").arg(table, m_file));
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
            t.rows.push_back(row);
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
        QStringList out;
        m_names.clear();
        try {
            DbResult q = m_conn.select(QStringLiteral(
                "SELECT table_schema, table_name FROM information_schema.tables "
                "WHERE table_schema NOT IN ('pg_catalog', 'information_schema') AND table_schema NOT LIKE 'pg\\_%' "
                "ORDER BY table_schema <> 'public', table_schema, table_name"));
            while (q.next()) {
                const QString schema = q.value(0).toString(), name = q.value(1).toString();
                const QString shown = schema == QLatin1String("public") ? name : schema + QLatin1Char('.') + name;
                m_names.insert(shown, QuoteIdent(schema) + QLatin1Char('.') + QuoteIdent(name));
                out << shown;
            }
        } catch (const DbError& e) {
            throw SourceError(e.message());
        }
        return out;
    }

    SourceTable read(const QString& table, bool withRows) override
    {
        if (m_names.isEmpty())
            tables();
        const QString from = m_names.value(table);
        if (from.isEmpty())
            throw SourceError(QStringLiteral("The database has no table %1").arg(table));
        SourceTable t;
        try {
            DbResult q = m_conn.select(QStringLiteral("SELECT * FROM %1%2").arg(from, withRows ? QString() : QStringLiteral(" WHERE 1=2")));
            t.columns = SourceColumnNames(q.columnNames());
            while (q.next()) {
                QStringList row;
                for (int c = 0; c < q.columnCount(); ++c)
                    row << cellText(q, c);
                t.rows.push_back(row);
            }
        } catch (const DbError& e) {
            throw SourceError(e.message());
        }
        return t;
    }

private:
    static QString cellText(const DbResult& q, int c)
    {
        if (q.isNull(c))
            return QString();
        const QString text = QString::fromUtf8(q.text(c), q.textLength(c));
        switch (q.columnType(c)) {
        case 16: // bool
            return text == QLatin1String("t") ? QStringLiteral("1") : QStringLiteral("0");
        case 1082: // date
        case 1114: // timestamp
        case 1184: // timestamptz
            return dateText(text.left(19));
        case 700:
        case 701: // float4, float8
            return SheetNumberText(text.toDouble());
        case 1700: { // numeric: "12.5000" as "12.5"
            QString n = text;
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
    QHash<QString, QString> m_names; // as shown -> quoted schema.table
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
