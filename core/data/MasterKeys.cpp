#include "core/data/MasterKeys.h"
#include "platform/dataset/DataSet.h"
#include <QStringList>

namespace MasterKeys {

namespace {
// One line per key column; each area adds its own lines in its block.
const std::vector<MasterKey> kKeys = {
    // goods
    {"GoodsNo", "JBGoods", "GoodsNo"},
    {"CGoodsNo", "JBGoods", "GoodsNo"},
    {"GoodsTypeNo", "JBGoodsType", "GoodsTypeNo"},
    {"BrandNo", "JBBrand", "BrandNo"},
    // partners, employees, departments, warehouses
    {"StoreNo", "JBStore", "StoreNo"},
    {"SupplierNo", "JBSupplier", "SupplierNo"},
    {"ClientNo", "JBClient", "ClientNo"},
    {"EmployeeNo", "JBEmployee", "EmployeeNo"},
    {"DepartmentNo", "JBDepartMent", "DepartmentNo"},
    {"SupplierTypeNo", "JBSupplierType", "SupplierTypeNo"},
    {"TypeNo", "JBClientType", "TypeNo", "JBClient"},
    {"ClientLevelNo", "JBClientLevel", "ClientLevelNo"},
    {"KHSoureceNo", "KHBSourece", "KHSoureceNo"},
    {"KHStatusNo", "KHBStatus", "KHStatusNo"},
    {"CreditNo", "KHBCreditLevel", "CreditNo", "JBClient"},
    {"ClientKindNo", "KHBClientKind", "ClientKindNo"},
    {"IndustryNo", "KHBIndustry", "IndustryNo"},
    // only counters: a guide's shop in JBEmployee is the till side's, without a key
    {"ShopNo", "QTShop", "ShopNo", "QTShopTem"},

    // accounts, settlement, expense items, in/out types
    {"RePayType", "JBAccountDetail", "AccSubjectNo"},
    {"OutRePayType", "JBAccountDetail", "AccSubjectNo"},
    {"InRePayType", "JBAccountDetail", "AccSubjectNo"},
    {"ExpenseNo", "JBExpense", "ExpenseNo"},
    {"TypeNo", "JBAccountObj", "TypeNo", "JBAccountDetail"},
    {"TypeNo", "JBExpenseType", "TypeNo", "JBExpense"},
    // elsewhere InOutTypeNo is the kind of a receipt (1) or return (2)
    {"InOutTypeNo", "JBSTInOutType", "STInOutTypeNo", "CKOtherInOut"},
};

const QStringList kTillTables = {QStringLiteral("QTSaleOrder"), QStringLiteral("QTSaleOrderDetail"),
                                 QStringLiteral("QTOnOverORder")};

bool inList(const char* blankSeparated, const QString& table)
{
    return QString::fromLatin1(blankSeparated).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(table, Qt::CaseInsensitive);
}

bool ruleForDataSets(const QString& table, const QString& column) { return emptyAsNull(table, column); }

// The dataset write-back asks here which columns hold master keys.
const bool kInstalled = (DataSet::setEmptyAsNullRule(&ruleForDataSets), true);
} // namespace

const std::vector<MasterKey>& all() { return kKeys; }

std::vector<const MasterKey*> of(const QString& table, const QString& column)
{
    std::vector<const MasterKey*> out;
    for (const MasterKey& k : kKeys) {
        if (column.compare(QLatin1String(k.column), Qt::CaseInsensitive) != 0)
            continue;
        if (table.compare(QLatin1String(k.master), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(k.masterKey), Qt::CaseInsensitive) == 0)
            continue;
        if (*k.onlyIn && !table.isEmpty() && !inList(k.onlyIn, table))
            continue;
        out.push_back(&k);
    }
    return out;
}

bool isTillTable(const QString& table) { return kTillTables.contains(table, Qt::CaseInsensitive); }

bool emptyAsNull(const QString& table, const QString& column)
{
    return !isTillTable(table) && !of(table, column).empty();
}

} // namespace MasterKeys
