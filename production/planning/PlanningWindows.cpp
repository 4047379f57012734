/*
 * Builds the master-plan and manufacturing-order windows on a shared base. The base strips out red
 * reversal, adds the header boxes, and keeps lists of read-only boxes and date boxes that
 * SetsuiToolar locks again after each tool-bar change. Both windows choose goods through
 * ChooseGoods. The order window also fills its lines from the product's bill of materials,
 * rescales them when the header quantity changes, and remembers that fill in m_filled, so
 * SaveOrder can mark untouched lines for the server to store from the fill. It also takes over a
 * plan through the plan picker and finishes an audited order through planning::FinishOrder.
 */
#include "production/planning/PlanningWindows.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/DataSetUtils.h"
#include "core/data/SameKeys.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/DocumentLog.h"
#include "core/documents/RootSelectOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "production/planning/PlanningKinds.h"
#include "production/planning/PlanningRules.h"
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <memory>

HV_WINDOW(TfrmSCMPlan, "frmSCMPlan", WindowOpenMode::MdiChild, "frmSCMPlan", "NSCMainPlanOrder");
HV_WINDOW(TfrmSCManuOrder, "frmSCManuOrder", WindowOpenMode::MdiChild, "frmSCManuOrder", "NSCMacOrder");

namespace {
const QString kGoodsNo = QStringLiteral("GoodsNo");
const QString kGoodsName = QStringLiteral("GoodsName");
const QString kQuantity = QStringLiteral("Quantity");
const QString kCost = QStringLiteral("CKPrice");
// These are the header columns copied from a goods row or a plan. ChooseGoods skips any the main
// set lacks, while btBBClick sets all four.
const QString kGoodsColumns[] = {QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("BaseUnit"),
                                 QStringLiteral("Model")};

} // namespace

// ---- what both windows share ---------------------------------------------------------

TfrmPlanningOrder::TfrmPlanningOrder(QWidget* parent, const QString& name) : TfrmRootStockOrder(parent, name)
{
    // No red reversal: the item, its shortcut and the tool-bar button go,
    // and the action reaches no operation.
    for (QAction* a : suiOrderMenu->actions())
        if (a->text() == tx("冲红", "Invalid")) {
            // The loop walks the list that actions() returned, so removing and deleting the action
            // does not disturb it.
            suiOrderMenu->removeAction(a);
            removeAction(a);
            delete a;
        }
    // The button goes with the tool bar's action that holds it.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == suitbRed) {
            suitbHead->removeAction(a);
            delete a;
        }
    // The pointer is cleared because its holding action is gone.
    suitbRed = nullptr;
    // bRed loses its handlers, its place on the window and its shortcut, so no key or click
    // reaches an operation.
    disconnect(bRed, &QAction::triggered, this, nullptr);
    removeAction(bRed);
    bRed->setShortcut(QKeySequence());
}

void TfrmPlanningOrder::AddGoodsBox(const QString& caption)
{
    // Both windows read the goods name through this edit and its button.
    const ProductBox product = AddProductBox(caption);
    suidbGoodsName = product.edit;
    suitbGoodsName = product.button;
}

QLineEdit* TfrmPlanningOrder::AddBound(const char* objectName, const QString& field, const QString& caption,
                                       bool readOnly)
{
    QLineEdit* e = AddHeaderEdit(objectName, field, caption);
    // Boxes are only recorded here; SetsuiToolar makes them read-only each time it runs.
    if (readOnly)
        m_readOnly << e;
    return e;
}

DateBox* TfrmPlanningOrder::AddDate(const char* objectName, const QString& field, const QString& caption)
{
    // Blank while the document has no date.
    auto* d = Named<DateBox>(pnlMain, objectName);
    // The date boxes go into m_dates, whose read-only state follows entry.
    DataLink::bind(d, *dtsMain, field);
    Header().add(caption, d);
    m_dates << d;
    return d;
}

