/*
 * Builds category trees from a category table and runs the picker window over a stored SQL text.
 * IniForm must come first: it fills the caller's condition into strSelectSQL and opens the first
 * list, and Search and tree clicks do nothing while strSelectSQL is empty. Search, tree clicks and
 * the edit dialog each reopen the list through openList, which keeps the last text and parameters
 * so the list can be reopened after an edit. Choose copies the current row's key, code and name
 * into the return fields and closes the window.
 */
#include "core/windows/Select.h"
#include "core/data/DataModule.h"
#include "core/data/DataSetUtils.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/GridFind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// ---- category trees ----------------------------------------------------------

void LoadTypeTree(QTreeWidget* TreeView, QTreeWidgetItem* ParentNode, const QString& ParentID,
                  const TypeTreeSource& Source)
{
    // One query for the whole table: the tree is built from memory, so no
    // second query runs while rows are still being read.
    DataSet rows;
    // Every column is cast to text so keys compare as strings, and each identifier passes
    // CheckIdent before it is put into the text; ordering by key makes each parent's children come
    // out in key order.
    rows.open(QStringLiteral("SELECT CAST(%1 AS text) AS k, CAST(%2 AS text) AS p, CAST(%3 AS text) AS n, "
                             "CAST(AutoCode AS text) AS a FROM %4 ORDER BY 1")
                  .arg(CheckIdent(Source.keyField), CheckIdent(Source.parentField), CheckIdent(Source.nameField),
                       CheckIdent(Source.table)));
    // Maps each trimmed parent key to its row indexes; rows (01, parent 0) and (0101, parent 01)
    // give children["0"] = [0] and children["01"] = [1].
    QHash<QString, QList<int>> children;
    for (int r = 0; r < rows.recordCount(); ++r)
        children[rows.valueAt(r, 1).toString().trimmed()] << r;
    QSet<QString> placed; // a parent chain that loops is shown once
    // A std::function so the lambda can call itself; it walks depth first, placing each child and
    // then everything below it.
    std::function<void(QTreeWidgetItem*, const QString&)> fill = [&](QTreeWidgetItem* under, const QString& parent) {
        for (int r : children.value(parent)) {
            // Parent, key and AutoCode are trimmed to match the map's keys; the caption keeps its
            // spacing.
            TNodeData d{parent, rows.valueAt(r, 0).toString().trimmed(), rows.valueAt(r, 2).toString(),
                        rows.valueAt(r, 3).toString().trimmed()};
            // A key that was already placed is skipped, so the recursion ends even when rows form
            // a cycle.
            if (placed.contains(d.SonID))
                continue;
            placed.insert(d.SonID);
            auto* node = new QTreeWidgetItem(under, QStringList{d.Soncaption});
            node->setData(0, Qt::UserRole, QVariant::fromValue(d));
            fill(node, d.SonID);
        }
    };
    // Rows whose parent chain never reaches ParentID are not shown at all.
    fill(ParentNode, ParentID.trimmed());
    TreeView->expandAll();
}

TNodeData NodeData(const QTreeWidgetItem* Node)
{
    // A null node, or one without UserRole data such as the root, gives an all-empty TNodeData.
    return Node ? Node->data(0, Qt::UserRole).value<TNodeData>() : TNodeData{};
}

QTreeWidgetItem* FindTypeNode(QTreeWidget* TreeView, const QString& Key)
{
    // Walks every item depth first; an empty key never matches, so the root (whose SonID is empty)
    // can't be found this way.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if (!Key.isEmpty() && NodeData(*it).SonID == Key)
            return *it;
    return nullptr;
}

QString TypeNodeCondition(const QTreeWidgetItem* Node, QVariantList& Params)
{
    const TNodeData d = NodeData(Node);
    if (d.SonID.isEmpty())
        return QStringLiteral("1=1");
    // The pattern is the LikeEscape'd AutoCode followed by '%', so it matches the category's code
    // and every code that begins with it, that is, all categories below it.
    Params << LikeEscape(d.AutoValue) + QLatin1Char('%');
    return QStringLiteral(" AutoCode like ?");
}

