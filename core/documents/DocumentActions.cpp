#include "core/documents/DocumentActions.h"
#include "core/documents/LineArithmetic.h"
#include "core/data/DataSetUtils.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "core/documents/DocumentLog.h"
#include "core/documents/DocumentReferences.h"
#include "core/documents/DocumentSave.h"
#include "core/documents/OrderBillRules.h"
#include "core/documents/OrderPosting.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <utility>

// The operations' own steps, shared by them alone.
namespace DocumentActions {
namespace {

// The header's flags as read under its row lock.
struct Flags {
    bool found = false;
    int check = 0, hasRed = 0, redFlag = 0;
};

// An audit or un-audit (Step) around postings of the caller's: in one
// transaction the row lock, Refusal on the flags read under it (the held
// document then the stored one), Post on the held lines the kind posts (on
// the server's day), the header's Stamps (assignments with named values)
// and the success line; committed with the read of what it left.
using Stamps = std::pair<QString, QVariantMap>;
Done post(HeldDocument& d, const QString& Number, DocumentLog::Step Step, const Options& o,
          const std::function<QString(const Flags&)>& Refusal, const std::function<void(const QDateTime&)>& Post,
          const std::function<Stamps(const QDateTime&)>& Stamps);
// A reversal's own steps (a kind's declaration gives them to reverse): the
// numbering key and its failure's text, the line column whose empty value
// marks a blank line, the red copy's memo and columns (RedCopy), the
// refusal asked under the row lock and the postings of the red copy (the
// reversed document as stored, Reversed).
struct RedSteps {
    QString billName, numberFailed, blankLine, memo;
    QStringList header, lines, cleared;
    std::function<QString(const QString& Number)> refusal;
    std::function<void(const QString& Number, DataSet& Reversed, const QString& RedNo, DataSet& RedMain,
                       DataSet& RedLines)>
        post;
};
Done reverse(HeldDocument& d, const QString& Number, const RedSteps& Steps, const Options& o);
// The held lines take their own table's columns of Number's lines, read
// now, keeping those of other tables; false (nothing changed) when the rows
// are not all there in their places.
bool takeOwnColumns(HeldDocument& d, const QString& Number);

// The flag columns of a header table as a select list (a missing one reads
// 0), asked of the catalogue once per account set.
QString FlagColumns(const QString& Table);
// Why a document may not be un-audited (or reversed: Red) by the flags read
// under its row lock; empty: it may.
QString FlagsRefusal(bool Found, int Check, int HasRed, int RedFlag, bool Red);
// The red copy of a document as stored, RedMain and RedLines (its posting
// lines), made in place and inserted into Table and Detail (empty: none):
// numbered RedNo, stamped reversed by By on Day with the memo, the header
// columns Header and line columns Lines negated, the line columns Cleared 0.
struct RedCopy {
    QString table, detail, number, by, memo;
    QDateTime day;
    QStringList header, lines, cleared;
};
void InsertRedCopy(Connection& c, const RedCopy& Red, DataSet& RedMain, DataSet& RedLines);


} // namespace
} // namespace DocumentActions

