/*
 * The window for purchase and sales orders and their returns. One Side table, chosen by the
 * document kind, supplies the column, widget, stored-SQL and caption names for the header built in
 * the constructor, the picker and the copying of an order into a return. The constructor declares
 * the document, keys master and lines on OrderNo and builds the header. It then hooks
 * mainAfterOpen, so the settlement type's change handler is bound again on each opening of the
 * master. A return's button opens the order picker, limited to audited orders that are neither
 * stopped nor reversed. FillFromOrder then replaces the lines with what was moved and not yet
 * returned.
 */
#include "core/documents/TradeOrder.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/DataSetUtils.h"
#include "core/data/PubUtils.h"
#include "core/documents/LineArithmetic.h"
#include "core/documents/OrderBillRules.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/RootSelectOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Quote.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

// The words and columns of one side; names are fixed here, never taken from data.
struct TfrmTradeOrder::Side {
    // The master column of the partner's key: the return picker filters on it, and FillFromOrder
    // copies it from the order.
    const char* partnerNo;
    const char* partnerName;
    const char* partnerEdit;
    const char* partnerButton;
    // The lookup tag the partner's edit and button carry: 1 on the purchase side, 2 on the sales
    // side.
    int partnerTag;
    const char* partnerZh;
    const char* partnerEn;
    const char* deliveryZh;
    const char* deliveryEn;
    const char* preZh;
    const char* preEn;
    // The English caption of the first settlement box; its Chinese caption is the same on both
    // sides.
    const char* storeBoxEn;
    const char* payBoxZh;
    const char* payBoxEn;
    const char* amount;       // the lines' amount without tax
    const char* progress;     // what of an order line a warehouse note moved
    // Keys GetDataSQL turns into the order's header and lines queries; fillFrom appends its own
    // Where on OrderNo.
    const char* orderSql;
    const char* orderLinesSql;
    const char* sourceEdit;   // a return's order number
    const char* filledZh;     // a return's memo: + number + "》生成"
    const char* filledEn;
    const char* nothingZh;    // no line of the order has moved
    const char* nothingEn;
    bool costLines;           // lines carry their cost (CKPrice, CKAmount)
    int fillRows;             // a filled return is padded to this many rows (0: not padded)
};

// Orders and returns of one side share a table: sales() picks the sales table for a sales order or
// return, and the purchase table for anything else.
const TfrmTradeOrder::Side& TfrmTradeOrder::side() const
{
    static const Side purchase{"SupplierNo",
                               "SupplierName",
                               "suidbSupplierName",
                               "btSelectSupplier",
                               1,
                               "供应商",
                               "Supplier",
                               "收货日期",
                               "Receipt Date",
                               "预付金额",
                               "Advance",
                               "Goods received",
                               "预付",
                               "Advance",
                               "BuyAmount",
                               "InStoreQty",
                               "SQLJHOrder",
                               "SQLJHOrderDetail",
                               "suidbBuyOrder",
                               "由进货订单《",
                               "Generated from purchase order《",
                               "该进货订单商品未入库！",
                               "The goods under  this purchase order has not receipted in warehouse!",
                               false,
                               0};
    static const Side sale{"ClientNo",
                           "ClientName",
                           "suidbClientName",
                           "btClient",
                           2,
                           "客  户",
                           "Client",
                           "发货日期",
                           "Delivery Date",
                           "预收金额",
                           "Advance Received",
                           "Goods delivered",
                           "预收",
                           "Advance received",
                           "SaleAmount",
                           "OutStoreQty",
                           "SQLXSOrder",
                           "SQLXSOderDetail",
                           "suidbSaleOrder",
                           "由销售订单《",
                           "Generated from sales order《",
                           "该销售订单商品未出库！",
                           "The goods under  this purchase order has not delivered in warehouse!",
                           true,
                           20};
    return sales() ? sale : purchase;
}

