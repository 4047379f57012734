/*
 * Edits one operator's rights module by module, and only a system administrator may use it.
 * Choosing a group in the tree opens two data sets: the group's right types, and the group's
 * modules for the edited operator. Moving along the module grid loads the right ticks with what
 * the operator holds for that module, or with every right when he is himself an administrator. In
 * granting mode the ticks can be changed, and a save writes the ticked rights for every ticked
 * module. Before the group or module changes, unsaved ticks are offered for saving and all module
 * ticks are cleared.
 */
#include "shell/system/UserRightEdit.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "shell/system/OperatorRules.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

HV_WINDOW(TfrmUserRightEdit, "frmUserRightEdit", WindowOpenMode::Inner, "", "");

namespace {
// Item data roles of the group tree's nodes, starting at Qt::UserRole so they stay clear of Qt's
// own roles: the group number and the group's code, which selects its rights and its modules.
enum NodeRole { GroupNoRole = Qt::UserRole, AutoCodeRole };

// Passed to both stored procedures each time a group opens: 1 in the English build, 2 otherwise.
int version() { return Build::english() ? 1 : 2; }

// Shared by the unsaved-ticks question asked on a group or module change and the one asked by "取
// 消".
const QString kChanged = QStringLiteral("权限设置已改变！要保存设置吗？");
} // namespace

