#pragma once
// The declarations (DocumentAudit.h) of sales orders and returns.
#include "core/documents/DocumentAudit.h"

const DocumentDeclaration& SaleOrderDocument();  // XSOrder
const DocumentDeclaration& SaleReturnDocument(); // XSReOrder
