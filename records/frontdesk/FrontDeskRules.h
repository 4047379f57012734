#pragma once
// The front desk's master-data rules without windows: the checks of the
// record dialogs, the cashiers' till rights, the voucher batch and the
// top-ups that move card balances. The till program reads these tables, so
// every value written here keeps the shape it expects.
#include <QList>
#include <QString>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <vector>

class Connection;
class DataSet;

// A required column and the message shown when it is empty.
struct RequiredField {
    const char* column;
    QString message;
};
// The first of Fields whose value in Record's current row is empty (null or
// blank text), or nullptr.
const RequiredField* FirstMissing(const DataSet& Record, const std::vector<RequiredField>& Fields);
// Writes Value into the current row, which goes into edit first.
void SetColumn(DataSet& Record, const QString& Column, const QVariant& Value);
// The current row's text of Column, trimmed.
QString ColumnText(const DataSet& Record, const QString& Column);

// The till rights of a cashier as the till knows them: RightID, the name of
// its check box and its caption in each build, in the order of the boxes on
// screen.
struct CashierRight {
    int id;
    const char* control;
    const char* zh;
    const char* en;
};
const std::vector<CashierRight>& CashierRights();
// Replaces the rights of Cashier by Rights on Conn, inside the caller's
// transaction.
void WriteCashierRights(Connection& Conn, const QString& Cashier, const QList<int>& Rights);
// The RightIDs Cashier holds, ascending.
QList<int> ReadCashierRights(Connection& Conn, const QString& Cashier);
// Deletes the cashier with its rights in one transaction; throws DbError.
void DeleteCashier(Connection& Conn, const QString& Cashier);

// The two card types, sales types and sexes as this build stores them.
QStringList CardTypes();    // membership, stored-value
QStringList SalesTypes();   // member prices, points, fixed discount
QStringList Sexes();
// The bases of a cashier's bonus by their stored PremiumType (0 gross
// sales, 1 net sales).
QStringList PremiumTypes();
// A stored-value card in either build's text.
bool IsStoredValueCard(const QString& CardType);
// The condition on QTCards (aliased a) of the top-up's card lookup: the
// stored-value cards of either build.
QString StoredValueCardWhere();

// A top-up as the dialog saves it; AddCardNo is empty for a new one.
struct TopUp {
    QString addCardNo;
    QString cardsCode;
    double amount = 0;
    QDateTime addDate;
    QString operatorName;
    QString readVersion; // a stored one's, as read (RecordVersion)
    QString writtenVersion; // its version as the save left it
};
// Stores the top-up and moves the card balances (P_QTTopUpSave), a new one
// under the next key, which it sets; returns the balance the top-up keeps
// (EndAmount: null where a row written elsewhere has none). One transaction
// of its own, run again on a conflict; throws DbError (TopUpFailure says
// why), or RecordChanged for a stored one another workstation changed or
// deleted since it was read.
QVariant SaveTopUp(Connection& Conn, TopUp& Row);
// Deletes a top-up and takes its amount back off its card, the same way.
void DeleteTopUp(Connection& Conn, const QString& AddCardNo);
// Inside the caller's transaction of a card record's save that gives the
// stored card CardNo the number CardsCode: takes the cards' save lock and
// the card's row, and refuses (DbError, CardRefusal says why) a new number
// for a card its top-ups or the till's sales name by the one it has.
void LockCardForNewNumber(Connection& Conn, const QString& CardNo, const QString& CardsCode);
// Why the back office refused a card's top-up or its number, in the
// operator's words: a card it would take below zero, a card that is no
// stored-value card, a top-up deleted meanwhile, a number top-ups or sales
// name; empty for any other failure.
QString CardRefusal(const std::exception& e);
// Why a top-up's save or delete failed: CardRefusal, else FailureReason.
QString TopUpFailure(const std::exception& e);

// The start code of a voucher batch split into the text before its numeric
// tail and that tail's value: the longest tail of plain digits that fits in
// 64 bits (no sign, no other reading); Width is the number of characters
// the tail takes. No digit at the end: no prefix, the number 0 and the
// width the length of the code (at most 20, so at most 19 zeros fill).
struct VoucherStart {
    QString prefix;
    qint64 number = 0;
    int width = 0;
};
VoucherStart SplitVoucherCode(const QString& Code);
// The code of the voucher Offset after Start: the prefix and the number,
// zero-filled to the width (never cut).
QString VoucherCodeAt(const VoucherStart& Start, qint64 Offset);
// Count vouchers from StartCode in one transaction on Conn; refuses (unique
// violation) when any of their codes exists, writing none. Returns false
// without writing when the numbers would pass 64 bits.
bool MakeVouchers(Connection& Conn, const QString& StartCode, int Count, double Amount, const QDate& Begin,
                  const QDate& End);
