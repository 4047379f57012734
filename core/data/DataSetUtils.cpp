/*
 * Helpers for DataSet: reading a module's SQL field rows, building insert and update text from the
 * columns a table shares with a dataset, running named-parameter SQL once per row, and walking,
 * filtering, filling or clearing datasets. ExecDataSetSQL turns ":Name" parameters into positional
 * ones with positional. Inside a transaction it sends rows in bulk, through InsertRows or through
 * multi-row value lists; otherwise it sends one statement per row. HeldHandler detaches a dataset
 * handler during bulk cursor moves and fires it once on done(). Several walks disable controls and
 * return to the saved bookmark.
 */
#include "core/data/DataSetUtils.h"
#include "core/data/DataModule.h"
#include "core/data/MasterKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QRegularExpression>
#include <algorithm>
#include <utility>

void OpenDataField(const QString& DataNo, DataSet& DataSet)
{
    // A lost session is rethrown; any other database error becomes a dialog and the function
    // returns normally.
    try {
        DataSet.open(QStringLiteral("SELECT * FROM %1 WHERE DataNo = ? ORDER BY SerialNo").arg(byBuild("XTSqlField")),
                     {DataNo});
        // An empty result shows a dialog but leaves the dataset open and empty.
        if (DataSet.isEmpty())
            ShowErrorDialog(tx("该模块没有SQL语句！", "Cannot find the SQl sentense of this module!"));
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        ShowErrorDialog(tx("存取数据库错误！", "Failed while saving-getting the database!"));
    }
}

void GetKeyField(const QString& DataNo, QString& FieldName)
{
    // Cleared first, so every failure path leaves FieldName empty.
    FieldName.clear();
    DataSet ds;
    OpenDataField(DataNo, ds);
    // After a database error (already reported) there is nothing to search.
    if (!ds.active())
        return;
    // Takes the first row whose KeyFlag is 1.
    if (ds.locate(QStringLiteral("KeyFlag"), 1))
        FieldName = ds.fieldByName(QStringLiteral("SqFieldName")).asString();
    else
        ShowErrorDialog(tx("该模块的SQL语句没有设置主键！", "The SQl sentense of this module did not set key!"));
}

namespace {
// The columns of TableName, in the table's order, that DataSet also has.
QStringList sharedColumns(const QString& TableName, const DataSet& DataSet)
{
    // Only the result's column names are used; the table name passes through CheckIdent first.
    DbResult q = Db().select(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(CheckIdent(TableName)));
    QStringList columns;
    for (int i = 0; i < q.columnCount(); ++i)
        if (DataSet.findField(q.columnName(i)))
            columns << q.columnName(i);
    return columns;
}
} // namespace

