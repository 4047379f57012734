#pragma once
// A master-data list whose rows a category tree and a quick search choose.
#include "core/windows/RootBaseInfo.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The category tree of a list or picker: its table, key, code and name
// columns; the parent column is ParentNo.
template <class W>
void SetTypeTree(W& Window, const char* Table, const char* Key, const char* Code, const char* Name)
{
    Window.strTypeTableName = QString::fromLatin1(Table);
    Window.strBTypeNo = QString::fromLatin1(Key);
    Window.strBTypeCode = QString::fromLatin1(Code);
    Window.strBTypeName = QString::fromLatin1(Name);
    Window.strParentFieldName = QStringLiteral("ParentNo");
}

// A list with a category tree: the root lists every row, a category its
// rows and those of the categories below it, and becomes the category of a
// record added next. Optionally a quick search on code and name. Both keep
// the list's fixed condition (the client list's visibility).
class TfrmTypeTreeInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    TfrmTypeTreeInfo(QWidget* parent, const QString& name);

    QTreeWidget* suitreeType = nullptr;
    QTreeWidgetItem* suitreeRoot = nullptr;
    QToolButton* tbQuickSearch = nullptr; // "快速查询"
    QWidget* pnlSearch = nullptr;
    QLineEdit* suiedtSearchCode = nullptr;
    QLineEdit* suiedtSearchName = nullptr;
    QPushButton* suibtSearch = nullptr;

    void TreeClick(QTreeWidgetItem* Node);
    // The rows whose code and name contain what the boxes hold.
    void QuickSearch();

protected:
    // The tree over strTypeTableName and its columns, before the grid.
    void AddTypeTree(const char* ObjectName, const QString& RootCaption);
    void AddQuickSearch(const QString& CodeCaption, const QString& NameCaption, const QString& CodeColumn,
                        const QString& NameColumn);
    void FormShow() override;

private:
    QString m_codeColumn, m_nameColumn;
};
