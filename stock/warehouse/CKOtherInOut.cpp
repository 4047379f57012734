/*
 * Builds the window for other receipts and issues. It has one warehouse, a direction box, and a
 * business-type box filled from JBSTInOutType. The direction box is not bound to data:
 * dtsMainAfterOpen shows the stored InOutFlag in it, suiCmbStoreTypeChange narrows the type list
 * to that flag while the note is editable, and SaveOrder writes the box's index back into
 * InOutFlag before the frame saves. listTypes reopens dtsListType and refills the type box with
 * its signals blocked, then refreshes the box's data link. Add and edit unlock the direction box,
 * and toolbar state 3 locks both boxes.
 */
#include "stock/warehouse/CKOtherInOut.h"
#include "core/windows/WindowCatalogue.h"
#include "stock/warehouse/WarehouseKinds.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>

// Registers both windows in the catalogue; the second key is the picker that Declare passes on,
// and bQueryExecute creates the picker by that key.
HV_WINDOW(TfrmCKOtherInOut, "frmCKOtherInOut", WindowOpenMode::MdiChild, "frmCKOtherInOut", "NCKOtherInOut");
HV_WINDOW(TfrmSelecCKOtherInOut, "frmSelecCKOtherInOut", WindowOpenMode::Inner, "", "");

namespace {
// InOutFlag holds the direction index (0 in, 1 out), and InOutTypeNo holds the business type.
const QString kDirection = QStringLiteral("InOutFlag");
const QString kType = QStringLiteral("InOutTypeNo");
} // namespace

TfrmCKOtherInOut::TfrmCKOtherInOut(QWidget* parent) : TfrmRootStockOrder(parent, QStringLiteral("frmCKOtherInOut"))
{
    // The footer's first column carries the total label; Quantity and CKAmount follow it as the
    // summed columns.
    Declare(OtherInOutDocument(), {"其他收发货单", "Other In-and-Out Bill", QStringLiteral("frmSelecCKOtherInOut"),
             {QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("CKAmount")}});
    suiCmbStoreType = Named<QComboBox>(pnlMain, "suiCmbStoreType");
    suiCmbStoreType->addItems({tx("入库类", "In-Warehouse Type"), tx("出库类", "Out-Warehouse Type")});
    // Index -1 keeps the box blank until a note is opened or a direction is picked, and the box
    // stays disabled until add or edit.
    suiCmbStoreType->setCurrentIndex(-1);
    suiCmbStoreType->setEnabled(false);
    Header().add(tx("出入库类型", "in-and-out type"), suiCmbStoreType);
    suidblkbInOutType = Named<QComboBox>(pnlMain, "suidblkbInOutType");
    suidblkbInOutType->setEnabled(false);
    Header().add(tx("收发货类型", "Business type"), suidblkbInOutType);
    suidbStoreName = AddHeaderLookup(3, "suidbStoreName", "btSelectStore", tx("仓库", "Store"));
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    suidbEmployeeName = AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));
    AddMemo();
    costLines = true;
    resultColumns = {QStringLiteral("CKAmount")};

    dtsListType = new DataSet(this);
    // %s is not a printf argument: listTypes replaces it with a whole condition such as
    // InOutFlag=0.
    strListSQL = QStringLiteral("Select* From JBSTInOutType Where %s Order By STInOutTypeNo");
    // The type box is bound to InOutTypeNo before it has any items, so listTypes refreshes the
    // link after each refill for the stored value to find its item.
    DataLink::bindData(suidblkbInOutType, *dtsMain, kType);
    // Starts with the full list, so a stored note of either direction can show its type.
    listTypes(QStringLiteral("1=1"));
    const auto changed = [this] { Guarded([this] { suiCmbStoreTypeChange(); }); };
    // Choosing the shown direction again offers its types as well.
    connect(suiCmbStoreType, &QComboBox::activated, this, changed);
    // Both signals reach the same handler, so a real index change may run it twice; the second run
    // reopens the same list.
    connect(suiCmbStoreType, &QComboBox::currentIndexChanged, this, changed);
    // Assigning replaces any earlier afterOpen handler; dtsMainAfterOpen calls the frame's handler
    // itself.
    dtsMain->afterOpen = [this](DataSet&) { dtsMainAfterOpen(); };
}

