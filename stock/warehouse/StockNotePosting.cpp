/*
 * Posts a warehouse note, either a purchase receipt or a sales delivery, as chosen by m_side, for
 * three operations: audit (Check), un-audit (UnCheck) and reversal (Red). Each operation ends in
 * post(). post() moves the quantities of the source orders, then locks balances, then moves stock,
 * and then either generates a payment (settled notes) or moves the partner's open balance. Every
 * table and column name comes from m_side, and every write goes through the shared OrderPosting.
 * RedRefusal and UnCheckRefusal decide beforehand whether an undo may go ahead.
 */
#include "stock/warehouse/StockNotePosting.h"
#include "core/data/PubUtils.h"
#include "core/documents/Refusal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include <cmath>

namespace {

// Type 1 (received, delivered) moves everything one way, type 2 (returned)
// the other; an inverse posting flips it again.
double direction(int Type, bool back) { return (Type == 1 ? 1.0 : -1.0) * (back ? -1.0 : 1.0); }

// Zero counts as Add. Callers pass the magnitude separately with std::abs, so v = -50 becomes
// Subtract 50.
Sign signOf(double v) { return v < 0 ? Sign::Subtract : Sign::Add; }

// A null or non-numeric type reads as 0, which Check and UnCheck refuse before any write.
int typeOf(const DataSet& Master) { return Master.value(QStringLiteral("InOutTypeNo")).toInt(); }

} // namespace

// Only a reference to Posting is kept, so the OrderPosting must outlive this object.
StockNotePosting::StockNotePosting(NoteSide Side, OrderPosting& Posting) : m_side(Side), m_posting(Posting) {}

// Purchase notes live in CKJHCheck and sales notes in CKXSCheck. lineTable, payTable and
// linkColumn follow m_side the same way, so one object serves one side throughout.
QString StockNotePosting::table() const
{
    return m_side == NoteSide::Purchase ? QStringLiteral("CKJHCheck") : QStringLiteral("CKXSCheck");
}
QString StockNotePosting::lineTable() const { return table() + QStringLiteral("Detail"); }
QString StockNotePosting::payTable() const
{
    return m_side == NoteSide::Purchase ? QStringLiteral("JHPay") : QStringLiteral("XSReceive");
}
// The note's column that holds the number of the payment generated for a settled note. generatePay
// sets it, UnCheck clears it, and Red empties it on the twin.
QString StockNotePosting::linkColumn() const
{
    return m_side == NoteSide::Purchase ? QStringLiteral("JHPayOrderNO") : QStringLiteral("XSReceiveOrderNO");
}
QString StockNotePosting::typeMissingText() const
{
    return m_side == NoteSide::Purchase ? tx("请选择入库类型", "Please choose the Purchase Type!")
                                        : tx("请选择出库类型", "Please choose the Sales Type!");
}

// ---- the operations --------------------------------------------------------------

void StockNotePosting::Check(DataSet& Master, DataSet& Lines)
{
    const int type = typeOf(Master);
    // Only types 1 and 2 are postable, and the refusal comes before checkSource takes any lock.
    if (type != 1 && type != 2)
        throw OrderRefusal{typeMissingText(), false};
    checkSource(Master, type);
    // Check passes an empty ReversedNo, since only Red reads it.
    post(NoteOperation::Check, Master.value(QStringLiteral("OrderNo")).toString(), Master, Lines, {});
}

void StockNotePosting::UnCheck(DataSet& Master, DataSet& Lines)
{
    // UnCheck skips checkSource, so undoing never depends on the source order still being open.
    const int type = typeOf(Master);
    if (type != 1 && type != 2)
        throw OrderRefusal{typeMissingText(), false};
    post(NoteOperation::UnCheck, Master.value(QStringLiteral("OrderNo")).toString(), Master, Lines, {});
}

void StockNotePosting::Red(const QString& ReversedNo, DataSet& Master, DataSet& Lines)
{
    // Master is the red twin. OrderNo is the twin's own number, and ReversedNo is the number of
    // the note being reversed.
    const QString redNo = Master.value(QStringLiteral("OrderNo")).toString();
    // The red twin starts unpaid and names no payment: what it books is its own.
    Db().exec(QStringLiteral("UPDATE %1 SET PayAmount = 0, AdjustAmount = 0, %2 = NULL WHERE OrderNo = ?")
                  .arg(table(), linkColumn()),
              {redNo});
    // Red runs with back false, like a Check of the twin.
    post(NoteOperation::Red, redNo, Master, Lines, ReversedNo);
}

