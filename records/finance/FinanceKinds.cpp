#include "records/finance/FinanceKinds.h"
#include "core/documents/Refusal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include <stdexcept>

namespace {
enum class Direction { Post = 1, TakeBack = -1 };

// Moves the accounts by document OrderNo of Table (other expense CWExpense,
// other income CWInCome, transfers CWBank) as stored, through
// P_PostCWDocument inside the caller's transaction: an audit and a red copy
// post, an un-audit takes back. Refuses (OrderRefusal, nothing moved) when
// a move names no account.
void post(const QString& Table, const QString& OrderNo, Direction Way)
{
    const int refused = Db().scalar(QStringLiteral("SELECT P_PostCWDocument(CAST(? AS text), CAST(? AS citext), "
                                                   "CAST(? AS integer))"),
                                    {Table, OrderNo, int(Way)})
                            .toInt();
    if (refused != 0)
        throw OrderRefusal{tx("结算帐户不能为空！ ", "The payable acccount can not be empty! "), true};
}

// The lines a posting sees: an item chosen, or both accounts of a transfer.
QString completeLines(const QString& Table)
{
    // The keys, not the names: a name left by a cancelled look-up names no account.
    if (Table.compare(QLatin1String("CWBank"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("OutRePayType<>Null And InRePayType<>Null");
    return QStringLiteral("ExpenseNo<>Null");
}

// Table's document, shown in Module under the stored SQL "SQL" + Sql; the
// English words of a missing account, where it has one (an item document).
DocumentDeclaration declare(const char* Table, const char* Module, const char* Sql, const char* AccountMissingEn)
{
    const QString table = QString::fromLatin1(Table);
    const QString sql = QStringLiteral("SQL") + QLatin1String(Sql);
    DocumentDeclaration d{
        table,
        table + QStringLiteral("Detail"),
        QString::fromLatin1(Module),
        sql,
        sql + QStringLiteral("Detail"),
        completeLines(table),
        [table](StockOperation Operation, const QString&, const QString& OrderNo, DataSet&, DataSet&) {
            if (Operation == StockOperation::Red) // the red copy posts, by its own number (rules.postRed)
                throw std::logic_error("a cash document's reversal posts its red copy");
            post(table, OrderNo,
                                 Operation == StockOperation::UnCheck ? Direction::TakeBack
                                                                      : Direction::Post);
        }};
    DocumentRules& r = d.rules;
    // Only the complete lines are stored; the rest stay in the window while a
    // save is refused.
    r.savedLines = d.lineFilter;
    r.sums = {QStringLiteral("Amount")};
    StockChecks checks;
    // The account's key decides: text typed into the box names no account.
    if (AccountMissingEn)
        checks.header = {{QStringLiteral("RePayType"), {"结算帐户不能为空！ ", AccountMissingEn}}};
    else
        checks.emptyLinesEn = "Bill list can not be empty!  ";
    r.validate = ChecksOf(checks);
    r.redHeader = {QStringLiteral("Amount")};
    r.redLines = {QStringLiteral("Amount")};
    // The red copy's amounts are negated: posted the audit's way, it cancels.
    r.postRed = [table](const QString&, const QString&, DataSet&, DataSet& RedMain, DataSet&) {
        post(table, RedMain.value(QStringLiteral("OrderNo")).toString(), Direction::Post);
    };
    return d;
}
} // namespace

const DocumentDeclaration& OtherExpenseDocument()
{
    static const DocumentDeclaration d = declare("CWExpense", "frmCWExpense", "CWExpense", "The payable acccount can not be empty! ");
    return d;
}

const DocumentDeclaration& OtherIncomeDocument()
{
    static const DocumentDeclaration d = declare("CWInCome", "frmCWIncome", "CWIncome", "The payable Gathering account can not be empty! ");
    return d;
}

const DocumentDeclaration& BankDocument()
{
    static const DocumentDeclaration d = declare("CWBank", "frmCWBank", "CWBank", nullptr);
    return d;
}

HV_DOCUMENT_KIND(OtherExpenseDocument());
HV_DOCUMENT_KIND(OtherIncomeDocument());
HV_DOCUMENT_KIND(BankDocument());