TfrmTradeOrder::TfrmTradeOrder(QWidget* parent, const QString& name, SettleDocument kind, const QString& caption,
                               const DocumentDeclaration& document)
    : TfrmRootOrderBill(parent, name), m_kind(kind)
{
    setWindowTitle(caption);
    lblTitle->setText(caption);
    DeclareDocument(document);
    // Master and lines are both keyed by OrderNo, set after the declaration so these keys are the
    // ones that hold.
    strMTableID = strDTableID = QStringLiteral("OrderNo");
    // The fourth name follows the side: BuyAmount for purchases, SaleAmount for sales.
    slstFieldNames = QStringList{"GoodsCode", "Quantity", QString::fromLatin1(side().amount), "TaxAmount", "Amount"};
    buildHeader();
    // Runs on every opening of the master, not only the first.
    dtsMain->afterOpen = [this](DataSet&) { mainAfterOpen(); };
}

bool TfrmTradeOrder::sales() const { return m_kind == SettleDocument::SaleOrder || m_kind == SettleDocument::SaleReturn; }
bool TfrmTradeOrder::isReturn() const
{
    return m_kind == SettleDocument::BuyReturn || m_kind == SettleDocument::SaleReturn;
}

QGridLayout* TfrmTradeOrder::headLayout() const { return qobject_cast<QGridLayout*>(pnlMain->layout()); }

// Lays out three label/control pairs to a row starting at m_row. After partner, store and delivery
// date fill an order's first row, department begins the next row at column 0. A return has no
// delivery date, so its department is on the first row.
void TfrmTradeOrder::buildHeader()
{
    const Side& s = side();
    const bool order = !isReturn();
    QGridLayout* head = headLayout();
    int col = 0;
    auto place = [&](QLabel* label, QWidget* control) {
        // Six columns hold three pairs; the seventh column wraps to column 0 of the next row.
        if (col == 6) {
            col = 0;
            ++m_row;
        }
        head->addWidget(label, m_row, col++);
        head->addWidget(control, m_row, col++);
    };
    // An edit with its button beside it.
    auto withButton = [&](const char* name, const char* button, QToolButton** made = nullptr) {
        auto* box = new QWidget(pnlMain);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto* edit = Named<QLineEdit>(pnlMain, name);
        auto* b = Named<QToolButton>(pnlMain, button);
        b->setText(QStringLiteral("…"));
        row->addWidget(edit, 1);
        row->addWidget(b);
        if (made)
            *made = b;
        return std::pair{box, edit};
    };
    // A master lookup: the edit and its button carry the lookup's tag.
    auto lookup = [&](const char* name, const char* button, int tag, const QString& field, const QString& caption,
                      const char* labelName = "") {
        QToolButton* b = nullptr;
        auto [box, edit] = withButton(name, button, &b);
        edit->setProperty("tag", tag);
        b->setProperty("tag", tag);
        DataLink::bind(edit, *dtsMain, field);
        place(Named<QLabel>(pnlMain, labelName, caption), box);
        return edit;
    };
    m_partner = lookup(s.partnerEdit, s.partnerButton, s.partnerTag, QString::fromLatin1(s.partnerName),
                       tx(s.partnerZh, s.partnerEn));
    suidbStoreName = lookup("suidbStoreName", "btSelectStore", 3, "StoreName",
                            order ? tx("订货仓库", "Store") : tx("仓  库", "Store"));
    // Only orders have a delivery date, which pushes the later lookups one place along.
    if (order) {
        // Blank while the order has no delivery date.
        dbDeliveryDate = Named<DateBox>(pnlMain, "dbDeliveryDate");
        DataLink::bind(dbDeliveryDate, *dtsMain, QStringLiteral("DeliveryDate"));
        place(new QLabel(tx(s.deliveryZh, s.deliveryEn), pnlMain), dbDeliveryDate);
    }
    suidbDepartmentName = lookup("suidbDepartmentName", "btSelectDepartment", 5, "DepartmentName", tx("部门", "Department"));
    suidbEmployeeName = lookup("suidbEmployeeName", "btSelectEmployee", 6, "EmployeeName", tx("业务员", "Salesman"));
    suidbPreAmount = Named<QLineEdit>(pnlMain, "suidbPreAmount");
    DataLink::bind(suidbPreAmount, *dtsMain, QStringLiteral("PreAmount"));
    place(Named<QLabel>(pnlMain, "lblPreAmount", tx(s.preZh, s.preEn)), suidbPreAmount);
    suidbRePayType =
        lookup("suidbRePayType", "btSelectRePay", 4, "RePayName", tx("结算帐户", "Account"), "lblRePayType");

    // Starts a fresh row whether or not the last row was full.
    ++m_row;
    grbSelectType = Named<QGroupBox>(pnlMain, "grbSelectType", tx("结算方式", "Settlement"));
    auto* boxes = new QHBoxLayout(grbSelectType);
    chkSelectStore = Named<QCheckBox>(grbSelectType, "chkSelectStore", tx("清货", s.storeBoxEn));
    chkSelectPay = Named<QCheckBox>(grbSelectType, "chkSelectPay", tx(s.payBoxZh, s.payBoxEn));
    chkSelectPayNStore = Named<QCheckBox>(grbSelectType, "chkSelectPayNStore", tx("货款结清", "Goods and money"));
    for (QCheckBox* c : {chkSelectStore, chkSelectPay, chkSelectPayNStore})
        boxes->addWidget(c);
    // The settlement boxes span columns 0–1, the memo's label sits in column 2 and the memo spans
    // columns 3–5.
    head->addWidget(grbSelectType, m_row, 0, 1, 2);
    suidbMemo = Named<QPlainTextEdit>(pnlMain, "suidbMemo");
    suidbMemo->setMaximumHeight(48);
    DataLink::bind(suidbMemo, *dtsMain, QStringLiteral("Memo"));
    head->addWidget(new QLabel(tx("备注", "Memo"), pnlMain), m_row, 2);
    head->addWidget(suidbMemo, m_row, 3, 1, 3);
    ++m_row;
    // Orders end here. A return adds a read-only row bound to ReturnOrderNo, which only its
    // button's fill writes.
    if (order)
        return;
    auto [box, edit] = withButton(s.sourceEdit, "bt", &bt);
    suidbSourceOrder = edit;
    suidbSourceOrder->setReadOnly(true);
    DataLink::bind(suidbSourceOrder, *dtsMain, QStringLiteral("ReturnOrderNo"));
    head->addWidget(new QLabel(tx("订单号", "Order No"), pnlMain), m_row, 0);
    head->addWidget(box, m_row, 1);
    ++m_row;
    connect(bt, &QToolButton::clicked, this, [this] { GuardedAction([this] { btClick(); }); });
}

