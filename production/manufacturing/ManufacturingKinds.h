#pragma once
// The declarations (DocumentKinds.h) of the material notes (SCTakeMaterial,
// SCReturnMaterial) and of the receipt (SCInStoreOrder): every operation's
// postings (ManufacturingPostings).
#include "core/documents/DocumentKinds.h"
#include "production/manufacturing/ManufacturingPostings.h"

const DocumentDeclaration& MaterialDocument(MaterialKind Kind);
const DocumentDeclaration& ManuReceiptDocument();
// "成品数量不能为0！" of a receipt: nothing received has no unit cost.
QString ZeroReceiptText();
