#pragma once
// The version of a master record as its edit dialog reads and saves it:
// any change stored to the record's own columns, or to the rows that
// belong to it and are saved with it whole (a goods' components), gives a
// new text.
// What postings and other operations keep on the row (a partner's,
// account's or card's balance, a goods' cost price, the client's sharing,
// the change number a save or a top-up gives) is no change of the record:
// no dialog writes it from its copy. A dialog reads the version before the
// record; its save takes the row's lock and compares the version under it,
// as a document's save does.
#include <QString>
#include <stdexcept>

class Connection;

// Thrown by a save of a record that another workstation changed or deleted
// since it was read: what() is the sentence that says so. Nothing was
// written; the record stays editable.
class RecordChanged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace RecordVersion {

// The version of Table's row whose KeyColumn is Key; empty when there is
// no such row.
QString Read(Connection& c, const QString& Table, const QString& KeyColumn, const QString& Key);

// The row locked (waiting for a workstation writing it now) and its version
// read under the lock; found false when it is gone.
struct Locked {
    bool found = false;
    QString version;
};
Locked Lock(Connection& c, const QString& Table, const QString& KeyColumn, const QString& Key);

// Why the save of a record read at version read may not go on, as l found
// it: deleted, or changed by another workstation; empty when it is as read.
QString StaleRefusal(const Locked& l, const QString& read);
// The record's row locked; RecordChanged when it is not as read.
void RefuseIfChanged(Connection& c, const QString& Table, const QString& KeyColumn, const QString& Key,
                     const QString& read);

} // namespace RecordVersion
