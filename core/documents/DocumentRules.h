#pragma once
// What a document kind states once about the frame's operations besides its
// postings (DocumentKinds.h): how a save completes and checks a document,
// what its audit asks before it posts, what refuses an un-audit or a
// reversal and how the red copy is made, with the kind's own wording of the
// frame's texts. No widgets: a refusal names the column (and the line) it
// is about, and whoever holds the document takes the clerk there. Texts are
// kept in both languages and worded when a refusal is made, in the build
// running then.
#include "core/documents/Refusal.h"
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Connection;
class DataSet;
namespace DocumentSave {
struct Document;
}

// A whole check's count sheets summed as its audit would sum them now: its
// lines as the summary leaves them (summed) and the lines whose goods may
// have been missed or counted in excess (their SerialNo).
struct CountGaps {
    QString store; // the check's warehouse, by name
    std::shared_ptr<DataSet> summed;
    QSet<int> missed, extra;
};

// What an operation asks its user on the way, answered by the caller: a
// window with its dialogs, a workstation or a test as a user would. The
// answers here are those of the audit without a window.
class DocumentQuestions {
public:
    virtual ~DocumentQuestions();
    // A stocktake sheet's audit: 0 counts the goods on the sheet, 1 every
    // goods of its warehouse (those not on it counted 0); -1 stops the audit.
    virtual int stocktakeMethod(const QString& OrderNo);
    // A whole check whose count sheets may have missed goods or counted some
    // in excess: whether the count stands (else the audit stops).
    virtual bool countStands(const QString& OrderNo, const CountGaps& Gaps);
};

// The postings an audit's own steps chose (the stocktake method asked).
using AuditPostings = std::function<void(const QString& Module, const QString& OrderNo, DataSet& Main, DataSet& Lines)>;

// A text in both languages, worded when it is used.
struct Words {
    const char* zh = nullptr;
    const char* en = nullptr;
    // Shown in Chinese in either build, its English in the log's failure line.
    bool chineseShown = false;
    QString text() const;
    bool empty() const { return !zh; }
};

// A header column a save needs: empty (or, with values, none of them) is
// refused with its words, the clerk taken to the column's control.
struct HeaderCheck {
    QString field;
    Words words;
    QStringList values = {};
};

// The checks of a save of a stock, production or cash document, in their
// order: the date, the header columns, the kind's header rules, lines
// present, the kind's line rules, quantities above 0.
struct StockChecks {
    QList<HeaderCheck> header;
    std::function<void(DataSet& Main)> headerRules = {};
    bool linesRequired = true;
    const char* emptyLinesEn = nullptr; // its own English words for no lines
    std::function<void(DataSet& Main, DataSet& Lines)> lineRules = {};
    bool positiveQuantities = false;
    const char* noDateEn = nullptr; // its own English words for no date
};

struct DocumentRules {
    // ---- the save --------------------------------------------------------
    QString billName;   // the numbering key (JBBill); empty: the table
    // A new one's number is drawn in the save's transaction, after its locks
    // (DocumentSave::Document::drawFrom), not committed ahead of it.
    bool numberInSave = false;
    QString blankLine;  // the line column whose empty value marks a blank line
    QString savedLines; // the lines a save stores (a filter); the rest stay held
    bool roundLines = true; // the lines' figures rounded as their columns store them
    // The lines scale with a figure the clerk types into the header (an
    // order's quantity): a figure too large is refused at that box, before
    // the lines it made too large are.
    bool linesFollowHeader = false;
    QStringList sums;   // line columns summed into the header column of the name
    // The kind's own figures after the sums (header in edit).
    std::function<void(DataSet& Main, DataSet& Lines)> complete = {};
    // The checks: throws the first refusal (its column, or its row and column).
    std::function<void(DataSet& Main, DataSet& Lines)> validate = {};
    // Writes the document in the save's transaction (none: DocumentSave::Write).
    std::function<void(Connection& c, const DocumentSave::Document& d)> write = {};
    // Deletes it in the delete's transaction (none: its lines, then its header).
    std::function<void(Connection& c, const QString& OrderNo)> remove = {};

    // ---- the audit -------------------------------------------------------
    // Its own steps before the transaction: what it asks and refuses, and
    // the postings it chose (none: the kind's).
    std::function<AuditPostings(const QString& OrderNo, DocumentQuestions& Ask)> prepareAudit = {};

    // ---- un-audit and reversal -------------------------------------------
    // The kind's reasons, under the row lock with the document as stored.
    std::function<QString(const QString& OrderNo, DataSet& Main)> unCheckRefusal = {};
    std::function<QString(const QString& OrderNo)> redRefusal = {};
    // The red copy: header and line columns negated, line columns cleared
    // (a negated Quantity takes the line's UnitQuantity and MixUnit with it).
    QStringList redHeader{QStringLiteral("Amount")};
    QStringList redLines{QStringLiteral("Quantity"), QStringLiteral("Amount")};
    QStringList redCleared;
    // Its postings where they are not the declaration's: the reversed
    // document as stored (Reversed) and the red copy just inserted.
    std::function<void(const QString& Module, const QString& ReversedNo, DataSet& Reversed, DataSet& RedMain,
                       DataSet& RedLines)>
        postRed = {};
    // The header columns a copy also starts without.
    QStringList copyReset;
    // The lines show columns of other tables, which the postings never change.
    bool postingsLeaveLinesJoins = false;
    // The postings (audit, un-audit) never write the lines: the document's
    // version after one is its header's with its lines' as read under the
    // header's lock (nothing else writes them meanwhile), and the lines are
    // not read again.
    bool postingsLeaveLines = false;

    // ---- the kind's own English wording of the frame's texts ---------------
    const char* emptyBillEn = nullptr;
    const char* alreadyAuditedEn = nullptr;
    const char* redMemoEn = nullptr; // before the number, as "Invalided bill ["
    const char* numberFailedEn = nullptr;
    const char* redNumberFailedEn = nullptr;
};

// The refusal of a save's check: an error box, the clerk taken to field.
OrderRefusal CheckRefusal(const QString& Text, const QString& Field = QString());
// The save's checks of a stock, production or cash document.
std::function<void(DataSet& Main, DataSet& Lines)> ChecksOf(StockChecks Checks);
// "仓库不能为空！ " of the notes of one warehouse.
Words StoreEmptyWords();
