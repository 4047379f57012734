#include "documents/purchase/BuyReturnOrder.h"
#include "core/DataSetUtils.h"
#include "core/PubUtils.h"
#include "core/WindowCatalogue.h"
#include "documents/engine/OrderBillRules.h"
#include "documents/engine/SelectOrders.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Quote.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

HV_WINDOW(TfrmBuyReturnOrder, "frmBuyReturnOrder", WindowOpenMode::MdiChild, "frmBuyReturnOrder", "NJHReORder");

TfrmBuyReturnOrder::TfrmBuyReturnOrder(QWidget* parent)
    : TfrmBuyOrder(parent, QStringLiteral("frmBuyReturnOrder"), SettleDocument::BuyReturn,
                   tx("进货退回单", "Purchase Return"), QStringLiteral("JHReOrder"), QStringLiteral("SQLJHReORderDetail"))
{

    auto* box = new QWidget(pnlMain);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    suidbBuyOrder = Named<QLineEdit>(pnlMain, "suidbBuyOrder");
    suidbBuyOrder->setReadOnly(true);
    bt = Named<QToolButton>(pnlMain, "bt");
    bt->setText(QStringLiteral("…"));
    row->addWidget(suidbBuyOrder, 1);
    row->addWidget(bt);
    DataLink::bind(suidbBuyOrder, *dtsMain, QStringLiteral("ReturnOrderNo"));
    headLayout()->addWidget(new QLabel(tx("订单号", "Order No"), pnlMain), nextHeadRow(), 0);
    headLayout()->addWidget(box, nextHeadRow(), 1);
    connect(bt, &QToolButton::clicked, this, [this] { Guarded([this] { btClick(); }); });
}

void TfrmBuyReturnOrder::AmountFieldChange(Field& field) { TfrmRootOrderBill::AmountFieldChange(field); }

void TfrmBuyReturnOrder::bQueryExecute()
{
    TfrmSelectReBOrder picker(this);
    FindWith(picker);
}

QStringList TfrmBuyReturnOrder::ValidationTexts() const
{
    return {tx("开单日期不能为空！", "Billing date can not be empty!"),
            tx("供应商不能为空！ ", "The supplier can not be empty!"),
            tx("清货或或货款结清时请选择仓库！", "Please choose the Warehouse when you pay for the money or Stock-in!"),
            tx("单据明细不能为空！ ", "Bill list can not be empty! "),
            tx("预付时,请选输入预付金额！ ", "Please input the advance payment When you advance the payment!"),
            tx("货款结清或预付时,请选择结算帐户！ ",
               "Please choose the payment account when you advance the payment or pay for the money! ")};
}

QStringList TfrmBuyReturnOrder::RedDetailProgressFields() const { return {"InStoreQty"}; }

void TfrmBuyReturnOrder::PostCheck(const QString& OrderNo, const QDateTime& CheckDate)
{
    // Under the order's row lock, which its receipts and other returns take too.
    const QString why = Settlement().ReturnCheckRefusal(OrderNo, dtsMain->value(QStringLiteral("ReturnOrderNo")).toString());
    if (!why.isEmpty())
        throw Refusal{why, false};
    TfrmBuyOrder::PostCheck(OrderNo, CheckDate);
}

// ---- choosing the order ------------------------------------------------------------------

void TfrmBuyReturnOrder::btClick()
{
    if (editMode() != 1 || !bSave->isEnabled()) {
        ShowErrorMsg(tx("单据不是新增单据，不能选单号", "The bill is not in editor state! You can't choose order"));
        return;
    }
    const QString supplier = dtsMain->value(QStringLiteral("SupplierNo")).toString();
    const QString store = dtsMain->value(QStringLiteral("StoreNo")).toString();
    QString where = supplier.isEmpty() ? QStringLiteral(" 1=1 ") : QStringLiteral(" a.SupplierNo=%1 ").arg(QuotedStr(supplier));
    if (!store.isEmpty())
        where += QStringLiteral(" And a.StoreNo=%1 ").arg(QuotedStr(store));
    where += QStringLiteral(" And coalesce(a.StopFlag,0)=0 And a.CheckFlag=1 And coalesce(a.RedFlag,0)<>1 "
                            "and coalesce(a.HasRed,0)<>1 ");
    TfrmSelectBOrder picker(this);
    picker.strWhereStr = where;
    picker.strExplainWhere.clear();
    picker.exec();
    if (!picker.strOrderNo.isEmpty())
        FillFromOrder(picker.strOrderNo);
}

