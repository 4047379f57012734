#pragma once
// What a table's numeric columns can hold, as the catalogue states it
// (numeric(p,s): rounded to s places, fewer than p - s digits before the
// point). A save checks its figures against it before it writes, so a
// figure beyond its column is refused with a sentence naming the column as
// the window captions it, never left to the server's overflow.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <vector>

class Connection;
class DataSet;

namespace ColumnRanges {

struct Range {
    int precision = 0;
    int scale = 0;
};
using Ranges = QHash<QString, Range>; // by lower-case column name

// The range of a column from its catalogue row (pg_attribute.atttypmod of a
// numeric); false for any other column or a numeric without a precision.
bool FromTypmod(const QString& type, int typmod, Range& range);
// The catalogue statement giving each column's name, type and typmod, in
// that order, for table (its one placeholder).
QString CatalogueSql();
// The numeric columns of table with a precision, read once per database.
const Ranges& Of(Connection& c, const QString& table);

// Whether v (a number, or the text of one; empty counts as none) fits.
bool Holds(const Range& range, const QVariant& v);

// A figure refused: the sentence, and the dataset, column and row (view
// position; -1 the current row) it stands in.
class FigureOutOfRange : public std::runtime_error {
public:
    FigureOutOfRange(const QString& text, const DataSet* dataSet, const QString& column, int row);
    QString text;
    const DataSet* dataSet;
    QString column;
    int row;
};

// The caption the window shows a column under, and whether the window
// shows the column at all (a column worked out behind the scenes, such as
// a unit price, is named only when no shown one is refused).
struct Caption {
    QString text;
    bool shown = true;
};
using CaptionOf = std::function<Caption(const QString& column)>;
// Throws FigureOutOfRange for the first row among rows of ds (view
// positions; -1 the current row as it is being edited) with a value among
// columns that its column cannot hold, naming the first such column the
// window shows.
void Check(const Ranges& ranges, const DataSet& ds, const QStringList& columns, const std::vector<int>& rows,
           const CaptionOf& caption);

} // namespace ColumnRanges