namespace {

const QString kOrderNo = QStringLiteral("OrderNo");
const QString kSerialNo = QStringLiteral("SerialNo");

// The most lines a document may have to be read in its commit's round trip.
constexpr int kLinesReadWithCommit = 2000;

// The flags of the header as read under its row lock, and what the server
// holds of the document then: its day, on which the operation posts, and
// its version.
struct Locked : DocumentActions::Flags {
    QDateTime day;
    QString version;
    bool closed() const { return check == 1 || hasRed == 1 || redFlag == 1; }
};

// The operation a posting's stock changes are booked under in the stock's
// book: the document (its table) and number, and whether it takes the
// document's changes back.
struct Book {
    QString table, number;
    bool undo = false;
};

Locked lockHeader(const HeldDocument& d, const QString& number, const std::optional<Book>& book = std::nullopt)
{
    // Sent together, the second read starts once the first holds the lock:
    // it sees the document as stored under it. The operation is named to
    // the stock's book with them, before anything moves.
    std::vector<Connection::Query> queries{
        {QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = ? FOR UPDATE").arg(d.flagColumns(), CheckIdent(d.kind().table)),
         {number},
         {}},
        {QStringLiteral("SELECT clock_timestamp()::timestamp(3), %1").arg(d.versionSql(QStringLiteral(":No"))),
         {},
         {{QStringLiteral("No"), number}}}};
    if (book)
        queries.push_back({QStringLiteral("SELECT CKBookAs(CAST(? AS text), CAST(? AS text), CAST(? AS boolean))"),
                           {book->table, book->number, book->undo},
                           {}});
    std::vector<DbResult> r = Db().selectTogether(queries);
    Locked l;
    if (r[0].next()) {
        l.found = true;
        l.check = r[0].value(0).toInt();
        l.redFlag = r[0].value(1).toInt();
        l.hasRed = r[0].value(2).toInt();
    }
    r[1].next();
    l.day = QDateTime(r[1].value(0).toDateTime().date(), QTime(0, 0));
    l.version = r[1].value(1).toString();
    return l;
}

// Makes what is held the stored document, under the lock: read again unless
// nothing changed it on either side since it was read.
void holdStored(HeldDocument& d, const QString& number, const QString& version)
{
    if (!d.holds(number, version))
        d.read(number);
}

// Why a document may not be un-audited or reversed now (empty = it may).
QString unCheckOrRedRefusal(const DocumentActions::Flags& f, bool red)
{
    return DocumentActions::FlagsRefusal(f.found, f.check, f.hasRed, f.redFlag, red);
}

QString operatorOf(const DocumentActions::Options& o) { return o.by.isEmpty() ? Ctx.CurUserName : o.by; }

QString englishOr(const char* en, const QString& frame) { return en && Build::english() ? QString::fromUtf8(en) : frame; }

// The lines the postings see: the kind's, or those with goods.
QString postingLines(const DocumentDeclaration& k, const DataSet& lines)
{
    if (!k.lineFilter.isEmpty())
        return k.lineFilter;
    if (lines.findField(QStringLiteral("GoodsCode")) && lines.findField(QStringLiteral("GoodsNo")))
        return QStringLiteral("GoodsCode<>Null And GoodsNo<>Null");
    return {};
}

// A refusal about a line of the held lines in their present view: the line
// as its holder finds it again.
void placeLine(OrderRefusal& r, DataSet& lines)
{
    if (r.row < 0 || !lines.active() || r.row >= lines.recordCount())
        return;
    lines.setRecNo(r.row);
    r.mark = lines.bookmark();
    if (lines.findField(kSerialNo))
        r.serial = lines.value(kSerialNo).toInt();
}

// Commits t with last (last[0] answering the document's version as the
// commit leaves it) and reads the document after the commit in the same
// round trip (read: header and lines, fewer or none when they could not
// be); returns the version. With linesBefore (the lines' part of the version
// read under the lock) own lines are read only when the operation changed
// them.
// A save whose lines are stored as held, or an operation that left them as
// they were (linesHeld), reads its header only.
QString commitReading(HeldDocument& d, Transaction& t, const QString& number, std::vector<Connection::Query> last,
                      std::vector<DbResult>& read, const QString& linesBefore = QString(), bool linesHeld = false)
{
    std::vector<Connection::Query> after;
    const DataSet& lines = d.lines();
    const bool few = !lines.active() || lines.recordCount() <= kLinesReadWithCommit;
    if (!d.readsAfter || d.headerSql().isEmpty()) {
        // nothing read after
    } else if ((!few && !linesBefore.isEmpty() && d.linesKeptWhenUnchanged()) || linesHeld) {
        // An operation on many lines reads its header only: the version tells
        // whether the lines held are still the stored ones.
        after.push_back({d.headerOf(number), {}, {}});
    } else if (few) {
        after.push_back({d.headerOf(number), {}, {}});
        if (!d.linesSql().isEmpty() && !linesBefore.isEmpty() && d.linesAreOwnRows())
            after.push_back({d.linesOf(number, false,
                                       QStringLiteral("%1 <> %2").arg(
                                           DocumentSave::LinesVersionSql(d.kind().detailTable, QuotedStr(number)),
                                           QuotedStr(linesBefore))),
                             {},
                             {}});
        else if (!d.linesSql().isEmpty())
            after.push_back({d.linesOf(number), {}, {}});
    }
    std::vector<DbResult> r = t.commitWith(last, after, &read);
    if (read.size() != after.size())
        read.clear(); // one failed: the holder reads again the usual way
    return r[0].next() ? r[0].value(0).toString() : QString();
}

void negate(DataSet& ds, const QStringList& fields)
{
    for (const QString& name : fields)
        if (Field* f = ds.findField(name); f && !f->isNull())
            f->setValue(-f->asFloat());
}

void setIfPresent(DataSet& ds, const QString& name, const QVariant& v)
{
    if (Field* f = ds.findField(name))
        f->setValue(v);
}

// The log line of a step that went through, to send with its commit.
Connection::Query successLine(const DocumentActions::Options& o, DocumentLog::Step step, const QString& number)
{
    return DocumentLog::LineQuery(Ctx.CurUserName, DocumentLog::Done(step, o.logModule, number));
}

} // namespace

