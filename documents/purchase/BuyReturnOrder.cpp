/*
 * The purchase return window reuses the purchase order's form under the return's name, kind,
 * caption and declaration. It names the source-order edit as the order it was filled from.
 */
#include "documents/purchase/BuyReturnOrder.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "documents/purchase/PurchaseKinds.h"

HV_WINDOW(TfrmBuyReturnOrder, "frmBuyReturnOrder", WindowOpenMode::MdiChild, "frmBuyReturnOrder", "NJHReORder");

TfrmBuyReturnOrder::TfrmBuyReturnOrder(QWidget* parent)
    : TfrmBuyOrder(parent, QStringLiteral("frmBuyReturnOrder"), SettleDocument::BuyReturn,
                   tx("进货退回单", "Purchase Return"), BuyReturnDocument()),
      suidbBuyOrder(suidbSourceOrder)
{
}

// Calls the root handler directly and passes over TfrmBuyOrder's override, so a returned quantity
// is never measured against what was received.
void TfrmBuyReturnOrder::AmountFieldChange(Field& field) { TfrmRootOrderBill::AmountFieldChange(field); }
