#pragma once
#include "core/windows/RootFamily.h"
#include <QPointer>
#include <QVariantList>

class DBGrid;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The list window of a master-data table: a read-only grid over the table's
// stored list SQL, an optional category tree of the subclass, and add, edit,
// view, delete, query, export and print through the subclass's one-record
// edit dialog. Subclasses set the table, key and stored-SQL names and the
// dialog in their constructors.
class TfrmRootBaseInfo : public TfrmRootMDI {
    Q_OBJECT
public:
    TfrmRootBaseInfo(QWidget* parent, const QString& name);

    QString strWhere = QStringLiteral("1=1"); // BWhere: fixed condition of the list
    QString strBTableKey;                     // BTableKey: from the stored column settings
    QString strBSQL;                          // BSQL: the stored list SQL, one "%s"
    QString strTypeTableName;                 // TypeTableName: category table of the tree
    QString strBTypeNo;                       // BTypeNo
    QString strBTypeCode;                     // BTypeCode
    QString strBTypeName;                     // BTypeName
    QString strParentFieldName;               // ParentFieldName
    QString strBTypeNoValue;                  // BTypeNoValue: the category chosen in the tree
    QString strBTypeNameValue;                // BTypeNameValue

    DataSet* dtsBaseData;
    DBGrid* dbgBaseInfo;
    QSplitter* splBody; // the subclass's tree goes before the grid
    QToolBar* suitbHead;
    QToolButton *suitbAdd, *suitbEdit, *suitbDeleteOrder, *suitbExcel, *suitbQuery, *suitbPrint, *suitbQuit;
    // Hidden; subclasses may show them.
    QToolButton *suitbSave, *suitbCancel, *suitbWord, *bbtAA, *btBB;
    QMenu* suipopReport;

    TfrmRootSet* RootSetForm() const { return frmSRootSet; }

    void IniForm() override;
    void initDbGrid(DBGrid* Grid, const QString& DataNo) override;
    bool CanPrint() override;
    // Fills a category tree of the list below ParentNode from the category
    // table (TypeTableName and its key, name and parent columns).
    void LoadTypeTree(QTreeWidget* TreeView, QTreeWidgetItem* ParentNode, const QString& ParentID);
    // Adds to Menu an item with the caption, name and click of Source.
    static void CopyMenuItem(QMenu* Menu, QAction* Source);
    // Shows or hides a button of the tool bar.
    void ShowToolButton(QToolButton* Button, bool Visible);

    // Handlers.
    void bAddExecute();
    virtual void bEditExecute();
    virtual void bDeleteOrderExecute();
    void bQueryExecute();
    virtual void bExcelExecute();
    void bQuitExecute();
    void bPrintExecute();
    void dbgBaseInfoDblClick();
    void WMRecordSaved();

protected:
    // The edit dialog, made by the subclass with this window as owner.
    void setRootSetForm(TfrmRootSet* Form);
    void FormShow() override;
    // The fixed part of every list: BWhere, limited to the operator's
    // clients in the client windows.
    QString fixedWhere() const;
    // Opens the list on the stored SQL with Condition (its '?' bound to
    // Params); false after the message when the server refuses it.
    bool openList(const QString& Condition, const QVariantList& Params = {});
    // Reads the list again and goes to the row of Key, or the last row.
    void reread(const QVariant& Key);

    QPointer<TfrmRootSet> frmSRootSet; // RootSetForm

private:
    void showRecord(int EditFlag);
};