// ---- the picker ----------------------------------------------------------------

namespace {

// Pattern for a substring match: the LikeEscape'd text between two '%'.
QString contains(const QString& text) { return QLatin1Char('%') + LikeEscape(text) + QLatin1Char('%'); }

// The table after the word "from": where the edit dialog writes.
QString tableOf(const QString& sql)
{
    // Compiled once; takes the first word after "from", which may be schema-qualified, and gives
    // an empty string when there is no match. For "select * from JBGoods g" this is "JBGoods".
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_.]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return from.match(sql).captured(1);
}

} // namespace

TfrmSelect::TfrmSelect(QWidget* owner, const QString& name) : TfrmRootDialog(owner, name)
{
    setWindowTitle(tx("选择", "Select"));
    resize(780, 500);
    dtsSelect = new DataSet(this);
    dtsSelect->setObjectName(QStringLiteral("dtsSelect"));

    auto* top = new QHBoxLayout;
    suiCodeWhere = Named<QLineEdit>(suiForm1, "suiCodeWhere");
    auto* keyLabel = new QLabel(tx("关键字", "Keyword"), suiForm1);
    keyLabel->setBuddy(suiCodeWhere);
    suicmbSelectType = Named<QComboBox>(suiForm1, "suicmbSelectType");
    suicmbSelectType->addItems({tx("按编号查询", "Query by code"), tx("按名称查询", "Query by name")});
    suicmbSelectType->setCurrentIndex(0);
    siobtQuery = Named<QPushButton>(suiForm1, "siobtQuery", tx("查询", "Query"));
    top->addWidget(keyLabel);
    top->addWidget(suiCodeWhere, 1);
    top->addWidget(suicmbSelectType);
    top->addWidget(siobtQuery);
    m_body->addLayout(top);

    auto* split = Named<QSplitter>(suiForm1, "suiSplitter");
    suiTreeSelect = Named<QTreeWidget>(split, "suiTreeSelect");
    suiTreeSelect->setHeaderHidden(true);
    suiTreeRoot = new QTreeWidgetItem(suiTreeSelect, QStringList{tx("所有类别", "All types")});
    dbgSelect = Named<DBGrid>(split, "dbgSelect");
    dbgSelect->setDataSet(dtsSelect);
    dbgSelect->setReadOnly(true);
    dbgSelect->setRowSelect(true);
    dbgSelect->setPopupMenu(suiDetailMenu);
    DrawSerialTitle(dbgSelect);
    AttachFindDialog(dbgSelect);
    split->addWidget(suiTreeSelect);
    split->addWidget(dbgSelect);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 600});
    m_body->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    suibtSelect = Named<QPushButton>(suiForm1, "suibtSelect", tx("选择", "Select"));
    suibtAdd = Named<QPushButton>(suiForm1, "suibtAdd", tx("新 增", "Add"));
    suibtEdit = Named<QPushButton>(suiForm1, "suibtEdit", tx("修 改", "Edit"));
    suibtQuit = Named<QPushButton>(suiForm1, "suibtQuit", tx("退出", "Quit"));
    bottom->addStretch(1);
    // With autoDefault off, no button becomes the dialog's default, so Enter reaches FormKeyDown;
    // the query button stays in the top row.
    for (QPushButton* b : {siobtQuery, suibtSelect, suibtAdd, suibtEdit, suibtQuit}) {
        b->setAutoDefault(false);
        if (b != siobtQuery)
            bottom->addWidget(b);
    }
    m_body->addLayout(bottom);

    BindButton(suibtAdd, bAdd);
    BindButton(suibtEdit, bEdit);
    connect(bAdd, &QAction::triggered, this, [this] { GuardedAction([this] { bAddExecute(); }); });
    connect(bEdit, &QAction::triggered, this, [this] { GuardedAction([this] { bEditExecute(); }); });
    connect(siobtQuery, &QPushButton::clicked, this, [this] { GuardedAction([this] { Search(); }); });
    connect(suibtSelect, &QPushButton::clicked, this, [this] { GuardedAction([this] { Choose(); }); });
    connect(suibtQuit, &QPushButton::clicked, this, [this] { Close(); });
    connect(dbgSelect, &DBGrid::cellDoubleClicked, this, [this] { GuardedAction([this] { Choose(); }); });
    connect(suiTreeSelect, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { Guarded([this, node] { ShowTypeNode(node); }); });

    const QString saveCaption = tx("保存界面", "Save Interface");
    // The lambda reads strMDataSQL when the menu is used, not here, so a value set after
    // construction is the one used.
    AddColumnMenuItems(dbgSelect, [this] { return strMDataSQL; }, saveCaption);
    connect(suiPrintMenu->addAction(saveCaption), &QAction::triggered, this,
            [this] { Guarded([this] { SaveGridColumns(dbgSelect, strMDataSQL); }); });
}