void StockNotePosting::post(NoteOperation Op, const QString& OrderNo, DataSet& Master, DataSet& Lines,
                            const QString& ReversedNo)
{
    const int type = typeOf(Master);
    // Only UnCheck posts backwards. Worked values of direction: direction(1,false)=1,
    // direction(2,false)=-1, direction(1,true)=-1, direction(2,true)=1.
    const bool back = Op == NoteOperation::UnCheck;
    const double amount = Master.value(QStringLiteral("Amount")).toDouble();
    const bool settled = Master.value(QStringLiteral("CollateType")).toInt() == 1;
    // Cost is stamped only when a sales note is audited, never on un-audit or reversal.
    if (m_side == NoteSide::Sales && Op == NoteOperation::Check)
        stampCost(OrderNo);
    // In the one lock order: the orders it draws on, the partner and the
    // account whose balances move, then the stock.
    moveSource(Lines, type, back);
    const bool purchase = m_side == NoteSide::Purchase;
    // The partner is passed only when the note is unsettled or being reversed, and the account
    // only when it is settled; otherwise an empty string is passed. A settled Check therefore
    // locks just the account, an unsettled one just the partner, and a settled Red both.
    m_posting.LockBalances(purchase ? TradeSide::Purchase : TradeSide::Sales,
                           !settled || Op == NoteOperation::Red
                               ? Master.value(purchase ? QStringLiteral("SupplierNo") : QStringLiteral("ClientNo")).toString()
                               : QString(),
                           settled ? Master.value(QStringLiteral("RePayType")).toString() : QString());
    // A purchase received gives its goods their last price, with their cost.
    moveStock(Lines, type, back,
              purchase && type == 1 && !back ? std::optional(Master.value(QStringLiteral("OrderDate")).toDateTime())
                                             : std::nullopt);
    if (settled) {
        if (Op == NoteOperation::Check) {
            // The generated payment also moves the account and PayAmount.
            generatePay(Master, OrderNo, type, false, amount);
        } else if (Op == NoteOperation::UnCheck) {
            // Undoes generatePay in reverse: it deletes the payment's details, then its header,
            // then clears the link. For a type 2 note of 100, generatePay added -100 to PayAmount,
            // and this adds -(-1)*100 = +100.
            const QString pay = Master.value(linkColumn()).toString();
            Db().exec(QStringLiteral("DELETE FROM %1Detail WHERE OrderNo = ?").arg(payTable()), {pay});
            Db().exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = ?").arg(payTable()), {pay});
            m_posting.SetOrderField(table(), OrderNo, linkColumn(), QString());
            moveAccount(Master.value(QStringLiteral("RePayType")).toString(), type, amount, true);
            if (m_side == NoteSide::Purchase)
                m_posting.UpdateJHCheckPayAmount(OrderNo, -direction(type, false) * amount, 0);
            else
                m_posting.UpdateXSCheckPayAmount(OrderNo, -direction(type, false) * amount, 0);
        } else {
            QString ownPay;
            // Finds the payment generated for the original note through ReversedNo.
            m_posting.GetOrderField(table(), linkColumn(), ReversedNo, ownPay);
            if (!ownPay.isEmpty() && m_posting.OrderFlagIsSet(payTable(), QStringLiteral("HasRed"), ownPay)) {
                // The money already went back with the payment's own reversal:
                // a received note owes it again, a returned one nothing.
                if (type == 1)
                    movePartner(Master, type, amount, false);
            } else {
                // Books a reversing payment for the twin. The original's payment then gets HasRed,
                // which later makes UnCheckRefusal refuse that original.
                generatePay(Master, OrderNo, type, true, amount);
                if (!ownPay.isEmpty())
                    Db().exec(QStringLiteral("UPDATE %1 SET HasRed = 1 WHERE OrderNo = ?").arg(payTable()), {ownPay});
            }
        }
    } else {
        // For a type 1 note of 200, Check adds 200 to the open balance and UnCheck subtracts 200.
        movePartner(Master, type, amount, back);
    }
}

