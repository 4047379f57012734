/*
 * Drives documents through the operations a window uses, with no window shown. desk::open builds
 * the header and line datasets and a HeldDocument for the declared kind, reads the stored
 * document, then binds the line arithmetic so typed cells recompute as on screen. save posts
 * pending edits, snapshots header and lines as typed, saves through DocumentActions, then judge
 * reads the document back and compares each column in the form its catalogue type stores it,
 * throwing DeskMismatch on a difference. Column types are read once per database and table into a
 * cache shared by all threads. The audit, unAudit and reverse overloads taking a table and number
 * work on a short-lived Held whose datasets go away when the call returns.
 */
#include "tests/system/DocumentDesk.h"
#include "core/data/ColumnRanges.h"
#include "core/documents/DocumentActions.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/LineArithmetic.h"
#include "core/documents/Refusal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

DeskDocument::DeskDocument() = default;
DeskDocument::~DeskDocument() = default;
DeskDocument::DeskDocument(DeskDocument&&) noexcept = default;
DeskDocument& DeskDocument::operator=(DeskDocument&&) noexcept = default;

// Empty when the header holds no row, which is how a new, unsaved document is recognised.
QString DeskDocument::number() const { return main->isEmpty() ? QString() : main->value(QStringLiteral("OrderNo")).toString(); }

namespace {

// An unknown table throws here, so no HeldDocument is ever built around a null declaration.
const DocumentDeclaration& declared(const QString& table)
{
    const DocumentDeclaration* d = DocumentKinds::find(table);
    if (!d)
        throw std::invalid_argument("no declaration of " + table.toStdString());
    return *d;
}

// A document held only for an operation on it: read under the operation's
// lock, nothing read after it.
struct Held {
    // The declaration order matters: main and lines are constructed before held, which binds to
    // them in its initializer.
    DataSet main, lines;
    HeldDocument held;
    explicit Held(const QString& table) : held(main, lines, &declared(table))
    {
        held.loadSql();
        held.readsAfter = false;
    }
};

// ---- what a column holds --------------------------------------------------------------

struct Column {
    QString type;
    int scale = -1; // a numeric's places; -1: none stated
};
using Columns = QHash<QString, Column>; // by lower-case name

// The columns of a table as the catalogue states them, read once per
// account set (the workstations share what was read).
Columns columnsOf(const QString& table)
{
    // Shared by every thread; the key joins the database name and the lower-case table, so two
    // account sets never share column facts.
    static QMutex lock;
    static QHash<QString, Columns> known;
    const QString key = Db().databaseName() + QLatin1Char('|') + table.toLower();
    {
        QMutexLocker hold(&lock);
        if (const auto it = known.constFind(key); it != known.constEnd())
            return *it;
    }
    // The catalogue is read outside the lock; two threads missing at once both read it, and the
    // second insert replaces the first with the same columns.
    Columns columns;
    DbResult q = Db().select(ColumnRanges::CatalogueSql(), {table});
    while (q.next()) {
        // Catalogue row fields: 0 the column name, 1 its type, 2 its typmod; scale is only set
        // when FromTypmod finds one in the typmod.
        Column c{q.value(1).toString()};
        if (ColumnRanges::Range r; ColumnRanges::FromTypmod(c.type, q.value(2).toInt(), r))
            c.scale = r.scale;
        columns.insert(q.value(0).toString().toLower(), c);
    }
    QMutexLocker hold(&lock);
    known.insert(key, columns);
    return columns;
}

// The figure as a column of scale places holds it: the decimal the double
// was typed as (its shortest text, to the 15 digits a double carries: what
// a product adds past them is binary noise), rounded half away from zero.
double heldAt(double v, int scale)
{
    // Zero is returned as is because log10 below has no value for it; infinities, NaN and unstated
    // scales pass through unchanged.
    if (scale < 0 || !std::isfinite(v) || v == 0)
        return v;
    // Sized for the fixed text of any double, whose smallest values run to over three hundred
    // places.
    char buf[400];
    auto text = [&buf](double x, int places) {
        const auto r = places < 0 ? std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed)
                                  : std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, places);
        return std::string(buf, r.ptr);
    };
    std::string s = text(v, -1);
    size_t point = s.find('.');
    // Example: 0.1+0.2 prints as 0.30000000000000004, 17 places; log10 gives floor -1, so faithful
    // is 15 and the text becomes 0.300000000000000 before rounding.
    if (const int faithful = std::max(0, 14 - int(std::floor(std::log10(std::fabs(v)))));
        point != std::string::npos && s.size() - point - 1 > size_t(faithful)) {
        s = text(v, faithful);
        point = s.find('.');
    }
    // A text with no point, or with no more places than the scale, is already held exactly.
    if (point == std::string::npos || s.size() - point - 1 <= size_t(scale))
        return v;
    // Rounding on the text's magnitude, with the sign kept apart, makes it half away from zero.
    // Example: 2.675 at scale 2 reads digit '5', becomes "2.67" then "2.68", where rounding the
    // binary double would give 2.67.
    const bool up = s[point + 1 + size_t(scale)] >= '5';
    s.resize(point + 1 + size_t(scale));
    if (up) {
        // One more in the last place kept, carried through the nines.
        int i = int(s.size()) - 1;
        for (; i >= 0 && s[size_t(i)] != '-'; --i) {
            if (s[size_t(i)] == '.')
                continue;
            if (s[size_t(i)] != '9') {
                ++s[size_t(i)];
                break;
            }
            s[size_t(i)] = '0';
        }
        // Example: -9.995 at scale 2 carries through every nine to "-0.00"; reaching the sign
        // inserts a 1, giving "-10.00".
        if (i < 0 || s[size_t(i)] == '-')
            s.insert(size_t(i + 1), 1, '1');
    }
    return std::strtod(s.c_str(), nullptr);
}