void TfrmPlanningOrder::SetsuiToolar(int intType)
{
    // The base runs first, so these boxes end up locked whatever the base set. Entry is read from
    // the Save action being enabled.
    TfrmRootStockOrder::SetsuiToolar(intType);
    const bool entering = bSave->isEnabled();
    for (QWidget* w : m_readOnly) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(true);
        else
            w->setEnabled(false);
    }
    for (DateBox* d : m_dates)
        d->setReadOnly(!entering);
    if (suitbGoodsName)
        suitbGoodsName->setEnabled(entering && !suidbGoodsName->isReadOnly());
}

bool TfrmPlanningOrder::ChooseGoods(const QString& Name)
{
    DataSet goods;
    const bool found = LookupProduct(Name, goods);
    // For this scope the goods-name and quantity change handlers are detached, so the values set
    // below do not re-run goods selection or line scaling.
    DetachedChanges off(*dtsMain, {kGoodsName, kQuantity});
    if (!dtsMain->isEditing())
        dtsMain->edit();
    if (found) {
        const QString no = goods.value(kGoodsNo).toString();
        dtsMain->setValue(kGoodsNo, no);
        for (const QString& f : kGoodsColumns)
            if (dtsMain->findField(f))
                dtsMain->setValue(f, goods.value(f));
        // The goods row just read holds its cost price: no second round trip.
        dtsMain->setValue(kCost, goods.fieldByName(QStringLiteral("CostPrice")).asFloat());
    } else {
        // When no goods is found, the goods number, names and cost are cleared.
        dtsMain->setValue(kGoodsNo, QVariant());
        for (const QString& f : kGoodsColumns)
            if (dtsMain->findField(f))
                dtsMain->setValue(f, QString());
        dtsMain->setValue(kCost, QVariant());
    }
    // The quantity is reset to 1 in both cases; the order window sets dblMasterOldQty to the same
    // 1.
    dtsMain->setValue(kQuantity, 1);
    return found;
}

// ---- the master production plan --------------------------------------------------------

TfrmSCMPlan::TfrmSCMPlan(QWidget* parent) : TfrmPlanningOrder(parent, QStringLiteral("frmSCMPlan"))
{
    // The plan is declared with its document kind and its picker's window name.
    Declare(planning::PlanDocument(), {"主生产计划单", "MPS Bill", QStringLiteral("frmSelectSCMPlan"), {}});
    // A plan has no lines, nothing to export or import; the frame's steps over
    // the lines find an empty set.
    dtsDetail->createDataSet({{QStringLiteral("OrderNo")},
                              {QStringLiteral("SerialNo"), FieldType::Integer},
                              {kGoodsNo},
                              {QStringLiteral("GoodsCode")}});
    // The line panel is hidden when present.
    if (auto* lines = findChild<QWidget*>(QStringLiteral("pnlDetail")))
        lines->hide();
    // The Excel, delete-line and btAA buttons are hidden through the actions that hold them.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == suitbExcel || suitbHead->widgetForAction(a) == suitbDeleteLine
            || suitbHead->widgetForAction(a) == btAA)
            a->setVisible(false);
    AddGoodsBox(tx("商品名称", "Goods name"));
    suidbModel = AddBound("suidbModel", QStringLiteral("Model"), tx("规  格", "Model"), true);
    suidbBaseUnit = AddBound("suidbBaseUnit", QStringLiteral("BaseUnit"), tx("单  位", "Unit"), true);
    suidbQuantity = AddBound("suidbQuantity", kQuantity, tx("计划生产数", "Planned quantity"), false);
    suidbFinishDate = AddDate("suidbFinishDate", QStringLiteral("FinishDate"), tx("计划完工日期", "Finish date"));
    suidbSaleORder = AddBound("suidbSaleORder", QStringLiteral("SaleORder"), tx("销售订单", "Sales order"), true);
    suichkStopFlag = Named<QCheckBox>(pnlMain, "suichkStopFlag", tx("终止计划", "Give up Plan"));
    // StopFlag 1 shows as checked and 0 as unchecked.
    DataLink::bind(suichkStopFlag, *dtsMain, QStringLiteral("StopFlag"), 1, 0);
    Header().addBare(suichkStopFlag);
    AddMemo();
    // The goods button runs through Guarded.
    connect(suitbGoodsName, &QToolButton::clicked, this, [this] { Guarded([this] { suitbGoodsNameClick(); }); });
    dtsMain->afterOpen = [this](DataSet&) { mainOpened(); };
}

