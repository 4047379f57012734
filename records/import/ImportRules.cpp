/*
 * Supplies the rules of the master-data import: the fixed list of importable tables, which of them
 * a connection offers and with which visible columns, the automatic and checked column mapping,
 * the conversion of a cell's text to a column's value, and the import itself. ImportRows locks the
 * target table and the tables its names refer to. It then builds one INSERT whose columns are the
 * mapped fields followed by reference numbers, generated columns and the key, and runs it for each
 * source row inside a nested transaction of its own. A row that fails is counted and reported
 * while the rest go on; a database error outside a row rolls the whole import back. Keys and
 * created reference numbers come from KeyCounter objects, which count on from a first number and
 * can take back the last one handed out.
 */
#include "records/import/ImportRules.h"
#include "core/data/ColumnRanges.h"
#include "core/data/Numbering.h"
#include "core/data/RecordChecks.h"
#include "core/data/RecordCodes.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

namespace {

// A reference column: the mapped name is turned into the number of a row
// of another table; create says whether a missing name creates that row.
struct Reference {
    const char* table;
    const char* nameField;  // mapped in the source, looked up in table
    // Column of table holding the number that replaces the name; the target table stores the
    // number under the same column name.
    const char* numberField;
    const char* codeField;  // of the created row
    // Only a reference with create set may insert a missing row; for the brand reference of
    // JBGoods an unknown name leaves the number null.
    bool create;
};

// Matches the table name case-insensitively; a table without references gets an empty list, so
// ImportRows translates nothing for it.
const QList<Reference> referencesOf(const QString& table)
{
    if (table.compare(QLatin1String("JBGoods"), Qt::CaseInsensitive) == 0)
        return {{"JBBrand", "BrandName", "BrandNo", "BrandCode", false},
                {"JBGoodsType", "GoodsTypeName", "GoodsTypeNo", "GoodsTypeCode", true}};
    if (table.compare(QLatin1String("JBSupplier"), Qt::CaseInsensitive) == 0)
        return {{"JBSupplierType", "SupplierTypeName", "SupplierTypeNo", "SupplierTypeCode", true}};
    if (table.compare(QLatin1String("JBClient"), Qt::CaseInsensitive) == 0)
        return {{"JBClientType", "TypeName", "TypeNo", "TypeCode", true}};
    if (table.compare(QLatin1String("JBEmployee"), Qt::CaseInsensitive) == 0)
        return {{"JBDepartMent", "DepartmentName", "DepartmentNo", "DepartmentCode", true}};
    return {};
}

// A target whose table name ends in "Type" is a category, and ImportRows gives each of its rows a
// ParentNo of "0" and an AutoCode equal to the key. The comparison is case-sensitive.
bool isCategory(const ImportTarget& t)
{
    return QByteArray(t.table).endsWith("Type");
}

// Key for matching a source column title to a target caption: surrounding blanks and letter case
// are ignored, so " Goods Name" matches "goods name".
QString nameKey(const QString& name)
{
    return name.trimmed().toLower();
}

// Keys counted on from the largest one read under the table's lock.
class KeyCounter {
public:
    // GetNewTableNo fills m_first with the first key to hand out; an empty result means no key can
    // be given, so the counter throws instead of handing out empty keys.
    KeyCounter(Connection& conn, const QString& table, const QString& field, int digits) : m_digits(digits)
    {
        GetNewTableNo(conn, table, field, digits, m_first);
        if (m_first.isEmpty())
            throw DbError(tx("表%1没有新的编号", "No new key for %1").arg(table));
    }
    // The first call returns m_first itself and later calls count on from it: with m_first
    // "G000123" and 6 digits the prefix is "G", and the calls give "G000123", then "G000124". A
    // number wider than the digit count is not cut, so 999999 plus one gives seven digits.
    QString next()
    {
        const QString prefix = m_first.left(m_first.size() - m_digits);
        const qlonglong n = m_first.right(m_digits).toLongLong() + m_used++;
        return prefix + QString::number(n).rightJustified(m_digits, QLatin1Char('0'));
    }
    // Takes back only the most recent key, which the next call to next() then repeats; keys must
    // be given back in the reverse order of taking.
    void giveBack() { --m_used; }

private:
    QString m_first;
    int m_digits;
    // Keys handed out so far, less those given back; the next key is m_first's number plus this
    // count.
    int m_used = 0;
};

} // namespace