namespace DocumentActions {
namespace {

Done post(HeldDocument& d, const QString& number, DocumentLog::Step step, const Options& o, const std::function<QString(const Flags&)>& refusal,
                                            const std::function<void(const QDateTime&)>& post,
                                            const std::function<Stamps(const QDateTime&)>& stamps)
{
    DocumentActions::Done done;
    done.number = number;
    DataSet& lines = d.lines();
    const DocumentDeclaration& k = d.kind();
    // Known before the transaction, whose BEGIN then goes with the flags read.
    d.flagColumns();
    // The postings walk the lines: the holder's own step on each row waits
    // for its read after the operation, which takes it again.
    DataSet::Handler scroll = std::exchange(lines.afterScroll, nullptr);
    const auto unfilter = qScopeGuard([&lines, &scroll] {
        lines.setFiltered(false);
        lines.afterScroll = std::move(scroll);
    });
    // Chosen as a deadlock victim, the whole posting starts again.
    RetryOnConflict(Db(), [&] {
        Transaction t(Db());
        // The row lock first, then the document as stored: another
        // workstation cannot change its lines between the read and the
        // postings.
        const Locked locked = lockHeader(d, number, Book{k.table, number, step == DocumentLog::Step::UnAudit});
        // The refusals may read what is held: it is the stored document.
        holdStored(d, number, locked.version);
        done.linesBefore = DocumentSave::LinesOfVersion(locked.version);
        if (const QString why = refusal(locked); !why.isEmpty())
            throw OrderRefusal{why, false};
        if (const QString filter = postingLines(k, lines); !filter.isEmpty() && lines.active())
            FilterDataSet(lines, filter);
        const quint64 held = lines.changeCount();
        {
            PostingDay day(locked.day);
            try {
                post(locked.day);
            } catch (OrderRefusal& r) {
                placeLine(r, lines);
                throw;
            }
        }
        done.linesHeld = lines.changeCount() == held;
        const auto [assignments, values] = stamps(locked.day);
        QVariantMap named = values;
        named.insert(kOrderNo, number);
        // The document's version once the operation's changes are in: the
        // header's is the updated row's own (a query of the table inside the
        // UPDATE would still see the row as it was).
        const QString table = CheckIdent(k.table);
        const QString headerVersion = table + QStringLiteral(".xmin::text");
        // Lines no posting writes are as the lock read them: their part of
        // the version is not worked out again, nor are they read again.
        const bool linesLeft = k.rules.postingsLeaveLines && !done.linesBefore.isEmpty() && done.linesHeld;
        if (linesLeft)
            named.insert(QStringLiteral("LinesBefore"), done.linesBefore);
        std::vector<Connection::Query> last{
            {QStringLiteral("UPDATE %1 SET %2 WHERE OrderNo = :OrderNo RETURNING %3")
                 .arg(table, assignments,
                      linesLeft ? DocumentSave::VersionOfLinesSql(headerVersion, QStringLiteral("CAST(:LinesBefore AS text)"))
                                : d.versionSql(QStringLiteral(":OrderNo"), headerVersion)),
             {},
             named}};
        if (!o.logModule.isEmpty())
            last.push_back(successLine(o, step, number));
        done.read.clear();
        done.version = commitReading(d, t, number, std::move(last), done.read, done.linesBefore, linesLeft);
        done.logged = !o.logModule.isEmpty();
    });
    d.forget();
    return done;
}

} // namespace
} // namespace DocumentActions


// ---- the document held ------------------------------------------------------------

HeldDocument::HeldDocument(DataSet& Main, DataSet& Lines, const DocumentDeclaration* Kind)
    : m_main(Main), m_lines(Lines), m_kind(Kind)
{
}

HeldDocument::~HeldDocument() = default;

void HeldDocument::setSql(const QString& Header, const QString& HeaderKey, const QString& Lines, const QString& LinesKey)
{
    m_headerSql = Header;
    m_headerKey = HeaderKey;
    m_linesSql = Lines;
    m_linesKey = LinesKey;
}

void HeldDocument::loadSql()
{
    QString header, headerKey, lines, linesKey;
    GetDataSQL(kind().masterSql, header);
    GetKeyField(kind().masterSql, headerKey);
    if (!kind().detailSql.isEmpty()) {
        GetDataSQL(kind().detailSql, lines);
        GetKeyField(kind().detailSql, linesKey);
    }
    setSql(header, headerKey, lines, linesKey);
}

QString HeldDocument::headerOf(const QString& Number) const
{
    return m_headerSql + QStringLiteral(" where %1=%2").arg(CheckIdent(m_headerKey), QuotedStr(Number));
}

QString HeldDocument::linesOf(const QString& Key, bool Own, const QString& Also) const
{
    const QString base = Own ? QStringLiteral("select a.* from %1 a").arg(CheckIdent(kind().detailTable)) : m_linesSql;
    return base
           + QStringLiteral(" where %1=%2%3 Order By SerialNo")
                 .arg(CheckIdent(m_linesKey), QuotedStr(Key), Also.isEmpty() ? QString() : QStringLiteral(" and ") + Also);
}

