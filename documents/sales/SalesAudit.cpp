// The audits of sales orders and returns for callers without the window.
#include "core/PubUtils.h"
#include "core/documents/DocumentAudit.h"
#include "core/documents/OrderSettlement.h"
#include "core/documents/RootOrderBill.h"

HV_DOCUMENT_AUDIT(QStringLiteral("XSOrder"), QStringLiteral("frmSaleOrder"), QStringLiteral("SQLXSOrder"),
                  QStringLiteral("SQLXSOderDetail"), {},
                  [](const QString& m, const QString& no, DataSet& main, DataSet& lines) {
                      // A sale below cost is refused as the window refuses it.
                      if (TfrmRootOrderBill::BelowCostRefused()) {
                          const BelowCostLine line = OrderPosting(m, main).FirstBelowCost(lines);
                          if (line.row >= 0)
                              throw OrderRefusal{TfrmRootOrderBill::BelowCostText(line.goodsName), false, true};
                      }
                      OrderSettlement(SettleDocument::SaleOrder, m).CheckStored(no, main, lines);
                  });
HV_DOCUMENT_AUDIT(QStringLiteral("XSReOrder"), QStringLiteral("frmSaleReturnOrder"), QStringLiteral("SQLXSReOrder"),
                  QStringLiteral("SQLXSReOrderDetail"), {},
                  [](const QString& m, const QString& no, DataSet& main, DataSet& lines) {
                      OrderSettlement(SettleDocument::SaleReturn, m).CheckStored(no, main, lines);
                  });