// The base's after-open work runs first. Without a SettleTypeFlag column the settlement handler is
// left unbound.
void TfrmTradeOrder::mainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    Field* type = dtsMain->findField(QStringLiteral("SettleTypeFlag"));
    if (!type)
        return;
    type->setOnChange([this](Field& f) { SettleTypeChange(f); });
    // Runs once at once, so what the controls show matches the type just loaded, before any
    // change.
    SettleTypeChange(*type);
}

// ---- find --------------------------------------------------------------------------------

namespace {
// Maps each kind to its picker window. A kind outside the four leaves name null and gives a null
// picker.
std::unique_ptr<TfrmRootSelectOrder> picker(SettleDocument kind, QWidget* parent)
{
    const char* name = nullptr;
    switch (kind) {
    case SettleDocument::BuyOrder: name = "frmSelectBOrder"; break;
    case SettleDocument::BuyReturn: name = "frmSelectReBOrder"; break;
    case SettleDocument::SaleOrder: name = "frmSelectSOrder"; break;
    case SettleDocument::SaleReturn: name = "frmSelectReSOrder"; break;
    }
    if (!name)
        return nullptr;
    return std::unique_ptr<TfrmRootSelectOrder>(
        qobject_cast<TfrmRootSelectOrder*>(WindowCatalogue::createRequired(QString::fromLatin1(name), parent)));
}
} // namespace

