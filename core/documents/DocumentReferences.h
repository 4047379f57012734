#pragma once
// Documents that rows of other documents refer to by foreign key: a whole
// check named by its count sheets, a plan by its manufacturing orders, an
// order and its lines by what was issued, returned and received for it.
// Deleting one while they do is refused with a sentence naming them, one per
// foreign key, declared here once.
#include <QString>
#include <QStringList>
#include <exception>
#include <vector>

struct DocumentReference {
    const char* constraint; // the foreign key, as the template names it
    const char* zh;
    const char* en;
};

// Every declared reference.
const std::vector<DocumentReference>& DocumentReferences();
// The sentence of a violation of a declared key in this build's words;
// empty for any other error (a key to master data says its own cause).
QString ReferenceRefusal(const std::exception& e);

// A document that draws on another: its rows name the other's header, or
// one of its lines. The save and the delete of either side read these, so
// nothing is left naming a document or line that is gone.
struct DrawnOn {
    const char* kind;     // the drawing document's kind (XTOrderKind), which sentences name
    const char* table;    // the rows that name (r)
    const char* header;   // their document's header (h; the table itself where the header names)
    const char* document; // the column of r naming the drawn document
    const char* line;     // the column of r naming its line; null: the document only
    const char* drawn;    // the drawn document's header table; its lines are drawn + "Detail"
    const char* where;    // which rows name it, over r and h; null: every row naming one
    // Saved and audited only while the drawn document is unaudited (a count
    // sheet of its whole check); the sentence when it is not, %1 its number.
    const char* closedZh = nullptr;
    const char* closedEn = nullptr;
};

// Every declared relation.
const std::vector<DrawnOn>& DrawnOnRelations();

// Columns of a document table that other documents' postings keep (the
// progress of an order line, what payments settled on a note): a save
// never writes them from a window's copy. Table compared without case.
QStringList PostedColumns(const QString& table);