TfrmUserRightEdit::TfrmUserRightEdit(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmUserRightEdit"))
{
    setWindowTitle(tx("权限设置", "Rights"));
    dtsModule = new DataSet(this);
    dtsModule->setObjectName(QStringLiteral("dtsModule"));
    dtsGroupRight = new DataSet(this);
    dtsGroupRight->setObjectName(QStringLiteral("dtsGroupRight"));

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(tx("当前编辑用户：", "Current user: "), suiForm1));
    lblUserName = Named<QLabel>(suiForm1, "lblUserName");
    head->addWidget(lblUserName);
    head->addSpacing(20);
    head->addWidget(new QLabel(tx("模块名：", "Module: "), suiForm1));
    suiEdtModlueName = Named<QLineEdit>(suiForm1, "suiEdtModlueName");
    head->addWidget(suiEdtModlueName);
    spbtFind = AddButton(suiForm1, "spbtFind", tx("查找", "Find"), head);
    head->addStretch(1);
    body()->addLayout(head);

    auto* buttons = new QHBoxLayout;
    spbtView = AddButton(suiForm1, "spbtView", tx("授 权", "Grant"), buttons);
    spbtSelectAll = AddButton(suiForm1, "spbtSelectAll", tx("全  选", "Select all"), buttons);
    spbtClear = AddButton(suiForm1, "spbtClear", tx("全 清", "Clear all"), buttons);
    spbtSave = AddButton(suiForm1, "spbtSave", tx("保  存", "Save"), buttons);
    spbtQuit = AddButton(suiForm1, "spbtQuit", tx("取  消", "Cancel"), buttons);
    lblStatus = Named<QLabel>(suiForm1, "lblStatus");
    buttons->addWidget(lblStatus);
    buttons->addStretch(1);
    body()->addLayout(buttons);

    auto* split = Named<QSplitter>(suiForm1, "splRights");
    suiTreeGroup = Named<QTreeWidget>(split, "suiTreeGroup");
    suiTreeGroup->setHeaderHidden(true);
    suiTreeGroup->addTopLevelItem(new QTreeWidgetItem(QStringList(tx("系统模块组", "System module groups"))));
    dbgModule = Named<DBGrid>(split, "dbgModule");
    dbgModule->setDataSet(dtsModule);
    dbgGroupRight = Named<DBGrid>(split, "dbgGroupRight");
    dbgGroupRight->setDataSet(dtsGroupRight);
    for (DBGrid* g : {dbgModule, dbgGroupRight}) {
        // Ticks change only through the click handlers below.
        g->setReadOnly(true);
        split->addWidget(g);
    }
    body()->addWidget(split, 1);
    resize(760, 480);

    // Both grids show their ticks as check boxes over a field: the module's SelectFlag stores
    // true/false, while the right's SelectStr stores "Y"/"N", which rightTicked, moduleRowChanged
    // and the save all compare against.
    auto tickColumn = [](DBGrid* g, const char* field, const QString& title, int width, QVariant on, QVariant off) {
        DBGrid::Column c;
        c.fieldName = QString::fromLatin1(field);
        c.title = title;
        c.width = width;
        c.kind = DBGrid::ColumnKind::CheckBox;
        c.checkedValue = std::move(on);
        c.uncheckedValue = std::move(off);
        g->addColumn(c);
    };
    auto textColumn = [](DBGrid* g, const char* field, const QString& title, int width) {
        DBGrid::Column c;
        c.fieldName = QString::fromLatin1(field);
        c.title = title;
        c.width = width;
        c.readOnly = true;
        g->addColumn(c);
    };
    textColumn(dbgModule, "ModuleName", tx("模块名称", "Module"), 135);
    tickColumn(dbgModule, "SelectFlag", tx("选   择", "Select"), 55, true, false);
    textColumn(dbgGroupRight, "RightTypeName", tx("权限名称", "Right"), 70);
    tickColumn(dbgGroupRight, "SelectStr", tx("选  择", "Select"), 60, QStringLiteral("Y"), QStringLiteral("N"));

    // Each button runs its handler through GuardedAction, while the tree and grid clicks below go
    // through Guarded.
    auto on = [this](QPushButton* b, void (TfrmUserRightEdit::*fn)()) {
        connect(b, &QPushButton::clicked, this, [this, fn] { GuardedAction([this, fn] { (this->*fn)(); }); });
    };
    on(spbtFind, &TfrmUserRightEdit::spbtFindClick);
    on(spbtView, &TfrmUserRightEdit::spbtViewClick);
    on(spbtSelectAll, &TfrmUserRightEdit::spbtSelectAllClick);
    on(spbtClear, &TfrmUserRightEdit::spbtClearClick);
    on(spbtSave, &TfrmUserRightEdit::spbtSaveClick);
    on(spbtQuit, &TfrmUserRightEdit::spbtQuitClick);
    connect(suiTreeGroup, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { Guarded([this, item] { suiTreeGroupClick(item); }); });
    // Only a click in the tick column runs the tick handler; clicks on other columns do nothing
    // here.
    connect(dbgModule, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (dbgModule->column(index.column()).fieldName == QLatin1String("SelectFlag"))
            Guarded([this] { dbgModuleTickClick(); });
    });
    connect(dbgGroupRight, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (dbgGroupRight->column(index.column()).fieldName == QLatin1String("SelectStr"))
            Guarded([this] { dbgGroupRightTickClick(); });
    });
    // Moving the module cursor reloads the right ticks, but not while m_tickingModules is set:
    // opening the set and walking it to change ticks move the cursor without the user choosing a
    // module.
    dtsModule->afterScroll = [this](DataSet&) {
        if (!m_tickingModules)
            Guarded([this] { moduleRowChanged(); });
    };
}

void TfrmUserRightEdit::IniForm()
{
    TfrmRootDialog::IniForm();
    lblUserName->setText(strOPName);
    // The check is on the logged-in user, not on the operator being edited; anyone else gets a
    // message and the window is closed.
    if (!IsSysUser(Ctx.CurUserCode)) {
        ShowInfoMsg(tx("对不起，只有系统管理员有该权限！", "Only system administrator can use this function!"));
        PostClose();
        return;
    }
    // Every opening starts in viewing mode with no unsaved change.
    setViewing(true);
    blnChange = false;
    loadGroups();
}

