#pragma once
// The postings of the cost adjustment note, without widgets: its window's
// audit and un-audit and the audit without a window (the demo books) run
// the same ones.
#include "core/documents/DocumentKinds.h"
#include <QString>

class DataSet;

// The note's declaration (DocumentKinds.h): CKAdjustPc.
const DocumentDeclaration& CostAdjustmentDocument();

// The posting of note OrderNo, whose Lines are as stored, inside the
// caller's transaction (P_ApplyCostAdjustment): the audit (UseNew) records
// on each stored line the goods' cost at this moment as its old price and
// sets the new one; the un-audit puts the recorded old prices back. Each
// price becomes its goods' cost and the cost of the goods' stock rows,
// whose values follow. A new price below zero is refused (OrderRefusal)
// before anything is written.
void ApplyCostPrices(const QString& OrderNo, DataSet& Lines, bool UseNew);

// The refusal of a new cost price below zero.
QString NegativeCostText(const QString& GoodsName);
