/*
 * Posts the four settled trade documents (purchase order, purchase return, sales order, sales
 * return) at audit, un-audit and reversal, through OrderPosting inside the caller's transaction. A
 * static Rules record per kind fixes the tables, texts and sign helpers that turn "return" and
 * "back" into stock direction, balance sign and money sign, so one post routine serves all four.
 * The header's SettleTypeFlag picks the path: 1 makes a warehouse note and moves the partner's
 * open amount, 2 a payment of the advance, 3 a note plus a payment of the whole amount; any other
 * value posts nothing. Audit and un-audit defer their changes, lock balances before stock, and
 * leave the waiting changes to the transaction. SettledDocument declares a kind to the document
 * framework: its operations, column rules, line completion, validation and un-audit refusal.
 */
#include "core/documents/OrderSettlement.h"
#include "core/data/PubUtils.h"
#include "core/documents/OrderPosting.h"
#include "core/documents/Refusal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include <cmath>

// One kind of document. Table and column names are fixed here, never taken
// from data.
struct OrderSettlement::Rules {
    SettleDocument kind;
    QString table, detailTable;
    bool sales;    // client, sales note and receipt (the sales kinds)
    bool isReturn; // goods and money run the other way
    int jxFlag;    // the order-progress kind of its lines
    bool stockCost; // stock movements update the cost price
    bool lastBuyPrice;
    QString orderTable = {}, orderDetailTable = {}; // a return's order
    // The memo head put before the source number in a generated document's memo, Chinese and
    // English; the red pair is used when posting a reversal.
    const char* memoZh;
    const char* memoEn;
    const char* redMemoZh;
    const char* redMemoEn;
    const char* receivedZh; // type 0/2 un-audit refused after goods moved
    const char* receivedEn;
    const char* reversedOrderZh = ""; // a return's order was reversed
    const char* reversedOrderEn = "";
    QString progress; // how much of a line a warehouse note has moved

    // The generated warehouse note's table and the header column linking to it; the pay pair below
    // does the same for the generated payment or receipt.
    QString noteTable() const { return sales ? QStringLiteral("CKXSCheck") : QStringLiteral("CKJHCheck"); }
    QString noteLink() const { return sales ? QStringLiteral("CKXSCheckOrderNO") : QStringLiteral("CKJHCheckOrderNO"); }
    QString payTable() const { return sales ? QStringLiteral("XSReceive") : QStringLiteral("JHPay"); }
    QString payLink() const { return sales ? QStringLiteral("XSReceiveOrderNO") : QStringLiteral("JHPayOrderNO"); }
    // The header column naming the partner, read by head and required by validate.
    QString partnerColumn() const { return sales ? QStringLiteral("ClientNo") : QStringLiteral("SupplierNo"); }
    // A purchase order and a sales return bring goods in.
    int stockFlag(bool back) const { return (sales == isReturn) != back ? 0 : 1; }
    // Partner balances and generated payments: as given for an order.
    Sign forward(bool back) const { return (isReturn != back) ? Sign::Subtract : Sign::Add; }
    // Money leaves the account for a purchase order and a sales return.
    Sign money(bool back) const { return (sales != isReturn) != back ? Sign::Add : Sign::Subtract; }
};

