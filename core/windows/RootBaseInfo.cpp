/*
 * The list window of a master-data table: the constructor builds the tool bar, the read-only grid
 * over dtsBaseData and the menus, and routes each action through GuardedAction. IniForm reads the
 * stored list SQL and key column for strMDataSQL and opens the list under fixedWhere; each later
 * step runs only if the one before it succeeded. Add, edit and view pass the table, key and SQL to
 * the subclass's dialog frmSRootSet and run it modally. The dialog's recordSaved signal leads to
 * WMRecordSaved, which rereads the list and goes to the saved key. Delete and query reopen or
 * reread the same dataset, so the grid follows each change.
 */
#include "core/windows/RootBaseInfo.h"
#include "core/data/Rights.h"
#include "core/data/DataModule.h"
#include "core/data/DataSetUtils.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

TfrmRootBaseInfo::TfrmRootBaseInfo(QWidget* parent, const QString& name) : TfrmRootMDI(parent, name)
{
    dtsBaseData = new DataSet(this);
    dtsBaseData->setObjectName(QStringLiteral("dtsBaseData"));
    // Print templates bind to the list's dataset unless a subclass points them elsewhere.
    frDBDataSet1 = dtsBaseData;

    suitbHead = Named<QToolBar>(suiForm1, "suitbHead");
    m_body->addWidget(suitbHead);
    auto button = [this](const char* objName, QAction* a, const QString& caption) {
        return AddToolButton(suitbHead, objName, a, caption);
    };
    suitbAdd = button("suitbAdd", bAdd, tx("新  增 ", "Add"));
    suitbEdit = button("suitbEdit", bEdit, tx("修  改", "Edit"));
    suitbDeleteOrder = button("suitbDeleteOrder", bDeleteOrder, tx("删  除", "Delete"));
    suitbSave = button("suitbSave", bSave, tx("保  存", "Save"));
    suitbCancel = button("suitbCancel", bCancel, tx("取  消", "Cancel"));
    suitbHead->addSeparator();
    suitbExcel = button("suitbExcel", bExcel, tx("导出", "Export"));
    suitbQuery = button("suitbQuery", bQuery, tx("查  询", "Query"));
    suitbPrint = button("suitbPrint", bPrint, tx("打 印", "Print"));
    suitbPrint->setMenu(suiPrintMenu);
    suitbPrint->setPopupMode(QToolButton::MenuButtonPopup);
    suitbWord = button("suitbWord", nullptr, tx("文档", "Word"));
    suipopReport = Named<QMenu>(this, "suipopReport");
    bbtAA = button("bbtAA", nullptr, tx("报表", "Report"));
    bbtAA->setMenu(suipopReport);
    bbtAA->setPopupMode(QToolButton::InstantPopup);
    btBB = button("btBB", bOtherB, QString());
    suitbQuit = button("suitbQuit", bQuit, tx("退  出", "Quit"));
    // These five buttons start hidden through their tool-bar actions; subclasses call
    // ShowToolButton to show them.
    for (QToolButton* b : {suitbSave, suitbCancel, suitbWord, bbtAA, btBB})
        ShowToolButton(b, false);
    bAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    bEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    bDeleteOrder->setShortcut(QKeySequence(Qt::Key_Delete));
    bQuery->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    splBody = Named<QSplitter>(suiForm1, "splBody");
    dbgBaseInfo = Named<DBGrid>(splBody, "dbgBaseInfo");
    dbgBaseInfo->setDataSet(dtsBaseData);
    dbgBaseInfo->setReadOnly(true);
    dbgBaseInfo->setRowSelect(true);
    DrawSerialTitle(dbgBaseInfo);
    dbgBaseInfo->setPopupMenu(suiDetailMenu);
    splBody->addWidget(dbgBaseInfo);
    splBody->setStretchFactor(splBody->indexOf(dbgBaseInfo), 1);
    m_body->addWidget(splBody, 1);
    // The key is read from strMDataSQL only when an item is clicked, so a value a subclass sets
    // after this constructor is still used.
    AddColumnMenuItems(dbgBaseInfo, [this] { return strMDataSQL; });
    // The report menu's design items; shown windows fill it with their own.
    for (const QString& caption : {tx("保存列界面", "Save the columns"), tx("修改模块列", "Modify the columns")})
        suipopReport->addAction(caption);

    // The member pointer lets one connect line serve every handler, and each handler runs inside
    // GuardedAction.
    auto on = [this](QAction* a, void (TfrmRootBaseInfo::*fn)()) {
        connect(a, &QAction::triggered, this, [this, fn] { GuardedAction([this, fn] { (this->*fn)(); }); });
    };
    on(bAdd, &TfrmRootBaseInfo::bAddExecute);
    on(bEdit, &TfrmRootBaseInfo::bEditExecute);
    on(bDeleteOrder, &TfrmRootBaseInfo::bDeleteOrderExecute);
    on(bQuery, &TfrmRootBaseInfo::bQueryExecute);
    on(bExcel, &TfrmRootBaseInfo::bExcelExecute);
    on(bQuit, &TfrmRootBaseInfo::bQuitExecute);
    on(bPrint, &TfrmRootBaseInfo::bPrintExecute);
    connect(dbgBaseInfo, &DBGrid::cellDoubleClicked, this, [this] { GuardedAction([this] { dbgBaseInfoDblClick(); }); });
}