bool HeldDocument::linesAreOwnRows() const
{
    return !kind().detailTable.isEmpty()
           && m_linesSql.simplified().compare(QStringLiteral("select a.* from %1 a").arg(kind().detailTable),
                                              Qt::CaseInsensitive)
                  == 0;
}

bool HeldDocument::linesKeptWhenUnchanged() const
{
    return linesAreOwnRows() || kind().rules.postingsLeaveLinesJoins;
}

QString HeldDocument::versionSql(const QString& Key, const QString& Header) const
{
    return DocumentSave::VersionSql(kind().table, m_linesKey.isEmpty() ? QString() : kind().detailTable, Key, Header);
}

void HeldDocument::keep(const QString& Number, const QString& Version)
{
    m_copy = {Number, Version, m_main.changeCount(), m_lines.changeCount()};
}

void HeldDocument::forget() { m_copy = {}; }

QString HeldDocument::versionOf(const QString& Number) const
{
    return m_copy.number == Number ? m_copy.version : QString();
}

bool HeldDocument::holds(const QString& Number, const QString& Version) const
{
    return !Version.isEmpty() && m_copy.number == Number && m_copy.version == Version
           && m_copy.main == m_main.changeCount() && m_copy.lines == m_lines.changeCount();
}

void HeldDocument::read(const QString& Number, DbResult* Header, DbResult* Lines, const QString& Version)
{
    forget();
    QString version = Version;
    std::vector<DbResult> rows;
    if (!Header) {
        rows = DocumentActions::readRows(*this, Number, Version.isEmpty());
        const size_t first = Version.isEmpty() ? 1 : 0;
        if (first && rows[0].next())
            version = rows[0].value(0).toString();
        Header = &rows[first];
        Lines = rows.size() > first + 1 ? &rows[first + 1] : nullptr;
    }
    m_main.open(*Header, headerOf(Number));
    if (Lines)
        m_lines.open(*Lines, linesOf(Number));
    else if (!m_linesSql.isEmpty())
        m_lines.open(linesOf(Number));
    if (!version.isEmpty())
        keep(Number, version);
}

ColumnRanges::Caption HeldDocument::caption(const QString& Column, bool) const { return {Column, true}; }

QString HeldDocument::flagColumns() const { return DocumentActions::FlagColumns(CheckIdent(kind().table)); }

// ---- the operations -------------------------------------------------------------------