// ---- steps -----------------------------------------------------------------------------

void StockNotePosting::checkSource(const DataSet& Master, int Type)
{
    const QString source = Master.value(QStringLiteral("BillOrderNo")).toString();
    // A note without a source order has nothing to check.
    if (source.isEmpty())
        return;
    const bool purchase = m_side == NoteSide::Purchase;
    // The source is an order for type 1 and a return for type 2, on the note's side.
    const QString sourceTable = purchase ? (Type == 1 ? QStringLiteral("JHOrder") : QStringLiteral("JHReOrder"))
                                         : (Type == 1 ? QStringLiteral("XSOrder") : QStringLiteral("XSReOrder"));
    // The source's row lock holds to the end of the audit: two notes of one
    // order never both see the same quantity left.
    DbResult q = Db().select(QStringLiteral("SELECT coalesce(CheckFlag, 0), coalesce(RedFlag, 0), coalesce(HasRed, 0), "
                                            "coalesce(FinishFlag, 0), coalesce(StopFlag, 0) FROM %1 WHERE OrderNo = ? "
                                            "FOR UPDATE")
                                 .arg(sourceTable),
                             {source});
    // Refuses a source that is missing, not audited, reversed or flagged HasRed. The finished and
    // stopped checks follow, in that order.
    if (!q.next() || q.value(0).toInt() != 1 || q.value(1).toInt() == 1 || q.value(2).toInt() == 1)
        throw OrderRefusal{SourceOrderClosedText(!purchase), false};
    if (q.value(3).toInt() == 1)
        throw OrderRefusal{purchase ? tx("该单引用的进货订单已完成!，不能再入库！",
                                         "The purchase order quoted in this bill is completed, and can't re-enter stocks")
                                    : tx("该单引用的销售订单已完成!，不能再入库！",
                                         "The sales order quoted in this bill is completed, and can't out stocks"),
                           false};
    if (q.value(4).toInt() == 1)
        throw OrderRefusal{purchase ? tx("该单引用的进货订单已终止!，不能再入库！",
                                         "The purchase order quoted in this bill is stopped, and can't re-enter stocks")
                                    : tx("该单引用的销售订单已终止!，不能再出库！",
                                         "The sales order quoted in this bill is stopped, and can't out stocks"),
                           false};
}

void StockNotePosting::generatePay(const DataSet& Master, const QString& OrderNo, int Type, bool red, double Amount)
{
    const bool purchase = m_side == NoteSide::Purchase;
    QString memo;
    if (purchase) {
        // For purchases, the memo text depends on type and on whether the payment is a reversal.
        // Only the Chinese kind differs between a red and a plain return.
        const QString kind = Type == 1 ? QStringLiteral("进货收货") : red ? QStringLiteral("进货退回")
                                                                         : QStringLiteral("进货进货退回");
        const QString kindEn = Type == 1 ? QStringLiteral("Purchase receiving") : QStringLiteral("Purchase return");
        memo = tx(QStringLiteral("由%1进货入库单《%2》%3的<结款>方式生成")
                      .arg(red ? QStringLiteral("冲红") : QString(), OrderNo, kind),
                  QStringLiteral("The bill is generated from the Paid  of %1Purchase Bill(%2) '%3'")
                      .arg(red ? QStringLiteral("invalided ") : QString(), kindEn, OrderNo));
    } else {
        const QString kind = Type == 1 ? QStringLiteral("销售出货") : QStringLiteral("销售退回");
        const QString kindEn = Type == 1 ? QStringLiteral("Sales deliver") : QStringLiteral("Sales return");
        memo = tx(QStringLiteral("由%1销售出库单《%2》%3的<结款>方式生成")
                      .arg(red ? QStringLiteral("冲红") : QString(), OrderNo, kind),
                  QStringLiteral("The bill is generated from the Gathering  of %1Sales Bill(%2) '%3'")
                      .arg(red ? QStringLiteral("invalided ") : QString(), kindEn, OrderNo));
    }
    // The sign is Add for type 1 and Subtract for type 2, and it is handed to every insert below.
    const Sign positive = Type == 1 ? Sign::Add : Sign::Subtract;
    // Taken only now that a payment is written.
    const QString pay = OrderPosting::TakeBillNo(payTable());
    if (purchase) {
        m_posting.InsertJHPay(Master, pay, memo, 1, positive);
        m_posting.InsertJHPayDetail(Master, pay, OrderNo, memo, positive);
    } else {
        m_posting.InsertXSReceive(Master, pay, memo, 1, positive);
        m_posting.InsertXSReceiveDetail(Master, pay, OrderNo, Type == 1 ? QString() : memo, positive);
    }
    // Recording the payment number lets UnCheck delete the payment and lets Red find it.
    m_posting.SetOrderField(table(), OrderNo, linkColumn(), pay);
    moveAccount(Master.value(QStringLiteral("RePayType")).toString(), Type, Amount, false);
    // PayAmount grows by direction*Amount. UnCheckRefusal later expects exactly this value for a
    // settled note.
    if (purchase)
        m_posting.UpdateJHCheckPayAmount(OrderNo, direction(Type, false) * Amount, 0);
    else
        m_posting.UpdateXSCheckPayAmount(OrderNo, direction(Type, false) * Amount, 0);
}

