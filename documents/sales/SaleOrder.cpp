#include "documents/sales/SaleOrder.h"
#include "core/PubUtils.h"
#include "core/WindowCatalogue.h"
#include "documents/engine/SelectOrders.h"
#include "platform/dataset/DataSet.h"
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

HV_WINDOW(TfrmSaleOrder, "frmSaleOrder", WindowOpenMode::MdiChild, "frmSaleOrder", "NXSOrder");

TfrmSaleOrder::TfrmSaleOrder(QWidget* parent)
    : TfrmSaleOrder(parent, QStringLiteral("frmSaleOrder"), SettleDocument::SaleOrder, tx("销售订单", "Sales Order"),
                    QStringLiteral("XSOrder"), QStringLiteral("SQLXSOderDetail"))
{
}

TfrmSaleOrder::TfrmSaleOrder(QWidget* parent, const QString& name, SettleDocument kind, const QString& caption,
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
    slstFieldNames = QStringList{"GoodsCode", "Quantity", "SaleAmount", "TaxAmount", "Amount"};
    buildHeader(kind == SettleDocument::SaleOrder);
    dtsMain->afterOpen = [this](DataSet&) { mainAfterOpen(); };
}

QGridLayout* TfrmSaleOrder::headLayout() const { return qobject_cast<QGridLayout*>(pnlMain->layout()); }

void TfrmSaleOrder::buildHeader(bool order)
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
    suidbClientName = lookup("suidbClientName", "btClient", 2, "ClientName", tx("客  户", "Client"));
    suidbStoreName = lookup("suidbStoreName", "btSelectStore", 3, "StoreName",
                            order ? tx("订货仓库", "Store") : tx("仓  库", "Store"));
    if (order) {
        dbDeliveryDate = Named<QDateTimeEdit>(pnlMain, "dbDeliveryDate");
        dbDeliveryDate->setDisplayFormat(ShortDateFormat);
        dbDeliveryDate->setCalendarPopup(true);
        DataLink::bind(dbDeliveryDate, *dtsMain, QStringLiteral("DeliveryDate"));
        place(new QLabel(tx("发货日期", "Delivery Date"), pnlMain), dbDeliveryDate);
    }
    suidbDepartmentName = lookup("suidbDepartmentName", "btSelectDepartment", 5, "DepartmentName", tx("部门", "Department"));
    suidbEmployeeName = lookup("suidbEmployeeName", "btSelectEmployee", 6, "EmployeeName", tx("业务员", "Salesman"));
    suidbPreAmount = Named<QLineEdit>(pnlMain, "suidbPreAmount");
    DataLink::bind(suidbPreAmount, *dtsMain, QStringLiteral("PreAmount"));
    place(Named<QLabel>(pnlMain, "lblPreAmount", tx("预收金额", "Advance Received")), suidbPreAmount);
    suidbRePayType =
        lookup("suidbRePayType", "btSelectRePay", 4, "RePayName", tx("结算帐户", "Account"), "lblRePayType");

    ++m_row;
    grbSelectType = Named<QGroupBox>(pnlMain, "grbSelectType", tx("结算方式", "Settlement"));
    auto* boxes = new QHBoxLayout(grbSelectType);
    chkSelectStore = Named<QCheckBox>(grbSelectType, "chkSelectStore", tx("清货", "Goods delivered"));
    chkSelectPay = Named<QCheckBox>(grbSelectType, "chkSelectPay", tx("预收", "Advance received"));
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
    if (!order)
        return;
    auto* credit = new QWidget(pnlMain);
    auto* row = new QHBoxLayout(credit);
    row->setContentsMargins(0, 0, 0, 0);
    auto label = [&](const char* caption, const char* name, const char* en) {
        row->addWidget(new QLabel(tx(caption, en), credit));
        auto* l = Named<QLabel>(credit, name, QStringLiteral("0"));
        row->addWidget(l);
        return l;
    };
    lblNeedRecive = label("客户欠款：", "lblNeedRecive", "Owed:");
    lblMaxAmount = label("信用额度：", "lblMaxAmount", "Credit limit:");
    lblMaxDay = label("信用天数：", "lblMaxDay", "Credit days:");
    row->addStretch();
    head->addWidget(credit, m_row, 0, 1, 6);
    ++m_row;
}

void TfrmSaleOrder::mainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    ShowClientCredit();
    Field* type = dtsMain->findField(QStringLiteral("SettleTypeFlag"));
    if (!type)
        return;
    type->setOnChange([this](Field& f) { SettleTypeChange(f); });
    SettleTypeChange(*type);
}

// ---- credit --------------------------------------------------------------------------------

