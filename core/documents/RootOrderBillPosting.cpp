// The posting members of the document window with lines: they act on the
// window's header and lines through OrderPosting.
#include "core/data/PubUtils.h"
#include "core/documents/RootOrderBill.h"
#include "platform/dataset/DataSet.h"

OrderPosting TfrmRootOrderBill::Posting() const { return OrderPosting(objectName(), *dtsMain); }

bool TfrmRootOrderBill::BelowCostRefused() { return OrderPosting::BelowCostRefused(); }

bool TfrmRootOrderBill::CheckBelowCost(bool Allowed)
{
    if (Allowed || Build::english())
        return false;
    const BelowCostLine line = Posting().FirstBelowCost(*dtsDetail);
    if (line.row < 0)
        return false;
    dtsDetail->setRecNo(line.row);
    ShowInfoMsg(BelowCostText(line.goodsName));
    return true;
}

QString TfrmRootOrderBill::BelowCostText(const QString& GoodsName) { return OrderPosting::BelowCostText(GoodsName); }
