#include "documents/payments/ExpenseRules.h"
#include "core/documents/DocumentAudit.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include <stdexcept>

namespace {
struct KindText {
    ExpenseKind kind;
    const char* zh;
    const char* enPurchase;
    const char* enSales;
};
const KindText kTexts[] = {
    {ExpenseKind::TheyAdvanced, "对方垫付", "supplier pay on behalf of us", "client pay on behalf of us"},
    {ExpenseKind::WeAdvanced, "我方垫付", "we pay on behalf of supplier", "we pay on behalf of client"},
    {ExpenseKind::Own, "自营费用", "self-operation fee", "self-operation fee"},
};

Sign sign(bool add) { return add ? Sign::Add : Sign::Subtract; }

// The generated document's sign, and the open balance's switch without
// settling: the purchase side moves with the partner's advance, the sales
// side with ours.
bool positive(const PaySide& side, ExpenseKind kind)
{
    return side.sales ? kind == ExpenseKind::WeAdvanced : kind == ExpenseKind::TheyAdvanced;
}

void partnerBalance(const PaySide& side, OrderPosting& posting, const ExpenseBillFigures& b, bool add)
{
    if (side.sales)
        posting.UpdateClientAmount(b.partnerNo, BalanceKind::Open, b.amount, sign(add));
    else
        posting.UpdateSupplierAmount(b.partnerNo, BalanceKind::Open, b.amount, sign(add));
}

QString memo(const PaySide& side, const QString& no, ExpenseKind kind, bool red)
{
    const QString bill = side.sales ? QStringLiteral("销售费用单") : QStringLiteral("进货费用单");
    const QString who = kind == ExpenseKind::WeAdvanced ? QStringLiteral("我方垫付的") : QStringLiteral("对方垫付的");
    return (red ? QStringLiteral("由冲红") : QStringLiteral("由")) + bill + QStringLiteral("《") + no + QStringLiteral("》")
         + who + QStringLiteral("<结款>方式生成");
}

// Writes the audited payment or receipt that settles bill no at once.
QString generate(const PaySide& side, OrderPosting& posting, const DataSet& Source, const ExpenseBillFigures& b,
                 const QString& no, const QString& text)
{
    const QString generated = OrderPosting::TakeBillNo(side.master);
    const Sign pos = sign(positive(side, b.kind));
    if (side.sales) {
        posting.InsertXSReceive(Source, generated, text, Payable, pos);
        posting.InsertXSReceiveDetail(Source, generated, no, text, pos);
    } else {
        posting.InsertJHPay(Source, generated, text, Payable, pos);
        posting.InsertJHPayDetail(Source, generated, no, text, pos);
    }
    posting.SetPayAmount(ExpenseTable(side), no, b.amount, pos);
    // The account receives what we advanced and pays what the partner did.
    posting.UpdateAccountAmount(b.account, sign(b.kind == ExpenseKind::WeAdvanced), b.amount);
    return generated;
}
} // namespace

ExpenseKind KindOfExpense(const PaySide& side, const QString& text)
{
    const QString t = text.trimmed();
    for (const KindText& k : kTexts)
        if (t == QString::fromUtf8(k.zh)
            || t.compare(QString::fromLatin1(side.sales ? k.enSales : k.enPurchase), Qt::CaseInsensitive) == 0)
            return k.kind;
    return ExpenseKind::Own;
}

QString StoredExpenseText(ExpenseKind kind)
{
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
    b.settleNow = Main.value(QStringLiteral("CollateType")).toInt() == 1;
    b.amount = Main.value(QStringLiteral("Amount")).toDouble();
    return b;
}

bool IsExpenseSettled(const PaySide& side, const QString& OrderNo)
{
    return !Db().select(QStringLiteral("SELECT OrderNo FROM %1 WHERE OrderNo = ? AND (coalesce(PayAmount, 0) <> 0 OR "
                                       "coalesce(AdjustAmount, 0) <> 0)")
                            .arg(side.bill),
                        {OrderNo})
                .isEmpty();
}

void PostExpenseAudit(const PaySide& side, OrderPosting& posting, const DataSet& Master, const ExpenseBillFigures& b)
{
    if (!b.settleNow) {
        if (b.kind != ExpenseKind::Own)
            partnerBalance(side, posting, b, positive(side, b.kind));
        return;
    }
    QString generated;
    if (b.kind != ExpenseKind::Own)
        generated = generate(side, posting, Master, b, b.orderNo, memo(side, b.orderNo, b.kind, false));
    posting.SetOrderField(side.bill, b.orderNo, ExpenseLinkColumn(side), generated);
}

void PostExpenseUnAudit(const PaySide& side, OrderPosting& posting, const ExpenseBillFigures& b)
{
    if (!b.settleNow) {
        if (b.kind != ExpenseKind::Own)
            partnerBalance(side, posting, b, !positive(side, b.kind));
        return;
    }
    if (b.kind != ExpenseKind::Own) {
        Db().exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = ?").arg(side.detail), {b.link});
        Db().exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = ?").arg(side.master), {b.link});
        posting.SetPayAmount(side.bill, b.orderNo, 0, Sign::Add);
        posting.UpdateAccountAmount(b.account, sign(b.kind != ExpenseKind::WeAdvanced), b.amount);
    }
    posting.SetOrderField(side.bill, b.orderNo, ExpenseLinkColumn(side), QString());
}

