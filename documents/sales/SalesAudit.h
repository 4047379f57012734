#pragma once
// The declarations (DocumentAudit.h) of sales orders and returns.
#include "core/documents/DocumentAudit.h"

const DocumentDeclaration& SaleOrderDocument();  // XSOrder
const DocumentDeclaration& SaleReturnDocument(); // XSReOrder

// The audit's refusal of a sale below cost: row is the line's in the lines
// posted.
struct BelowCostRefusal : OrderRefusal {
    int row = -1;
};