namespace DocumentActions {

namespace {

QString FlagColumns(const QString& Table)
{
    static QMutex lock;
    static QHash<QString, QString> known;
    const QString key = Db().databaseName() + QLatin1Char('/') + Table.toLower();
    {
        QMutexLocker hold(&lock);
        if (const auto it = known.constFind(key); it != known.constEnd())
            return *it;
    }
    QStringList flags;
    for (const QLatin1String flag : HeaderFlags)
        flags << QString(flag).toLower();
    DbResult r = Db().select(QStringLiteral("SELECT attname::text FROM pg_attribute WHERE attrelid = to_regclass(?) "
                                            "AND attnum > 0 AND NOT attisdropped "
                                            "AND attname::text = ANY(CAST(? AS text[]))"),
                             {Table, ArrayLiteral(flags)});
    QStringList has;
    while (r.next())
        has << r.value(0).toString();
    QStringList list;
    for (const QString& c : flags)
        list << (has.contains(c) ? QStringLiteral("coalesce(%1, 0)::int").arg(c) : QStringLiteral("0"));
    const QString columns = list.join(QStringLiteral(", "));
    QMutexLocker hold(&lock);
    known.insert(key, columns);
    return columns;
}

QString FlagsRefusal(bool Found, int Check, int HasRed, int RedFlag, bool Red)
{
    const QString alreadyRed = tx("该单已冲红，不能再次冲红。", "The bill has invalied,it can not be invalied again!");
    if (Red && (HasRed == 1 || RedFlag == 1))
        return alreadyRed;
    if (!Found || Check != 1)
        return Red ? tx("该单未审核，不能冲红。", "The bill has not been audited,it can not be invalided!")
                   : tx("该单未审核，不能反审核。", "The bill has not been audited,it can not be unaudited!");
    if (HasRed == 1 || RedFlag == 1)
        return alreadyRed;
    return {};
}

void InsertRedCopy(Connection& c, const RedCopy& Red, DataSet& RedMain, DataSet& RedLines)
{
    RedMain.first();
    RedMain.edit();
    RedMain.setValue(kOrderNo, Red.number);
    setIfPresent(RedMain, QStringLiteral("RedFlag"), 1);
    setIfPresent(RedMain, QStringLiteral("RedMan"), Red.by);
    setIfPresent(RedMain, QStringLiteral("RedDate"), Red.day);
    setIfPresent(RedMain, QStringLiteral("Memo"), Red.memo);
    negate(RedMain, Red.header);
    RedMain.post();
    for (RedLines.first(); !RedLines.eof(); RedLines.next()) {
        RedLines.edit();
        RedLines.setValue(kOrderNo, Red.number);
        negate(RedLines, Red.lines);
        // The quantity in the line's chosen unit is the same quantity: it
        // turns with it, and so does its text.
        if (Red.lines.contains(QStringLiteral("Quantity"), Qt::CaseInsensitive)) {
            negate(RedLines, {QStringLiteral("UnitQuantity")});
            if (RedLines.findField(QStringLiteral("MixUnit")) && RedLines.findField(QStringLiteral("UnitQuantity"))
                && !RedLines.value(QStringLiteral("MixUnit")).toString().isEmpty())
                RedLines.setValue(QStringLiteral("MixUnit"),
                                  MixUnitText(RedLines.value(QStringLiteral("UnitQuantity")).toDouble(),
                                              RedLines.value(QStringLiteral("Unit")).toString()));
        }
        for (const QString& column : Red.cleared)
            setIfPresent(RedLines, column, 0);
        RedLines.post();
    }
    QString sql;
    GetInsertSQL(Red.table, RedMain, sql);
    ExecDataSetSQL(sql, RedMain, &c);
    if (!Red.detail.isEmpty()) {
        GetInsertSQL(Red.detail, RedLines, sql);
        if (!sql.isEmpty())
            ExecDataSetSQL(sql, RedLines, &c);
    }
}

} // namespace

std::vector<DbResult> readRows(const HeldDocument& d, const QString& Number, bool WithVersion)
{
    // The version first: a change that commits between it and the rows
    // makes a save refuse, never pass over it.
    std::vector<Connection::Query> queries;
    if (WithVersion)
        queries.push_back(
            {QStringLiteral("SELECT %1").arg(d.versionSql(QStringLiteral(":No"))), {}, {{QStringLiteral("No"), Number}}});
    queries.push_back({d.headerOf(Number), {}, {}});
    if (!d.linesSql().isEmpty())
        queries.push_back({d.linesOf(Number), {}, {}});
    return Db().selectTogether(queries);
}

void open(HeldDocument& d, const QString& Number, const QString& Known)
{
    if (d.headerSql().isEmpty())
        d.loadSql();
    d.read(Number, nullptr, nullptr, Known);
}

QString emptyBillText(const DocumentDeclaration& Kind)
{
    return englishOr(Kind.rules.emptyBillEn, DocumentKinds::emptyBillText());
}

QString alreadyAuditedText(const DocumentDeclaration& Kind)
{
    return englishOr(Kind.rules.alreadyAuditedEn, DocumentKinds::alreadyAuditedText());
}

QStringList copyReset(const DocumentDeclaration& Kind)
{
    QStringList reset(HeaderFlags.begin(), HeaderFlags.end());
    return reset
           + QStringList{QStringLiteral("CheckMan"), QStringLiteral("CheckDate"), QStringLiteral("RedMan"),
                         QStringLiteral("RedDate"), QStringLiteral("BillOrderNo")}
           + Kind.rules.copyReset;
}

void DeleteTables(Connection& c, const QString& Master, const QString& Detail, const QString& KeyField,
                  const QString& KeyValue)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?");
    if (!Detail.isEmpty())
        c.exec(sql.arg(CheckIdent(Detail), CheckIdent(KeyField)), {KeyValue});
    c.exec(sql.arg(CheckIdent(Master), CheckIdent(KeyField)), {KeyValue});
}