// Built once on the first call and shared afterwards; AvailableImportTargets keeps the order of
// this list.
const QList<ImportTarget>& ImportTargets()
{
    static const QList<ImportTarget> targets{
        {"商品资料", "Goods", "SQLGoods", "JBGoods", "GoodsName", "GoodsNo", 6, "GoodsCode", "商品代码", "Goods Code",
         "商品名称", "Goods Name"},
        {"客户资料", "Client", "SQLClient", "JBClient", "ClientName", "ClientNo", 6, "ClientCode", "客户代码",
         "Client Code", "客户名称", "Client Name"},
        {"供应商资料", "Supplier", "SQLSupplier", "JBSupplier", "SupplierName", "SupplierNo", 6, "SupplierCode",
         "供应商代码", "Supplier Code", "供应商名称", "Supplier Name"},
        {"员工资料", "Employee", "SQLEmployee", "JBEmployee", "EmployeeName", "EmployeeNo", 6, "EmployeeCode",
         "员工代码", "Employee Code", "员工名称", "Employee Name"},
        {"商品类别资料", "Goods Type", "SQLGoodsType", "JBGoodsType", "GoodsTypeName", "GoodsTypeNo", 4,
         "GoodsTypeCode", "类别代码", "Type Code", "类别名称", "Type Name"},
        {"客户类别资料", "Client Type", "SQLClientType", "JBClientType", "TypeName", "TypeNo", 4, "TypeCode",
         "类别代码", "Type Code", "类别名称", "Type Name"},
        {"供应商类别资料", "Supplier Type", "SQLSupplierType", "JBSupplierType", "SupplierTypeName",
         "SupplierTypeNo", 4, "SupplierTypeCode", "类别代码", "Type Code", "类别名称", "Type Name"},
        {"会员资料", "Member", "SQLCards", "QTCards", "HolderNAme", "CardNo", 6, "CardsCode", "卡号", "Card No",
         "姓名", "Name"},
    };
    return targets;
}

// Gives the pair (balance column, opening-balance column) for the three tables that carry a
// balance, matched case-insensitively; any other table gets nullopt and no balance handling in
// ImportRows.
std::optional<std::pair<const char*, const char*>> BalanceColumns(const QString& table)
{
    static const struct {
        const char *table, *balance, *opening;
    } balances[] = {{"JBClient", "NeedRecive", "PreAmount"},
                    {"JBSupplier", "NeedPay", "PreAmount"},
                    {"QTCards", "Amount", "PreAmount"}};
    for (const auto& b : balances)
        if (table.compare(QLatin1String(b.table), Qt::CaseInsensitive) == 0)
            return std::make_pair(b.balance, b.opening);
    return std::nullopt;
}

// Looks the table up by its lower-case name, so case does not matter; an unknown table gives an
// empty string.
QString ImportModule(const QString& table)
{
    static const QHash<QString, QString> modules{
        {"jbgoods", "frmGoodsInfo"},         {"jbclient", "frmClientInfo"},     {"jbsupplier", "frmSupplierInfo"},
        {"jbemployee", "frmEmployeeInfo"},   {"jbgoodstype", "frmGoodsType"},   {"jbclienttype", "frmClientTpye"},
        {"jbsuppliertype", "frmSupplierType"}, {"qtcards", "frmCardsInfo"},    {"jbdepartment", "frmDepartMent"},
    };
    return modules.value(table.toLower());
}

// A target is offered only when its table exists (to_regclass yields null for an unknown name) and
// at least one XTSqlField row describes columns under its dataNo.
QList<ImportTarget> AvailableImportTargets(Connection& conn)
{
    QList<ImportTarget> out;
    for (const ImportTarget& t : ImportTargets()) {
        const bool table = !conn.scalar(QStringLiteral("SELECT to_regclass(?)"), {QString::fromLatin1(t.table)}).isNull();
        if (table && conn.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE DataNo = ?").arg(byBuild("XTSqlField")),
                                 {QString::fromLatin1(t.dataNo)})
                             .toInt()
                         > 0)
            out << t;
    }
    return out;
}

