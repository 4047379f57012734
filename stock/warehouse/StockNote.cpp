/*
 * Implements the purchase or sales stock note that the delivery and receipt windows share. The
 * constructor lays out the partner, warehouse, department and salesman lookups, a two-item type
 * box, a read-only source order number with its picker button, the settlement account, the collate
 * tick and the memo. The type box is not data-bound: afterOpen maps a stored InOutTypeNo of 1 or 2
 * to index 0 or 1, SaveOrder writes index+1 back, and add or edit unlocks the box. btClick checks
 * that the note is new and typed, builds a filter, and opens the order or return-order picker.
 * CopyFromSource then replaces the header and all lines from the chosen document and leaves 20
 * blank lines however it ends.
 */
#include "stock/warehouse/StockNote.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/DataSetUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/LineArithmetic.h"
#include "core/documents/OrderBillRules.h"
#include "core/documents/RootSelectOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "platform/db/Quote.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {
// Runs its function when it goes out of scope, including on the early return taken when the source
// query finds nothing.
struct Finally {
    std::function<void()> fn;
    ~Finally() { fn(); }
};
const QString kInOutType = QStringLiteral("InOutTypeNo");
// The master-name columns whose change handlers run lookups.
const QStringList kMasterNames = {"SupplierName", "ClientName", "StoreName", "DepartmentName", "EmployeeName",
                                  "RePayName"};
} // namespace

TfrmStockNote::TfrmStockNote(QWidget* parent, const QString& name, const Side& s)
    : TfrmRootStockOrder(parent, name), m_side(s.side)
{
    // Purchase uses lookup tag 1 with the supplier controls, and sales uses tag 2 with the client
    // controls; the partner comes first in the header.
    const bool purchase = s.side == NoteSide::Purchase;
    suidbPartnerName = AddHeaderLookup(purchase ? 1 : 2, purchase ? "suidbSupplierName" : "suidbClientName",
                                       purchase ? "btSelectSupplier" : "btSelectClient",
                                       tx(s.partnerLabelZh, s.partnerLabelEn));
    suidbStoreName = AddHeaderLookup(3, "suidbStoreName", "btSelectStore", tx("仓库", "Store"));
    // The department and salesman edits are not kept as members; only their data links use them.
    AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));

    suiCmbInStoreType = Named<QComboBox>(pnlMain, "suiCmbInStoreType");
    // Index 0 is the first type and index 1 the second; they are stored as InOutTypeNo 1 and 2.
    suiCmbInStoreType->addItems({tx(s.type1Zh, s.type1En), tx(s.type2Zh, s.type2En)});
    suiCmbInStoreType->setCurrentIndex(-1);
    suiCmbInStoreType->setEnabled(false);
    Header().add(tx(s.typeLabelZh, s.typeLabelEn), suiCmbInStoreType);
    suidbBillOrderNo = Named<QLineEdit>(pnlMain, "suidbBillOrderNo");
    // Read-only because BillOrderNo is set only by CopyFromSource, from the picked order.
    suidbBillOrderNo->setReadOnly(true);
    DataLink::bind(suidbBillOrderNo, *dtsMain, QStringLiteral("BillOrderNo"));
    btSelectOrder = Named<QToolButton>(pnlMain, "btSelectOrder");
    btSelectOrder->setText(QStringLiteral("..."));
    connect(btSelectOrder, &QToolButton::clicked, this, [this] { Guarded([this] { btClick(); }); });
    auto* source = new QHBoxLayout;
    source->setContentsMargins(0, 0, 0, 0);
    source->addWidget(suidbBillOrderNo, 1);
    source->addWidget(btSelectOrder);
    Header().add(tx("订 单 号", "Order No"), source);

    // The account is chosen once "结款" is ticked: the two side by side.
    suidbRePayType = AddHeaderLookup(4, "suidbRePayType", "btSelectRePay", tx("结算帐户", s.accountLabelEn));
    chkCollateMoney = Named<QCheckBox>(pnlMain, "chkCollateMoney", tx("结款", purchase ? "Paid" : "Gathering"));
    Header().addBare(chkCollateMoney);
    AddMemo();
    suidbRePayType->setEnabled(false);
    if (auto* b = findChild<QToolButton*>(QStringLiteral("btSelectRePay")))
        b->setEnabled(false);

    dtsMain->afterOpen = [this](DataSet&) { dtsMainAfterOpen(); };
}