void TfrmSCMPlan::mainOpened()
{
    // The base after-open runs first; the goods-name handler is then attached to the field of each
    // fresh open.
    TfrmRootOrderBill::dtsMainAfterOpen();
    if (Field* f = dtsMain->findField(kGoodsName))
        f->setOnChange([this](Field& field) { SelectPlanGoods(field); });
}

// This replaces the base's new document: with no lines, it only cancels any edit, clears the
// master and enters mode 1. If the main set is not open, nothing happens.
void TfrmSCMPlan::NewOrder()
{
    // The master only: no blank lines.
    if (!dtsMain->active())
        return;
    if (dtsMain->isEditing())
        dtsMain->cancel();
    ClearDataSet(*dtsMain);
    intEdit = 1;
    SetsuiToolar(1);
}

void TfrmSCMPlan::suitbGoodsNameClick()
{
    // The button acts only during entry, with an editable name box and an open main set.
    if (!bSave->isEnabled() || suidbGoodsName->isReadOnly() || !dtsMain->active())
        return;
    SelectPlanGoods(dtsMain->fieldByName(kGoodsName));
}

// The plan has no lines, so whether the goods was found changes nothing further.
void TfrmSCMPlan::SelectPlanGoods(Field& field) { ChooseGoods(field.asString()); }

// ---- the manufacturing order -------------------------------------------------------------

TfrmSCManuOrder::TfrmSCManuOrder(QWidget* parent) : TfrmPlanningOrder(parent, QStringLiteral("frmSCManuOrder"))
{
    Declare(planning::ManuOrderDocument(), {"加工单", "Manufacture Bill", QStringLiteral("frmSelectSCManu"), {}});
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门车间", "Department"));
    suidbEmployeeName = AddHeaderLookup(60, "suidbEmployeeName", "btSelectEmployee", tx("生产工人", "Worker"));
    // The goods-code box exists only outside the English build.
    if (!Build::english())
        suidbGoodsCode = AddBound("suidbGoodsCode", QStringLiteral("GoodsCode"), tx("商品编号", "Goods code"), true);
    AddGoodsBox(tx("商品名称", "Goods name"));
    suidbModel = AddBound("suidbModel", QStringLiteral("Model"), tx("规  格", "Model"), true);
    suidbBaseUnit = AddBound("suidbBaseUnit", QStringLiteral("BaseUnit"), tx("单    位", "Unit"), true);
    suidbQuantity = AddBound("suidbQuantity", kQuantity, tx("生产数量", "Quantity"), false);
    suidbBeginDate = AddDate("suidbBeginDate", QStringLiteral("BeginDate"), tx("开工日期", "Begin date"));
    suidbEndDate = AddDate("suidbEndDate", QStringLiteral("EndDate"), tx("完工日期", "Finish date"));
    // The plan number is read-only: only btBBClick sets it, and a change of goods clears it.
    suidbMPlanOrderNo = AddBound("suidbMPlanOrderNo", QStringLiteral("MPlanOrderNo"), tx("主生产计划", "MPS Bill"), true);
    suidbInStoreQty = AddBound("suidbInStoreQty", QStringLiteral("InStoreQty"), tx("已入库数", "In stock qty"), true);
    suichkInAllFlag = Named<QCheckBox>(pnlMain, "suichkInAllFlag", tx("生产完工", "Manufacture finish"));
    DataLink::bind(suichkInAllFlag, *dtsMain, QStringLiteral("InAllFlag"), 1, 0);
    Header().addBare(suichkInAllFlag);
    // Completion changes only through FinishOrder, so its check box is disabled with the read-only
    // boxes.
    m_readOnly << suichkInAllFlag;
    AddMemo();
    connect(suitbGoodsName, &QToolButton::clicked, this, [this] { Guarded([this] { suitbGoodsNameClick(); }); });

    // The tool bar's two own buttons: completion and taking over a plan.
    bOtherA->setIconText(tx("完工", "Finish"));
    bOtherB->setIconText(tx("主生产计划", "MPS Bill"));
    // The plan take-over button is made visible through the action that holds it.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == btBB)
            a->setVisible(true);
    connect(bOtherB, &QAction::triggered, this, [this] { GuardedAction([this] { btBBClick(); }); });
    // These are the same two counters that StoreComponents passes back from the server.
    resultColumns = {QStringLiteral("TakeQuantity"), QStringLiteral("UsedQty")};
    dtsMain->afterOpen = [this](DataSet&) { mainOpened(); };
}

