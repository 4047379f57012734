/*
 * Builds and runs the document picker, a modal window with a filter row (date range, number, audit
 * status), a master grid over a line grid, and buttons to find, choose, filter further, export and
 * quit. SetPicker has to run before IniForm, because IniForm reads the master and line statements
 * by the keys SetPicker stores, then opens the last fifteen days of documents. Every master query
 * joins the caller's fixed condition, the status condition and its own filter. Each move of the
 * master cursor reloads the lines of the current document unless m_detailOff is set, and Select or
 * Quit leave their answer in strOrderNo before closing.
 */
#include "core/documents/RootSelectOrder.h"
#include "core/data/Rights.h"
#include "core/data/DataModule.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>

namespace {

// Makes a read-only grid that selects whole rows over the given data set, with its serial column
// title drawn the way the root window draws it.
DBGrid* grid(QWidget* parent, const char* name, DataSet* ds)
{
    auto* g = Named<DBGrid>(parent, name);
    g->setDataSet(ds);
    g->setReadOnly(true);
    g->setRowSelect(true);
    TfrmRoot::DrawSerialTitle(g);
    return g;
}
} // namespace

TfrmRootSelectOrder::TfrmRootSelectOrder(QWidget* parent, const QString& name) : TfrmRootSui(parent, name)
{
    setModal(true);
    resize(820, 560);
    dtsMain = new DataSet(this);
    dtsMain->setObjectName(QStringLiteral("dtsMain"));
    dtsDetail = new DataSet(this);
    dtsDetail->setObjectName(QStringLiteral("dtsDetail"));
    frDBDataSet1 = dtsMain;
    frDBDataSet2 = dtsDetail;

    QWidget* top = Named<QWidget>(suiForm1, "pnlTop");
    auto* row = new QHBoxLayout(top);
    // Puts a caption in front of its widget in the top row and makes the caption the widget's
    // buddy, so the caption's mnemonic moves focus to the widget.
    auto labelled = [&](const QString& caption, QWidget* w) {
        auto* label = new QLabel(caption, top);
        label->setBuddy(w);
        row->addWidget(label);
        row->addWidget(w);
    };
    dbtBeginDate = Named<DateBox>(top, "dbtBeginDate");
    dbtEndDate = Named<DateBox>(top, "dbtEndDate");
    edtOrderNo = Named<QLineEdit>(top, "edtOrderNo");
    suicmbStatus = Named<QComboBox>(top, "suicmbStatus");
    // The item order matters: statusCondition reads index 0 as unaudited, 1 as audited and
    // anything else as all, and IniForm sets index 1 for callers that want audited documents only.
    suicmbStatus->addItems({tx("未审核", "Unaudited"), tx("已审核", "Audited"), tx("全部", "All")});
    labelled(tx("开始日期", "Begin date"), dbtBeginDate);
    labelled(tx("结束日期", "End date"), dbtEndDate);
    labelled(tx("单号", "Bill No"), edtOrderNo);
    labelled(tx("状态", "State"), suicmbStatus);
    btQuery = AddButton(top, "btQuery", tx("查找", "Find"), row);
    row->addStretch(1);
    m_body->addWidget(top);

    auto* split = Named<QSplitter>(suiForm1, "splGrids");
    split->setOrientation(Qt::Vertical);
    dbgMain = grid(split, "dbgMain", dtsMain);
    dbgDetail = grid(split, "dbgDetail", dtsDetail);
    split->addWidget(dbgMain);
    split->addWidget(dbgDetail);
    m_body->addWidget(split, 1);
    suiDetailMenu2 = Named<QMenu>(this, "suiDetailMenu2");
    const QString saveCaption = tx("保存界面", "Save Interface");
    dbgMain->setPopupMenu(suiDetailMenu);
    AddColumnMenuItems(dbgMain, [this] { return strMDataSQL; }, saveCaption);
    dbgDetail->setPopupMenu(suiDetailMenu2);
    AddColumnMenuItems(dbgDetail, [this] { return strDDataSQL; }, saveCaption, suiDetailMenu2);

    QWidget* bottom = Named<QWidget>(suiForm1, "pnlBottom");
    auto* buttons = new QHBoxLayout(bottom);
    buttons->addStretch(1);
    btSelect = AddButton(bottom, "btSelect", tx("选择", "Select"), buttons);
    suiButton3 = AddButton(bottom, "suiButton3", tx("高级查询", "Advanced"), buttons);
    suiButton5 = AddButton(bottom, "suiButton5", tx("导出", "Export"), buttons);
    btPrint = AddButton(bottom, "btPrint", tx("打印", "Print"), buttons);
    btPrint->hide();
    suiButton6 = AddButton(bottom, "suiButton6", tx("退出", "Quit"), buttons);
    m_body->addWidget(bottom);

    // Connects a button's click to a member function and runs it inside GuardedAction, the same
    // way the double click on the master grid runs Select.
    auto on = [this](QPushButton* b, void (TfrmRootSelectOrder::*fn)()) {
        connect(b, &QPushButton::clicked, this, [this, fn] { GuardedAction([this, fn] { (this->*fn)(); }); });
    };
    on(btQuery, &TfrmRootSelectOrder::Query);
    on(btSelect, &TfrmRootSelectOrder::Select);
    on(suiButton3, &TfrmRootSelectOrder::AdvancedQuery);
    on(suiButton5, &TfrmRootSelectOrder::Export);
    on(suiButton6, &TfrmRootSelectOrder::Quit);
    connect(dbgMain, &DBGrid::cellDoubleClicked, this, [this] { GuardedAction([this] { Select(); }); });
    // Each move of the master cursor reloads the lines for the new current document. AdvancedQuery
    // turns this off while its list opens and then loads the lines once itself.
    dtsMain->afterScroll = [this](DataSet&) {
        if (!m_detailOff)
            openDetail();
    };
}

