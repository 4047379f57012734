/*
 * Wraps the server's posting functions for manufacturing orders and master plans, and turns each
 * function's integer result code into the operator's refusal text, or an empty string on success.
 * The audit and un-audit calls run on the default connection inside whatever transaction the
 * caller holds, while finishing opens its own transaction and reruns it on conflict. The other
 * functions read a product's bill of materials and a plan's remainder. They also decide whether a
 * new order's lines still match the server's fill exactly, and if they do, the save lets the
 * server store those lines from the fill.
 */
#include "production/planning/PlanningRules.h"
#include "core/data/ColumnRanges.h"
#include "core/documents/DocumentLog.h"
#include "core/documents/DocumentSave.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include <cmath>
#include <optional>
#include <stdexcept>

namespace planning {
namespace {

// Passes the order number cast to citext to the named server function and returns the first column
// as an int. An empty result counts as 0, which every caller here treats as success.
int call(const char* function, const QString& OrderNo)
{
    DbResult r = Db().select(QStringLiteral("SELECT %1(CAST(? AS citext))").arg(QLatin1String(function)), {OrderNo});
    return r.next() ? r.value(0).toInt() : 0;
}

// Goods received: the one thing that keeps an order audited.
QString busyText(int code)
{
    // Only code 2 yields a message; any other code gives an empty string, which the callers report
    // as allowed or done.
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
    // The plan is read only after a refusal, for the message: its number, what is left unmade with
    // missing quantities counted as 0, and the order's quantity.
    DbResult r = Db().select(QStringLiteral("SELECT p.OrderNo, coalesce(p.Quantity, 0) - coalesce(p.ManuQuantity, 0), "
                                            "o.Quantity FROM SCManuOrder o JOIN SCMPlan p ON p.OrderNo = o.MPlanOrderNo "
                                            "WHERE o.OrderNo = ?"),
                             {OrderNo});
    const bool found = r.next();
    const QString plan = found ? r.value(0).toString() : QString();
    // Code 3 is a goods mismatch and code 1 an excess. For example, a plan of 100 with
    // ManuQuantity 80 leaves 20, so an order of 30 reads "Only 20 … the quantity 30". When no plan
    // row joins, the plan number in the message is empty.
    if (code == 3)
        return tx("加工单的商品不是主生产计划单[%1]的商品，不能审核！",
                  "The goods of the bill is not the goods of the MPS bill [%1], the bill can not be audited!")
            .arg(plan);
    if (code == 1)
        return tx("主生产计划单[%1]只剩%2未加工，加工数量%3超出计划，不能审核！",
                  "Only %2 of the MPS bill [%1] is left to manufacture; the quantity %3 exceeds it, the bill can not "
                  "be audited!")
            .arg(plan, QString::number(r.value(1).toDouble()), QString::number(r.value(2).toDouble()));
    // Any other nonzero code lands here.
    return tx("主生产计划单[%1]未审核或已终止，不能审核！", "The MPS bill [%1] is not audited or given up, the bill can "
                                                          "not be audited!")
        .arg(plan);
}

QString OrderUnCheckRefusal(const QString& OrderNo) { return busyText(call("P_SCManuOrderBusy", OrderNo)); }

QString PostOrderUnCheck(const QString& OrderNo) { return busyText(call("P_SCManuOrderUnCheck", OrderNo)); }

QString FinishOrder(const QString& OrderNo)
{
    int code = 0;
    // The lambda is the unit that RetryOnConflict reruns, and each attempt assigns code afresh.
    // The commit happens only when the function reports code 0.
    RetryOnConflict(Db(), [&] {
        Transaction t(Db());
        code = call("P_SCManuOrderFinish", OrderNo);
        if (code == 0)
            t.commit();
    });
    if (code == 0)
        return QString();
    // 1 means the order is gone, 2 means it is not audited, and any other nonzero code means it is
    // already finished.
    if (code == 1)
        return tx("该单已被删除！", "The bill has been deleted!");
    if (code == 2)
        return tx("该单未审核，不能完工！", "该单未审核，不能完工！");
    return tx("该单已完工，不需再完工！", "该单已完工，不需再完工！");
}

QString PlanUnCheckRefusal(const QString& OrderNo)
{
    // A missing plan or a null ManuQuantity counts as not put into production, so only a nonzero
    // ManuQuantity refuses.
    DbResult r = Db().select(
        QStringLiteral("SELECT 1 FROM SCMPlan WHERE OrderNo = ? AND coalesce(ManuQuantity, 0) <> 0"), {OrderNo});
    return r.next() ? tx("该单已加工，不能反审核！", "The order has machining, unable to anti-audit!") : QString();
}

void OpenComponents(DataSet& Components, const QString& GoodsNo, double Factor)
{
    // A product's bill of materials read whole, not row by row as it
    // arrives: a thousand components are one result to the client library,
    // not a thousand.
    DbResult r = Db().select(QStringLiteral("SELECT CAST(c.FillNo AS text) AS FillNo, c.SerialNo, c.CGoodsNo, c.GoodsCode, "
                                            "c.GoodsName, c.BaseUnit, c.Model, c.BarCode, "
                                            "CAST(c.Unit AS double precision) AS Unit, "
                                            "CAST(c.Quantity AS double precision) AS Quantity, "
                                            "CAST(c.CostPrice AS double precision) AS CostPrice "
                                            "FROM P_SCManuOrderFillLines(CAST(? AS citext), CAST(? AS numeric)) c"),
                             {GoodsNo, Factor});
    // The set is opened on the result already fetched.
    Components.open(r);
}

namespace {

// A figure as a whole number of units of its column's last place, when a
// double holds that number exactly.
std::optional<qint64> placesOf(double Value, int Places)
{
    // The value is rounded by RoundHalfAway to Places, then scaled and rounded to an integer; for
    // example, 1.5 at 2 places gives 150. The 9e15 bound keeps the magnitude below 2^53, where a
    // double still holds every integer exactly.
    const double scaled = RoundHalfAway(Value, Places) * std::pow(10.0, Places);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9e15)
        return std::nullopt;
    return qint64(std::llround(scaled));
}

} // namespace

bool StoredAsComponents(const DataSet& Lines, const QList<double>& Units, double Quantity)
{
    // The server multiplies the quantity per unit by the order's quantity as
    // their columns keep them, and its line column keeps the product rounded
    // half away from zero; so does the save with the lines held.
    const ColumnRanges::Ranges& bill = ColumnRanges::Of(Db(), QStringLiteral("JBGoodsCombine"));
    const ColumnRanges::Ranges& order = ColumnRanges::Of(Db(), QStringLiteral("SCManuOrder"));
    const ColumnRanges::Ranges& lines = ColumnRanges::Of(Db(), QStringLiteral("SCManuOrderDetail"));
    const QString quantity = QStringLiteral("quantity"), price = QStringLiteral("ckprice");
    // If any needed column has no known range, the answer is false.
    if (!bill.contains(quantity) || !order.contains(quantity) || !lines.contains(quantity) || !lines.contains(price))
        return false;
    const int unitPlaces = bill[quantity].scale, orderPlaces = order[quantity].scale;
    // An exact product of two scaled integers carries the sum of their places.
    const int linePlaces = lines[quantity].scale, productPlaces = unitPlaces + orderPlaces;
    const std::optional<qint64> times = placesOf(Quantity, orderPlaces);
    // The line column must not be finer than the product, and a gap above 18 places would overflow
    // the qint64 divisor, since 10^19 exceeds it.
    if (!times || productPlaces < linePlaces || productPlaces - linePlaces > 18)
        return false;
    qint64 divisor = 1;
    for (int i = linePlaces; i < productPlaces; ++i)
        divisor *= 10;
    const int goods = Lines.fieldIndex(QStringLiteral("GoodsNo")), held = Lines.fieldIndex(QStringLiteral("Quantity"));
    const int cost = Lines.fieldIndex(QStringLiteral("CKPrice"));
    if (goods < 0 || held < 0 || cost < 0)
        return false;
    int component = 0;
    // Rows without goods, such as the appended blanks, are skipped. Each goods row takes the next
    // Units entry, so extra goods rows fail at the size check and missing ones fail at the return.
    for (int r = 0; r < Lines.recordCount(); ++r) {
        if (Lines.valueAt(r, goods).toString().isEmpty())
            continue;
        if (component >= Units.size() || !ColumnRanges::Holds(lines[quantity], Lines.valueAt(r, held))
            || !ColumnRanges::Holds(lines[price], Lines.valueAt(r, cost)))
            return false;
        const std::optional<qint64> unit = placesOf(Units[component++], unitPlaces);
        const std::optional<qint64> line = placesOf(Lines.valueAt(r, held).toDouble(), linePlaces);
        if (!unit || !line)
            return false;
        // Rounded half away from zero to the line column's places.
        const __int128 product = __int128(*unit) * *times;
        const __int128 magnitude = product < 0 ? -product : product;
        // Rounding the magnitude and then restoring the sign rounds half away from zero: −150
        // gives (150+50)/100 = 2, which becomes −2.
        const __int128 rounded = (magnitude + divisor / 2) / divisor;
        if ((product < 0 ? -rounded : rounded) != *line)
            return false;
    }
    return component == Units.size();
}

bool StoreComponents(Connection& c, const QString& OrderNo, const QString& FillNo, DocumentSave::Written& Written)
{
    DbResult r = c.select(QStringLiteral("SELECT f.Stored, f.TakeQuantity, f.UsedQty "
                                         "FROM P_SCManuOrderFill(CAST(? AS citext), CAST(? AS bigint)) f"),
                          {OrderNo, FillNo});
    // If no row comes back or Stored is false, Written is left untouched.
    if (!r.next() || !r.value(0).toBool())
        return false;
    // The lines held, numbered by their place, with what the server gave
    // the counters.
    Written.number = OrderNo;
    Written.linesAsHeld = true;
    Written.numbered = true;
    // columns and values pair up by position, holding the counters as the server set them.
    Written.columns = {QStringLiteral("TakeQuantity"), QStringLiteral("UsedQty")};
    Written.values = {r.value(1), r.value(2)};
    return true;
}

bool OpenPlanRemainder(DataSet& Plan, const QString& PlanNo)
{
    // The LEFT JOIN keeps a plan whose goods row is missing, with null names. The answer is false
    // only when the plan itself is missing.
    Plan.open(QStringLiteral("SELECT a.OrderNo, a.GoodsNo, b.GoodsName, b.GoodsCode, b.Model, b.BaseUnit, a.FinishDate, "
                             "CAST(a.Quantity - coalesce(a.ManuQuantity, 0) AS double precision) AS Quantity "
                             "FROM SCMPlan a LEFT JOIN JBGoods b ON a.GoodsNo = b.GoodsNo WHERE a.OrderNo = ?"),
              {PlanNo});
    return !Plan.isEmpty();
}

} // namespace planning