// Returns one of four static records built on first use; any kind other than the three named,
// BuyOrder included, gets the purchase order's rules. Worked signs: a sales return has sales ==
// isReturn, so its audit's stockFlag is 0 like a purchase order's, forward is Subtract and money
// is Subtract; its un-audit (back) flips all three.
const OrderSettlement::Rules& OrderSettlement::rulesOf(SettleDocument kind)
{
    // Only the purchase order records a last purchase price; its lines' warehouse progress is
    // InStoreQty.
    static const OrderSettlement::Rules buyOrder{
        .kind = SettleDocument::BuyOrder,
        .table = "JHOrder",
        .detailTable = "JHOrderDetail",
        .sales = false,
        .isReturn = false,
        .jxFlag = 0,
        .stockCost = true,
        .lastBuyPrice = true,
        .memoZh = "由进货订单《",
        .memoEn = "Generated from purchase order《",
        .redMemoZh = "由冲红进货订单《",
        .redMemoEn = "Generated from reversed purchase order《",
        .receivedZh = "该单已入库，不能反审核！",
        .receivedEn = "The order has occurred the stock taking, unable to anti-audit!",
        .progress = "InStoreQty",
    };
    // A return also names its order's tables, which ReturnCheckRefusal reads, and the refusal for
    // an order reversed since.
    static const OrderSettlement::Rules buyReturn{
        .kind = SettleDocument::BuyReturn,
        .table = "JHReOrder",
        .detailTable = "JHReOrderDetail",
        .sales = false,
        .isReturn = true,
        .jxFlag = 1,
        .stockCost = true,
        .lastBuyPrice = false,
        .orderTable = "JHOrder",
        .orderDetailTable = "JHOrderDetail",
        .memoZh = "由进货退回单《",
        .memoEn = "Generated from purchase return《",
        .redMemoZh = "由冲红进货退回单《",
        .redMemoEn = "Generated from reversed purchase return《",
        .receivedZh = "该单已入库，不能反审核！",
        .receivedEn = "The order has occurred the stock taking, unable to anti-audit!",
        .reversedOrderZh = "该单引用的进货订单已冲红，不能退货！",
        .reversedOrderEn = "The purchase order this return names has been reversed, it can not be returned!",
        .progress = "InStoreQty",
    };
    // Sales move stock without touching cost; both sales tables name their
    // warehouse progress OutStoreQty.
    static const OrderSettlement::Rules saleOrder{
        .kind = SettleDocument::SaleOrder,
        .table = "XSOrder",
        .detailTable = "XSOrderDetail",
        .sales = true,
        .isReturn = false,
        .jxFlag = 2,
        .stockCost = false,
        .lastBuyPrice = false,
        .memoZh = "由销售订单《",
        .memoEn = "Generated from sales order《",
        .redMemoZh = "由冲红销售订单《",
        .redMemoEn = "Generated from reversed sales order《",
        .receivedZh = "该单已出库，不能反审核！",
        .receivedEn = "The order has occurred the stock taking, unable to anti-audit",
        .progress = "OutStoreQty",
    };
    static const OrderSettlement::Rules saleReturn{
        .kind = SettleDocument::SaleReturn,
        .table = "XSReOrder",
        .detailTable = "XSReOrderDetail",
        .sales = true,
        .isReturn = true,
        .jxFlag = 3,
        .stockCost = false,
        .lastBuyPrice = false,
        .orderTable = "XSOrder",
        .orderDetailTable = "XSOrderDetail",
        .memoZh = "由销售退回单《",
        .memoEn = "Generated from sales return《",
        .redMemoZh = "由冲红销售退回单《",
        .redMemoEn = "Generated from reversed sales return《",
        .receivedZh = "该单已出库，不能反审核！",
        .receivedEn = "The order has occurred the stock taking, unable to anti-audit",
        .reversedOrderZh = "该单引用的销售订单已冲红，不能退货！",
        .reversedOrderEn = "The sales order this return names has been reversed, it can not be returned!",
        .progress = "OutStoreQty",
    };
    switch (kind) {
    case SettleDocument::BuyReturn: return buyReturn;
    case SettleDocument::SaleOrder: return saleOrder;
    case SettleDocument::SaleReturn: return saleReturn;
    default: return buyOrder;
    }
}

namespace {

// Reads a field as text, empty when findField finds no such field, so a kind lacking a column
// (ReturnOrderNo on an order) reads as empty instead of failing.
QString text(const DataSet& ds, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return ds.findField(n) ? ds.value(n).toString() : QString();
}

// The same for numbers: 0 when the field is absent.
double number(const DataSet& ds, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return ds.findField(n) ? ds.value(n).toDouble() : 0;
}

// Marks a document as reversed; sent at once on the shared connection, not through OrderPosting's
// waiting changes.
void setHasRed(const QString& table, const QString& OrderNo)
{
    Db().exec(QStringLiteral("UPDATE %1 SET HasRed = 1 WHERE OrderNo = ?").arg(table), {OrderNo});
}

} // namespace

// Keeps a reference to the kind's static rules, which outlive every settlement.
OrderSettlement::OrderSettlement(SettleDocument Kind, QString Module) : m_rules(rulesOf(Kind)), m_module(std::move(Module))
{
}

