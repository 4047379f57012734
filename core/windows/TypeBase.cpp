/*
 * Category trees: TfrmTypeBase shows one table's categories as a tree and drives TfrmTypeEdit to
 * add or rename a row. A subclass fills in the table and column names and creates frmTypeEdit
 * before the window is used. IniForm loads the tree from parent "0"; Add and Edit copy the table
 * settings into the editor, run it modally, and read strName back to see whether it saved. The
 * editor's save takes a table lock, fills in a missing code, rejects a duplicate code, assigns the
 * key and tree code of a new row, and commits. In picker mode a double click returns the chosen
 * category through the strReturn fields and the shared Ctx selection.
 */
#include "core/windows/TypeBase.h"
#include "core/data/DataModule.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/Select.h"
#include "core/windows/WindowCatalogue.h"
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// A plain message box, as the editor shows its refusals.
void plainMessage(const QString& text) { prompt::show(prompt::Icon::None, QString(), text); }
} // namespace

// ---- TfrmTypeEdit -------------------------------------------------------------

TfrmTypeEdit::TfrmTypeEdit(QWidget* owner, const QString& name) : TfrmRootDialog(owner, name)
{
    dtsDialog = new DataSet(this);
    dtsDialog->setObjectName(QStringLiteral("dtsDialog"));
    auto* form = new QFormLayout;
    suidbCode = FormRow(form, tx("类别编号", "Code"), Named<QLineEdit>(suiForm1, "suidbCode"));
    suidnName = FormRow(form, tx("类别名称", "Name"), Named<QLineEdit>(suiForm1, "suidnName"));
    m_body->addLayout(form);
    auto* buttons = new QHBoxLayout;
    suibtSave = Named<QPushButton>(suiForm1, "suibtSave", tx("保存", "Save"));
    suibtQuit = Named<QPushButton>(suiForm1, "suibtQuit", tx("退出", "Quit"));
    suibtSave->setAutoDefault(false);
    suibtQuit->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(suibtSave);
    buttons->addWidget(suibtQuit);
    m_body->addLayout(buttons);
    connect(suibtSave, &QPushButton::clicked, this, [this] { GuardedAction([this] { suibtSaveClick(); }); });
    connect(suibtQuit, &QPushButton::clicked, this, [this] { Close(); });
}

void TfrmTypeEdit::BindFields(const QString& CodeField, const QString& NameField)
{
    strFieldCode = CodeField;
    strFieldName = NameField;
    DataLink::bind(suidbCode, *dtsDialog, CodeField);
    DataLink::bind(suidnName, *dtsDialog, NameField);
}

void TfrmTypeEdit::FormShow()
{
    TfrmRootDialog::FormShow();
    dtsDialog->open(strSql.isEmpty() ? QStringLiteral("SELECT * FROM %1").arg(CheckIdent(strTableName)) : strSql);
    // The Add query selects no rows and the Edit query selects one, so an empty set means a new
    // row is being added.
    m_adding = dtsDialog->isEmpty();
    // Cleared so that runEditor sees an empty name unless a save succeeds.
    strName.clear();
    suidbCode->setFocus();
}

void TfrmTypeEdit::FormClose()
{
    TfrmRootDialog::FormClose();
    // An edit left unsaved on close is discarded.
    if (dtsDialog->isEditing())
        dtsDialog->cancel();
}