Done save(HeldDocument& d, bool Adding, const Options& o)
{
    const DocumentDeclaration& k = d.kind();
    const DocumentRules& rules = k.rules;
    DataSet& main = d.main();
    DataSet& lines = d.lines();
    if (main.isEditing())
        main.post();
    if (lines.isEditing())
        lines.post();
    ControlsDisabled off(lines);
    // Totals are the sums of the lines as they will be stored.
    if (rules.roundLines && lines.active() && !k.detailTable.isEmpty())
        RoundLineFigures(lines, ColumnRanges::Of(Db(), k.detailTable));
    const QString complete = lines.active() ? rules.savedLines : QString();
    // A refused line is handed back as a line of the held lines once they
    // show all of them again.
    std::optional<DataSet::Bookmark> refusedLine;
    Done done;
    try {
        const auto unfilter = qScopeGuard([&] {
            if (!complete.isEmpty())
                FilterDataSet(lines, QString());
        });
        try {
            if (!complete.isEmpty())
                FilterDataSet(lines, complete);
            else if (lines.active() && !rules.blankLine.isEmpty())
                DeleteBlankRows(lines, rules.blankLine);
            if (main.isEmpty())
                main.append();
            else
                main.edit();
            // A document is stored unaudited and unreversed unless it says otherwise.
            for (const QLatin1String flag : HeaderFlags)
                if (Field* f = main.findField(flag); f && f->isNull())
                    f->setValue(0);
            for (const QString& c : rules.sums)
                if (main.findField(c) && lines.findField(c))
                    main.setValue(c, lines.sum(c));
            if (rules.complete)
                rules.complete(main, lines);
            if (rules.validate)
                rules.validate(main, lines);
            if (!main.findField(kOrderNo))
                throw OrderRefusal{tx("生成主表SQL时为空", "The master sql sentence is empty!"), true};
            Connection& db = Db();
            QString number;
            const bool drawnInSave = Adding && rules.numberInSave;
            if (Adding && !drawnInSave) {
                // Taken and committed before the save's transaction: a save that
                // fails (a number already stored) leaves a gap, and the next one
                // takes the next number. Its commit does not wait for the disk:
                // the save that stores the number commits after it, and that
                // flush writes the draw too; a draw lost with the server names
                // no stored document. One round trip, its commit included.
                RetryOnConflict(db, [&] {
                    Transaction t(db);
                    std::vector<DbResult> r = t.commitWith(
                        {{QStringLiteral("SELECT set_config('synchronous_commit', 'off', true)"), {}, {}},
                         BillNoDraw(rules.billName.isEmpty() ? k.table : rules.billName)});
                    DrawnBillNo(r[1], number);
                });
                if (number.isEmpty())
                    throw OrderRefusal{
                        englishOr(rules.numberFailedEn,
                                  tx("存取单号时失败！",
                                     "Fetch bill number failed! Please make sure whether the network connection is normal.")),
                        true};
            } else {
                number = main.value(kOrderNo).toString();
            }
            main.post();
            d.flagColumns();
            const auto store = [&] { RetryOnConflict(db, [&] {
                Transaction t(db);
                if (!Adding) {
                    // Another workstation may have saved, audited, reversed or
                    // deleted it since it was read; the lock waits for one that
                    // is doing so now.
                    const Locked locked = lockHeader(d, number);
                    const QString why =
                        DocumentSave::StaleRefusal(locked.found, locked.closed(), locked.version, d.versionOf(number));
                    if (!why.isEmpty())
                        throw OrderRefusal{why, false};
                }
                DocumentSave::Document doc;
                doc.master = k.table;
                doc.detail = k.detailTable;
                // A draw rolled back with a failed attempt is drawn again.
                if (drawnInSave)
                    number.clear();
                DocumentSave::Written& written = done.written;
                written = {};
                doc.drawFrom = drawnInSave ? (rules.billName.isEmpty() ? k.table : rules.billName) : QString();
                doc.written = &written;
                doc.number = number;
                doc.adding = Adding;
                doc.main = &main;
                doc.linesFilled = Adding && d.linesFilled;
                doc.filledStamp = doc.linesFilled ? d.filledStamp : QString();
                doc.lines = lines.active() && !k.detailTable.isEmpty() && !doc.linesFilled ? &lines : nullptr;
                doc.caption = [&d](const QString& column, bool line) { return d.caption(column, line); };
                doc.headerFirst = rules.linesFollowHeader;
                if (rules.write)
                    rules.write(db, doc);
                else
                    DocumentSave::Write(db, doc);
                if (drawnInSave)
                    number = written.number;
                done.read.clear();
                std::vector<Connection::Query> last{
                    {QStringLiteral("SELECT %1").arg(d.versionSql(QStringLiteral(":No"))), {}, {{QStringLiteral("No"), number}}}};
                // The success line goes with the commit, not in a transaction
                // (and a flush) of its own.
                if (!o.logModule.isEmpty())
                    last.push_back(successLine(o, Adding ? DocumentLog::Step::Add : DocumentLog::Step::Modify, number));
                done.version = commitReading(d, t, number, std::move(last), done.read, QString(),
                                             written.linesAsHeld && !d.linesSql().isEmpty() && lines.active());
                done.logged = !o.logModule.isEmpty();
            }); };
            try {
                store();
            } catch (const DocumentSave::FillMoved&) {
                // What the fill gave changed since: the held lines are
                // stored as they are held.
                d.linesFilled = false;
                d.filledStamp.clear();
                store();
            }
            done.number = number;
        } catch (OrderRefusal& r) {
            placeLine(r, lines);
            throw;
        } catch (const ColumnRanges::FigureOutOfRange& f) {
            if (f.dataSet == &lines && f.row >= 0) {
                lines.setRecNo(f.row);
                refusedLine = lines.bookmark();
            }
            throw;
        }
    } catch (const ColumnRanges::FigureOutOfRange& f) {
        // Its row in the lines as they are held again.
        if (!refusedLine || !lines.bookmarkValid(*refusedLine))
            throw;
        lines.gotoBookmark(*refusedLine);
        throw ColumnRanges::FigureOutOfRange(f.text, f.dataSet, f.column, lines.recNo());
    }
    d.linesFilled = false;
    d.filledStamp.clear();
    return done;
}