// Must run before IniForm, which looks up both statements by these keys; blnClientRight makes
// fixedWhere add the operator's client restriction.
void TfrmRootSelectOrder::SetPicker(const QString& Caption, const QString& MasterKey, bool ClientRight)
{
    setWindowTitle(Caption);
    strMDataSQL = MasterKey;
    strDDataSQL = MasterKey + QStringLiteral("Detail");
    blnClientRight = ClientRight;
}

void TfrmRootSelectOrder::SetRight()
{
    // Anyone who may open the calling window may pick with it.
    OpNoViewRight = false;
}

// ---- lists ------------------------------------------------------------------

QString TfrmRootSelectOrder::statusCondition() const
{
    // A hidden status box means no audit filter, whatever index the box holds.
    if (suicmbStatus->isHidden())
        return QStringLiteral("1=1");
    switch (suicmbStatus->currentIndex()) {
    case 0:
        // coalesce counts a null CheckFlag as unaudited.
        return QStringLiteral("coalesce(a.CheckFlag,0)=0");
    case 1:
        return QStringLiteral("coalesce(a.CheckFlag,0)=1");
    default:
        return QStringLiteral("1=1");
    }
}

QString TfrmRootSelectOrder::fixedWhere() const
{
    // An empty or blank caller condition becomes 1=1. The parentheses stop an OR in the caller's
    // text from binding with the conditions ANDed after it, e.g. "x=1 OR y=2" becomes "(x=1 OR
    // y=2)".
    const QString caller = strWhereStr.trimmed().isEmpty() ? QStringLiteral("1=1") : strWhereStr;
    const QString fixed = QLatin1Char('(') + caller + QLatin1Char(')');
    return blnClientRight ? AndCondition(fixed, Ctx.ClientRightWhere) : fixed;
}

void TfrmRootSelectOrder::openMain(const QString& sql)
{
    try {
        // Documents in number order, not in whatever order the server reads
        // them; the opening's scroll loads the lines.
        dtsMain->open(sql + QStringLiteral(" ORDER BY a.OrderNo"), whereParams);
        HideCostColumns(*dtsMain, costFields);
    } catch (const DbError&) {
        // After a failed statement the lines are reopened for whatever the master now holds, which
        // is the empty line query when the master is inactive or empty, unless m_detailOff is set.
        ShowErrorMsg(tx("SQL语句存在语法错误！", "The SQL sentence has grammar mistakes!"));
        if (!m_detailOff)
            openDetail();
    }
}

void TfrmRootSelectOrder::openDetail()
{
    // Without a line statement the line grid is left unopened.
    if (strDetailSQL.isEmpty())
        return;
    try {
        // With no current document the lines open on a condition that is never true, so the grid
        // keeps its columns but shows no rows.
        if (dtsMain->active() && !dtsMain->isEmpty())
            dtsDetail->open(strDetailSQL + QStringLiteral(" where OrderNo = ? ORDER BY SerialNo"),
                            {dtsMain->value(QStringLiteral("OrderNo"))});
        else
            dtsDetail->open(strDetailSQL + QStringLiteral(" where 1=2 "));
        HideCostColumns(*dtsDetail);
    } catch (const DbError&) {
        // A failed line statement leaves the lines closed rather than still showing the previous
        // document's.
        dtsDetail->close();
        ShowErrorMsg(tx("SQL语句存在语法错误！", "The SQL sentence has grammar mistakes!"));
    }
}