void PostExpenseRed(const PaySide& side, OrderPosting& posting, const DataSet& RedMain, const ExpenseBillFigures& b,
                    const QString& OriginalNo)
{
    if (!b.settleNow) {
        if (b.kind != ExpenseKind::Own)
            partnerBalance(side, posting, b, positive(side, b.kind));
        return;
    }
    if (b.kind != ExpenseKind::Own) {
        if (posting.BillOrderFlagIsSet(side.master, QStringLiteral("HasRed"), OriginalNo)) {
            // The settling document was reversed on its own: only the open balance is put right.
            partnerBalance(side, posting, b, positive(side, b.kind));
        } else {
            const QString generated = generate(side, posting, RedMain, b, b.orderNo, memo(side, b.orderNo, b.kind, true));
            posting.SetOrderField(side.bill, b.orderNo, ExpenseLinkColumn(side), generated);
        }
    }
    QString link;
    posting.GetOrderField(side.bill, ExpenseLinkColumn(side), OriginalNo, link);
    if (!link.isEmpty())
        Db().exec(QStringLiteral("UPDATE %1 SET HasRed = 1 WHERE OrderNo = ?").arg(side.master), {link});
}

namespace {
// The lines a save stores: every line the clerk typed anything into. A
// line typed without an item is refused by the checks, never dropped; a
// blank line stays in the window.
const QString kTypedLines = QStringLiteral("(ExpenseNo<>Null And ExpenseNo<>'') Or (ExpenseCode<>Null And ExpenseCode<>'') "
                                           "Or (ExpenseName<>Null And ExpenseName<>'') Or (Amount<>Null And Amount<>0) "
                                           "Or (Memo<>Null And Memo<>'')");

// A line typed or changed must name its item: the number, code and name of
// the item it stores. Lines as read stay as they are, whatever the item has
// become since. The first that does not is refused, naming its line and
// what was typed, the clerk taken to that cell.
void refuseUnknownItem(const DataSet& Lines)
{
    const int no = Lines.fieldIndex(QStringLiteral("ExpenseNo")), code = Lines.fieldIndex(QStringLiteral("ExpenseCode")),
              name = Lines.fieldIndex(QStringLiteral("ExpenseName"));
    QList<int> rows;
    QStringList nos, codes, names;
    for (int r = 0; r < Lines.recordCount(); ++r) {
        const bool typed = Lines.rowStatus(r) == DataSet::RowStatus::Inserted
                           || Lines.valueAt(r, no) != Lines.originalValueAt(r, no)
                           || Lines.valueAt(r, code) != Lines.originalValueAt(r, code)
                           || Lines.valueAt(r, name) != Lines.originalValueAt(r, name);
        if (!typed)
            continue;
        rows << r;
        nos << Lines.valueAt(r, no).toString();
        codes << Lines.valueAt(r, code).toString();
        names << Lines.valueAt(r, name).toString();
    }
    if (rows.isEmpty())
        return;
    // The first line that names no item, and whether its code names one.
    DbResult first = Db().select(
        QStringLiteral("SELECT l.n, EXISTS (SELECT 1 FROM JBExpense e WHERE e.ExpenseNo = l.no AND e.ExpenseCode = l.code) "
                       "FROM unnest(CAST(? AS citext[]), CAST(? AS citext[]), CAST(? AS citext[])) "
                       "WITH ORDINALITY AS l(no, code, name, n) "
                       "WHERE NOT EXISTS (SELECT 1 FROM JBExpense e WHERE e.ExpenseNo = l.no AND e.ExpenseCode = l.code "
                       "AND e.ExpenseName = l.name) ORDER BY l.n LIMIT 1"),
        {ArrayLiteral(nos), ArrayLiteral(codes), ArrayLiteral(names)});
    if (!first.next())
        return;
    const int at = first.value(0).toInt() - 1;
    const bool codeNamesItem = first.value(1).toBool();
    const int r = rows[at];
    const int serial = Lines.fieldIndex(QStringLiteral("SerialNo"));
    const int line = serial >= 0 && !Lines.valueAt(r, serial).isNull() ? Lines.valueAt(r, serial).toInt() : r + 1;
    QString text, column;
    if (!codes[at].trimmed().isEmpty() && !codeNamesItem) {
        text = tx("第%1行的费用代码【%2】没有对应的费用项目！", "Line %1: no expense item has the code [%2]!")
                   .arg(line)
                   .arg(codes[at]);
        column = QStringLiteral("ExpenseCode");
    } else if (!names[at].trimmed().isEmpty()) {
        text = tx("第%1行的费用名称【%2】没有对应的费用项目！", "Line %1: no expense item has the name [%2]!")
                   .arg(line)
                   .arg(names[at]);
        column = QStringLiteral("ExpenseName");
    } else {
        text = tx("第%1行没有选择费用项目！", "Line %1: no expense item is chosen!").arg(line);
        column = QStringLiteral("ExpenseName");
    }
    OrderRefusal refusal = CheckRefusal(text);
    refusal.row = r;
    refusal.column = column;
    throw refusal;
}

// The save's checks, the clerk taken to the control of the column refused.
void checkExpense(const PaySide& side, DataSet& Main, DataSet& Lines)
{
    if (Main.value(QStringLiteral("OrderDate")).isNull())
        throw CheckRefusal(tx("开单日期不能为空！", "Billing date can not be empty!"), QStringLiteral("OrderDate"));
    if (Main.value(side.partnerNo).toString().isEmpty())
        throw CheckRefusal(side.sales ? tx("客户不能为空！ ", "The Client can not be empty! ")
                                      : tx("供应商不能为空！ ", "The supplier can not be empty! "),
                           side.partnerNo);
    if (Main.value(QStringLiteral("ExpenseType")).toString().trimmed().isEmpty())
        throw CheckRefusal(tx("费用类型不能为空！ ", "The Expense Type can not be empty! "), QStringLiteral("ExpenseType"));
    if (Lines.recordCount() == 0)
        throw CheckRefusal(tx("单据明细不能为空！ ", "Bill list can not be empty! "));
    refuseUnknownItem(Lines);
    if (Main.value(QStringLiteral("CollateType")).toInt() == 1 && Main.value(QStringLiteral("RePayType")).toString().isEmpty())
        throw CheckRefusal(side.sales ? tx("结款时,请选择结算帐户！ ",
                                           "Please choose the Gathering account when you  receive the money! ")
                                      : tx("结款时,请选择结算帐户！ ",
                                           "Please choose the Payment account when you pay for the money! "),
                           QStringLiteral("RePayType"));
}

// Why the stored bill may not be un-audited: settled by a payment since,
// asked again under the bill's lock, which a payment's audit takes too.
QString expenseUnCheckRefusal(const PaySide& side, const QString& OrderNo)
{
    const bool settleNow =
        Db().scalar(QStringLiteral("SELECT coalesce(CollateType, 0) FROM %1 WHERE OrderNo = ?").arg(side.bill), {OrderNo})
            .toInt()
        == 1;
    if (!settleNow && IsExpenseSettled(side, OrderNo))
        return side.sales ? tx("该单已结款，不能反审核。", "The bill has received  payment, unable to anti-audit!")
                          : tx("该单已结款，不能反审核。", "The bill has paid, unable to anti-audit!");
    return {};
}
} // namespace

