#pragma once
// Rules of the chart of accounts and the settlement accounts, without
// windows.
#include <QString>
#include <QVariant>

class Connection;
class DataSet;

// The chart account 货币资金 that comes with every account set; the
// settlement accounts hang below its children.
inline constexpr const char* kMoneyFundsTypeNo = "21120014";

// The chart account TypeNo comes with the account set (SysFlag 1).
bool IsSystemAccount(const QString& TypeNo);

// Opens Accounts on the chart accounts a settlement account may belong to:
// the children of 货币资金 (TypeNo, TypeName), by account number.
void OpenCashAccounts(DataSet& Accounts);

// A changed opening balance moves the current balance by the same
// difference, read from the stored row under its lock: Amount := Amount +
// (NewBegin - stored BeginAmount), BeginAmount := NewBegin. Saving the same
// opening balance again changes nothing. Runs in the caller's transaction;
// a row that does not exist yet is left alone.
void MoveOpeningBalance(Connection& Db, const QString& AccSubjectNo, const QVariant& NewBegin);
