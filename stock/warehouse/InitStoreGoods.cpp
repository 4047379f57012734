#include "stock/warehouse/InitStoreGoods.h"
#include "core/windows/WindowCatalogue.h"
#include "stock/warehouse/WarehousePostings.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"

HV_WINDOW(TfrmInitStoreGoods, "frmInitStoreGoods", WindowOpenMode::MdiChild, "frmInitStoreGoods", "NJBInitStore");
HV_WINDOW(TfrmSelectCKInitStore, "frmSelectCKInitStore", WindowOpenMode::Inner, "", "");

namespace {
const QString kOpenCost = QStringLiteral("CKPrice");
const QString kOpenValue = QStringLiteral("CKAmount");
} // namespace

TfrmInitStoreGoods::TfrmInitStoreGoods(QWidget* parent)
    : TfrmRootStockOrder(parent, QStringLiteral("frmInitStoreGoods"))
{
    Declare(OpeningStockDocument(), {"初始化库存商品录入", "Input begining stock", QStringLiteral("frmSelectCKInitStore"),
             {QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), kOpenValue}, {kOpenValue}});
    suidbStoreName = AddHeaderLookup(3, "suidbStoreName", "btSelectStore", tx("仓库", "Store"));
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    suidbEmployeeName = AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));
    AddMemo();
    headerChecks = {{QStringLiteral("StoreNo"),
                     tx("仓库不能为空！ ", "Warehouse can not be empty! Please choose warehouse."), suidbStoreName}};
    redMasterNegated = {kOpenValue};
    redDetailNegated = {QStringLiteral("Quantity"), kOpenValue};
    costLines = true;
    resultColumns = {kOpenValue};
    emptyBillEn = QStringLiteral("No Data can be audited!");
    alreadyAuditedEn = QStringLiteral("The bill has been audited,it can not be audited again! ");
}

void TfrmInitStoreGoods::SetOrderTotals()
{
    TfrmRootStockOrder::SetOrderTotals();
    // The lines keep the header's warehouse.
    const QVariant store = dtsMain->value(QStringLiteral("StoreNo"));
    for (dtsDetail->first(); !dtsDetail->eof(); dtsDetail->next()) {
        dtsDetail->edit();
        dtsDetail->setValue(QStringLiteral("StoreNo"), store);
        dtsDetail->post();
    }
}

void TfrmInitStoreGoods::ValidateRules(DataSet&, DataSet& Detail, QString& ErrMsg)
{
    for (int r = 0; r < Detail.recordCount(); ++r) {
        const QString goods = Detail.valueAt(r, Detail.fieldIndex(QStringLiteral("GoodsName"))).toString();
        const QString line = QString::number(Detail.valueAt(r, Detail.fieldIndex(QStringLiteral("SerialNo"))).toInt());
        if (Detail.valueAt(r, Detail.fieldIndex(QStringLiteral("Quantity"))).toDouble() <= 0) {
            Refuse(ErrMsg,
                   tx("第%1行商品【%2】的数量必须大于0！", "Line %1: the quantity of goods [%2] must be more than 0!")
                       .arg(line, goods),
                   nullptr);
            return FocusCell(r, QStringLiteral("Quantity"));
        }
        if (Detail.valueAt(r, Detail.fieldIndex(kOpenCost)).toDouble() < 0) {
            Refuse(ErrMsg,
                   tx("第%1行商品【%2】的成本价不能为负数！", "Line %1: the cost price of goods [%2] can not be minus!")
                       .arg(line, goods),
                   nullptr);
            return FocusCell(r, kOpenCost);
        }
    }
}

TfrmSelectCKInitStore::TfrmSelectCKInitStore(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCKInitStore"))
{
    SetPicker(tx("选择期初库存录入单", "Bill List"), QStringLiteral("SelectSQLInitStore"), false);
}