// Fixed notation with the shortest digits, so a mismatch message never shows an exponent or binary
// noise.
QString figureText(double v)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

// Strings are quoted so leading and trailing blanks show in a mismatch message; null reads as
// "nothing".
QString shown(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("nothing");
    if (v.typeId() == QMetaType::Double)
        return figureText(v.toDouble());
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return QStringLiteral("\"%1\"").arg(v.toString());
}

// What a column of the type holds of a typed value, in the form the stored
// one is read in; null when the column's value is not judged here.
QVariant asHeld(const Column& c, const QVariant& typed)
{
    const QString& t = c.type;
    if (t == QLatin1String("numeric"))
        return heldAt(typed.toDouble(), c.scale);
    if (t == QLatin1String("double precision") || t == QLatin1String("real"))
        return typed.toDouble();
    if (t == QLatin1String("integer") || t == QLatin1String("smallint") || t == QLatin1String("bigint"))
        return typed.toLongLong();
    if (t.startsWith(QLatin1String("timestamp")))
        return typed.toDateTime();
    if (t == QLatin1String("date"))
        return typed.toDate();
    if (t == QLatin1String("bytea") || t == QLatin1String("boolean"))
        return {};
    return typed.toString();
}

// A stored null never matches, because callers only reach here with a non-null expected value.
bool sameHeld(const Column& c, const QVariant& expected, const QVariant& stored)
{
    if (stored.isNull())
        return false;
    const QString& t = c.type;
    if (t == QLatin1String("numeric") || t == QLatin1String("double precision") || t == QLatin1String("real"))
        return stored.toDouble() == expected.toDouble();
    if (t == QLatin1String("integer") || t == QLatin1String("smallint") || t == QLatin1String("bigint"))
        return stored.toLongLong() == expected.toLongLong();
    if (t.startsWith(QLatin1String("timestamp"))) {
        const QDateTime a = expected.toDateTime(), b = stored.toDateTime();
        // Date and time fields are compared directly, so two values showing the same wall-clock
        // time match whatever time spec each carries.
        return a.date() == b.date() && a.time() == b.time();
    }
    if (t == QLatin1String("date"))
        return stored.toDate() == expected.toDate();
    if (t == QLatin1String("character")) // padded to its length
        return stored.toString().trimmed() == expected.toString().trimmed();
    return stored.toString() == expected.toString();
}

// Two nulls are equal, a null and a non-null differ, anything else uses QVariant equality.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

// A dataset's rows as they stand: the names of its fields and every row's values.
struct Rows {
    QStringList names;
    std::vector<std::vector<QVariant>> rows;
};

// An inactive dataset yields no names and no rows, so every fieldOf on it returns -1 and loops
// over it do nothing.
Rows rowsOf(const DataSet& ds)
{
    Rows out;
    if (!ds.active())
        return out;
    out.names = ds.fieldNames();
    for (int r = 0; r < ds.recordCount(); ++r) {
        std::vector<QVariant>& row = out.rows.emplace_back();
        for (int i = 0; i < ds.fieldCount(); ++i)
            row.push_back(ds.valueAt(r, i));
    }
    return out;
}