void TfrmBuyReturnOrder::FillFromOrder(const QString& OrderNo)
{
    static const QStringList lineHandlers{"GoodsCode", "GoodsName", "OrigPrice", "Price",     "UnitPrice",
                                          "UnitQuantity", "Unit",  "Discount",  "TaxRate",   "TaxAmount",
                                          "Quantity",  "BuyAmount", "Amount"};
    static const QStringList headHandlers{"SupplierName", "StoreName", "DepartmentName", "EmployeeName"};
    DetachedChanges quietHead(*dtsMain, headHandlers);
    DetachedChanges quietLines(*dtsDetail, lineHandlers);
    ControlsDisabled off(*dtsDetail);
    ClearDataSet(*dtsDetail);
    intSeria = 0;

    QString sql;
    GetDataSQL(QStringLiteral("SQLJHOrder"), sql);
    DataSet order;
    order.open(sql + QStringLiteral(" Where a.OrderNo=%1").arg(QuotedStr(OrderNo)));
    if (!order.isEmpty()) {
        dtsMain->edit();
        for (const char* f : {"SupplierNo", "SupplierName", "StoreNo", "StoreName", "DepartmentNo", "DepartmentName",
                              "EmployeeNo", "EmployeeName", "Discount", "TaxRate"})
            if (dtsMain->findField(QString::fromLatin1(f)))
                dtsMain->setValue(QString::fromLatin1(f), order.value(QString::fromLatin1(f)));
        dtsMain->setValue(QStringLiteral("ReturnOrderNo"), OrderNo);
        dtsMain->setValue(QStringLiteral("Memo"), tx("由进货订单《", "Generated from purchase order《") + OrderNo
                                                       + tx("》生成", "》"));
    }

    GetDataSQL(QStringLiteral("SQLJHOrderDetail"), sql);
    DataSet lines;
    lines.open(sql + QStringLiteral(" Where a.OrderNo=%1 And coalesce(a.InStoreQty,0)<>0 Order By a.SerialNo")
                         .arg(QuotedStr(OrderNo)));
    int filled = 0;
    for (lines.first(); !lines.eof(); lines.next()) {
        // What was received and is not yet returned.
        const double qty = RoundHalfAway(lines.value("InStoreQty").toDouble() - lines.value("ReturnQty").toDouble(), 4);
        if (qty <= 0)
            continue;
        dtsDetail->append();
        for (const char* f : {"GoodsNo", "GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit", "SmallUnit", "BigUnit",
                              "BigUnitQty", "SmallUnitQty", "ProduceArea", "ProduceName", "OrigPrice", "Price",
                              "DisCount", "TaxRate", "Unit", "UnitRate", "UnitPrice"})
            if (dtsDetail->findField(QString::fromLatin1(f)))
                dtsDetail->setValue(QString::fromLatin1(f), lines.value(QString::fromLatin1(f)));
        const double rate = lines.value("UnitRate").isNull() ? 1 : lines.value("UnitRate").toDouble();
        const double unitQty = qty * rate;
        const double net = RoundHalfAway(qty * lines.value("Price").toDouble(), 4);
        const double tax = RoundHalfAway(net * lines.value("TaxRate").toDouble() / 100, 4);
        dtsDetail->setValue("Quantity", qty);
        dtsDetail->setValue("UnitQuantity", unitQty);
        dtsDetail->setValue("MixUnit", NumberText(unitQty) + lines.value("Unit").toString());
        dtsDetail->setValue("BuyAmount", net);
        dtsDetail->setValue("TaxAmount", tax);
        dtsDetail->setValue("Amount", net + tax);
        dtsDetail->setValue("RelateOrderNo", OrderNo);
        dtsDetail->setValue("OrderSerialNo", lines.value("SerialNo"));
        dtsDetail->setValue("SerialNo", lines.value("SerialNo"));
        dtsDetail->post();
        intSeria = std::max(intSeria, lines.value("SerialNo").toInt());
        ++filled;
    }
    if (filled == 0)
        ShowInfoMsg(tx("该进货订单商品未入库！", "The goods under  this purchase order has not receipted in warehouse!"));
    dtsDetail->first();
}