void TfrmTypeEdit::suibtSaveClick()
{
    QString code = suidbCode->text().trimmed();
    const QString name = suidnName->text().trimmed();
    if (name.isEmpty()) {
        plainMessage(tx("名称不能为空！", "The name can not be empty!"));
        suidnName->setFocus();
        return;
    }
    // Without an open data set the save does nothing.
    if (!dtsDialog->active())
        return;
    const QString table = CheckIdent(strTableName);
    // Existing key of the row being renamed; for an add, the key is generated later under the
    // lock.
    QString key = m_adding ? QString() : dtsDialog->fieldByName(KeyNo).asString();
    Connection& db = Db();
    {
        // Codes and keys are taken under the lock, so no other workstation
        // takes the same ones in between.
        Transaction t(db);
        db.execScript(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
        if (code.isEmpty()) {
            // A blank code is generated inside the lock and shown in the box.
            GetNewCode(strTableName, strFieldCode, 3, code);
            suidbCode->setText(code);
        }
        // Looks for another row with the same code under KeyText. When adding, the key passed is
        // NULL, so any row with a key counts; when renaming, the row itself is excluded.
        const bool taken = db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE KeyText(CAST(%2 AS text)) = KeyText(?) "
                                                    "AND CAST(%3 AS text) IS DISTINCT FROM ? LIMIT 1")
                                         .arg(table, CheckIdent(strFieldCode), CheckIdent(KeyNo)),
                                     {code, m_adding ? QVariant() : QVariant(key)})
                               .isValid();
        if (taken) {
            ShowInfoMsg(tx("已存在该编号！", "Saving the data has failed , The same code  exists ."));
            // Returns before commit, so the row is not changed.
            return;
        }
        if (!dtsDialog->isEditing()) {
            if (dtsDialog->isEmpty())
                dtsDialog->append();
            else
                dtsDialog->edit();
        }
        dtsDialog->setValue(strFieldCode, code);
        dtsDialog->setValue(strFieldName, name);
        if (m_adding) {
            // The new key is taken inside the same lock as the code.
            GetNewTableNo(strTableName, KeyNo, 4, key);
            // A top-level category gets parent "0", the value IniForm loads the tree from.
            dtsDialog->setValue(strFieldPID, intPIDValue.isEmpty() ? QStringLiteral("0") : intPIDValue);
            dtsDialog->setValue(KeyNo, key);
            // Tree code = parent's tree code + new key; for example, parent "001" and key "0005"
            // give "0010005".
            dtsDialog->setValue(QStringLiteral("AutoCode"), strPAutoValue + key);
        }
        dtsDialog->post();
        // Applied by the key column, inside the transaction, before commit.
        dtsDialog->applyUpdates(db, strTableName, {KeyNo});
        t.commit();
    }
    dtsDialog->mergeChangeLog();
    m_adding = false;
    // These are the results bAddExecute and bEditExecute read after the editor closes.
    strKeyValue = key;
    strAutoValue = dtsDialog->value(QStringLiteral("AutoCode")).toString().trimmed();
    strName = name;
    Close();
}

// ---- TfrmTypeBase -------------------------------------------------------------

TfrmTypeBase::TfrmTypeBase(QWidget* owner, const QString& name) : TfrmRootDialog(owner, name)
{
    resize(360, 460);
    // The shared selection is cleared, so a picker closed without a pick leaves nothing from an
    // earlier one.
    Ctx.SelTypeNo.clear();
    Ctx.SelTypeName.clear();
    auto* row = new QHBoxLayout;
    suitreeBase = Named<QTreeWidget>(suiForm1, "suitreeBase");
    suitreeBase->setHeaderHidden(true);
    suitreeBase->setEditTriggers(QAbstractItemView::NoEditTriggers);
    suitreeRoot = new QTreeWidgetItem(suitreeBase, QStringList{tx("所有类别", "All types")});
    row->addWidget(suitreeBase, 1);
    auto* buttons = new QVBoxLayout;
    suibtAdd = Named<QPushButton>(suiForm1, "suibtAdd", tx("新 增", "Add"));
    suibtEdit = Named<QPushButton>(suiForm1, "suibtEdit", tx("修  改", "Edit"));
    suibtDelete = Named<QPushButton>(suiForm1, "suibtDelete", tx("删   除", "Delete"));
    suiButton1 = Named<QPushButton>(suiForm1, "suiButton1", tx("导   出", "Export"));
    suibtQuit = Named<QPushButton>(suiForm1, "suibtQuit", tx("退   出", "Quit"));
    // Each button is bound to its action, and the handlers hang on the actions, whose enabled
    // state SetRight sets.
    const QList<QPair<QPushButton*, QAction*>> bound{
        {suibtAdd, bAdd}, {suibtEdit, bEdit}, {suibtDelete, bDeleteOrder}, {suiButton1, bExport}, {suibtQuit, bQuit}};
    for (auto& [button, action] : bound) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
        BindButton(button, action);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    m_body->addLayout(row, 1);

    connect(bAdd, &QAction::triggered, this, [this] { GuardedAction([this] { bAddExecute(); }); });
    connect(bEdit, &QAction::triggered, this, [this] { GuardedAction([this] { bEditExecute(); }); });
    connect(bDeleteOrder, &QAction::triggered, this, [this] { GuardedAction([this] { bDeleteOrderExecute(); }); });
    connect(bExport, &QAction::triggered, this, [this] { GuardedAction([this] { bExportExecute(); }); });
    connect(bQuit, &QAction::triggered, this, [this] { Close(); });
    // PickNode ignores the double click unless the window is a picker.
    connect(suitreeBase, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { Guarded([this, node] { PickNode(node); }); });
}

