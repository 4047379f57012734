#pragma once
// What a workstation does with a stored document when no window can run
// (a thread of its own, its own session): the document frame's save,
// delete, un-audit and reversal, step for step as the frame takes them,
// over the program's own units (DocumentSave, the kinds' declarations and
// postings); the audit is DocumentAudit's. Each operation is one
// transaction on the thread's default connection inside the one retry, the
// header's row lock first. A refusal throws OrderRefusal or PostingError
// with the sentence the window shows; anything else escapes as it is.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DataSet;

// A kind as its window handles it, besides what it declares.
struct DeskKind {
    QString table, detail; // header and lines (detail empty: none)
    // The red copy as the window makes it: header and line columns negated,
    // line progress columns cleared.
    QStringList redHeader, redLines, redCleared;
    // The window's own refusals of an un-audit and of a reversal, asked
    // under the row lock with the document as stored (empty: none).
    std::function<QString(const QString& number, DataSet& main)> unCheckRefusal = {};
    std::function<QString(const QString& number)> redRefusal = {};
    // The window's postings of a red copy, when they are not the
    // declaration's: the reversed document's header, the red copy's.
    std::function<void(const QString& reversed, DataSet& main, DataSet& redMain, DataSet& redLines)> postRed = {};
};

// A document as a window holds it: what it read (and the version it read),
// changed in memory until it is saved.
struct DeskDocument {
    QString number; // empty: a new one
    QString version;
    std::unique_ptr<DataSet> main, lines;
    DeskDocument();
    ~DeskDocument();
    DeskDocument(DeskDocument&&) noexcept;
    DeskDocument& operator=(DeskDocument&&) noexcept;
};

namespace desk {
// The stored document read as its window reads it (no lock): its version
// first, then header and lines through the window's stored SQL.
DeskDocument open(const DeskKind& k, const QString& number);
// A new document: the window's header and line fields, no rows.
DeskDocument blank(const DeskKind& k);
// Saves a new document under the next number, which it returns; a stored
// one only while it is as it was read.
QString save(const DeskKind& k, DeskDocument& d);
// Deletes the document as read.
void remove(const DeskKind& k, const DeskDocument& d);
void audit(const DeskKind& k, const QString& number);
void unAudit(const DeskKind& k, const QString& number);
// The red copy's number.
QString reverse(const DeskKind& k, const QString& number);
// Throws the refusal a window shows with text.
[[noreturn]] void refuse(const QString& text);
} // namespace desk