void TfrmSelect::SetRight()
{
    // A picker opens for anyone; its add and edit check rights when pressed.
    OpNoViewRight = false;
}

void TfrmSelect::IniForm()
{
    TfrmRootDialog::IniForm();
    QString sql;
    GetDataSQL(strMDataSQL, sql);
    // Without a stored text the list stays closed and strSelectSQL empty.
    if (sql.isEmpty())
        return;
    if (strTableKey.isEmpty())
        GetKeyField(strMDataSQL, strTableKey);
    if (strWhereSelect.isEmpty())
        strWhereSelect = QStringLiteral(" 1=1");
    // Each "%s" becomes the bracketed condition: "... where %s" with no condition gives "... where
    // ( 1=1)".
    strSelectSQL = sql.replace(QLatin1String("%s"), QLatin1Char('(') + strWhereSelect + QLatin1Char(')'));
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    // The appended " where 1=1 " lets later conditions start with "and"; a "where" anywhere in the
    // text, even in a subquery, counts as present.
    if (!where.match(strSelectSQL).hasMatch())
        strSelectSQL += QStringLiteral(" where 1=1 ");

    // The caller's values are the first search; SelectSQl stays without it.
    QString first = strSelectSQL;
    QVariantList params;
    // With both values given, a row matches either of them.
    if (!strCodeFieldValue.isEmpty() && !strNameFieldValue.isEmpty()) {
        first += QStringLiteral(" and (%1 ILIKE ? Or %2 ILIKE ?)")
                     .arg(CheckIdent(strCodeFieldName), CheckIdent(strNameFieldName));
        params << contains(strCodeFieldValue) << contains(strNameFieldValue);
    } else if (!strCodeFieldValue.isEmpty()) {
        first += QStringLiteral(" and (%1 ILIKE ?)").arg(CheckIdent(strCodeFieldName));
        params << contains(strCodeFieldValue);
    } else if (!strNameFieldValue.isEmpty()) {
        first += QStringLiteral(" and (%1 ILIKE ?)").arg(CheckIdent(strNameFieldName));
        params << contains(strNameFieldValue);
    }
    // The box shows the code value when there is one, otherwise the name value; the search kind is
    // "by name" only when just a name value was given.
    suiCodeWhere->setText(strCodeFieldValue.isEmpty() ? strNameFieldValue : strCodeFieldValue);
    suicmbSelectType->setCurrentIndex(strCodeFieldValue.isEmpty() && !strNameFieldValue.isEmpty() ? 1 : 0);
    // The first search is not part of strSelectSQL, but openList keeps it as the last search, so
    // an edit reopens the same rows.
    openList(first, params);
    initDbGrid(dbgSelect, strMDataSQL);
    // Reset on each IniForm so a picker that is reused does not report an earlier choice.
    blnSelect = false;
}