QList<TargetColumn> TargetColumns(Connection& conn, const ImportTarget& target)
{
    QList<TargetColumn> out;
    // Reads only visible rows, in SerialNo order; ClientVisibleFlag, when not null, overrides
    // VisibleFlag. Each pair is the database field and the caption shown to the user.
    DbResult q = conn.select(QStringLiteral("SELECT SqFieldName, CClientName FROM %1 WHERE DataNo = ? "
                                            "AND coalesce(ClientVisibleFlag, VisibleFlag) = 1 ORDER BY SerialNo")
                                 .arg(byBuild("XTSqlField")),
                             {QString::fromLatin1(target.dataNo)});
    while (q.next())
        out << TargetColumn{q.value(0).toString(), q.value(1).toString()};
    return out;
}

// Gives one entry per source column, in the same order: the field of the first target column whose
// caption equals the source title apart from blanks and case, or an empty string when none
// matches.
QStringList AutoMapColumns(const QStringList& sourceColumns, const QList<TargetColumn>& columns)
{
    QStringList out;
    for (const QString& s : sourceColumns) {
        QString field;
        for (const TargetColumn& c : columns)
            if (nameKey(c.caption) == nameKey(s)) {
                field = c.field;
                break;
            }
        out << field;
    }
    return out;
}

// Returns an empty string when the mapping may be used, otherwise the message to show. Entries
// with an empty field are ignored. A field chosen twice, compared case-insensitively, is reported
// by its caption; after that the code field and then the name field must both be mapped.
QString CheckImportMapping(const ImportTarget& target, const ImportMapping& mapping, const QList<TargetColumn>& columns)
{
    QSet<QString> seen;
    QSet<QString> fields;
    for (const auto& [source, field] : mapping) {
        if (field.isEmpty())
            continue;
        if (seen.contains(field.toLower())) {
            QString caption = field;
            for (const TargetColumn& c : columns)
                if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                    caption = c.caption;
            return tx("目的字段【", "The target field [") + caption + tx("】不能重复选择！", "] can be chosen only once!");
        }
        seen.insert(field.toLower());
    }
    auto missing = [&](const char* zh, const char* en) {
        return tx("导入初始化失败！原因：在目的字段中没有", "Import failed to start! Reason: the target fields have no ")
            + tx(zh, en) + tx("字段。", " field.");
    };
    if (!seen.contains(QString::fromLatin1(target.codeField).toLower()))
        return missing(target.codeCaption, target.codeCaptionE);
    if (!seen.contains(QString::fromLatin1(target.nameField).toLower()))
        return missing(target.nameCaption, target.nameCaptionE);
    return QString();
}

