#pragma once
// The picker window over a master-data table, and the category trees that
// pickers, list windows and tree windows share.
#include "core/windows/RootFamily.h"
#include <QMetaType>
#include <QPointer>
#include <QVariantList>

class DBGrid;
class DataSet;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// What a node of a category tree carries. Keys are text: they start with the
// organisation code, which may start with a zero.
struct TNodeData {
    QString ParentID;
    QString SonID;
    QString Soncaption;
    QString AutoValue; // the category's tree code (AutoCode)
};
Q_DECLARE_METATYPE(TNodeData)

// A category table and the columns of its tree.
struct TypeTreeSource {
    QString table;
    QString keyField;
    QString nameField;
    QString parentField;
};

// Fills TreeView below ParentNode with the categories whose parent is
// ParentID, each with all its descendants, in key order, and expands the
// whole tree. Reads the table in one query and builds the tree in memory.
void LoadTypeTree(QTreeWidget* TreeView, QTreeWidgetItem* ParentNode, const QString& ParentID,
                  const TypeTreeSource& Source);
// The node's data; empty for a node without (the designed root node).
TNodeData NodeData(const QTreeWidgetItem* Node);
// The node of category key in TreeView, or null.
QTreeWidgetItem* FindTypeNode(QTreeWidget* TreeView, const QString& Key);
// The condition that selects Node's category with all below it
// ("AutoCode like ?", its pattern appended to Params); "1=1" for a node
// without data (the root, which stands for all categories).
QString TypeNodeCondition(const QTreeWidgetItem* Node, QVariantList& Params);

// The picker: lists the rows of the stored SQL text strMDataSQL that satisfy
// the caller's condition, with a category tree and a search box; adds and
// edits rows through the edit dialog a subclass gives it; hands the chosen
// row back. Subclasses configure it in their constructors; callers set the
// search values and the condition, run it modally and read the result.
class TfrmSelect : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSelect(QWidget* owner = nullptr, const QString& name = QStringLiteral("frmSelect"));

    QString strSelectSQL;      // SelectSQl: the stored text with the condition filled in
    QString strTableKey;       // TableKey; from the stored columns when empty
    QString strCodeFieldName;  // CodeFieldName
    QString strNameFieldName;  // NameFieldName
    QString strCodeFieldValue; // CodeFieldValue: first search, by the caller
    QString strNameFieldValue; // NameFieldValue
    QString strWhereSelect;    // WhereSelect: the caller's condition
    QString strRightModuleNo;  // RightModuleNo: whose add and edit rights apply
    bool blnSelect = false;    // SelectFlag
    QString returnKeyValue;    // RKeyValue
    QString returnCodeValue;   // CodeValue
    QString returnNameValue;   // NameValue
    // The category tree: table, key, code, name and parent columns.
    QString strTypeTableName, strBTypeNo, strBTypeCode, strBTypeName, strParentFieldName;

    DataSet* dtsSelect;
    DBGrid* dbgSelect;
    QTreeWidget* suiTreeSelect;
    QTreeWidgetItem* suiTreeRoot; // the node that stands for all categories
    QLineEdit* suiCodeWhere;
    QComboBox* suicmbSelectType; // "按编号查询", "按名称查询"
    QPushButton *siobtQuery, *suibtSelect, *suibtAdd, *suibtEdit, *suibtQuit;

    void IniForm() override;
    void SetRight() override;

    // Fills the category tree of this picker below ParentNode.
    void LoadTypeTree(QTreeWidget* TreeView, QTreeWidgetItem* ParentNode, const QString& ParentID);
    // "查询": the search text on the code or the name, by the search kind.
    void Search();
    // A click on a tree node: the rows of its category and all below it.
    void ShowTypeNode(QTreeWidgetItem* Node);
    // Selects the node of category key and lists its rows; false when the
    // tree has no such node.
    bool selectTypeNode(const QString& key);
    // Double click, "选择" and Enter in the grid.
    virtual void Choose();
    void bAddExecute();
    void bEditExecute();

protected:
    QPointer<TfrmRootSet> frmSRootSet; // RootSetForm: the edit dialog, owned by the picker

    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;
    // Enter in the grid.
    virtual void EnterInGrid();
    // Records the current row as the result; false on an empty list.
    bool RecordChoice();

private:
    // Opens the list; a database error is shown and leaves it closed.
    void openList(const QString& sql, const QVariantList& params = {});
    QString orderBy() const;
    void runEditDialog(int editFlag, const QString& keyValue);
    QString m_lastSql;
    QVariantList m_lastParams;
};

// Points picker at the goods: the stored list "SQLSelectGoods", key, code
// and name columns, the goods-category tree and the goods list's rights.
void UseGoodsList(TfrmSelect& picker);
