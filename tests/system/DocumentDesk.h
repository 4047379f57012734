#pragma once
// What a workstation does with documents when no window can run (a thread
// of its own, its own session): it holds a document as its window would,
// its lines worked by the window's own line arithmetic, and saves, deletes,
// audits, un-audits and reverses it through the frame's own operations
// (DocumentActions), answering what they ask as a clerk would. A refusal
// throws OrderRefusal or PostingError with the sentence the window shows;
// anything else escapes as it is. A save that stores other figures or texts
// than the ones held throws DeskMismatch, naming the document and the figure.
#include "core/documents/DocumentRules.h"
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

class DataSet;
class HeldDocument;
class LineArithmetic;

// A document as a window holds it: what it read (and the version it read),
// changed in memory until it is saved.
struct DeskDocument {
    std::unique_ptr<DataSet> main, lines;
    std::unique_ptr<HeldDocument> held;
    // Bound to the lines as the window binds it: every amount, tax and unit
    // column typed runs it; a unit typed is the one chosen.
    std::unique_ptr<LineArithmetic> arithmetic;
    QString number() const; // empty: a new one
    DeskDocument();
    ~DeskDocument();
    DeskDocument(DeskDocument&&) noexcept;
    DeskDocument& operator=(DeskDocument&&) noexcept;
};

// The answers a clerk gives the audit's questions.
class DeskAnswers : public DocumentQuestions {
public:
    // 0 or 1 for a stocktake's method; whether a whole check's count stands.
    int method = 0;
    bool stands = true;
    int stocktakeMethod(const QString&) override { return method; }
    bool countStands(const QString&, const CountGaps&) override { return stands; }
};

// What a save stored is not what was held: the sentence names the document,
// the line and the column, what was held and what was stored.
class DeskMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace desk {
// The stored document of the kind (its master table) read as its window
// reads it; an empty number: a new one, the window's fields and no rows.
DeskDocument open(const QString& table, const QString& number);
DeskDocument blank(const QString& table);
// Saves a new document under the next number, which it returns; a stored
// one only while it is as it was read. Then reads it back and holds every
// figure and text against what was typed: each as its column holds it, the
// header's totals the sums of the lines typed, a figure the kind works out
// itself in the save as it worked it out (DeskMismatch otherwise). A
// document another workstation changed or deleted right after is not
// judged.
QString save(DeskDocument& d);
// Deletes the document as read.
void remove(DeskDocument& d);
void audit(const QString& table, const QString& number, DocumentQuestions& answers);
void audit(const QString& table, const QString& number);
void unAudit(const QString& table, const QString& number);
// The red copy's number.
QString reverse(const QString& table, const QString& number);
// The same on the document a window holds, as read some time ago.
void audit(DeskDocument& d, DocumentQuestions& answers);
void unAudit(DeskDocument& d);
QString reverse(DeskDocument& d);
// Sets a column of the header or the current line, where the window has it.
void put(DataSet& ds, const QString& column, const QVariant& value);
// Chooses a unit of the current line's goods as the unit cell does (the
// line's arithmetic then works its rate, unit price and quantities).
void chooseUnit(DeskDocument& d, const QString& unit);
// Throws the refusal a window shows with text.
[[noreturn]] void refuse(const QString& text);
} // namespace desk