// Returns false only when the text does not fit the column type. On success value is null for a
// blank cell and otherwise a text that the server casts on insert. dataType is a PostgreSQL udt
// name, compared in lower case.
bool ConvertImportValue(const QString& dataType, const QString& cell, QVariant& value)
{
    const QString text = cell.trimmed();
    value = QVariant();
    if (text.isEmpty())
        return true;
    const QString type = dataType.toLower();
    // For numeric and float types, thousands commas are dropped and the rest must be a plain
    // decimal, so "1,234.50" becomes "1234.50", while "1e3" or "12abc" fail.
    if (type == QLatin1String("numeric") || type.startsWith(QLatin1String("float"))) {
        QString n = text;
        n.remove(QLatin1Char(','));
        static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
        if (!number.match(n).hasMatch())
            return false;
        value = n;
        return true;
    }
    // For types whose name starts with int, yes/no words in Chinese or English become 1 or 0. A
    // number may carry a fraction of zeros, which is cut off, so "1,200.00" gives "1200", while
    // "3.5" fails.
    if (type.startsWith(QLatin1String("int"))) {
        static const QHash<QString, QString> flags{{"是", "1"}, {"否", "0"}, {"true", "1"}, {"false", "0"},
                                                   {"y", "1"},  {"n", "0"},  {"yes", "1"},  {"no", "0"}};
        const QString flag = flags.value(text.toLower());
        if (!flag.isEmpty()) {
            value = flag;
            return true;
        }
        QString n = text;
        n.remove(QLatin1Char(','));
        static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+(\\.0*)?$"));
        if (!integer.match(n).hasMatch())
            return false;
        value = n.section(QLatin1Char('.'), 0, 0);
        return true;
    }
    // Accepts year, month and day joined by '-' or '/', then an optional time whose seconds and
    // milliseconds are optional.
    if (type.startsWith(QLatin1String("timestamp")) || type == QLatin1String("date")) {
        static const QRegularExpression date(
            QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?)?$"));
        const QRegularExpressionMatch m = date.match(text);
        if (!m.hasMatch())
            return false;
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // Absent time parts capture as empty and count as zero; the fraction is padded on the
        // right, so ".5" means 500 milliseconds.
        const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                      m.captured(7).leftJustified(3, QLatin1Char('0')).toInt());
        // Parts out of range, such as month 13 or minute 75, make the date or time invalid here
        // instead of rolling over.
        if (!d.isValid() || !t.isValid())
            return false;
        value = d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss.zzz"));
        return true;
    }
    // Any other type, text included, gets the cell as given, without trimming.
    value = cell;
    return true;
}