// A button that is not on suitbHead matches no action, so the call does nothing.
void TfrmRootBaseInfo::ShowToolButton(QToolButton* Button, bool Visible)
{
    // Widgets of a tool bar hide through their actions.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == Button)
            a->setVisible(Visible);
}

// Form may be null; then no signal is connected, and add, edit and view return without acting.
void TfrmRootBaseInfo::setRootSetForm(TfrmRootSet* Form)
{
    frmSRootSet = Form;
    if (Form)
        connect(Form, &TfrmRoot::recordSaved, this, [this] { Guarded([this] { WMRecordSaved(); }); });
}

void TfrmRootBaseInfo::FormShow()
{
    TfrmRootMDI::FormShow();
    // The base FormShow runs first; then the two design items added in the constructor are
    // removed, so the menu holds only what the subclass adds.
    suipopReport->clear();
}

// ---- the list ---------------------------------------------------------------

QString TfrmRootBaseInfo::fixedWhere() const
{
    // The module numbers are compared without case; for the two client windows the operator's
    // client condition is ANDed on, for example "1=1" AND ClientRightWhere.
    const bool clients = strModuleNo.compare(QLatin1String("frmClientManage"), Qt::CaseInsensitive) == 0
                         || strModuleNo.compare(QLatin1String("frmClientInfo"), Qt::CaseInsensitive) == 0;
    return clients ? AndCondition(strWhere, Ctx.ClientRightWhere) : strWhere;
}

bool TfrmRootBaseInfo::openList(const QString& Condition, const QVariantList& Params)
{
    try {
        // Rows in key order, not in whatever order the server reads them.
        dtsBaseData->open(FormatSQL(strBSQL, Condition) + QStringLiteral(" ORDER BY ") + CheckIdent(strBTableKey), Params);
        // Columns are hidden again after every open, because each open rebuilds the dataset's
        // fields.
        HideCostColumns(*dtsBaseData);
        return true;
    } catch (const DbError& e) {
        prompt::show(prompt::Icon::Error, QString(),
                     tx("打开数据失败！原因：", "Getting th  data Reason has failed!,reason: ") + e.message());
        return false;
    }
}

void TfrmRootBaseInfo::IniForm()
{
    TfrmRootMDI::IniForm();
    // strBSQL is cleared first so that a failed lookup leaves it empty; then the window stops
    // before it opens anything, and the grid is not set up and the print menu is not built.
    strBSQL.clear();
    GetDataSQL(strMDataSQL, strBSQL);
    if (strBSQL.isEmpty())
        return;
    GetKeyField(strMDataSQL, strBTableKey);
    if (strBTableKey.isEmpty())
        return;
    if (!openList(fixedWhere()))
        return;
    initDbGrid(dbgBaseInfo, strMDataSQL);
    IniPrintMenu();
}

void TfrmRootBaseInfo::initDbGrid(DBGrid* Grid, const QString& DataNo)
{
    // Columns are unfrozen while the base builds them; afterwards the first two stay in view while
    // scrolling.
    Grid->setFrozenCols(0);
    TfrmRootMDI::initDbGrid(Grid, DataNo);
    Grid->setFrozenCols(2);
}

void TfrmRootBaseInfo::reread(const QVariant& Key)
{
    // A list that never opened is left as it is.
    if (!dtsBaseData->active())
        return;
    dtsBaseData->requery();
    // Example: after a delete the old key is not found any more, so the cursor goes to the last
    // row.
    if (Key.isNull() || !dtsBaseData->locate(strBTableKey, Key))
        dtsBaseData->last();
}

void TfrmRootBaseInfo::WMRecordSaved()
{
    // If the dialog has been deleted, the QPointer is null, the key is null, and the list ends on
    // its last row.
    reread(frmSRootSet ? QVariant(frmSRootSet->strKeyValue) : QVariant());
}

bool TfrmRootBaseInfo::CanPrint()
{
    if (dtsBaseData->active() && !dtsBaseData->isEmpty())
        return true;
    ShowInfoMsg(tx("没有可打印的数据！", "No data can be print!"));
    return false;
}

void TfrmRootBaseInfo::LoadTypeTree(QTreeWidget* TreeView, QTreeWidgetItem* ParentNode, const QString& ParentID)
{
    // The old children are deleted before the reload, so loading the same node again does not
    // duplicate it.
    qDeleteAll(ParentNode->takeChildren());
    ::LoadTypeTree(TreeView, ParentNode, ParentID, {strTypeTableName, strBTypeNo, strBTypeName, strParentFieldName});
}

void TfrmRootBaseInfo::CopyMenuItem(QMenu* Menu, QAction* Source)
{
    QAction* item = Menu->addAction(Source->text());
    item->setObjectName(Source->objectName());
    // The connection's context is Source, so the copied item stops acting once Source is deleted.
    connect(item, &QAction::triggered, Source, [Source] { Source->trigger(); });
}

