/*
 * Windows of the second stocktake method: the whole check, the count sheets that feed it, their
 * pickers, and a dialog listing goods that may have been missed or counted twice. On the whole
 * check, "开始盘点" fills the lines from the warehouse's stock and remembers the warehouse, the line
 * count and the stamp. SaveOrder passes these on so the server can store the lines itself. The
 * summary button and the audit sum the stored count sheets through the free SumCountSheets, merge
 * the result into the lines by SerialNo, and show any gaps in TfrmAllCheckMsg, whose blnOK says
 * whether the user confirmed. A count sheet takes its warehouse from the open whole check chosen
 * in its box.
 */
#include "stock/warehouse/CKAllCheck.h"
#include "core/data/DataSetUtils.h"
#include "core/data/ServerRefusals.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/DocumentSave.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "stock/warehouse/CKCheck.h"
#include "stock/warehouse/StocktakePosting.h"
#include "stock/warehouse/WarehouseKinds.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

HV_WINDOW(TfrmCKAllCheck, "frmCKAllCheck", WindowOpenMode::MdiChild, "frmCKAllCheck", "NCKWholeCheck");
HV_WINDOW(TfrmCKInputCheck, "frmCKInputCheck", WindowOpenMode::MdiChild, "frmCKInputCheck", "NCKInputCheck");
HV_WINDOW(TfrmSelectCKAllCheck, "frmSelectCKAllCheck", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectInputCheck, "frmSelectInputCheck", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmAllCheckMsg, "frmAllCheckMsg", WindowOpenMode::Inner, "", "");

using namespace stocktake;

namespace {
// These goods columns are copied into a line by the fill and when the summary adds a line; any
// column the detail lacks is skipped.
const QStringList kGoodsColumns = {"GoodsNo", "GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit", "SmallUnit",
                                   "SmallUnitQty", "BigUnit", "BigUnitQty", "ProduceArea", "ProduceName"};
} // namespace

// ---- the check dialog ------------------------------------------------------------------

