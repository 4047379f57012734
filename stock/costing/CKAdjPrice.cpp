/*
 * This is the cost-adjustment note. Each line holds a goods' old cost (CKOPrice), new cost
 * (CkNPrice), their difference (Price), a quantity and the value moved (Amount, the difference
 * times the quantity). Picking a goods sets both costs to its current cost, the quantity from
 * GetStoreQuantity, and the difference and amount to 0. Typing the difference or the new cost
 * derives the other cost and the amount. Without the CostPriceView right, the cost columns are
 * masked and read-only. The red reversal is hidden, and the picker masks the same columns.
 */
#include "stock/costing/CKAdjPrice.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "stock/costing/CostingKinds.h"
#include <QAction>
#include <QMenu>

HV_WINDOW(TfrmCKAdjPrice, "frmCKAdjPrice", WindowOpenMode::MdiChild, "frmCKAdjPrice", "NCKAdirice");
HV_WINDOW(TfrmSelectCKAdjPrice, "frmSelectCKAdjPrice", WindowOpenMode::Inner, "", "");

namespace {
const QString kOld = QStringLiteral("CKOPrice");
const QString kNew = QStringLiteral("CkNPrice");
const QString kDiff = QStringLiteral("Price");
const QString kValue = QStringLiteral("Amount");
const QString kQty = QStringLiteral("Quantity");

// Field names are compared without regard to case.
bool named(const Field& f, const QString& name) { return f.name().compare(name, Qt::CaseInsensitive) == 0; }

// The lines' cost prices as the cost view shows them, the value they move
// as money; all masked without the cost right.
void ShowAdjustment(DataSet& lines)
{
    SetCostPriceView(lines, kOld, kNew, kDiff);
    HideCostColumns(lines, {kValue});
}
} // namespace

TfrmCKAdjPrice::TfrmCKAdjPrice(QWidget* parent) : TfrmRootStockOrder(parent, QStringLiteral("frmCKAdjPrice"))
{
    Declare(CostAdjustmentDocument(), {"成本调价单", "Cost-adjusting Bill", QStringLiteral("frmSelectCKAdjPrice"),
                                       {QStringLiteral("GoodsCode"), kQty, kValue}});
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    suidbEmployeeName = AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));
    AddMemo();
    // The note has no red reversal: its menu item and button go.
    for (QAction* a : suiOrderMenu->actions())
        if (a->text() == tx("冲红", "Invalid"))
            a->setVisible(false);
    bRed->setVisible(false);
    // After the frame's own handlers: the line's columns get this note's.
    auto frame = dtsDetail->afterOpen;
    dtsDetail->afterOpen = [this, frame](DataSet& ds) {
        if (frame)
            frame(ds);
        linesOpened();
    };
}

void TfrmCKAdjPrice::linesOpened()
{
    // Only the typed difference and new cost rework a line.
    for (const QString& name : {kQty, kValue, kOld})
        if (Field* f = dtsDetail->findField(name))
            f->setOnChange(nullptr);
    for (const QString& name : {kDiff, kNew})
        if (Field* f = dtsDetail->findField(name))
            f->setOnChange([this](Field& changed) { AmountFieldChange(changed); });
    ShowAdjustment(*dtsDetail);
    // initDbGrid reads this flag, so it reflects the right only once the lines have been opened.
    m_costVisible = CheckModuleRight(QStringLiteral("CostPriceView"));
}

void TfrmCKAdjPrice::initDbGrid(DBGrid* Grid, const QString& DataNo)
{
    TfrmRootStockOrder::initDbGrid(Grid, DataNo);
    // A masked cost is neither revealed by editing nor overwritten.
    if (Grid == dbgDetail && !m_costVisible) {
        for (const QString& name : {kOld, kNew, kDiff, kValue})
            if (const int c = Grid->findColumn(name); c >= 0)
                Grid->column(c).readOnly = true;
        Grid->applyColumns();
    }
}

void TfrmCKAdjPrice::AmountFieldChange(Field& field)
{
    const bool diff = named(field, kDiff);
    if (!diff && !named(field, kNew))
        return;
    // The handlers of the fields set below stay off, so writing the new cost does not re-enter
    // this method.
    DetachedChanges off(*dtsDetail, {kValue, kQty, kDiff, kNew});
    const double old = dtsDetail->value(kOld).toDouble();
    if (diff)
        dtsDetail->setValue(kNew, RoundHalfAway(old + dtsDetail->value(kDiff).toDouble(), 6));
    else
        dtsDetail->setValue(kDiff, RoundHalfAway(dtsDetail->value(kNew).toDouble() - old, 6));
    dtsDetail->setValue(kValue, RoundHalfAway(dtsDetail->value(kDiff).toDouble() * dtsDetail->value(kQty).toDouble(), 4));
}

void TfrmCKAdjPrice::AfterFillGoods()
{
    // All five fields are set below with their handlers off.
    DetachedChanges off(*dtsDetail, {kValue, kQty, kDiff, kNew, kOld});
    const QString goods = dtsDetail->value(QStringLiteral("GoodsNo")).toString();
    const double cost = GetGoodsPrice(QString(), goods, 1);
    dtsDetail->setValue(kOld, cost);
    dtsDetail->setValue(kNew, cost);
    // A fresh line moves no value until a difference or new cost is typed.
    dtsDetail->setValue(kDiff, 0.0);
    dtsDetail->setValue(kQty, GetStoreQuantity(QString(), goods));
    dtsDetail->setValue(kValue, 0.0);
}

TfrmSelectCKAdjPrice::TfrmSelectCKAdjPrice(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCKAdjPrice"))
{
    SetPicker(tx("选择成本调价单", "Bill List"), QStringLiteral("SQLSelectCKAdjPrice"), false);
    // The notes' amounts and the lines' costs are cost figures.
    dtsMain->afterOpen = [](DataSet& ds) { HideCostColumns(ds, {kValue}); };
    dtsDetail->afterOpen = [](DataSet& ds) { ShowAdjustment(ds); };
}
