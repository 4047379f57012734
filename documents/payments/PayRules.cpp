/*
 * Holds the rules of payments and receipts that need no widgets. Each PaySide is a static bundle
 * of table, column and SQL names passed to every function, so one code path serves both suppliers
 * and clients. AllocatePayment spreads an amount over the open lines in exact 1/10000 units.
 * CheckPayment builds a header from the datasets, runs CheckPayHeader and then asks the server
 * whether each named document belongs to the partner. PostPayment, at audit, locks the named
 * documents, applies the postings the pay type calls for through OrderPosting, and afterwards
 * refuses any document settled beyond its payable.
 */
#include "documents/payments/PayRules.h"
#include "core/documents/DocumentRules.h"
#include "core/documents/Refusal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include <QSet>
#include <cmath>
#include <map>

// The bundle is built once on first call and returned by reference, so callers may keep that
// reference, as the dialogs do in their m_side members.
const PaySide& PaySide::Supplier()
{
    static const PaySide s{false,
                           QStringLiteral("JHPay"),
                           QStringLiteral("JHPayDetail"),
                           QStringLiteral("SupplierNo"),
                           QStringLiteral("SupplierName"),
                           QStringLiteral("CKJHCheck"),
                           QStringLiteral("JHExpense"),
                           QStringLiteral("V_SelectPayDetail"),
                           QStringLiteral("SQLSelectPayDetail"),
                           QStringLiteral("SQLJHPay"),
                           QStringLiteral("SQLJHPayDetail"),
                           QStringLiteral("frmJHPay")};
    return s;
}

const PaySide& PaySide::Client()
{
    static const PaySide s{true,
                           QStringLiteral("XSReceive"),
                           QStringLiteral("XSReceiveDetail"),
                           QStringLiteral("ClientNo"),
                           QStringLiteral("ClientName"),
                           QStringLiteral("CKXSCheck"),
                           QStringLiteral("XSExpense"),
                           QStringLiteral("V_SelectReciveDetail"),
                           QStringLiteral("SQLSelectReciveDetail"),
                           QStringLiteral("SQLXSPay"),
                           QStringLiteral("SQLXSPayDetail"),
                           QStringLiteral("frmXSPay")};
    return s;
}

namespace {
// Converts an amount to whole 1/10000 units, rounding to nearest: 12.34567 becomes 123457, so the
// comparisons and subtractions below are exact integer work.
qint64 units(double v) { return std::llround(v * 10000.0); }
double amount(qint64 u) { return double(u) / 10000.0; }
int signOf(qint64 v) { return (v > 0) - (v < 0); }
} // namespace

// Example: 1.00001 and 1.0 both give 10000 units and so count as equal.
bool SameAmount(double a, double b) { return units(a) == units(b); }

// Example with A = 100 and open amounts 50, -20 (a return) and 70: the first pass gives the return
// -20 and raises rest to 120; the second gives 50 (rest 70) and 70 (rest 0), so the result is 50,
// -20, 70. With A = 0 nothing is taken whole and every named line gets 0.
std::vector<std::optional<double>> AllocatePayment(const std::vector<OpenLine>& lines, double A)
{
    std::vector<std::optional<double>> now(lines.size());
    // rest counts down in units as lines take their share; in the second pass it can reach zero
    // but never cross it, because take never exceeds |rest| and has rest's sign.
    qint64 rest = units(A);
    const int dir = signOf(rest);
    // Lines open the other way (returns) first: taking them whole adds to
    // what the others can take.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].named)
            continue;
        const qint64 open = units(lines[i].need) - units(lines[i].real);
        // The dir != 0 test keeps a zero A from treating lines with nothing open as opposite ones,
        // since -0 would match their zero sign.
        if (dir != 0 && signOf(open) == -dir) {
            now[i] = amount(open);
            rest -= open;
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        // Skips blank lines and those the first pass already took whole.
        if (!lines[i].named || now[i])
            continue;
        const qint64 open = units(lines[i].need) - units(lines[i].real);
        // A line open in the direction of what remains takes up to its own open amount; once rest
        // is 0, or the line is open against it, it gets 0.
        const qint64 take = signOf(rest) == signOf(open) ? std::min(std::llabs(open), std::llabs(rest)) * signOf(open) : 0;
        now[i] = amount(take);
        rest -= take;
    }
    return now;
}