// The English build shows this dialog in Chinese as well.
TfrmAllCheckMsg::TfrmAllCheckMsg(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmAllCheckMsg"))
{
    setWindowTitle(QStringLiteral("盘点单检查信息框"));
    SetEnglishLogName(QStringLiteral("Check bill check message"));
    auto* store = new QHBoxLayout;
    store->addWidget(new QLabel(QStringLiteral("仓库："), suiForm1));
    lblStoreName = Named<QLabel>(suiForm1, "lblStoreName");
    store->addWidget(lblStoreName, 1);
    body()->addLayout(store);
    // Each list gets a caption, a heading whose columns line up with ListEntry's layout (row
    // number, then goods name), and a read-only box that takes the spare height.
    const auto memo = [this](const char* caption, const char* name) {
        body()->addWidget(new QLabel(QString::fromUtf8(caption), suiForm1));
        body()->addWidget(new QLabel(QStringLiteral(" 行号        商品名称"), suiForm1));
        auto* m = Named<QPlainTextEdit>(suiForm1, name);
        m->setReadOnly(true);
        m->setMinimumSize(360, 120);
        body()->addWidget(m, 1);
        return m;
    };
    suiMemo1 = memo("以下商品可能漏盘：", "suiMemo1");
    suiMemo2 = memo("以下商品可能多盘：", "suiMemo2");
    Label3 = Named<QLabel>(suiForm1, "Label3");
    Label3->setText(QStringLiteral("请确认商品是否漏盘、多盘。"));
    Label4 = Named<QLabel>(suiForm1, "Label4");
    Label4->setText(QStringLiteral("若确认本次盘点无误请点击‘确定’，否则单击‘取消’"));
    body()->addWidget(Label3);
    body()->addWidget(Label4);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    bOK = AddButton(suiForm1, "bOK", QStringLiteral("确 定"), row);
    bCancel = AddButton(suiForm1, "bCancel", QStringLiteral("取 消 "), row);
    body()->addLayout(row);
    connect(bOK, &QPushButton::clicked, this, [this] {
        blnOK = true;
        Close();
    });
    connect(bCancel, &QPushButton::clicked, this, [this] { Close(); });
}

void TfrmAllCheckMsg::FormShow()
{
    TfrmRootDialog::FormShow();
    // blnOK is reset on every showing and is set only by the OK button, so Cancel or closing the
    // frame reads as no confirmation.
    blnOK = false;
}

// ---- the whole check ---------------------------------------------------------------------

TfrmCKAllCheck::TfrmCKAllCheck(QWidget* parent) : TfrmStocktakeOrder(parent, QStringLiteral("frmCKAllCheck"))
{
    Declare(WholeStocktakeDocument(), {"仓库盘点单（方法2）", "Check Bill(second method)", QStringLiteral("frmSelectCKAllCheck"),
             {QStringLiteral("GoodsCode"), kDiff, kBook, kReal, kValue}});
    suidbStoreName = AddHeaderLookup(3, "suidbStoreName", "btSelectStore", tx("盘点仓库", "Warehouse"));
    AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));
    AddMemo();
    AddTimes();
    auto* head = static_cast<QGridLayout*>(pnlMain->layout());
    grpFunction = Named<QGroupBox>(pnlMain, "grpFunction");
    grpFunction->setTitle(tx("功能按扭", "Function Key"));
    auto* buttons = new QHBoxLayout(grpFunction);
    suibtCreateGoods = AddButton(grpFunction, "suibtCreateGoods", tx("开始盘点", "Begin Check"), buttons);
    suibtDistrCheck = AddButton(grpFunction, "suibtDistrCheck", tx("盘点数据汇总", "Total Quantity"), buttons);
    // The function buttons sit on the header grid's last row, spanning columns 4 and 5.
    head->addWidget(grpFunction, head->rowCount() - 1, 4, 1, 2);
    // The fill button stays off until SetsuiToolar turns it on for type 1.
    suibtCreateGoods->setEnabled(false);
    connect(suibtCreateGoods, &QPushButton::clicked, this, [this] { GuardedAction([this] { suibtCreateGoodsClick(); }); });
    connect(suibtDistrCheck, &QPushButton::clicked, this, [this] { GuardedAction([this] { suibtDistrCheckClick(); }); });
    dtsMain->afterOpen = [this](DataSet&) { dtsMainAfterOpen(); };
    dtsDetail->afterOpen = [this](DataSet&) { dtsDetailAfterOpen(); };
}

void TfrmCKAllCheck::dtsMainAfterOpen()
{
    // Any open of the header forgets the last fill, so a remembered fill only ever belongs to the
    // note it was made on.
    m_filled = {};
    TfrmRootOrderBill::dtsMainAfterOpen();
    // Summing is offered only for a stored check whose CheckFlag is 0, the state that
    // loadOpenChecks lists as still open for counting.
    if (suibtDistrCheck)
        suibtDistrCheck->setEnabled(!dtsMain->isEmpty() && dtsMain->value(QStringLiteral("CheckFlag")).toInt() == 0);
}

void TfrmCKAllCheck::dtsDetailAfterOpen()
{
    StocktakeLinesOpened({kDiff, QStringLiteral("UnitQuantity")});
}

void TfrmCKAllCheck::AmountFieldChange(Field&)
{
    // kDiff is detached while SetDifference writes it, so writing the difference does not start
    // this handler again.
    DetachedChanges off(*dtsDetail, {kDiff});
    SetDifference();
}

void TfrmCKAllCheck::SetsuiToolar(int intType)
{
    TfrmStocktakeOrder::SetsuiToolar(intType);
    // On type 3 the summary button follows the same rule as after an open: an active, non-empty
    // check with CheckFlag 0.
    if (suibtDistrCheck && intType == 3)
        suibtDistrCheck->setEnabled(dtsMain->active() && !dtsMain->isEmpty()
                                    && dtsMain->value(QStringLiteral("CheckFlag")).toInt() == 0);
    // The lines come from "开始盘点" and the summary, never typed.
    dbgDetail->setReadOnly(true);
    if (suibtCreateGoods)
        suibtCreateGoods->setEnabled(intType == 1);
}

