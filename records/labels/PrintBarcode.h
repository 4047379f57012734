#pragma once
#include "core/windows/RootFamily.h"
#include "records/labels/LabelRules.h"

class DBGrid;
class DataSet;
class QComboBox;
class QLineEdit;
class QPushButton;

// The label list: goods collected by code, printed as labels, exported to a
// sheet, to the files of label programs or to an electronic scale. The list
// is the window's own: its edits never reach the goods records.
class TfrmPrintBarcode : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmPrintBarcode(QWidget* parent = nullptr);

    QString strGoodsNo;
    QLineEdit* suiedtGoods;
    QPushButton *bSelect, *bDelete, *bPrint, *bExport, *bExportPrint, *bExportScale, *bExit;
    DataSet* dtsList;  // one row per entry, in entry order
    DataSet* dtsPrint; // one row per label
    DBGrid* dbgList;

    void bSelectClick();
    void bDeleteClick();
    void bExportClick();
    void bExportPrintClick();
    void bExportScaleClick();
    // The list's rows; false after the message when a Num is not 0-9999.
    bool Entries(QList<LabelEntry>& out);

    bool CanPrint() override;
    void PrintMenuClick(QAction* Sender) override;
    void SetReportVariables(report::Report& report) override;

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    int m_entry = 0;
};

// The scale type of an export: either button closes it, and the export
// takes the type shown.
class TfrmOutChengType : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmOutChengType(QWidget* parent = nullptr);
    QComboBox* cmbType;
    QPushButton *bOK, *bCancel;
};
