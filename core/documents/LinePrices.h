#pragma once
// The price a new document line receives, by the account set's price rules
// (working context BuyPriceType / SGetPriceType): 0 reference price, 1 the
// partner's last price, 2 the partner's level price (falling back to the
// reference, then the last price), another value cost plus a factor. Each
// returns 0 when nothing is found.
#include <QString>

double GetBuyPrice(const QString& supplierNo, const QString& goodsNo);
double GetBuyRefPrice(const QString& goodsNo);
double GetLastBuyPrice(const QString& supplierNo, const QString& goodsNo);
double GetSupplierLevelPrice(const QString& supplierNo, const QString& goodsNo);
double GetBuyCostPlusPrice(const QString& goodsNo);

double GetSalePrice(const QString& clientNo, const QString& goodsNo);
double GetSaleRefPrice(const QString& goodsNo);
double GetLastSalePrice(const QString& clientNo, const QString& goodsNo);
double GetClientLevelPrice(const QString& clientNo, const QString& goodsNo);
double GetSaleCostPlusPrice(const QString& goodsNo);
