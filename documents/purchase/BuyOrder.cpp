/*
 * The purchase order window, listed through HV_WINDOW under the form name frmBuyOrder, builds on
 * the trade order with the purchase order's name, kind, caption and declaration. It takes the
 * partner edit as its supplier field and keeps a line's ordered quantity from falling below the
 * quantity already received into store. The protected constructor lets the purchase return reuse
 * this form under its own name, kind, caption and declaration.
 */
#include "documents/purchase/BuyOrder.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "documents/purchase/PurchaseKinds.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Prompt.h"

HV_WINDOW(TfrmBuyOrder, "frmBuyOrder", WindowOpenMode::MdiChild, "frmBuyOrder", "NJHORder");

TfrmBuyOrder::TfrmBuyOrder(QWidget* parent)
    : TfrmBuyOrder(parent, QStringLiteral("frmBuyOrder"), SettleDocument::BuyOrder, tx("进货订单", "Purchase Order"),
                   BuyOrderDocument())
{
}

TfrmBuyOrder::TfrmBuyOrder(QWidget* parent, const QString& name, SettleDocument kind, const QString& caption,
                           const DocumentDeclaration& document)
    : TfrmTradeOrder(parent, name, kind, caption, document), suidbSupplierName(partnerEdit())
{
}

// The root handling runs first, then only a change to Quantity (in any letter case) is checked.
// Example: with InStoreQty 5 and Quantity typed as 3, the user sees the message and Quantity is
// set back to 5.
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
