/*
 * Lets a system operator edit the users' caption, width and visibility of each column of a
 * stored-SQL key, with the key chosen from a tree built from XTSqlData and the columns edited in a
 * grid over XTSqlField. FormShow rebuilds the tree and, when strIniDataNo is set, finds and opens
 * that key at once. A click on a tree leaf asks to save pending edits, fills empty user values
 * from the designer's across the whole table, and then reopens the grid for the clicked key. Save
 * writes the grid back by DataNo and SerialNo, and Restore Defaults overwrites one key's user
 * values. The pending-change prompt depends on blnChange, m_openKey and the data set's own change
 * state together.
 */
#include "core/windows/SetColumns.h"
#include "core/windows/WindowCatalogue.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <functional>

HV_WINDOW(TfrmSetColumns, "frmSetColumns", WindowOpenMode::Modal, "frmSetColumns", "NXTSetColumns");

bool SysUserOnly()
{
    if (IsSysUser(Ctx.CurUserCode))
        return true;
    // The refusal is shown here, so a caller only has to back out when this returns false.
    ShowInfoMsg(tx("对不起！您没有权限使用该功能，请与系统管理员联系!", "You are not authorized to use this function!"));
    return false;
}

namespace {
// The users' values, the only ones a click marks as touched.
bool isUsersColumn(const QString& field)
{
    // Compared without case, so a grid column whose field name differs only in case still counts
    // as a user column.
    return field.compare(QLatin1String("CClientName"), Qt::CaseInsensitive) == 0
           || field.compare(QLatin1String("ClientWidth"), Qt::CaseInsensitive) == 0
           || field.compare(QLatin1String("ClientVisibleFlag"), Qt::CaseInsensitive) == 0;
}
} // namespace

