#pragma once
// The declarations (DocumentAudit.h) of purchase orders and returns.
#include "core/documents/DocumentAudit.h"

const DocumentDeclaration& BuyOrderDocument();  // JHOrder
const DocumentDeclaration& BuyReturnDocument(); // JHReOrder
