/*
 * Declares purchase orders and returns as settled documents, each with its table, window and
 * detail query, and hands both to HV_DOCUMENT_AUDIT. Each function builds its declaration in a
 * function-local static on the first call and returns that same object on every later call.
 */
#include "documents/purchase/PurchaseAudit.h"
#include "core/documents/OrderSettlement.h"

const DocumentDeclaration& BuyOrderDocument()
{
    static const DocumentDeclaration d = SettledDocument(SettleDocument::BuyOrder, QStringLiteral("JHOrder"),
                                                         QStringLiteral("frmBuyOrder"), QStringLiteral("SQLJHOrderDetail"));
    return d;
}

const DocumentDeclaration& BuyReturnDocument()
{
    static const DocumentDeclaration d =
        SettledDocument(SettleDocument::BuyReturn, QStringLiteral("JHReOrder"), QStringLiteral("frmBuyReturnOrder"),
                        QStringLiteral("SQLJHReORderDetail"));
    return d;
}

HV_DOCUMENT_AUDIT(BuyOrderDocument());
HV_DOCUMENT_AUDIT(BuyReturnDocument());
