#pragma once
// The declarations (DocumentKinds.h) of sales orders and returns.
#include "core/documents/DocumentKinds.h"

const DocumentDeclaration& SaleOrderDocument();  // XSOrder
const DocumentDeclaration& SaleReturnDocument(); // XSReOrder
