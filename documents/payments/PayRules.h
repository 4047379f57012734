#pragma once
// The rules of payments and receipts without widgets: the two sides, the
// spreading of an amount over the open documents, the checks of a save and
// the postings of an audit, all on the shared connection inside the caller's
// transaction.
#include "core/documents/OrderPosting.h"
#include <QString>
#include <optional>
#include <vector>

class DataSet;

// Supplier payments (JHPay, receipts CKJHCheck, bills JHExpense) or client
// receipts (XSReceive, deliveries CKXSCheck, bills XSExpense).
struct PaySide {
    bool sales;
    QString master, detail, partnerNo, partnerName, note, bill, view, pickSql;
    QString masterSql, detailSql, module;

    static const PaySide& Supplier();
    static const PaySide& Client();
};

// Payment types, the box's item position + 1.
enum PayType { Payable = 1, Advance = 2, AdvanceAgainstPayable = 3, PayableToAdvance = 4, Direct = 5 };

// Types that settle named documents and store lines.
inline bool SettlesDocuments(int type) { return type == Payable || type == AdvanceAgainstPayable; }
// Types that clear and leave out the settlement account.
inline bool UsesAccount(int type) { return type != AdvanceAgainstPayable && type != PayableToAdvance; }
// Types whose lines are emptied when chosen.
inline bool HasNoLines(int type) { return type == Advance || type == PayableToAdvance || type == Direct; }

// One line as the allocation sees it; Named false for a blank line.
struct OpenLine {
    bool named = false;
    double need = 0, real = 0;
};

// NowCollated of each line for the amount A (nullopt: a blank line, left
// alone). Lines open against A's sign are taken whole first, which enlarges
// the rest; the others then take, in order, up to their open amount with
// their own sign. What remains stays unallocated. Computed in units of
// 1/10000 so no penny drifts.
std::vector<std::optional<double>> AllocatePayment(const std::vector<OpenLine>& lines, double A);

// Amounts equal when they agree at 4 decimals.
bool SameAmount(double a, double b);

// The header a save checks: the type and the account's name as the header
// holds them (empty: none chosen).
struct PayHeader {
    bool hasDate = false;
    QString partnerNo, typeText, accountText;
    int payType = 0;
    std::optional<double> amount;
    int lineCount = 0;
    double linesTotal = 0;
};
// Which header column a refusal names, the clerk taken to its box.
enum class PayFocus { None, Date, Partner, Type, Account, Amount };
struct PayRefusal {
    QString text;
    PayFocus focus = PayFocus::None;
};
// The first failing check of a save (nullopt: none fails).
std::optional<PayRefusal> CheckPayHeader(const PaySide& side, const PayHeader& h);

// The first of the documents named by the lines (PayOrderNo, TableType) that
// does not belong to the partner, or is not there at all; empty when all do.
QString ForeignDocument(const PaySide& side, const QString& partnerNo, DataSet& lines);

// The totals a posting works with.
struct PayTotals {
    QString partnerNo, account;
    int payType = 0;
    double amount = 0, adjust = 0;
};

// The totals of a stored payment or receipt header.
PayTotals PayTotalsOf(const PaySide& side, const DataSet& Main);

enum class PayStep { Audit, UnAudit, Red };
// Posts an audit, takes it back, or posts the audit's switches for a
// (negated) red copy. An audit first locks every named document in one
// order and refuses one that vanished, is not audited, is reversed or red,
// belongs to another partner, or would end settled beyond its payable.
void PostPayment(const PaySide& side, OrderPosting& posting, const PayTotals& t, DataSet& lines, PayStep step);
// The checks of a save of the side's payment as it will be stored: the
// first failing one throws its refusal (CheckRefusal), naming its column.
void CheckPayment(const PaySide& side, DataSet& Main, DataSet& Lines);
