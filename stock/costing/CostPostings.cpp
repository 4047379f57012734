#include "stock/costing/CostPostings.h"
#include "core/documents/DocumentAudit.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"

QString NegativeCostText(const QString& GoodsName)
{
    return tx("商品【%1】的新成本价不能小于0！", "The new cost price of goods [%1] can not be below 0!").arg(GoodsName);
}

void ApplyCostPrices(const QString& OrderNo, DataSet& Lines, bool UseNew)
{
    if (Lines.isEmpty())
        return;
    if (UseNew) {
        ControlsDisabled off(Lines);
        for (Lines.first(); !Lines.eof(); Lines.next())
            if (Lines.value(QStringLiteral("CkNPrice")).toDouble() < 0)
                throw OrderRefusal{NegativeCostText(Lines.value(QStringLiteral("GoodsName")).toString()), true};
    }
    Db().exec(QStringLiteral("SELECT P_ApplyCostAdjustment(CAST(? AS citext), CAST(? AS boolean))"), {OrderNo, UseNew});
}

// The audit without the window: the new prices.
HV_DOCUMENT_AUDIT(QStringLiteral("CKAdjustPc"), QStringLiteral("frmCKAdjPrice"), QStringLiteral("SQLCKAdjPrice"),
                  QStringLiteral("SQLCKAdjPriceDetail"), {},
                  [](const QString&, const QString& no, DataSet&, DataSet& lines) { ApplyCostPrices(no, lines, true); });