void TfrmSelect::FormShow()
{
    TfrmRootDialog::FormShow();
    suiTreeSelect->setVisible(!strTypeTableName.isEmpty());
    if (!strTypeTableName.isEmpty()) {
        try {
            // Top-level categories are those whose parent is "0". If the query fails, the old
            // children are already gone and only the root remains.
            LoadTypeTree(suiTreeSelect, suiTreeRoot, QStringLiteral("0"));
        } catch (const DbError& e) {
            ShowErrorMsg(tx("打开数据失败！原因：", "Failed to open the data! Reason: ") + e.message());
        }
    }
    dbgSelect->setFocus();
}

void TfrmSelect::LoadTypeTree(QTreeWidget* TreeView, QTreeWidgetItem* ParentNode, const QString& ParentID)
{
    // takeChildren detaches the children and qDeleteAll frees them, so loading again does not
    // duplicate nodes.
    qDeleteAll(ParentNode->takeChildren());
    ::LoadTypeTree(TreeView, ParentNode, ParentID, {strTypeTableName, strBTypeNo, strBTypeName, strParentFieldName});
}

QString TfrmSelect::orderBy() const
{
    // Rows in key order, not in whatever order the server reads them.
    return strTableKey.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + CheckIdent(strTableKey);
}

void TfrmSelect::openList(const QString& sql, const QVariantList& params)
{
    // Kept before opening, so even a search that fails becomes the one an edit reopens.
    m_lastSql = sql;
    m_lastParams = params;
    try {
        dtsSelect->open(sql + orderBy(), params);
    } catch (const DbError& e) {
        ShowErrorMsg(tx("打开数据失败！原因：", "Failed to open the data! Reason: ") + e.message());
        return;
    }
    HideCostColumns(*dtsSelect);
}

void TfrmSelect::Search()
{
    if (strSelectSQL.isEmpty())
        return;
    // Index 1 is "by name", every other index searches the code column; an empty box gives "%%",
    // which matches every non-null value.
    const QString field = suicmbSelectType->currentIndex() == 1 ? strNameFieldName : strCodeFieldName;
    openList(strSelectSQL + QStringLiteral(" and (%1 ILIKE ?)").arg(CheckIdent(field)),
             {contains(suiCodeWhere->text().trimmed())});
}

void TfrmSelect::ShowTypeNode(QTreeWidgetItem* Node)
{
    if (strSelectSQL.isEmpty() || !Node)
        return;
    QVariantList params;
    const QString condition = TypeNodeCondition(Node, params);
    // The root node adds "1=1" and no parameter, so it lists every row that meets the caller's
    // condition.
    openList(strSelectSQL + QStringLiteral(" And ") + condition, params);
}

bool TfrmSelect::selectTypeNode(const QString& key)
{
    QTreeWidgetItem* node = FindTypeNode(suiTreeSelect, key);
    if (!node)
        return false;
    suiTreeSelect->setCurrentItem(node);
    ShowTypeNode(node);
    return true;
}

bool TfrmSelect::RecordChoice()
{
    if (!dtsSelect->active() || dtsSelect->isEmpty())
        return false;
    auto text = [this](const QString& field) {
        // A code or name column that is unset or missing from the result gives empty text; the key
        // column must exist.
        const Field* f = field.isEmpty() ? nullptr : dtsSelect->findField(field);
        return f ? f->asString() : QString();
    };
    returnKeyValue = dtsSelect->fieldByName(strTableKey).asString();
    returnCodeValue = text(strCodeFieldName);
    returnNameValue = text(strNameFieldName);
    blnSelect = true;
    return true;
}

void TfrmSelect::Choose()
{
    if (RecordChoice())
        Close();
}

void TfrmSelect::EnterInGrid() { Choose(); }

