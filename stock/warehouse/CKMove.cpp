#include "stock/warehouse/CKMove.h"
#include "core/data/SameKeys.h"
#include "core/windows/WindowCatalogue.h"
#include "stock/warehouse/WarehousePostings.h"
#include "core/documents/LineArithmetic.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"

HV_WINDOW(TfrmCKMove, "frmCKMove", WindowOpenMode::MdiChild, "frmCKMove", "NCKMove");
HV_WINDOW(TfrmSelectCKMove, "frmSelectCKMove", WindowOpenMode::Inner, "", "");

TfrmCKMove::TfrmCKMove(QWidget* parent) : TfrmRootStockOrder(parent, QStringLiteral("frmCKMove"))
{
    Declare(TransferDocument(), {"仓库调拨单", "Warehouse Allocation Bill", QStringLiteral("frmSelectCKMove"),
             {QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("CKAmount"),
              QStringLiteral("Amount")},
             {QStringLiteral("Amount"), QStringLiteral("CKAmount")}});
    suidbOutStoreName = AddHeaderLookup(7, "suidbOutStoreName", "btSelectOutStore", tx("调出仓库", "Out-Warehouse"));
    suidbInStoreName = AddHeaderLookup(8, "suidbInStoreName", "btSelectInStore", tx("调入仓库", "In-Warehouse"));
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    suidbEmployeeName = AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));
    AddMemo();
    headerChecks = {
        {QStringLiteral("OutStoreNo"), tx("调出仓库不能为空！ ", "The Out-Warehouse data can not be empty! "),
         suidbOutStoreName},
        {QStringLiteral("InStoreNo"), tx("调入仓库不能为空！ ", "The In-Warehouse data can not be empty! "),
         suidbInStoreName}};
    emptyLinesEn = QStringLiteral("Bill list can not be empty!  ");
    positiveQuantities = true;
    costLines = true;
    resultColumns = {QStringLiteral("Amount"), QStringLiteral("CKAmount")};
    redMasterNegated = {QStringLiteral("CKAmount"), QStringLiteral("Amount")};
    redDetailNegated = {QStringLiteral("Quantity"), QStringLiteral("CKAmount"), QStringLiteral("Amount")};
}

void TfrmCKMove::ValidateHeaderRules(DataSet& Main, QString& ErrMsg)
{
    // The same warehouse as the server compares keys.
    if (SameKey(Db(), Main.value(QStringLiteral("OutStoreNo")).toString(), Main.value(QStringLiteral("InStoreNo")).toString()))
        Refuse(ErrMsg,
               tx("调入仓库与调出仓库不能相同！ ",
                  "Out-allocation warehouse cannot be the same with the in-allocation warehouse! "),
               suidbInStoreName);
}

void TfrmCKMove::AmountFieldChange(Field& field)
{
    DataSet& d = *dtsDetail;
    DetachedChanges off(d, {QStringLiteral("UnitQuantity"), QStringLiteral("Quantity")});
    const double rate = d.value(QStringLiteral("UnitRate")).toDouble() == 0 ? 1.0
                                                                              : d.value(QStringLiteral("UnitRate")).toDouble();
    const QString unit = d.value(QStringLiteral("Unit")).toString();
    if (field.name().compare(QStringLiteral("UnitQuantity"), Qt::CaseInsensitive) == 0) {
        const double unitQty = d.value(QStringLiteral("UnitQuantity")).toDouble();
        d.setValue(QStringLiteral("Quantity"), unitQty / rate);
        d.setValue(QStringLiteral("MixUnit"), MixUnitText(unitQty, unit));
    } else if (field.name().compare(QStringLiteral("Quantity"), Qt::CaseInsensitive) == 0) {
        const double unitQty = d.value(QStringLiteral("Quantity")).toDouble() * rate;
        d.setValue(QStringLiteral("UnitQuantity"), unitQty);
        d.setValue(QStringLiteral("MixUnit"), MixUnitText(unitQty, unit));
    }
    const double qty = d.value(QStringLiteral("Quantity")).toDouble();
    d.setValue(QStringLiteral("Amount"), RoundHalfAway(qty * d.value(QStringLiteral("Price")).toDouble(), 4));
    d.setValue(QStringLiteral("CKAmount"), RoundHalfAway(qty * d.value(QStringLiteral("CKPrice")).toDouble(), 4));
}

void TfrmCKMove::PostStoreSide(DataSet& Lines, int InOutFlag, const QString& StoreField, bool UpdateCost)
{
    ::PostStoreSide(objectName(), *dtsMain, Lines, InOutFlag, StoreField, UpdateCost);
}

TfrmSelectCKMove::TfrmSelectCKMove(QWidget* parent) : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCKMove"))
{
    SetPicker(tx("选择调拨单", "Choose Warehouse Allocation Bill"), QStringLiteral("SQLSelectCKMove"), false);
}
