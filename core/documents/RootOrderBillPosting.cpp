// The posting members of the document window with lines: they act on the
// window's header and lines through OrderPosting.
#include "core/data/PubUtils.h"
#include "core/documents/RootOrderBill.h"
#include "platform/dataset/DataSet.h"

OrderPosting TfrmRootOrderBill::Posting() const { return OrderPosting(objectName(), *dtsMain); }

bool TfrmRootOrderBill::BelowCostRefused() { return !Ctx.UnderCostSale && !Build::english(); }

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

QString TfrmRootOrderBill::BelowCostText(const QString& GoodsName)
{
    return QStringLiteral("商品【%1】的销售价低于成本价！\n本帐套不允许低于成本销售,若允许低于成本销售请在帐套选项设置.")
        .arg(GoodsName);
}
