/*
 * Builds the one-sheet stocktake window and its picker, the two-way choice dialogs it uses, and
 * the base that the stocktake documents share. The base hides red reversal, adds the read-only
 * begin and end times, and once the lines open it makes the counted column drive each line through
 * AmountFieldChange and SetDifference. On the sheet, a goods put on a line gets its book quantity
 * and a count of 0. A goods entered on a second line is resolved after post through the options
 * dialog, and the audit asks for a partial or full count through the method dialog.
 */
#include "stock/warehouse/CKCheck.h"
#include "stock/warehouse/StocktakePosting.h"
#include "stock/warehouse/WarehouseKinds.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/DataSetUtils.h"
#include "core/data/Rights.h"
#include "core/data/SameKeys.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/LineArithmetic.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

HV_WINDOW(TfrmCKCheck, "frmCKCheck", WindowOpenMode::MdiChild, "frmCKCheck", "NCKCheck");
HV_WINDOW(TfrmSelectCKCheck, "frmSelectCKCheck", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmCheckMethod, "frmCheckMethod", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmCKCheckOptions, "frmCKCheckOptions", WindowOpenMode::Inner, "", "");

using namespace stocktake;

namespace {
// The column holding a line's goods key, used to find the book quantity and to detect a goods
// entered twice.
const QString kGoods = QStringLiteral("GoodsNo");
} // namespace

// ---- the two choice dialogs ------------------------------------------------------

TfrmStocktakeChoice::TfrmStocktakeChoice(QWidget* parent, const QString& name, const QString& caption,
                                         const QString& label, const QString& group, const QString& item0,
                                         const QString& item1)
    : TfrmRootDialog(parent, name)
{
    setWindowTitle(caption);
    // The method dialog passes no label, so it shows only the group of two options.
    if (!label.isEmpty())
        body()->addWidget(new QLabel(label, suiForm1));
    rgrpCheckOptions = Named<QGroupBox>(suiForm1, "rgrpCheckOptions");
    rgrpCheckOptions->setTitle(group);
    auto* items = new QVBoxLayout(rgrpCheckOptions);
    rbOption0 = Named<QRadioButton>(rgrpCheckOptions, "rbOption0", item0);
    rbOption1 = Named<QRadioButton>(rgrpCheckOptions, "rbOption1", item1);
    items->addWidget(rbOption0);
    items->addWidget(rbOption1);
    // Item 0 starts out checked, so "确定" always yields 0 or 1 and never leaves both options
    // unchecked.
    rbOption0->setChecked(true);
    body()->addWidget(rgrpCheckOptions);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    bOK = AddButton(suiForm1, "bOK", tx("确定", "OK"), row);
    bCancel = AddButton(suiForm1, "bCancel", tx("取消", "Cancel"), row);
    body()->addLayout(row);
    connect(bOK, &QPushButton::clicked, this, [this] {
        // Option 1 gives 1 and anything else gives 0; this is the only place intResult becomes
        // non-negative.
        intResult = rbOption1->isChecked() ? 1 : 0;
        Close();
    });
    // Cancel leaves intResult unchanged, so it stays at the -1 that FormShow set.
    connect(bCancel, &QPushButton::clicked, this, [this] { Close(); });
}

void TfrmStocktakeChoice::FormShow()
{
    TfrmRootDialog::FormShow();
    // The result is reset on every show, so a dialog shown again after an earlier "确定" reports -1
    // when it is closed without choosing.
    intResult = -1;
}

TfrmCheckMethod::TfrmCheckMethod(QWidget* parent)
    : TfrmStocktakeChoice(parent, QStringLiteral("frmCheckMethod"), tx("选择盘点方法", "How To Count The Stock"), QString(),
                          tx("盘点方式选择", "Choose A way to count your stock"),
                          tx("商品部分盘点（没有盘到的商品库存保持不变）",
                             "Partial stock count (inventory not counted will remain the same)"),
                          tx("商品全部盘点（没有盘到的商品库存清为零）",
                             "Complete stock count (inventory not counted will be reset)"))
{
}

// The English build shows this dialog in Chinese as well.
TfrmCKCheckOptions::TfrmCKCheckOptions(QWidget* parent)
    : TfrmStocktakeChoice(parent, QStringLiteral("frmCKCheckOptions"), QStringLiteral("选择操作方式"),
                          QStringLiteral("该商品已存在盘点记录，请选择操作方式："), QString(),
                          QStringLiteral("累加原来的盘点数量"), QStringLiteral("覆盖原来的盘点数量"))
{
    // The caption is Chinese in every build, so the English log name is set here.
    SetEnglishLogName(QStringLiteral("Choose operation mode"));
}

// ---- what the stocktakes share ------------------------------------------------------

