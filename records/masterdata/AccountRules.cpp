/*
 * Queries and updates of the account tables: the system flag of a chart account, the children of
 * the money-funds account, and the shift of a settlement account's balance when its opening
 * balance changes.
 */
#include "records/masterdata/AccountRules.h"
#include "core/data/DataModule.h"
#include "platform/dataset/DataSet.h"

bool IsSystemAccount(const QString& TypeNo)
{
    return Db().scalar(QStringLiteral("SELECT SysFlag FROM JBAccountObj WHERE TypeNo = ?"), {TypeNo}).toInt() == 1;
}

void OpenCashAccounts(DataSet& Accounts)
{
    // By the seeded key: the account's name may be translated or edited.
    Accounts.open(QStringLiteral("SELECT TypeNo, TypeName FROM JBAccountObj WHERE ParentNo = ? ORDER BY TypeCode, TypeNo"),
                  {QString::fromLatin1(kMoneyFundsTypeNo)});
}

void MoveOpeningBalance(Connection& Db, const QString& AccSubjectNo, const QVariant& NewBegin)
{
    // A null new opening balance is written as 0. Example: stored BeginAmount 100, Amount 250 and
    // NewBegin 120 give Amount 270 and BeginAmount 120.
    const QVariant begin = NewBegin.isNull() ? QVariant(0) : NewBegin;
    Db.exec(QStringLiteral("UPDATE JBAccountDetail SET Amount = coalesce(Amount, 0) + "
                           "(CAST(? AS numeric) - coalesce(BeginAmount, 0)), BeginAmount = CAST(? AS numeric) "
                           "WHERE AccSubjectNo = ?"),
            {begin, begin, AccSubjectNo});
}