// The checks run in a fixed order and the first failure wins, so the clerk is sent to one box at a
// time; the account is only required for the types UsesAccount allows.
std::optional<PayRefusal> CheckPayHeader(const PaySide& side, const PayHeader& h)
{
    const bool s = side.sales;
    if (!h.hasDate)
        return PayRefusal{tx("开单日期不能为空！", "Billing date can not be empty!"), PayFocus::Date};
    if (h.partnerNo.isEmpty())
        return PayRefusal{s ? tx("客户不能为空！ ", "The client can not be empty!  ")
                            : tx("供应商不能为空！ ", "The supplier can not be empty! "),
                          PayFocus::Partner};
    if (h.typeText.isEmpty())
        return PayRefusal{s ? tx("收款类型不能为空！ ", "The Gathering type can not be empty! ")
                            : tx("付款类型不能为空！ ", "Payment type can not be empty "),
                          PayFocus::Type};
    if (h.accountText.isEmpty() && UsesAccount(h.payType))
        return PayRefusal{s ? tx("结算帐户不能为空！ ", "The Gathering account can not be empty! ")
                            : tx("结算帐户不能为空！ ", "Payment account can not be empty! "),
                          PayFocus::Account};
    // Types without lines move money or balances by the amount alone: 0 would
    // post nothing. Types with lines may net a return against a receipt.
    if (!h.amount || (!SettlesDocuments(h.payType) && units(*h.amount) == 0))
        return PayRefusal{s ? tx("未输入收款款金额！ ", "The Receive amount is not input!  ")
                            : tx("未输入付款金额！ ", "The payment amount is not input! "),
                          PayFocus::Amount};
    // Only types that settle documents need lines, and for them the amount must match the line
    // total at 4 decimals: a header of 300 against lines of 100 and 199.99 is refused.
    if (SettlesDocuments(h.payType) && h.lineCount == 0)
        return PayRefusal{tx("单据明细不能为空！ ", "Bill list can not be empty! "), PayFocus::None};
    if (SettlesDocuments(h.payType) && !SameAmount(*h.amount, h.linesTotal))
        return PayRefusal{s ? tx("收款金额必须与收款明细的总金额相等！ ",
                                 "The Receive  amount must equal to the total amount of the receive  list! ")
                            : tx("付款金额必须与付款明细的总金额相等！ ",
                                 "The payment amount must equal to the total amount of the payment list! "),
                          PayFocus::Amount};
    return std::nullopt;
}

namespace {

QString notOurs(const QString& no)
{
    return tx("单据《%1》不属于该往来单位！", "The bill《%1》does not belong to this partner!").arg(no);
}

// The named documents of the lines, by table, each once.
std::map<QString, QStringList> namedDocuments(const PaySide& side, DataSet& lines)
{
    // Numbers are grouped by the table their TableType names (2 gives the side's bill table,
    // anything else its note table) and kept in order of first appearance, with blank numbers
    // skipped; the std::map hands the tables back in key order, which fixes the order callers
    // visit them.
    std::map<QString, QStringList> byTable;
    std::map<QString, QSet<QString>> seen;
    const int noCol = lines.fieldIndex(QStringLiteral("PayOrderNo"));
    const int typeCol = lines.fieldIndex(QStringLiteral("TableType"));
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString no = lines.valueAt(r, noCol).toString();
        if (no.isEmpty())
            continue;
        const QString& table = lines.valueAt(r, typeCol).toInt() == 2 ? side.bill : side.note;
        if (!seen[table].contains(no)) {
            seen[table].insert(no);
            byTable[table] << no;
        }
    }
    return byTable;
}