Done audit(HeldDocument& d, const QString& Number, DocumentQuestions& Ask, const Options& o)
{
    const DocumentDeclaration& k = d.kind();
    if (Number.isEmpty())
        throw OrderRefusal{emptyBillText(k), false};
    // What the kind asks and refuses before its transaction.
    const AuditPostings chosen = k.rules.prepareAudit ? k.rules.prepareAudit(Number, Ask) : AuditPostings();
    return post(
        d, Number, DocumentLog::Step::Audit, o,
        [&k](const Flags& f) {
            if (!f.found)
                return emptyBillText(k);
            return f.check == 1 ? alreadyAuditedText(k) : QString();
        },
        [&](const QDateTime&) {
            if (chosen)
                chosen(k.module, Number, d.main(), d.lines());
            else if (k.post)
                k.post(StockOperation::Check, k.module, Number, d.main(), d.lines());
        },
        [&](const QDateTime& day) {
            return std::pair{QStringLiteral("CheckMan=:CheckMan,CheckDate=:CheckDate,CheckFlag=1"),
                             QVariantMap{{QStringLiteral("CheckMan"), operatorOf(o)},
                                         {QStringLiteral("CheckDate"), o.checkDate.value_or(day)}}};
        });
}

Done unAudit(HeldDocument& d, const QString& Number, const Options& o)
{
    const DocumentDeclaration& k = d.kind();
    // Every refusal is decided on the flags read under the row lock.
    return post(
        d, Number, DocumentLog::Step::UnAudit, o,
        [&](const Flags& f) {
            const QString why = unCheckOrRedRefusal(f, false);
            if (!why.isEmpty() || !k.rules.unCheckRefusal)
                return why;
            return k.rules.unCheckRefusal(Number, d.main());
        },
        [&](const QDateTime&) {
            if (k.post)
                k.post(StockOperation::UnCheck, k.module, Number, d.main(), d.lines());
        },
        [](const QDateTime&) { return std::pair{QStringLiteral("CheckMan='',CheckDate=NULL,CheckFlag=0"), QVariantMap()}; });
}

Done reverse(HeldDocument& d, const QString& Number, const Options& o)
{
    const DocumentDeclaration& k = d.kind();
    const DocumentRules& rules = k.rules;
    RedSteps steps{rules.billName.isEmpty() ? k.table : rules.billName,
                   englishOr(rules.redNumberFailedEn, tx("取单号失败！", "Fetch bill number failed!")),
                   rules.blankLine,
                   englishOr(rules.redMemoEn, tx("冲红单据[", "Invalided bill [")) + Number + QStringLiteral("]"),
                   rules.redHeader,
                   rules.redLines,
                   rules.redCleared,
                   rules.redRefusal,
                   [&k](const QString& Number, DataSet& Reversed, const QString&, DataSet& RedMain, DataSet& RedLines) {
                       if (k.rules.postRed)
                           k.rules.postRed(k.module, Number, Reversed, RedMain, RedLines);
                       else if (k.post)
                           k.post(StockOperation::Red, k.module, Number, RedMain, RedLines);
                   }};
    return reverse(d, Number, steps, o);
}

