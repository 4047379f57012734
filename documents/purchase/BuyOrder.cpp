#include "documents/purchase/BuyOrder.h"
#include "core/PubUtils.h"
#include "core/WindowCatalogue.h"
#include "documents/engine/SelectOrders.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Quote.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompt.h"
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

HV_WINDOW(TfrmBuyOrder, "frmBuyOrder", WindowOpenMode::MdiChild, "frmBuyOrder", "NJHORder");

TfrmBuyOrder::TfrmBuyOrder(QWidget* parent)
    : TfrmBuyOrder(parent, QStringLiteral("frmBuyOrder"), SettleDocument::BuyOrder, tx("进货订单", "Purchase Order"),
                   QStringLiteral("JHOrder"), QStringLiteral("SQLJHOrderDetail"))
{
}

TfrmBuyOrder::TfrmBuyOrder(QWidget* parent, const QString& name, SettleDocument kind, const QString& caption,
                           const QString& table, const QString& detailSql)
    : TfrmRootOrderBill(parent, name), m_kind(kind)
{
    setWindowTitle(caption);
    lblTitle->setText(caption);
    strMDataSQL = QStringLiteral("SQL") + table;
    strDDataSQL = detailSql;
    strMTableName = strJBBillName = table;
    strDTableName = table + QStringLiteral("Detail");
    strMTableID = strDTableID = QStringLiteral("OrderNo");
    // Print templates read the header as their second dataset.
    frDBDataSet2 = dtsMain;
    slstFieldNames = QStringList{"GoodsCode", "Quantity", "BuyAmount", "TaxAmount", "Amount"};
    buildHeader(kind == SettleDocument::BuyOrder);
    dtsMain->afterOpen = [this](DataSet&) { mainAfterOpen(); };
}

QGridLayout* TfrmBuyOrder::headLayout() const { return qobject_cast<QGridLayout*>(pnlMain->layout()); }

void TfrmBuyOrder::buildHeader(bool delivery)
{
    QGridLayout* head = headLayout();
    int col = 0;
    auto place = [&](QLabel* label, QWidget* control) {
        if (col == 6) {
            col = 0;
            ++m_row;
        }
        head->addWidget(label, m_row, col++);
        head->addWidget(control, m_row, col++);
    };
    // A master lookup: the edit and its button carry the lookup's tag.
    auto lookup = [&](const char* name, const char* button, int tag, const QString& field, const QString& caption,
                      const char* labelName = "") {
        auto* box = new QWidget(pnlMain);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto* edit = Named<QLineEdit>(pnlMain, name);
        edit->setProperty("tag", tag);
        auto* b = Named<QToolButton>(pnlMain, button);
        b->setText(QStringLiteral("…"));
        b->setProperty("tag", tag);
        row->addWidget(edit, 1);
        row->addWidget(b);
        DataLink::bind(edit, *dtsMain, field);
        place(Named<QLabel>(pnlMain, labelName, caption), box);
        return edit;
    };
    suidbSupplierName = lookup("suidbSupplierName", "btSelectSupplier", 1, "SupplierName", tx("供应商", "Supplier"));
    suidbStoreName = lookup("suidbStoreName", "btSelectStore", 3, "StoreName",
                            delivery ? tx("订货仓库", "Store") : tx("仓  库", "Store"));
    if (delivery) {
        dbDeliveryDate = Named<QDateTimeEdit>(pnlMain, "dbDeliveryDate");
        dbDeliveryDate->setDisplayFormat(ShortDateFormat);
        dbDeliveryDate->setCalendarPopup(true);
        DataLink::bind(dbDeliveryDate, *dtsMain, QStringLiteral("DeliveryDate"));
        place(new QLabel(tx("收货日期", "Receipt Date"), pnlMain), dbDeliveryDate);
    }
    suidbDepartmentName = lookup("suidbDepartmentName", "btSelectDepartment", 5, "DepartmentName", tx("部门", "Department"));
    suidbEmployeeName = lookup("suidbEmployeeName", "btSelectEmployee", 6, "EmployeeName", tx("业务员", "Salesman"));
    suidbPreAmount = Named<QLineEdit>(pnlMain, "suidbPreAmount");
    DataLink::bind(suidbPreAmount, *dtsMain, QStringLiteral("PreAmount"));
    place(Named<QLabel>(pnlMain, "lblPreAmount", tx("预付金额", "Advance")), suidbPreAmount);
    suidbRePayType =
        lookup("suidbRePayType", "btSelectRePay", 4, "RePayName", tx("结算帐户", "Account"), "lblRePayType");

    ++m_row;
    grbSelectType = Named<QGroupBox>(pnlMain, "grbSelectType", tx("结算方式", "Settlement"));
    auto* boxes = new QHBoxLayout(grbSelectType);
    chkSelectStore = Named<QCheckBox>(grbSelectType, "chkSelectStore", tx("清货", "Goods received"));
    chkSelectPay = Named<QCheckBox>(grbSelectType, "chkSelectPay", tx("预付", "Advance"));
    chkSelectPayNStore = Named<QCheckBox>(grbSelectType, "chkSelectPayNStore", tx("货款结清", "Goods and money"));
    for (QCheckBox* c : {chkSelectStore, chkSelectPay, chkSelectPayNStore})
        boxes->addWidget(c);
    head->addWidget(grbSelectType, m_row, 0, 1, 2);
    suidbMemo = Named<QPlainTextEdit>(pnlMain, "suidbMemo");
    suidbMemo->setMaximumHeight(48);
    DataLink::bind(suidbMemo, *dtsMain, QStringLiteral("Memo"));
    head->addWidget(new QLabel(tx("备注", "Memo"), pnlMain), m_row, 2);
    head->addWidget(suidbMemo, m_row, 3, 1, 3);
    ++m_row;
}

