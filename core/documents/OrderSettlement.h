#pragma once
// What the audit, un-audit and red reversal of a trade document post by its
// settlement type: 0 nothing, 1 goods (a generated warehouse note, stock and
// the partner's open amount), 2 advance (a generated payment, the account and
// the partner's advance), 3 goods and money (the note and a payment of it).
// One routine for every kind of document; a kind is a row of constants. It
// runs inside the caller's transaction on the document as stored, with the
// document's row locked, and refuses by throwing OrderRefusal.
#include "core/documents/DocumentKinds.h"
#include "core/documents/OrderPosting.h"
#include <QString>

class DataSet;

enum class SettleDocument { BuyOrder, BuyReturn, SaleOrder, SaleReturn };

// The words of a trade document's save checks, in their order: no date, no
// partner, no store where goods move, no lines, no advance where it is
// paid in advance, no account where money moves.
struct TradeTexts {
    Words date, partner, store, lines, advance, account;
};

class OrderSettlement {
public:
    // Module: the window's name, which decides the generated note's kind.
    OrderSettlement(SettleDocument Kind, QString Module);

    // The audit's postings of the stored document (number Main's OrderNo).
    void Check(DataSet& Main, DataSet& Lines);
    // The audit as the document's window makes it: a return's refusal
    // under its order's lock first, then Check.
    void CheckStored(const QString& OrderNo, DataSet& Main, DataSet& Lines);
    // The un-audit's: the generated documents deleted, everything moved back.
    void UnCheck(DataSet& Main, DataSet& Lines);
    // The red copy's postings (its figures negative, so each runs the other
    // way); a document generated from ReversedNo is made again, and marked
    // reversed, only while it is not reversed yet. The red copy's link
    // columns name what it generated.
    void Red(const QString& ReversedNo, DataSet& RedMain, DataSet& RedLines);

    // Why the stored document (Main, as read under its row lock) may not be
    // un-audited (empty: it may): goods received against a type 0 or 2
    // document, or a note of type 1 or 3 settled by more than the
    // document's own payment. Locks the generated documents it reads.
    QString UnCheckRefusal(const DataSet& Main);
    // Why a return filled from an order may not be audited: the order is
    // reversed, or a line returns more than is left of its order line.
    // Locks the order's row.
    QString ReturnCheckRefusal(const QString& OrderNo, const QString& ReturnOrderNo);

    // A line of the document has received (or delivered) goods.
    bool HasReceivedLines(const QString& OrderNo);
    // "由进货订单《no》的<清货>方式生成" and the like.
    QString Memo(const QString& OrderNo, int SettleType, bool Red) const;

private:
    friend DocumentDeclaration SettledDocument(SettleDocument Kind, const QString& Table, const QString& Module,
                                               const QString& DetailSql, const TradeTexts& Texts);
    struct Rules;
    static const Rules& rulesOf(SettleDocument Kind);
    const Rules& m_rules;
    QString m_module;

    // The header's figures the postings use.
    struct Head {
        int type;
        QString no, partner, account;
        double amount, pre;
    };
    Head head(const DataSet& Main) const;
    // The partner's balance, as an order moves it or (back) the other way.
    void moveBalance(OrderPosting& Posting, const QString& Partner, BalanceKind Kind, double Value, bool Back) const;
    // The partner's and account's rows the postings of h move, locked
    // before the stock rows, as the one lock order has them.
    void lockBalances(OrderPosting& Posting, const Head& h) const;
    // Reversed: the number of the document a red copy reverses; null in an audit.
    void post(DataSet& Main, DataSet& Lines, const QString* Reversed);
};

// The declaration (DocumentKinds.h) of an order or return of Kind kept in
// Table (its lines in Table + "Detail", its header's stored SQL "SQL" +
// Table, its lines' DetailSql) and shown in Module: the save's totals and
// checks (Texts), the audit as CheckStored, the un-audit and its refusal,
// the reversal and its red copy.
DocumentDeclaration SettledDocument(SettleDocument Kind, const QString& Table, const QString& Module,
                                    const QString& DetailSql, const TradeTexts& Texts);