// The base's query step runs first; the picker then lists only documents of this kind that are not
// stopped.
void TfrmTradeOrder::bQueryExecute()
{
    TfrmRootOrderBill::bQueryExecute();
    auto p = picker(m_kind, this);
    p->strWhereStr = QStringLiteral(" coalesce(a.StopFlag,0)=0 ");
    p->strExplainWhere.clear();
    p->exec();
    // An empty number means the clerk chose nothing, and the shown document stays.
    if (p->strOrderNo.isEmpty())
        return;
    strMTableIDValue = p->strOrderNo;
    RefreshOrder();
}

// ---- a return's order ----------------------------------------------------------------------

void TfrmTradeOrder::btClick()
{
    // Choosing an order is allowed only in edit mode 1 with Save enabled; otherwise it refuses and
    // changes nothing.
    if (editMode() != 1 || !bSave->isEnabled()) {
        ShowErrorMsg(tx("单据不是新增单据，不能选单号", "The bill is not in editor state! You can't choose order"));
        return;
    }
    const QString partnerNo = QString::fromLatin1(side().partnerNo);
    const QString partner = dtsMain->value(partnerNo).toString();
    const QString store = dtsMain->value(QStringLiteral("StoreNo")).toString();
    // Without a partner, " 1=1 " lets the "And" clauses append as they would after a partner
    // filter; with partner S01 and store W1 the filter reads a.SupplierNo (or ClientNo) = S01 And
    // a.StoreNo = W1, then the audit and reversal conditions.
    QString where = partner.isEmpty() ? QStringLiteral(" 1=1 ")
                                      : QStringLiteral(" a.%1=%2 ").arg(partnerNo, QuotedStr(partner));
    if (!store.isEmpty())
        where += QStringLiteral(" And a.StoreNo=%1 ").arg(QuotedStr(store));
    where += QStringLiteral(" And coalesce(a.StopFlag,0)=0 And a.CheckFlag=1 And coalesce(a.RedFlag,0)<>1 "
                            "and coalesce(a.HasRed,0)<>1 ");
    // A return picks from its side's orders, not from other returns.
    auto p = picker(sales() ? SettleDocument::SaleOrder : SettleDocument::BuyOrder, this);
    p->strWhereStr = where;
    p->strExplainWhere.clear();
    p->exec();
    if (!p->strOrderNo.isEmpty())
        FillFromOrder(p->strOrderNo);
}

void TfrmTradeOrder::FillFromOrder(const QString& OrderNo)
{
    const Side& s = side();
    // The line and header columns whose change handlers stay detached while the copy writes them.
    // Copied prices, quantities and amounts are therefore stored as set, not reworked by the line
    // arithmetic.
    const QStringList lineHandlers{"GoodsCode", "GoodsName", "OrigPrice", "Price",    "UnitPrice",
                                   "UnitQuantity", "Unit",  "Discount",  "TaxRate",  "TaxAmount",
                                   "Quantity",  QString::fromLatin1(s.amount), "Amount"};
    const QStringList headHandlers{QString::fromLatin1(s.partnerName), "StoreName", "DepartmentName", "EmployeeName"};
    DetachedChanges quietHead(*dtsMain, headHandlers);
    DetachedChanges quietLines(*dtsDetail, lineHandlers);
    ControlsDisabled off(*dtsDetail);
    // The existing lines are dropped and intSeria restarts at 0, so afterwards it holds the
    // highest copied SerialNo.
    ClearDataSet(*dtsDetail);
    intSeria = 0;
    fillFrom(OrderNo);
    // Only the sales side pads, adding 20 blank rows after the copied ones.
    if (s.fillRows > 0)
        AddBlankRows(*dtsDetail, s.fillRows);
    dtsDetail->first();
}

