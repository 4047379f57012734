#pragma once
// The postings of the production chain's stock documents, without widgets.
// A material issue takes its lines out of the note's warehouse and raises
// the issued quantity (TakeQuantity) of the manufacturing-order lines they
// name; a return does the opposite. A finished-goods receipt puts the
// order's product into the warehouse at the receipt's unit cost and moves
// the order's received quantity (InStoreQty, completion) and its lines'
// consumed quantities (UsedQty). The counters move in db/ functions, under
// the order's row lock, in the operation's transaction.
#include "core/documents/StockPostings.h"

class DataSet;

enum class MaterialKind { Issue, Return };

// Runs one operation's postings inside the caller's transaction (Master and
// Lines are the red copy's for a reversal); a refusal raises PostingError
// and the caller rolls back.
void PostMaterial(MaterialKind Kind, StockOperation Operation, const QString& Module, const DataSet& Master,
                  DataSet& Lines);
// The receipt's un-audit and reversal take the product out subject to the
// account set's negative-stock setting.
void PostManuReceipt(StockOperation Operation, const QString& Module, const DataSet& Master, DataSet& Lines);