// Case-insensitive, first match wins, -1 when absent.
int fieldOf(const Rows& rows, const QString& name)
{
    for (int i = 0; i < rows.names.size(); ++i)
        if (rows.names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The typed lines in the order the save stores them: the lines read keep
// their numbers, the new ones follow in the order held.
std::vector<size_t> storedOrder(const Rows& typed)
{
    // Example: typed SerialNo values 3, null, 1 give kept [2, 0] after sorting and added [1], so
    // the order is 2, 0, 1; with no SerialNo field every row is added in held order.
    const int serial = fieldOf(typed, QStringLiteral("SerialNo"));
    std::vector<size_t> kept, added;
    for (size_t r = 0; r < typed.rows.size(); ++r)
        (serial >= 0 && !typed.rows[r][size_t(serial)].isNull() ? kept : added).push_back(r);
    std::stable_sort(kept.begin(), kept.end(), [&](size_t a, size_t b) {
        return typed.rows[a][size_t(serial)].toInt() < typed.rows[b][size_t(serial)].toInt();
    });
    kept.insert(kept.end(), added.begin(), added.end());
    return kept;
}

// Holds what was stored against what was typed (header and lines before the
// save) and what the save made of the header (heldHeader after it).
void judge(const DeskDocument& d, const Rows& typedHeader, const Rows& typedLines, const Rows& heldHeader,
           bool linesJudged, const DocumentActions::Done& done)
{
    const DocumentDeclaration& k = d.held->kind();
    const QString& number = done.number;
    // Nothing is judged without a number and version from the save or without a typed header row.
    if (number.isEmpty() || done.version.isEmpty() || typedHeader.rows.empty())
        return;
    // The version is read twice, through the reopened document and straight from the server, so a
    // change landing between the two also skips the judgement.
    DeskDocument back = desk::open(k.table, number);
    const QString again =
        Db().scalar(QStringLiteral("SELECT %1").arg(back.held->versionSql(QuotedStr(number)))).toString();
    // Gone, or changed by another workstation since the save.
    if (back.main->isEmpty() || back.held->version() != done.version || again != done.version)
        return;
    const Columns header = columnsOf(k.table);
    const Columns line = k.detailTable.isEmpty() ? Columns() : columnsOf(k.detailTable);
    const auto fail = [&](const QString& where, const QString& column, const QVariant& typed, const QVariant& stored) {
        throw DeskMismatch(QStringLiteral("%1 %2%3 %4: typed %5, stored %6")
                               .arg(k.table, number, where, column, shown(typed), shown(stored))
                               .toStdString());
    };
    const Rows stored = rowsOf(*back.lines);
    const std::vector<size_t> order = storedOrder(typedLines);
    // The count is only held when the kind's lines are typed rather than filled by the server.
    if (linesJudged && stored.rows.size() != order.size())
        throw DeskMismatch(QStringLiteral("%1 %2: %3 lines typed, %4 stored")
                               .arg(k.table, number)
                               .arg(order.size())
                               .arg(stored.rows.size())
                               .toStdString());
    // The lines, each named by its stored number.
    const int serial = fieldOf(stored, QStringLiteral("SerialNo"));
    for (size_t n = 0; linesJudged && n < order.size(); ++n) {
        const std::vector<QVariant>& typed = typedLines.rows[order[n]];
        for (int i = 0; i < typedLines.names.size(); ++i) {
            const QString& name = typedLines.names[i];
            const auto c = line.constFind(name.toLower());
            // Columns the catalogue lacks, blank typed cells and the two key columns, which the
            // save assigns, are not compared.
            if (c == line.constEnd() || typed[size_t(i)].isNull()
                || name.compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("SerialNo"), Qt::CaseInsensitive) == 0)
                continue;
            const QVariant expected = asHeld(*c, typed[size_t(i)]);
            const int at = fieldOf(stored, name);
            if (expected.isNull() || at < 0)
                continue;
            // The n-th stored line is paired with the n-th typed line in storedOrder.
            if (!sameHeld(*c, expected, stored.rows[n][size_t(at)]))
                fail(QStringLiteral(" line %1")
                         .arg(serial < 0 ? QString::number(n + 1) : stored.rows[n][size_t(serial)].toString()),
                     name, expected, stored.rows[n][size_t(at)]);
        }
    }
    // The header: a total is the sum of the lines typed, each as its
    // column holds it.
    const Rows storedHeader = rowsOf(*back.main);
    for (int i = 0; i < typedHeader.names.size(); ++i) {
        const QString& name = typedHeader.names[i];
        const auto c = header.constFind(name.toLower());
        if (c == header.constEnd() || name.compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) == 0)
            continue;
        QVariant typed = typedHeader.rows[0][size_t(i)];
        const int inLines = fieldOf(typedLines, name);
        // Example: lines typed 1.005 and 2.005 into a column of scale 2 give 1.01 + 2.01, so the
        // header is expected to hold 3.02; a line column missing from the catalogue has scale -1
        // and the lines are summed unrounded.
        if (k.rules.sums.contains(name, Qt::CaseInsensitive) && inLines >= 0) {
            if (!linesJudged)
                continue;
            const Column lineColumn = line.value(name.toLower());
            double sum = 0;
            for (const std::vector<QVariant>& row : typedLines.rows)
                if (!row[size_t(inLines)].isNull())
                    sum += heldAt(row[size_t(inLines)].toDouble(), lineColumn.scale);
            typed = sum;
        } else if (const int h = fieldOf(heldHeader, name); h >= 0 && !heldHeader.rows.empty()
                                                             && !sameValue(heldHeader.rows[0][size_t(h)], typed)) {
            typed = heldHeader.rows[0][size_t(h)]; // the kind's own figure
        }
        if (typed.isNull())
            continue;
        const QVariant expected = asHeld(*c, typed);
        const int at = fieldOf(storedHeader, name);
        if (expected.isNull() || at < 0 || storedHeader.rows.empty())
            continue;
        if (!sameHeld(*c, expected, storedHeader.rows[0][size_t(at)]))
            fail(QString(), name, expected, storedHeader.rows[0][size_t(at)]);
    }
}