void TfrmSCManuOrder::mainOpened()
{
    // A freshly opened order carries no fill, so its lines cannot be marked as filled on save
    // until a new fill.
    m_filled = {};
    TfrmRootOrderBill::dtsMainAfterOpen();
    if (Field* f = dtsMain->findField(kGoodsName))
        f->setOnChange([this](Field& field) { SelectOrderGoods(field); });
    if (Field* f = dtsMain->findField(kQuantity))
        f->setOnChange([this](Field& field) { ScaleComponentLines(field); });
    // Seeded from the stored quantity so the first edit scales by new/old. An empty set starts at
    // 0, which leaves the lines unscaled.
    dblMasterOldQty = dtsMain->isEmpty() ? 0 : dtsMain->value(kQuantity).toDouble();
}

void TfrmSCManuOrder::SetsuiToolar(int intType)
{
    TfrmPlanningOrder::SetsuiToolar(intType);
    // Completion takes the audit right, on a stored order.
    bOtherA->setEnabled(Tag(bCheck) == 1 && !bSave->isEnabled());
    // The plan button stays enabled, and btBBClick itself refuses outside entry.
    bOtherB->setEnabled(true);
}

void TfrmSCManuOrder::suitbGoodsNameClick()
{
    if (!bSave->isEnabled() || suidbGoodsName->isReadOnly() || !dtsMain->active())
        return;
    SelectOrderGoods(dtsMain->fieldByName(kGoodsName));
}

void TfrmSCManuOrder::SelectOrderGoods(Field& field)
{
    // The goods number is taken before ChooseGoods overwrites it.
    const QString before = dtsMain->value(kGoodsNo).toString();
    if (!ChooseGoods(field.asString()))
        return; // the lines stay
    // Another product (as the server compares keys) is no longer the
    // plan's: the plan is not charged with it.
    if (!SameKey(Db(), dtsMain->value(kGoodsNo).toString(), before))
        dtsMain->setValue(QStringLiteral("MPlanOrderNo"), QVariant());
    // This matches the quantity 1 set by ChooseGoods and the factor 1 below, so the lines are per
    // unit; a later quantity of 5 multiplies each line by 5/1.
    dblMasterOldQty = 1;
    DataSet parts;
    planning::OpenComponents(parts, dtsMain->value(kGoodsNo).toString(), 1);
    FillComponentLines(parts);
}

