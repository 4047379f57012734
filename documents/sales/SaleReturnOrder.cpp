#include "documents/sales/SaleReturnOrder.h"
#include "core/BusinessHelpers.h"
#include "core/DataSetUtils.h"
#include "core/PubUtils.h"
#include "core/WindowCatalogue.h"
#include "documents/engine/LineArithmetic.h"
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

HV_WINDOW(TfrmSaleReturnOrder, "frmSaleReturnOrder", WindowOpenMode::MdiChild, "frmSaleReturnOrder", "NXSReOrder");

TfrmSaleReturnOrder::TfrmSaleReturnOrder(QWidget* parent)
    : TfrmSaleOrder(parent, QStringLiteral("frmSaleReturnOrder"), SettleDocument::SaleReturn,
                    tx("销售退回单", "Sales Return"), QStringLiteral("XSReOrder"), QStringLiteral("SQLXSReOrderDetail"))
{
    auto* box = new QWidget(pnlMain);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    suidbSaleOrder = Named<QLineEdit>(pnlMain, "suidbSaleOrder");
    suidbSaleOrder->setReadOnly(true);
    bt = Named<QToolButton>(pnlMain, "bt");
    bt->setText(QStringLiteral("…"));
    row->addWidget(suidbSaleOrder, 1);
    row->addWidget(bt);
    DataLink::bind(suidbSaleOrder, *dtsMain, QStringLiteral("ReturnOrderNo"));
    headLayout()->addWidget(new QLabel(tx("订单号", "Order No"), pnlMain), nextHeadRow(), 0);
    headLayout()->addWidget(box, nextHeadRow(), 1);
    connect(bt, &QToolButton::clicked, this, [this] { Guarded([this] { btClick(); }); });
}

void TfrmSaleReturnOrder::bQueryExecute()
{
    TfrmSelectReSOrder picker(this);
    FindWith(picker);
}

QStringList TfrmSaleReturnOrder::ValidationTexts() const
{
    return {tx("开单日期不能为空！", "Billing date can not be empty!"),
            tx("客户不能为空！ ", "The client can not be empty!"),
            tx("清货或或货款结清时请选择仓库！", "Please choose the Warehouse when you receive payment or Stock-out!"),
            tx("单据明细不能为空！ ", "Bill list can not be empty! "),
            tx("预收时,请选输入预付金额！ ", "Please input the Advance gathering When you advance the gathering! "),
            tx("货款结清或预收时,请选择结算帐户！ ",
               "Please choose the Gathering account when you advance the gathering or receive the money!")};
}

QStringList TfrmSaleReturnOrder::RedDetailProgressFields() const { return {"OutStoreQty"}; }

void TfrmSaleReturnOrder::PostCheck(const QString& OrderNo, const QDateTime& CheckDate)
{
    // Under the order's row lock, which its deliveries and other returns take too.
    const QString why = Settlement().ReturnCheckRefusal(OrderNo, dtsMain->value(QStringLiteral("ReturnOrderNo")).toString());
    if (!why.isEmpty())
        throw Refusal{why, false};
    TfrmSaleOrder::PostCheck(OrderNo, CheckDate);
}

// ---- choosing the order ------------------------------------------------------------------

void TfrmSaleReturnOrder::btClick()
{
    if (editMode() != 1 || !bSave->isEnabled()) {
        ShowErrorMsg(tx("单据不是新增单据，不能选单号", "The bill is not in editor state! You can't choose order"));
        return;
    }
    const QString client = dtsMain->value(QStringLiteral("ClientNo")).toString();
    const QString store = dtsMain->value(QStringLiteral("StoreNo")).toString();
    QString where = client.isEmpty() ? QStringLiteral(" 1=1 ") : QStringLiteral(" a.ClientNo=%1 ").arg(QuotedStr(client));
    if (!store.isEmpty())
        where += QStringLiteral(" And a.StoreNo=%1 ").arg(QuotedStr(store));
    where += QStringLiteral(" And coalesce(a.StopFlag,0)=0 And a.CheckFlag=1 And coalesce(a.RedFlag,0)<>1 "
                            "and coalesce(a.HasRed,0)<>1 ");
    TfrmSelectSOrder picker(this);
    picker.strWhereStr = where;
    picker.strExplainWhere.clear();
    picker.exec();
    if (!picker.strOrderNo.isEmpty())
        FillFromOrder(picker.strOrderNo);
}

