#pragma once
// The postings of the cash and bank documents (other expense CWExpense,
// other income CWInCome, transfers CWBank): their settlement-account moves
// as stored, through P_PostCWDocument inside the caller's transaction.
#include "core/documents/DocumentKinds.h"
#include <QString>

namespace FinancePosting {

// The documents' declarations (DocumentKinds.h): the save's complete lines
// and checks, the audit, un-audit and the reversal, which posts the red copy.
const DocumentDeclaration& ExpenseDocument(); // CWExpense
const DocumentDeclaration& IncomeDocument();  // CWInCome
const DocumentDeclaration& BankDocument();    // CWBank

enum class Direction { Post = 1, TakeBack = -1 };

// Moves the accounts by document OrderNo of Table: an audit and a red copy
// post, an un-audit takes back. Refuses (OrderRefusal, nothing moved) when
// a move names no account.
void Post(const QString& Table, const QString& OrderNo, Direction Way);

// The lines a posting sees: an item chosen, or both accounts of a transfer.
QString CompleteLines(const QString& Table);

} // namespace FinancePosting
