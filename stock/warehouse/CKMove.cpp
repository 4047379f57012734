/*
 * Builds the warehouse transfer window and its picker. The header names the warehouse goods leave
 * and the warehouse they enter. On a line, editing either the quantity or the unit quantity
 * recomputes the other and both amounts. Posting to a warehouse goes through the shared
 * PostStoreSide with the window name and the header, so both sides use the same data.
 */
#include "stock/warehouse/CKMove.h"
#include "core/windows/WindowCatalogue.h"
#include "stock/warehouse/WarehouseKinds.h"
#include "core/documents/LineArithmetic.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"

HV_WINDOW(TfrmCKMove, "frmCKMove", WindowOpenMode::MdiChild, "frmCKMove", "NCKMove");
HV_WINDOW(TfrmSelectCKMove, "frmSelectCKMove", WindowOpenMode::Inner, "", "");

TfrmCKMove::TfrmCKMove(QWidget* parent) : TfrmRootStockOrder(parent, QStringLiteral("frmCKMove"))
{
    Declare(TransferDocument(), {"仓库调拨单", "Warehouse Allocation Bill", QStringLiteral("frmSelectCKMove"),
             {QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("CKAmount"),
              QStringLiteral("Amount")}});
    // The out and in warehouses are separate lookups, so one transfer moves goods between two
    // warehouses.
    suidbOutStoreName = AddHeaderLookup(7, "suidbOutStoreName", "btSelectOutStore", tx("调出仓库", "Out-Warehouse"));
    suidbInStoreName = AddHeaderLookup(8, "suidbInStoreName", "btSelectInStore", tx("调入仓库", "In-Warehouse"));
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    suidbEmployeeName = AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));
    AddMemo();
    costLines = true;
    // Both amounts are computed in AmountFieldChange, never typed.
    resultColumns = {QStringLiteral("Amount"), QStringLiteral("CKAmount")};
}

void TfrmCKMove::AmountFieldChange(Field& field)
{
    DataSet& d = *dtsDetail;
    // The two quantities are written with their handlers detached, so setting one does not fire a
    // change back into this method.
    DetachedChanges off(d, {QStringLiteral("UnitQuantity"), QStringLiteral("Quantity")});
    // A rate of 0 counts as 1, which avoids dividing by zero and leaves the two quantities equal.
    const double rate = d.value(QStringLiteral("UnitRate")).toDouble() == 0 ? 1.0
                                                                              : d.value(QStringLiteral("UnitRate")).toDouble();
    const QString unit = d.value(QStringLiteral("Unit")).toString();
    if (field.name().compare(QStringLiteral("UnitQuantity"), Qt::CaseInsensitive) == 0) {
        const double unitQty = d.value(QStringLiteral("UnitQuantity")).toDouble();
        // For example, a unit quantity of 24 at rate 12 gives a quantity of 2.
        d.setValue(QStringLiteral("Quantity"), unitQty / rate);
        d.setValue(QStringLiteral("MixUnit"), MixUnitText(unitQty, unit));
    } else if (field.name().compare(QStringLiteral("Quantity"), Qt::CaseInsensitive) == 0) {
        // For example, a quantity of 2 at rate 12 gives a unit quantity of 24.
        const double unitQty = d.value(QStringLiteral("Quantity")).toDouble() * rate;
        d.setValue(QStringLiteral("UnitQuantity"), unitQty);
        d.setValue(QStringLiteral("MixUnit"), MixUnitText(unitQty, unit));
    }
    const double qty = d.value(QStringLiteral("Quantity")).toDouble();
    // Amount uses the line's Price and CKAmount its cost CKPrice, both rounded half away from zero
    // to 4 decimals; they are recomputed on every change.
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