namespace {

Done reverse(HeldDocument& d, const QString& Number, const RedSteps& Steps, const Options& o)
{
    const DocumentDeclaration& k = d.kind();
    Connection& db = Db();
    QString redNo, drawn;
    d.flagColumns();
    // The red number is drawn and committed before the reversal's locks, as
    // a new document's is: numbering rows come last in the lock order, and a
    // reversal holding one while its postings waited for order lines and
    // stock met an audit holding those and waiting for the number. Refused
    // or failed, the reversal gives it back.
    RetryOnConflict(db, [&] { GetBillNo(db, Steps.billName, 1, redNo, &drawn); });
    if (redNo.isEmpty())
        throw OrderRefusal{Steps.numberFailed, true};
    try {
        // Chosen as a deadlock victim, the whole reversal starts again.
        RetryOnConflict(db, [&] {
            Transaction t(db);
            const Locked locked = lockHeader(d, Number, Book{k.table, redNo});
            QString why = unCheckOrRedRefusal(locked, true);
            if (why.isEmpty() && Steps.refusal)
                why = Steps.refusal(Number);
            if (!why.isEmpty())
                throw OrderRefusal{why, false};
            // Under the lock, the document as stored is what is reversed; the
            // red copy is built from it in memory.
            holdStored(d, Number, locked.version);
            DataSet redMain, redLines;
            redMain.assign(d.main());
            redLines.assign(d.lines());
            if (redLines.active() && !Steps.blankLine.isEmpty())
                DeleteBlankRows(redLines, Steps.blankLine);
            if (const QString filter = postingLines(k, redLines); !filter.isEmpty() && redLines.active())
                FilterDataSet(redLines, filter);
            const QDateTime& day = locked.day;
            InsertRedCopy(db,
                          {k.table, k.detailTable, redNo, operatorOf(o), Steps.memo, day, Steps.header, Steps.lines,
                           Steps.cleared},
                          redMain, redLines);
            {
                PostingDay posting(day);
                if (Steps.post)
                    Steps.post(Number, d.main(), redNo, redMain, redLines);
            }
            db.exec(QStringLiteral("Update %1 Set HasRed=1 Where OrderNo=?").arg(CheckIdent(k.table)), {Number});
            if (!o.logModule.isEmpty()) {
                const Connection::Query line = successLine(o, DocumentLog::Step::Red, Number);
                db.exec(line.sql, line.named);
            }
            t.commit();
        });
    } catch (const DbError& e) {
        if (!e.connectionLost())
            ReturnBillNo(db, Steps.billName, drawn);
        throw;
    } catch (...) {
        ReturnBillNo(db, Steps.billName, drawn);
        throw;
    }
    d.forget();
    Done done;
    done.number = redNo;
    done.logged = !o.logModule.isEmpty();
    return done;
}

} // namespace

void remove(HeldDocument& d, const QString& Number)
{
    const DocumentDeclaration& k = d.kind();
    Connection& db = Db();
    d.flagColumns();
    try {
        RetryOnConflict(db, [&] {
            Transaction t(db);
            const Locked locked = lockHeader(d, Number);
            // Gone meanwhile, it is not this delete's to report as done.
            const QString why =
                DocumentSave::DeleteRefusal(locked.found, locked.closed(), locked.version, d.versionOf(Number));
            if (!why.isEmpty())
                throw OrderRefusal{why, false};
            DocumentSave::RefuseDelete(db, k.table, Number);
            if (k.rules.remove)
                k.rules.remove(db, Number);
            else
                DeleteTables(db, k.table, k.detailTable, kOrderNo, Number);
            t.commit();
        });
    } catch (const DbError& e) {
        // Rows of other documents refer to it: say which, not the server.
        const QString referred = ReferenceRefusal(e);
        if (referred.isEmpty())
            throw;
        throw OrderRefusal{referred, true};
    }
    d.forget();
}

// ---- what is shown after a posting ------------------------------------------------

namespace {

bool takeOwnColumns(HeldDocument& d, const QString& Number)
{
    DataSet& lines = d.lines();
    if (!d.kind().rules.postingsLeaveLinesJoins || d.kind().detailTable.isEmpty() || d.linesSql().isEmpty()
        || !lines.active())
        return false;
    try {
        DbResult own = Db().select(d.linesOf(Number, true));
        return lines.takeColumnsByKey(own, {kSerialNo});
    } catch (const DbError& e) {
        if (e.connectionLost() || Db().inTransaction())
            throw;
        return false; // the full read says what is wrong the usual way
    }
}

} // namespace

Shown afterPosting(HeldDocument& d, const Done& p)
{
    DataSet& lines = d.lines();
    // Lines the operation left as they were stay as they are held (the
    // stored copy, unchanged since): only the header is read again. (The
    // commit's read then brought no lines.)
    const bool linesAsBefore = !p.version.isEmpty() && !p.read.empty() && !p.linesBefore.isEmpty()
                               && d.linesKeptWhenUnchanged() && DocumentSave::LinesOfVersion(p.version) == p.linesBefore;
    // Lines the postings rewrote, where they leave the columns from other
    // tables, are read from their own table alone into the rows held (the
    // stored ones before the operation), when each is still there in its
    // place.
    const bool ownColumnsRead = !p.version.isEmpty() && p.read.size() == 1 && !linesAsBefore && p.linesHeld
                                && !p.linesBefore.isEmpty() && lines.sort().isEmpty() && takeOwnColumns(d, p.number);
    if ((linesAsBefore && lines.active() && !lines.hasChanges()) || ownColumnsRead)
        return Shown::KeepLines;
    // Read with the commit unless it could not be, which reading again shows
    // (so are changed lines the commit did not read).
    if (!p.version.isEmpty() && !p.read.empty() && !linesAsBefore && (p.read.size() > 1 || d.linesSql().isEmpty()))
        return Shown::Read;
    // The rest at the version the commit answered, which is older than what
    // is read after it: no second look at every line's version.
    if (!p.version.isEmpty() && !d.headerSql().isEmpty())
        return Shown::AtVersion;
    return Shown::Again;
}

} // namespace DocumentActions
