#pragma once
// The declarations (DocumentKinds.h) of purchase orders and returns.
#include "core/documents/DocumentKinds.h"

const DocumentDeclaration& BuyOrderDocument();  // JHOrder
const DocumentDeclaration& BuyReturnDocument(); // JHReOrder