// E.g. purchase order JH001, type 1, not red: "Generated from purchase order《JH001》by <goods
// received>" in English; type 2 says advance received or advance payment by side, and type 0 or an
// unknown type gets no suffix.
QString OrderSettlement::Memo(const QString& OrderNo, int SettleType, bool Red) const
{
    QString suffix;
    switch (SettleType) {
    case 1: suffix = tx("》的<清货>方式生成", "》by <goods received>"); break;
    case 2:
        suffix = m_rules.sales ? tx("》的<预收>方式生成", "》by <advance received>")
                               : tx("》的<预付>方式生成", "》by <advance payment>");
        break;
    case 3: suffix = tx("》的<货款结清>方式生成", "》by <goods and money settled>"); break;
    default: break;
    }
    const QString head = Red ? tx(m_rules.redMemoZh, m_rules.redMemoEn) : tx(m_rules.memoZh, m_rules.memoEn);
    return head + OrderNo + suffix;
}

// A missing or non-numeric SettleTypeFlag gives type 0, which post and UnCheck skip; the partner
// is read through its column directly, without the missing-field fallback.
OrderSettlement::Head OrderSettlement::head(const DataSet& m) const
{
    return {text(m, "SettleTypeFlag").toInt(), text(m, "OrderNo"), m.value(m_rules.partnerColumn()).toString(),
            text(m, "RePayType"), number(m, "Amount"), number(m, "PreAmount")};
}

// The client's balance on the sales side, the supplier's otherwise, signed by forward: an order's
// audit adds, a return's subtracts, and back reverses either.
void OrderSettlement::moveBalance(OrderPosting& p, const QString& partner, BalanceKind kind, double v, bool back) const
{
    if (m_rules.sales)
        p.UpdateClientAmount(partner, kind, v, m_rules.forward(back));
    else
        p.UpdateSupplierAmount(partner, kind, v, m_rules.forward(back));
}

// An empty name skips that lock, so type 1 locks only the partner and type 3 only the account.
void OrderSettlement::lockBalances(OrderPosting& p, const Head& h) const
{
    // Type 1 moves the partner's open amount, 2 the advance and the
    // account, 3 the account.
    p.LockBalances(m_rules.sales ? TradeSide::Sales : TradeSide::Purchase, h.type == 3 ? QString() : h.partner,
                   h.type == 1 ? QString() : h.account);
}

// An audit is a post with no reversed document.
void OrderSettlement::Check(DataSet& Main, DataSet& Lines) { post(Main, Lines, nullptr); }

// Posts the red copy of ReversedNo along the audit's paths, but with the red memo, no stored
// receipt and no last purchase price; the original's generated documents are made again only while
// still standing.
void OrderSettlement::Red(const QString& ReversedNo, DataSet& RedMain, DataSet& RedLines)
{
    // A red copy starts with no progress of its own.
    Db().exec(QStringLiteral("UPDATE %1 SET FinishFlag = 0 WHERE OrderNo = ?").arg(m_rules.table),
              {text(RedMain, "OrderNo")});
    post(RedMain, RedLines, &ReversedNo);
}

