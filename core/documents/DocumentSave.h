#pragma once
// The save of a document that others may have open or draw on, without
// widgets (the document window frame calls it inside its save's
// transaction). What the window read is compared with what is stored under
// the header's row lock. A stored document keeps its lines by key
// (SerialNo): kept lines are updated in place, new ones numbered after the
// stored ones, removed ones deleted. Columns that other documents'
// postings keep (PostedColumns) are never written from the window's copy.
// A line or document another one draws on (DrawnOnRelations) is refused
// removal with a sentence naming that document, and a document naming a
// line or document that is gone is refused its save.
#include "core/data/ColumnRanges.h"
#include <QString>
#include <functional>

class Connection;
class DataSet;

namespace DocumentSave {

// The version of a stored document: any change to its header or a line (a
// save, an audit, another document's progress) gives a new text. key is
// the SQL of its number (a placeholder), header the header row's version
// where the statement has the row at hand.
QString VersionSql(const QString& master, const QString& detail, const QString& key,
                   const QString& header = QString());
// The version of a header (its row's version as header gives it) whose
// lines' part (LinesOfVersion) is known: the SQL of its text.
QString VersionOfLinesSql(const QString& header, const QString& lines);
// The part of that version its lines give (empty for no version), and its
// expression: equal parts, the same stored lines.
QString LinesOfVersion(const QString& version);
QString LinesVersionSql(const QString& detail, const QString& key);

// Why a save of a document the window read at version read may
// not go on, found under its row lock: gone (found false), audited or
// reversed (closed), or changed (stored differs); empty when it is as read.
QString StaleRefusal(bool found, bool closed, const QString& stored, const QString& read);
// The same for a delete: gone (the save's sentence), closed, or changed.
QString DeleteRefusal(bool found, bool closed, const QString& stored, const QString& read);

// What a save stored, as Write tells it: the number (a drawn one's), and
// whether the stored lines are the held ones as they stand: each row of the
// lines' view, in its order (numbered 1, 2, ... by it when numbered), every
// figure as its column keeps it, and the columns the save does not write
// (columns) given the one set of values (values) on every line. A holder
// then keeps its lines instead of reading them back.
struct Written {
    QString number;
    bool linesAsHeld = false;
    bool numbered = false; // SerialNo by the place in the view (else as held)
    QStringList columns;
    QVariantList values;
};

struct Document {
    QString master, detail; // tables; detail empty: no lines
    QString number;
    bool adding = false;    // a new document; else its header is locked and as read
    DataSet* main = nullptr;  // the header as it is to be stored
    DataSet* lines = nullptr; // the lines (its view) as they are to be stored; null without lines
    // A new document whose lines the kind's fill makes on the server (its
    // own write stores them); lines is null then.
    bool linesFilled = false;
    QString filledStamp; // the fill's stamp as the holder knows it
    // The caption the window shows a header or line column under, and
    // whether it shows it; a figure its column cannot hold is refused
    // (ColumnRanges::FigureOutOfRange) naming it.
    std::function<ColumnRanges::Caption(const QString& column, bool line)> caption = {};
    // The header's figures are judged before the lines' (the lines follow
    // a header figure); else the lines' first, as the header's totals come
    // from them.
    bool headerFirst = false;
    // A new document without a number draws it from this numbering in the
    // save's transaction, once the documents it draws on are locked (the
    // numbering rows come last in the lock order); a save that does not go
    // through gives it back with the rest.
    QString drawFrom;
    // Told what was stored, when given.
    Written* written = nullptr;
};

// Thrown by a kind's write (DocumentRules::write) of a new document whose
// filled lines it would store on the server when they are no longer the
// held ones (what the fill read changed since): the save starts again and
// stores the lines held.
struct FillMoved {};

// Writes the document in the caller's transaction: the documents it draws
// on locked first, then its header and lines, then what it names checked.
// Refusals throw OrderRefusal with their sentence, in this build's words.
void Write(Connection& c, const Document& d);

// For an operation on a stored document other than its save (a count
// sheet's audit): the documents it draws on locked as Write locks them, and
// refused as Write refuses them (gone, or closed where it may draw only on
// an open one).
void CheckDrawnOn(Connection& c, const QString& master, const QString& detail, const QString& number);

// Refuses (OrderRefusal) deleting a document others draw on; inside the
// delete's transaction, under the document's row lock.
void RefuseDelete(Connection& c, const QString& master, const QString& number);

} // namespace DocumentSave
