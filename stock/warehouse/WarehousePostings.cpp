#include "stock/warehouse/WarehousePostings.h"
#include "core/documents/DocumentAudit.h"
#include "platform/dataset/DataSet.h"

// ---- the documents ------------------------------------------------------------------

const StockPostings& OpeningStockPostings()
{
    // In at its cost; the un-audit takes it out and leaves the cost.
    static const StockPostings p{{{0, true}}, {{1, false}}, {{0, true}}};
    return p;
}

const StockPostings& TransferPostings()
{
    // The in-warehouse side always first; cost prices stay.
    static const StockPostings p{
        {{0, false, QStringLiteral("InStoreNo")}, {1, false, QStringLiteral("OutStoreNo")}},
        {{1, false, QStringLiteral("InStoreNo")}, {0, false, QStringLiteral("OutStoreNo")}},
        {{0, false, QStringLiteral("InStoreNo")}, {1, false, QStringLiteral("OutStoreNo")}}};
    return p;
}

const StockPostings& OtherInOutPostings()
{
    // Written for a receipt; an issue turns it around.
    static const StockPostings p{{{0}}, {{1}}, {{0}}, QStringLiteral("InOutFlag")};
    return p;
}

const StockPostings& LossPostings()
{
    static const StockPostings p{{{1}}, {{0}}, {{1}}, {}, true};
    return p;
}

// The audits for callers without the window.
namespace {
void auditWith(const StockPostings& p, const QString& module, DataSet& main, DataSet& lines)
{
    PostStock(p, StockOperation::Check, module, main, lines);
}
} // namespace

HV_DOCUMENT_AUDIT(QStringLiteral("CKInitStore"), QStringLiteral("frmInitStoreGoods"), QStringLiteral("SQLCKInitStore"),
                  QStringLiteral("SQLCKInitStoreDetail"), {},
                  [](const QString& m, const QString&, DataSet& main, DataSet& lines) {
                      auditWith(OpeningStockPostings(), m, main, lines);
                  });
HV_DOCUMENT_AUDIT(QStringLiteral("CKMove"), QStringLiteral("frmCKMove"), QStringLiteral("SQLCKMove"),
                  QStringLiteral("SQLCKMoveDetail"), {},
                  [](const QString& m, const QString&, DataSet& main, DataSet& lines) {
                      auditWith(TransferPostings(), m, main, lines);
                  });
HV_DOCUMENT_AUDIT(QStringLiteral("CKOtherInOut"), QStringLiteral("frmCKOtherInOut"), QStringLiteral("SQLCKOtherInOut"),
                  QStringLiteral("SQLCKOtherInOutDetail"), {},
                  [](const QString& m, const QString&, DataSet& main, DataSet& lines) {
                      auditWith(OtherInOutPostings(), m, main, lines);
                  });
HV_DOCUMENT_AUDIT(QStringLiteral("CKLose"), QStringLiteral("frmCKLose"), QStringLiteral("SQLCKLose"),
                  QStringLiteral("SQLCKLoseDetail"), {},
                  [](const QString& m, const QString&, DataSet& main, DataSet& lines) {
                      auditWith(LossPostings(), m, main, lines);
                  });
