#pragma once
// Expense and income items: their category tree, the item list and editor,
// and the picker the documents' expense lookup opens.
#include "core/windows/RootBaseInfo.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmExpenseTypeEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmExpenseTypeEdit(QWidget* owner);
};

// The category tree. The first top-level category holds the income items,
// the second the expense items.
class TfrmExpenseType : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmExpenseType(QWidget* owner);
};

class TfrmExepenseEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmExepenseEdit(QWidget* owner);

    QLineEdit* suidbExpenseCode; // "项目编号"
    QLineEdit* suidbExpenseName; // "项目名称"
    QLineEdit* suiedtType;       // "项目类别": the category's name, chosen in the tree
    QPushButton* suibtType;      // "......."
    QPlainTextEdit* suidbMemo;   // "备注"

    void IniForm() override;
    void suibtSaveClick() override;
    // ".......": the category tree as a picker.
    void suibtTypeClick();

protected:
    bool FormKeyDown(QKeyEvent* e) override;
};

class TfrmExpenseInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmExpenseInfo(QWidget* parent);

    QTreeWidget* suitreeType;
    QTreeWidgetItem* suitreeRoot; // stands for all categories

    // A click on a category lists its items and those of all below it, and
    // makes it the category of the next new item.
    void suitreeTypeClick(QTreeWidgetItem* Node);

protected:
    void FormShow() override;
};

// Starts on the income items when the lookup was made from an income
// document, else on the expense items.
class TfrmSelectExpense : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectExpense(QWidget* owner);

protected:
    void FormShow() override;
};
