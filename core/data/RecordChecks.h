#pragma once
// What the values of a master record must be before it is stored, stated
// once for the record's dialog and for the import, without widgets. A check
// refuses with the sentence of the first rule broken (in the build's words)
// and the column it is about; the dialog takes the clerk to that column's
// box, the import names the line.
#include <QString>
#include <functional>

class DataSet;

struct RecordRefusal {
    QString message; // empty: nothing refused
    QString column;  // the column refused, empty when the rule is about several
    bool refused() const { return !message.isEmpty(); }
};

// How the caller names a column: the dialog by its box's label, the import
// by the target column's caption.
using ColumnCaption = std::function<QString(const QString& column)>;

// A goods: a name; a base unit beside a small or a big unit; each of those
// units given with its quantity (0 counts as none); no price, unit
// quantity or stock limit below 0.
RecordRefusal CheckGoodsValues(const DataSet& Record, const ColumnCaption& Caption);
// A member or stored-value card: valid only after the day it was given
// out; a discount rate, when given, above 0.
RecordRefusal CheckCardValues(const DataSet& Record);
// The check of a record of Table (its current row); nothing is refused for
// a table without one.
RecordRefusal CheckRecordValues(const QString& Table, const DataSet& Record, const ColumnCaption& Caption);
