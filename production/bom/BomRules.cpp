/*
 * Reads and writes bills of materials through the given Connection, without widgets. Tree runs the
 * Expand function with trimmed code and name filters and turns each row into a Node in Serial
 * order. Details fetches one goods with its type name and its stock summed over CKCurrStore. Save
 * runs WriteComponentList in a transaction that RetryOnConflict may repeat, commits only when
 * nothing was refused, and turns a refused goods key into its name for CycleText's message.
 */
#include "production/bom/BomRules.h"
#include "core/windows/ComponentRows.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/ui/Text.h"

namespace bom {

namespace {
// A null quantity gives empty text. Otherwise up to 12 significant digits without trailing zeros,
// so 2.50 shows as 2.5 and 3.0 as 3.
QString numberText(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 12); }
} // namespace

std::vector<Node> Tree(Connection& Conn, const QString& Code, const QString& Name)
{
    std::vector<Node> out;
    DbResult r = Conn.select(QStringLiteral("SELECT Level, ParentNo, GoodsNo, GoodsName, Model, BaseUnit, Quantity, L, Cycle "
                                            "FROM Expand(CAST(? AS text), CAST(? AS text)) ORDER BY Serial"),
                             {Code.trimmed(), Name.trimmed()});
    while (r.next()) {
        Node n;
        n.level = r.value(0).toInt();
        n.parentNo = r.value(1).toString();
        n.goodsNo = r.value(2).toString();
        n.goodsName = r.value(3).toString();
        n.model = r.value(4).toString();
        n.baseUnit = r.value(5).toString();
        n.quantity = numberText(r.value(6));
        n.levelCode = r.value(7).toString();
        // Any nonzero cycle value marks the node as met again on its own path.
        n.cycle = r.value(8).toInt() != 0;
        out.push_back(std::move(n));
    }
    return out;
}

QString NodeText(const Node& n)
{
    // A top node has no quantity or unit, so only its name and model are shown.
    if (n.level == 0)
        return n.goodsName + QStringLiteral("  ") + n.model;
    return n.goodsName + QLatin1Char(' ') + n.model + QStringLiteral("  ") + n.quantity + QLatin1Char(' ') + n.baseUnit;
}

GoodsDetails Details(Connection& Conn, const QString& GoodsNo)
{
    GoodsDetails d;
    DbResult r = Conn.select(QStringLiteral("SELECT a.GoodsCode, a.GoodsName, c.GoodsTypeName, a.Model, a.BaseUnit, "
                                            "coalesce(a.CostPrice, 0), "
                                            "(SELECT coalesce(sum(s.Quantity), 0) FROM CKCurrStore s WHERE s.GoodsNo = a.GoodsNo) "
                                            "FROM JBGoods a LEFT JOIN JBGoodsType c ON a.GoodsTypeNo = c.GoodsTypeNo "
                                            "WHERE a.GoodsNo = ?"),
                             {GoodsNo});
    if (r.next()) {
        d.found = true;
        d.code = r.value(0).toString();
        d.name = r.value(1).toString();
        d.type = r.value(2).toString();
        d.model = r.value(3).toString();
        d.unit = r.value(4).toString();
        d.costPrice = r.value(5).toDouble();
        d.stock = r.value(6).toDouble();
        // Any further rows are read through and ignored; only the first row fills the details.
        while (r.next()) {
        }
    }
    return d;
}

QString Save(Connection& Conn, const QString& GoodsNo, DataSet& Rows)
{
    QString refused;
    // Chosen as a deadlock victim, the whole save starts again.
    RetryOnConflict(Conn, [&] {
        Transaction t(Conn);
        refused = WriteComponentList(Conn, GoodsNo, &Rows);
        // The commit happens only when nothing was refused; otherwise the transaction ends without
        // it, so no row is kept.
        if (refused.isEmpty())
            t.commit();
    });
    if (refused.isEmpty())
        return {};
    // Nothing was written; the name is read after the transaction ended.
    return Conn.scalar(QStringLiteral("SELECT GoodsName FROM JBGoods WHERE GoodsNo = ?"), {refused}).toString();
}

QString CycleText(const QString& ComponentName)
{
    return tx("商品%1 包含本商品，不能作为它的物料！", "Goods:%1 contains this goods, it can not be its material!")
        .arg(ComponentName);
}

} // namespace bom