void TfrmSaleOrder::ShowClientCredit()
{
    if (!lblNeedRecive)
        return;
    const QString client = dtsMain->active() ? dtsMain->value(QStringLiteral("ClientNo")).toString() : QString();
    const std::pair<QLabel*, int> labels[] = {{lblNeedRecive, 0}, {lblMaxDay, 1}, {lblMaxAmount, 2}};
    for (const auto& [label, kind] : labels)
        label->setText(QString::number(client.isEmpty() ? 0 : GetClientCredit(client, kind), 'g', 15));
}

void TfrmSaleOrder::SelectOrderClient()
{
    TfrmRootOrderBill::SelectOrderClient();
    ShowClientCredit();
}

// ---- lines ---------------------------------------------------------------------------

QString TfrmSaleOrder::LineKeyField() const { return QStringLiteral("GoodsNo"); }

void TfrmSaleOrder::SetOrderTotals()
{
    for (const char* f : {"Amount", "SaleAmount", "TaxAmount", "CKAmount"})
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

QStringList TfrmSaleOrder::ValidationTexts() const
{
    return {tx("开单日期不能为空！", "Billing date can not be empty!"),
            tx("客户不能为空！", "The Client can not be empty!"),
            tx("清货或或货款结清时请选择仓库！", "Please choose the Warehouse when you receive payment or Stock-out!"),
            tx("单据明细不能为空！", "Bill list can not be empty!"),
            tx("预付时,请选输入预收额！", "Please input the Advance gathering When you advance the gathering!"),
            tx("货款结清或预收时,请选择结算帐户！ ",
               "Please choose the Gathering account when you advance the gathering or receive the money! ")};
}

void TfrmSaleOrder::ValidateOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg)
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
        {empty("ClientNo"), suidbClientName},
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

void TfrmSaleOrder::FindWith(TfrmRootSelectOrder& Picker)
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

void TfrmSaleOrder::bQueryExecute()
{
    TfrmSelectSOrder picker(this);
    FindWith(picker);
}

// ---- postings ---------------------------------------------------------------------------

bool TfrmSaleOrder::HasDeliveredLines(const QString& OrderNo) { return Settlement().HasReceivedLines(OrderNo); }

void TfrmSaleOrder::CheckOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg)
{
    m_belowCostLine = 0;
    TfrmRootOrderBill::CheckOrder(Main, Detail, ErrMsg);
    if (m_belowCostLine != 0) {
        ErrMsg = tx("不允许单价低于成本销售", "Sales below cost are not allowed");
        dtsDetail->locate(QStringLiteral("SerialNo"), m_belowCostLine);
    }
    ShowClientCredit();
}

void TfrmSaleOrder::PostCheck(const QString& OrderNo, const QDateTime& CheckDate)
{
    // On the lines as stored, under the row lock: a price changed by another
    // workstation after the window read it is the one judged.
    if (m_kind == SettleDocument::SaleOrder && !Ctx.UnderCostSale) {
        const BelowCostLine line = Posting().FirstBelowCost(*dtsDetail);
        if (line.row >= 0) {
            dtsDetail->setRecNo(line.row);
            m_belowCostLine = dtsDetail->value(QStringLiteral("SerialNo")).toInt();
            throw Refusal{BelowCostText(line.goodsName), false};
        }
    }
    Q_UNUSED(OrderNo);
    Q_UNUSED(CheckDate);
    Settlement().Check(*dtsMain, *dtsDetail);
}

void TfrmSaleOrder::PostUnCheck(const QString&) { Settlement().UnCheck(*dtsMain, *dtsDetail); }

void TfrmSaleOrder::PostRed(const QString& OrderNo, const QString&, DataSet& RedMain, DataSet& RedDetail)
{
    Settlement().Red(OrderNo, RedMain, RedDetail);
}

QString TfrmSaleOrder::UnCheckRefusal(const QString& OrderNo) { return Settlement().UnCheckRefusal(OrderNo); }

QStringList TfrmSaleOrder::RedMasterAmountFields() const
{
    return {"Amount", "PreAmount", "TaxAmount", "SaleAmount", "CKAmount"};
}
QStringList TfrmSaleOrder::RedDetailAmountFields() const
{
    return {"Quantity", "Amount", "TaxAmount", "SaleAmount", "CKAmount"};
}
QStringList TfrmSaleOrder::RedDetailProgressFields() const { return {"OutStoreQty", "ReturnQty"}; }

QStringList TfrmSaleOrder::CopyResetFields() const
{
    // A copy names no generated documents and has no progress.
    return TfrmRootOrderBill::CopyResetFields() + QStringList{"CKXSCheckOrderNO", "XSReceiveOrderNO", "FinishFlag"};
}
