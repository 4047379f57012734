#pragma once
// The warehouse's documents: what each declares (DocumentKinds.h), its
// window and the audit without the window alike.
#include "core/documents/DocumentKinds.h"

const DocumentDeclaration& OpeningStockDocument(); // CKInitStore
const DocumentDeclaration& TransferDocument();     // CKMove
const DocumentDeclaration& OtherInOutDocument();   // CKOtherInOut
const DocumentDeclaration& LossDocument();         // CKLose

// The purchase receipts and sales deliveries: the save's checks, the audit,
// un-audit and reversal with their refusals (StockNotePosting).
const DocumentDeclaration& PurchaseNoteDocument(); // CKJHCheck
const DocumentDeclaration& SalesNoteDocument();    // CKXSCheck

// The stocktakes (StocktakePosting): the single sheet, the whole check and
// its count sheets.
const DocumentDeclaration& StocktakeDocument();      // CKCheck
const DocumentDeclaration& WholeStocktakeDocument(); // CKWholeCheck
const DocumentDeclaration& CountSheetDocument();     // CKSaveCheck
