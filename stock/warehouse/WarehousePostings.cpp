#include "stock/warehouse/WarehousePostings.h"
#include "core/documents/DocumentAudit.h"
#include "core/documents/OrderPosting.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const std::vector<StockMove>& movesOf(const StockPostings& p, StockOperation op)
{
    return op == StockOperation::Check ? p.check : op == StockOperation::UnCheck ? p.unCheck : p.red;
}
} // namespace

void PostStock(const StockPostings& Postings, StockOperation Operation, const QString& Module, const DataSet& Master,
               DataSet& Lines)
{
    int turn = 0;
    if (!Postings.directionField.isEmpty()) {
        const QVariant direction = Master.value(Postings.directionField);
        bool ok = false;
        turn = direction.toInt(&ok);
        if (direction.isNull() || !ok || (turn != 0 && turn != 1))
            return;
    }
    for (const StockMove& m : movesOf(Postings, Operation)) {
        const int flag = m.inOutFlag ^ turn;
        if (m.storeField.isEmpty())
            OrderPosting(Module, Master).UpdateStock(Lines, flag, m.updateCost);
        else
            PostStoreSide(Module, Master, Lines, flag, m.storeField, m.updateCost);
    }
    if (Postings.loseQty)
        UpdateLoseQty(Master.value(QStringLiteral("StoreNo")).toString(), Lines, Operation != StockOperation::UnCheck);
}

QString TransferNegativeText(const QString& GoodsName, double Stock)
{
    // A Chinese comma after the exclamation mark, where the engine's has none.
    return tx("商品\"%1\" 的出库数量可能使库存变为负数！，该商品当前库存为%2\n\n"
              "如果允许负库存，请在帐套参数中设置。",
              "Goods:\"%1\" out-warehouse quantity may make the quantity of stock minus! the goods of the quantity "
              "of stock is:%2\n\n If minus stock is allowed, please set up in the account book parameter.")
        .arg(GoodsName, QString::number(Stock));
}

void PostStoreSide(const QString& Module, const DataSet& Master, DataSet& Lines, int InOutFlag,
                   const QString& StoreField, bool UpdateCost)
{
    OrderPosting(Module, Master)
        .MoveStock(Lines, Master.value(StoreField).toString(), InOutFlag, UpdateCost, QStringLiteral("Price"),
                   TransferNegativeText);
}

void UpdateLoseQty(const QString& StoreNo, DataSet& Lines, bool Add)
{
    if (Lines.isEmpty())
        return;
    QJsonArray lines;
    {
        ControlsDisabled off(Lines);
        for (Lines.first(); !Lines.eof(); Lines.next())
            lines.append(QJsonObject{{QStringLiteral("goods"), Lines.value(QStringLiteral("GoodsNo")).toString()},
                                     {QStringLiteral("qty"), Lines.value(QStringLiteral("Quantity")).toDouble()}});
    }
    Db().exec(QStringLiteral("SELECT P_UpdateLoseQty(CAST(? AS citext), CAST(? AS jsonb), CAST(? AS integer))"),
              {StoreNo, QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact)), Add ? 1 : 0});
}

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
