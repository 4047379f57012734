#include "documents/sales/SaleOrder.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "documents/sales/SalesAudit.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/FormKit.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

HV_WINDOW(TfrmSaleOrder, "frmSaleOrder", WindowOpenMode::MdiChild, "frmSaleOrder", "NXSOrder");

TfrmSaleOrder::TfrmSaleOrder(QWidget* parent)
    : TfrmSaleOrder(parent, QStringLiteral("frmSaleOrder"), SettleDocument::SaleOrder, tx("销售订单", "Sales Order"),
                    SaleOrderDocument())
{
    auto* credit = new QWidget(pnlMain);
    auto* row = new QHBoxLayout(credit);
    row->setContentsMargins(0, 0, 0, 0);
    auto label = [&](const char* caption, const char* en, const char* name) {
        row->addWidget(new QLabel(tx(caption, en), credit));
        auto* l = Named<QLabel>(credit, name, QStringLiteral("0"));
        row->addWidget(l);
        return l;
    };
    lblNeedRecive = label("客户欠款：", "Owed:", "lblNeedRecive");
    lblMaxAmount = label("信用额度：", "Credit limit:", "lblMaxAmount");
    lblMaxDay = label("信用天数：", "Credit days:", "lblMaxDay");
    row->addStretch();
    headLayout()->addWidget(credit, takeHeadRow(), 0, 1, 6);
    dtsMain->afterOpen = [this](DataSet&) {
        mainAfterOpen();
        ShowClientCredit();
    };
}

TfrmSaleOrder::TfrmSaleOrder(QWidget* parent, const QString& name, SettleDocument kind, const QString& caption,
                             const DocumentDeclaration& document)
    : TfrmTradeOrder(parent, name, kind, caption, document), suidbClientName(partnerEdit())
{
}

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
    TfrmTradeOrder::SelectOrderClient();
    ShowClientCredit();
}

// ---- audit ---------------------------------------------------------------------------------

void TfrmSaleOrder::CheckOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg)
{
    m_belowCostLine = 0;
    TfrmTradeOrder::CheckOrder(Main, Detail, ErrMsg);
    if (m_belowCostLine != 0) {
        ErrMsg = QStringLiteral("不允许单价低于成本销售");
        dtsDetail->locate(QStringLiteral("SerialNo"), m_belowCostLine);
    }
    ShowClientCredit();
}

void TfrmSaleOrder::PostCheck(const QString& OrderNo, const QDateTime& CheckDate)
{
    try {
        TfrmTradeOrder::PostCheck(OrderNo, CheckDate);
    } catch (const OrderRefusal& r) {
        // The line refused is shown once the window has its copy again.
        if (r.row >= 0) {
            dtsDetail->setRecNo(r.row);
            m_belowCostLine = dtsDetail->value(QStringLiteral("SerialNo")).toInt();
        }
        throw;
    }
}
