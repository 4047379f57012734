/*
 * The sales order window builds on the trade order form and takes the partner edit as its client
 * field. The order alone adds a row showing the client's debt, credit limit and credit days. That
 * row is refreshed each time the header dataset opens and each time a client is picked. The return
 * goes through the protected constructor, which builds no credit row, so its labels stay null and
 * ShowClientCredit does nothing there.
 */
#include "documents/sales/SaleOrder.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "documents/sales/SalesKinds.h"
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
    // Built only by this public constructor. label() adds a caption and a value label named for
    // lookup that starts at "0", and returns the value label.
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
    // The row spans six columns of the head grid, on the next free row that takeHeadRow hands out.
    headLayout()->addWidget(credit, takeHeadRow(), 0, 1, 6);
    // Replaces afterOpen: the base's mainAfterOpen runs first, then the credit labels are
    // refreshed from the header just read.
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

// ---- credit --------------------------------------------------------------------------------

void TfrmSaleOrder::ShowClientCredit()
{
    // Null in the sales return, whose constructor builds no credit row.
    if (!lblNeedRecive)
        return;
    // With no open header or an empty client number, every label shows 0 and GetClientCredit is
    // not called.
    const QString client = dtsMain->active() ? dtsMain->value(QStringLiteral("ClientNo")).toString() : QString();
    // The second member is the kind passed to GetClientCredit: 0 for the debt, 1 for the credit
    // days, 2 for the credit limit. The 'g' format with 15 digits prints 1200.5 as 1200.5 and 3 as
    // 3.
    const std::pair<QLabel*, int> labels[] = {{lblNeedRecive, 0}, {lblMaxDay, 1}, {lblMaxAmount, 2}};
    for (const auto& [label, kind] : labels)
        label->setText(QString::number(client.isEmpty() ? 0 : GetClientCredit(client, kind), 'g', 15));
}

void TfrmSaleOrder::SelectOrderClient()
{
    // The base picks the client first, so the labels then show the new client.
    TfrmTradeOrder::SelectOrderClient();
    ShowClientCredit();
}