void TfrmBuyOrder::mainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    Field* type = dtsMain->findField(QStringLiteral("SettleTypeFlag"));
    if (!type)
        return;
    type->setOnChange([this](Field& f) { SettleTypeChange(f); });
    SettleTypeChange(*type);
}

// ---- lines ---------------------------------------------------------------------------

QString TfrmBuyOrder::LineKeyField() const { return QStringLiteral("GoodsNo"); }

void TfrmBuyOrder::AmountFieldChange(Field& field)
{
    TfrmRootOrderBill::AmountFieldChange(field);
    if (field.name().compare(QLatin1String("Quantity"), Qt::CaseInsensitive) != 0)
        return;
    const double received = dtsDetail->value(QStringLiteral("InStoreQty")).toDouble();
    if (received > dtsDetail->value(QStringLiteral("Quantity")).toDouble()) {
        ShowInfoMsg(tx("订货数量不能小于入库数量!", "The ordered quantity can not be less than the received quantity!"));
        dtsDetail->setValue(QStringLiteral("Quantity"), received);
    }
}

void TfrmBuyOrder::SetOrderTotals()
{
    for (const char* f : {"Amount", "BuyAmount", "TaxAmount"})
        dtsMain->setValue(QString::fromLatin1(f), dtsDetail->sum(QString::fromLatin1(f)));
    // The grid shows no store: every line takes the header's, where stock posts.
    const QVariant store = dtsMain->value(QStringLiteral("StoreNo"));
    for (dtsDetail->first(); !dtsDetail->eof(); dtsDetail->next()) {
        dtsDetail->edit();
        dtsDetail->setValue(QStringLiteral("StoreNo"), store.toString().isEmpty() ? QVariant() : store);
        dtsDetail->post();
    }
}

// ---- validation ------------------------------------------------------------------------

