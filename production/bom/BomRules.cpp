#include "production/bom/BomRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/ui/Text.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace bom {

namespace {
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
        n.cycle = r.value(8).toInt() != 0;
        out.push_back(std::move(n));
    }
    return out;
}

QString NodeText(const Node& n)
{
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
        while (r.next()) {
        }
    }
    return d;
}

QString Save(Connection& Conn, const QString& GoodsNo, DataSet& Rows)
{
    QJsonArray rows;
    {
        ControlsDisabled off(Rows);
        const auto mark = Rows.bookmark();
        for (Rows.first(); !Rows.eof(); Rows.next()) {
            const QString part = Rows.value(QStringLiteral("CGoodsNo")).toString();
            if (part.isEmpty())
                continue;
            rows.append(QJsonObject{{QStringLiteral("goods"), part},
                                    {QStringLiteral("qty"), Rows.value(QStringLiteral("Quantity")).toDouble()},
                                    {QStringLiteral("lose"), Rows.value(QStringLiteral("LoseRate")).toDouble()}});
        }
        if (Rows.bookmarkValid(mark))
            Rows.gotoBookmark(mark);
    }
    Transaction t(Conn);
    const QVariant refused = Conn.scalar(QStringLiteral("SELECT P_SaveBom(CAST(? AS citext), CAST(? AS jsonb))"),
                                         {GoodsNo, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))});
    if (!refused.isNull()) // nothing was written; the transaction ends unwritten
        return Conn.scalar(QStringLiteral("SELECT GoodsName FROM JBGoods WHERE GoodsNo = ?"), {refused}).toString();
    t.commit();
    return {};
}

QString CycleText(const QString& ComponentName)
{
    return tx("商品%1 包含本商品，不能作为它的物料！", "Goods:%1 contains this goods, it can not be its material!")
        .arg(ComponentName);
}

} // namespace bom