void TfrmSCManuOrder::FillComponentLines(DataSet& Components)
{
    DataSet& d = *dtsDetail;
    // With the line controls disabled, any pending edit is dropped and every row is removed one by
    // one from the top.
    ControlsDisabled off(d);
    if (d.isEditing())
        d.cancel();
    while (!d.isEmpty()) {
        d.first();
        d.remove();
    }
    // The materials are lines 1, 2, ... as the components come, in one go:
    // no handler of a line runs on the way (their goods need no look-up,
    // and no figure of theirs is worked out from another).
    std::vector<std::pair<int, int>> copy;
    // Each pair maps a detail field index (to) to a component field index (from).
    for (const auto& [to, from] : {std::pair{QStringLiteral("SerialNo"), QStringLiteral("SerialNo")},
                                   {kGoodsNo, QStringLiteral("CGoodsNo")},
                                   {QStringLiteral("GoodsCode"), QStringLiteral("GoodsCode")},
                                   {kGoodsName, kGoodsName},
                                   {QStringLiteral("BarCode"), QStringLiteral("BarCode")},
                                   {QStringLiteral("Model"), QStringLiteral("Model")},
                                   {QStringLiteral("BaseUnit"), QStringLiteral("BaseUnit")},
                                   {kCost, QStringLiteral("CostPrice")},
                                   {kQuantity, kQuantity}})
        copy.emplace_back(d.fieldByName(to).index(), Components.fieldByName(from).index());
    d.appendRows(Components, copy);
    // The next serial number continues after the components.
    intSeria = Components.recordCount();
    AddBlankRows(d, 30);
    d.first();
    // Unit values are kept in component order, because StoredAsComponents matches them index by
    // index.
    QList<double> units;
    const int unit = Components.fieldIndex(QStringLiteral("Unit"));
    for (int r = 0; r < Components.recordCount(); ++r)
        units << Components.valueAt(r, unit).toDouble();
    // The change count is taken after the fill, so any later edit breaks the match in SaveOrder.
    // With no components the fill number is empty, and SaveOrder then never marks lines as filled.
    m_filled = {dtsMain->value(kGoodsNo).toString(),
                Components.isEmpty() ? QString() : Components.valueAt(0, Components.fieldIndex(QStringLiteral("FillNo"))).toString(),
                units, d.changeCount()};
}

void TfrmSCManuOrder::ScaleComponentLines(Field& field)
{
    // A null quantity changes nothing, not even dblMasterOldQty.
    if (field.value().isNull())
        return;
    const double qty = field.value().toDouble();
    // A zero only warns; the lines below are still multiplied by 0.
    if (qty == 0) {
        ShowInfoMsg(tx("成品数量不能为0！", "成品数量不能为0！"));
        suidbQuantity->setFocus();
    }
    DataSet& d = *dtsDetail;
    // Lines as the fill left them stay so once scaled.
    const bool filled = !m_filled.number.isEmpty() && d.changeCount() == m_filled.changes;
    if (dblMasterOldQty != 0 && d.active()) {
        ControlsDisabled off(d);
        const Field& code = d.fieldByName(QStringLiteral("GoodsCode"));
        Field& quantity = d.fieldByName(kQuantity);
        for (d.first(); !d.eof(); d.next()) {
            // Rows without a goods code, such as the blanks, are not scaled.
            if (code.value().toString().isEmpty())
                continue;
            d.edit();
            // Each line is scaled by new/old: for example, 0.6 with an old quantity of 2 and a new
            // one of 5 becomes 1.5.
            quantity.setValue(quantity.value().toDouble() * qty / dblMasterOldQty);
            d.post();
        }
        d.first();
    }
    if (filled)
        m_filled.changes = d.changeCount();
    // Once 0, the proportions are gone: later changes leave the lines.
    dblMasterOldQty = qty;
}

// A new order whose lines are its product's components as the fill gave
// them (scaled with the quantity) has them stored by the server from the
// fill; the window keeps the lines it holds.
void TfrmSCManuOrder::SaveOrder(QString& ErrMsg)
{
    // Pending grid and master edits are posted first, so the change count and values compared
    // below are final.
    dbgDetail->commitEdit();
    if (dtsDetail->isEditing())
        dtsDetail->post();
    if (dtsMain->isEditing())
        dtsMain->post();
    DataSet& d = *dtsDetail;
    HeldDocument& h = held();
    // The lines count as filled only for a new order whose lines are unchanged since the fill,
    // neither sorted nor filtered so the rows keep the fill's order, with the same goods, and
    // whose figures match the server's rounding.
    h.linesFilled = editMode() == 1 && !m_filled.number.isEmpty() && d.active() && d.changeCount() == m_filled.changes
                    && d.sort().isEmpty() && !d.filtered() && m_filled.goods == dtsMain->value(kGoodsNo).toString()
                    && planning::StoredAsComponents(d, m_filled.units, dtsMain->value(kQuantity).toDouble());
    h.filledStamp = h.linesFilled ? m_filled.number : QString();
    TfrmPlanningOrder::SaveOrder(ErrMsg);
}