bool TfrmTypeBase::ownWindow() const
{
    return property(WindowCatalogue::kOwnWindow).toBool()
           || (parentWidget() && parentWidget() == WindowCatalogue::mainWindow());
}

bool TfrmTypeBase::pickerMode() const { return !ownWindow(); }

void TfrmTypeBase::SetRight()
{
    // Opened as a window of its own (by the menu, or by another window
    // through the window factory) it needs the view right like any other.
    if (ownWindow()) {
        TfrmRootDialog::SetRight();
        return;
    }
    // A picker opens without the view right; add, rename and delete still
    // follow the operator's rights on the tree's module.
    OpNoViewRight = false;
    // With no user signed in, the actions keep their current state.
    if (Ctx.CurUserName.isEmpty())
        return;
    QString moduleName;
    GetModuleName(strModuleNo, moduleName);
    // Everything is enabled for a system user, or when the module has no name to check rights
    // against.
    const bool all = moduleName.isEmpty() || IsSysUser(Ctx.CurUserCode);
    for (auto& [a, right] : rightActions()) {
        const bool on = all || CheckRight(Ctx.CurUserNo, strModuleNo, right);
        a->setEnabled(on);
        SetTag(a, on ? 1 : 0);
    }
}

void TfrmTypeBase::IniForm()
{
    TfrmRootDialog::IniForm();
    // The tree is rebuilt on each init, and the previous pick is cleared, so closing without a
    // pick returns an empty key.
    qDeleteAll(suitreeRoot->takeChildren());
    strReturnTypeNo.clear();
    try {
        // A load error is shown instead of thrown, leaving a tree with only the root.
        LoadTypeTree(suitreeBase, suitreeRoot, QStringLiteral("0"), {strTableName, strSelfID, strName, strParaID});
    } catch (const DbError& e) {
        ShowErrorMsg(tx("打开数据失败！原因：", "Failed to open the data! Reason: ") + e.message());
    }
}

void TfrmTypeBase::FormShow()
{
    TfrmRootDialog::FormShow();
    // With the root current, Add at once creates a top-level category.
    suitreeBase->setCurrentItem(suitreeRoot);
    suitreeBase->setFocus();
}

void TfrmTypeBase::message(const QString& text) { prompt::show(prompt::Icon::Information, tx("提示", "Hint"), text); }

void TfrmTypeBase::PickNode(QTreeWidgetItem* Node)
{
    if (!pickerMode() || !Node || Node == suitreeRoot)
        return;
    const TNodeData d = NodeData(Node);
    strReturnTypeNo = d.SonID;
    Ctx.SelTypeNo = d.SonID;
    strReturnAutoCode = d.AutoValue;
    strReturnTypeName = d.Soncaption.trimmed();
    Ctx.SelTypeName = strReturnTypeName;
    Close();
}

bool TfrmTypeBase::runEditor(const QString& sql)
{
    // Callers check that frmTypeEdit is set before this point.
    TfrmTypeEdit& editor = *frmTypeEdit;
    editor.strSql = sql;
    editor.strTableName = strTableName;
    editor.KeyNo = strSelfID;
    editor.strFieldPID = strParaID;
    editor.exec();
    // The editor's FormShow clears strName and only a successful save sets it, so an empty name
    // means nothing was saved.
    if (editor.strName.isEmpty())
        return false;
    strCaption = editor.strName;
    return true;
}

