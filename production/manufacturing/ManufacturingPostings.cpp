#include "production/manufacturing/ManufacturingPostings.h"
#include "core/data/ServerRefusals.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/OrderPosting.h"
#include "core/documents/PostingLines.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"

namespace {

// The stock of the lines: out for an issue, in for a return; the un-audit
// the other way round, the reversal as the audit (its copy is negated).
const StockPostings& materialStock(MaterialKind kind)
{
    static const StockPostings issue{{{1}}, {{0}}, {{1}}};
    static const StockPostings back{{{0}}, {{1}}, {{0}}};
    return kind == MaterialKind::Issue ? issue : back;
}

// An issue's audit draws only on orders audited and not completed as they
// are stored now, under their locks.
void refuseClosedOrders(DataSet& Lines)
{
    const QString related = QStringLiteral("RelatedOrderNo");
    const PostingLines orders =
        PostingLinesOf(Lines, {{QStringLiteral("no"), related, PostingLineField::Type::Text}}, related);
    if (orders.isEmpty())
        return;
    DbResult r = Db().select(QStringLiteral("SELECT OrderNo, Reason FROM P_ManuOrderClosedForIssue(CAST(? AS jsonb))"),
                             {orders.json});
    if (!r.next())
        return;
    const QString order = r.value(0).toString();
    if (r.value(1).toInt() == 1)
        throw PostingError(tx("加工单《%1》未审核，不能领料！", "The manufacture bill《%1》is not audited, no material can "
                                                               "be taken for it!")
                               .arg(order));
    throw PostingError(tx("加工单《%1》已完工，不能领料！", "The manufacture bill《%1》is finished, no material can be "
                                                           "taken for it!")
                           .arg(order));
}

} // namespace

void PostMaterial(MaterialKind Kind, StockOperation Operation, const QString& Module, const DataSet& Master,
                  DataSet& Lines)
{
    if (Kind == MaterialKind::Issue && Operation == StockOperation::Check)
        refuseClosedOrders(Lines);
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
    const QString serial = QStringLiteral("OrderSerialNo");
    const PostingLines lines = PostingLinesOf(Lines,
                                              {{QStringLiteral("serial"), serial, PostingLineField::Type::Integer},
                                               {QStringLiteral("qty"), QStringLiteral("Quantity")}},
                                              serial);
    // The order first, then the product's goods and stock rows.
    const QString order = Master.value(QStringLiteral("ManuOrderNo")).toString();
    try {
        Db().exec(QStringLiteral("SELECT P_UpdateManuReceipt(CAST(? AS citext), CAST(? AS double precision), "
                                 "CAST(? AS jsonb), CAST(? AS integer))"),
                  {order, Master.value(QStringLiteral("Quantity")).toDouble(), lines.json, flag});
    } catch (const DbError& e) {
        if (e.sqlState() == QLatin1String("HV002"))
            throw PostingError(tx("加工单《%1》或其明细行不存在，不能更新入库情况！",
                                  "The manufacture bill《%1》or its line does not exist, its stock-in cannot be updated!")
                                   .arg(order));
        if (const QString text = ServerRefusalText(e); !text.isEmpty())
            throw PostingError(text);
        throw;
    }
    MoveHeaderGoods(Module, Master, flag, true, OrderPosting::NegativeStockText);
}