void TfrmCKAllCheck::suibtCreateGoodsClick()
{
    // The fill only runs while the note can be saved.
    if (!bSave->isEnabled())
        return;
    const QString store = dtsMain->value(QStringLiteral("StoreNo")).toString();
    if (store.isEmpty()) {
        ShowInfoMsg(tx("盘点仓库不能为空！", "Check-Warehouse can not be empty!"));
        return;
    }
    ControlsDisabled off(*dtsDetail);
    // The window's step (remembering the line for the line arithmetic) is
    // wanted on the line shown after the fill only.
    HeldHandler scroll(*dtsDetail, &DataSet::afterScroll);
    // A fill that fails leaves no lines to save as filled.
    m_filled = {};
    const QString stamp = fillLines(store);
    dtsDetail->first();
    scroll.done();
    // Example: a fill of warehouse S01 that gives 120 lines records {S01, 120, stamp}; SaveOrder
    // later compares both the warehouse and the count with the note as it stands.
    m_filled = {store, dtsDetail->recordCount(), stamp};
}

// A new check saved as its fill left it (its lines are never typed) has
// its lines stored by the server from its warehouse's stock as it is at the
// save, by the fill's own rule: 20,000 lines do not travel back from the
// client. The window keeps the lines it holds when the stock gave the
// stored ones the same stamp, and reads them otherwise.
void TfrmCKAllCheck::SaveOrder(QString& ErrMsg)
{
    HeldDocument& d = held();
    // All four tests must hold. Example: after filling 120 lines from warehouse A, switching the
    // header to B, or adding or deleting a line so that 121 or 119 remain, sends the held lines as
    // they are instead.
    d.linesFilled = editMode() == 1 && !m_filled.store.isEmpty()
                    && m_filled.store == dtsMain->value(QStringLiteral("StoreNo")).toString()
                    && m_filled.lines == dtsDetail->recordCount();
    // The stamp goes out only with the flag, so the server never sees the stamp of a fill that no
    // longer matches the lines.
    d.filledStamp = d.linesFilled ? m_filled.stamp : QString();
    TfrmStocktakeOrder::SaveOrder(ErrMsg);
}

QString TfrmCKAllCheck::fillLines(const QString& store)
{
    // The lines are cleared first, so a second fill replaces the first one instead of adding to
    // it.
    ClearDataSet(*dtsDetail);
    // The lines in one go, as they arrive (not through a dataset of their
    // own), numbered by their place in the rows' order (as the save numbers
    // them) and not yet counted: no difference.
    std::vector<std::pair<int, QString>> copied;
    // Each pair maps a detail field index to the result column it is filled from; goods columns
    // and SerialNo are used only where the detail has them.
    for (const QString& c : kGoodsColumns)
        if (Field* to = dtsDetail->findField(c))
            copied.emplace_back(to->index(), c);
    if (Field* serial = dtsDetail->findField(QStringLiteral("SerialNo")))
        copied.emplace_back(serial->index(), QStringLiteral("SerialNo"));
    copied.emplace_back(dtsDetail->fieldIndex(kBook), QStringLiteral("Book"));
    copied.emplace_back(dtsDetail->fieldIndex(kCost), QStringLiteral("Cost"));
    copied.emplace_back(dtsDetail->fieldIndex(kDiff), QStringLiteral("Diff"));
    // appendRows fills in the second half of this pair from the result's Stamp column, and that
    // value becomes the fill's stamp.
    std::pair<QString, QVariant> stamp{QStringLiteral("Stamp"), QVariant()};
    dtsDetail->appendRows(QStringLiteral("SELECT s.*, 0 AS Diff FROM P_CKWholeCheckStock(CAST(? AS citext)) s"), {store},
                          copied, nullptr, &stamp);
    // intSeria holds the highest line number; after the fill it equals the line count, and the
    // summary only raises it.
    intSeria = dtsDetail->recordCount();
    return stamp.second.toString();
}

void TfrmCKAllCheck::suibtDistrCheckClick()
{
    const QString number = dtsMain->value(QStringLiteral("OrderNo")).toString();
    if (number.isEmpty()) {
        ShowInfoMsg(tx("空单不能进行盘点数据的汇总！", "The empty bill can not be totaled!"));
        return;
    }
    // Mode 1 is this button's summary; mode 2 is the audit's, which skips the lines when there are
    // no gaps.
    SumCountSheets(number, 1);
}