void TfrmUserRightEdit::loadGroups()
{
    // The single top-level item stays as the root and only its children are rebuilt; groups whose
    // VisableFlag is anything but null or 0 are left out.
    QTreeWidgetItem* root = suiTreeGroup->topLevelItem(0);
    qDeleteAll(root->takeChildren());
    // The whole tree in one query, then built depth first by parent.
    struct Group {
        int no, parent;
        QString name, code;
    };
    QList<Group> groups;
    DbResult q = Db().select(QStringLiteral("SELECT GroupNo, ParentNo, GropName, AutoCode FROM %1 "
                                            "WHERE coalesce(VisableFlag, 0) = 0 ORDER BY GroupNo")
                                 .arg(byBuild("XTModuleGroup")));
    while (q.next())
        groups.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    // Starts from parent 0 and recurses on each group's number, so children sit under their parent
    // in GroupNo order; a group whose parent is not among the loaded groups gets no node.
    std::function<void(QTreeWidgetItem*, int)> below = [&](QTreeWidgetItem* node, int parent) {
        for (const Group& g : groups) {
            if (g.parent != parent)
                continue;
            auto* child = new QTreeWidgetItem(node, QStringList(g.name));
            child->setData(0, GroupNoRole, g.no);
            child->setData(0, AutoCodeRole, g.code);
            below(child, g.no);
        }
    };
    below(root, 0);
    root->setExpanded(true);
}

void TfrmUserRightEdit::setViewing(bool viewing)
{
    // 1 means viewing and 2 granting; the tick handlers and the select-all and clear buttons act
    // only at 2. The button's text names the mode a click switches to.
    intViewFlag = viewing ? 1 : 2;
    spbtView->setText(viewing ? tx("授 权", "Grant") : tx("查 看", "View"));
    lblStatus->setText(viewing ? tx("当前状态为查看状态", "Viewing") : tx("当前状态为授权状态", "Granting"));
    for (QPushButton* b : {spbtSelectAll, spbtClear, spbtSave})
        b->setVisible(!viewing);
}

void TfrmUserRightEdit::askToSaveChanges()
{
    // With no change nothing happens. Otherwise Yes saves and No drops the ticks, and either way
    // the change flag and every module tick are cleared, so the next module or group starts with
    // none chosen.
    if (!blnChange)
        return;
    if (prompt::yesNo(tx("提示", "Hint"),
                      tx(kChanged, QStringLiteral("The authority setting has changed! Do you want to save the setting?")),
                      prompt::Icon::Question))
        spbtSaveClick();
    blnChange = false;
    tickAllModules(false);
}

void TfrmUserRightEdit::suiTreeGroupClick(QTreeWidgetItem* Node)
{
    askToSaveChanges();
    // The root "系统模块组" has no parent and opens nothing, though the save question has already been
    // asked by then.
    if (!Node || !Node->parent())
        return;
    const QString code = Node->data(0, AutoCodeRole).toString();
    m_tickingModules = true;
    // The rights are opened from the first four characters of the group code, the modules from the
    // full code for the edited operator. The rights go first because moduleRowChanged fills their
    // ticks; m_tickingModules keeps the module opening from loading rights midway, and resetting
    // m_lastModuleRow then forces one load for the first module row.
    dtsGroupRight->open(QStringLiteral("SELECT * FROM P_GroupRight(CAST(? AS citext), CAST(? AS integer))"),
                        {code.left(4), version()});
    dtsModule->open(QStringLiteral("SELECT * FROM P_IniModuleName(CAST(? AS citext), CAST(? AS citext), "
                                   "CAST(? AS integer))"),
                    {code, strOPN0, version()});
    m_tickingModules = false;
    m_lastModuleRow = -1;
    moduleRowChanged();
}