// Imports every source row into target within one transaction and reports each row in out.lines.
// step, if set, is called once for each row handled, blank rows included. mayCreate, if set, is
// asked once per reference table before the first missing name is added there; with no mayCreate,
// creation is allowed.
ImportOutcome ImportRows(Connection& conn, const ImportTarget& target, const ImportMapping& mapping,
                         const SourceTable& source, const std::function<void()>& step,
                         const std::function<bool(const QString& table)>& mayCreate)
{
    ImportOutcome out;
    const QString table = QString::fromLatin1(target.table);
    const QList<Reference> refs = referencesOf(table);
    try {
        Transaction tr(conn);
        // The save lock first, as every save of the table's records takes it:
        // the keys and change numbers the import hands out are its own.
        LockTableSaves(conn, table);
        // The referenced tables are locked as well, so that looking up a name and creating a
        // missing one cannot race another writer; SHARE ROW EXCLUSIVE blocks other writers and
        // other such locks but still lets readers go on.
        QStringList locked{table};
        for (const Reference& r : refs)
            locked << QString::fromLatin1(r.table);
        for (const QString& t : locked)
            conn.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(CheckIdent(t)));

        // The target's columns and their types.
        QHash<QString, QString> types; // lower-case name -> udt name
        QSet<QString> required;        // lower-case names of the columns a row must fill
        {
            // required holds the columns that are NOT NULL and have no default: a null there would
            // fail the insert, so such a row is refused earlier with the column's caption. The
            // table name is lowered because the server stores unquoted names in lower case.
            DbResult q = conn.select(QStringLiteral("SELECT lower(column_name), udt_name, "
                                                    "is_nullable = 'NO' AND column_default IS NULL "
                                                    "FROM information_schema.columns "
                                                    "WHERE table_schema = current_schema() AND table_name = lower(?)"),
                                     {table});
            while (q.next()) {
                types.insert(q.value(0).toString(), q.value(1).toString());
                if (q.value(2).toBool())
                    required.insert(q.value(0).toString());
            }
        }
        // information_schema lists no columns for a table that is missing from the current schema,
        // so an empty result stops the import.
        if (types.isEmpty())
            throw DbError(tx("表%1不存在", "The table %1 does not exist").arg(table));

        // Source column index of each mapped field.
        QHash<QString, int> sourceOf;
        // A mapping entry whose source column is not in source.columns is dropped; when two source
        // columns map to one field, the later one wins.
        for (const auto& [s, field] : mapping) {
            const int i = int(source.columns.indexOf(s));
            if (!field.isEmpty() && i >= 0)
                sourceOf.insert(field.toLower(), i);
        }
        const int nameAt = sourceOf.value(QString::fromLatin1(target.nameField).toLower(), -1);
        const int codeAt = sourceOf.value(QString::fromLatin1(target.codeField).toLower(), -1);
        // An unmapped field (index -1) reads as empty text.
        auto cell = [](const SourceRow& row, int at) { return at >= 0 ? row.value(at) : QString(); };

        // Reference translation: every mapped name to its number. A missing
        // category or department is created with the first row naming it,
        // inside that row's savepoint: a row refused leaves none behind.
        // Names are the same as the server compares them, without the
        // blanks around them; the first in key order answers.
        struct Translated {
            Reference ref;
            QString numberField;
            int at;
            QHash<QString, QString> numbers; // by the name as given, asked once
            std::optional<KeyCounter> keys;
            std::optional<bool> mayCreate; // asked once, when a name is first missing

            // An empty name gives an empty number, which is stored as null. A found number, or a
            // miss for a reference that may not create, is cached under the name as given; the
            // caller caches a number it creates itself.
            QString numberOf(Connection& c, const QString& given)
            {
                if (given.isEmpty())
                    return QString();
                if (const auto it = numbers.constFind(given); it != numbers.constEnd())
                    return *it;
                const QString number =
                    c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE CAST(btrim(CAST(%3 AS text)) AS citext) = "
                                            "CAST(? AS citext) ORDER BY %1 LIMIT 1")
                                 .arg(CheckIdent(numberField), CheckIdent(QString::fromLatin1(ref.table)),
                                      CheckIdent(QString::fromLatin1(ref.nameField))),
                             {given})
                        .toString();
                // A name not found yet is looked for again where one may be made.
                if (!number.isEmpty() || !ref.create)
                    numbers.insert(given, number);
                return number;
            }
        };
        // Only references whose name field is mapped take part; the others leave their number
        // column out of the insert.
        std::vector<Translated> translations;
        for (const Reference& r : refs) {
            const int at = sourceOf.value(QString::fromLatin1(r.nameField).toLower(), -1);
            if (at >= 0)
                translations.push_back(Translated{r, QString::fromLatin1(r.numberField), at, {}, std::nullopt});
        }

        // Which unique index of the table guards which column: a refused row
        // names the column it repeats.
        QHash<QString, QString> guarded; // index -> column, both lower case
        {
            // Reads only unique indexes on a single column, keyed by index name, because a unique
            // violation reports the constraint by that name.
            DbResult q = conn.select(QStringLiteral(
                                         "SELECT c.relname, a.attname FROM pg_index i "
                                         "JOIN pg_class c ON c.oid = i.indexrelid "
                                         "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0] "
                                         "WHERE i.indrelid = CAST(? AS regclass) AND i.indisunique AND i.indnatts = 1"),
                                     {table});
            while (q.next())
                guarded.insert(q.value(0).toString().toLower(), q.value(1).toString().toLower());
        }
        // Turns a row's database error into its reason: a duplicate in the code column or in
        // barcode gets a short text, and anything else gets the server's message.
        auto why = [&](const DbError& e) {
            const QString column = e.uniqueViolation() ? guarded.value(e.constraint().toLower()) : QString();
            if (!column.isEmpty() && column == QString::fromLatin1(target.codeField).toLower())
                return tx("编号已存在", "the code exists already");
            if (column == QLatin1String("barcode"))
                return tx("条形码已存在", "the barcode exists already");
            return e.message();
        };

        // The statement: mapped columns of the table, the reference numbers,
        // the generated columns, the key last.
        QStringList columns;
        QList<int> sourceAt;
        QList<bool> isCodeAt; // a code is stored trimmed, as a record's dialog stores it
        // Skips entries with an empty field, fields that are not columns of the table, the key
        // (which is generated here), a field already taken, and any reference number column, which
        // translation fills from the name instead.
        for (const auto& [s, field] : mapping) {
            const QString f = field.toLower();
            if (field.isEmpty() || !types.contains(f) || f == QString::fromLatin1(target.keyField).toLower()
                || columns.contains(field, Qt::CaseInsensitive))
                continue;
            bool translated = false;
            for (const Translated& t : translations)
                translated |= t.numberField.compare(field, Qt::CaseInsensitive) == 0;
            if (translated)
                continue;
            columns << CheckIdent(field);
            sourceAt << sourceOf.value(f);
            // Cells of columns that RecordCodes counts as codes are trimmed before conversion.
            isCodeAt << RecordCodes::isCode(table, field);
        }
        // A balance brought in from outside is an opening balance: the books
        // hold a balance to its opening plus its documents, and an imported
        // record has none. Whichever of the two a row gives, both take it.
        int balanceAt = -1, openingAt = -1;
        if (const auto b = BalanceColumns(table)) {
            auto at = [&columns](const char* field) {
                for (qsizetype i = 0; i < columns.size(); ++i)
                    if (columns[i].compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                        return int(i);
                return -1;
            };
            balanceAt = at(b->first);
            openingAt = at(b->second);
            // When exactly one of the two is mapped, the other column is appended and reads the
            // same source cell. For example, a client sheet mapping only NeedRecive from source
            // column 3 also gets PreAmount from column 3, and both indexes then point at real
            // columns.
            if ((balanceAt < 0) != (openingAt < 0)) {
                const bool balanceGiven = balanceAt >= 0;
                columns << QString::fromLatin1(balanceGiven ? b->second : b->first);
                sourceAt << sourceAt[balanceGiven ? balanceAt : openingAt];
                isCodeAt << false;
                (balanceGiven ? openingAt : balanceAt) = int(columns.size() - 1);
            }
        }
        // Counts the columns whose values come from the source; in each row values[0..mapped)
        // lines up with columns[0..mapped).
        const qsizetype mapped = columns.size();
        for (const Translated& t : translations)
            columns << t.numberField;
        const bool goods = table == QLatin1String("JBGoods");
        std::optional<qlonglong> downLog;
        if (goods) {
            columns << QStringLiteral("DownLogNo");
            // Each imported goods row takes the next DownLogNo after the current maximum; the lock
            // taken above keeps that maximum from moving.
            downLog = conn.scalar(QStringLiteral("SELECT coalesce(max(DownLogNo), 0) FROM JBGoods")).toLongLong();
        }
        // These columns are appended in the same order as each row appends its values below:
        // reference numbers, DownLogNo, ParentNo and AutoCode, then the key.
        if (isCategory(target))
            columns << QStringLiteral("ParentNo") << QStringLiteral("AutoCode");
        columns << QString::fromLatin1(target.keyField);
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        // Created after the locks, so its first key is read while no other writer can take one.
        KeyCounter keys(conn, table, QString::fromLatin1(target.keyField), target.digits);
        const QList<TargetColumn> captions = TargetColumns(conn, target);
        // Each row's mapped values as a record, for the checks its dialog makes.
        DataSet record;
        {
            // A one-row data set with a string field for each mapped column; every source row
            // overwrites that same record before the checks run.
            std::vector<DataSet::FieldDef> defs;
            for (qsizetype i = 0; i < mapped; ++i)
                defs.push_back({columns[i], FieldType::String, 0});
            record.createDataSet(defs);
            record.append();
            record.post();
        }
        const ColumnRanges::Ranges& ranges = ColumnRanges::Of(conn, table);

        out.lines << tx("--------------系统开始导入数据------------", "--------------Import begins------------");
        for (const SourceRow& row : source.rows) {
            if (row.isBlank()) {
                if (step)
                    step();
                continue; // a blank line of the sheet is no record
            }
            const QString name = cell(row, nameAt);
            auto failed = [&](const QString& why) {
                ++out.failed;
                out.lines << tx("【", "[") + name + tx("】导入失败！\r\n      原因：", "]has imported failed!\r\n      Reason:") + why;
            };
            QVariantList values;
            QString bad, missing;
            auto captionOf = [&](const QString& field) {
                for (const TargetColumn& t : captions)
                    if (t.field.compare(field, Qt::CaseInsensitive) == 0)
                        return t.caption;
                return field;
            };
            // Conversion stops at the first bad cell, whose caption and text become the reason;
            // missing keeps the caption of the first required column left null.
            for (qsizetype i = 0; i < mapped && bad.isEmpty(); ++i) {
                QVariant v;
                const QString c = isCodeAt[i] ? cell(row, sourceAt[i]).trimmed() : cell(row, sourceAt[i]);
                if (ConvertImportValue(types.value(columns[i].toLower()), c, v)) {
                    values << v;
                    if (v.isNull() && missing.isEmpty() && required.contains(columns[i].toLower()))
                        missing = captionOf(columns[i]);
                    continue;
                }
                bad = captionOf(columns[i]) + tx("的值“", " value \"") + c + tx("”无效", "\" is not valid");
            }
            // The two balance columns read the same cell when only one was mapped, and they must
            // agree when both were. An empty cell and "0" both read as 0 here.
            if (bad.isEmpty() && balanceAt >= 0 && values[balanceAt].toDouble() != values[openingAt].toDouble())
                bad = tx("%1与%2不同：导入的余额就是期初余额", "%1 and %2 differ: a balance imported is the opening balance")
                          .arg(captionOf(columns[balanceAt]), captionOf(columns[openingAt]));
            // A refusal of the row's values: the row may have no name to
            // show for itself, so its line and code say which it is.
            auto lineRefused = [&](const QString& why) {
                // row.number is the line the source reports when it gives one; otherwise the
                // position in source.rows, counted from 1.
                const int line = row.number > 0 ? row.number : int(&row - source.rows.data()) + 1;
                QString which = tx("第%1行", "Line %1").arg(line);
                const QString code = cell(row, codeAt).trimmed();
                if (!code.isEmpty())
                    which += tx("（%1：%2）", " (%1: %2)").arg(captionOf(QString::fromLatin1(target.codeField)), code);
                ++out.failed;
                out.lines << which + tx("导入失败！ 原因：", " has imported failed! Reason: ") + why;
                if (step)
                    step();
            };
            if (bad.isEmpty() && !missing.isEmpty()) {
                lineRefused(missing + tx("不能为空", " can not be empty"));
                continue;
            }
            // What the record's dialog refuses, and a figure beyond its column.
            if (bad.isEmpty()) {
                record.first();
                record.edit();
                for (qsizetype i = 0; i < mapped; ++i)
                    record.setValue(columns[i], values[i]);
                record.post();
                if (const RecordRefusal r = CheckRecordValues(table, record, captionOf); r.refused()) {
                    lineRefused(r.message);
                    continue;
                }
                try {
                    ColumnRanges::Check(ranges, record, columns.mid(0, mapped), {0}, [&](const QString& column) {
                        return ColumnRanges::Caption{captionOf(column), true};
                    });
                } catch (const ColumnRanges::FigureOutOfRange& f) {
                    lineRefused(f.text);
                    continue;
                }
            }
            // A bad cell is reported under the row's name rather than its line.
            if (!bad.isEmpty()) {
                ++out.failed;
                out.lines << tx("【", "[") + name + tx("】导入失败！ 原因：", "]has imported failed! Reason:") + bad;
                if (step)
                    step();
                continue;
            }
            // What this row creates besides its record, to forget again when
            // it is refused: the names it added and the keys it took.
            std::vector<std::pair<Translated*, QString>> created;
            bool keyTaken = false;
            try {
                Transaction one(conn); // a failing row is rolled back alone, with all it created
                for (Translated& t : translations) {
                    const QString given = cell(row, t.at).trimmed();
                    QString number = t.numberOf(conn, given);
                    if (number.isEmpty() && !given.isEmpty() && t.ref.create) {
                        const QString refTable = QString::fromLatin1(t.ref.table);
                        // Permission is asked at most once per reference during an import; a
                        // refusal makes every later row with a missing name of that table fail as
                        // well.
                        if (!t.mayCreate)
                            t.mayCreate = !mayCreate || mayCreate(refTable);
                        if (!*t.mayCreate) {
                            const QString caption =
                                conn.scalar(QStringLiteral("SELECT ModuleName FROM %1 WHERE ModuleNo = ?")
                                                .arg(byBuild("XTModule")),
                                            {ImportModule(refTable)})
                                    .toString();
                            throw DbError(tx("%1“%2”不存在，你没有新增%1的权限",
                                             "%1 \"%2\" does not exist, and you have no right to add one")
                                              .arg(caption, given));
                        }
                        // The counter for created numbers is made on first need, with four digits,
                        // while the reference table is still locked from above.
                        if (!t.keys)
                            t.keys.emplace(conn, QString::fromLatin1(t.ref.table), QString::fromLatin1(t.ref.numberField), 4);
                        number = t.keys->next();
                        created.push_back({&t, given});
                        // The new row's number also serves as its code and its AutoCode, and
                        // ParentNo '0' puts it at the top level; the name is stored trimmed.
                        conn.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, ParentNo, AutoCode) VALUES (?, ?, ?, '0', ?)")
                                      .arg(CheckIdent(t.ref.table), CheckIdent(t.ref.numberField),
                                           CheckIdent(t.ref.codeField), CheckIdent(t.ref.nameField)),
                                  {number, number, given, number});
                        // Cached so that later rows naming it reuse this number; the catch removes
                        // it again if this row fails.
                        t.numbers.insert(given, number);
                    }
                    // One value per translation, in the order the number columns were appended; an
                    // empty number is stored as null.
                    values << (number.isEmpty() ? QVariant() : QVariant(number));
                }
                if (downLog)
                    values << *downLog + 1;
                const QString key = keys.next();
                // Tells the catch whether a key must be given back; a row that fails before this
                // line took none.
                keyTaken = true;
                // Categories get ParentNo "0" and an AutoCode equal to the key, in line with the
                // two columns appended for them.
                if (isCategory(target))
                    values << QStringLiteral("0") << key;
                values << key;
                conn.exec(insert, values);
                one.commit();
                ++out.imported;
                // DownLogNo advances only with a committed row, so failed rows leave no gap.
                if (downLog)
                    ++*downLog;
                out.lines << tx("【", "[") + name + tx("】导入成功！", "] has imported succeed !");
            } catch (const DbError& e) {
                RethrowIfSessionLost(e);
                // The numbers this row took are given back, newest first, and its new names
                // forgotten, so the next row reuses them: if a refused row had taken key
                // "C000010", the next row gets "C000010" again.
                if (keyTaken)
                    keys.giveBack();
                for (auto it = created.rbegin(); it != created.rend(); ++it) {
                    it->first->keys->giveBack();
                    it->first->numbers.remove(it->second);
                }
                failed(why(e));
            }
            if (step)
                step();
        }
        // Every card in the table, imported or not, that has no card type, no sales type or a zero
        // discount gets the default: a common card, a fixed discount and a discount of 100.
        if (table == QLatin1String("QTCards")) {
            conn.exec(QStringLiteral("UPDATE QTCards SET CardType = ? WHERE coalesce(CardType, '') = ''"),
                      {tx("普通会员卡", "Common card")});
            conn.exec(QStringLiteral("UPDATE QTCards SET SalesType = ? WHERE coalesce(SalesType, '') = ''"),
                      {tx("固定折扣", "User-define discount")});
            conn.exec(QStringLiteral("UPDATE QTCards SET Discount = 100 WHERE coalesce(Discount, 0) = 0"));
        }
        tr.commit();
        out.lines << tx("--------------系统开始导入数据完毕！------------", "--------------Import finished!------------");
    } catch (const DbError& e) {
        // A failure outside a row undoes everything, so the success count is reset, while the
        // failures already counted stay in the tally.
        out.rolledBack = true;
        out.imported = 0;
        out.lines << tx("导入失败！原因：", "Import failed! Reason:") + e.message();
        out.lines << tx("没有导入任何数据。", "Nothing was imported.");
        // The outcome is still told; a lost session also reaches the reconnect.
        PassOnSessionLoss();
    }
    // The closing tally is written whether the import was committed or rolled back.
    out.lines << tx("成功 %1 条，失败 %2 条", "%1 succeeded, %2 failed").arg(out.imported).arg(out.failed);
    return out;
}
