#include "stock/costing/CostPostings.h"
#include "core/documents/DocumentAudit.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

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

const DocumentDeclaration& CostAdjustmentDocument()
{
    // The audit sets the new prices; the un-audit, on the lines as stored,
    // read under the note's row lock, brings the old ones back, whatever the
    // cost became since. Never reversed.
    static const DocumentDeclaration d{
        QStringLiteral("CKAdjustPc"), QStringLiteral("CKAdjustPcDetail"), QStringLiteral("frmCKAdjPrice"),
        QStringLiteral("SQLCKAdjPrice"), QStringLiteral("SQLCKAdjPriceDetail"), {},
        [](StockOperation Operation, const QString&, const QString&, DataSet&, DataSet& Lines) {
            if (Operation == StockOperation::Red)
                throw std::logic_error("a cost adjustment is never reversed");
            ApplyCostPrices(Lines, Operation == StockOperation::Check);
        }};
    return d;
}

HV_DOCUMENT_AUDIT(CostAdjustmentDocument());
