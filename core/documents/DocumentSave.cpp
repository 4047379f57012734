#include "core/documents/DocumentSave.h"
#include "core/data/ColumnRanges.h"
#include "core/data/DataSetUtils.h"
#include "core/data/Numbering.h"
#include "core/data/OrderKinds.h"
#include "core/data/SameKeys.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/DocumentReferences.h"
#include "core/documents/Refusal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>

namespace DocumentSave {

namespace {

const QString kOrderNo = QStringLiteral("OrderNo");
const QString kSerialNo = QStringLiteral("SerialNo");
const QString kGoodsNo = QStringLiteral("GoodsNo");

bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QString kindCaption(const char* kind)
{
    const std::optional<OrderKind> k = FindOrderKind(QString::fromLatin1(kind));
    return k ? k->caption : QString::fromLatin1(kind);
}

[[noreturn]] void refuse(const QString& text) { throw OrderRefusal{text, true}; }

// The columns of a table, in its order, as the server has them, with their
// types and ranges.
Connection::Query columnsQuery(const QString& table) { return {ColumnRanges::CatalogueSql(), {table}, {}}; }

// What the save writes of a table: its columns the dataset has, less those
// it never writes (the key, the counters others post); types, when asked,
// the type of every column by its name, and ranges the range of every
// numeric one.
QStringList writtenColumns(DbResult& columns, const DataSet& ds, const QString& table, const QStringList& keys,
                           QHash<QString, QString>* types = nullptr, ColumnRanges::Ranges* ranges = nullptr)
{
    const QStringList posted = PostedColumns(table);
    QStringList out;
    while (columns.next()) {
        const QString c = columns.value(0).toString();
        if (types)
            types->insert(c.toLower(), columns.value(1).toString());
        if (ColumnRanges::Range r; ranges && ColumnRanges::FromTypmod(columns.value(1).toString(), columns.value(2).toInt(), r))
            ranges->insert(c.toLower(), r);
        if (ds.findField(c) && !keys.contains(c, Qt::CaseInsensitive) && !posted.contains(c, Qt::CaseInsensitive))
            out << c;
    }
    return out;
}

// The types of columns, named in any case, from writtenColumns' types.
QStringList typesOf(const QHash<QString, QString>& types, const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << types.value(c.toLower());
    return out;
}

QString updateSql(const QString& table, const QStringList& columns, const QStringList& keys)
{
    QStringList sets, where;
    for (const QString& c : columns)
        sets << c + QStringLiteral("=:") + c;
    for (const QString& k : keys)
        where << k + QStringLiteral("=:") + k;
    return QStringLiteral("update %1 set %2 where %3")
        .arg(CheckIdent(table), sets.join(QLatin1Char(',')), where.join(QStringLiteral(" and ")));
}

// The rows of src at the view positions given, as a dataset of their own
// with the same fields; number and serials, when given, replace the key's.
std::unique_ptr<DataSet> rowsOf(const DataSet& src, const std::vector<int>& rows, const QString& number,
                                const std::vector<int>& serials = {})
{
    auto out = std::make_unique<DataSet>();
    out->createDataSet(src.fieldDefs());
    const int no = out->fieldIndex(kOrderNo), serial = out->fieldIndex(kSerialNo);
    for (size_t k = 0; k < rows.size(); ++k) {
        out->append();
        for (int i = 0; i < src.fieldCount(); ++i)
            out->field(i).setValue(src.valueAt(rows[k], i));
        if (no >= 0)
            out->field(no).setValue(number);
        if (serial >= 0 && k < serials.size())
            out->field(serial).setValue(serials[k]);
        out->post();
    }
    return out;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

// The drawn document's table of a relation: its header, or its lines.
QString drawnLines(const DrawnOn& r) { return QString::fromLatin1(r.drawn) + QStringLiteral("Detail"); }

QString whereOf(const DrawnOn& r)
{
    return r.where ? QStringLiteral(" AND (%1)").arg(QString::fromLatin1(r.where)) : QString();
}

// The rows of relation r that name the document :No (line relations only
// where their line is in the array :Lines).
QString namingSql(const DrawnOn& r, bool lines)
{
    QString sql = QStringLiteral("SELECT %1 AS kind, h.OrderNo::text AS no, %2 AS line FROM %3 r "
                                 "JOIN %4 h ON h.OrderNo = r.OrderNo WHERE r.%5 = CAST(:No AS citext)%6")
                      .arg(QString::number(&r - DrawnOnRelations().data()),
                           r.line ? QStringLiteral("r.%1").arg(QString::fromLatin1(r.line)) : QStringLiteral("NULL::integer"),
                           QString::fromLatin1(r.table), QString::fromLatin1(r.header), QString::fromLatin1(r.document),
                           whereOf(r));
    if (lines)
        sql += QStringLiteral(" AND r.%1 = ANY (CAST(:Lines AS integer[]))").arg(QString::fromLatin1(r.line));
    return QStringLiteral("(%1 ORDER BY 3, 2 LIMIT 1)").arg(sql);
}

QString integerArray(const QList<int>& values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return QStringLiteral("{") + parts.join(QLatin1Char(',')) + QStringLiteral("}");
}

// Refuses removing (or giving other goods to) the stored lines serials
// that other documents draw on, naming the first such document.
void refuseRemoval(Connection& c, const QString& master, const QString& detail, const QString& number,
                   const QList<int>& serials)
{
    QStringList parts;
    for (const DrawnOn& r : DrawnOnRelations())
        if (r.line && same(master, r.drawn))
            parts << namingSql(r, true);
    if (parts.isEmpty() || serials.isEmpty())
        return;
    DbResult q = c.select(QStringLiteral("SELECT n.kind, n.no, n.line, coalesce(g.GoodsName, d.GoodsNo)::text FROM (%1) n "
                                         "LEFT JOIN %2 d ON d.OrderNo = CAST(:No AS citext) AND d.SerialNo = n.line "
                                         "LEFT JOIN JBGoods g ON g.GoodsNo = d.GoodsNo ORDER BY n.line, n.no LIMIT 1")
                              .arg(parts.join(QStringLiteral(" UNION ALL ")), CheckIdent(detail)),
                          QVariantMap{{QStringLiteral("No"), number}, {QStringLiteral("Lines"), integerArray(serials)}});
    if (!q.next())
        return;
    const DrawnOn& r = DrawnOnRelations()[q.value(0).toInt()];
    refuse(tx("第%1行商品【%2】已被%3《%4》引用，该行不能移除或更换商品！",
              "Line %1 (goods [%2]) is drawn on by the %3 《%4》, it can not be removed or given other goods!")
               .arg(q.value(2).toString(), q.value(3).toString(), kindCaption(r.kind), q.value(1).toString()));
}

// Takes a key-share lock on every document the window's rows name, before
// anything is written: a save or delete of one waits for this save, and
// this save for it, never each for the other. mayName is left true when the
// stored document may name one after the save: a row names one, or a
// column that names one is not the window's to write.
std::vector<Connection::Query> drawnLocks(const Document& d, bool& mayName)
{
    std::vector<Connection::Query> out;
    mayName = false;
    for (const DrawnOn& r : DrawnOnRelations()) {
        const bool onHeader = same(d.master, r.table), onLines = d.lines && same(d.detail, r.table);
        if (!onHeader && !onLines)
            continue;
        const DataSet& rows = onHeader ? *d.main : *d.lines;
        const QString column = QString::fromLatin1(r.document);
        const int col = rows.fieldIndex(column);
        if (col < 0 || PostedColumns(QString::fromLatin1(r.table)).contains(column, Qt::CaseInsensitive)) {
            mayName = true;
            continue;
        }
        QStringList named;
        for (int i = 0; i < rows.recordCount(); ++i) {
            const QString v = rows.valueAt(i, col).toString();
            mayName = mayName || !v.isEmpty();
            if (!v.trimmed().isEmpty())
                named << v.trimmed();
        }
        if (named.isEmpty())
            continue;
        out.push_back({QStringLiteral("SELECT 1 FROM %1 WHERE OrderNo = ANY (CAST(? AS citext[])) ORDER BY OrderNo "
                                      "FOR KEY SHARE")
                           .arg(QString::fromLatin1(r.drawn)),
                       {ArrayLiteral(named)},
                       {}});
    }
    return out;
}

// The statement that finds the stored document number naming a document or
// line that is gone, or a closed one where it may draw only on an open one;
// empty when no relation has the tables.
std::optional<Connection::Query> goneOrClosedQuery(const QString& master, const QString& detail, const QString& number)
{
    QStringList parts;
    for (const DrawnOn& r : DrawnOnRelations()) {
        if (!same(master, r.table) && !(same(detail, r.table) && !detail.isEmpty()))
            continue;
        const QString line = r.line ? QStringLiteral("r.%1").arg(QString::fromLatin1(r.line)) : QStringLiteral("NULL::integer");
        const QString lineJoin = r.line ? QStringLiteral(" LEFT JOIN %1 y ON y.OrderNo = r.%2 AND y.SerialNo = r.%3")
                                              .arg(drawnLines(r), QString::fromLatin1(r.document), QString::fromLatin1(r.line))
                                        : QString();
        const QString lineGone = r.line ? QStringLiteral(" OR (r.%1 IS NOT NULL AND y.OrderNo IS NULL)").arg(QString::fromLatin1(r.line))
                                        : QString();
        const QString closed = r.closedZh ? QStringLiteral("coalesce(x.CheckFlag, 0) = 1") : QStringLiteral("false");
        parts << QStringLiteral("(SELECT %1 AS kind, r.%2::text AS no, %3 AS line, x.OrderNo IS NULL%4 AS gone, %5 AS closed "
                                "FROM %6 r JOIN %7 h ON h.OrderNo = r.OrderNo LEFT JOIN %8 x ON x.OrderNo = r.%2%9 "
                                "WHERE h.OrderNo = CAST(:No AS citext) AND coalesce(r.%2, '') <> ''%10 "
                                "AND (x.OrderNo IS NULL%4 OR %5) ORDER BY 2, 3 LIMIT 1)")
                     .arg(QString::number(&r - DrawnOnRelations().data()), QString::fromLatin1(r.document), line,
                          lineGone, closed, QString::fromLatin1(r.table), QString::fromLatin1(r.header),
                          QString::fromLatin1(r.drawn), lineJoin, whereOf(r));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return Connection::Query{
        QStringLiteral("SELECT * FROM (%1) n ORDER BY n.no, n.line LIMIT 1").arg(parts.join(QStringLiteral(" UNION ALL "))),
        {},
        {{QStringLiteral("No"), number}}};
}

// Refuses by the answer of goneOrClosedQuery.
void refuseGoneOrClosed(DbResult& q)
{
    if (!q.next())
        return;
    const DrawnOn& r = DrawnOnRelations()[q.value(0).toInt()];
    const QString no = q.value(1).toString();
    if (!q.value(3).toBool())
        refuse(tx(r.closedZh, r.closedEn).arg(no));
    if (!q.value(2).isNull())
        refuse(tx("单据《%1》的第%2行已不存在，不能保存！请重新选择。",
                  "Line %2 of the bill 《%1》 no longer exists, the bill can not be saved! Please choose again.")
                   .arg(no, q.value(2).toString()));
    refuse(tx("单据《%1》已不存在，不能保存！", "The bill 《%1》 no longer exists, the bill can not be saved!").arg(no));
}

void refuseGoneOrClosed(Connection& c, const QString& master, const QString& detail, const QString& number)
{
    if (std::optional<Connection::Query> q = goneOrClosedQuery(master, detail, number)) {
        DbResult r = c.select(q->sql, q->named);
        refuseGoneOrClosed(r);
    }
}

// Whether the server stores every value of columns of rows as it is held:
// no figure rounded to its column's places or to a whole number, no time
// cut, no text padded. types and ranges as writtenColumns gives them.
bool storedAsHeld(const DataSet& rows, const QStringList& columns, const QHash<QString, QString>& types,
                  const ColumnRanges::Ranges& ranges)
{
    for (const QString& col : columns) {
        const QString type = types.value(col.toLower());
        const int i = rows.fieldIndex(col);
        if (type == QLatin1String("character"))
            return false;
        const bool whole = type == QLatin1String("integer") || type == QLatin1String("smallint")
                           || type == QLatin1String("bigint");
        const bool time = type.startsWith(QLatin1String("timestamp")) || type.startsWith(QLatin1String("time"));
        const auto range = ranges.constFind(col.toLower());
        if (!whole && !time && range == ranges.constEnd())
            continue;
        // Places the column keeps; a whole number keeps none.
        const double scale = whole ? 1 : range != ranges.constEnd() ? std::pow(10.0, range->scale) : 0;
        for (int r = 0; r < rows.recordCount(); ++r) {
            const QVariant v = rows.valueAt(r, i);
            if (v.isNull())
                continue;
            if (time) {
                if (v.toDateTime().time().msec() != 0)
                    return false;
                continue;
            }
            if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Int && v.typeId() != QMetaType::LongLong)
                return false;
            // Its shortest decimal text has no more places than the column
            // keeps exactly when these are the same double.
            const double x = v.toDouble(), k = std::nearbyint(x * scale);
            if (std::fabs(k) >= 9007199254740992.0 || k / scale != x)
                return false;
        }
    }
    return true;
}

} // namespace

QString LinesVersionSql(const QString& detail, const QString& key)
{
    // Every change of a line gives it the writer's xmin, so the lines'
    // xmins as a multiset (their count and the sum of a 64-bit hash of each)
    // change with every line written, added or removed. Summed rather than
    // joined in row order: no sort and no long text for a long document.
    const QString lines = detail.isEmpty()
                              ? QStringLiteral("''")
                              : QStringLiteral("coalesce((SELECT count(*) || ',' || sum(hashint8extended(CAST(CAST(d.xmin "
                                               "AS text) AS bigint), 0)) FROM %1 d WHERE d.OrderNo = %2), '')")
                                    .arg(CheckIdent(detail), key);
    return QStringLiteral("md5(%1)").arg(lines);
}

QString VersionSql(const QString& master, const QString& detail, const QString& key, const QString& header)
{
    const QString headerVersion =
        header.isEmpty() ? QStringLiteral("(SELECT m.xmin::text FROM %1 m WHERE m.OrderNo = %2)").arg(CheckIdent(master), key)
                         : header;
    // The lines' part last, of a fixed length (LinesOfVersion).
    return VersionOfLinesSql(headerVersion, LinesVersionSql(detail, key));
}

QString VersionOfLinesSql(const QString& header, const QString& lines)
{
    return QStringLiteral("md5(%1) || %2").arg(header, lines);
}

QString LinesOfVersion(const QString& version) { return version.size() == 64 ? version.right(32) : QString(); }

namespace {
QString deletedText() { return tx("该单据已被其他用户删除！", "The document has been deleted by another user!"); }
} // namespace

QString StaleRefusal(bool found, bool closed, const QString& stored, const QString& read)
{
    if (!found)
        return deletedText();
    if (closed)
        return tx("该单据已被其他用户审核，不能再保存！请重新打开。",
                  "The bill has been audited by another user meanwhile, it can not be saved! Please open it again.");
    if (stored != read)
        return tx("该单据已被其他用户修改，请重新打开后再保存！",
                  "The bill has been changed by another user, please open it again before saving!");
    return {};
}

QString DeleteRefusal(bool found, bool closed, const QString& stored, const QString& read)
{
    if (!found)
        return deletedText();
    if (closed)
        return DocumentKinds::alreadyAuditedText();
    // Deleting what another workstation changed since the window read it
    // would drop their work unseen.
    if (stored != read)
        return tx("该单据已被其他用户修改，请重新打开后再删除！",
                  "The bill has been changed by another user, please open it again before deleting!");
    return {};
}

void Write(Connection& c, const Document& d)
{
    const bool withLines = d.lines && !d.detail.isEmpty();
    std::vector<Connection::Query> first{columnsQuery(d.master)};
    if (withLines) {
        first.push_back(columnsQuery(d.detail));
        if (!d.adding)
            first.push_back({QStringLiteral("SELECT SerialNo FROM %1 WHERE OrderNo = ? ORDER BY SerialNo").arg(CheckIdent(d.detail)),
                             {d.number},
                             {}});
    }
    bool mayName = true;
    for (Connection::Query& q : drawnLocks(d, mayName))
        first.push_back(std::move(q));
    // The number after the locks of what the document draws on.
    const bool drawing = d.adding && d.number.isEmpty() && !d.drawFrom.isEmpty();
    if (drawing)
        first.push_back(BillNoDraw(d.drawFrom));
    std::vector<DbResult> read = c.selectTogether(first);
    QString number = d.number;
    if (drawing) {
        DrawnBillNo(read.back(), number);
        if (number.isEmpty())
            throw OrderRefusal{tx("存取单号时失败！",
                                  "Fetch bill number failed! Please make sure whether the network connection is normal."),
                               true};
    }
    if (d.written)
        *d.written = Written{number};
    // The inserts and the last check go together, in this order; what is
    // written before them goes at once.
    std::vector<Connection::Query> last;
    // Where the insert of lines stored as held stands in last.
    int heldAt = -1;
    auto sendLast = [&] {
        // Naming nothing, the stored document has nothing to find gone.
        std::optional<Connection::Query> gone =
            mayName ? goneOrClosedQuery(d.master, d.detail, number) : std::nullopt;
        if (gone)
            last.push_back(std::move(*gone));
        if (last.empty())
            return;
        std::vector<DbResult> answers = c.selectTogether(last);
        if (gone)
            refuseGoneOrClosed(answers.back());
        // The values the server gave the lines' columns the save does not
        // write: one set for all, or the lines are read back.
        if (heldAt >= 0 && answers[size_t(heldAt)].next()) {
            for (int i = 0; i < d.written->columns.size(); ++i)
                d.written->values << answers[size_t(heldAt)].value(i);
            d.written->linesAsHeld = !answers[size_t(heldAt)].next();
        }
    };

    QHash<QString, QString> types, lineTypes;
    ColumnRanges::Ranges ranges, lineRanges;
    const QStringList headerColumns =
        writtenColumns(read[0], *d.main, d.master, d.adding ? QStringList() : QStringList{kOrderNo}, &types, &ranges);
    if (headerColumns.isEmpty())
        throw OrderRefusal{tx("生成主表SQL时为空", "The master sql sentence is empty!"), true};
    const int headerRow = d.main->recNo() < 0 ? 0 : d.main->recNo();
    const QStringList lineColumns =
        withLines ? writtenColumns(read[1], *d.lines, d.detail, {kOrderNo, kSerialNo}, &lineTypes, &lineRanges)
                  : QStringList();
    if (withLines && lineColumns.isEmpty() && !d.lines->isEmpty())
        throw OrderRefusal{tx("生成细表SQL时为空", "The list sql sentence is empty!"), true};

    // A figure its column cannot hold is refused before anything is
    // written: the lines' first (the header's totals come from them), the
    // header's first where the lines follow it.
    auto checkFigures = [&d](const ColumnRanges::Ranges& r, const DataSet& rows, const QStringList& columns,
                             const std::vector<int>& at, bool line) {
        ColumnRanges::Check(r, rows, columns, at, [&d, line](const QString& column) {
            return d.caption ? d.caption(column, line) : ColumnRanges::Caption{column, true};
        });
    };
    if (d.headerFirst)
        checkFigures(ranges, *d.main, headerColumns, {headerRow}, false);
    if (withLines) {
        std::vector<int> all(size_t(d.lines->recordCount()));
        std::iota(all.begin(), all.end(), 0);
        checkFigures(lineRanges, *d.lines, lineColumns, all, true);
    }
    if (!d.headerFirst)
        checkFigures(ranges, *d.main, headerColumns, {headerRow}, false);

    // The header.
    if (d.adding) {
        std::vector<QVariantList> rows(1);
        for (const QString& col : headerColumns)
            rows[0] << (same(col, "OrderNo") ? QVariant(number) : d.main->valueAt(headerRow, d.main->fieldIndex(col)));
        last.push_back(InsertRowsQuery(d.master, headerColumns, rows, typesOf(types, headerColumns)));
    } else {
        auto header = rowsOf(*d.main, {headerRow}, number);
        ExecDataSetSQL(updateSql(d.master, headerColumns, {kOrderNo}), *header, &c);
    }
    if (!withLines) {
        sendLast();
        return;
    }
    if (d.written && d.adding && d.lines->isEmpty())
        d.written->linesAsHeld = true;

    // The lines: kept ones by their stored number, the rest new.
    const DataSet& lines = *d.lines;
    QSet<int> stored;
    int next = 0;
    if (!d.adding)
        while (read[2].next()) {
            stored.insert(read[2].value(0).toInt());
            next = std::max(next, read[2].value(0).toInt());
        }
    const int serialCol = lines.fieldIndex(kSerialNo), goodsCol = lines.fieldIndex(kGoodsNo);
    std::vector<int> kept, keptSerials, added, addedSerials;
    // Lines whose goods key reads otherwise now: the server says which
    // were given other goods.
    QList<int> retyped;
    QStringList goodsWas, goodsNow;
    QSet<int> stays;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const int serial = serialCol < 0 ? 0 : lines.originalValueAt(r, serialCol).toInt();
        const bool storedLine = !d.adding && serialCol >= 0 && lines.rowStatus(r) != DataSet::RowStatus::Inserted
                                && stored.contains(serial) && !stays.contains(serial);
        if (!storedLine) {
            added.push_back(r);
            addedSerials.push_back(++next);
            continue;
        }
        stays.insert(serial);
        bool changed = false;
        for (const QString& col : lineColumns) {
            const int i = lines.fieldIndex(col);
            if (!sameValue(lines.valueAt(r, i), lines.originalValueAt(r, i))) {
                changed = true;
                break;
            }
        }
        if (changed) {
            kept.push_back(r);
            keptSerials.push_back(serial);
        }
        if (goodsCol >= 0 && lines.valueAt(r, goodsCol).toString() != lines.originalValueAt(r, goodsCol).toString()) {
            retyped << serial;
            goodsWas << lines.originalValueAt(r, goodsCol).toString();
            goodsNow << lines.valueAt(r, goodsCol).toString();
        }
    }
    QList<int> regoodsed;
    const QList<bool> sameGoods = SameKeys(c, goodsWas, goodsNow);
    for (int i = 0; i < retyped.size(); ++i)
        if (!sameGoods.value(i))
            regoodsed << retyped[i];
    QList<int> removed;
    for (int s : stored)
        if (!stays.contains(s))
            removed << s;
    std::sort(removed.begin(), removed.end());
    refuseRemoval(c, d.master, d.detail, number, removed + regoodsed);
    if (!removed.isEmpty())
        c.exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = ? AND SerialNo = ANY (CAST(? AS integer[]))")
                   .arg(CheckIdent(d.detail)),
               {number, integerArray(removed)});
    if (!kept.empty()) {
        auto rows = rowsOf(lines, kept, number, keptSerials);
        ExecDataSetSQL(updateSql(d.detail, lineColumns, {kOrderNo, kSerialNo}), *rows, &c);
    }
    if (!added.empty()) {
        // Straight from the window's rows, numbered as stored: a long
        // document's new lines are not copied into a dataset of their own first.
        QStringList columns{kOrderNo};
        if (serialCol >= 0)
            columns << kSerialNo;
        std::vector<int> from;
        for (const QString& col : lineColumns)
            from.push_back(lines.fieldIndex(col));
        std::vector<QVariantList> rows;
        rows.reserve(added.size());
        for (size_t k = 0; k < added.size(); ++k) {
            QVariantList& row = rows.emplace_back();
            row.reserve(columns.size() + lineColumns.size());
            row << number;
            if (serialCol >= 0)
                row << addedSerials[k];
            for (int i : from)
                row << lines.valueAt(added[k], i);
        }
        Connection::Query insert =
            InsertRowsQuery(d.detail, columns + lineColumns, rows, typesOf(lineTypes, columns + lineColumns));
        // A new document's lines, each one of the view numbered by its place,
        // are stored as held when no figure is rounded on the way; of the
        // columns the save leaves to the server, only the values given are
        // read back.
        if (d.written && d.adding && serialCol >= 0 && int(added.size()) == lines.recordCount()
            && storedAsHeld(lines, lineColumns, lineTypes, lineRanges)) {
            QStringList& unwritten = d.written->columns;
            for (const QString& f : lines.fieldNames())
                if (lineTypes.contains(f.toLower()) && !columns.contains(f, Qt::CaseInsensitive)
                    && !lineColumns.contains(f, Qt::CaseInsensitive))
                    unwritten << f;
            if (unwritten.isEmpty())
                insert.sql = QStringLiteral("WITH ins AS (%1 RETURNING 1) SELECT 1 FROM ins LIMIT 1").arg(insert.sql);
            else
            {
                QStringList named;
                for (const QString& f : unwritten)
                    named << CheckIdent(f);
                insert.sql = QStringLiteral("WITH ins AS (%1 RETURNING %2) SELECT DISTINCT %2 FROM ins LIMIT 2")
                                 .arg(insert.sql, named.join(QLatin1Char(',')));
            }
            d.written->numbered = true;
            heldAt = int(last.size());
        }
        last.push_back(std::move(insert));
    }
    sendLast();
}