void TfrmUserRightEdit::moduleRowChanged()
{
    // Returns when the row has not changed, so repeated afterScroll calls on the same module
    // neither reload nor ask again.
    if (!dtsModule->active() || dtsModule->isEmpty() || dtsModule->recNo() == m_lastModuleRow)
        return;
    // Asked before the ticks are reloaded, so a save at this point still writes the right ticks of
    // the module just left.
    askToSaveChanges();
    m_lastModuleRow = dtsModule->recNo();
    const QVariant module = dtsModule->value(QStringLiteral("ModuleID"));
    if (module.isNull() || !dtsGroupRight->active())
        return;
    QList<int> held;
    // An operator who is an administrator holds every right, so no query runs and every row is
    // ticked. For example, held = {2, 5} gives "Y" to the rows with RightTypeNo 2 and 5 and "N" to
    // the rest.
    if (!IsSysUser(strOPCode)) {
        DbResult q = Db().select(QStringLiteral("SELECT RightTypeNo FROM XTOPRight WHERE UserNo = ? AND ModuleId = ?"),
                                 {strOPN0, module});
        while (q.next())
            held << q.value(0).toInt();
    }
    const bool all = IsSysUser(strOPCode);
    const int row = dtsGroupRight->recNo();
    for (dtsGroupRight->first(); !dtsGroupRight->eof(); dtsGroupRight->next()) {
        const bool on = all || held.contains(dtsGroupRight->value(QStringLiteral("RightTypeNo")).toInt());
        dtsGroupRight->edit();
        dtsGroupRight->setValue(QStringLiteral("SelectStr"), on ? QStringLiteral("Y") : QStringLiteral("N"));
        dtsGroupRight->post();
    }
    dtsGroupRight->setRecNo(row);
}

void TfrmUserRightEdit::spbtViewClick()
{
    // Switching from viewing to granting is refused for an administrator operator; switching back
    // to viewing asks nothing about unsaved ticks.
    if (intViewFlag == 1) {
        if (IsSysUser(strOPCode)) {
            ShowInfoMsg(tx("系统管理员拥有全部权限，不需要授权",
                           "The system's  administrator has all the authority. he need not to be authorized!"));
            return;
        }
        setViewing(false);
    } else {
        setViewing(true);
    }
}

bool TfrmUserRightEdit::rightTicked(const DataSet& ds)
{
    return ds.value(QStringLiteral("SelectStr")).toString() == QLatin1String("Y");
}

void TfrmUserRightEdit::setRightTick(bool on)
{
    dtsGroupRight->edit();
    dtsGroupRight->setValue(QStringLiteral("SelectStr"), on ? QStringLiteral("Y") : QStringLiteral("N"));
    dtsGroupRight->post();
}

void TfrmUserRightEdit::dbgModuleTickClick()
{
    // A module tick only marks which modules the next save writes and does not set blnChange;
    // m_tickingModules keeps the edit and post from reloading the rights.
    if (intViewFlag != 2 || !dtsModule->active() || dtsModule->isEmpty())
        return;
    m_tickingModules = true;
    dtsModule->edit();
    dtsModule->setValue(QStringLiteral("SelectFlag"), !dtsModule->value(QStringLiteral("SelectFlag")).toBool());
    dtsModule->post();
    m_tickingModules = false;
}

void TfrmUserRightEdit::dbgGroupRightTickClick()
{
    if (intViewFlag != 2 || !dtsGroupRight->active() || dtsGroupRight->isEmpty())
        return;
    // A right can change only while the current module is ticked, so the change belongs to at
    // least one module the save writes.
    if (!dtsModule->active() || dtsModule->isEmpty() || !dtsModule->value(QStringLiteral("SelectFlag")).toBool()) {
        ShowWarnMsg(tx("请选择授权模块名", "Please choose the Module Name!"));
        return;
    }
    // SysFlag 1 marks the base right. Ticking any other right also ticks the base row found by
    // locate and then returns to the clicked row; unticking the base right unticks every right in
    // the list; unticking any other right leaves the rest as they are.
    const bool base = dtsGroupRight->value(QStringLiteral("SysFlag")).toInt() == 1;
    const int row = dtsGroupRight->recNo();
    if (!rightTicked(*dtsGroupRight)) {
        setRightTick(true);
        // Every right of a module needs its base right.
        if (!base && dtsGroupRight->locate(QStringLiteral("SysFlag"), 1)) {
            setRightTick(true);
            dtsGroupRight->setRecNo(row);
        }
    } else if (base) {
        for (dtsGroupRight->first(); !dtsGroupRight->eof(); dtsGroupRight->next())
            setRightTick(false);
        dtsGroupRight->setRecNo(row);
    } else {
        setRightTick(false);
    }
    blnChange = true;
}

