#pragma once
// The developer's upgrade-package maker: keeps the XTUpgrade rows of the
// open account set, exports the system tables into "Upgrade.dat" and puts
// the package together in the folder "Pack".
#include "core/windows/RootFamily.h"
#include <QDate>
#include <QString>
#include "platform/ui/DateBox.h"

class DBGrid;
class DataSet;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Asks for the number and date of a new version.
class TfrmVesionInput : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmVesionInput(QWidget* parent = nullptr);

    double fltVersion = 0;
    QDate dtDate;
    bool blnSave = false;

    QLineEdit* edtLastVersion;
    QLineEdit* edtNewVersion;
    DateBox* DateTimePicker1;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();

protected:
    void FormShow() override;
};

class TfrmCreateUpgrade : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmCreateUpgrade(QWidget* parent = nullptr);

    DataSet* dtsUpgrade;
    DBGrid* suiDBGrid1;
    QPlainTextEdit* dbrchTable;
    QPlainTextEdit* dbrchProcView;
    QPlainTextEdit* dbDescition;
    QPushButton *btnNew, *btnEdit, *btnDelete, *btnSave, *btnCreate, *btnExit;
    QLabel* lblMsg;
    QProgressBar* pgbCreate;

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnSaveClick();
    // Saves the rows, exports "Upgrade.dat", backs the set up and fills
    // "Pack"; true when the package is complete. The button then ends the
    // program.
    bool CreatePackage();

protected:
    void FormShow() override;

private:
    void setEditable(bool on);
    bool saveBatch();
    QString strSQL;
};
