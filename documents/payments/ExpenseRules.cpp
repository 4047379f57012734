/*
 * Maps expense kinds to their stored and shown texts, and posts an expense bill's audit, un-audit
 * and reversal through OrderPosting and Db(). A bill that does not settle at once only moves the
 * partner's open balance. A bill that settles generates an audited payment (purchase side) or
 * receipt (sales side), sets the bill's paid amount, moves the settlement account and stores the
 * generated number in the bill's link column. Own expenses never touch the partner or generate a
 * document; when settling, they only rewrite the link column.
 */
#include "documents/payments/ExpenseRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"

namespace {
struct KindText {
    ExpenseKind kind;
    const char* zh;
    const char* enPurchase;
    const char* enSales;
};
// One row per kind: the Chinese text that is stored, plus the English item text for each side; all
// three text functions scan these rows.
const KindText kTexts[] = {
    {ExpenseKind::TheyAdvanced, "对方垫付", "supplier pay on behalf of us", "client pay on behalf of us"},
    {ExpenseKind::WeAdvanced, "我方垫付", "we pay on behalf of supplier", "we pay on behalf of client"},
    {ExpenseKind::Own, "自营费用", "self-operation fee", "self-operation fee"},
};

// Maps true to Add and false to Subtract.
Sign sign(bool add) { return add ? Sign::Add : Sign::Subtract; }

// The generated document's sign, and the open balance's switch without
// settling: the purchase side moves with the partner's advance, the sales
// side with ours.
bool positive(const PaySide& side, ExpenseKind kind)
{
    // Examples: a purchase bill with TheyAdvanced gives true; a purchase bill with WeAdvanced
    // gives false; a sales bill with WeAdvanced gives true. Own gives false on both sides.
    return side.sales ? kind == ExpenseKind::WeAdvanced : kind == ExpenseKind::TheyAdvanced;
}

void partnerBalance(const PaySide& side, OrderPosting& posting, const ExpenseBillFigures& b, bool add)
{
    // Moves the client's or supplier's open balance by the bill amount, in the direction given by
    // add.
    if (side.sales)
        posting.UpdateClientAmount(b.partnerNo, BalanceKind::Open, b.amount, sign(add));
    else
        posting.UpdateSupplierAmount(b.partnerNo, BalanceKind::Open, b.amount, sign(add));
}

QString memo(const PaySide& side, const QString& no, ExpenseKind kind, bool red)
{
    const QString bill = side.sales ? QStringLiteral("销售费用单") : QStringLiteral("进货费用单");
    // Any kind other than WeAdvanced gets the partner-advanced wording; callers never pass Own
    // here. A purchase bill "X1" reversed by the partner gives 由冲红进货费用单《X1》对方垫付的<结款>方式生成.
    const QString who = kind == ExpenseKind::WeAdvanced ? QStringLiteral("我方垫付的") : QStringLiteral("对方垫付的");
    return (red ? QStringLiteral("由冲红") : QStringLiteral("由")) + bill + QStringLiteral("《") + no + QStringLiteral("》")
         + who + QStringLiteral("<结款>方式生成");
}

// Writes the audited payment or receipt that settles bill no at once.
QString generate(const PaySide& side, OrderPosting& posting, const DataSet& Source, const ExpenseBillFigures& b,
                 const QString& no, const QString& text)
{
    // The new number is taken for the side's payment or receipt master table.
    const QString generated = OrderPosting::TakeBillNo(side.master);
    const Sign pos = sign(positive(side, b.kind));
    if (side.sales) {
        // The header and its single line both use the Payable type and the same sign; the line
        // refers back to bill no.
        posting.InsertXSReceive(Source, generated, text, Payable, pos);
        posting.InsertXSReceiveDetail(Source, generated, no, text, pos);
    } else {
        posting.InsertJHPay(Source, generated, text, Payable, pos);
        posting.InsertJHPayDetail(Source, generated, no, text, pos);
    }
    // Records the bill amount as paid on the expense table, with the same sign as the generated
    // document.
    posting.SetPayAmount(ExpenseTable(side), no, b.amount, pos);
    // The account receives what we advanced and pays what the partner did.
    posting.UpdateAccountAmount(b.account, sign(b.kind == ExpenseKind::WeAdvanced), b.amount);
    return generated;
}
} // namespace

ExpenseKind KindOfExpense(const PaySide& side, const QString& text)
{
    // The Chinese text must match exactly after trimming; the English text only ignores case and
    // is checked for this side alone. So "client pay on behalf of us" is TheyAdvanced on the sales
    // side but Own on the purchase side.
    const QString t = text.trimmed();
    for (const KindText& k : kTexts)
        if (t == QString::fromUtf8(k.zh)
            || t.compare(QString::fromLatin1(side.sales ? k.enSales : k.enPurchase), Qt::CaseInsensitive) == 0)
            return k.kind;
    return ExpenseKind::Own;
}

QString StoredExpenseText(ExpenseKind kind)
{
    // Every kind has a row, so the empty return is reached only for a value outside the enum.
    for (const KindText& k : kTexts)
        if (k.kind == kind)
            return QString::fromUtf8(k.zh);
    return {};
}

