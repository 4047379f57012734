#pragma once
// What the document window with lines decides without widgets: which goods a
// typed text means, what a new line copies from its goods, the master
// lookups by component tag, the settlement boxes, and the rounding of the
// line figures before a save totals them.
#include "core/data/ColumnRanges.h"
#include <QString>
#include <QStringList>
#include <optional>

class DataSet;

// The goods a typed name, code or barcode means: active goods only, by name,
// then code, then barcode (the goods' own, an empty one never matching, or
// an auxiliary one). Nothing when the text is empty, matches nothing, or is
// ambiguous (a step with several goods, or one goods' name and another's
// code): the caller then lets the operator choose.
struct GoodsMatch {
    QString goodsNo;
    QString barCode; // the barcode it was found by, else the goods' own
};
std::optional<GoodsMatch> FindTypedGoods(const QString& text);

// Copies the goods record into the current line (put into edit) and starts
// the line at one base unit: true. A goods number without a record clears
// the line's goods columns: false. BarCode empty = the goods' own.
bool CopyGoodsIntoLine(DataSet& lines, const QString& goodsNo, const QString& barCode);

// The master lookups started by a component's tag.
struct TagLookup {
    int tag;
    const char* numberField; // the master's key column the lookup writes
    const char* nameField;   // the name column whose change starts it
};
// Tags 1-8 and 60; nullptr for any other.
const TagLookup* FindTagLookup(int tag);

// The settlement boxes: 1 "chkSelectStore", 2 "chkSelectPay",
// 3 "chkSelectPayNStore", and what a click on one does.
struct SettleClick {
    QStringList untick;        // boxes to untick
    std::optional<bool> prepay; // prepayment label and edit enabled (the edit emptied); unset = unchanged
    std::optional<bool> account; // account label, edit and button enabled; unset = unchanged
    bool clearAccount = false; // RePayType and RePayName to null
    int settleType = 0;        // the new SettleTypeFlag
};
// Box 1-3 as above; the right the box needs.
QString SettleBoxName(int box);
QString SettleBoxRight(int box);
SettleClick SettleBoxClicked(int box, bool ticked);

// Rounds half away from zero to places decimals, reading the value as the
// decimal it was typed as (2.00005 to 4 places is 2.0001). A value with no
// more places than that comes back unchanged, bit for bit.
double RoundHalfAway(double value, int places);
// Every figure of every line as its column of the lines' table stores it
// (columns, by lower-case name: the table's numeric columns), without the
// change handlers; a figure the table has no column for is not stored and
// stays as it is.
void RoundLineFigures(DataSet& lines, const ColumnRanges::Ranges& columns);
