#pragma once
// The declarations (DocumentKinds.h) of the cash and bank documents: the
// save's complete lines and checks, the audit, un-audit and the reversal,
// which posts the red copy; each posting moves the settlement accounts as
// the document stored says (P_PostCWDocument).
#include "core/documents/DocumentKinds.h"

const DocumentDeclaration& OtherExpenseDocument(); // CWExpense
const DocumentDeclaration& OtherIncomeDocument();  // CWInCome
const DocumentDeclaration& BankDocument();         // CWBank
