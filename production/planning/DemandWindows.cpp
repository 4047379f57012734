/*
 * Four modal dialogs built over the demand-planning calls. The first turns ticked sales-order
 * lines into master plans, one line at a time. A three-page wizard nets the ticked lines into
 * suggestions through a demand::Consolidation, then either confirms it or cancels it on close. A
 * third records an MRP run over ticked master plans, and the last shows the forecast stock and the
 * movements of one goods. Each grid reads a DataSet that onlyEditable narrows after it is opened,
 * and the btSelect tick column picks the rows the action buttons work on; the wizard hands its run
 * key to the forecast dialog through properties.
 */
#include "production/planning/DemandWindows.h"
#include "core/windows/Lookups.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

// Each of the four windows is declared to open modally; the second argument, here frmQrySCRequery
// for the last one, is the name that btQueryClick passes to WindowCatalogue::createRequired.
HV_WINDOW(TfrmAutoCreatePlan, "frmAutoCreatePlan", WindowOpenMode::Modal, "frmAutoCreatePlan", "NSCMpalnChange");
HV_WINDOW(TfrmSCSOmrpBala, "frmSCSOmrpBala", WindowOpenMode::Modal, "frmSCSOmrpBala", "N9");
HV_WINDOW(TfrmMRPCalculate, "frmMRPCalculate", WindowOpenMode::Modal, "frmMRPCalculate", "MRP2");
HV_WINDOW(TfrmQrySCRequery, "frmQrySCRequery", WindowOpenMode::Modal, "frmQrySCRequery", "N12");

namespace {

// Each click runs fn inside Guarded, and fn is captured by value. Because owner is the
// connection's context, the connection is dropped when owner is destroyed.
void onClick(QObject* owner, QPushButton* b, std::function<void()> fn)
{
    QObject::connect(b, &QPushButton::clicked, owner, [fn] { Guarded(fn); });
}

// A grid column bound to one field by name. It is read-only unless readOnly is passed as false.
DBGrid::Column col(const char* field, const QString& title, int width, bool readOnly = true)
{
    DBGrid::Column c{QString::fromLatin1(field), title, width, readOnly};
    return c;
}

// The editable check-box column bound to btSelect, storing true or false. Every select-all,
// clear-all and action loop in this file reads that field.
DBGrid::Column tickColumn()
{
    DBGrid::Column c{QStringLiteral("btSelect"), tx("选择", "Choose"), 40, false};
    c.kind = DBGrid::ColumnKind::CheckBox;
    c.checkedValue = true;
    c.uncheckedValue = false;
    return c;
}

// The sales-order lines of both tools; the conversion tool takes the
// quantity to plan and the finish date typed in.
DBGrid* orderGrid(QWidget* parent, DataSet* ds, bool typed)
{
    auto* g = Named<DBGrid>(parent, "dbgOrder");
    g->setDataSet(ds);
    TfrmRoot::DrawSerialTitle(g);
    QList<DBGrid::Column> cols{tickColumn(), col("OrderNo", tx("订单编号", "Order No."), 130),
                               col("OrderDate", tx("订单日期", "Order date"), 90),
                               col("DeliveryDate", tx("送货日期", "Delivery date"), 90),
                               col("GoodsCode", tx("商品编号", "Goods code"), 80),
                               col("GoodsName", tx("商品名称", "Goods name"), 150), col("Model", tx("规格", "Model"), 70),
                               col("BaseUnit", tx("单位", "Unit"), 50), col("Quantity", tx("订货数量", "Order qty"), 80)};
    // The conversion tool shows PQuantity and FinishDate as editable columns. The wizard shows the
    // same PQuantity field read-only, titled as the undelivered quantity.
    if (typed)
        cols << col("PQuantity", tx("计划数量", "Plan qty"), 80, false)
             << col("FinishDate", tx("完工日期", "Finish date"), 100, false);
    else
        cols << col("PQuantity", tx("未交数量", "Undelivered"), 80);
    g->setColumns(cols);
    return g;
}

// Only the named fields can be typed into.
void onlyEditable(DataSet& ds, const QStringList& editable)
{
    // The match ignores case. Every field not in the list becomes read-only, including fields that
    // no grid column shows; each open in this file calls this before applyColumns.
    for (int i = 0; i < ds.fieldCount(); ++i)
        ds.field(i).setReadOnly(!editable.contains(ds.field(i).name(), Qt::CaseInsensitive));
}

void tickAll(DataSet& ds, bool on)
{
    // On an empty set nothing is edited and the record position is left alone.
    if (ds.isEmpty())
        return;
    // Controls stay disabled while each row is edited and posted, so the grid does not follow the
    // cursor row by row; enableControls below restores them.
    ds.disableControls();
    // The user's current row is remembered and restored after the loop has walked from first to
    // eof.
    const int at = ds.recNo();
    for (ds.first(); !ds.eof(); ds.next()) {
        ds.edit();
        ds.setValue(QStringLiteral("btSelect"), on);
        ds.post();
    }
    ds.setRecNo(at);
    ds.enableControls();
}

// Fixed notation with two decimals, so 12.5 is shown as "12.50" and 3 as "3.00".
QString number(double v) { return QString::number(v, 'f', 2); }

} // namespace

// ---------------------------------------------------------------------------