void TfrmStockNote::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    // An empty master leaves the tick and the type box as they were.
    if (dtsMain->isEmpty())
        return;
    {
        const QSignalBlocker quiet(chkCollateMoney);
        // CollateType 1 ticks the box, and any other value or null clears it; the blocker keeps
        // this change from reaching the tick's handlers.
        chkCollateMoney->setChecked(dtsMain->value(QStringLiteral("CollateType")).toInt() == 1);
    }
    const QVariant type = dtsMain->value(kInOutType);
    // A null type leaves the box as it is and also skips ShowMasterExtras, so a subclass's extras
    // keep their earlier values.
    if (type.isNull())
        return;
    const int t = type.toInt();
    // A stored 1 gives index 0, 2 gives index 1, and any other number blanks the box.
    suiCmbInStoreType->setCurrentIndex(t == 1 ? 0 : t == 2 ? 1 : -1);
    ShowMasterExtras();
}

void TfrmStockNote::bAddExecute()
{
    TfrmRootStockOrder::bAddExecute();
    {
        const QSignalBlocker quiet(chkCollateMoney);
        // Unticked with signals blocked, so a new note starts unsettled without running the tick's
        // handlers.
        chkCollateMoney->setChecked(false);
    }
    // The type box keeps the type it showed: a run of notes of one type
    // needs it chosen once.
    suiCmbInStoreType->setEnabled(true);
}

void TfrmStockNote::bEditExecute()
{
    TfrmRootStockOrder::bEditExecute();
    suiCmbInStoreType->setEnabled(true);
}

void TfrmStockNote::SetsuiToolar(int intType)
{
    TfrmRootStockOrder::SetsuiToolar(intType);
    // Browsing (cancel, save, audit, un-audit) locks the type.
    if (intType == 3)
        suiCmbInStoreType->setEnabled(false);
}

void TfrmStockNote::SaveOrder(QString& ErrMsg)
{
    if (dtsMain->active() && suiCmbInStoreType->currentIndex() >= 0) {
        dtsMain->edit();
        // Index 0 is saved as 1 and index 1 as 2; a blank box keeps the stored type.
        dtsMain->setValue(kInOutType, suiCmbInStoreType->currentIndex() + 1);
    }
    TfrmRootStockOrder::SaveOrder(ErrMsg);
}

QWidget* TfrmStockNote::ControlOf(const QString& Field)
{
    // The type is chosen in its box, which the save writes into the header.
    if (Field.compare(kInOutType, Qt::CaseInsensitive) == 0)
        return suiCmbInStoreType;
    return TfrmRootStockOrder::ControlOf(Field);
}

// ---- the source --------------------------------------------------------------------

void TfrmStockNote::btClick()
{
    const bool purchase = m_side == NoteSide::Purchase;
    // Picking a source is allowed only in edit mode 1 (a new note) with save enabled.
    if (editMode() != 1 || !bSave->isEnabled())
        return ShowErrorMsg(tx("单据不是新增单据，不能选单号", "The bill is not in editor state! You can't choose order!"));
    if (suiCmbInStoreType->currentIndex() < 0) {
        // The refusal for a missing type comes from the posting helper for this note's side.
        OrderPosting p = Posting();
        ShowErrorMsg(StockNotePosting(m_side, p).typeMissingText());
        suiCmbInStoreType->setFocus();
        return;
    }
    // The warehouse condition replaces the partner's.
    QString where = QStringLiteral(" 1=1 ");
    const QString partner = dtsMain->value(QString::fromLatin1(purchase ? "SupplierNo" : "ClientNo")).toString();
    const QString store = dtsMain->value("StoreNo").toString();
    // For example, supplier S1 with store W1 gives a.StoreNo='W1', S1 alone gives
    // a.SupplierNo='S1', and neither gives 1=1. Every case then adds the conditions for audited,
    // unfinished, unstopped and unreversed documents.
    if (!partner.isEmpty())
        where = QStringLiteral(" a.%1=%2 ").arg(QString::fromLatin1(purchase ? "SupplierNo" : "ClientNo"), QuotedStr(partner));
    if (!store.isEmpty())
        where = QStringLiteral(" a.StoreNo=%1 ").arg(QuotedStr(store));
    where += QStringLiteral(" And coalesce(a.FinishFlag,0)=0 And coalesce(a.StopFlag,0)=0 And CheckFlag=1 And "
                            "coalesce(a.RedFlag,0)<>1 and coalesce(a.HasRed,0)<>1 ");
    // Index 0 opens this side's order picker, and index 1 opens its return-order picker.
    const bool order = suiCmbInStoreType->currentIndex() == 0;
    const QString key = purchase ? (order ? "frmSelectBOrder" : "frmSelectReBOrder")
                                 : (order ? "frmSelectSOrder" : "frmSelectReSOrder");
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(key, this));
    auto* picker = qobject_cast<TfrmRootSelectOrder*>(w.get());
    if (!picker)
        return;
    picker->strWhereStr = where;
    picker->strExplainWhere.clear();
    picker->exec();
    // The number is taken before the picker is destroyed; an empty one means cancel and leaves the
    // note untouched.
    const QString number = std::exchange(picker->strOrderNo, QString());
    w.reset();
    if (!number.isEmpty())
        CopyFromSource(number);
}