bool TfrmSelect::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == suiCodeWhere) {
            // Enter searches in the Chinese build only; the English one
            // searches by its button.
            if (!Build::english())
                Guarded([this] { Search(); });
            // Enter in the search box is consumed in both builds, even where it does not search.
            return true;
        }
        // Enter counts as inside the grid when focus is on the grid or on one of its children.
        if (focus && (focus == dbgSelect || dbgSelect->isAncestorOf(focus))) {
            Guarded([this] { EnterInGrid(); });
            return true;
        }
    }
    // Other keys, and Enter elsewhere, go to the base handling.
    return TfrmRootDialog::FormKeyDown(e);
}

void TfrmSelect::bAddExecute()
{
    if (!WriteRightOrSay(strRightModuleNo, QStringLiteral("bAdd")))
        return;
    // Adding needs the organisation code and, after that, an edit dialog set by a subclass.
    if (Ctx.OrgDptNo.isEmpty()) {
        ShowInfoMsg(tx("请在本单位信息中设置机构标志号！", "Please set the organization code in the company information!"));
        return;
    }
    if (frmSRootSet)
        runEditDialog(1, QString());
}

void TfrmSelect::bEditExecute()
{
    if (!WriteRightOrSay(strRightModuleNo, QStringLiteral("bEdit")))
        return;
    if (!frmSRootSet || !dtsSelect->active() || dtsSelect->isEmpty())
        return;
    const Field& key = dtsSelect->fieldByName(strTableKey);
    if (key.isNull())
        return;
    // Rows with SysFlag 1 can't be edited; a result without a SysFlag column skips this check.
    if (const Field* sys = dtsSelect->findField(QStringLiteral("SysFlag")); sys && sys->asInteger() == 1) {
        ShowErrorMsg(tx("系统默认，不能修改", "System administrator's data can not be modified!"));
        return;
    }
    runEditDialog(2, key.asString());
}

void TfrmSelect::runEditDialog(int editFlag, const QString& keyValue)
{
    TfrmRootSet& dlg = *frmSRootSet;
    // Without strMTableName, the table the dialog writes to is the first table after "from" in the
    // filled-in text.
    dlg.strTableName = strMTableName.isEmpty() ? tableOf(strSelectSQL) : strMTableName;
    dlg.strTableKey = strTableKey;
    dlg.strKeyValue = keyValue;
    dlg.strBaseSQL = strSelectSQL;
    dlg.strTypeNOValue.clear();
    dlg.strTypeNameValue.clear();
    dlg.intEdit = editFlag;
    // exec runs the dialog modally; flag 1 adds and 2 edits.
    dlg.exec();
    // An added row is found by the key the dialog saved it under.
    const QString back = editFlag == 1 && frmSRootSet ? frmSRootSet->strKeyValue : keyValue;
    // Reopening with the last search keeps the user's filter; the row is then located by key.
    openList(m_lastSql, m_lastParams);
    if (!back.isEmpty() && dtsSelect->active())
        dtsSelect->locate(strTableKey, back);
}

void UseGoodsList(TfrmSelect& picker)
{
    picker.strMDataSQL = QStringLiteral("SQLSelectGoods");
    picker.strRightModuleNo = QStringLiteral("frmGoodsInfo");
    picker.strTableKey = QStringLiteral("GoodsNo");
    picker.strCodeFieldName = QStringLiteral("GoodsCode");
    picker.strNameFieldName = QStringLiteral("GoodsName");
    // The tree loader here uses the table, key, name and parent columns; strBTypeCode is stored
    // but not read by it.
    picker.strTypeTableName = QStringLiteral("JBGoodsType");
    picker.strBTypeNo = QStringLiteral("GoodsTypeNo");
    picker.strBTypeCode = QStringLiteral("GoodsTypeCode");
    picker.strBTypeName = QStringLiteral("GoodsTypeName");
    picker.strParentFieldName = QStringLiteral("ParentNo");
    // Renames the root node, which stands for all goods categories.
    picker.suiTreeRoot->setText(0, tx("商品类别", "Goods type"));
}