TfrmStocktakeOrder::TfrmStocktakeOrder(QWidget* parent, const QString& name) : TfrmRootStockOrder(parent, name)
{
    // A stocktake has no red reversal: its menu item goes.
    for (QAction* a : suiOrderMenu->actions())
        if (a->text() == tx("冲红", "Invalid"))
            a->setVisible(false);
    // The toolbar button is hidden as well as the menu item; SetsuiToolar also disables it after
    // the base has set the toolbar state.
    bRed->setVisible(false);
    // The value of the differences is at cost.
    headerCostFields = {QStringLiteral("Amount")};
}

void TfrmStocktakeOrder::AddTimes()
{
    suidbBeginTime = Named<QLineEdit>(pnlMain, "suidbBeginTime");
    suidbEndTime = Named<QLineEdit>(pnlMain, "suidbEndTime");
    // The times go on a fresh header row after the fields added before them.
    Header().endRow();
    Header().add(tx("开始时间", "Begin Time"), suidbBeginTime);
    Header().add(tx("结束时间", "End Time"), suidbEndTime);
    for (QLineEdit* e : {suidbBeginTime, suidbEndTime}) {
        e->setReadOnly(true);
        // With no focus the edits are skipped when tabbing, so the operator never lands on a value
        // they cannot change.
        e->setFocusPolicy(Qt::NoFocus);
    }
    DataLink::bind(suidbBeginTime, *dtsMain, QStringLiteral("BeginTime"));
    DataLink::bind(suidbEndTime, *dtsMain, QStringLiteral("EndTime"));
}

void TfrmStocktakeOrder::StocktakeLinesOpened(const QStringList& results)
{
    // The base handlers are installed first, so the changes below override them rather than being
    // overwritten.
    TfrmRootOrderBill::dtsDetailAfterOpen();
    for (const QString& n : results)
        if (Field* f = dtsDetail->findField(n))
            f->setOnChange(nullptr);
    if (Field* real = dtsDetail->findField(kReal))
        real->setOnChange([this](Field& f) { AmountFieldChange(f); });
    SetCostPriceView(*dtsDetail, kCost, kValue);
}

void TfrmStocktakeOrder::SetDifference()
{
    // For example, counted 8 and book 10 give a difference of -2; at a cost of 3.5 the value is
    // -7, rounded half away from zero to 4 decimals.
    const double diff = dtsDetail->value(kReal).toDouble() - dtsDetail->value(kBook).toDouble();
    dtsDetail->setValue(kDiff, diff);
    dtsDetail->setValue(kValue, RoundHalfAway(diff * dtsDetail->value(kCost).toDouble(), 4));
}

void TfrmStocktakeOrder::SetEndTime(const QString& OrderNo, bool SetIt)
{
    // The main table name picks the document's header table for the end-time update.
    SetStocktakeEndTime(strMTableName, OrderNo, SetIt);
}

void TfrmStocktakeOrder::SetsuiToolar(int intType)
{
    TfrmRootStockOrder::SetsuiToolar(intType);
    bRed->setEnabled(false);
    // The times are the server's, never typed.
    for (QLineEdit* e : {suidbBeginTime, suidbEndTime})
        if (e)
            e->setReadOnly(true);
}

// ---- the sheet -----------------------------------------------------------------------

TfrmCKCheck::TfrmCKCheck(QWidget* parent) : TfrmStocktakeOrder(parent, QStringLiteral("frmCKCheck"))
{
    Declare(StocktakeDocument(), {"仓库盘点单（方法1）", "Cehck Bill(first method)", QStringLiteral("frmSelectCKCheck"),
             {QStringLiteral("GoodsCode"), kDiff, kBook, kReal, kValue}});
    suidbStoreName = AddHeaderLookup(3, "suidbStoreName", "btSelectStore", tx("盘点仓库", "Warehouse"));
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    suidbEmployeeName = AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));
    AddMemo();
    AddTimes();
    dtsDetail->afterOpen = [this](DataSet&) { dtsDetailAfterOpen(); };
    // After each post, the new line is checked for a goods already on another line.
    dtsDetail->afterPost = [this](DataSet&) { dtsDetailAfterPost(); };
}

void TfrmCKCheck::dtsDetailAfterOpen()
{
    // The counted unit quantity keeps the engine's handler.
    StocktakeLinesOpened({kDiff});
}