void OrderSettlement::post(DataSet& m, DataSet& lines, const QString* reversed)
{
    const Rules& r = m_rules;
    const Head h = head(m);
    // Types outside 1..3 post nothing, not even the locks.
    if (h.type < 1 || h.type > 3)
        return;
    const auto& [type, no, partner, account, amount, pre] = h;
    OrderPosting p(m_module, m);
    // The changes travel together, a round trip for all that come between
    // the stock movement, the numbers drawn and the end.
    p.DeferChanges();
    const QString memo = Memo(no, type, reversed != nullptr);
    // Empty for orders and for a return naming no order; then the order lines' returned quantities
    // stay as they are.
    const QString returnedFrom = r.isReturn ? text(m, "ReturnOrderNo") : QString();
    auto movePartner = [&](BalanceKind k, double v) { moveBalance(p, h.partner, k, v, false); };
    // In a reversal: the original's generated document is made again (and
    // marked reversed) only while it is not reversed on its own already.
    auto makeAgain = [&](const QString& table, const QString& link) {
        if (!reversed)
            return true;
        // The original's document was already reversed on its own: nothing is made again, and the
        // caller empties the red copy's link.
        if (p.BillOrderFlagIsSet(table, QStringLiteral("HasRed"), *reversed))
            return false;
        QString generated;
        // Otherwise the document the original's link names is marked reversed before the red copy
        // makes its own.
        p.GetOrderField(r.table, link, *reversed, generated);
        setHasRed(table, generated);
        return true;
    };
    auto returned = [&] {
        // Adds this return's quantities to the returned quantity of the order lines it names.
        if (!returnedFrom.isEmpty())
            p.UpdateOrderReturnQty(r.sales ? TradeSide::Sales : TradeSide::Purchase, lines, Sign::Add);
    };
    // A purchase's goods take its prices as their last, with their cost.
    const std::optional<QDateTime> lastBuy = !reversed && r.lastBuyPrice
                                                 ? std::optional(m.value(QStringLiteral("OrderDate")).toDateTime())
                                                 : std::nullopt;

    // In the one lock order: the partner and account whose balances move,
    // the stock rows, then the numbers of the documents it generates.
    lockBalances(p, h);
    // A purchase order's audit posts its lines as stored, on the server.
    const bool stored = !reversed && r.kind == SettleDocument::BuyOrder;
    // Holds the generated note's number for type 3's payment; it stays empty on type 2 and is
    // cleared when the note is not made again.
    QString note;
    if (type == 1 || type == 3) {
        // The stock moves before the note number is drawn, keeping the lock order; stored implies
        // no reversal, so again is true whenever stored is.
        const bool again = makeAgain(r.noteTable(), r.noteLink());
        if (again && stored)
            p.UpdateBuyOrderStock(no, lastBuy);
        else if (again)
            p.UpdateStock(lines, r.stockFlag(false), r.stockCost, lastBuy);
        // A number is drawn even when the note is not made again; it is then dropped below.
        note = p.DrawBillNo(r.noteTable());
        if (again) {
            // The stored receipt writes the order's link and its lines' received quantities
            // itself, so the link and UpdateOrderFinish are skipped for it.
            if (stored) {
                p.InsertBuyOrderReceipt(no, note, memo);
            } else if (r.sales) {
                p.InsertXSCheck(m, note, memo);
                p.InsertXSCheckDetail(lines, note);
            } else {
                p.InsertJHCheck(m, note, memo);
                p.InsertJHCheckDetail(lines, note);
            }
            if (!stored)
                p.SetOrderField(r.table, no, r.noteLink(), note);
            // Only type 1 leaves money open: the partner's open amount moves by Amount with the
            // forward sign; type 3 settles through its payment instead.
            if (type == 1)
                movePartner(BalanceKind::Open, amount);
        } else {
            p.SetOrderField(r.table, no, r.noteLink(), QString());
            note.clear();
        }
        // Order-line progress: the audit passes AddFlag 0, the un-audit 1.
        if (!stored)
            p.UpdateOrderFinish(lines, 0, r.jxFlag, 2);
        // Type 3 records returned quantities at the end of its payment step instead.
        if (type == 1)
            returned();
    }
    if (type == 2) {
        // Unlike type 3, the payment number is drawn before makeAgain is asked.
        const QString pay = p.DrawBillNo(r.payTable());
        if (makeAgain(r.payTable(), r.payLink())) {
            // The advance path passes PayType 2, the settled path 1; the payment's sign follows
            // forward.
            if (r.sales)
                p.InsertXSReceive(m, pay, memo, 2, r.forward(false));
            else
                p.InsertJHPay(m, pay, memo, 2, r.forward(false));
            p.SetOrderField(r.table, no, r.payLink(), pay);
            // Money's sign: out for a purchase order or sales return, in for a sales order or
            // purchase return; the partner's advance moves by the same PreAmount.
            p.UpdateAccountAmount(account, r.money(false), pre);
            movePartner(BalanceKind::Advance, pre);
        } else {
            p.SetOrderField(r.table, no, r.payLink(), QString());
        }
    }
    if (type == 3) {
        if (makeAgain(r.payTable(), r.payLink())) {
            // Here the number is drawn only once the payment is known to be made.
            const QString pay = p.DrawBillNo(r.payTable());
            if (r.sales)
                p.InsertXSReceive(m, pay, memo, 1, r.forward(false));
            else
                p.InsertJHPay(m, pay, memo, 1, r.forward(false));
            // A note made by this posting gets a payment line naming it, and names the payment
            // back through its pay link.
            if (!note.isEmpty()) {
                if (r.sales)
                    p.InsertXSReceiveDetail(m, pay, note, QString(), r.forward(false));
                else
                    p.InsertJHPayDetail(m, pay, note, QString(), r.forward(false));
            }
            p.SetOrderField(r.table, no, r.payLink(), pay);
            if (!note.isEmpty())
                p.SetOrderField(r.noteTable(), note, r.payLink(), pay);
            p.UpdateAccountAmount(account, r.money(false), amount);
            if (!note.isEmpty()) {
                // The note's paid amount moves by its payment line: a return's
                // is negative, as on a return note settled at its own audit.
                const double paid = r.forward(false) == Sign::Add ? amount : -amount;
                if (r.sales)
                    p.UpdateXSCheckPayAmount(note, paid, 0);
                else
                    p.UpdateJHCheckPayAmount(note, paid, 0);
            }
        } else {
            p.SetOrderField(r.table, no, r.payLink(), QString());
        }
        // Returned quantities move on every type 3 audit, even when the payment is not made again.
        returned();
    }
    // The waiting changes go with the transaction's next round trip; a failure there raises as the
    // connection's error.
    p.LeaveChanges();
}