QString TfrmCKAllCheck::ListEntry(int RecordNo, const QString& GoodsName)
{
    // Example: RecordNo 7 and "Apple" give five spaces, "7" padded to six characters, then "Apple"
    // and CRLF, in line with the dialog's heading.
    return QStringLiteral("     ") + QString::number(RecordNo).leftJustified(6) + GoodsName + QStringLiteral("\r\n");
}

// The summary runs on the stored check inside a transaction that is rolled
// back: the lines it leaves are those the audit would store and post now.
bool TfrmCKAllCheck::SumCountSheets(const QString& OrderNo, int Mode)
{
    // The order matters: no count sheets, or sheets still waiting, refuse with a message before
    // anything in the window changes.
    const WholeCheckState state = WholeCheckStateOf(OrderNo);
    if (!state.counted) {
        ShowInfoMsg(NoCountSheetsText());
        return false;
    }
    if (state.waiting) {
        ShowInfoMsg(CountSheetsWaitingText());
        return false;
    }
    // Before an audit with nothing missed or extra the lines are not shown:
    // the audit sums again and reloads them.
    if (Mode == 2 && !state.gaps)
        return true;
    // A note not being edited is reloaded from storage first, so the summary merges into the
    // stored lines; while it is being edited, the held lines are merged into instead.
    const bool editing = dtsMain->isEditing() || bSave->isEnabled();
    if (!editing) {
        strMTableIDValue = OrderNo;
        RefreshOrder();
    }
    // Blank rows are dropped before matching, so none of them can take a summed line's SerialNo.
    DeleteBlankRows(*dtsDetail, QStringLiteral("GoodsCode"));
    CountGaps gaps;
    try {
        gaps = ::SumCountSheets(OrderNo);
    } catch (const OrderRefusal& r) {
        ShowInfoMsg(r.text);
        return false;
    }
    DataSet& summed = *gaps.summed;
    QString missedList, extraList;
    const int serialCol = dtsDetail->fieldIndex(QStringLiteral("SerialNo"));
    ControlsDisabled off(*dtsDetail);
    DetachedChanges quiet(*dtsDetail, {"GoodsCode", "GoodsName"});
    // Each line's SerialNo maps to its row; if a SerialNo appears twice, the later row wins.
    QHash<int, int> rowOfSerial;
    for (int r = 0; r < dtsDetail->recordCount(); ++r)
        rowOfSerial.insert(dtsDetail->valueAt(r, serialCol).toInt(), r);
    for (summed.first(); !summed.eof(); summed.next()) {
        const int serial = summed.value(QStringLiteral("SerialNo")).toInt();
        int row = rowOfSerial.value(serial, -1);
        if (row < 0) {
            dtsDetail->append();
            for (const QString& c : kGoodsColumns)
                if (dtsDetail->findField(c))
                    dtsDetail->setValue(c, summed.value(c));
            dtsDetail->setValue(QStringLiteral("SerialNo"), serial);
            intSeria = std::max(intSeria, serial);
            row = dtsDetail->recNo();
        } else {
            dtsDetail->setRecNo(row);
            dtsDetail->edit();
        }
        // Book quantity, cost and real count always come from the summary, overwriting what the
        // line held.
        dtsDetail->setValue(kBook, summed.value(kBook));
        dtsDetail->setValue(kCost, summed.value(kCost));
        dtsDetail->setValue(kReal, summed.value(kReal));
        dtsDetail->post();
        const QString name = summed.value(QStringLiteral("GoodsName")).toString();
        // The lists number goods by their row in the window plus one, not by SerialNo.
        if (gaps.missed.contains(serial))
            missedList += ListEntry(row + 1, name);
        if (gaps.extra.contains(serial))
            extraList += ListEntry(row + 1, name);
    }
    dtsDetail->first();
    SetSumFooter();
    // With nothing missed or extra, the dialog is skipped and the summary counts as accepted.
    if (missedList.isEmpty() && extraList.isEmpty())
        return true;
    // Only the audit's summary (mode 2) shows the confirmation labels; from the button, the dialog
    // just informs.
    return confirmGaps(dtsMain->value(QStringLiteral("StoreName")).toString(), missedList, extraList, Mode == 2);
}

