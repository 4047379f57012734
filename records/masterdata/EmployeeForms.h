#pragma once
// Pieces the staff, warehouse and partner windows share: the rows of a
// record dialog bound to their columns, a list whose rows a category tree
// and a quick search choose, and the report items of a list.
#include "core/windows/RootBaseInfo.h"
#include "core/windows/TypeTreeInfo.h"
#include "core/windows/WindowCatalogue.h"
#include "records/masterdata/EmployeeRules.h"
#include <QHash>
#include <QVariant>
#include <vector>
#include "platform/ui/DateBox.h"

class DataSet;
class QCheckBox;
class QComboBox;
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
    DateBox* date(const char* column, const QString& caption);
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

