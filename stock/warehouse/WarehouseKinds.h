#pragma once
// The warehouse's own documents: what each declares (DocumentKinds.h), its
// window and the audit without the window alike.
#include "core/documents/DocumentKinds.h"

const DocumentDeclaration& OpeningStockDocument(); // CKInitStore
const DocumentDeclaration& TransferDocument();     // CKMove
const DocumentDeclaration& OtherInOutDocument();   // CKOtherInOut
const DocumentDeclaration& LossDocument();         // CKLose
