/*
 * Builds the loss write-off window and its picker. The note names one warehouse, a department and
 * a salesman, and its lines are valued at cost.
 */
#include "stock/warehouse/CKLose.h"
#include "core/windows/WindowCatalogue.h"
#include "stock/warehouse/WarehouseKinds.h"
#include "platform/ui/Text.h"

HV_WINDOW(TfrmCKLose, "frmCKLose", WindowOpenMode::MdiChild, "frmCKLose", "NCKLose");
HV_WINDOW(TfrmSelectCKLose, "frmSelectCKLose", WindowOpenMode::Inner, "", "");

TfrmCKLose::TfrmCKLose(QWidget* parent) : TfrmRootStockOrder(parent, QStringLiteral("frmCKLose"))
{
    Declare(LossDocument(), {"报损单", "Abandon Bill", QStringLiteral("frmSelectCKLose"),
             {QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("CKAmount")}});
    suidbStoreName = AddHeaderLookup(3, "suidbStoreName", "btSelectStore", tx("仓库", "Store"));
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    suidbEmployeeName = AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));
    AddMemo();
    // The lines are valued at cost.
    costLines = true;
    // CKAmount is listed as a result column, computed for the line rather than typed.
    resultColumns = {QStringLiteral("CKAmount")};
}

TfrmSelectCKLose::TfrmSelectCKLose(QWidget* parent) : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCKLose"))
{
    // The picker's English text is also Chinese, so the English log name is set separately below.
    SetPicker(tx("选择报损单", "选择报损单"), QStringLiteral("SelectSQLCKLose"), false);
    SetEnglishLogName(QStringLiteral("Choose Abandon Bill"));
}