void TfrmStockNote::CopyFromSource(const QString& Number)
{
    const bool purchase = m_side == NoteSide::Purchase;
    // Index 1 copies from the return-order tables, and any other index from the order tables.
    const bool fromOrder = suiCmbInStoreType->currentIndex() != 1;
    QStringList handled;
    for (const QString& f : kMasterNames)
        if (dtsMain->findField(f))
            handled << f;
    // Detaches the name columns that have lookup handlers, and every line column, while the copy
    // writes them, so lookups and line arithmetic do not rerun on copied values.
    DetachedChanges masterOff(*dtsMain, handled);
    DetachedChanges linesOff(*dtsDetail, dtsDetail->fieldNames());
    ControlsDisabled off(*dtsDetail);
    // However the copy ends, the lines are padded again.
    Finally pad{[this] { AddBlankRows(*dtsDetail, 20); }};
    // Removes every line, blank padding included, and restarts numbering so the copied lines are
    // numbered 1, 2 and so on.
    while (!dtsDetail->isEmpty()) {
        dtsDetail->first();
        dtsDetail->remove();
    }
    intSeria = 0;
    const QString source = purchase ? (fromOrder ? "JHOrder" : "JHReOrder") : (fromOrder ? "XSOrder" : "XSReOrder");
    const QString partner = purchase ? QStringLiteral("SupplierNo") : QStringLiteral("ClientNo");
    const QString partnerName = purchase ? QStringLiteral("SupplierName") : QStringLiteral("ClientName");
    // Fetches one row with the source's partner, warehouse, department and salesman, taking their
    // names from left joins; the order number is passed as a parameter.
    DbResult m = Db().select(
        QStringLiteral("SELECT a.%1, t.%2, a.StoreNo, s.StoreName, a.DepartmentNo, d.DepartmentName, a.EmployeeNo, "
                       "e.EmployeeName FROM %3 a LEFT JOIN %4 t ON t.%1 = a.%1 LEFT JOIN JBStore s ON s.StoreNo = "
                       "a.StoreNo LEFT JOIN JBDepartMent d ON d.DepartmentNo = a.DepartmentNo LEFT JOIN JBEmployee e "
                       "ON e.EmployeeNo = a.EmployeeNo WHERE a.OrderNo = ?")
            .arg(partner, partnerName, source, QString::fromLatin1(purchase ? "JBSupplier" : "JBClient")),
        {Number});
    // An unknown number leaves the header unchanged, and the lines hold only the padding.
    if (!m.next())
        return;
    dtsMain->edit();
    const QStringList header = {partner, partnerName, "StoreNo", "StoreName", "DepartmentNo", "DepartmentName",
                                "EmployeeNo", "EmployeeName"};
    // Values go by position, so query column i fills header[i] and both lists must keep the same
    // order.
    for (int i = 0; i < header.size(); ++i)
        if (dtsMain->findField(header[i]))
            dtsMain->setValue(header[i], m.value(i));
    dtsMain->setValue(QStringLiteral("BillOrderNo"), Number);
    QString memo;
    if (purchase)
        memo = fromOrder ? tx("由进货订单《%1》生成", "The bill is generated from the  Purchase Order '%1'")
                         : tx("由进货退回单《%1》生成", "The bill is generated from Purchase Return Order '%1'");
    else
        memo = fromOrder ? tx("由销售订单《%1》生成", "The bill is generated from the  Sales Order '%1'")
                         : tx("由销售退回单《%1》生成", "The bill is generated from the  Sales Return Order '%1'");
    // The %1 in the memo becomes the source number.
    dtsMain->setValue(QStringLiteral("Memo"), memo.arg(Number));
    copyLines(Number, fromOrder);
    // Runs after the partner has been written, so a subclass's extras show the copied partner.
    ShowMasterExtras();
}