// Undoes an audit in the other direction (back = true): generated documents are deleted and their
// links emptied, stock moves back without last-purchase data, and balances and progress move back.
void OrderSettlement::UnCheck(DataSet& m, DataSet& lines)
{
    const Rules& r = m_rules;
    const Head h = head(m);
    if (h.type < 1 || h.type > 3)
        return;
    const auto& [type, no, partner, account, amount, pre] = h;
    OrderPosting p(m_module, m);
    p.DeferChanges();
    auto movePartner = [&](BalanceKind k, double v) { moveBalance(p, h.partner, k, v, true); };
    lockBalances(p, h);
    if (type == 1 || type == 3) {
        // The note the header's link names is deleted, lines first, before the stock moves back;
        // an empty link deletes nothing.
        p.DropGenerated(r.noteTable(), m.value(r.noteLink()).toString(), r.table, no, r.noteLink());
        p.UpdateStock(lines, r.stockFlag(true), r.stockCost);
        if (type == 1)
            movePartner(BalanceKind::Open, amount);
        p.UpdateOrderFinish(lines, 1, r.jxFlag, 2);
    }
    if (type == 2 || type == 3) {
        p.DropGenerated(r.payTable(), m.value(r.payLink()).toString(), r.table, no, r.payLink());
        // Type 2 moved the account by PreAmount and type 3 by Amount; the same figure goes back
        // with money's reversed sign.
        p.UpdateAccountAmount(account, r.money(true), type == 2 ? pre : amount);
        if (type == 2)
            movePartner(BalanceKind::Advance, pre);
    }
    // Returned quantities come off the order lines for types 1 and 3, matching where post added
    // them.
    if (r.isReturn && type != 2 && !text(m, "ReturnOrderNo").isEmpty())
        p.UpdateOrderReturnQty(r.sales ? TradeSide::Sales : TradeSide::Purchase, lines, Sign::Subtract);
    p.LeaveChanges();
}

// True when any line has nonzero warehouse progress (null counts as 0), i.e. a warehouse note has
// moved part of it.
bool OrderSettlement::HasReceivedLines(const QString& OrderNo)
{
    return Db().select(QStringLiteral("SELECT OrderNo FROM %1 WHERE OrderNo = ? AND coalesce(%2, 0) <> 0 LIMIT 1")
                           .arg(m_rules.detailTable, m_rules.progress),
                       {OrderNo})
        .next();
}

// Returns the text refusing an un-audit, or empty to allow it.
QString OrderSettlement::UnCheckRefusal(const DataSet& Main)
{
    const Rules& r = m_rules;
    if (Main.isEmpty())
        return {};
    const Head h = head(Main);
    const QString note = Main.value(r.noteLink()).toString(), pay = Main.value(r.payLink()).toString();
    // Types 0 and 2 generate no note; goods already moved against their lines refuse them.
    if (h.type == 0 || h.type == 2)
        return HasReceivedLines(h.no) ? tx(r.receivedZh, r.receivedEn) : QString();
    // The generated documents are locked before they are read and deleted:
    // a payment of the note waits for the un-audit, or the un-audit sees it.
    if (!pay.isEmpty())
        Db().exec(QStringLiteral("SELECT 1 FROM %1 WHERE OrderNo = ? FOR UPDATE").arg(r.payTable()), {pay});
    DbResult n = Db().select(QStringLiteral("SELECT coalesce(PayAmount, 0) + coalesce(AdjustAmount, 0) FROM %1 "
                                            "WHERE OrderNo = ? FOR UPDATE")
                                 .arg(r.noteTable()),
                             {note});
    // No note row, an empty link included, leaves nothing to check.
    if (!n.next())
        return {};
    // Type 3 pays its note itself, with the whole amount signed as its
    // payment line (negative for a return).
    const double own = h.type == 3 ? (r.forward(false) == Sign::Add ? h.amount : -h.amount) : 0;
    // E.g. a type 3 sales order of 100 whose note shows 100 paid and 0 adjusted passes; a further
    // receipt of 20 makes 120 and refuses. A type 1 note refuses on any payment or adjustment.
    if (std::abs(n.value(0).toDouble() - own) > 0.00005)
        return tx("该单生成的单据《%1》已结款，不能反审核！",
                  "The bill《%1》generated by this bill has been settled, it can not be unaudited!")
            .arg(note);
    return {};
}

