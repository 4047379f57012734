/*
 * Declares sales orders and returns as settled documents and hands both to HV_DOCUMENT_AUDIT. The
 * order's post is wrapped so that a check refuses a sale below cost before the settlement runs.
 * The return keeps SettledDocument's post unchanged. Each declaration is built once, on its first
 * call.
 */
#include "documents/sales/SalesAudit.h"
#include "core/documents/OrderSettlement.h"
#include "core/documents/RootOrderBill.h"

const DocumentDeclaration& SaleOrderDocument()
{
    // The immediately invoked lambda lets the static be built from a declaration whose post is
    // replaced after SettledDocument returns. The original post is captured by value as settle.
    static const DocumentDeclaration d = [] {
        DocumentDeclaration order = SettledDocument(SettleDocument::SaleOrder, QStringLiteral("XSOrder"),
                                                    QStringLiteral("frmSaleOrder"), QStringLiteral("SQLXSOderDetail"));
        // On the lines as stored, under the row lock: a price changed by
        // another workstation after the window read it is the one judged.
        order.post = [settle = order.post](StockOperation Operation, const QString& Module, const QString& OrderNo,
                                           DataSet& Main, DataSet& Lines) {
            // Only the Check operation is judged, and only when
            // TfrmRootOrderBill::BelowCostRefused says below-cost sales are refused. Every other
            // call goes straight to settle.
            if (Operation == StockOperation::Check && TfrmRootOrderBill::BelowCostRefused()) {
                // A negative row means no line of Lines was found below cost; otherwise row is
                // that line's index and goodsName names its goods.
                const BelowCostLine line = OrderPosting(Module, Main).FirstBelowCost(Lines);
                if (line.row >= 0)
                    throw BelowCostRefusal{{TfrmRootOrderBill::BelowCostText(line.goodsName), false, true}, line.row};
            }
            // Reached only when nothing was thrown, so a refused check never calls the settlement.
            settle(Operation, Module, OrderNo, Main, Lines);
        };
        return order;
    }();
    return d;
}

const DocumentDeclaration& SaleReturnDocument()
{
    static const DocumentDeclaration d =
        SettledDocument(SettleDocument::SaleReturn, QStringLiteral("XSReOrder"), QStringLiteral("frmSaleReturnOrder"),
                        QStringLiteral("SQLXSReOrderDetail"));
    return d;
}

HV_DOCUMENT_AUDIT(SaleOrderDocument());
HV_DOCUMENT_AUDIT(SaleReturnDocument());