// Binds the line arithmetic as the document window binds it on opening its
// lines.
void bindArithmetic(DeskDocument& d)
{
    // Nothing is bound until the lines are open with fields; chooseUnit relies on arithmetic being
    // set.
    if (!d.lines->active() || d.lines->fieldCount() == 0)
        return;
    d.arithmetic = std::make_unique<LineArithmetic>(*d.lines, d.held->kind().module);
    d.arithmetic->BindAmountEvents();
    if (Field* unit = d.lines->findField(QStringLiteral("Unit")))
        unit->setOnChange([calc = d.arithmetic.get()](Field& f) { calc->UnitChange(f); });
}

} // namespace

namespace desk {

// Always throws; the second member of OrderRefusal is passed as false.
void refuse(const QString& text) { throw OrderRefusal{text, false}; }

// A column the dataset lacks is skipped without error, as a window without that cell would.
void put(DataSet& ds, const QString& column, const QVariant& value)
{
    if (ds.findField(column))
        ds.setValue(column, value);
}

DeskDocument open(const QString& table, const QString& number)
{
    DeskDocument d;
    d.main = std::make_unique<DataSet>();
    d.lines = std::make_unique<DataSet>();
    // The datasets must exist before HeldDocument binds to them; readsAfter is cleared before the
    // read.
    d.held = std::make_unique<HeldDocument>(*d.main, *d.lines, &declared(table));
    d.held->readsAfter = false;
    DocumentActions::open(*d.held, number);
    // Bound after the read, since binding needs the lines' fields.
    bindArithmetic(d);
    return d;
}

DeskDocument blank(const QString& table) { return open(table, QString()); }

void chooseUnit(DeskDocument& d, const QString& unit)
{
    // The chooser ignores the units offered and always answers the given one; setting Unit then
    // runs UnitChange through the hook bindArithmetic installed.
    d.arithmetic->chooseUnit = [unit](const QStringList&) { return std::optional<QString>(unit); };
    d.lines->setValue(QStringLiteral("Unit"), unit);
}

QString save(DeskDocument& d)
{
    DataSet& main = *d.main;
    DataSet& lines = *d.lines;
    // Pending edits are posted first so both the snapshot and the save see them.
    if (main.isEditing())
        main.post();
    if (lines.isEditing())
        lines.post();
    const Rows typedHeader = rowsOf(main), typedLines = rowsOf(lines);
    // Lines a kind fills on the server are its own, not typed.
    const bool linesJudged = !d.held->linesFilled && !d.held->kind().detailTable.isEmpty();
    // The second argument tells the save whether the document is new, judged by its number being
    // empty.
    const DocumentActions::Done done = DocumentActions::save(*d.held, d.number().isEmpty());
    // The header is snapshotted again after the save to learn what the save itself changed; judge
    // can throw after the document is already stored.
    judge(d, typedHeader, typedLines, rowsOf(main), linesJudged, done);
    return done.number;
}

void remove(DeskDocument& d) { DocumentActions::remove(*d.held, d.number()); }

void audit(const QString& table, const QString& number, DocumentQuestions& answers)
{
    // A fresh Held per call, so nothing read stays behind between operations.
    Held h(table);
    DocumentActions::audit(h.held, number, answers);
}

void audit(const QString& table, const QString& number)
{
    // Default answers: stocktake method 0 and every count standing.
    DeskAnswers answers;
    audit(table, number, answers);
}

void unAudit(const QString& table, const QString& number)
{
    Held h(table);
    DocumentActions::unAudit(h.held, number);
}

QString reverse(const QString& table, const QString& number)
{
    Held h(table);
    return DocumentActions::reverse(h.held, number).number;
}

// Uses the number as read, without rereading the document first.
void audit(DeskDocument& d, DocumentQuestions& answers) { DocumentActions::audit(*d.held, d.number(), answers); }

void unAudit(DeskDocument& d) { DocumentActions::unAudit(*d.held, d.number()); }

QString reverse(DeskDocument& d) { return DocumentActions::reverse(*d.held, d.number()).number; }

} // namespace desk