// The framework's audit entry: a return is first checked against its order, and a refusal raises
// OrderRefusal before anything posts.
void OrderSettlement::CheckStored(const QString& OrderNo, DataSet& Main, DataSet& Lines)
{
    // Under the order's row lock, which its notes and other returns take too.
    if (m_rules.isReturn) {
        const QString why = ReturnCheckRefusal(OrderNo, Main.value(QStringLiteral("ReturnOrderNo")).toString());
        if (!why.isEmpty())
            throw OrderRefusal{why, false};
    }
    Check(Main, Lines);
}

// Refuses a return whose named order is reversed or whose lines exceed what is left to return;
// orders and returns naming no order pass, and the order's row is locked before either check.
QString OrderSettlement::ReturnCheckRefusal(const QString& OrderNo, const QString& ReturnOrderNo)
{
    const Rules& r = m_rules;
    if (!r.isReturn || ReturnOrderNo.isEmpty())
        return {};
    DbResult o = Db().select(QStringLiteral("SELECT coalesce(HasRed, 0) FROM %1 WHERE OrderNo = ? FOR UPDATE").arg(r.orderTable),
                             {ReturnOrderNo});
    // An order not found passes this check and goes on to the quantities.
    if (o.next() && o.value(0).toInt() == 1)
        return tx(r.reversedOrderZh, r.reversedOrderEn);
    // What is left of an order line: received, less what was returned, less
    // what other audited returns have not yet taken out.
    DbResult over = Db().select(
        QStringLiteral(
            "SELECT g.GoodsName FROM (SELECT r.RelateOrderNo, r.OrderSerialNo, sum(r.Quantity) AS q, min(r.GoodsNo) AS goods "
            "FROM %1 r WHERE r.OrderNo = ? AND coalesce(r.RelateOrderNo, '') <> '' GROUP BY r.RelateOrderNo, r.OrderSerialNo) t "
            "LEFT JOIN %2 o ON o.OrderNo = t.RelateOrderNo AND o.SerialNo = t.OrderSerialNo "
            "LEFT JOIN JBGoods g ON g.GoodsNo = t.goods "
            "WHERE t.q > coalesce(o.%4, 0) - coalesce(o.ReturnQty, 0) - coalesce((SELECT sum(x.Quantity - "
            "coalesce(x.%5, 0)) FROM %1 x JOIN %3 h ON h.OrderNo = x.OrderNo WHERE h.CheckFlag = 1 "
            "AND x.RelateOrderNo = t.RelateOrderNo AND x.OrderSerialNo = t.OrderSerialNo AND x.OrderNo <> ?), 0) + 0.00005 "
            "ORDER BY t.OrderSerialNo LIMIT 1")
            .arg(r.detailTable, r.orderDetailTable, r.table, rulesOf(r.sales ? SettleDocument::SaleOrder : SettleDocument::BuyOrder).progress, r.progress),
        {OrderNo, OrderNo});
    // Lines are grouped by the order line they name; lines naming none are ignored, and a named
    // line that does not exist leaves 0. The order side uses the order kind's progress column, the
    // pending part of other returns their own. E.g. received 10, returned 3, another audited
    // return of 4 with 1 moved: 10 − 3 − 3 = 4 left, so 5 refuses with the goods name and 4
    // passes.
    if (over.next())
        return tx("商品【%1】的退货数量超过可退数量！", "The returned quantity of goods [%1] exceeds what can be returned!")
            .arg(over.value(0).toString());
    return {};
}

