#pragma once
// The frame's operations on a document, without widgets: open, save, audit,
// un-audit, red reversal and delete, one function each, for every kind of
// document by what it declares (DocumentKinds.h, DocumentRules.h). A
// document window calls them and shows what they leave; so do a workstation
// without a window and the audit of the demo books. Each operation is one
// transaction on the thread's default connection inside the one retry: the
// header's row lock first, the flags read again under it with the server's
// day and the document's version, the kind's refusals, its postings, its
// stamps and the success line of the operation log, committed together
// with the read of what it left. A refusal throws OrderRefusal with its
// sentence (and where it is about); anything else escapes as it is.
#include "core/data/ColumnRanges.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/DocumentLog.h"
#include "core/documents/DocumentRules.h"
#include "core/documents/DocumentSave.h"
#include "platform/db/DbResult.h"
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class Connection;
class DataSet;

// A document as a window or a workstation holds it: its kind, its header and
// lines, the statements that read them, and the copy it read last (number,
// version then, the datasets' change counts once read), which tells whether
// what it holds is still the document as stored.
class HeldDocument {
public:
    HeldDocument(DataSet& Main, DataSet& Lines, const DocumentDeclaration* Kind = nullptr);
    virtual ~HeldDocument();
    HeldDocument(const HeldDocument&) = delete;
    HeldDocument& operator=(const HeldDocument&) = delete;

    void setKind(const DocumentDeclaration& Kind) { m_kind = &Kind; }
    const DocumentDeclaration& kind() const { return *m_kind; }
    DataSet& main() const { return m_main; }
    DataSet& lines() const { return m_lines; }

    // The kind's stored SQL of header and lines with their key columns, as
    // its window reads them: given by the holder, or read from the kind's
    // rows (empty lines: the kind has none).
    void setSql(const QString& Header, const QString& HeaderKey, const QString& Lines, const QString& LinesKey);
    void loadSql();
    const QString& headerSql() const { return m_headerSql; }
    const QString& linesSql() const { return m_linesSql; }
    // The statements of one document's header and lines (own: the lines'
    // own table's columns alone; also: a further condition on them).
    QString headerOf(const QString& Number) const;
    QString linesOf(const QString& Key, bool Own = false, const QString& Also = QString()) const;
    // The lines are read from their own table alone; an operation that left
    // their rows as stored leaves the held lines as they are (they are own
    // rows, or the kind's postings never change what they show of others).
    bool linesAreOwnRows() const;
    bool linesKeptWhenUnchanged() const;
    // The document's version as an expression (key: the SQL of its number,
    // header: the header row's version where the statement has the row).
    QString versionSql(const QString& Key, const QString& Header = QString()) const;
    // Whether the operations read the document again with their commit.
    bool readsAfter = true;

    // The copy last read.
    void keep(const QString& Number, const QString& Version);
    void forget();
    const QString& number() const { return m_copy.number; }
    const QString& version() const { return m_copy.version; }
    // The version read of Number (empty: another document is held).
    QString versionOf(const QString& Number) const;
    // What is held is Number at Version, unchanged since it was read.
    bool holds(const QString& Number, const QString& Version) const;

    // The held lines are those the kind's fill made and nothing changed
    // them: a new document's are stored by the fill, on the server.
    bool linesFilled = false;
    // The fill's stamp: lines the server stores under the same stamp are
    // the held ones.
    QString filledStamp;

    // Reads Number into the datasets: header and lines the rows read
    // already (null: read them now), Version the version read before them
    // (empty: read it with them). A window shows them the window's way.
    virtual void read(const QString& Number, DbResult* Header = nullptr, DbResult* Lines = nullptr,
                      const QString& Version = QString());
    // The caption a column is shown under (a figure its column cannot hold
    // is refused naming it).
    virtual ColumnRanges::Caption caption(const QString& Column, bool Line) const;

    // The header table's flag columns (DocumentActions::HeaderFlags, in
    // their order) as a select list (a missing one reads 0), asked of the
    // catalogue once per account set.
    QString flagColumns() const;

private:
    DataSet& m_main;
    DataSet& m_lines;
    const DocumentDeclaration* m_kind;
    QString m_headerSql, m_headerKey, m_linesSql, m_linesKey;
    struct Copy {
        QString number, version;
        quint64 main = 0, lines = 0;
    } m_copy;
};

namespace DocumentActions {

// The flags of a document's header: audited, a red copy, reversed by one. A
// document is stored with each 0 unless it says otherwise, and a copy or a
// new document starts with them 0.
inline constexpr std::array<QLatin1String, 3> HeaderFlags{QLatin1String("CheckFlag"), QLatin1String("RedFlag"),
                                                          QLatin1String("HasRed")};

struct Options {
    QString by;        // who stamps the audit and reversal (empty: the operator)
    QString logModule; // the module caption of the success line (empty: none written)
    std::optional<QDateTime> checkDate; // the audit's date (none: the server's day)
};

// What an operation leaves.
struct Done {
    QString number;   // the document's (a new one's; the red copy's)
    QString version;  // its version as the commit left it (empty: unknown)
    std::vector<DbResult> read; // its header, and lines, read with the commit (empty: not read)
    QString linesBefore;        // audit and un-audit: the lines' part of the version before
    bool linesHeld = false;     // ... and the postings left the held lines untouched
    bool logged = false;        // the success line went with the commit
    DocumentSave::Written written; // save: what it stored of the held lines
};

// Reads Number's version (unless Known), header and lines in one round trip
// into the held document (HeldDocument::read).
void open(HeldDocument& d, const QString& Number, const QString& Known = QString());
// The rows of that round trip: [version,] header[, lines].
std::vector<DbResult> readRows(const HeldDocument& d, const QString& Number, bool WithVersion);

// Saves the held document: its figures rounded, the blank lines left out
// (or the lines the kind stores kept, the rest held back), the flags 0, the
// kind's totals, its checks; a new one under the next number (drawn and
// committed first), a stored one only while it is as the holder read it.
// The held lines stay in the view they had, without the blank ones.
Done save(HeldDocument& d, bool Adding, const Options& o = {});
Done audit(HeldDocument& d, const QString& Number, DocumentQuestions& Ask, const Options& o = {});
Done unAudit(HeldDocument& d, const QString& Number, const Options& o = {});
// The red copy of Number, its number drawn before the locks and given back
// when the reversal does not go through; Done::number is the red copy's.
Done reverse(HeldDocument& d, const QString& Number, const Options& o = {});
// Deletes Number while it is as the holder read it, unaudited, and nothing
// else draws on it (refused naming what does).
void remove(HeldDocument& d, const QString& Number);

// How a holder shows the document after an audit or un-audit that went
// through: keeping its lines (only the header read), with the header and
// lines read with the commit, reading it at the version the commit answered,
// or reading it again.
enum class Shown { KeepLines, Read, AtVersion, Again };
// Lines the postings rewrote, where they leave the columns of other tables,
// are taken from their own table into the held rows when each is still in
// its place (KeepLines then).
Shown afterPosting(HeldDocument& d, const Done& Posted);

// The frame's texts in this build, the kind's own words where it has them.
QString emptyBillText(const DocumentDeclaration& Kind);
QString alreadyAuditedText(const DocumentDeclaration& Kind);
// Deletes a document's lines, then its header (KeyField = KeyValue).
void DeleteTables(Connection& c, const QString& Master, const QString& Detail, const QString& KeyField,
                  const QString& KeyValue);
// The header columns a copy starts without: the flags (to 0), the stamps
// and the links (null).
QStringList copyReset(const DocumentDeclaration& Kind);

} // namespace DocumentActions
