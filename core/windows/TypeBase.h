#pragma once
// Category trees: the window that shows a tree of categories and adds,
// renames, deletes and exports them, and the editor of one category. A
// concrete tree is a subclass pair that names its table and columns.
#include "core/windows/RootFamily.h"

class DataSet;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The editor of one category's code and name. Its save runs in one
// transaction under a table lock, so two workstations adding at once get
// distinct keys and codes.
class TfrmTypeEdit : public TfrmRootDialog {
    Q_OBJECT
public:
    TfrmTypeEdit(QWidget* owner, const QString& name);

    QString strTableName;  // TreeTableName
    QString intPIDValue;   // ParentId: key of a new category's parent, "0" at the top
    QString strPAutoValue; // TPAutoValue: that parent's tree code, empty at the top
    QString strFieldPID;   // ParentFieldName
    QString strFieldCode;  // CodeFieldName
    QString strFieldName;  // the name column
    QString strSql;        // SSql: the row to rename, or an empty row set to add one
    QString strName;       // NameVaule: the saved name, trimmed; empty when nothing was saved
    QString KeyNo;         // the key column
    QString strKeyValue;   // key of the row saved last
    QString strAutoValue;  // its tree code

    DataSet* dtsDialog;
    QLineEdit* suidbCode;  // "类别编号"
    QLineEdit* suidnName;  // "类别名称"
    QPushButton* suibtSave;
    QPushButton* suibtQuit;

    // Binds the code and name boxes to their columns; subclasses call it
    // when they are made.
    void BindFields(const QString& CodeField, const QString& NameField);
    void suibtSaveClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    bool m_adding = false;
};

// The tree window. Opened as a window of its own it maintains the
// categories; made by another window as its picker, a double click on a
// category returns it and closes.
class TfrmTypeBase : public TfrmRootDialog {
    Q_OBJECT
public:
    TfrmTypeBase(QWidget* owner, const QString& name);

    QString strTableName;      // TreeTableName
    QString strParaID;         // ParentId: the parent column
    QString strSelfID;         // SelfID: the key column
    QString strName;           // SelfName: the name column
    QString strCaption;        // name returned by the last add or rename
    QString strPAutoVaue;      // tree code of the parent of the last added category
    QString strReturnTypeNo;   // ReturnTypeNo: the picked category's key; empty when none
    QString strReturnAutoCode; // ReturnAutoCode
    QString strReturnTypeName; // ReturnTypeName
    // TypeEdit: the editor, made by the subclass with this window as owner.
    TfrmTypeEdit* frmTypeEdit = nullptr;

    QTreeWidget* suitreeBase;
    QTreeWidgetItem* suitreeRoot; // stands for all categories
    QPushButton *suibtAdd, *suibtEdit, *suibtDelete, *suiButton1, *suibtQuit;

    // Opened through the window factory or by the main window: a window of
    // its own, which needs the view right. Otherwise another window made it
    // as its picker: a double click picks, and no view right is needed.
    bool ownWindow() const;
    bool pickerMode() const;
    void SetRight() override;
    void IniForm() override;

    // Subclasses may put checks of their own in front of these.
    virtual void bAddExecute();
    virtual void bEditExecute();
    virtual void bDeleteOrderExecute();
    void bExportExecute();
    // A double click on Node.
    void PickNode(QTreeWidgetItem* Node);

protected:
    void FormShow() override;

private:
    void message(const QString& text);
    // Shows the editor on sql's row; true when it saved.
    bool runEditor(const QString& sql);
};