void TfrmTypeBase::bAddExecute()
{
    // Adding requires an organization code in the company information.
    if (Ctx.OrgDptNo.isEmpty()) {
        ShowInfoMsg(tx("请在本单位信息中设置机构标志", "Please set the organization code in the company information"));
        return;
    }
    QTreeWidgetItem* node = suitreeBase->currentItem();
    if (!node || !frmTypeEdit)
        return;
    TfrmTypeEdit& editor = *frmTypeEdit;
    const QString parent = NodeData(node).SonID;
    editor.intPIDValue = node == suitreeRoot ? QStringLiteral("0") : parent;
    editor.strPAutoValue.clear();
    if (node != suitreeRoot)
        GetFieldValue(strTableName, strSelfID, QStringLiteral("AutoCode"), parent, editor.strPAutoValue);
    editor.strPAutoValue = editor.strPAutoValue.trimmed();
    // WHERE 1=2 opens an empty row set, which makes the editor add a row.
    if (!runEditor(QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(CheckIdent(strTableName))))
        return;
    strPAutoVaue = editor.strPAutoValue;
    // The new node is added to the tree directly, without reloading the tree.
    auto* child = new QTreeWidgetItem(node, QStringList{editor.strName});
    child->setData(0, Qt::UserRole, QVariant::fromValue(TNodeData{editor.intPIDValue, editor.strKeyValue,
                                                                  editor.strName, editor.strAutoValue}));
    node->setExpanded(true);
}

void TfrmTypeBase::bEditExecute()
{
    QTreeWidgetItem* node = suitreeBase->currentItem();
    if (!node || node == suitreeRoot || !frmTypeEdit)
        return;
    TNodeData d = NodeData(node);
    // Reopens the one row by its key for renaming.
    if (!runEditor(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
                       .arg(CheckIdent(strTableName), CheckIdent(strSelfID), QuotedStr(d.SonID))))
        return;
    d.Soncaption = strCaption;
    node->setText(0, strCaption);
    node->setData(0, Qt::UserRole, QVariant::fromValue(d));
}

void TfrmTypeBase::bDeleteOrderExecute()
{
    QTreeWidgetItem* node = suitreeBase->currentItem();
    if (!node || node == suitreeRoot)
        return;
    const QString key = NodeData(node).SonID;
    const QString table = CheckIdent(strTableName);
    Connection& db = Db();
    // Children are counted in the table: another workstation may have added
    // some that this tree does not show.
    auto hasChildren = [&] {
        return db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE CAST(%2 AS text) = ? LIMIT 1")
                             .arg(table, CheckIdent(strParaID)),
                         {key})
            .isValid();
    };
    const QString withChildren =
        tx("该结点包含下级子结点,不能删除！ ", "The crunode comprises subordinate crunode ,it can not be deleted!");
    if (hasChildren()) {
        message(withChildren);
        return;
    }
    if (!AskYesNo(tx("确实要删除该节点吗？", "Are you sure to delete this category?")))
        return;
    try {
        Transaction t(db);
        // The check is repeated under the lock, so a child added since the first check still
        // blocks the delete.
        db.execScript(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
        if (hasChildren()) {
            message(withChildren);
            return;
        }
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, CheckIdent(strSelfID)), {key});
        t.commit();
    } catch (const DbError& e) {
        // 23503 is the standard SQLSTATE for a foreign key violation: other rows still refer to
        // this category.
        if (e.sqlState() == QLatin1String("23503"))
            message(tx("该结点已产生业务关系,不能删除！ ",
                       "The data has set up the business relation, it can not be deleted. "));
        else
            message(tx("原因：", "Reason: ") + e.message());
        return;
    }
    // The node is removed from the tree only after the delete has committed.
    delete node;
}

void TfrmTypeBase::bExportExecute()
{
    DataSet rows;
    // Reads the whole table ordered by key, before the file is chosen.
    rows.open(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(CheckIdent(strTableName), CheckIdent(strSelfID)));
    const QString file = prompt::saveFile(tx("导出文件", "Export file"), QString(), QStringLiteral("Excel Files(*.xls)"));
    // An empty name means the file dialog was cancelled.
    if (!file.isEmpty())
        DataSetToXls(WorkbookFileName(file), true, rows);
}
