/*
 * Works out the default price of a new buy or sale line. GetBuyPrice and GetSalePrice pick a
 * candidate by the context's BuyPriceType or SGetPriceType through ByRule, which takes every
 * candidate as a callback so only the queries the rule reaches are run. The candidates read goods
 * columns (reference, level and cost price) or the partner's price level and last price, and each
 * yields 0 when nothing is found.
 */
#include "core/documents/LinePrices.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/PubUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include <functional>

namespace {

// One goods column by a name from the fixed list below, never from input.
double GoodsNumber(const char* column, const QString& goodsNo)
{
    // The column name is formatted into the SQL because a bound parameter cannot name a column;
    // coalesce turns a null into 0, and a missing goods row also gives 0.
    DbResult r = Db().select(QStringLiteral("SELECT coalesce(%1, 0) FROM JBGoods WHERE GoodsNo = ?").arg(QLatin1String(column)),
                             {goodsNo});
    return r.next() ? r.value(0).toDouble() : 0.0;
}

// The partner's price level; 0 for none or a partner not found.
int PriceLevel(const char* table, const char* key, const QString& partnerNo)
{
    // A partner without a level, or one not found, gives 0.
    DbResult r = Db().select(QStringLiteral("SELECT coalesce(PriceLevel, 0) FROM %1 WHERE %2 = ?")
                                 .arg(QLatin1String(table), QLatin1String(key)),
                             {partnerNo});
    return r.next() ? r.value(0).toInt() : 0;
}

// Goods have four level prices per side.
double LevelPrice(const char* prefix, int level, const QString& goodsNo)
{
    // Levels outside 1 to 4, including the 0 for no level, give 0 without a query, which rule 2
    // then treats as having no level price.
    if (level < 1 || level > 4)
        return 0.0;
    // For example, prefix "SPriceLevel" with level 3 reads the column SPriceLevel3.
    const QByteArray column = QByteArray(prefix) + QByteArray::number(level);
    return GoodsNumber(column.constData(), goodsNo);
}

double ByRule(int rule, const std::function<double()>& reference, const std::function<double()>& last,
              const std::function<double()>& level, const std::function<double()>& costPlus)
{
    switch (rule) {
    case 0: return reference();
    case 1: return last();
    // For example, a level price of 0 and a reference price of 12.5 return 12.5, and the last
    // price is never queried.
    case 2: {
        // The level price, else the reference price, else the last price.
        if (const double l = level(); l != 0)
            return l;
        if (const double r = reference(); r != 0)
            return r;
        return last();
    }
    // Any rule other than 0, 1 or 2, a negative one included, takes cost plus.
    default: return costPlus();
    }
}

} // namespace

double GetBuyRefPrice(const QString& goodsNo) { return GoodsNumber("BRefPrice", goodsNo); }
double GetSaleRefPrice(const QString& goodsNo) { return GoodsNumber("SRefPrice", goodsNo); }

// Without a partner there is no partner's last price.
double GetLastBuyPrice(const QString& supplierNo, const QString& goodsNo)
{
    return supplierNo.isEmpty() ? 0.0 : GetGoodsPrice(supplierNo, goodsNo, 2);
}

double GetLastSalePrice(const QString& clientNo, const QString& goodsNo)
{
    return clientNo.isEmpty() ? 0.0 : GetGoodsPrice(clientNo, goodsNo, 5);
}

double GetSupplierLevelPrice(const QString& supplierNo, const QString& goodsNo)
{
    return LevelPrice("BPriceLevel", PriceLevel("JBSupplier", "SupplierNo", supplierNo), goodsNo);
}

double GetClientLevelPrice(const QString& clientNo, const QString& goodsNo)
{
    return LevelPrice("SPriceLevel", PriceLevel("JBClient", "ClientNo", clientNo), goodsNo);
}

// For example, CostPrice 10 with CPriceX 1.2 gives 12; a goods without a cost price gives 0
// whatever the factor.
double GetBuyCostPlusPrice(const QString& goodsNo) { return GoodsNumber("CostPrice", goodsNo) * Ctx.CPriceX; }
double GetSaleCostPlusPrice(const QString& goodsNo) { return GoodsNumber("CostPrice", goodsNo) * Ctx.CPriceY; }

double GetBuyPrice(const QString& supplierNo, const QString& goodsNo)
{
    // The lambdas capture by reference and run only within this call, so the arguments outlive
    // them.
    return ByRule(
        Ctx.BuyPriceType, [&] { return GetBuyRefPrice(goodsNo); }, [&] { return GetLastBuyPrice(supplierNo, goodsNo); },
        [&] { return GetSupplierLevelPrice(supplierNo, goodsNo); }, [&] { return GetBuyCostPlusPrice(goodsNo); });
}

double GetSalePrice(const QString& clientNo, const QString& goodsNo)
{
    return ByRule(
        Ctx.SGetPriceType, [&] { return GetSaleRefPrice(goodsNo); }, [&] { return GetLastSalePrice(clientNo, goodsNo); },
        [&] { return GetClientLevelPrice(clientNo, goodsNo); }, [&] { return GetSaleCostPlusPrice(goodsNo); });
}
