#pragma once
// The declaration (DocumentKinds.h) of the cost adjustment note (CKAdjustPc)
// with its postings, without widgets: its window's audit and un-audit and
// the audit without a window (the demo books) run the same ones.
#include "core/documents/DocumentKinds.h"

const DocumentDeclaration& CostAdjustmentDocument(); // CKAdjustPc
