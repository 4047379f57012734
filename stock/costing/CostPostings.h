#pragma once
// The postings of the cost adjustment note, without widgets: its window's
// audit and un-audit and the audit without a window (the demo books) run
// the same ones.
#include "core/documents/DocumentAudit.h"
#include <QString>

class DataSet;

// The note's declaration (DocumentAudit.h): CKAdjustPc.
const DocumentDeclaration& CostAdjustmentDocument();

// Each line's new (UseNew) or old cost price becomes its goods' cost and
// the cost of the goods' stock rows, whose values follow; in the lines'
// order, inside the caller's transaction. A line without a price counts
// 0; a price below zero is refused (OrderRefusal) before anything is
// written.
void ApplyCostPrices(DataSet& Lines, bool UseNew);

// The refusal of a new cost price below zero.
QString NegativeCostText(const QString& GoodsName);
