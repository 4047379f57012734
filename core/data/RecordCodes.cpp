/*
 * Maps each master table to its code columns in a fixed list matched by name without case. isCode
 * and trim both go through of, so a line added to kCodes brings both the column test and the
 * trimming to that table.
 */
#include "core/data/RecordCodes.h"
#include "platform/dataset/DataSet.h"

namespace RecordCodes {

namespace {
struct Codes {
    const char* table;
    const char* columns; // blank-separated
};
// One line per table whose records a clerk names by a code.
const Codes kCodes[] = {
    {"JBGoods", "GoodsCode BarCode"},
    {"JBGoodsBarCode", "BarCode"},
    {"JBGoodsType", "GoodsTypeCode"},
    {"JBBrand", "BrandCode"},
    {"JBDepartMent", "DepartmentCode"},
    {"JBSupplierType", "SupplierTypeCode"},
    {"JBClientType", "TypeCode"},
    {"JBSupplier", "SupplierCode"},
    {"JBClient", "ClientCode"},
    {"JBClientLevel", "LevelCode"},
    {"JBEmployee", "EmployeeCode"},
    {"JBStore", "StoreCode"},
    {"JBAccountObj", "TypeCode"},
    {"JBAccountDetail", "AccSubjectCode"},
    {"JBExpenseType", "TypeCode"},
    {"JBExpense", "ExpenseCode"},
    {"JBUser", "UserCode"},
    {"KHBSourece", "KHSoureceCode"},
    {"KHBStatus", "KHStatusCode"},
    {"KHContactMan", "LinkManCode"},
    {"QTShop", "ShopCode"},
    {"QTShopTem", "ShopTemCode"},
    {"QTCashier", "CashierCode"},
    {"QTCards", "CardsCode"},
    {"QTVoucher", "VoucherCode"},
};
} // namespace

QStringList of(const QString& table)
{
    for (const Codes& c : kCodes)
        if (table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(c.columns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {};
}

bool isCode(const QString& table, const QString& column) { return of(table).contains(column, Qt::CaseInsensitive); }

void trim(DataSet& Record, const QString& table)
{
    // An inactive or empty record has no current row to trim.
    if (!Record.active() || Record.isEmpty())
        return;
    for (const QString& column : of(table)) {
        Field* f = Record.findField(column);
        if (!f || f->isNull())
            continue;
        const QString text = f->asString();
        const QString trimmed = text.trimmed();
        // Unchanged values are skipped, so the row enters edit only when a value really changes;
        // null values are never touched.
        if (trimmed == text)
            continue;
        if (!Record.isEditing())
            Record.edit();
        f->setValue(trimmed);
    }
}

} // namespace RecordCodes
