#pragma once
#include "core/windows/Root.h"
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The designer's editor of the stored SQL texts (XTSqlData) and their grid
// columns (XTSqlField). System operators only; it applies no rights, runs no
// IniForm and writes no log lines.
class TfrmSQLMade : public TfrmRoot {
    Q_OBJECT
public:
    explicit TfrmSQLMade(QWidget* owner);

    DataSet* dtsMaster; // XTSqlData of the chosen category
    DataSet* dtsDetail; // XTSqlField of the current key
    bool blnChange = false; // the SQL text was edited since it got the focus

    QFrame* suiForm1;
    QComboBox* cmbType;
    QLineEdit* edtFind;
    QPushButton* btnFind;
    DBGrid* dbgList;
    QLineEdit* edtDataNo;
    QLineEdit* edtName;
    QComboBox* cmbDataType;
    QCheckBox* chkClientUseFlag;
    QPlainTextEdit* memDataSql;
    DBGrid* dbgDetail;
    QPushButton *btnAdd, *btnDelete, *btnDeleteLine, *btnSave, *btnCancel;

    // The key list of the chosen category.
    void OpenMaster();
    void btnFindClick();
    void btnAddClick();
    // Leaving the SQL text after a change: offers to derive the columns.
    void memDataSqlExit();
    // Replaces the key's column rows by the result columns of the SQL text.
    void DeriveColumns();
    void btnDeleteLineClick();
    void btnSaveClick();
    void btnDeleteClick();
    void btnCancelClick();

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void openDetail();
};

// The result columns of a query text, found without running it: the server
// prepares and describes it inside a read-only transaction that is rolled
// back. False when the text is not exactly one query that the server accepts
// within a few seconds.
bool DescribeColumns(const QString& sql, QStringList& names);
