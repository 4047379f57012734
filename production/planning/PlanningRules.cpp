#include "production/planning/PlanningRules.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/DocumentLog.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include <stdexcept>

namespace planning {
namespace {

int call(const char* function, const QString& OrderNo)
{
    DbResult r = Db().select(QStringLiteral("SELECT %1(CAST(? AS citext))").arg(QLatin1String(function)), {OrderNo});
    return r.next() ? r.value(0).toInt() : 0;
}

// Goods received: the one thing that keeps an order audited.
QString busyText(int code)
{
    return code == 2 ? DocumentLog::ShownInChinese("该单入库，不能反审核！",
                                                   "Goods of the bill have been stocked in, it can not be unaudited!")
                     : QString();
}

} // namespace

QString PostOrderCheck(const QString& OrderNo)
{
    const int code = call("P_SCManuOrderCheck", OrderNo);
    if (code == 0)
        return QString();
    DbResult r = Db().select(QStringLiteral("SELECT p.OrderNo, coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0), "
                                            "o.Quantity FROM SCManuOrder o JOIN SCMPlan p ON p.OrderNo = o.MPlanOrderNo "
                                            "WHERE o.OrderNo = ?"),
                             {OrderNo});
    const bool found = r.next();
    const QString plan = found ? r.value(0).toString() : QString();
    if (code == 3)
        return tx("加工单的商品不是主生产计划单[%1]的商品，不能审核！",
                  "The goods of the bill is not the goods of the MPS bill [%1], the bill can not be audited!")
            .arg(plan);
    if (code == 1)
        return tx("主生产计划单[%1]只剩%2未加工，加工数量%3超出计划，不能审核！",
                  "Only %2 of the MPS bill [%1] is left to manufacture; the quantity %3 exceeds it, the bill can not "
                  "be audited!")
            .arg(plan, QString::number(r.value(1).toDouble()), QString::number(r.value(2).toDouble()));
    return tx("主生产计划单[%1]未审核或已终止，不能审核！", "The MPS bill [%1] is not audited or given up, the bill can "
                                                          "not be audited!")
        .arg(plan);
}

QString OrderUnCheckRefusal(const QString& OrderNo) { return busyText(call("P_SCManuOrderBusy", OrderNo)); }

QString PostOrderUnCheck(const QString& OrderNo) { return busyText(call("P_SCManuOrderUnCheck", OrderNo)); }

QString FinishOrder(const QString& OrderNo)
{
    int code = 0;
    RetryOnConflict(Db(), [&] {
        Transaction t(Db());
        code = call("P_SCManuOrderFinish", OrderNo);
        if (code == 0)
            t.commit();
    });
    if (code == 0)
        return QString();
    if (code == 1)
        return tx("该单已被删除！", "The bill has been deleted!");
    if (code == 2)
        return tx("该单未审核，不能完工！", "该单未审核，不能完工！");
    return tx("该单已完工，不需再完工！", "该单已完工，不需再完工！");
}

QString PlanUnCheckRefusal(const QString& OrderNo)
{
    DbResult r = Db().select(
        QStringLiteral("SELECT 1 FROM SCMPlan WHERE OrderNo = ? AND coalesce(ManuQuantity, 0) <> 0"), {OrderNo});
    return r.next() ? tx("该单已加工，不能反审核！", "The order has machining, unable to anti-audit!") : QString();
}

void OpenComponents(DataSet& Components, const QString& GoodsNo, double Factor)
{
    // A product's bill of materials read whole, not row by row as it
    // arrives: a thousand components are one result to the client library,
    // not a thousand.
    DbResult r = Db().select(QStringLiteral("SELECT a.CGoodsNo, b.GoodsCode, b.GoodsName, b.BaseUnit, b.Model, b.BarCode, "
                                        "CAST(a.Quantity * CAST(? AS numeric) AS double precision) AS Quantity, "
                                        "CAST(coalesce(b.CostPrice, 0) AS double precision) AS CostPrice "
                                        "FROM JBGoodsCombine a LEFT JOIN JBGoods b ON a.CGoodsNo = b.GoodsNo "
                                        "WHERE a.GoodsNo = ? ORDER BY b.GoodsCode, a.CGoodsNo"),
                             {Factor, GoodsNo});
    Components.open(r);
}

bool OpenPlanRemainder(DataSet& Plan, const QString& PlanNo)
{
    Plan.open(QStringLiteral("SELECT a.OrderNo, a.GoodsNo, b.GoodsName, b.GoodsCode, b.Model, b.BaseUnit, a.FinishDate, "
                             "CAST(a.Quantity - coalesce(a.ManuQuantity, 0) AS double precision) AS Quantity "
                             "FROM SCMPlan a LEFT JOIN JBGoods b ON a.GoodsNo = b.GoodsNo WHERE a.OrderNo = ?"),
              {PlanNo});
    return !Plan.isEmpty();
}

} // namespace planning
