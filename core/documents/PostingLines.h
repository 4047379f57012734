#pragma once
// A document's lines as the posting functions take them: one JSON array
// (bound as jsonb), an object per line in the lines' order, so all lines
// travel in one call and numbers never pass through the workstation's
// decimal text. No widgets.
#include <QString>
#include <vector>

class DataSet;

// One key of a line's object and the line column it is read from; a column
// the lines lack gives the type's zero ("" or 0).
struct PostingLineField {
    enum class Type { Text, Number, Integer };
    QString key;
    QString column;
    Type type = Type::Number;
};

struct PostingLines {
    QString json; // the array's text
    int count = 0; // lines in it
    bool isEmpty() const { return count == 0; }
};

// The lines (with their controls off; the cursor ends past the last),
// leaving out those whose Required column is empty (null or no text) when
// Required is given.
PostingLines PostingLinesOf(DataSet& Lines, const std::vector<PostingLineField>& Fields,
                            const QString& Required = QString());

// The stock procedures' lines: goods (GoodsNo), qty (Quantity) and price
// (the PriceColumn; 0 without one).
PostingLines StockLinesOf(DataSet& Lines, const QString& PriceColumn = QString());