void TfrmTradeOrder::fillFrom(const QString& OrderNo)
{
    const Side& s = side();
    QString sql;
    GetDataSQL(QString::fromLatin1(s.orderSql), sql);
    DataSet order;
    order.open(sql + QStringLiteral(" Where a.OrderNo=%1").arg(QuotedStr(OrderNo)));
    // An order deleted meanwhile copies nothing (the sales side says nothing either).
    if (order.isEmpty() && s.costLines)
        return;
    // The header is copied only from an order that was found, and only for columns the master has.
    if (!order.isEmpty()) {
        dtsMain->edit();
        for (const char* f : {s.partnerNo, s.partnerName, "StoreNo", "StoreName", "DepartmentNo", "DepartmentName",
                              "EmployeeNo", "EmployeeName", "Discount", "TaxRate"})
            if (dtsMain->findField(QString::fromLatin1(f)))
                dtsMain->setValue(QString::fromLatin1(f), order.value(QString::fromLatin1(f)));
        dtsMain->setValue(QStringLiteral("ReturnOrderNo"), OrderNo);
        // The memo is the side's prefix, the order number, then the closing text, for example
        // 由销售订单《 + SO1 + 》生成.
        dtsMain->setValue(QStringLiteral("Memo"), tx(s.filledZh, s.filledEn) + OrderNo + tx("》生成", "》"));
    }

    const QString progress = QString::fromLatin1(s.progress);
    GetDataSQL(QString::fromLatin1(s.orderLinesSql), sql);
    DataSet lines;
    // Only order lines whose moved quantity (InStoreQty or OutStoreQty) is non-zero are read, in
    // SerialNo order.
    lines.open(sql + QStringLiteral(" Where a.OrderNo=%1 And coalesce(a.%2,0)<>0 Order By a.SerialNo")
                         .arg(QuotedStr(OrderNo), progress));
    int filled = 0;
    for (lines.first(); !lines.eof(); lines.next()) {
        // What was moved and is not yet returned.
        const double qty = RoundHalfAway(lines.value(progress).toDouble() - lines.value("ReturnQty").toDouble(), 4);
        if (qty <= 0)
            continue;
        dtsDetail->append();
        for (const char* f : {"GoodsNo", "GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit", "SmallUnit", "BigUnit",
                              "BigUnitQty", "SmallUnitQty", "ProduceArea", "ProduceName", "OrigPrice", "Price",
                              "DisCount", "TaxRate", "Unit", "UnitRate", "UnitPrice"})
            if (dtsDetail->findField(QString::fromLatin1(f)))
                dtsDetail->setValue(QString::fromLatin1(f), lines.value(QString::fromLatin1(f)));
        // Amounts are worked out again from the returnable quantity: 7 × 12.5 = 87.5 without tax,
        // 13% tax = 11.375, Amount 98.875, each rounded to four decimals.
        const double net = RoundHalfAway(qty * lines.value("Price").toDouble(), 4);
        const double tax = RoundHalfAway(net * lines.value("TaxRate").toDouble() / 100, 4);
        SetDrawnQuantity(*dtsDetail, qty);
        dtsDetail->setValue(QString::fromLatin1(s.amount), net);
        dtsDetail->setValue("TaxAmount", tax);
        dtsDetail->setValue("Amount", net + tax);
        if (s.costLines) {
            // The cost is the goods' price as GetGoodsPrice gives it at copy time, not a cost
            // stored on the order.
            const double cost = GetGoodsPrice(QString(), lines.value("GoodsNo").toString(), 1);
            dtsDetail->setValue("CKPrice", cost);
            dtsDetail->setValue("CKAmount", RoundHalfAway(qty * cost, 4));
        }
        // Each line keeps the order's number and serial number, so the return's line numbers match
        // the order's.
        dtsDetail->setValue("RelateOrderNo", OrderNo);
        dtsDetail->setValue("OrderSerialNo", lines.value("SerialNo"));
        dtsDetail->setValue("SerialNo", lines.value("SerialNo"));
        dtsDetail->post();
        intSeria = std::max(intSeria, lines.value("SerialNo").toInt());
        ++filled;
    }
    // A return whose order had nothing returnable gets a message, but keeps the header already
    // copied from the order.
    if (filled == 0)
        ShowInfoMsg(tx(s.nothingZh, s.nothingEn));
}

// ---- stock progress -----------------------------------------------------------------------

bool TfrmTradeOrder::HasReceivedLines(const QString& OrderNo) { return Settlement().HasReceivedLines(OrderNo); }
