/*
 * Finished-goods receipt window and its picker. The constructor declares the receipt document,
 * builds the header and routes the "选生产单" action to btBBClick. btBBClick takes a completed,
 * audited order of the department, writes the order's product and unreceived quantity into the
 * header, and passes the order's lines to FillFromManuOrder, which replaces every line. After each
 * opening of the main data set, edits of the header quantity run ScaleMaterialLines. It scales the
 * lines from dblMasterOldQty to the new value and keeps that value as the next baseline.
 */
#include "production/manufacturing/InStoreOrder.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/DataSetUtils.h"
#include "core/data/SameKeys.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/LineArithmetic.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "production/manufacturing/ManuOrderPick.h"
#include "production/manufacturing/ManufacturingKinds.h"
#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

HV_WINDOW(TfrmSCInStoreOrder, "frmSCInStoreOrder", WindowOpenMode::MdiChild, "frmSCInStoreOrder", "NSCInStore");
HV_WINDOW(TfrmSelectSCInstore, "frmSelectSCInstore", WindowOpenMode::Inner, "", "");

namespace {
const QString kQuantity = QStringLiteral("Quantity");
const QString kCost = QStringLiteral("CKPrice");
const QString kValue = QStringLiteral("CKAmount");
} // namespace

TfrmSCInStoreOrder::TfrmSCInStoreOrder(QWidget* parent) : TfrmRootStockOrder(parent, QStringLiteral("frmSCInStoreOrder"))
{
    // The picker named here is the TfrmSelectSCInstore window registered above.
    Declare(ManuReceiptDocument(), {"生产验收入库单", "Manufacture Stock-in", QStringLiteral("frmSelectSCInstore"),
             {QStringLiteral("GoodsCode"), kQuantity, kValue}});
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门车间", "Department"));
    suidbEmployeeName = AddHeaderLookup(60, "suidbEmployeeName", "btSelectEmployee", tx("生产工人", "Employee"));
    suidbStoreName = AddHeaderLookup(3, "suidbStoreName", "btSelectStore", tx("验收仓库", "Store"));
    suidbGoodsName = AddHeaderEdit("suidbGoodsName", QStringLiteral("GoodsName"), tx("商品名称", "Goods name"));
    suidbModel = AddHeaderEdit("suidbModel", QStringLiteral("Model"), tx("规  格", "Model"));
    suidbBaseUnit = AddHeaderEdit("suidbBaseUnit", QStringLiteral("BaseUnit"), tx("单    位", "Unit"));
    suidbManuOrderNo = AddHeaderEdit("suidbManuOrderNo", QStringLiteral("ManuOrderNo"), tx("生产单号", "Manufacture Bill No."));
    suidbQuantity = AddHeaderEdit("suidbQuantity", kQuantity, tx("入库数量", "In-stock Qty"));
    suidbManuQuantity = AddHeaderEdit("suidbManuQuantity", QStringLiteral("ManuQuantity"), tx("生产数量", "Manufacture-Qty"));
    AddMemo();
    costLines = true;
    costViewFormat = false;
    resultColumns = {kValue};

    bOtherB->setIconText(tx("选生产单", "Select MPS"));
    // Only the toolbar action whose widget is btBB is made visible; the other actions keep their
    // state.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == btBB)
            a->setVisible(true);
    connect(bOtherB, &QAction::triggered, this, [this] { GuardedAction([this] { btBBClick(); }); });
    dtsMain->afterOpen = [this](DataSet&) { mainOpened(); };
}

void TfrmSCInStoreOrder::mainOpened()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    if (Field* f = dtsMain->findField(kQuantity))
        f->setOnChange([this](Field& field) { ScaleMaterialLines(field); });
    // The baseline is the stored quantity, so a saved receipt of 10 edited to 15 scales its lines
    // with ScaleLines(15, 10); an empty main data set starts from 0.
    dblMasterOldQty = dtsMain->isEmpty() ? 0 : dtsMain->value(kQuantity).toDouble();
}

void TfrmSCInStoreOrder::SetsuiToolar(int intType)
{
    // The base call comes first so that its settings for intType cannot leave these fields
    // editable.
    TfrmRootStockOrder::SetsuiToolar(intType);
    // The product and the order come from the order, never typed.
    for (QLineEdit* e : {suidbGoodsName, suidbModel, suidbBaseUnit, suidbManuOrderNo, suidbManuQuantity})
        e->setReadOnly(true);
}

void TfrmSCInStoreOrder::ScaleMaterialLines(Field& field)
{
    // A cleared quantity leaves the lines and the baseline as they are.
    if (field.value().isNull())
        return;
    const double qty = field.value().toDouble();
    // Here 0 only warns and puts focus back on the field; the lines are still scaled and the
    // baseline becomes 0, and the save's header check is what refuses it.
    if (qty == 0) {
        ShowInfoMsg(ZeroReceiptText());
        suidbQuantity->setFocus();
    }
    ScaleLines(qty, dblMasterOldQty);
    dblMasterOldQty = qty;
}