// Declares one settled kind to the document framework: the posting callback hands each operation
// to a fresh OrderSettlement (Check to CheckStored, UnCheck to UnCheck, any other to Red with the
// operation's OrderNo as the reversed number), then fills in the kind's column lists, completion,
// validation and un-audit refusal.
DocumentDeclaration SettledDocument(SettleDocument Kind, const QString& Table, const QString& Module,
                                    const QString& DetailSql, const TradeTexts& Texts)
{
    DocumentDeclaration d = DocumentOf(
        Table, Module,
        [Kind](StockOperation Operation, const QString& Module, const QString& OrderNo, DataSet& Main, DataSet& Lines) {
            OrderSettlement settlement(Kind, Module);
            if (Operation == StockOperation::Check)
                settlement.CheckStored(OrderNo, Main, Lines);
            else if (Operation == StockOperation::UnCheck)
                settlement.UnCheck(Main, Lines);
            else
                settlement.Red(OrderNo, Main, Lines);
        },
        DetailSql);
    const OrderSettlement::Rules& r = OrderSettlement::rulesOf(Kind);
    DocumentRules& rules = d.rules;
    // The side's amount column joins the sums and the red header and line lists.
    const QString amount = r.sales ? QStringLiteral("SaleAmount") : QStringLiteral("BuyAmount");
    rules.blankLine = QStringLiteral("GoodsNo");
    rules.sums = {QStringLiteral("Amount"), amount, QStringLiteral("TaxAmount")};
    rules.redHeader = {QStringLiteral("Amount"), QStringLiteral("PreAmount"), QStringLiteral("TaxAmount"), amount};
    rules.redLines = {QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("TaxAmount"), amount};
    // Sales lines carry their cost.
    if (r.sales) {
        rules.sums << QStringLiteral("CKAmount");
        rules.redHeader << QStringLiteral("CKAmount");
        rules.redLines << QStringLiteral("CKAmount");
    }
    // A red copy clears warehouse progress, and on an order also ReturnQty.
    rules.redCleared = r.isReturn ? QStringList{r.progress} : QStringList{r.progress, QStringLiteral("ReturnQty")};
    // A copy names no generated documents and has no progress.
    rules.copyReset = {r.noteLink(), r.payLink(), QStringLiteral("FinishFlag")};
    // The lines show no store: every line takes the header's, where stock posts.
    rules.complete = [](DataSet& Main, DataSet& Lines) {
        // An empty header store is written to every line as null.
        const QVariant store = Main.value(QStringLiteral("StoreNo"));
        for (Lines.first(); !Lines.eof(); Lines.next()) {
            Lines.edit();
            Lines.setValue(QStringLiteral("StoreNo"), store.toString().isEmpty() ? QVariant() : store);
            Lines.post();
        }
    };
    // Checks run in order and the first failing one raises CheckRefusal with its words and the
    // field to point at; the store is needed where a note is made (types 1, 3), the account where
    // money moves (types 2, 3).
    rules.validate = [Texts, partner = r.partnerColumn()](DataSet& Main, DataSet& Lines) {
        const auto empty = [&Main](const QString& f) { return Main.value(f).toString().trimmed().isEmpty(); };
        const int type = Main.value(QStringLiteral("SettleTypeFlag")).toInt();
        const QString store = QStringLiteral("StoreNo"), account = QStringLiteral("RePayType");
        const struct {
            bool fails;
            const Words& words;
            QString field;
        } checks[] = {
            {Main.value(QStringLiteral("OrderDate")).isNull(), Texts.date, QStringLiteral("OrderDate")},
            {empty(partner), Texts.partner, partner},
            {(type == 3 || type == 1) && empty(store), Texts.store, store},
            {Lines.isEmpty(), Texts.lines, QString()},
            // The advance as it is stored: one typed as "0" passes.
            {type == 2 && empty(QStringLiteral("PreAmount")), Texts.advance, account},
            {(type == 3 || type == 2) && empty(account), Texts.account, account},
        };
        for (const auto& c : checks)
            if (c.fails)
                throw CheckRefusal(c.words.text(), c.field);
    };
    // Asked with the document as stored, under the row lock.
    rules.unCheckRefusal = [Kind, Module](const QString&, DataSet& Main) {
        return OrderSettlement(Kind, Module).UnCheckRefusal(Main);
    };
    return d;
}