TfrmAutoCreatePlan::TfrmAutoCreatePlan(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmAutoCreatePlan"))
{
    setWindowTitle(tx("销售订单转生产主计划单", "Sales Order change to MPS"));
    dtsOrder = new DataSet(this);
    dtsOrder->setObjectName(QStringLiteral("dtsOrder"));
    auto* top = new QHBoxLayout;
    auto* from = new QLabel(tx("送货日期", "Delivery date"), suiForm1);
    top->addWidget(from);
    // The end date has no label of its own, so it gets an accessible name, while the "Delivery
    // date" label is made the buddy of the begin date.
    dtBeginDate = Named<DateBox>(suiForm1, "dtBeginDate");
    dtEndDate = Named<DateBox>(suiForm1, "dtEndDate");
    from->setBuddy(dtBeginDate);
    dtEndDate->setAccessibleName(tx("送货日期（止）", "Delivery date (to)"));
    top->addWidget(dtBeginDate);
    top->addWidget(new QLabel(tx("至", "to"), suiForm1));
    top->addWidget(dtEndDate);
    top->addWidget(new QLabel(tx("订单编号", "Order No."), suiForm1));
    suiEdtOrderNo = Named<QLineEdit>(suiForm1, "suiEdtOrderNo");
    top->addWidget(suiEdtOrderNo);
    top->addWidget(new QLabel(tx("商品编号", "Goods code"), suiForm1));
    suiEdtGoodsCode = Named<QLineEdit>(suiForm1, "suiEdtGoodsCode");
    top->addWidget(suiEdtGoodsCode);
    suiBtQuery = AddButton(suiForm1, "suiBtQuery", tx("查询", "Search"), top);
    top->addStretch(1);
    body()->addLayout(top);
    dbgOrder = orderGrid(suiForm1, dtsOrder, true);
    body()->addWidget(dbgOrder, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    suiBtChange = AddButton(suiForm1, "suiBtChange", tx("转成主生产计划单", "Change to MPS"), bottom);
    body()->addLayout(bottom);
    onClick(this, suiBtQuery, [this] { suiBtQueryClick(); });
    onClick(this, suiBtChange, [this] { suiBtChangeClick(); });
    resize(1000, 560);
}

void TfrmAutoCreatePlan::IniForm()
{
    TfrmRootDialog::IniForm();
    // The default range is taken from the server's clock rather than the workstation's: from today
    // to 360 days later.
    const QDate today = GetServerTime().date();
    dtBeginDate->setDate(today);
    dtEndDate->setDate(today.addDays(360));
    // The first query runs at once, so the grid is filled when the dialog appears.
    suiBtQueryClick();
}

void TfrmAutoCreatePlan::suiBtQueryClick()
{
    // Both dates are required; if either is blank the user is told and the grid keeps what it
    // showed.
    if (dtBeginDate->isBlank() || dtEndDate->isBlank()) {
        ShowInfoMsg(tx("请选择送货日期！", "Please choose the delivery Date"));
        return;
    }
    demand::OpenOrderLines(Db(), *dtsOrder, dtBeginDate->date(), dtEndDate->date(), suiEdtOrderNo->text(),
                           suiEdtGoodsCode->text());
    // Only the tick, the plan quantity and the finish date can be typed into. SerialNo and GoodsNo
    // have no grid column, but suiBtChangeClick reads them, so the opened rows must carry them.
    onlyEditable(*dtsOrder, {QStringLiteral("btSelect"), QStringLiteral("PQuantity"), QStringLiteral("FinishDate")});
    dbgOrder->applyColumns();
}

void TfrmAutoCreatePlan::suiBtChangeClick()
{
    // The plans made are the plan window's records.
    if (!WriteRightOrSay(QStringLiteral("frmSCMPlan"), QStringLiteral("bAdd")))
        return;
    // A cell still being edited is pushed into the dataset first, so a quantity typed just before
    // the click counts.
    dbgOrder->commitEdit();
    if (dtsOrder->isEmpty())
        return;
    // Any pending edit of the current record is posted before the loop moves the cursor.
    dtsOrder->checkBrowseMode();
    int converted = 0;
    QStringList failures;
    dtsOrder->disableControls();
    // Rows are visited by record number, and each ticked row becomes one demand::OrderLine.
    for (int i = 0; i < dtsOrder->recordCount(); ++i) {
        dtsOrder->setRecNo(i);
        if (!dtsOrder->fieldByName(QStringLiteral("btSelect")).asBoolean())
            continue;
        demand::OrderLine l;
        l.OrderNo = dtsOrder->value(QStringLiteral("OrderNo")).toString();
        l.SerialNo = dtsOrder->fieldByName(QStringLiteral("SerialNo")).asInteger();
        l.GoodsNo = dtsOrder->value(QStringLiteral("GoodsNo")).toString();
        l.Quantity = dtsOrder->fieldByName(QStringLiteral("Quantity")).asFloat();
        l.PQuantity = dtsOrder->fieldByName(QStringLiteral("PQuantity")).asFloat();
        l.FinishDate = dtsOrder->fieldByName(QStringLiteral("FinishDate")).asDateTime();
        // Each line is converted by its own call, and an empty result means it went through. Any
        // other text is the reason for refusal, and one refusal does not stop the remaining lines.
        // With 5 ticked lines and 2 refused, the warning reads "3 line(s) changed to MPS, 2
        // line(s) not:" followed by one line per failure.
        const QString why = demand::CreatePlanFromOrderLine(Db(), l, Ctx.CurUserName, nullptr);
        if (why.isEmpty())
            ++converted;
        else
            failures << tx("订单[%1]第%2行（%3）：%4", "Order [%1] line %2 (%3): %4")
                            .arg(l.OrderNo)
                            .arg(l.SerialNo)
                            .arg(dtsOrder->value(QStringLiteral("GoodsName")).toString(), why);
    }
    dtsOrder->enableControls();
    // With no failures a plain completion message is shown; otherwise the warning lists each
    // refused line with its order number, line number, goods name and reason.
    if (failures.isEmpty())
        ShowInfoMsg(tx("转主计划单完毕！", "转主计划单完毕！"));
    else
        ShowWarnMsg(tx("已转主计划单%1行，%2行未转：\n", "%1 line(s) changed to MPS, %2 line(s) not:\n")
                        .arg(converted)
                        .arg(failures.size()) +
                    failures.join(QLatin1Char('\n')));
    // The grid is queried again so converted lines show their new state. If a date box was blanked
    // meanwhile, this only shows the date message.
    suiBtQueryClick();
}

// ---------------------------------------------------------------------------

TfrmSCSOmrpBala::TfrmSCSOmrpBala(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmSCSOmrpBala"))
{
    setWindowTitle(tx("销售订单需求整合", "Sale Order Integration confirmation"));
    dtsOrder = new DataSet(this);
    dtsOrder->setObjectName(QStringLiteral("dtsOrder"));
    dtsSuggest = new DataSet(this);
    dtsSuggest->setObjectName(QStringLiteral("dtsSuggest"));
    // The pages sit on a QStackedWidget rather than tabs, so only the wizard buttons move between
    // them.
    pgcMain = Named<QStackedWidget>(suiForm1, "pgcMain");
    body()->addWidget(pgcMain, 1);
    // Page headings use the label's own font, made bold and two points larger.
    auto title = [](QWidget* page, const QString& text) {
        auto* l = new QLabel(text, page);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        l->setFont(f);
        return l;
    };

    tsOrder = Named<QWidget>(pgcMain, "tsOrder");
    pgcMain->addWidget(tsOrder);
    auto* v1 = new QVBoxLayout(tsOrder);
    v1->addWidget(title(tsOrder, tx("选择销售订单", "Choose sale order")));
    // The wizard's order grid offers no typed quantity or date; only the tick can be changed.
    dbgOrder = orderGrid(tsOrder, dtsOrder, false);
    v1->addWidget(dbgOrder, 1);
    auto* b1 = new QHBoxLayout;
    // Whether safety stock is considered is read from this box when Next nets the run.
    chkIsSafe = Named<QCheckBox>(tsOrder, "chkIsSafe", tx("考虑安全库存", "Consider current stock"));
    b1->addWidget(chkIsSafe);
    btSelectAll = AddButton(tsOrder, "btSelectAll", tx("全  选", "Select all"), b1);
    btClearAll = AddButton(tsOrder, "btClearAll", tx("全 清", "Clear all"), b1);
    b1->addStretch(1);
    btNext1 = AddButton(tsOrder, "btNext1", tx("下一步", "Next"), b1);
    btCancel1 = AddButton(tsOrder, "btCancel1", tx("取消", "Cancel"), b1);
    v1->addLayout(b1);

    tsSuggest = Named<QWidget>(pgcMain, "tsSuggest");
    pgcMain->addWidget(tsSuggest);
    auto* v2 = new QVBoxLayout(tsSuggest);
    v2->addWidget(title(tsSuggest, tx("新增生产建议", "new produce suggest")));
    dbgSuggest = Named<DBGrid>(tsSuggest, "dbgSuggest");
    dbgSuggest->setDataSet(dtsSuggest);
    dbgSuggest->setReadOnly(true);
    DrawSerialTitle(dbgSuggest);
    dbgSuggest->setColumns({col("WorkDate", tx("需求日期", "Need date"), 100),
                            col("GoodsCode", tx("商品编号", "Goods code"), 90),
                            col("GoodsName", tx("商品名称", "Goods name"), 200), col("Model", tx("规格", "Model"), 90),
                            col("BaseUnit", tx("单位", "Unit"), 60), col("Quantity", tx("建议生产数", "Quantity"), 100)});
    v2->addWidget(dbgSuggest, 1);
    auto* b2 = new QHBoxLayout;
    btQuery = AddButton(tsSuggest, "btQuery", tx("整合查询", "Quary"), b2);
    b2->addStretch(1);
    btPrior2 = AddButton(tsSuggest, "btPrior2", tx("上一步", "Prior"), b2);
    btNext2 = AddButton(tsSuggest, "btNext2", tx("下一步", "Next"), b2);
    btCancel2 = AddButton(tsSuggest, "btCancel2", tx("取消", "Cancel"), b2);
    v2->addLayout(b2);

    tsConfirm = Named<QWidget>(pgcMain, "tsConfirm");
    pgcMain->addWidget(tsConfirm);
    auto* v3 = new QVBoxLayout(tsConfirm);
    v3->addWidget(title(tsConfirm, tx("销售订单整合确认：", "Sale order integration confirmation:")));
    for (const QString& line :
         {tx("1、整合后自动生成主生产计划单，开始计划生产。",
             "1. The integration creates the MPS bills of the suggestions; production can be planned."),
          tx("2、整合后销售订单将标记已整合，并不可以再整合。",
             "2. The chosen sales order lines are marked integrated and are not offered again."),
          tx("3、整合后的商品可以在“需求整和查询”中查询其推算库存情况与明细数据。",
             "3. The forecast stock and the details of the integrated goods are shown in \"MPS query\".")}) {
        auto* l = new QLabel(line, tsConfirm);
        l->setWordWrap(true);
        v3->addWidget(l);
    }
    v3->addStretch(1);
    auto* b3 = new QHBoxLayout;
    b3->addStretch(1);
    btPrior3 = AddButton(tsConfirm, "btPrior3", tx("上一步", "Prior"), b3);
    btSure = AddButton(tsConfirm, "btSure", tx("确  认", "Sure"), b3);
    btCancel3 = AddButton(tsConfirm, "btCancel3", tx("取消", "Cancel"), b3);
    v3->addLayout(b3);

    onClick(this, btSelectAll, [this] { setAll(true); });
    onClick(this, btClearAll, [this] { setAll(false); });
    onClick(this, btNext1, [this] { btNext1Click(); });
    onClick(this, btQuery, [this] { btQueryClick(); });
    // Prior and Next on pages 2 and 3 only switch pages; they neither net again nor check
    // anything.
    onClick(this, btPrior2, [this] { pgcMain->setCurrentWidget(tsOrder); });
    onClick(this, btNext2, [this] { pgcMain->setCurrentWidget(tsConfirm); });
    onClick(this, btPrior3, [this] { pgcMain->setCurrentWidget(tsSuggest); });
    onClick(this, btSure, [this] { btSureClick(); });
    // All three Cancel buttons close the dialog, and FormClose then cancels the run unless it was
    // confirmed.
    for (QPushButton* b : {btCancel1, btCancel2, btCancel3})
        onClick(this, b, [this] { Close(); });
    resize(1000, 580);
}

void TfrmSCSOmrpBala::IniForm()
{
    TfrmRootDialog::IniForm();
    // A fresh Consolidation is made each time the form is initialised, on the form's connection.
    // Until then m_run is null, which is why FormClose tests it.
    m_run = std::make_unique<demand::Consolidation>(Db());
    pgcMain->setCurrentWidget(tsOrder);
    openLines();
}

void TfrmSCSOmrpBala::openLines()
{
    // The range runs from 1899-01-01 to ten years past the workstation's date, with no order or
    // goods filter, so every open line dated in that span is offered.
    demand::OpenOrderLines(Db(), *dtsOrder, QDate(1899, 1, 1), QDate::currentDate().addDays(3650), QString(),
                           QString());
    // In the wizard only the tick can be changed.
    onlyEditable(*dtsOrder, {QStringLiteral("btSelect")});
    dbgOrder->applyColumns();
}

void TfrmSCSOmrpBala::setAll(bool on) { tickAll(*dtsOrder, on); }

void TfrmSCSOmrpBala::btNext1Click()
{
    // The edit is committed and browse mode restored before rows are read, so the last tick
    // clicked counts.
    dbgOrder->commitEdit();
    dtsOrder->checkBrowseMode();
    // Read in place: moving the cursor over 20,000 lines cost more than
    // reading them.
    QStringList goods, excluded;
    // Field indexes are looked up once, so valueAt reads each row and column without moving the
    // cursor.
    const int tick = dtsOrder->fieldIndex(QStringLiteral("btSelect"));
    const int goodsNo = dtsOrder->fieldIndex(QStringLiteral("GoodsNo"));
    const int orderNo = dtsOrder->fieldIndex(QStringLiteral("OrderNo"));
    for (int i = 0; i < dtsOrder->recordCount(); ++i) {
        // A ticked line adds its goods number, and duplicates are kept. An unticked line adds its
        // order number to the excluded list, so an order with one ticked and one unticked line
        // appears in both lists. For example, lines A/G1 ticked and A/G2 unticked give goods [G1]
        // and excluded [A].
        if (Field::booleanOf(dtsOrder->valueAt(i, tick)))
            goods << dtsOrder->valueAt(i, goodsNo).toString();
        else
            excluded << dtsOrder->valueAt(i, orderNo).toString();
    }
    // Netting and opening the suggestions are one unit. On a database error that is not a lost
    // session the reason is shown and the wizard stays on page 1; a lost session is rethrown.
    try {
        m_run->Net(goods, excluded, chkIsSafe->isChecked());
        m_run->OpenSuggestions(*dtsSuggest);
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        prompt::show(prompt::Icon::Error, tx("错误", "错误"),
                     tx("销售订单整合出错！原因：", "销售订单整合出错！原因：") + FailureReason(e));
        return;
    }
    // All suggestion fields are made read-only before the grid rebinds its columns.
    for (int i = 0; i < dtsSuggest->fieldCount(); ++i)
        dtsSuggest->field(i).setReadOnly(true);
    dtsSuggest->fieldByName(QStringLiteral("WorkDate")).setDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    dbgSuggest->applyColumns();
    // Page 2 is reached only after netting succeeds.
    pgcMain->setCurrentWidget(tsSuggest);
}

void TfrmSCSOmrpBala::btQueryClick()
{
    // With no suggestions there is no current row to take a goods code from, so nothing opens.
    if (dtsSuggest->isEmpty())
        return;
    // The unique_ptr owns the query dialog and deletes it when this method returns, after exec has
    // finished.
    std::unique_ptr<QWidget> d(WindowCatalogue::createRequired(QStringLiteral("frmQrySCRequery"), this));
    // The goods code field is found by object name and filled from the suggestion row under the
    // cursor.
    if (auto* code = d->findChild<QLineEdit*>(QStringLiteral("suiEdtGoodsCode")))
        code->setText(dtsSuggest->value(QStringLiteral("GoodsCode")).toString());
    // A zero selector with this run's key makes the query read the run's trial rows, and blnClick
    // makes its IniForm forecast at once. Setting these by name works through the dialog's MEMBER
    // properties.
    d->setProperty("intIsZhenghe", 0);
    d->setProperty("blnClick", true);
    d->setProperty("strRunKey", m_run->runKey());
    // The dialog is run only if it really is a QDialog; otherwise it is just deleted.
    if (auto* dialog = qobject_cast<QDialog*>(d.get()))
        dialog->exec();
}

void TfrmSCSOmrpBala::btSureClick()
{
    // Confirming makes plan records, so the add right checked is the plan window's, not this
    // one's.
    if (!WriteRightOrSay(QStringLiteral("frmSCMPlan"), QStringLiteral("bAdd")))
        return;
    QList<demand::Consolidation::Line> ticked;
    // Each ticked line is collected as its order number and serial number; the cursor moves
    // through every row.
    for (int i = 0; i < dtsOrder->recordCount(); ++i) {
        dtsOrder->setRecNo(i);
        if (dtsOrder->fieldByName(QStringLiteral("btSelect")).asBoolean())
            ticked.append({dtsOrder->value(QStringLiteral("OrderNo")).toString(),
                           dtsOrder->fieldByName(QStringLiteral("SerialNo")).asInteger()});
    }
    demand::Consolidation::Confirmed done;
    try {
        // Confirm takes the suggestions together with the ticked lines; a database error is
        // reported the same way as in btNext1Click.
        done = m_run->Confirm(*dtsSuggest, ticked, Ctx.CurUserName);
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        prompt::show(prompt::Icon::Error, tx("错误", "错误"), tx("整合失败！原因：", "整合失败！原因：") + FailureReason(e));
        return;
    }
    if (!done.taken.isEmpty()) {
        // Their demand is planned already: the run starts again from the lines still open.
        QStringList taken;
        for (const demand::Consolidation::Line& l : done.taken)
            taken << tx("订单[%1]第%2行", "Order [%1] line %2").arg(l.OrderNo).arg(l.SerialNo);
        ShowWarnMsg(tx("以下订单行已被其他工作站整合或转为主生产计划，本次整合未保存，请重新整合：\n",
                       "These order lines were planned by another workstation meanwhile; nothing was integrated, "
                       "please integrate again:\n")
                    + taken.join(QLatin1Char('\n')));
        // The lines are reloaded and the wizard returns to page 1. m_confirmed stays false, so
        // closing later still cancels the run.
        openLines();
        pgcMain->setCurrentWidget(tsOrder);
        return;
    }
    // The flag is set before Close so that FormClose keeps the confirmed run instead of cancelling
    // it.
    m_confirmed = true;
    ShowInfoMsg(tx("整合成功！", "Integrated succeed"));
    Close();
}

void TfrmSCSOmrpBala::FormClose()
{
    TfrmRootDialog::FormClose();
    // A wizard left without confirming takes its trial rows with it.
    if (m_run && !m_confirmed)
        m_run->Cancel();
}

// ---------------------------------------------------------------------------

TfrmMRPCalculate::TfrmMRPCalculate(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmMRPCalculate"))
{
    setWindowTitle(tx("MRP运算", "MRP calculate"));
    dtsPlan = new DataSet(this);
    dtsPlan->setObjectName(QStringLiteral("dtsPlan"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tx("MRP运算单号：", "MRP calculate Bill No."), suiForm1));
    edtMrpNo = Named<QLineEdit>(suiForm1, "edtMrpNo");
    // The run number is only shown here and cannot be typed.
    edtMrpNo->setEnabled(false);
    top->addWidget(edtMrpNo);
    chkIsSafe = Named<QCheckBox>(suiForm1, "chkIsSafe", tx("考虑安全库存", "Consider current stock"));
    chkIsLose = Named<QCheckBox>(suiForm1, "chkIsLose", tx("考虑损耗率", "Consider waste"));
    top->addWidget(chkIsSafe);
    top->addWidget(chkIsLose);
    top->addStretch(1);
    body()->addLayout(top);
    dbgPlan = Named<DBGrid>(suiForm1, "dbgPlan");
    dbgPlan->setDataSet(dtsPlan);
    DrawSerialTitle(dbgPlan);
    dbgPlan->setColumns({tickColumn(), col("PlanDate", tx("计划日期", "Plan date"), 90),
                         col("FinishDate", tx("需求日期", "Need date"), 90),
                         col("OrderNo", tx("主生产计划单号", "MPS Bill No."), 130),
                         col("GoodsCode", tx("商品编号", "Goods code"), 80),
                         col("GoodsName", tx("商品名称", "Goods name"), 160), col("Model", tx("规格", "Model"), 70),
                         col("BaseUnit", tx("单位", "Unit"), 50), col("Quantity", tx("数量", "Quantity"), 80)});
    body()->addWidget(dbgPlan, 1);
    auto* bottom = new QHBoxLayout;
    btSelectAll = AddButton(suiForm1, "btSelectAll", tx("全  选", "Select all"), bottom);
    btClearAll = AddButton(suiForm1, "btClearAll", tx("全 清", "Clear all"), bottom);
    bottom->addStretch(1);
    btCalculate = AddButton(suiForm1, "btCalculate", tx("运  算", "Calculate"), bottom);
    btCancel = AddButton(suiForm1, "btCancel", tx("取  消", "Cancel"), bottom);
    body()->addLayout(bottom);
    onClick(this, btSelectAll, [this] { setAll(true); });
    onClick(this, btClearAll, [this] { setAll(false); });
    onClick(this, btCalculate, [this] { btCalculateClick(); });
    onClick(this, btCancel, [this] { Close(); });
    resize(960, 540);
}

void TfrmMRPCalculate::IniForm()
{
    TfrmRootDialog::IniForm();
    // The plans open for a run are loaded, and only their tick can be changed.
    demand::OpenRunPlans(Db(), *dtsPlan);
    onlyEditable(*dtsPlan, {QStringLiteral("btSelect")});
    dbgPlan->applyColumns();
    QString no;
    // A bill number for MrpCal is fetched to show before any run; a successful run replaces it
    // with the number CreateMrpRun returns.
    GetBillNo(QStringLiteral("MrpCal"), 0, no);
    edtMrpNo->setText(no);
}

void TfrmMRPCalculate::setAll(bool on) { tickAll(*dtsPlan, on); }

void TfrmMRPCalculate::btCalculateClick()
{
    // A run is recorded: a record of this window's own.
    if (!WriteRightOrSay(strModuleNo, QStringLiteral("bAdd")))
        return;
    // The edit is committed so the last tick counts, and an empty grid ends here silently.
    dbgPlan->commitEdit();
    if (dtsPlan->isEmpty())
        return;
    dtsPlan->checkBrowseMode();
    // Each ticked plan contributes its order number, goods, quantity and finish date to the run.
    QList<demand::RunLine> lines;
    for (int i = 0; i < dtsPlan->recordCount(); ++i) {
        dtsPlan->setRecNo(i);
        if (dtsPlan->fieldByName(QStringLiteral("btSelect")).asBoolean())
            lines.append({dtsPlan->value(QStringLiteral("OrderNo")).toString(),
                          dtsPlan->value(QStringLiteral("GoodsNo")).toString(),
                          dtsPlan->fieldByName(QStringLiteral("Quantity")).asFloat(),
                          dtsPlan->fieldByName(QStringLiteral("FinishDate")).asDateTime()});
    }
    // Ticking nothing is refused with a message instead of recording an empty run.
    if (lines.isEmpty()) {
        ShowInfoMsg(tx("请选择要运算的主生产计划单！", "Please choose the MPS bills to calculate!"));
        return;
    }
    QString no;
    try {
        // The whole run is one call. A lost session is rethrown; any other database error shows
        // its reason and leaves the number box unchanged.
        no = demand::CreateMrpRun(Db(), lines, Ctx.CurUserName);
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        ShowErrorMsg(tx("MRP运算失败！原因：", "MRP calculation failed! Reason: ") + FailureReason(e));
        return;
    }
    edtMrpNo->setText(no);
    // The requirement count is the number of ticked plans, so 3 ticked plans report 3 requirements
    // written.
    ShowInfoMsg(tx("MRP运算完毕！生成运算单[%1]，写入计划生产需求%2条。",
                   "MRP calculation finished! Run [%1] made, %2 planned production requirement(s) written.")
                    .arg(no)
                    .arg(lines.size()));
}

// ---------------------------------------------------------------------------

TfrmQrySCRequery::TfrmQrySCRequery(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmQrySCRequery"))
{
    setWindowTitle(tx("需求整合查询", "MPS query"));
    dtsTSSTQty = new DataSet(this);
    dtsTSSTQty->setObjectName(QStringLiteral("dtsTSSTQty"));
    dtsDetailData = new DataSet(this);
    dtsDetailData->setObjectName(QStringLiteral("dtsDetailData"));

    // Filter fields fill row 0 of the grid layout, and the read-back labels fill rows 1 and 2
    // beside their captions.
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(tx("商品编号", "Goods code"), suiForm1), 0, 0);
    suiEdtGoodsCode = Named<QLineEdit>(suiForm1, "suiEdtGoodsCode");
    g->addWidget(suiEdtGoodsCode, 0, 1);
    g->addWidget(new QLabel(tx("商品名称", "Goods name"), suiForm1), 0, 2);
    auto* nameBox = new QHBoxLayout;
    nameBox->setSpacing(0);
    suiGoodsName = Named<QLineEdit>(suiForm1, "suiGoodsName");
    // autoDefault is off so the browse button does not become the dialog's default button when
    // Enter is pressed.
    suiButton2 = Named<QPushButton>(suiForm1, "suiButton2", QStringLiteral("......."));
    suiButton2->setAutoDefault(false);
    nameBox->addWidget(suiGoodsName);
    nameBox->addWidget(suiButton2);
    g->addLayout(nameBox, 0, 3);
    g->addWidget(new QLabel(tx("工作历：", "Calendar:"), suiForm1), 0, 4);
    suiComboBox1 = Named<QComboBox>(suiForm1, "suiComboBox1");
    // The item index, 0 for day, 1 for week and 2 for month, is what ForecastPeriods receives.
    suiComboBox1->addItems({tx("日", "Day"), tx("周", "Week"), tx("月", "Month")});
    g->addWidget(suiComboBox1, 0, 5);
    auto* qb = new QHBoxLayout;
    suiBtQuery = AddButton(suiForm1, "suiBtQuery", tx("查 询", "Query"), qb);
    g->addLayout(qb, 0, 6);
    // The helper captures the layout by reference and is used only while the constructor runs.
    auto label = [&](const char* name, int row, int column) {
        auto* l = Named<QLabel>(suiForm1, name);
        g->addWidget(l, row, column);
        return l;
    };
    lblModel = label("lblModel", 1, 1);
    lblBaseUnit = label("lblBaseUnit", 1, 3);
    lblPlanDate = label("lblPlanDate", 1, 5);
    lblBeginSTQty = label("lblBeginSTQty", 2, 1);
    lblSafeQty = label("lblSafeQty", 2, 3);
    g->addWidget(new QLabel(tx("规格：", "Model:"), suiForm1), 1, 0);
    g->addWidget(new QLabel(tx("单位：", "Unit:"), suiForm1), 1, 2);
    g->addWidget(new QLabel(tx("计划日期：", "Plan date:"), suiForm1), 1, 4);
    g->addWidget(new QLabel(tx("期初库存：", "Opening stock:"), suiForm1), 2, 0);
    g->addWidget(new QLabel(tx("安全库存：", "Safety stock:"), suiForm1), 2, 2);
    suiChkIsSafe = Named<QCheckBox>(suiForm1, "suiChkIsSafe", tx("考虑安全库存", "Consider current stock"));
    // The box only shows whether the data read considered safety stock; it is not an input.
    suiChkIsSafe->setEnabled(false);
    g->addWidget(suiChkIsSafe, 2, 4, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    body()->addLayout(g);

    pgcMain = Named<QTabWidget>(suiForm1, "pgcMain");
    tsForecast = Named<QWidget>(pgcMain, "tsForecast");
    tsDetail = Named<QWidget>(pgcMain, "tsDetail");
    pgcMain->addTab(tsForecast, tx("库存推算", "Stock calculate"));
    pgcMain->addTab(tsDetail, tx("明细数据", "data Detail"));
    auto* v1 = new QVBoxLayout(tsForecast);
    dbgTSSTQty = Named<DBGrid>(tsForecast, "dbgTSSTQty");
    dbgTSSTQty->setDataSet(dtsTSSTQty);
    dbgTSSTQty->setReadOnly(true);
    DrawSerialTitle(dbgTSSTQty);
    dbgTSSTQty->setColumns({col("WorkDate", tx("期间起算日", "Period"), 110),
                            col("OrderNeedQty", tx("订单需求", "Order demand"), 110),
                            col("OtherNeedQty", tx("其他需求", "Other demand"), 110),
                            col("PlanReciveQty", tx("计划收到", "Planned receipts"), 110),
                            col("SCQty", tx("建议生产数", "Suggested"), 110),
                            col("TuiSuanQty", tx("推算库存", "Forecast stock"), 110)});
    v1->addWidget(dbgTSSTQty);
    auto* v2 = new QVBoxLayout(tsDetail);
    dbgDetail = Named<DBGrid>(tsDetail, "dbgDetail");
    dbgDetail->setDataSet(dtsDetailData);
    dbgDetail->setReadOnly(true);
    DrawSerialTitle(dbgDetail);
    dbgDetail->setColumns({col("WorkDate", tx("日期", "Date"), 100), col("OrderName", tx("单据类型", "Bill type"), 120),
                           col("OrderNo", tx("单号", "Bill No."), 140), col("InQuantity", tx("收入", "In"), 100),
                           col("OutQuantity", tx("发出", "Out"), 100)});
    v2->addWidget(dbgDetail);
    body()->addWidget(pgcMain, 1);

    // The period box is connected after its items were added, so filling it does not start a
    // query. Changing the period reruns the whole query, and the query button calls the same
    // method.
    connect(suiComboBox1, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { suiComboBox1Change(); }); });
    onClick(this, suiBtQuery, [this] { suiComboBox1Change(); });
    onClick(this, suiButton2, [this] { suiButton2Click(); });
    resize(900, 600);
}

void TfrmQrySCRequery::clearForecast()
{
    dtsTSSTQty->close();
    // The forecast set is an in-memory table built anew on each clear. WorkDate holds period
    // labels as text, 20 characters wide in the English build and 10 otherwise.
    dtsTSSTQty->createDataSet({{QStringLiteral("WorkDate"), FieldType::String, Build::english() ? 20 : 10},
                               {QStringLiteral("OrderNeedQty"), FieldType::Float},
                               {QStringLiteral("OtherNeedQty"), FieldType::Float},
                               {QStringLiteral("PlanReciveQty"), FieldType::Float},
                               {QStringLiteral("SCQty"), FieldType::Float},
                               {QStringLiteral("TuiSuanQty"), FieldType::Float}});
    // Columns are applied again because the fields were just recreated.
    dbgTSSTQty->applyColumns();
}

void TfrmQrySCRequery::IniForm()
{
    TfrmRootDialog::IniForm();
    // The forecast grid gets its fields even before any query, and the detail tab is shown first.
    clearForecast();
    pgcMain->setCurrentWidget(tsDetail);
    // When opened from the wizard the query runs immediately; Guarded keeps a failure from
    // aborting IniForm.
    if (blnClick)
        Guarded([this] { suiComboBox1Change(); });
}

void TfrmQrySCRequery::suiButton2Click()
{
    DataSet goods;
    // The lookup is by the typed goods name, limited to goods whose CombineFlag is 1, with null
    // counted as 0.
    LookupGoods(QStringLiteral("GoodsName"), suiGoodsName->text(), QStringLiteral("coalesce(a.CombineFlag, 0) = 1"),
                goods);
    // If the lookup yields no row, or its set is not open, the name box is emptied.
    suiGoodsName->setText(goods.active() && !goods.isEmpty() ? goods.value(QStringLiteral("GoodsName")).toString()
                                                              : QString());
}

void TfrmQrySCRequery::suiComboBox1Change()
{
    // Both texts are trimmed, so input of spaces counts as empty; either a code or a name is
    // enough.
    const QString code = suiEdtGoodsCode->text().trimmed(), name = suiGoodsName->text().trimmed();
    if (code.isEmpty() && name.isEmpty()) {
        ShowInfoMsg(tx("请选择您要查询的商品！", "Please select the goods what are you want to quary!"));
        return;
    }
    // An empty goods number means neither the code nor the name matched a goods.
    const QString goodsNo = demand::ResolveGoodsNo(Db(), code, name);
    if (goodsNo.isEmpty()) {
        ShowInfoMsg(tx("没有找到该商品！", "Did not find the goods"));
        return;
    }
    // Both result sets are emptied before reading, so a goods without data leaves empty grids
    // rather than the previous goods' rows.
    clearForecast();
    dtsDetailData->close();
    // The opening record is read with the same selector and run key as the forecast, so wizard
    // queries see trial rows and normal ones see confirmed rows.
    const demand::Opening o = demand::ReadOpening(Db(), goodsNo, intIsZhenghe, strRunKey);
    // The labels and the safety box are reset before the found check, so a goods without data
    // shows nothing left from earlier.
    for (QLabel* l : {lblModel, lblBaseUnit, lblPlanDate, lblBeginSTQty, lblSafeQty})
        l->clear();
    suiChkIsSafe->setChecked(false);
    if (!o.Found) {
        ShowInfoMsg(tx("该商品没有需求整合数据，没有可推算的库存！",
                       "The goods has no integration data: there is nothing to forecast!"));
        return;
    }
    lblModel->setText(o.Model);
    lblBaseUnit->setText(o.BaseUnit);
    lblPlanDate->setText(o.WorkDate.toString(QStringLiteral("yyyy-MM-dd")));
    lblBeginSTQty->setText(number(o.Quantity));
    lblSafeQty->setText(number(o.MinStorage));
    suiChkIsSafe->setChecked(o.IsSafe);
    // The forecast starts from the opening quantity and runs over periods counted from the opening
    // date in the chosen day, week or month steps.
    const QList<demand::ForecastRow> rows =
        demand::Forecast(Db(), goodsNo, o.Quantity, demand::ForecastPeriods(o.WorkDate.date(), suiComboBox1->currentIndex()),
                         intIsZhenghe, strRunKey);
    // Rows are appended with controls disabled, then the cursor returns to the first row so the
    // grid starts at the top.
    dtsTSSTQty->disableControls();
    for (const demand::ForecastRow& r : rows) {
        dtsTSSTQty->append();
        dtsTSSTQty->setValue(QStringLiteral("WorkDate"), r.Label);
        dtsTSSTQty->setValue(QStringLiteral("OrderNeedQty"), r.OrderNeedQty);
        dtsTSSTQty->setValue(QStringLiteral("OtherNeedQty"), r.OtherNeedQty);
        dtsTSSTQty->setValue(QStringLiteral("PlanReciveQty"), r.PlanReciveQty);
        dtsTSSTQty->setValue(QStringLiteral("SCQty"), r.SCQty);
        dtsTSSTQty->setValue(QStringLiteral("TuiSuanQty"), r.TuiSuanQty);
        dtsTSSTQty->post();
    }
    dtsTSSTQty->first();
    dtsTSSTQty->enableControls();
    // The movements behind the forecast are loaded for the same goods and rows, then made
    // read-only.
    demand::OpenPlanMovements(Db(), *dtsDetailData, goodsNo, intIsZhenghe, strRunKey);
    for (int i = 0; i < dtsDetailData->fieldCount(); ++i)
        dtsDetailData->field(i).setReadOnly(true);
    dbgDetail->applyColumns();
}
