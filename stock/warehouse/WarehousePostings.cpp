#include "stock/warehouse/WarehousePostings.h"

// ---- the documents ------------------------------------------------------------------

const DocumentDeclaration& OpeningStockDocument()
{
    // In at its cost; the un-audit takes it out with its cost, so the
    // average goes back to what it was.
    static const DocumentDeclaration d =
        DocumentOf(QStringLiteral("CKInitStore"), QStringLiteral("frmInitStoreGoods"),
                   StockMovesOf({{{0, true}}, {{1, true}}, {{0, true}}}));
    return d;
}

const DocumentDeclaration& TransferDocument()
{
    // The in-warehouse side always first; cost prices stay.
    static const DocumentDeclaration d =
        DocumentOf(QStringLiteral("CKMove"), QStringLiteral("frmCKMove"),
                   StockMovesOf({{{0, false, QStringLiteral("InStoreNo")}, {1, false, QStringLiteral("OutStoreNo")}},
                                 {{1, false, QStringLiteral("InStoreNo")}, {0, false, QStringLiteral("OutStoreNo")}},
                                 {{0, false, QStringLiteral("InStoreNo")}, {1, false, QStringLiteral("OutStoreNo")}}}));
    return d;
}

const DocumentDeclaration& OtherInOutDocument()
{
    // Written for a receipt; an issue turns it around.
    static const DocumentDeclaration d =
        DocumentOf(QStringLiteral("CKOtherInOut"), QStringLiteral("frmCKOtherInOut"),
                   StockMovesOf({{{0}}, {{1}}, {{0}}, QStringLiteral("InOutFlag")}));
    return d;
}

const DocumentDeclaration& LossDocument()
{
    static const DocumentDeclaration d =
        DocumentOf(QStringLiteral("CKLose"), QStringLiteral("frmCKLose"), StockMovesOf({{{1}}, {{0}}, {{1}}, {}, true}));
    return d;
}

HV_DOCUMENT_AUDIT(OpeningStockDocument());
HV_DOCUMENT_AUDIT(TransferDocument());
HV_DOCUMENT_AUDIT(OtherInOutDocument());
HV_DOCUMENT_AUDIT(LossDocument());
