#pragma once
// The rules of expense bills without widgets: who advanced the expense, and
// the postings of audit, un-audit and reversal with or without settling at
// once, on the shared connection inside the caller's transaction.
#include "documents/payments/PayRules.h"

// Who advanced the expense: the partner (对方垫付), we (我方垫付), or
// nobody, our own expense (自营费用). Stored as the Chinese item text.
enum class ExpenseKind { TheyAdvanced, WeAdvanced, Own };

// The kind of a stored or shown text; either build's item text counts, any
// other text is our own expense.
ExpenseKind KindOfExpense(const PaySide& side, const QString& text);
// The text stored for a kind, and the item text the running build shows.
QString StoredExpenseText(ExpenseKind kind);
QString ShownExpenseText(const PaySide& side, ExpenseKind kind);

// The expense bill's figures for its postings.
struct ExpenseBillFigures {
    QString orderNo, partnerNo, account, link; // link: the generated document's number
    ExpenseKind kind = ExpenseKind::Own;
    bool settleNow = false; // CollateType 1
    double amount = 0;
};

// The figures of a stored bill header.
ExpenseBillFigures ExpenseFiguresOf(const PaySide& side, const DataSet& Main);

// The bill's table, its link column and the table of its generated documents.
QString ExpenseTable(const PaySide& side);
QString ExpenseLinkColumn(const PaySide& side);

// True when a payment or receipt has settled any part of the bill.
bool IsExpenseSettled(const PaySide& side, const QString& OrderNo);

// Audit: Master is the bill as stored (its row gives the generated
// document's header).
void PostExpenseAudit(const PaySide& side, OrderPosting& posting, const DataSet& Master, const ExpenseBillFigures& b);
void PostExpenseUnAudit(const PaySide& side, OrderPosting& posting, const ExpenseBillFigures& b);
// Reversal: RedMain the negated red copy just stored; b its figures, the
// link still the original's.
void PostExpenseRed(const PaySide& side, OrderPosting& posting, const DataSet& RedMain, const ExpenseBillFigures& b,
                    const QString& OriginalNo);