// Locks the documents the lines settle, in the order every payment locks
// them, and refuses one that cannot be settled by this payment. Each comes
// back under its number as the lines give it, and the server says whether
// it is the partner's: numbers and keys are compared as the server does.
void lockTargets(const PaySide& side, const QString& partnerNo, DataSet& lines)
{
    for (const auto& [table, numbers] : namedDocuments(side, lines)) {
        // Column 1 is whether the partner column matches (false when null); columns 2 to 4 are the
        // flags, with nulls read as 0. k.no is returned rather than t.OrderNo so that found
        // matches the strings in numbers exactly, even though the join compares as citext.
        DbResult q = Db().select(QStringLiteral("SELECT k.no, coalesce(t.%1 = CAST(? AS citext), false), "
                                                "coalesce(t.CheckFlag, 0), coalesce(t.RedFlag, 0), coalesce(t.HasRed, 0) "
                                                "FROM unnest(CAST(? AS citext[])) AS k(no) JOIN %2 t ON t.OrderNo = k.no "
                                                "ORDER BY t.OrderNo FOR UPDATE OF t")
                                     .arg(CheckIdent(side.partnerNo), CheckIdent(table)),
                                 {partnerNo, ArrayLiteral(numbers)});
        QSet<QString> found;
        while (q.next()) {
            const QString no = q.value(0).toString();
            found.insert(no);
            // A document can be settled only with CheckFlag 1 and neither RedFlag nor HasRed set.
            // Its state is judged before ownership, so an unaudited document of another partner
            // gets the state message.
            if (q.value(2).toInt() != 1 || q.value(3).toInt() == 1 || q.value(4).toInt() == 1)
                throw OrderRefusal{tx("单据《%1》不存在、未审核或已冲红，不能结算！",
                                      "The bill《%1》does not exist, is not audited or has been invalidated, it can not "
                                      "be settled!")
                                       .arg(no),
                                   true};
            if (!q.value(1).toBool())
                throw OrderRefusal{notOurs(no), true};
        }
        // A number the join returned no row for does not exist in the table, and it gets the same
        // refusal as a document that cannot be settled.
        for (const QString& no : numbers)
            if (!found.contains(no))
                throw OrderRefusal{tx("单据《%1》不存在、未审核或已冲红，不能结算！",
                                      "The bill《%1》does not exist, is not audited or has been invalidated, it can not "
                                      "be settled!")
                                       .arg(no),
                                   true};
    }
}

// The side's view tells the two tables apart by TableType: 2 for the bill table and 1 for the note
// table, the same split namedDocuments makes. Any document whose |RealPayAmount| exceeds
// |NeedPayAmount| is refused, and the lowest PDOrderNo is named.
void refuseOverSettled(const PaySide& side, DataSet& lines)
{
    for (const auto& [table, numbers] : namedDocuments(side, lines)) {
        const QString over = Db().scalar(QStringLiteral("SELECT PDOrderNo FROM %1 WHERE TableType = ? AND PDOrderNo IN "
                                                        "(SELECT unnest(CAST(? AS citext[]))) "
                                                        "AND abs(RealPayAmount) > abs(NeedPayAmount) "
                                                        "ORDER BY PDOrderNo LIMIT 1")
                                             .arg(side.view),
                                         {table == side.bill ? 2 : 1, ArrayLiteral(numbers)})
                                 .toString();
        if (!over.isEmpty())
            throw OrderRefusal{tx("单据《%1》的结算金额超过应结金额！", "The settled amount of the bill《%1》exceeds "
                                                                     "its payable!")
                                   .arg(over),
                               true};
    }
}

} // namespace

// Unlike lockTargets, this takes no locks and throws nothing; tables are visited in
// namedDocuments' key order, and the first foreign number found is returned.
QString ForeignDocument(const PaySide& side, const QString& partnerNo, DataSet& lines)
{
    for (const auto& [table, numbers] : namedDocuments(side, lines)) {
        // The first number, as the lines give it, that names no document of
        // the partner.
        const QString foreign =
            Db().scalar(QStringLiteral("SELECT k.no FROM unnest(CAST(? AS citext[])) WITH ORDINALITY AS k(no, n) "
                                       "WHERE NOT EXISTS (SELECT 1 FROM %1 t WHERE t.OrderNo = k.no "
                                       "AND t.%2 = CAST(? AS citext)) ORDER BY k.n LIMIT 1")
                            .arg(CheckIdent(table), CheckIdent(side.partnerNo)),
                        {ArrayLiteral(numbers), partnerNo})
                .toString();
        if (!foreign.isEmpty())
            return foreign;
    }
    return {};
}