void GetInsertSQL(const QString& TableName, const DataSet& DataSet, QString& SQL)
{
    const QStringList columns = sharedColumns(TableName, DataSet);
    QStringList values;
    // Each parameter is named after its column, so ExecDataSetSQL binds it from the dataset field
    // of that name.
    for (const QString& name : columns)
        values << QLatin1Char(':') + name;
    // Empty SQL when the table and the dataset share no column.
    SQL = columns.isEmpty() ? QString()
                            : QStringLiteral("insert into %1(%2) values(%3)")
                                  .arg(TableName, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

void GetUpdateSQL(const QString& TableName, const DataSet& DataSet, const QString& KeyField, QString& SQL)
{
    QStringList sets;
    for (const QString& name : sharedColumns(TableName, DataSet))
        if (name.compare(KeyField, Qt::CaseInsensitive) != 0)
            sets << name + QStringLiteral("=:") + name;
    // Empty SQL when there is nothing to set or the dataset lacks the key field.
    SQL = sets.isEmpty() || !DataSet.findField(KeyField)
              ? QString()
              : QStringLiteral("update %1 set %2 where %3=:%3")
                    .arg(TableName, sets.join(QLatin1Char(',')), CheckIdent(KeyField));
}

namespace {

// Replaces each ":Name" outside quoted texts by '?' and lists the names in
// order ("::" casts are left alone).
QString positional(const QString& sql, QStringList& names)
{
    QString out;
    out.reserve(sql.size());
    // Holds the open quote character, null outside quotes. "a = ':x' and b = :y" gives "a = ':x'
    // and b = ?" with names ["y"].
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        // Copying "::" whole stops "x::text" from being read as a parameter named text.
        if (c == QLatin1Char(':') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
            out += QLatin1String("::");
            ++i;
            continue;
        }
        // A name must start with a letter or underscore, so ":1" stays literal.
        if (c == QLatin1Char(':') && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            names << sql.mid(i + 1, j - i - 1);
            out += QLatin1Char('?');
            // The loop's ++i then lands on the first character after the name.
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

Connection::Query InsertRowsQuery(const QString& table, const QStringList& columns, std::vector<QVariantList>& rows,
                                  const QStringList& types)
{
    QStringList keys;
    for (const QString& col : columns)
        keys << col.toLower();
    // Alters the caller's rows in place: empty texts become null in the columns MasterKeys marks;
    // a row too short for the column is skipped.
    for (int i = 0; i < columns.size(); ++i)
        if (MasterKeys::emptyAsNull(table, columns[i]))
            for (QVariantList& row : rows)
                if (i < row.size() && row[i].typeId() == QMetaType::QString && row[i].toString().isEmpty())
                    row[i] = QVariant();
    const QString list = keys.join(QLatin1Char(','));
    // A plain type name (no array: unnest would flatten one); its modifier
    // left to the insert, which refuses a text too long as a bound value is.
    static const QRegularExpression plainType(QStringLiteral("^[a-z_][a-z0-9_ ]*$"));
    // The typed form needs one type per column, each of which passes plainType: "double precision"
    // passes, while "varchar(20)" sends the rows through the JSON form.
    const bool typed = types.size() == columns.size()
                       && std::all_of(types.begin(), types.end(),
                                      [](const QString& t) { return plainType.match(t).hasMatch(); });
    if (typed) {
        QStringList arrays;
        for (const QString& t : types)
            arrays << QStringLiteral("CAST(? AS %1[])").arg(t);
        const QString sql = QStringLiteral("insert into %1(%2) select * from unnest(%3)")
                                .arg(CheckIdent(table), list, arrays.join(QLatin1Char(',')));
        QVariantList values;
        for (qsizetype i = 0; i < columns.size(); ++i)
            values << ArrayColumn(rows, i, sql);
        return {sql, values, {}};
    }
    // null::table gives json_populate_recordset the table's row type, so each lower-case JSON key
    // is cast to its column's type.
    const QString sql = QStringLiteral("insert into %1(%2) select %2 from json_populate_recordset(null::%1, CAST(? AS json))")
                            .arg(CheckIdent(table), list);
    return {sql, {JsonRows(keys, rows, sql)}, {}};
}

void InsertRows(Connection& c, const QString& table, const QStringList& columns, std::vector<QVariantList>& rows,
                const QStringList& types)
{
    // No statement is sent for no rows.
    if (rows.empty())
        return;
    const Connection::Query q = InsertRowsQuery(table, columns, rows, types);
    c.exec(q.sql, q.params);
}

void ExecDataSetSQL(const QString& SQL, DataSet& DataSet, Connection* conn)
{
    Connection& c = conn ? *conn : Db();
    QStringList names;
    const QString text = positional(SQL, names);
    std::vector<Field*> fields;
    std::vector<bool> nullWhenEmpty;
    static const QRegularExpression target(QStringLiteral("^\\s*(?:insert\\s+into|update)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The target table is taken from the SQL's start; for any other statement it is empty.
    const QString table = target.match(SQL).captured(1);
    for (const QString& n : names) {
        // Fields are resolved once, before the loop over rows, not per row.
        fields.push_back(&DataSet.fieldByName(n));
        nullWhenEmpty.push_back(MasterKeys::emptyAsNull(table, n));
    }
    if (DataSet.isEmpty())
        return;
    auto addRow = [&](QVariantList& values) {
        for (size_t i = 0; i < fields.size(); ++i) {
            QVariant v = fields[i]->value();
            // Empty texts become null only in the columns MasterKeys marks for the target table.
            if (nullWhenEmpty[i] && v.typeId() == QMetaType::QString && v.toString().isEmpty())
                v = QVariant();
            values << v;
        }
    };
    // Inside a transaction, where a failed row takes all with it anyway, an
    // insert carries many rows in one statement (in the rows' order): a long
    // document is a few round trips, not one per line.
    static const QRegularExpression rowOf(QStringLiteral("^(\\s*insert\\s+into\\s+[A-Za-z_][A-Za-z0-9_]*\\s*\\([^()]*\\)\\s*"
                                                         "values\\s*)(\\([^()]*\\))\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Splits "insert into t(a,b) values" from the "(?,?)" tuple, which is then repeated per row.
    // No parentheses may appear inside the tuple.
    const QRegularExpressionMatch many = rowOf.match(text);
    // Rows of plain columns, each bound as it stands, go as one statement
    // (InsertRows).
    static const QRegularExpression plainInsert(
        QStringLiteral("^\\s*insert\\s+into\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_]*"
                       "(?:\\s*,\\s*[A-Za-z_][A-Za-z0-9_]*)*)\\s*\\)\\s*values\\s*\\(\\s*\\?(?:\\s*,\\s*\\?)*\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch plain = plainInsert.match(text);
    QStringList columns;
    if (plain.hasMatch())
        for (const QString& col : plain.captured(2).split(QLatin1Char(',')))
            columns << col.trimmed().toLower();
    // The counts must match so that each ? stands for its column. "insert into t(a,b)
    // values(:a,:b)" qualifies; ":a+1" in the values fails plainInsert but can still match many.
    if (c.inTransaction() && plain.hasMatch() && columns.size() == names.size()) {
        std::vector<QVariantList> rows;
        rows.reserve(size_t(DataSet.recordCount()));
        for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
            rows.emplace_back();
            addRow(rows.back());
        }
        // No types are passed, so InsertRowsQuery takes its JSON form.
        InsertRows(c, plain.captured(1), columns, rows);
        return;
    }
    if (c.inTransaction() && many.hasMatch() && !names.isEmpty()) {
        const QString head = many.captured(1), row = many.captured(2);
        // Keeps about 30000 parameters per statement, with 1 to 500 rows: 10 names give 500 rows
        // (clamped from 3000), and 100 names give 300.
        const int perStatement = std::clamp(30000 / int(names.size()), 1, 500);
        QVariantList values;
        QString sql;
        int rows = 0;
        // Sends what has been gathered, if anything, and starts again from the head; the first
        // call only sets sql.
        auto flush = [&] {
            if (rows > 0)
                c.exec(sql, values);
            values.clear();
            sql = head;
            rows = 0;
        };
        flush();
        for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
            // Commas go between row tuples, not before the first one.
            if (rows > 0)
                sql += QLatin1Char(',');
            sql += row;
            addRow(values);
            if (++rows == perStatement)
                flush();
        }
        // Sends the last, partly filled batch.
        flush();
        return;
    }
    // The same text for every row: the connection prepares it once.
    QVariantList values;
    // Also the path outside a transaction, and for any SQL that matched neither pattern.
    DataSet.first();
    while (!DataSet.eof()) {
        values.clear();
        addRow(values);
        c.exec(text, values);
        DataSet.next();
    }
}

void FilterDataSet(DataSet& DataSet, const QString& Filter)
{
    // Filtering is switched off before the change and on after it, so the new filter is applied
    // whatever the previous state.
    DataSet.setFiltered(false);
    DataSet.setFilter(Filter);
    DataSet.setFiltered(true);
}

void DeleteBlankRows(DataSet& DataSet, const QString& Field)
{
    // Only blank rows stay visible, so removing the current row until the view is empty deletes
    // exactly those rows.
    FilterDataSet(DataSet, Field + QStringLiteral("=Null or ") + Field + QStringLiteral("=''"));
    if (!DataSet.isEmpty())
        DataSet.first();
    while (!DataSet.isEmpty())
        DataSet.remove();
    DataSet.first();
    FilterDataSet(DataSet, QString());
}

void AddBlankRows(DataSet& DataSet, int Count)
{
    // With enough rows already, the cursor only moves to the first row; no row is added.
    if (DataSet.recordCount() >= Count) {
        DataSet.first();
        return;
    }
    // The cursor's step runs once, on the row the cursor ends on, not on
    // each blank row on the way.
    HeldHandler scroll(DataSet, &DataSet::afterScroll);
    while (DataSet.recordCount() < Count) {
        DataSet.append();
        DataSet.post();
    }
    DataSet.first();
    scroll.done();
}

// The handler is taken out with exchange, leaving null in the dataset until done() or destruction.
HeldHandler::HeldHandler(DataSet& ds, DataSet::Handler DataSet::*handler)
    : m_ds(ds), m_slot(handler), m_held(std::exchange(ds.*handler, nullptr))
{
}

HeldHandler::~HeldHandler()
{
    // Leaving early, for example through an exception, restores the handler without calling it.
    if (!m_back)
        m_ds.*m_slot = std::move(m_held);
}

void HeldHandler::done()
{
    // Runs only once; a later call, and the destructor, do nothing.
    if (m_back)
        return;
    m_back = true;
    m_ds.*m_slot = std::move(m_held);
    // The restored handler, if set, is called once for the row the cursor now stands on.
    if (m_ds.*m_slot)
        (m_ds.*m_slot)(m_ds);
}

void ClearDataSet(DataSet& DataSet)
{
    ControlsDisabled off(DataSet);
    HeldHandler scroll(DataSet, &DataSet::afterScroll);
    // Thousands of rows go in one pass.
    DataSet.last();
    // An empty dataset returns early; the destructor restores the handler without calling it.
    if (DataSet.isEmpty())
        return;
    DataSet.removeShown();
    scroll.done();
}

void SetAllFieldValue(DataSet& DataSet, bool Value, const QString& Field)
{
    ControlsDisabled off(DataSet);
    // The parameter named Field hides the class, so the class needs its elaborated name here.
    class Field& f = DataSet.fieldByName(Field);
    DataSet.first();
    while (!DataSet.eof()) {
        DataSet.edit();
        // Stores 1 or 0, never a bool.
        f.setValue(Value ? 1 : 0);
        DataSet.next();
    }
}

void CopyFieldValues(DataSet& Source, DataSet& Target)
{
    // Does nothing unless Target is already being edited.
    if (!Target.isEditing())
        return;
    // Fields are paired by name once, before the rows are walked.
    std::vector<std::pair<Field*, Field*>> pairs;
    for (int i = 0; i < Source.fieldCount(); ++i)
        if (Field* t = Target.findField(Source.field(i).name()))
            pairs.emplace_back(&Source.field(i), t);
    Source.first();
    // Target never moves, so every source row writes over the same record and the last row's
    // values remain.
    while (!Source.eof()) {
        for (auto& [s, t] : pairs)
            t->setValue(s->value());
        Source.next();
    }
}

int GetDataSetMaxValue(DataSet& DataSet, const QString& Field)
{
    ControlsDisabled off(DataSet);
    class Field& f = DataSet.fieldByName(Field);
    const auto mark = DataSet.bookmark();
    // Starts at 0, so an empty dataset or all-negative values give 0.
    int result = 0;
    DataSet.first();
    while (!DataSet.eof()) {
        result = std::max(result, f.asInteger());
        DataSet.next();
    }
    // Returns to the saved row only if its bookmark is still valid.
    if (DataSet.bookmarkValid(mark))
        DataSet.gotoBookmark(mark);
    return result;
}

QStringList ColumnTexts(const DataSet& DataSet, const QString& Field)
{
    // Reads by row position, without moving the cursor.
    const int at = DataSet.fieldIndex(Field);
    QStringList out;
    out.reserve(DataSet.recordCount());
    for (int r = 0; r < DataSet.recordCount(); ++r)
        out << DataSet.valueAt(r, at).toString();
    return out;
}

bool IsValueRepeated(DataSet& DataSet, const QString& Field, const QString& Value)
{
    ControlsDisabled off(DataSet);
    class Field& f = DataSet.fieldByName(Field);
    const auto mark = DataSet.bookmark();
    int found = 0;
    DataSet.first();
    // Stops at the second match; no further scan is needed.
    while (!DataSet.eof() && found < 2) {
        if (f.asString() == Value)
            ++found;
        DataSet.next();
    }
    if (DataSet.bookmarkValid(mark))
        DataSet.gotoBookmark(mark);
    // The current row's own value counts, so a single match is not a repeat.
    return found >= 2;
}

void EditRecord(DataSet& DataSet)
{
    if (DataSet.isEditing())
        return;
    // An empty dataset gets a new row; otherwise the current row is edited.
    if (DataSet.isEmpty())
        DataSet.append();
    else
        DataSet.edit();
}
