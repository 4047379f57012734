// The audits of purchase orders and returns for callers without the window.
#include "core/documents/DocumentAudit.h"
#include "core/documents/OrderSettlement.h"

namespace {
void post(SettleDocument kind, const QString& module, const QString& no, DataSet& main, DataSet& lines)
{
    OrderSettlement(kind, module).CheckStored(no, main, lines);
}
} // namespace

HV_DOCUMENT_AUDIT(QStringLiteral("JHOrder"), QStringLiteral("frmBuyOrder"), QStringLiteral("SQLJHOrder"),
                  QStringLiteral("SQLJHOrderDetail"), {},
                  [](const QString& m, const QString& no, DataSet& main, DataSet& lines) {
                      post(SettleDocument::BuyOrder, m, no, main, lines);
                  });
HV_DOCUMENT_AUDIT(QStringLiteral("JHReOrder"), QStringLiteral("frmBuyReturnOrder"), QStringLiteral("SQLJHReOrder"),
                  QStringLiteral("SQLJHReORderDetail"), {},
                  [](const QString& m, const QString& no, DataSet& main, DataSet& lines) {
                      post(SettleDocument::BuyReturn, m, no, main, lines);
                  });