void TfrmSaleReturnOrder::FillFromOrder(const QString& OrderNo)
{
    static const QStringList lineHandlers{"GoodsCode", "GoodsName", "OrigPrice", "Price",     "UnitPrice",
                                          "UnitQuantity", "Unit",  "Discount",  "TaxRate",   "TaxAmount",
                                          "Quantity",  "SaleAmount", "Amount"};
    static const QStringList headHandlers{"ClientName", "StoreName", "DepartmentName", "EmployeeName"};
    DetachedChanges quietHead(*dtsMain, headHandlers);
    DetachedChanges quietLines(*dtsDetail, lineHandlers);
    ControlsDisabled off(*dtsDetail);
    ClearDataSet(*dtsDetail);
    intSeria = 0;
    fillFrom(OrderNo);
    AddBlankRows(*dtsDetail, 20);
}

void TfrmSaleReturnOrder::fillFrom(const QString& OrderNo)
{
    QString sql;
    GetDataSQL(QStringLiteral("SQLXSOrder"), sql);
    DataSet order;
    order.open(sql + QStringLiteral(" Where a.OrderNo=%1").arg(QuotedStr(OrderNo)));
    // An order deleted meanwhile copies nothing.
    if (order.isEmpty())
        return;
    dtsMain->edit();
    for (const char* f : {"ClientNo", "ClientName", "StoreNo", "StoreName", "DepartmentNo", "DepartmentName", "EmployeeNo",
                          "EmployeeName", "Discount", "TaxRate"})
        if (dtsMain->findField(QString::fromLatin1(f)))
            dtsMain->setValue(QString::fromLatin1(f), order.value(QString::fromLatin1(f)));
    dtsMain->setValue(QStringLiteral("ReturnOrderNo"), OrderNo);
    dtsMain->setValue(QStringLiteral("Memo"),
                      tx("由销售订单《", "Generated from sales order《") + OrderNo + tx("》生成", "》"));

    GetDataSQL(QStringLiteral("SQLXSOderDetail"), sql);
    DataSet lines;
    lines.open(sql + QStringLiteral(" Where a.OrderNo=%1 And coalesce(a.OutStoreQty,0)<>0 Order By a.SerialNo")
                         .arg(QuotedStr(OrderNo)));
    int filled = 0;
    for (lines.first(); !lines.eof(); lines.next()) {
        // What was delivered and is not yet returned.
        const double qty = RoundHalfAway(lines.value("OutStoreQty").toDouble() - lines.value("ReturnQty").toDouble(), 4);
        if (qty <= 0)
            continue;
        dtsDetail->append();
        for (const char* f : {"GoodsNo", "GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit", "SmallUnit", "BigUnit",
                              "BigUnitQty", "SmallUnitQty", "ProduceArea", "ProduceName", "OrigPrice", "Price",
                              "DisCount", "TaxRate", "Unit", "UnitRate", "UnitPrice"})
            if (dtsDetail->findField(QString::fromLatin1(f)))
                dtsDetail->setValue(QString::fromLatin1(f), lines.value(QString::fromLatin1(f)));
        const double rate = lines.value("UnitRate").isNull() ? 1 : lines.value("UnitRate").toDouble();
        const double unitQty = RoundHalfAway(qty * rate, 4);
        const double net = RoundHalfAway(qty * lines.value("Price").toDouble(), 4);
        const double tax = RoundHalfAway(net * lines.value("TaxRate").toDouble() / 100, 4);
        const double cost = GetGoodsPrice(QString(), lines.value("GoodsNo").toString(), 1);
        dtsDetail->setValue("Quantity", qty);
        dtsDetail->setValue("UnitQuantity", unitQty);
        dtsDetail->setValue("MixUnit", NumberText(unitQty) + lines.value("Unit").toString());
        dtsDetail->setValue("SaleAmount", net);
        dtsDetail->setValue("TaxAmount", tax);
        dtsDetail->setValue("Amount", net + tax);
        dtsDetail->setValue("CKPrice", cost);
        dtsDetail->setValue("CKAmount", RoundHalfAway(qty * cost, 4));
        dtsDetail->setValue("RelateOrderNo", OrderNo);
        dtsDetail->setValue("OrderSerialNo", lines.value("SerialNo"));
        dtsDetail->setValue("SerialNo", lines.value("SerialNo"));
        dtsDetail->post();
        intSeria = std::max(intSeria, lines.value("SerialNo").toInt());
        ++filled;
    }
    if (filled == 0)
        ShowInfoMsg(tx("该销售订单商品未出库！", "The goods under  this purchase order has not delivered in warehouse!"));
}