void PostPayment(const PaySide& side, OrderPosting& posting, const PayTotals& t, DataSet& lines, PayStep step)
{
    // Red counts as an audit for the signs, but only Audit locks and checks the documents.
    const bool audit = step != PayStep::UnAudit;
    // The audit's switch, or its opposite when taking the audit back.
    auto as = [audit](bool add) { return add == audit ? Sign::Add : Sign::Subtract; };
    auto partner = [&](BalanceKind kind, bool add) {
        if (side.sales)
            posting.UpdateClientAmount(t.partnerNo, kind, t.amount, as(add));
        else
            posting.UpdateSupplierAmount(t.partnerNo, kind, t.amount, as(add));
    };
    // Money leaves the account for a payment and comes in for a receipt.
    auto account = [&](double value) { posting.UpdateAccountAmount(t.account, as(side.sales), value); };
    // The target documents' settled amounts move by the lines: they are added on audit and taken
    // back on unaudit.
    auto targets = [&] {
        if (side.sales)
            posting.UpdateXSPayTargets(lines, as(true));
        else
            posting.UpdateJHPayTargets(lines, as(true));
    };
    const bool checks = SettlesDocuments(t.payType) && step == PayStep::Audit;
    if (checks)
        lockTargets(side, t.partnerNo, lines);
    switch (t.payType) {
    // Example with amount 1000 and TAdjustAmount 20: the lines move the documents' settled
    // amounts, the partner's open balance drops by 1000 and the account moves by 980.
    case Payable:
        targets();
        partner(BalanceKind::Open, false);
        account(t.amount - t.adjust);
        break;
    case Advance:
        partner(BalanceKind::Advance, true);
        account(t.amount);
        break;
    // Settles documents out of the advance: the open and advance balances both drop by the amount,
    // and no account moves, in line with UsesAccount.
    case AdvanceAgainstPayable:
        targets();
        partner(BalanceKind::Open, false);
        partner(BalanceKind::Advance, false);
        break;
    // Turns payable into advance: both balances rise by the amount, and no account moves.
    case PayableToAdvance:
        partner(BalanceKind::Advance, true);
        partner(BalanceKind::Open, true);
        break;
    // Lowers the open balance without naming any documents and moves the account by the full
    // amount.
    case Direct:
        partner(BalanceKind::Open, false);
        account(t.amount);
        break;
    default:
        // An unknown type reaches here before anything is posted, and nothing has been locked,
        // since only Payable and AdvanceAgainstPayable lock.
        throw OrderRefusal{tx("付款类型不能为空！ ", "Payment type can not be empty "), true};
    }
    // Runs only after every posting, so the over-settlement test sees the amounts this payment
    // itself leaves behind.
    if (checks)
        refuseOverSettled(side, lines);
}

// The account is taken from the RePayType column, and null amounts read as 0.
PayTotals PayTotalsOf(const PaySide& side, const DataSet& Main)
{
    return {Main.value(side.partnerNo).toString(), Main.value(QStringLiteral("RePayType")).toString(),
            Main.value(QStringLiteral("PayType")).toInt(), Main.value(QStringLiteral("Amount")).toDouble(),
            Main.value(QStringLiteral("TAdjustAmount")).toDouble()};
}

// Builds a PayHeader from the stored columns and runs the widget-free checks. Only if they pass,
// and the type settles documents, does it ask the server about ownership. The refusal's focus is
// turned into the column name CheckRefusal carries, which stays empty for PayFocus::None.
void CheckPayment(const PaySide& side, DataSet& Main, DataSet& Lines)
{
    PayHeader h;
    h.hasDate = !Main.value(QStringLiteral("OrderDate")).isNull();
    h.partnerNo = Main.value(side.partnerNo).toString();
    h.typeText = Main.value(QStringLiteral("PayType")).toString();
    h.accountText = Main.value(QStringLiteral("RePayName")).toString().trimmed();
    h.payType = Main.value(QStringLiteral("PayType")).toInt();
    // An amount counts as entered only when its value is non-null and its text is not blank, so a
    // cleared box is refused as missing rather than read as 0.
    if (const QVariant a = Main.value(QStringLiteral("Amount")); !a.isNull() && !a.toString().trimmed().isEmpty())
        h.amount = a.toDouble();
    h.lineCount = Lines.recordCount();
    // A line dataset that is not open counts as totalling 0.
    h.linesTotal = Lines.active() ? Lines.sum(QStringLiteral("Amount")) : 0;
    std::optional<PayRefusal> refusal = CheckPayHeader(side, h);
    if (!refusal && SettlesDocuments(h.payType))
        if (const QString foreign = ForeignDocument(side, h.partnerNo, Lines); !foreign.isEmpty())
            refusal = PayRefusal{notOurs(foreign), PayFocus::Partner};
    if (!refusal)
        return;
    QString field;
    switch (refusal->focus) {
    case PayFocus::Date: field = QStringLiteral("OrderDate"); break;
    case PayFocus::Partner: field = side.partnerNo; break;
    case PayFocus::Type: field = QStringLiteral("PayType"); break;
    // Account focus names RePayType, the column PayTotalsOf reads as the account.
    case PayFocus::Account: field = QStringLiteral("RePayType"); break;
    case PayFocus::Amount: field = QStringLiteral("Amount"); break;
    case PayFocus::None: break;
    }
    throw CheckRefusal(refusal->text, field);
}