QStringList TfrmBuyOrder::ValidationTexts() const
{
    return {tx("开单日期不能为空！", "Billing date can not be empty!"),
            tx("供应商不能为空！", "The supplier can not be empty!"),
            tx("清货或货款结清时请选择仓库！", "Please choose the Warehouse when you pay for the money or Stock-in!"),
            tx("单据明细不能为空！", "Bill list can not be empty!"),
            tx("预付时,请先输入预付金额！", "Please input the advance payment When you advance the payment!"),
            tx("货款结清或预付时,请选择结算帐户！ ",
               "Please choose the payment account when you advance the payment or pay for the money! ")};
}

void TfrmBuyOrder::ValidateOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg)
{
    const QStringList texts = ValidationTexts();
    const auto empty = [&Main](const char* f) { return Main.value(QString::fromLatin1(f)).toString().trimmed().isEmpty(); };
    const int type = Main.value(QStringLiteral("SettleTypeFlag")).toInt();
    struct Check {
        bool fails;
        QWidget* focus;
    };
    const Check checks[] = {
        {Main.value(QStringLiteral("OrderDate")).isNull(), dbOrderDate},
        {empty("SupplierNo"), suidbSupplierName},
        {(type == 3 || type == 1) && empty("StoreNo"), suidbStoreName},
        {Detail.isEmpty(), nullptr},
        // The edit's text decides: an advance typed as "0" passes.
        {type == 2 && suidbPreAmount->text().trimmed().isEmpty(), suidbRePayType},
        {(type == 3 || type == 2) && empty("RePayType"), suidbRePayType},
    };
    for (int i = 0; i < int(std::size(checks)); ++i) {
        if (!checks[i].fails)
            continue;
        ErrMsg = texts[i];
        ShowErrorMsg(ErrMsg);
        if (checks[i].focus)
            checks[i].focus->setFocus();
        return;
    }
}

// ---- find --------------------------------------------------------------------------------

void TfrmBuyOrder::FindWith(TfrmRootSelectOrder& Picker)
{
    TfrmRootOrderBill::bQueryExecute();
    Picker.strWhereStr = QStringLiteral(" coalesce(a.StopFlag,0)=0 ");
    Picker.strExplainWhere.clear();
    Picker.exec();
    if (Picker.strOrderNo.isEmpty())
        return;
    strMTableIDValue = Picker.strOrderNo;
    RefreshOrder();
}

void TfrmBuyOrder::bQueryExecute()
{
    TfrmSelectBOrder picker(this);
    FindWith(picker);
}

// ---- postings ---------------------------------------------------------------------------

bool TfrmBuyOrder::HasReceivedLines(const QString& OrderNo) { return Settlement().HasReceivedLines(OrderNo); }

void TfrmBuyOrder::PostCheck(const QString&, const QDateTime&) { Settlement().Check(*dtsMain, *dtsDetail); }

void TfrmBuyOrder::PostUnCheck(const QString&) { Settlement().UnCheck(*dtsMain, *dtsDetail); }

void TfrmBuyOrder::PostRed(const QString& OrderNo, const QString&, DataSet& RedMain, DataSet& RedDetail)
{
    Settlement().Red(OrderNo, RedMain, RedDetail);
}

QString TfrmBuyOrder::UnCheckRefusal(const QString& OrderNo) { return Settlement().UnCheckRefusal(OrderNo); }

QStringList TfrmBuyOrder::RedMasterAmountFields() const { return {"Amount", "PreAmount", "TaxAmount", "BuyAmount"}; }
QStringList TfrmBuyOrder::RedDetailAmountFields() const { return {"Quantity", "Amount", "TaxAmount", "BuyAmount"}; }
QStringList TfrmBuyOrder::RedDetailProgressFields() const { return {"InStoreQty", "ReturnQty"}; }

QStringList TfrmBuyOrder::CopyResetFields() const
{
    // A copy names no generated documents and has no progress.
    return TfrmRootOrderBill::CopyResetFields() + QStringList{"CKJHCheckOrderNO", "JHPayOrderNO", "FinishFlag"};
}
