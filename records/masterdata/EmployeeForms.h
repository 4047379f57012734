#pragma once
// Pieces the staff, warehouse and partner windows share: the rows of a
// record dialog bound to their columns, a list whose rows a category tree
// and a quick search choose, and the report items of a list.
#include "core/RootBaseInfo.h"
#include "core/WindowCatalogue.h"
#include "records/masterdata/EmployeeRules.h"
#include <QHash>
#include <QVariant>
#include <vector>

class DataSet;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The controls of a record dialog, each under its caption and bound to its
// column (object name: a prefix and the column), two to a row.
class RecordGrid {
public:
    RecordGrid(QWidget* body, DataSet& record);
    // wide: the box takes a whole row.
    QLineEdit* edit(const char* column, const QString& caption, bool wide = false);
    // A read-only box showing a name, with its "......." button.
    QLineEdit* chosen(const char* column, const QString& caption, QPushButton*& button, const char* buttonName);
    QCheckBox* check(const char* column, const QString& caption);
    QDateTimeEdit* date(const char* column, const QString& caption);
    // A list whose items carry the stored values (DataLink::bindData).
    QComboBox* values(const char* column, const QString& caption);
    QPlainTextEdit* memo(const char* column, const QString& caption);
    // The caption of the control bound to column (to hide them together).
    QWidget* label(const char* column) const;

private:
    void place(QWidget* control, const char* column, const QString& caption, bool wide);
    QWidget* m_body;
    DataSet& m_record;
    QGridLayout* m_grid;
    int m_cell = 0; // next free half-row
    QHash<QString, QWidget*> m_labels;
};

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

// Shows the category tree window TreeWindow as a picker owned by Owner;
// false when nothing was picked, else its key and name.
bool PickCategory(const QString& TreeWindow, QWidget* Owner, QString& Key, QString& Name);

// Fills a list box with a blank item and the rows of sql (shown by
// nameColumn, stored as keyColumn), and shows the record's value again.
void FillValues(QComboBox* Box, const QString& Sql, const QVariantList& Params, const QString& KeyColumn,
                const QString& NameColumn);
// Puts the focus on the control of body bound to column.
void FocusColumn(QWidget* Body, const QString& Column);
// True when R refuses nothing; else shows its message and puts the focus on
// its box.
bool Passes(const Refusal& R, QWidget* Body);

// Adds the main menu's report entries to the list's report pop-up (those a
// window is registered for) and shows its button when any is there.
void ShowReportItems(TfrmRootBaseInfo& List, const std::vector<WindowCatalogue::MenuItemRef>& Items);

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