void TfrmRootSelectOrder::IniForm()
{
    TfrmRootSui::IniForm();
    strOrderNo.clear();
    strMainSQL.clear();
    // If the key gives no statement, strMainSQL stays empty, nothing is opened, and Query and
    // AdvancedQuery later return at once.
    GetDataSQL(strMDataSQL, strMainSQL);
    if (strMainSQL.isEmpty())
        return;
    strDetailSQL.clear();
    // A picker of documents without lines has no line statement to read.
    if (!strDDataSQL.isEmpty())
        GetDataSQL(strDDataSQL, strDetailSQL);
    // The default range is the last fifteen days up to today; on the 20th it runs from the 5th to
    // the 20th.
    dbtBeginDate->setDate(QDate::currentDate().addDays(-15));
    dbtEndDate->setDate(QDate::currentDate());
    // A caller that wants audited documents only fixes the status.
    QString compact = strWhereStr.toUpper();
    // Upper-casing and removing all whitespace lets "a.CheckFlag = 1" and "checkflag=1" both
    // match. Such a caller gets the status box fixed on audited and disabled.
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    const bool audited = compact.contains(QLatin1String("CHECKFLAG=1"));
    suicmbStatus->setCurrentIndex(audited ? 1 : 0);
    suicmbStatus->setEnabled(!audited);
    openMain(strMainSQL + QStringLiteral(" where ") + fixedWhere() + QStringLiteral(" AND ") + statusCondition()
             + QStringLiteral(" AND ")
             + DayRangeCondition(QStringLiteral("a.OrderDate"), dbtBeginDate->text(), dbtEndDate->text()));
    initDbGrid(dbgMain, strMDataSQL);
    if (!strDDataSQL.isEmpty())
        initDbGrid(dbgDetail, strDDataSQL);
}

void TfrmRootSelectOrder::Query()
{
    if (strMainSQL.isEmpty())
        return;
    // A query runs on the dates its boxes hold, never past a refused one.
    if (!DatesTaken())
        return;
    // A blank date stops the query with a prompt, since the day-range condition needs both ends.
    // AdvancedQuery blanks both boxes, so a plain query after it needs the dates entered again.
    if (dbtBeginDate->isBlank() || dbtEndDate->isBlank()) {
        ShowInfoMsg(tx("请选择开始日期和结束日期！", "Please choose the beginning date and the ending date!"));
        return;
    }
    QString condition = statusCondition() + QStringLiteral(" AND ")
                        + DayRangeCondition(QStringLiteral("a.OrderDate"), dbtBeginDate->text(), dbtEndDate->text());
    const QString number = edtOrderNo->text().trimmed();
    // The typed text, passed through LikeEscape, is matched anywhere in OrderNo regardless of case
    // (ILIKE between % signs); typing "12" finds a number such as "A-0120".
    if (!number.isEmpty())
        condition += QStringLiteral(" AND a.OrderNo ILIKE ")
                     + QuotedStr(QLatin1Char('%') + LikeEscape(number) + QLatin1Char('%'));
    openMain(strMainSQL + QStringLiteral(" where ") + fixedWhere() + QStringLiteral(" AND ") + condition);
}

void TfrmRootSelectOrder::AdvancedQuery()
{
    if (strMainSQL.isEmpty())
        return;
    QString where, explain;
    // A cancelled dialog or an empty condition leaves the current list as it is.
    if (!ShowFilterDialog(where, explain) || where.trimmed().isEmpty())
        return;
    strExplainWhere = explain;
    // The advanced condition replaces the date and number filters, so their boxes are emptied; the
    // caller's condition and the status filter still apply.
    dbtBeginDate->setBlank();
    dbtEndDate->setBlank();
    edtOrderNo->clear();
    const QString condition = AndCondition(fixedWhere(), where) + QStringLiteral(" AND ") + statusCondition();
    // The lines are kept from reloading on every scroll while the master opens. They are loaded
    // once, for the first document, after the cursor is placed on it.
    m_detailOff = true;
    openMain(strMainSQL + QStringLiteral("\r\n where ") + condition);
    m_detailOff = false;
    if (dtsMain->active())
        dtsMain->first();
    openDetail();
}

// ---- choosing ---------------------------------------------------------------

void TfrmRootSelectOrder::Select()
{
    // With no open list or no rows the result is an empty number, which callers read as nothing
    // chosen.
    strOrderNo = dtsMain->active() && !dtsMain->isEmpty() ? dtsMain->value(QStringLiteral("OrderNo")).toString()
                                                          : QString();
    Close();
}

void TfrmRootSelectOrder::Quit()
{
    // Clearing the number makes quitting read as nothing chosen, even if a document was selected
    // earlier.
    strOrderNo.clear();
    Close();
}

void TfrmRootSelectOrder::Export() { ExportGridToChosenFile(dbgMain); }

bool TfrmRootSelectOrder::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && isVisible()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A date box's keys reach its text line first.
            auto* w = obj->isWidgetType() ? static_cast<QWidget*>(obj) : nullptr;
            auto in = [w](QWidget* box) { return w && (w == box || w->parentWidget() == box); };
            if (in(dbtBeginDate) || in(dbtEndDate) || obj == edtOrderNo) {
                Guarded([this] { Query(); });
                // Returning true consumes the Enter, so it does nothing further in the edit.
                return true;
            }
            // Enter on the master grid chooses the current document, the same as a double click.
            if (obj == dbgMain) {
                Guarded([this] { Select(); });
                return true;
            }
        }
    }
    return TfrmRootSui::eventFilter(obj, e);
}