// The audit asks before its transaction, on the summary of the stored check;
// the lines are numbered by their place in it.
bool TfrmCKAllCheck::countStands(const QString&, const CountGaps& Gaps)
{
    const DataSet& summed = *Gaps.summed;
    const int serialCol = summed.fieldIndex(QStringLiteral("SerialNo"));
    const int nameCol = summed.fieldIndex(QStringLiteral("GoodsName"));
    QString missedList, extraList;
    for (int r = 0; r < summed.recordCount(); ++r) {
        const int serial = summed.valueAt(r, serialCol).toInt();
        const QString name = summed.valueAt(r, nameCol).toString();
        if (Gaps.missed.contains(serial))
            missedList += ListEntry(r + 1, name);
        if (Gaps.extra.contains(serial))
            extraList += ListEntry(r + 1, name);
    }
    // This path runs only at the audit, so the confirmation labels are always shown.
    return confirmGaps(Gaps.store, missedList, extraList, true);
}

bool TfrmCKAllCheck::confirmGaps(const QString& Store, const QString& Missed, const QString& Extra, bool Audit)
{
    TfrmAllCheckMsg msg(this);
    // The two labels that ask the user to confirm are visible only for an audit; either way the
    // result is true only if OK was pressed.
    msg.Label3->setVisible(Audit);
    msg.Label4->setVisible(Audit);
    msg.lblStoreName->setText(Store);
    msg.suiMemo1->setPlainText(Missed);
    msg.suiMemo2->setPlainText(Extra);
    msg.exec();
    return msg.blnOK;
}

// ---- the count sheet ------------------------------------------------------------------------

TfrmCKInputCheck::TfrmCKInputCheck(QWidget* parent) : TfrmStocktakeOrder(parent, QStringLiteral("frmCKInputCheck"))
{
    Declare(CountSheetDocument(), {"盘点数录入单(方法2)", "Input Quantity Bill( sencond method)",
                                   QStringLiteral("frmSelectInputCheck"), {QStringLiteral("GoodsCode"), kDiff}});
    // The open whole checks that fill the box; when the box's choice changes, its StoreNo and
    // StoreName go into the header.
    dtsCheckOrderNo = new DataSet(this);
    dtsCheckOrderNo->setObjectName(QStringLiteral("dtsCheckOrderNo"));
    // The whole check the sheet counts for comes first: it names the warehouse.
    suidbCheckOrderNo = Named<QComboBox>(pnlMain, "suidbCheckOrderNo");
    suidbStoreName = Named<QLineEdit>(pnlMain, "suidbStoreName");
    // The warehouse is shown through its binding to StoreName and set only through the chosen
    // check, so it takes no focus.
    suidbStoreName->setFocusPolicy(Qt::NoFocus);
    DataLink::bind(suidbStoreName, *dtsMain, QStringLiteral("StoreName"));
    Header().add(tx("盘点单号", "Check Bill No"), suidbCheckOrderNo);
    Header().add(tx("盘点仓库", "Warehouse"), suidbStoreName);
    AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));
    AddMemo();
    // activated fires only on a user's choice, so the programmatic refills in loadOpenChecks never
    // write the header.
    connect(suidbCheckOrderNo, &QComboBox::activated, this, [this] { Guarded([this] { WholeOrderNoChange(); }); });
    dtsMain->afterOpen = [this](DataSet&) { dtsMainAfterOpen(); };
}