QString ShownExpenseText(const PaySide& side, ExpenseKind kind)
{
    for (const KindText& k : kTexts)
        if (k.kind == kind)
            return tx(QString::fromUtf8(k.zh), QString::fromLatin1(side.sales ? k.enSales : k.enPurchase));
    return {};
}

QString ExpenseTable(const PaySide& side) { return side.bill; }
QString ExpenseLinkColumn(const PaySide& side)
{
    // The bill's column that holds the number of its generated receipt or payment.
    return side.sales ? QStringLiteral("XSReceiveOrderNO") : QStringLiteral("JHPayOrderNO");
}

ExpenseBillFigures ExpenseFiguresOf(const PaySide& side, const DataSet& Main)
{
    ExpenseBillFigures b;
    b.orderNo = Main.value(QStringLiteral("OrderNo")).toString();
    b.partnerNo = Main.value(side.partnerNo).toString();
    b.account = Main.value(QStringLiteral("RePayType")).toString();
    b.link = Main.value(ExpenseLinkColumn(side)).toString();
    b.kind = KindOfExpense(side, Main.value(QStringLiteral("ExpenseType")).toString());
    // Only CollateType 1 means settling at once; a null or any other value does not.
    b.settleNow = Main.value(QStringLiteral("CollateType")).toInt() == 1;
    b.amount = Main.value(QStringLiteral("Amount")).toDouble();
    return b;
}

bool IsExpenseSettled(const PaySide& side, const QString& OrderNo)
{
    // A bill counts as settled when its row has a nonzero PayAmount or AdjustAmount, with nulls
    // read as zero; a missing row gives false.
    return !Db().select(QStringLiteral("SELECT OrderNo FROM %1 WHERE OrderNo = ? AND (coalesce(PayAmount, 0) <> 0 OR "
                                       "coalesce(AdjustAmount, 0) <> 0)")
                            .arg(side.bill),
                        {OrderNo})
                .isEmpty();
}

void PostExpenseAudit(const PaySide& side, OrderPosting& posting, const DataSet& Master, const ExpenseBillFigures& b)
{
    // When not settling, the open balance moves in the positive(side, kind) direction; an Own bill
    // posts nothing.
    if (!b.settleNow) {
        if (b.kind != ExpenseKind::Own)
            partnerBalance(side, posting, b, positive(side, b.kind));
        return;
    }
    QString generated;
    if (b.kind != ExpenseKind::Own)
        generated = generate(side, posting, Master, b, b.orderNo, memo(side, b.orderNo, b.kind, false));
    // For an Own bill that settles at once, generated stays empty, so the link column is written
    // empty.
    posting.SetOrderField(side.bill, b.orderNo, ExpenseLinkColumn(side), generated);
}

void PostExpenseUnAudit(const PaySide& side, OrderPosting& posting, const ExpenseBillFigures& b)
{
    // Un-audit moves the open balance the opposite way from the audit.
    if (!b.settleNow) {
        if (b.kind != ExpenseKind::Own)
            partnerBalance(side, posting, b, !positive(side, b.kind));
        return;
    }
    if (b.kind != ExpenseKind::Own) {
        // Deletes the generated document's lines and then its header by the stored link, zeroes
        // the paid amount, and moves the account the other way: an audit of WeAdvanced added, so
        // this subtracts.
        Db().exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = ?").arg(side.detail), {b.link});
        Db().exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = ?").arg(side.master), {b.link});
        posting.SetPayAmount(side.bill, b.orderNo, 0, Sign::Add);
        posting.UpdateAccountAmount(b.account, sign(b.kind != ExpenseKind::WeAdvanced), b.amount);
    }
    // The link is cleared for Own bills as well.
    posting.SetOrderField(side.bill, b.orderNo, ExpenseLinkColumn(side), QString());
}

void PostExpenseRed(const PaySide& side, OrderPosting& posting, const DataSet& RedMain, const ExpenseBillFigures& b,
                    const QString& OriginalNo)
{
    if (!b.settleNow) {
        // Uses the same direction as the audit, with the figures of the red copy.
        if (b.kind != ExpenseKind::Own)
            partnerBalance(side, posting, b, positive(side, b.kind));
        return;
    }
    if (b.kind != ExpenseKind::Own) {
        if (posting.BillOrderFlagIsSet(side.master, QStringLiteral("HasRed"), OriginalNo)) {
            // The settling document was reversed on its own: only the open balance is put right.
            partnerBalance(side, posting, b, positive(side, b.kind));
        } else {
            // Otherwise a red payment or receipt is generated from the red copy, and its number
            // goes on the red bill's link column.
            const QString generated = generate(side, posting, RedMain, b, b.orderNo, memo(side, b.orderNo, b.kind, true));
            posting.SetOrderField(side.bill, b.orderNo, ExpenseLinkColumn(side), generated);
        }
    }
    QString link;
    // Reads the original bill's link. Only a bill that generated a document has one, and that
    // document is marked HasRed; an empty link updates nothing.
    posting.GetOrderField(side.bill, ExpenseLinkColumn(side), OriginalNo, link);
    if (!link.isEmpty())
        Db().exec(QStringLiteral("UPDATE %1 SET HasRed = 1 WHERE OrderNo = ?").arg(side.master), {link});
}