const DocumentDeclaration& ExpenseBillDocument(const PaySide& side)
{
    const auto declare = [](const PaySide& side) {
        const QString sql = side.sales ? QStringLiteral("SQLXSExpense") : QStringLiteral("SQLJHExpense");
        DocumentDeclaration d{
            side.bill, side.bill + QStringLiteral("Detail"),
            side.sales ? QStringLiteral("frmXSExpense") : QStringLiteral("frmJHExpense"), sql,
            sql + QStringLiteral("Detail"), QStringLiteral("ExpenseCode<>Null"),
            [&side](StockOperation Operation, const QString& Module, const QString&, DataSet& Main, DataSet&) {
                if (Operation == StockOperation::Red) // rules.postRed: with the reversed bill
                    throw std::logic_error("an expense bill's reversal posts with the reversed bill");
                OrderPosting posting(Module, Main);
                if (Operation == StockOperation::Check)
                    PostExpenseAudit(side, posting, Main, ExpenseFiguresOf(side, Main));
                else
                    PostExpenseUnAudit(side, posting, ExpenseFiguresOf(side, Main));
            }};
        DocumentRules& r = d.rules;
        // The sales bills' numbering row was named so from the start.
        r.billName = side.sales ? QStringLiteral("XSExpens") : QStringLiteral("JHExpense");
        r.blankLine = QStringLiteral("ExpenseCode");
        r.savedLines = kTypedLines;
        r.sums = {QStringLiteral("Amount")};
        r.validate = [&side](DataSet& Main, DataSet& Lines) { checkExpense(side, Main, Lines); };
        r.unCheckRefusal = [&side](const QString& OrderNo, DataSet&) { return expenseUnCheckRefusal(side, OrderNo); };
        r.redHeader = {QStringLiteral("Amount"), QStringLiteral("PayAmount"), QStringLiteral("AdjustAmount")};
        r.redLines = {QStringLiteral("Amount")};
        r.postRed = [&side](const QString& Module, const QString& ReversedNo, DataSet& Reversed, DataSet& RedMain,
                            DataSet&) {
            OrderPosting posting(Module, Reversed);
            PostExpenseRed(side, posting, RedMain, ExpenseFiguresOf(side, RedMain), ReversedNo);
        };
        return d;
    };
    static const DocumentDeclaration supplier = declare(PaySide::Supplier());
    static const DocumentDeclaration client = declare(PaySide::Client());
    return side.sales ? client : supplier;
}

HV_DOCUMENT_AUDIT(ExpenseBillDocument(PaySide::Supplier()));
HV_DOCUMENT_AUDIT(ExpenseBillDocument(PaySide::Client()));