// Sets every module tick and returns to the row the user was on; m_tickingModules stops the walk
// from reloading rights for each row.
void TfrmUserRightEdit::tickAllModules(bool on)
{
    if (!dtsModule->active())
        return;
    m_tickingModules = true;
    const int row = dtsModule->recNo();
    for (dtsModule->first(); !dtsModule->eof(); dtsModule->next()) {
        dtsModule->edit();
        dtsModule->setValue(QStringLiteral("SelectFlag"), on);
        dtsModule->post();
    }
    if (!dtsModule->isEmpty())
        dtsModule->setRecNo(row);
    m_tickingModules = false;
}

void TfrmUserRightEdit::spbtSelectAllClick()
{
    if (intViewFlag == 2)
        tickAllModules(true);
}

void TfrmUserRightEdit::spbtClearClick()
{
    if (intViewFlag == 2)
        tickAllModules(false);
}

void TfrmUserRightEdit::spbtSaveClick()
{
    // Nothing is saved without a module list. Ticks are read by record index through valueAt, so
    // neither cursor moves and afterScroll is not triggered. One right list goes with all ticked
    // modules: for example, modules {10, 11} with rights {1, 3} are passed as they are to
    // SaveOperatorRights.
    if (!dtsModule->active() || dtsModule->isEmpty())
        return;
    QList<int> modules, rights;
    for (int r = 0; r < dtsModule->recordCount(); ++r)
        if (dtsModule->valueAt(r, dtsModule->fieldIndex(QStringLiteral("SelectFlag"))).toBool())
            modules << dtsModule->valueAt(r, dtsModule->fieldIndex(QStringLiteral("ModuleID"))).toInt();
    if (dtsGroupRight->active())
        for (int r = 0; r < dtsGroupRight->recordCount(); ++r)
            if (dtsGroupRight->valueAt(r, dtsGroupRight->fieldIndex(QStringLiteral("SelectStr"))).toString()
                == QLatin1String("Y"))
                rights << dtsGroupRight->valueAt(r, dtsGroupRight->fieldIndex(QStringLiteral("RightTypeNo"))).toInt();
    if (!SaveOperatorRights(strOPN0, modules, rights))
        ShowErrorMsg(tx("保存数据失败！ ", "Saving has failed "));
    // Cleared even when the save fails, so the next group or module change does not ask again.
    blnChange = false;
}

void TfrmUserRightEdit::spbtQuitClick()
{
    // Yes saves and keeps the window open; No, or having no change, closes it without saving.
    if (blnChange
        && prompt::yesNo(tx("提示", "Hint"),
                         tx(kChanged, QStringLiteral("The authority setting has changed! Do you want to save the setting?")),
                         prompt::Icon::Question)) {
        spbtSaveClick();
        return;
    }
    Close();
}

bool TfrmUserRightEdit::FormKeyDown(QKeyEvent* e)
{
    // Enter in the search box finds, as "查找" does: the root window would
    // move the focus on first.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && QApplication::focusWidget() == suiEdtModlueName) {
        GuardedAction([this] { spbtFindClick(); });
        return true;
    }
    return TfrmRootDialog::FormKeyDown(e);
}

void TfrmUserRightEdit::spbtFindClick()
{
    if (!dtsModule->active() || dtsModule->isEmpty()) {
        ShowInfoMsg(tx("请选择模块组！", "Please choose the Module Group!"));
        return;
    }
    dbgModule->setFocus();
    const QString text = suiEdtModlueName->text();
    // Walks from the first module to the first whose name contains the text, ignoring case. An
    // empty text matches the first row, and no match leaves the cursor at the end.
    // m_tickingModules is not set here, so afterScroll reloads the rights as the cursor moves.
    dtsModule->first();
    while (!dtsModule->eof()
           && !dtsModule->value(QStringLiteral("ModuleName")).toString().contains(text, Qt::CaseInsensitive))
        dtsModule->next();
}
