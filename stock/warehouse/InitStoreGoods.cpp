/*
 * Builds the opening-stock window: warehouse, department and salesman lookups, a memo, and lines
 * whose CKAmount serves as both a summed footer column and the result column. The window's picker
 * lists the stored notes through the SelectSQLInitStore key.
 */
#include "stock/warehouse/InitStoreGoods.h"
#include "core/windows/WindowCatalogue.h"
#include "stock/warehouse/WarehouseKinds.h"
#include "platform/ui/Text.h"

HV_WINDOW(TfrmInitStoreGoods, "frmInitStoreGoods", WindowOpenMode::MdiChild, "frmInitStoreGoods", "NJBInitStore");
HV_WINDOW(TfrmSelectCKInitStore, "frmSelectCKInitStore", WindowOpenMode::Inner, "", "");

namespace {
// CKAmount is used both as a footer total and as the line's result column, so it is named once
// here.
const QString kOpenValue = QStringLiteral("CKAmount");
} // namespace

TfrmInitStoreGoods::TfrmInitStoreGoods(QWidget* parent)
    : TfrmRootStockOrder(parent, QStringLiteral("frmInitStoreGoods"))
{
    Declare(OpeningStockDocument(), {"初始化库存商品录入", "Input begining stock", QStringLiteral("frmSelectCKInitStore"),
             {QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), kOpenValue}});
    suidbStoreName = AddHeaderLookup(3, "suidbStoreName", "btSelectStore", tx("仓库", "Store"));
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    suidbEmployeeName = AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));
    AddMemo();
    // Marks this as a document whose lines carry cost prices, with CKAmount as its only result
    // column.
    costLines = true;
    resultColumns = {kOpenValue};
}

TfrmSelectCKInitStore::TfrmSelectCKInitStore(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCKInitStore"))
{
    SetPicker(tx("选择期初库存录入单", "Bill List"), QStringLiteral("SelectSQLInitStore"), false);
}