void StockNotePosting::moveStock(DataSet& Lines, int Type, bool back, const std::optional<QDateTime>& LastBuyDate)
{
    // Received purchases and returned sales come in.
    const bool in = (m_side == NoteSide::Purchase) == (Type == 1);
    // in is true for purchase type 1 and sales type 2. The flag is 0 when in differs from back.
    // Examples: a purchase receipt's Check passes 0 and its UnCheck 1, and a sales delivery's
    // Check passes 1. A last-buy date arrives only for a received purchase being audited.
    m_posting.UpdateStock(Lines, in != back ? 0 : 1, m_side == NoteSide::Purchase, LastBuyDate);
}

void StockNotePosting::moveSource(DataSet& Lines, int Type, bool back)
{
    const bool purchase = m_side == NoteSide::Purchase;
    // Encodes side and type: purchase order 0, purchase return 1, sales order 2, sales return 3.
    // For example, sales type 2 gives 2+1 = 3.
    const int jx = (purchase ? 0 : 2) + (Type == 1 ? 0 : 1);
    const TradeSide side = purchase ? TradeSide::Purchase : TradeSide::Sales;
    // Return quantities are updated before the order-finish update for sales returns, but after it
    // for purchase returns.
    if (Type == 2 && !purchase)
        m_posting.UpdateReturnQtyFromReturn(side, Lines, back ? Sign::Subtract : Sign::Add);
    // The second argument is 1 when undoing and 0 otherwise.
    m_posting.UpdateOrderFinish(Lines, back ? 1 : 0, jx, 1);
    if (Type == 2 && purchase)
        m_posting.UpdateReturnQtyFromReturn(side, Lines, back ? Sign::Subtract : Sign::Add);
}

void StockNotePosting::moveAccount(const QString& Account, int Type, double Amount, bool back)
{
    // Paying a supplier takes money out; a client's money comes in.
    const double v = direction(Type, back) * Amount * (m_side == NoteSide::Purchase ? -1.0 : 1.0);
    // Examples: a purchase type 1 of 100 on Check gives 1*100*-1 = -100, so 100 is subtracted from
    // the account. A sales type 1 gives +100, so 100 is added. UnCheck flips both.
    m_posting.UpdateAccountAmount(Account, signOf(v), std::abs(v));
}

void StockNotePosting::movePartner(const DataSet& Master, int Type, double Amount, bool back)
{
    // Unlike moveAccount, there is no side flip here: both sides add to the partner's open balance
    // for type 1.
    const double v = direction(Type, back) * Amount;
    if (m_side == NoteSide::Purchase)
        m_posting.UpdateSupplierAmount(Master.value(QStringLiteral("SupplierNo")).toString(), BalanceKind::Open,
                                       std::abs(v), signOf(v));
    else
        m_posting.UpdateClientAmount(Master.value(QStringLiteral("ClientNo")).toString(), BalanceKind::Open,
                                     std::abs(v), signOf(v));
}

