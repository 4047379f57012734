#include "production/manufacturing/ManufacturingPostings.h"
#include "core/documents/DocumentAudit.h"
#include "core/documents/OrderPosting.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The stock of the lines: out for an issue, in for a return; the un-audit
// the other way round, the reversal as the audit (its copy is negated).
const StockPostings& materialStock(MaterialKind kind)
{
    static const StockPostings issue{{{1}}, {{0}}, {{1}}};
    static const StockPostings back{{{0}}, {{1}}, {{0}}};
    return kind == MaterialKind::Issue ? issue : back;
}

} // namespace

void PostMaterial(MaterialKind Kind, StockOperation Operation, const QString& Module, const DataSet& Master,
                  DataSet& Lines)
{
    // An issue raises the issued quantity, a return lowers it; the un-audit
    // takes it back.
    bool raise = Kind == MaterialKind::Issue;
    if (Operation == StockOperation::UnCheck)
        raise = !raise;
    OrderPosting(Module, Master).UpdateManuFinish(Lines, raise ? Sign::Add : Sign::Subtract);
    PostStock(materialStock(Kind), Operation, Module, Master, Lines);
}

void PostManuReceipt(StockOperation Operation, const QString& Module, const DataSet& Master, DataSet& Lines)
{
    const int flag = Operation == StockOperation::UnCheck ? 1 : 0;
    MoveHeaderGoods(Module, Master, flag, true, OrderPosting::NegativeStockText);
    QJsonArray lines;
    {
        ControlsDisabled off(Lines);
        for (Lines.first(); !Lines.eof(); Lines.next()) {
            const QVariant serial = Lines.value(QStringLiteral("OrderSerialNo"));
            if (serial.isNull() || serial.toString().isEmpty())
                continue;
            lines.append(QJsonObject{{QStringLiteral("serial"), serial.toInt()},
                                     {QStringLiteral("qty"), Lines.value(QStringLiteral("Quantity")).toDouble()}});
        }
    }
    const QString order = Master.value(QStringLiteral("ManuOrderNo")).toString();
    try {
        Db().exec(QStringLiteral("SELECT P_UpdateManuReceipt(CAST(? AS citext), CAST(? AS double precision), "
                                 "CAST(? AS jsonb), CAST(? AS integer))"),
                  {order, Master.value(QStringLiteral("Quantity")).toDouble(),
                   QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact)), flag});
    } catch (const DbError& e) {
        if (e.sqlState() == QLatin1String("HV002"))
            throw PostingError(tx("加工单《%1》或其明细行不存在，不能更新入库情况！",
                                  "The manufacture bill《%1》or its line does not exist, its stock-in cannot be updated!")
                                   .arg(order));
        throw;
    }
}

HV_DOCUMENT_AUDIT(QStringLiteral("SCTakeMaterial"), QStringLiteral("frmSCTakeMaterial"),
                  QStringLiteral("SQLSCTakeMaterial"), QStringLiteral("SQLSCTakeMaterialDetail"), {},
                  [](const QString& m, const QString&, DataSet& main, DataSet& lines) {
                      PostMaterial(MaterialKind::Issue, StockOperation::Check, m, main, lines);
                  });
HV_DOCUMENT_AUDIT(QStringLiteral("SCReturnMaterial"), QStringLiteral("frmReturnMaterial"),
                  QStringLiteral("SQLSCReturnMaterial"), QStringLiteral("SQLSCReturnMaterialDetail"), {},
                  [](const QString& m, const QString&, DataSet& main, DataSet& lines) {
                      PostMaterial(MaterialKind::Return, StockOperation::Check, m, main, lines);
                  });
HV_DOCUMENT_AUDIT(QStringLiteral("SCInStoreOrder"), QStringLiteral("frmSCInStoreOrder"),
                  QStringLiteral("SQLSCInStoreOrder"), QStringLiteral("SQLSCInStoreOrderDetail"), {},
                  [](const QString& m, const QString&, DataSet& main, DataSet& lines) {
                      PostManuReceipt(StockOperation::Check, m, main, lines);
                  });
