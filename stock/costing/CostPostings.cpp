#include "stock/costing/CostPostings.h"
#include "core/documents/DocumentAudit.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString NegativeCostText(const QString& GoodsName)
{
    return tx("商品【%1】的新成本价不能小于0！", "The new cost price of goods [%1] can not be below 0!").arg(GoodsName);
}

void ApplyCostPrices(DataSet& Lines, bool UseNew)
{
    if (Lines.isEmpty())
        return;
    const QString priceField = UseNew ? QStringLiteral("CkNPrice") : QStringLiteral("CkOPrice");
    QJsonArray lines;
    {
        ControlsDisabled off(Lines);
        for (Lines.first(); !Lines.eof(); Lines.next()) {
            const double price = Lines.value(priceField).toDouble();
            if (price < 0)
                throw OrderRefusal{NegativeCostText(Lines.value(QStringLiteral("GoodsName")).toString()), true};
            lines.append(QJsonObject{{QStringLiteral("goods"), Lines.value(QStringLiteral("GoodsNo")).toString()},
                                     {QStringLiteral("price"), price}});
        }
    }
    // The prices travel as JSON numbers: no decimal text of the workstation.
    Db().exec(QStringLiteral("SELECT P_ApplyCostPrices(CAST(? AS jsonb))"),
              {QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact))});
}

// The audit without the window: the new prices.
HV_DOCUMENT_AUDIT(QStringLiteral("CKAdjustPc"), QStringLiteral("frmCKAdjPrice"), QStringLiteral("SQLCKAdjPrice"),
                  QStringLiteral("SQLCKAdjPriceDetail"), {},
                  [](const QString&, const QString&, DataSet&, DataSet& lines) { ApplyCostPrices(lines, true); });
