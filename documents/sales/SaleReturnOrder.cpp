/*
 * The sales return window is the sales order form under the return's name, kind, caption and
 * declaration, without the credit row. suidbSaleOrder names the source-order edit it may be filled
 * from.
 */
#include "documents/sales/SaleReturnOrder.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "documents/sales/SalesKinds.h"

HV_WINDOW(TfrmSaleReturnOrder, "frmSaleReturnOrder", WindowOpenMode::MdiChild, "frmSaleReturnOrder", "NXSReOrder");

TfrmSaleReturnOrder::TfrmSaleReturnOrder(QWidget* parent)
    : TfrmSaleOrder(parent, QStringLiteral("frmSaleReturnOrder"), SettleDocument::SaleReturn,
                    tx("销售退回单", "Sales Return"), SaleReturnDocument()),
      suidbSaleOrder(suidbSourceOrder)
{
}