// Builds a splitter: the find row and key tree on the left, the column grid and its buttons on the
// right. The hidden edtDataNo holds the key that btnFindClick searches by when the window is
// opened for one key.
TfrmSetColumns::TfrmSetColumns(QWidget* owner) : TfrmRootDialog(owner, QStringLiteral("frmSetColumns"))
{
    setWindowTitle(tx("设置列", "Set Columns"));
    resize(860, 480);
    dtsColumns = new DataSet(this);
    dtsColumns->setObjectName(QStringLiteral("dtsColumns"));

    auto* split = new QSplitter(suiForm1);
    m_body->addWidget(split, 1);

    auto* left = new QWidget(split);
    auto* leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    auto* findRow = new QHBoxLayout;
    edtModuleName = Named<QLineEdit>(left, "edtModuleName");
    btnFind = Named<QPushButton>(left, "btnFind", tx("查找", "Find"));
    // Not an auto-default button, so Return in a line edit is handled by FormKeyDown, which runs
    // the find itself.
    btnFind->setAutoDefault(false);
    edtDataNo = Named<QLineEdit>(left, "edtDataNo");
    edtDataNo->hide();
    findRow->addWidget(new QLabel(tx("模块名：", "Module:"), left));
    findRow->addWidget(edtModuleName, 1);
    findRow->addWidget(btnFind);
    leftLay->addLayout(findRow);
    suiTreeModule = Named<QTreeWidget>(left, "suiTreeModule");
    suiTreeModule->setHeaderHidden(true);
    // A long name (the English build's) scrolls into view instead of being cut.
    suiTreeModule->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    suiTreeModule->header()->setStretchLastSection(false);
    rootNode = new QTreeWidgetItem(suiTreeModule, {tx("所有模块", "All Modules")});
    leftLay->addWidget(suiTreeModule, 1);

    auto* right = new QWidget(split);
    auto* rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    dbgColumns = Named<DBGrid>(right, "dbgColumns");
    dbgColumns->setDataSet(dtsColumns);
    struct Col {
        const char* field;
        const char* zh;
        const char* en;
        bool readOnly;
        bool check;
        int width;
    };
    // The first three columns are the designer's read-only values and the last three are the
    // editable user values; those three field names are exactly the ones isUsersColumn accepts.
    const Col cols[] = {
        {"SqCFieldName", "默认列名", "Default Caption", true, false, 110},
        {"FieldWidth", "宽 度", "Width", true, false, 50},
        {"VisibleFlag", "默认可见", "Default Visible", true, true, 60},
        {"CClientName", "自定义列名", "Caption", false, false, 110},
        {"ClientWidth", "自定义宽度", "Custom Width", false, false, 70},
        {"ClientVisibleFlag", "是否可见", "Visible", false, true, 60},
    };
    for (const Col& c : cols) {
        DBGrid::Column col;
        col.fieldName = QString::fromLatin1(c.field);
        col.title = tx(c.zh, c.en);
        col.readOnly = c.readOnly;
        col.width = c.width;
        if (c.check)
            col.kind = DBGrid::ColumnKind::CheckBox;
        dbgColumns->addColumn(col);
    }
    dbgColumns->applyColumns();
    rightLay->addWidget(dbgColumns, 1);
    auto* buttons = new QHBoxLayout;
    btnDefault = Named<QPushButton>(right, "btnDefault", tx("恢复默认值", "Restore Defaults"));
    btnSave = Named<QPushButton>(right, "btnSave", tx("保   存", "Save"));
    btnCancel = Named<QPushButton>(right, "btnCancel", tx("取  消", "Cancel"));
    buttons->addWidget(btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    for (QPushButton* b : {btnDefault, btnSave, btnCancel})
        b->setAutoDefault(false);
    rightLay->addLayout(buttons);
    // Extra width on resize goes to the grid; the starting sizes 240 + 620 add up to the window's
    // width of 860.
    split->setStretchFactor(1, 1);
    split->setSizes({240, 620});

    connect(suiTreeModule, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { Guarded([&] { suiTreeModuleClick(node); }); });
    // A click on any user column counts as a change, even before a value is edited, so leaving the
    // key afterwards asks whether to save. The bounds check skips indexes beyond the grid's
    // declared columns.
    connect(dbgColumns, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() < dbgColumns->columnCount() && isUsersColumn(dbgColumns->column(index.column()).fieldName))
            blnChange = true;
    });
    connect(btnFind, &QPushButton::clicked, this, [this] { GuardedAction([this] { btnFindClick(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { GuardedAction([this] { btnSaveClick(); }); });
    connect(btnDefault, &QPushButton::clicked, this, [this] { GuardedAction([this] { btnDefaultClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Close(); });
}

void TfrmSetColumns::SetRight()
{
    // Reached from the grids of ordinary windows too: operators only.
    if (!SysUserOnly()) {
        // FormShow checks this flag and skips loading the tree and the grid.
        OpNoViewRight = true;
        PostClose();
        return;
    }
    TfrmRootDialog::SetRight();
}

void TfrmSetColumns::FormShow()
{
    TfrmRootDialog::FormShow();
    if (OpNoViewRight)
        return;
    // The window can be shown again, so earlier children are removed first; takeChildren hands
    // them back unowned, so they are deleted here.
    qDeleteAll(rootNode->takeChildren());
    fillTree();
    rootNode->setExpanded(true);
    // Each show starts with no grid open and no pending change, so the first tree click does not
    // prompt.
    dtsColumns->close();
    m_openKey.clear();
    blnChange = false;
    blnSave = false;
    // btnFindClick searches by this key only while the module name box is empty.
    edtDataNo->setText(strIniDataNo);
    if (!strIniDataNo.isEmpty())
        btnFindClick();
}

void TfrmSetColumns::fillTree()
{
    // The keys read once, in one round trip: a tree of some two hundred
    // keys would otherwise ask the server once per key.
    struct Row {
        QString no, name, type;
    };
    QList<Row> rows;
    // Only keys with ClientUseFlag = 1 are listed; ORDER BY DataNo gives the order of siblings in
    // the tree.
    DbResult q = Db().select(
        QStringLiteral("SELECT DataNo, Name, DataType FROM %1 WHERE ClientUseFlag = 1 ORDER BY DataNo").arg(byBuild("XTSqlData")));
    while (q.next())
        rows << Row{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    // The headings are the keys of category "0"; the keys hang below the
    // heading that names their category.
    QStringList path;
    // A std::function is used so the lambda can call itself. Every row whose DataType equals type
    // is put under at, and that row's Name then serves as the type of its own children. Example:
    // the row {DataNo "A1", Name "Sales", DataType "0"} goes under the root, and the rows of type
    // "Sales" go under it.
    std::function<void(QTreeWidgetItem*, const QString&)> below = [&](QTreeWidgetItem* at, const QString& type) {
        // A heading whose name is among its ancestors' would repeat forever.
        if (path.contains(type, Qt::CaseInsensitive))
            return;
        path << type;
        for (const Row& r : rows) {
            if (r.type.compare(type, Qt::CaseInsensitive) != 0)
                continue;
            auto* node = new QTreeWidgetItem(at, {r.name});
            node->setData(0, DataTypeRole, r.type);
            node->setData(0, DataNoRole, r.no);
            node->setData(0, NameRole, r.name);
            below(node, r.name);
        }
        // Only the names of ancestors are blocked, so the same heading can still appear in a
        // separate branch.
        path.removeLast();
    };
    below(rootNode, QStringLiteral("0"));
}

void TfrmSetColumns::openColumns(const QString& dataNo)
{
    // The WHERE condition on b hides the columns of keys that are not in client use, and FixFlag =
    // 0 leaves out fixed columns. SerialNo keeps the grid rows in column order. The key is passed
    // as a bound parameter.
    dtsColumns->open(QStringLiteral("SELECT a.* FROM %1 a LEFT JOIN %2 b ON a.DataNo = b.DataNo "
                                    "WHERE b.ClientUseFlag = 1 AND a.FixFlag = 0 AND a.DataNo = ? "
                                    "ORDER BY a.DataNo, a.SerialNo")
                         .arg(byBuild("XTSqlField"), byBuild("XTSqlData")),
                     {dataNo});
    // btnDefaultClick compares against m_openKey to decide whether the grid needs reloading.
    m_openKey = dataNo;
    blnChange = false;
}

void TfrmSetColumns::suiTreeModuleClick(QTreeWidgetItem* node)
{
    // Only leaves open a grid; the root and headings that have children are ignored.
    if (!node || node == rootNode || node->childCount() > 0)
        return;
    // The cell still in the editor is committed first, so it counts in the pending check and in
    // any save.
    dbgColumns->commitEdit();
    const bool pending = dtsColumns->active() && (dtsColumns->modified() || dtsColumns->hasChanges());
    if (blnChange || pending) {
        prompt::Message m{prompt::Icon::Question, tx("提示", "Hint"),
                          tx("列设置已改变！要保存设置吗？",
                             "The Columns setting has changed! Do you want to save the setting? "),
                          prompt::Buttons::YesNo};
        if (prompt::ask(m) == prompt::Answer::Yes)
            saveColumns();
        // Answering No drops the edits: the flag is cleared and openColumns below replaces the
        // grid's rows.
        blnChange = false;
    }
    const QString key = node->data(0, DataNoRole).toString();
    const QString field = byBuild("XTSqlField");
    {
        // Empty users' values take the designer's, across the whole table.
        Transaction t(Db());
        // Whole table, not only this key. A width of 0 counts as empty, but a visibility flag is
        // refilled only when NULL, because false is a real choice. All three updates commit
        // together.
        Db().exec(QStringLiteral("UPDATE %1 SET CClientName = SqCFieldName WHERE coalesce(CClientName, '') = ''").arg(field));
        Db().exec(QStringLiteral("UPDATE %1 SET ClientWidth = FieldWidth WHERE coalesce(ClientWidth, 0) = 0").arg(field));
        Db().exec(QStringLiteral("UPDATE %1 SET ClientVisibleFlag = VisibleFlag WHERE ClientVisibleFlag IS NULL").arg(field));
        t.commit();
    }
    openColumns(key);
}

void TfrmSetColumns::saveColumns()
{
    dbgColumns->commitEdit();
    // Rows are written back by the pair DataNo and SerialNo. When no grid is open nothing is
    // written, but the flags are still reset.
    if (dtsColumns->active())
        dtsColumns->updateBatch(byBuild("XTSqlField"), {QStringLiteral("DataNo"), QStringLiteral("SerialNo")});
    blnChange = false;
    if (!strIniDataNo.isEmpty())
        blnSave = true;
}

void TfrmSetColumns::btnSaveClick()
{
    saveColumns();
    // Opened for one key, Save also closes the window. strIniDataNo is cleared so a later show of
    // the same window does not search for that key again.
    if (!strIniDataNo.isEmpty()) {
        strIniDataNo.clear();
        Close();
    }
}

void TfrmSetColumns::btnDefaultClick()
{
    QTreeWidgetItem* node = suiTreeModule->currentItem();
    // Works on the tree's current item, which may differ from the key the grid shows; the check at
    // the end handles that case.
    if (!node || node == rootNode || node->childCount() > 0)
        return;
    prompt::Message m{prompt::Icon::Question, tx("提示", "Hint"),
                      tx("确认要恢复默认值吗？", " Are you sure to Restore default columns setting ?"),
                      prompt::Buttons::YesNo};
    if (prompt::ask(m) == prompt::Answer::No)
        return;
    const QString key = node->data(0, DataNoRole).toString();
    // Writes straight to the table for every row of the key, fixed columns included, without going
    // through the grid.
    Db().exec(QStringLiteral("UPDATE %1 SET CClientName = SqCFieldName, ClientWidth = FieldWidth, "
                             "ClientVisibleFlag = VisibleFlag WHERE DataNo = ?")
                  .arg(byBuild("XTSqlField")),
              {key});
    // The grid shows what is stored now, so a later save cannot write the
    // old values back.
    if (dtsColumns->active() && m_openKey.compare(key, Qt::CaseInsensitive) == 0)
        openColumns(key);
}

void TfrmSetColumns::btnFindClick()
{
    const QString name = edtModuleName->text().trimmed();
    const QString key = edtDataNo->text().trimmed();
    // With both boxes empty there is nothing to search for.
    if (name.isEmpty() && key.isEmpty())
        return;
    // The iterator starts at the root and walks the tree in display order, so first returns the
    // topmost match; headings are included, and suiTreeModuleClick ignores them if one is found.
    QList<QTreeWidgetItem*> nodes; // tree order, root excluded
    for (QTreeWidgetItemIterator it(rootNode); *it; ++it)
        if (*it != rootNode)
            nodes << *it;
    QTreeWidgetItem* found = nullptr;
    auto first = [&](int role, const QString& text, bool exact) {
        for (QTreeWidgetItem* n : nodes) {
            const QString v = n->data(0, role).toString();
            if (exact ? v.compare(text, Qt::CaseInsensitive) == 0 : v.contains(text, Qt::CaseInsensitive))
                return n;
        }
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    // A module name, when given, takes priority over the key.
    if (!name.isEmpty()) {
        found = first(NameRole, name, false);
    } else {
        // The key itself first: another key may contain it.
        found = first(DataNoRole, key, true);
        if (!found)
            found = first(DataNoRole, key, false);
    }
    if (!found)
        return;
    // Ancestors are expanded so that scrollToItem can bring the node into view.
    for (QTreeWidgetItem* p = found->parent(); p; p = p->parent())
        p->setExpanded(true);
    suiTreeModule->scrollToItem(found);
    suiTreeModule->setFocus();
    suiTreeModule->setCurrentItem(found);
    // Runs the same steps as a click, including the save prompt for the key that was open.
    suiTreeModuleClick(found);
}

bool TfrmSetColumns::FormKeyDown(QKeyEvent* e)
{
    QWidget* focus = QApplication::focusWidget();
    // Return in either find box runs the find; returning true stops the base handler from seeing
    // the key.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (focus == edtModuleName || focus == edtDataNo)) {
        Guarded([this] { btnFindClick(); });
        return true;
    }
    return TfrmRootDialog::FormKeyDown(e);
}
