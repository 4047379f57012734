#pragma once
// What a workstation does with documents when no window can run (a thread
// of its own, its own session): it holds a document as its window would,
// and saves, deletes, audits, un-audits and reverses it through the
// frame's own operations (DocumentActions), answering what they ask as a
// clerk would. A refusal throws OrderRefusal or PostingError with the
// sentence the window shows; anything else escapes as it is.
#include "core/documents/DocumentRules.h"
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class DataSet;
class HeldDocument;

// A document as a window holds it: what it read (and the version it read),
// changed in memory until it is saved.
struct DeskDocument {
    std::unique_ptr<DataSet> main, lines;
    std::unique_ptr<HeldDocument> held;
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

namespace desk {
// The stored document of the kind (its master table) read as its window
// reads it; an empty number: a new one, the window's fields and no rows.
DeskDocument open(const QString& table, const QString& number);
DeskDocument blank(const QString& table);
// Saves a new document under the next number, which it returns; a stored
// one only while it is as it was read.
QString save(DeskDocument& d);
// Deletes the document as read.
void remove(DeskDocument& d);
void audit(const QString& table, const QString& number, DocumentQuestions& answers);
void audit(const QString& table, const QString& number);
void unAudit(const QString& table, const QString& number);
// The red copy's number.
QString reverse(const QString& table, const QString& number);
// Sets a column of the header or the current line, where the window has it.
void put(DataSet& ds, const QString& column, const QVariant& value);
// Throws the refusal a window shows with text.
[[noreturn]] void refuse(const QString& text);
} // namespace desk