void TfrmSCInStoreOrder::btBBClick()
{
    if (!bSave->isEnabled()) {
        ShowInfoMsg(tx("单据不在编辑状态，不能选生产单！", "The bill is not in editor state! You can't choose MPS order"));
        return;
    }
    const QString department = dtsMain->value(QStringLiteral("DepartmentNo")).toString();
    // The department is required because the picker binds it as its filter.
    if (department.trimmed().isEmpty()) {
        ShowInfoMsg(tx("请选择部门车间！", "Please choose the department"));
        return;
    }
    // Passing true asks for completed orders: the picker filters on InAllFlag = 1 and CheckFlag =
    // 1.
    const QString number = PickManuOrder(this, department, true);
    if (number.isEmpty())
        return;
    DataSet& d = *dtsDetail;
    // Filled lines carry their order in RelateOrderNo; since filling replaces all lines, this
    // refuses only taking the same order again.
    if (KeyIndexOf(Db(), ColumnTexts(d, QStringLiteral("RelateOrderNo")), number) >= 0) {
        ShowInfoMsg(tx("该单已选过！", "The order has choose!"));
        return;
    }
    DataSet order;
    // Quantity is what is still to receive, with nulls read as 0: ordered 100 and already received
    // 60 gives 40, while ManuQty keeps the ordered 100.
    order.open(QStringLiteral("SELECT a.OrderNo, a.GoodsNo, a.Quantity AS ManuQty, "
                              "coalesce(a.Quantity, 0) - coalesce(a.InStoreQty, 0) AS Quantity, b.GoodsCode, "
                              "b.GoodsName, b.Model, b.BaseUnit FROM SCManuOrder a "
                              "LEFT JOIN JBGoods b ON a.GoodsNo = b.GoodsNo WHERE a.OrderNo = ?"),
               {number});
    if (order.isEmpty())
        return;
    // An order received in full has nothing left to take over: refused
    // before the header or the lines change.
    if (!(order.value(kQuantity).toDouble() > 0)) {
        ShowInfoMsg(ZeroReceiptText());
        return;
    }
    if (!dtsMain->isEditing())
        dtsMain->edit();
    for (const char* f : {"GoodsNo", "GoodsName", "Model", "BaseUnit"})
        dtsMain->setValue(QString::fromLatin1(f), order.value(QString::fromLatin1(f)));
    if (Field* code = dtsMain->findField(QStringLiteral("GoodsCode")))
        code->setValue(order.value(QStringLiteral("GoodsCode")));
    dtsMain->setValue(QStringLiteral("ManuOrderNo"), number);
    dtsMain->setValue(QStringLiteral("ManuQuantity"), order.value(QStringLiteral("ManuQty")));
    // Through the handler from mainOpened this write scales the current lines, so dblMasterOldQty
    // already equals this quantity when the lines below are filled.
    dtsMain->setValue(kQuantity, order.value(kQuantity));
    DataSet rows;
    // Each line offers the material issued but not yet consumed: TakeQuantity 50 with UsedQty 20
    // gives 30.
    rows.open(QStringLiteral("SELECT a.OrderNo, a.SerialNo, a.GoodsNo, a.TakeQuantity, a.UsedQty, "
                             "coalesce(a.TakeQuantity, 0) - coalesce(a.UsedQty, 0) AS Quantity, b.BarCode, b.GoodsCode, "
                             "b.GoodsName, b.Model, b.BaseUnit FROM SCManuOrderDetail a "
                             "LEFT JOIN JBGoods b ON a.GoodsNo = b.GoodsNo WHERE a.OrderNo = ? ORDER BY a.SerialNo"),
              {number});
    // An order without lines keeps the header just written and leaves the lines as they were.
    if (!rows.isEmpty())
        FillFromManuOrder(rows, number);
}

void TfrmSCInStoreOrder::FillFromManuOrder(DataSet& Rows, const QString& OrderNo)
{
    DataSet& d = *dtsDetail;
    ControlsDisabled off(d);
    // A pending line edit is dropped, then every row is deleted, so the receipt holds the lines of
    // one order only.
    if (d.isEditing())
        d.cancel();
    while (!d.isEmpty()) {
        d.first();
        d.remove();
    }
    {
        // The handlers of these columns stay detached until this block ends, which is before the
        // blank rows go in.
        DetachedChanges handlers(d, {QStringLiteral("GoodsName"), QStringLiteral("GoodsCode"), QStringLiteral("Unit"),
                                     kQuantity, kCost});
        for (Rows.first(); !Rows.eof(); Rows.next()) {
            d.append();
            const QString goods = Rows.value(QStringLiteral("GoodsNo")).toString();
            const double qty = Rows.value(kQuantity).toDouble();
            // The cost comes from the goods' price lookup, not from the order.
            const double cost = GetGoodsPrice(QString(), goods, 1);
            d.setValue(QStringLiteral("GoodsNo"), goods);
            for (const char* f : {"GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit", "TakeQuantity", "UsedQty"})
                d.setValue(QString::fromLatin1(f), Rows.value(QString::fromLatin1(f)));
            d.setValue(QStringLiteral("Unit"), Rows.value(QStringLiteral("BaseUnit")));
            d.setValue(QStringLiteral("UnitRate"), 1);
            SetDrawnQuantity(d, qty);
            d.setValue(kCost, cost);
            d.setValue(QStringLiteral("RelateOrderNo"), OrderNo);
            d.setValue(QStringLiteral("OrderSerialNo"), Rows.value(QStringLiteral("SerialNo")));
            // The line value is rounded half away from zero to 4 places: 3 × 1.23456 = 3.70368
            // gives 3.7037.
            d.setValue(kValue, RoundHalfAway(qty * cost, 4));
            d.post();
        }
    }
    // Blank rows for typing follow, and the cursor returns to the first line.
    AddBlankRows(d, 30);
    d.first();
}

TfrmSelectSCInstore::TfrmSelectSCInstore(QWidget* parent) : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectSCInstore"))
{
    SetPicker(tx("选择生产入库单", "选择生产入库单"), QStringLiteral("SQLSelectSCInStore"), false);
    SetEnglishLogName(QStringLiteral("Choose Manufacture Stock-in"));
}