void TfrmCKCheck::AmountFieldChange(Field& field)
{
    // The base handling runs first. While off lives, the listed columns are written with their
    // handlers detached, so the writes below do not re-enter this method.
    TfrmStocktakeOrder::AmountFieldChange(field);
    DetachedChanges off(*dtsDetail, {kDiff, QStringLiteral("UnitQuantity"), kReal});
    SetDifference();
    const double real = dtsDetail->value(kReal).toDouble();
    // The unit quantity is refreshed only when the count itself changed and the lines carry a unit
    // quantity. For example, a count of 3 at rate 12 gives 36 and a MixUnit of "36" followed by
    // the unit; a rate of 0 counts as 1.
    if (field.name().compare(kReal, Qt::CaseInsensitive) == 0 && dtsDetail->findField(QStringLiteral("UnitQuantity"))) {
        double rate = dtsDetail->value(QStringLiteral("UnitRate")).toDouble();
        if (rate == 0)
            rate = 1;
        const double unitQty = real * rate;
        dtsDetail->setValue(QStringLiteral("UnitQuantity"), unitQty);
        dtsDetail->setValue(QStringLiteral("MixUnit"), NumberText(unitQty) + dtsDetail->value(QStringLiteral("Unit")).toString());
    }
}

void TfrmCKCheck::AfterFillGoods()
{
    const QString store = dtsMain->value(QStringLiteral("StoreNo")).toString();
    // Without a warehouse there is no book quantity to read, so the line keeps its values and only
    // the message shows.
    if (store.isEmpty()) {
        ShowInfoMsg(tx("请选择盘点仓库！", "Please choose the warehouse!"));
        return;
    }
    DetachedChanges off(*dtsDetail, {kReal, kDiff, QStringLiteral("UnitQuantity")});
    const double book = GetStoreQuantity(store, dtsDetail->value(kGoods).toString());
    dtsDetail->setValue(kBook, book);
    // A new line starts counted at 0, so its difference is minus the book quantity: with a book of
    // 10 the line posts -10 until it is counted.
    dtsDetail->setValue(kReal, 0);
    SetDifference();
    dtsDetail->setValue(QStringLiteral("UnitQuantity"), 0);
    dtsDetail->setValue(QStringLiteral("MixUnit"), QStringLiteral("0") + dtsDetail->value(QStringLiteral("Unit")).toString());
}

// A goods entered on a second line: the later line survives, keeping or
// adding the earlier count, or goes when the operator cancels.
void TfrmCKCheck::dtsDetailAfterPost()
{
    // The guard stops re-entry from the removals and the post below, and skips read-only grids and
    // bulk changes made with controls disabled.
    if (m_inDuplicate || dbgDetail->isReadOnly() || dtsDetail->controlsDisabled())
        return;
    const QString goods = dtsDetail->value(kGoods).toString();
    if (goods.isEmpty())
        return;
    const int later = dtsDetail->recNo();
    // The other lines' goods as the server compares keys: a line of the
    // same goods stored under its key in another case is the same goods.
    QStringList others = ColumnTexts(*dtsDetail, kGoods);
    // The line's own slot is blanked so that it cannot match itself.
    others[later] = QString();
    const int earlier = KeyIndexOf(Db(), others, goods);
    if (earlier < 0)
        return;
    // The reset object clears the flag on every way out; while the flag is set, the accumulating
    // post below does not run this check again.
    m_inDuplicate = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inDuplicate};
    int choice = -1;
    {
        // The dialog is scoped so that it is gone before the lines are edited.
        TfrmCKCheckOptions options(this);
        options.exec();
        choice = options.intResult;
    }
    if (choice < 0) {
        // On cancel the later line is removed and the earlier one stays as it was.
        dtsDetail->setRecNo(later);
        dtsDetail->remove();
    } else {
        // The earlier count is read before its line is removed.
        const double kept = dtsDetail->valueAt(earlier, dtsDetail->fieldIndex(kReal)).toDouble();
        dtsDetail->setRecNo(earlier);
        dtsDetail->remove();
        // Removing the earlier line shifts a later one down by one: earlier 2 and later 5 leave
        // the surviving line at 4.
        dtsDetail->setRecNo(later > earlier ? later - 1 : later);
        if (choice == 0) {
            dtsDetail->edit();
            // Accumulate: an earlier count of 4 and a later count of 6 give 10; overwrite keeps
            // the later 6.
            dtsDetail->setValue(kReal, dtsDetail->value(kReal).toDouble() + kept);
            dtsDetail->post();
        }
    }
    // The footer totals are recomputed after a line is removed.
    SetSumFooter();
}

int TfrmCKCheck::stocktakeMethod(const QString&)
{
    TfrmCheckMethod choose(this);
    choose.exec();
    // 0 means a partial count, 1 a full count, and -1 means the dialog was closed without
    // choosing.
    return choose.intResult;
}

TfrmSelectCKCheck::TfrmSelectCKCheck(QWidget* parent) : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCKCheck"))
{
    SetPicker(QStringLiteral("选择盘点单(方法1)"), QStringLiteral("SQLSelectCKCheck"), false);
    SetEnglishLogName(QStringLiteral("Choose Check Bill (first method)"));
    // The value of the differences is at cost.
    costFields = {QStringLiteral("Amount")};
}