void TfrmStockNote::copyLines(const QString& Number, bool fromOrder)
{
    const bool purchase = m_side == NoteSide::Purchase;
    const QString table = purchase ? (fromOrder ? "JHOrderDetail" : "JHReOrderDetail")
                                   : (fromOrder ? "XSOrderDetail" : "XSReOrderDetail");
    // Purchase notes subtract InStoreQty and sales notes OutStoreQty, so only the part not yet
    // received or delivered is copied. Lines with nothing left are skipped. For example, Quantity
    // -10 with OutStoreQty -4 leaves 10 - 4 = 6.
    const QString done = purchase ? QStringLiteral("InStoreQty") : QStringLiteral("OutStoreQty");
    DbResult q = Db().select(
        QStringLiteral("SELECT a.GoodsNo, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, g.SmallUnit, "
                       "g.BigUnit, g.BigUnitQty, g.SmallUnitQty, g.ProduceArea, g.ProduceName, a.OrigPrice, a.Price, "
                       "a.DisCount, a.TaxRate, a.Unit, a.UnitRate, a.UnitPrice, "
                       "abs(a.Quantity) - abs(coalesce(a.%1, 0)), a.SerialNo FROM %2 a LEFT JOIN JBGoods g ON "
                       "g.GoodsNo = a.GoodsNo WHERE a.OrderNo = ? AND abs(a.Quantity) - abs(coalesce(a.%1, 0)) > 0 "
                       "ORDER BY a.SerialNo")
            .arg(done, table),
        {Number});
    // These names match the first 19 query columns by position; column 19 is the remaining
    // quantity and column 20 the source SerialNo.
    const QStringList copied = {"GoodsNo", "GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit", "SmallUnit",
                                "BigUnit", "BigUnitQty", "SmallUnitQty", "ProduceArea", "ProduceName", "OrigPrice",
                                "Price", "DisCount", "TaxRate", "Unit", "UnitRate", "UnitPrice"};
    const QString net = purchase ? QStringLiteral("BuyAmount") : QStringLiteral("SaleAmount");
    while (q.next()) {
        dtsDetail->append();
        for (int i = 0; i < copied.size(); ++i)
            if (dtsDetail->findField(copied[i]))
                dtsDetail->setValue(copied[i], q.value(i));
        // Reads by position: column 13 is Price, 15 is TaxRate and 19 is the remaining quantity.
        const double qty = q.value(19).toDouble();
        const double price = q.value(13).toDouble();
        // For example, price 2.5 and quantity 6 give an amount of 15; a tax rate of 13 gives tax
        // 1.95 and an Amount of 16.95.
        const double amount = RoundHalfAway(price * qty, 4);
        const double tax = RoundHalfAway(q.value(15).toDouble() * amount / 100.0, 4);
        // An order's price is the receipt's cost; otherwise the goods' cost now.
        const double cost = purchase && fromOrder
                                ? price
                                : GetGoodsPrice(QString(), q.value(0).toString(), 1);
        // SerialNo counts from 1 in copy order; the source's own number goes into OrderSerialNo.
        dtsDetail->setValue(QStringLiteral("SerialNo"), ++intSeria);
        SetDrawnQuantity(*dtsDetail, qty);
        dtsDetail->setValue(net, amount);
        dtsDetail->setValue(QStringLiteral("TaxAmount"), tax);
        dtsDetail->setValue(QStringLiteral("Amount"), amount + tax);
        // The cost price keeps 6 decimals and the amounts 4. CKAmount uses the unrounded cost:
        // cost 1.2345678 with quantity 6 gives 7.4074.
        dtsDetail->setValue(QStringLiteral("CKPrice"), RoundHalfAway(cost, 6));
        dtsDetail->setValue(QStringLiteral("CKAmount"), RoundHalfAway(cost * qty, 4));
        // RelatedOrderNo and OrderSerialNo tie each line back to its source line.
        dtsDetail->setValue(QStringLiteral("RelatedOrderNo"), Number);
        dtsDetail->setValue(QStringLiteral("OrderSerialNo"), q.value(20).toInt());
        // Each line is posted before the next one is appended.
        dtsDetail->post();
    }
}
