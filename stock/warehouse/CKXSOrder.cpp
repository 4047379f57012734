/*
 * Builds the sales delivery note on TfrmStockNote with the client side, its two types and the
 * gathering account label. It adds three header labels for the client's debt, credit days and
 * credit amount. The labels are refilled from GetClientCredit whenever a client is chosen and
 * whenever ShowMasterExtras runs, which TfrmStockNote calls after opening a typed note and after
 * copying from a source order.
 */
#include "stock/warehouse/CKXSOrder.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Text.h"
#include "stock/warehouse/WarehouseKinds.h"
#include <QLabel>

HV_WINDOW(TfrmCKXSOrder, "frmCKXSOrder", WindowOpenMode::MdiChild, "frmCKXSOrder", "NCKSaleORder");
HV_WINDOW(TfrmSelectCKXSOrder, "frmSelectCKXSOrder", WindowOpenMode::Inner, "", "");

TfrmCKXSOrder::TfrmCKXSOrder(QWidget* parent)
    : TfrmStockNote(parent, QStringLiteral("frmCKXSOrder"),
                    {NoteSide::Sales, "客户", "Client", "出库类型", "Sales Type", "销售出货", "Sales deliver",
                     "销售退回", "Sales return", "Gathering account"})
{
    // The footer sums Quantity, the net SaleAmount, TaxAmount and Amount, which are the columns
    // copyLines fills from a source order.
    Declare(SalesNoteDocument(), {"销售出库单", "Sales Bill", QStringLiteral("frmSelectCKXSOrder"),
             {QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("SaleAmount"),
              QStringLiteral("TaxAmount"), QStringLiteral("Amount")}});
    // Ends the current header row so the three labels start on a row of their own.
    Header().endRow();
    auto label = [&](const char* name, const QString& caption) {
        auto* value = Named<QLabel>(pnlMain, name);
        Header().add(caption, value);
        return value;
    };
    lblClientDebt = label("lblClientDebt", tx("客户欠款：", "Client Debt:"));
    lblCreditDays = label("lblCreditDays", tx("信用天数：", "Credit Days:"));
    lblCreditAmount = label("lblCreditAmount", tx("信用额度：", "Credit Amount:"));
}

void TfrmCKXSOrder::SelectOrderClient()
{
    TfrmStockNote::SelectOrderClient();
    // Reads ClientNo after the base selection has written it into the master.
    showCredit(dtsMain->value(QStringLiteral("ClientNo")).toString());
}

void TfrmCKXSOrder::ShowMasterExtras() { showCredit(dtsMain->value(QStringLiteral("ClientNo")).toString()); }

void TfrmCKXSOrder::showCredit(const QString& ClientNo)
{
    QLabel* labels[] = {lblClientDebt, lblCreditDays, lblCreditAmount};
    // Kinds 0, 1 and 2 match debt, credit days and credit amount, in label order; each number is
    // shown in QString::number's default format.
    for (int kind = 0; kind < 3; ++kind)
        labels[kind]->setText(QString::number(GetClientCredit(ClientNo, kind)));
}

TfrmSelectCKXSOrder::TfrmSelectCKXSOrder(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCKXSOrder"))
{
    SetPicker(tx("选择销售出库单", "选择销售出库单"), QStringLiteral("SQLSelectCKXS"), true);
    SetEnglishLogName(QStringLiteral("Choose Sales Bill"));
    ShowOrderKinds(QStringLiteral("OrderKind"));
}