void TfrmCKOtherInOut::listTypes(const QString& where)
{
    dtsListType->close();
    // The template is copied first because QString::replace edits in place and the template must
    // keep its %s.
    dtsListType->open(QString(strListSQL).replace(QStringLiteral("%s"), where));
    // Blocks the type box's signals while it is cleared and refilled, so the refill reports no
    // index changes.
    const QSignalBlocker quiet(suidblkbInOutType);
    suidblkbInOutType->clear();
    // Each row adds its Name as the shown text and its STInOutTypeNo as the item data.
    for (int r = 0; r < dtsListType->recordCount(); ++r)
        suidblkbInOutType->addItem(dtsListType->valueAt(r, dtsListType->fieldIndex(QStringLiteral("Name"))).toString(),
                                   dtsListType->valueAt(r, dtsListType->fieldIndex(QStringLiteral("STInOutTypeNo"))));
    // After the refill the link re-reads InOutTypeNo. A type that is not in the new list leaves
    // the index at -1, and suiCmbStoreTypeChange checks for that.
    if (DataLink* link = DataLink::of(suidblkbInOutType))
        link->refresh();
}

void TfrmCKOtherInOut::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    // A stored note shows its own direction and type, never a default.
    const QSignalBlocker quiet(suiCmbStoreType);
    // An empty dataset or a null flag gives -1. Only 0 and 1 map to an item, so a flag of 5 also
    // blanks the box.
    const QVariant direction = dtsMain->isEmpty() ? QVariant() : dtsMain->value(kDirection);
    suiCmbStoreType->setCurrentIndex(direction.isNull() ? -1 : direction.toInt() == 0 ? 0 : direction.toInt() == 1 ? 1 : -1);
    // Reloads every type regardless of direction, so a note opened for viewing always has its
    // stored type in the list.
    listTypes(QStringLiteral("1=1"));
}

void TfrmCKOtherInOut::suiCmbStoreTypeChange()
{
    // Runs only while save is enabled and a direction is chosen; the index changes made in code
    // are blocked elsewhere, so they never reach here.
    if (!bSave->isEnabled() || suiCmbStoreType->currentIndex() < 0)
        return;
    suidblkbInOutType->setEnabled(true);
    // Index 0 lists the types with InOutFlag=0, and index 1 lists those with InOutFlag=1.
    listTypes(suiCmbStoreType->currentIndex() == 0 ? QStringLiteral("InOutFlag=0") : QStringLiteral("InOutFlag=1"));
    // A type of the other direction does not stay behind unseen.
    if (suidblkbInOutType->currentIndex() < 0 && !dtsMain->value(kType).isNull()) {
        dtsMain->edit();
        dtsMain->setValue(kType, QVariant());
    }
}

void TfrmCKOtherInOut::bAddExecute()
{
    // The frame's add runs first. The direction is then blanked with signals blocked, so no filter
    // runs, and the type box waits for a direction.
    TfrmRootStockOrder::bAddExecute();
    const QSignalBlocker quiet(suiCmbStoreType);
    suiCmbStoreType->setCurrentIndex(-1);
    suiCmbStoreType->setEnabled(true);
    suidblkbInOutType->setEnabled(false);
}

void TfrmCKOtherInOut::bEditExecute()
{
    // Unlike add, edit keeps the note's direction, and the type box stays locked until a direction
    // is chosen.
    TfrmRootStockOrder::bEditExecute();
    suiCmbStoreType->setEnabled(true);
    suidblkbInOutType->setEnabled(false);
}

void TfrmCKOtherInOut::SetsuiToolar(int intType)
{
    TfrmRootStockOrder::SetsuiToolar(intType);
    // Browsing (cancel, save, audit, un-audit) locks both boxes.
    if (intType == 3) {
        suiCmbStoreType->setEnabled(false);
        suidblkbInOutType->setEnabled(false);
    }
}

QWidget* TfrmCKOtherInOut::ControlOf(const QString& Field)
{
    // The direction is chosen in its box, which the save writes into the header.
    if (Field.compare(kDirection, Qt::CaseInsensitive) == 0)
        return suiCmbStoreType;
    return TfrmRootStockOrder::ControlOf(Field);
}

void TfrmCKOtherInOut::SaveOrder(QString& ErrMsg)
{
    // Writes index 0 or 1 into InOutFlag before the frame saves, so validation sees it; a blank
    // box leaves the stored flag unchanged.
    if (dtsMain->active() && suiCmbStoreType->currentIndex() >= 0) {
        dtsMain->edit();
        dtsMain->setValue(kDirection, suiCmbStoreType->currentIndex());
    }
    TfrmRootStockOrder::SaveOrder(ErrMsg);
}

TfrmSelecCKOtherInOut::TfrmSelecCKOtherInOut(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelecCKOtherInOut"))
{
    SetPicker(tx("选择其他收发货单", "Bill List"), QStringLiteral("SQLSelectCKOther"), false);
}
