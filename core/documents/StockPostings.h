#pragma once
// What the audit, un-audit and red reversal of a stock document move, as
// data the document declares once: its window's operations and the audit
// without a window (the demo books) run the same postings. No widgets.
#include <QString>
#include <functional>
#include <vector>

class DataSet;

// One stock movement of the lines.
struct StockMove {
    int inOutFlag; // 0 in, 1 out (turned around for an issue, see StockPostings)
    bool updateCost = false;
    // The master column naming the warehouse, for a document with two
    // (PostStoreSide); empty: the header's StoreNo, through the engine's
    // UpdateStock.
    QString storeField = {};
};

struct StockPostings {
    std::vector<StockMove> check, unCheck, red; // in their order
    // The master column of the document's direction: 1 (an issue) turns every
    // move around, any value but 0 and 1 moves nothing. Empty: none.
    QString directionField = {};
    // The warehouse's written-off quantity follows the lines: added by the
    // audit and the reversal (whose lines are negated), taken back by the
    // un-audit.
    bool loseQty = false;
};

enum class StockOperation { Check, UnCheck, Red };

// Runs the postings of one operation inside the caller's transaction; a
// refusal raises (PostingError) and the caller rolls back. Module is the
// window's name, Master the header (of the red copy for a reversal).
void PostStock(const StockPostings& Postings, StockOperation Operation, const QString& Module, const DataSet& Master,
               DataSet& Lines);

// One side of a transfer: the lines into (0) or out of (1) the warehouse the
// master's StoreField names, with the transfer's own refusal text.
void PostStoreSide(const QString& Module, const DataSet& Master, DataSet& Lines, int InOutFlag,
                   const QString& StoreField, bool UpdateCost);
// The written-off quantity of StoreNo's goods: the lines' quantities added,
// or taken back.
void UpdateLoseQty(const QString& StoreNo, DataSet& Lines, bool Add);

// The transfer's text when a side would make a warehouse's stock negative.
QString TransferNegativeText(const QString& GoodsName, double Stock);

// The goods of a document's header (GoodsNo, Quantity, CKPrice: a product
// received or taken apart) moved into (0) or out of (1) the header's
// StoreNo as a line of its own, through the same stock procedure as lines;
// with UpdateCost its cost absorbs the move at CKPrice. A move that would
// make the stock negative, where the account set forbids it, raises
// NegativeText(its goods name, the current stock).
void MoveHeaderGoods(const QString& Module, const DataSet& Master, int InOutFlag, bool UpdateCost,
                     const std::function<QString(const QString& GoodsName, double Stock)>& NegativeText);