void CheckDrawnOn(Connection& c, const QString& master, const QString& detail, const QString& number)
{
    std::vector<Connection::Query> locks;
    for (const DrawnOn& r : DrawnOnRelations())
        if (same(master, r.table) || (!detail.isEmpty() && same(detail, r.table)))
            locks.push_back({QStringLiteral("SELECT 1 FROM %1 x WHERE x.OrderNo IN (SELECT r.%2 FROM %3 r WHERE r.OrderNo = ?) "
                                            "ORDER BY x.OrderNo FOR KEY SHARE")
                                 .arg(QString::fromLatin1(r.drawn), QString::fromLatin1(r.document),
                                      QString::fromLatin1(r.table)),
                             {number},
                             {}});
    if (!locks.empty())
        c.selectTogether(locks);
    refuseGoneOrClosed(c, master, detail, number);
}

void RefuseDelete(Connection& c, const QString& master, const QString& number)
{
    QStringList parts;
    for (const DrawnOn& r : DrawnOnRelations())
        if (same(master, r.drawn))
            parts << namingSql(r, false);
    if (parts.isEmpty())
        return;
    DbResult q = c.select(QStringLiteral("SELECT * FROM (%1) n ORDER BY n.no LIMIT 1").arg(parts.join(QStringLiteral(" UNION ALL "))),
                          QVariantMap{{QStringLiteral("No"), number}});
    if (!q.next())
        return;
    const DrawnOn& r = DrawnOnRelations()[q.value(0).toInt()];
    refuse(tx("该单据已被%1《%2》引用，不能删除！", "The bill is drawn on by the %1 《%2》, it can not be deleted!")
               .arg(kindCaption(r.kind), q.value(1).toString()));
}

} // namespace DocumentSave
