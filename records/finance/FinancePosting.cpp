/*
 * Posts the settlement-account moves of the cash and bank documents by calling the stored function
 * P_PostCWDocument with the table, the order number and a direction of 1 or -1, and turns any
 * nonzero result into an OrderRefusal. CompleteLines gives each table the filter for the lines a
 * posting counts. The three HV_DOCUMENT_AUDIT registrations bind CWExpense, CWInCome and CWBank to
 * their module, stored SQL names and filter, and each one audits by posting forward.
 */
#include "records/finance/FinancePosting.h"
#include "core/documents/DocumentAudit.h"
#include "core/documents/Refusal.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"

void FinancePosting::Post(const QString& Table, const QString& OrderNo, Direction Way)
{
    // The casts fix the argument types of the call: the table as text, the order number as citext
    // so it matches regardless of case, and the direction as the integer value of Way.
    const int refused = Db().scalar(QStringLiteral("SELECT P_PostCWDocument(CAST(? AS text), CAST(? AS citext), "
                                                   "CAST(? AS integer))"),
                                    {Table, OrderNo, int(Way)})
                            .toInt();
    // Any nonzero result refuses, and the message always names the payable account, whichever of
    // the three tables was posted.
    if (refused != 0)
        throw OrderRefusal{tx("结算帐户不能为空！ ", "The payable acccount can not be empty! "), true};
}

// The table name is compared without regard to case, so "cwbank" also takes the transfer filter;
// every other table, CWExpense and CWInCome included, gets the item filter.
QString FinancePosting::CompleteLines(const QString& Table)
{
    // The keys, not the names: a name left by a cancelled look-up names no account.
    if (Table.compare(QLatin1String("CWBank"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("OutRePayType<>Null And InRePayType<>Null");
    return QStringLiteral("ExpenseNo<>Null");
}

// The audits for callers without the window (the demo books).
namespace {
void audit(const QString& table, const QString& orderNo)
{
    // This path only posts forward; a take-back needs a direct call to Post with
    // Direction::TakeBack.
    FinancePosting::Post(table, orderNo, FinancePosting::Direction::Post);
}
} // namespace

// Each registration repeats its table name inside the callback, so the posting names the same
// table as the registration; the callback ignores its first argument and both datasets and posts
// by order number alone.
HV_DOCUMENT_AUDIT(QStringLiteral("CWExpense"), QStringLiteral("frmCWExpense"), QStringLiteral("SQLCWExpense"),
                  QStringLiteral("SQLCWExpenseDetail"), FinancePosting::CompleteLines(QStringLiteral("CWExpense")),
                  [](const QString&, const QString& no, DataSet&, DataSet&) { audit(QStringLiteral("CWExpense"), no); });
HV_DOCUMENT_AUDIT(QStringLiteral("CWInCome"), QStringLiteral("frmCWIncome"), QStringLiteral("SQLCWIncome"),
                  QStringLiteral("SQLCWIncomeDetail"), FinancePosting::CompleteLines(QStringLiteral("CWInCome")),
                  [](const QString&, const QString& no, DataSet&, DataSet&) { audit(QStringLiteral("CWInCome"), no); });
HV_DOCUMENT_AUDIT(QStringLiteral("CWBank"), QStringLiteral("frmCWBank"), QStringLiteral("SQLCWBank"),
                  QStringLiteral("SQLCWBankDetail"), FinancePosting::CompleteLines(QStringLiteral("CWBank")),
                  [](const QString&, const QString& no, DataSet&, DataSet&) { audit(QStringLiteral("CWBank"), no); });