void TfrmSCManuOrder::btBBClick()
{
    if (!bSave->isEnabled()) {
        ShowInfoMsg(tx("单据不在编辑状态，不能选主生产计划单!",
                       "The bill is not in editor state! You can't choose MPS Bill!"));
        return;
    }
    // The picker is created by name and destroyed right after exec returns.
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(QStringLiteral("frmSelectSCMPlan"), this));
    auto* picker = qobject_cast<TfrmRootSelectOrder*>(w.get());
    if (!picker)
        return;
    picker->strExplainWhere.clear();
    // Only audited, unstopped plans with quantity still unmade are listed.
    picker->strWhereStr = QStringLiteral(" a.Quantity>coalesce(a.ManuQuantity,0) And a.CheckFlag=1 And "
                                         "coalesce(a.StopFlag,0)=0");
    picker->exec();
    // The chosen number is taken and the picker's copy cleared.
    const QString plan = std::exchange(picker->strOrderNo, QString());
    w.reset();
    if (plan.isEmpty())
        return;
    DataSet p;
    if (!planning::OpenPlanRemainder(p, plan))
        return;
    const double qty = p.value(kQuantity).toDouble();
    {
        // The values below bypass the goods and quantity handlers, so no lookup or scaling runs;
        // the lines are rebuilt after this block.
        DetachedChanges off(*dtsMain, {kGoodsName, kQuantity});
        if (!dtsMain->isEditing())
            dtsMain->edit();
        const QString goods = p.value(kGoodsNo).toString();
        dtsMain->setValue(kGoodsNo, goods);
        for (const QString& f : kGoodsColumns)
            dtsMain->setValue(f, p.value(f));
        dtsMain->setValue(QStringLiteral("EndDate"), p.value(QStringLiteral("FinishDate")));
        dtsMain->setValue(kQuantity, qty);
        dtsMain->setValue(QStringLiteral("MPlanOrderNo"), plan);
        dtsMain->setValue(kCost, GetGoodsPrice(QString(), goods, 1));
    }
    DataSet parts;
    // The components are scaled straight to the remainder, with the same value as dblMasterOldQty.
    // For example, a remainder of 40 gives lines ×40, and a later quantity of 20 scales them by
    // 20/40.
    planning::OpenComponents(parts, p.value(kGoodsNo).toString(), qty);
    FillComponentLines(parts);
    dblMasterOldQty = qty;
}

void TfrmSCManuOrder::btAAClick()
{
    // The order must be open, not empty, and the user must hold the audit right.
    if (!dtsMain->active() || dtsMain->isEmpty())
        return;
    if (Tag(bCheck) != 1)
        return;
    // The shown copy answers at once; the stored flags decide below.
    if (dtsMain->value(QStringLiteral("CheckFlag")).toInt() != 1) {
        ShowInfoMsg(tx("该单未审核，不能完工！", "该单未审核，不能完工！"));
        return;
    }
    if (dtsMain->value(QStringLiteral("InAllFlag")).toInt() == 1) {
        ShowInfoMsg(tx("该单已完工，不需再完工！", "该单已完工，不需再完工！"));
        return;
    }
    if (!prompt::yesNo(tx("提示", "Hint"), tx("确实要做完工处理吗？", "确实要做完工处理吗？")))
        return;
    const QString number = dtsMain->value(QStringLiteral("OrderNo")).toString();
    QString refusal;
    try {
        refusal = planning::FinishOrder(number);
    } catch (const std::exception& e) {
        RethrowIfSessionLost(e);
        refusal = tx("完工失败！", "Finishing failed! ") + FailureReason(e);
    }
    // The log is written only when the finish succeeds.
    if (refusal.isEmpty())
        WriteLog(Ctx.CurUserName, DocumentLog::Done(DocumentLog::Step::Finish, strModuleCName, number));
    else
        ShowInfoMsg(refusal);
    // The order is reloaded by number either way, so the shown flags match the stored ones.
    strMTableIDValue = number;
    RefreshOrder();
}