// The whole checks still open for counting.
void TfrmCKInputCheck::loadOpenChecks()
{
    // CheckFlag 0, or null taken as 0, marks a whole check still open for counting.
    dtsCheckOrderNo->open(QStringLiteral("SELECT a.OrderNo, a.StoreNo, b.StoreName FROM CKWholeCheck a "
                                         "LEFT JOIN JBStore b ON a.StoreNo = b.StoreNo "
                                         "WHERE coalesce(a.CheckFlag, 0) = 0 ORDER BY a.OrderNo"));
    // Signals are blocked while the box is refilled, so clearing it and setting its index emit
    // nothing.
    const QSignalBlocker quiet(suidbCheckOrderNo);
    suidbCheckOrderNo->clear();
    for (int r = 0; r < dtsCheckOrderNo->recordCount(); ++r)
        suidbCheckOrderNo->addItem(dtsCheckOrderNo->valueAt(r, 0).toString());
    const QString shown = dtsMain->active() && !dtsMain->isEmpty()
                              ? dtsMain->value(QStringLiteral("WholeOrderNo")).toString()
                              : QString();
    // A sheet whose whole check is no longer open still shows that check's number: it is added to
    // the box, but it has no row to choose from.
    if (!shown.isEmpty() && suidbCheckOrderNo->findText(shown) < 0)
        suidbCheckOrderNo->addItem(shown);
    // With no shown number, index -1 leaves the box blank.
    suidbCheckOrderNo->setCurrentIndex(shown.isEmpty() ? -1 : suidbCheckOrderNo->findText(shown));
}

void TfrmCKInputCheck::FormShow()
{
    TfrmStocktakeOrder::FormShow();
    loadOpenChecks();
}

void TfrmCKInputCheck::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    // An empty window (a new sheet cancelled) has no sheet to edit, delete
    // or audit.
    if (dtsMain->isEmpty())
        for (QAction* a : {bEdit, bDeleteOrder, bCheck})
            a->setEnabled(false);
    loadOpenChecks();
    // The box can change the whole check only while the sheet can be saved.
    suidbCheckOrderNo->setEnabled(bSave->isEnabled());
}

void TfrmCKInputCheck::SetsuiToolar(int intType)
{
    TfrmStocktakeOrder::SetsuiToolar(intType);
    // On types 1 and 2 the list is read again, so checks opened or audited meanwhile show as they
    // are.
    if (intType == 1 || intType == 2)
        loadOpenChecks();
    suidbCheckOrderNo->setEnabled(bSave->isEnabled());
    suidbStoreName->setReadOnly(true);
}

QWidget* TfrmCKInputCheck::ControlOf(const QString& Field)
{
    // The whole check is chosen in its box, which writes it into the header.
    if (Field.compare(QStringLiteral("WholeOrderNo"), Qt::CaseInsensitive) == 0)
        return suidbCheckOrderNo;
    return TfrmStocktakeOrder::ControlOf(Field);
}

void TfrmCKInputCheck::WholeOrderNoChange()
{
    if (!bSave->isEnabled())
        return;
    const QString number = suidbCheckOrderNo->currentText();
    // locate moves dtsCheckOrderNo onto the chosen row, whose StoreNo and StoreName are then
    // copied; a number with no row, such as one added for display only, changes nothing.
    if (!dtsCheckOrderNo->locate(QStringLiteral("OrderNo"), number))
        return;
    // StoreName is written detached, so its own change handling does not run while it follows the
    // chosen check.
    DetachedChanges quiet(*dtsMain, {"StoreName"});
    if (!dtsMain->isEditing())
        dtsMain->edit();
    dtsMain->setValue(QStringLiteral("WholeOrderNo"), number);
    dtsMain->setValue(QStringLiteral("StoreNo"), dtsCheckOrderNo->value(QStringLiteral("StoreNo")));
    dtsMain->setValue(QStringLiteral("StoreName"), dtsCheckOrderNo->value(QStringLiteral("StoreName")));
    dtsMain->post();
}

// ---- pickers --------------------------------------------------------------------------------

TfrmSelectCKAllCheck::TfrmSelectCKAllCheck(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCKAllCheck"))
{
    SetPicker(tx("选择盘点单（方法2）", "Check Bill(second method) list"), QStringLiteral("SQLSelectCKWholeCheck"), false);
    costFields = {QStringLiteral("Amount")};
}

TfrmSelectInputCheck::TfrmSelectInputCheck(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectInputCheck"))
{
    // This picker's title is fixed in Chinese; only the English log name is set apart.
    SetPicker(QStringLiteral("选择盘点录入单（方法2）"), QStringLiteral("SQLSelectCKSaveCheck"), false);
    SetEnglishLogName(QStringLiteral("Choose Input Quantity Bill (second method)"));
}