// ---- records ----------------------------------------------------------------

void TfrmRootBaseInfo::bAddExecute()
{
    if (Ctx.OrgDptNo.isEmpty()) {
        ShowInfoMsg(tx("请在本单位信息中设置机构标志", "Please set the organization code in the company information"));
        return;
    }
    if (!frmSRootSet)
        return;
    frmSRootSet->strTableName = strMTableName;
    frmSRootSet->strTableKey = strBTableKey;
    // The condition "1=2" gives the dialog the list's columns with no rows, which suits a new
    // record; strKeyValue is cleared to match.
    frmSRootSet->strBaseSQL = FormatSQL(strBSQL, QStringLiteral("1=2"));
    frmSRootSet->strTypeNOValue = strBTypeNoValue;
    frmSRootSet->strTypeNameValue = strBTypeNameValue;
    frmSRootSet->strKeyValue.clear();
    frmSRootSet->intEdit = 1;
    frmSRootSet->exec();
}

void TfrmRootBaseInfo::showRecord(int EditFlag)
{
    // The key is taken before exec because a save in the dialog rereads the list (WMRecordSaved)
    // and may move the cursor; afterwards the cursor goes back to this key.
    const QVariant key = dtsBaseData->value(strBTableKey);
    frmSRootSet->strTableName = strMTableName;
    frmSRootSet->strTableKey = strBTableKey;
    frmSRootSet->strBaseSQL = FormatSQL(strBSQL, QStringLiteral("1=1"));
    frmSRootSet->strKeyValue = key.toString();
    frmSRootSet->intEdit = EditFlag;
    frmSRootSet->exec();
    if (dtsBaseData->active())
        dtsBaseData->locate(strBTableKey, key);
}

void TfrmRootBaseInfo::bEditExecute()
{
    // Unlike a double-click, editing also needs a non-null key on the current row.
    if (!frmSRootSet || !dtsBaseData->active() || dtsBaseData->isEmpty() || dtsBaseData->value(strBTableKey).isNull())
        return;
    showRecord(2);
}

void TfrmRootBaseInfo::dbgBaseInfoDblClick()
{
    if (!frmSRootSet || !dtsBaseData->active() || dtsBaseData->isEmpty())
        return;
    showRecord(3);
}

void TfrmRootBaseInfo::bDeleteOrderExecute()
{
    if (!dtsBaseData->active() || dtsBaseData->isEmpty())
        return;
    const QVariant key = dtsBaseData->value(strBTableKey);
    if (key.isNull())
        return;
    // A value of 1 in either flag column, where that column exists, blocks the delete.
    for (const QString& flag : {QStringLiteral("SysFlag"), QStringLiteral("SystemFlag")}) {
        if (Field* f = dtsBaseData->findField(flag); f && f->asInteger() == 1) {
            ShowErrorMsg(tx("系统默认，不能删除", "System administrator's data can not be deleted!"));
            return;
        }
    }
    const prompt::Message question{prompt::Icon::Information, tx("询问", "Ask"),
                                   tx("确实要删除该资料吗？", "Are you sure to delete the data? "), prompt::Buttons::YesNo};
    if (prompt::ask(question) == prompt::Answer::No)
        return;
    // The line goes in before the delete is tried: a refused delete keeps it.
    WriteLog(Ctx.CurUserName, tx("删除", "Delete") + strModuleCName + key.toString());
    try {
        // The key is bound as a parameter; only the table and column names are joined into the
        // text, through CheckIdent.
        Db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(CheckIdent(strMTableName), CheckIdent(strBTableKey)),
                  {key});
    } catch (const DbError& e) {
        // SQLSTATE 23503 is the standard foreign-key violation, meaning other records still refer
        // to this one.
        if (e.sqlState() == QLatin1String("23503"))
            ShowInfoMsg(tx("该记录可能已经发生业务关系！，不能删除",
                           "The data has set up the business relation, it can not be deleted."));
        else
            ShowErrorMsg(tx("原因：", "Reason: ") + e.message());
    }
    // The list is reread whether or not the delete succeeded: after a refusal the cursor returns
    // to the same row, after a success it goes to the last row.
    reread(key);
}

// ---- query, export, print, quit -----------------------------------------------

void TfrmRootBaseInfo::bQueryExecute()
{
    QString where, explain;
    // A cancelled or empty condition keeps the current list; otherwise the condition is ANDed onto
    // fixedWhere, so the client limit stays in force.
    if (!ShowFilterDialog(where, explain) || where.trimmed().isEmpty())
        return;
    if (openList(AndCondition(fixedWhere(), where)))
        dtsBaseData->first();
}

void TfrmRootBaseInfo::bExcelExecute() { ExportGridToChosenFile(dbgBaseInfo); }

// Close also closes the MDI frame and asks about unsaved work first.
void TfrmRootBaseInfo::bQuitExecute() { Close(); }

void TfrmRootBaseInfo::bPrintExecute()
{
    // Printing goes through the print menu of the button.
}