void StockNotePosting::stampCost(const QString& OrderNo)
{
    // Gross profit reads the cost at delivery, not the one of the copy.
    Db().exec(QStringLiteral("UPDATE CKXSCheckDetail d SET CKPrice = coalesce(g.CostPrice, 0), "
                             "CKAmount = round(coalesce(g.CostPrice, 0) * coalesce(d.Quantity, 0), 4) "
                             "FROM JBGoods g WHERE g.GoodsNo = d.GoodsNo AND d.OrderNo = ?"),
              {OrderNo});
    // The header carries the sum of its lines, and 0 when there are none.
    Db().exec(QStringLiteral("UPDATE CKXSCheck SET CKAmount = (SELECT coalesce(sum(CKAmount), 0) FROM CKXSCheckDetail "
                             "WHERE OrderNo = ?) WHERE OrderNo = ?"),
              {OrderNo, OrderNo});
}

// ---- refusals ------------------------------------------------------------------------------

QString StockNotePosting::generatedByRefusal(const QString& OrderNo)
{
    // A retail day-end's note stands for till days the day-end took over;
    // undone alone, they would never be posted again.
    if (m_side == NoteSide::Sales
        && Db().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM QTDayEndNote WHERE OrderNo = ?)"), {OrderNo})
               .toBool())
        return tx("该单由零售日结生成，不能单独反审核或冲红！",
                  "This bill was generated by the POS daily balance; it cannot be anti-audited or invalidated alone!");
    // Otherwise the shared generated-note check decides.
    return m_posting.GeneratedRefusal(table(), OrderNo);
}

// A reversal is refused only for generated notes. Payments do not block it, because post() handles
// them.
QString StockNotePosting::RedRefusal(const QString& OrderNo) { return generatedByRefusal(OrderNo); }

QString StockNotePosting::UnCheckRefusal(const QString& OrderNo)
{
    // Generated notes are refused first, before the note row is read.
    if (QString why = generatedByRefusal(OrderNo); !why.isEmpty())
        return why;
    DbResult q = Db().select(QStringLiteral("SELECT coalesce(CheckFlag, 0), coalesce(CollateType, 0), InOutTypeNo, "
                                            "coalesce(Amount, 0), coalesce(PayAmount, 0), coalesce(AdjustAmount, 0), %1 "
                                            "FROM %2 WHERE OrderNo = ?")
                                 .arg(linkColumn(), table()),
                             {OrderNo});
    // A missing row also yields no refusal here.
    if (!q.next() || q.value(0).toInt() != 1)
        return {}; // the frame's not-audited refusal
    const QString paid = m_side == NoteSide::Purchase
                             ? tx("该单已结款，不能反审核。", "The Bill has paid, unable to anti-audit!")
                             : tx("该单已结款，不能反审核。", "The Bill has received payment , unable to anti-audit!");
    const double pay = q.value(4).toDouble(), adjust = q.value(5).toDouble();
    // An unsettled note may be undone only while nothing has been paid or adjusted on it.
    if (q.value(1).toInt() != 1)
        return pay != 0 || adjust != 0 ? paid : QString();
    // Settled: only the note's own payment may stand against it.
    const double booked = direction(q.value(2).toInt(), false) * q.value(3).toDouble();
    // A settled note may carry only its own payment. For type 2 and Amount 100, booked is -100, so
    // a PayAmount of -100 passes and -99.99 refuses.
    if (std::abs(pay - booked) > 0.00005 || adjust != 0)
        return paid;
    // The generated payment is read under its row lock, so it cannot change before the un-audit
    // deletes it.
    DbResult own = Db().select(QStringLiteral("SELECT coalesce(CheckFlag, 0), coalesce(HasRed, 0), coalesce(RedFlag, 0) "
                                              "FROM %1 WHERE OrderNo = ? FOR UPDATE")
                                   .arg(payTable()),
                               {q.value(6).toString()});
    // Refuses a payment that is missing, not audited, reversed or flagged HasRed.
    if (!own.next() || own.value(0).toInt() != 1 || own.value(1).toInt() == 1 || own.value(2).toInt() == 1)
        return m_side == NoteSide::Purchase
                   ? tx("该单生成的付款单已冲红，不能反审核！",
                        "The payment generated by this bill has been invalided, unable to anti-audit!")
                   : tx("该单生成的收款单已冲红，不能反审核！",
                        "The receipt generated by this bill has been invalided, unable to anti-audit!");
    // An empty answer lets the un-audit go ahead.
    return {};
}
