#pragma once
// "系统日志": lists, filters, sorts and clears the operation log.
#include "core/windows/RootFamily.h"
#include "platform/ui/DateBox.h"

class DataSet;
class DBGrid;
class QLineEdit;
class QPushButton;

class TfrmSystemLog : public TfrmRootSui {
    Q_OBJECT
public:
    explicit TfrmSystemLog(QWidget* parent = nullptr);

    QString strSQL;
    DataSet* dtsLog;
    DBGrid* dbgLog;
    // Date edits show blank while they hold no date (their minimum).
    DateBox* dtpBegin;
    DateBox* dtpEnd;
    QLineEdit* edtComputer;
    QLineEdit* edtContent;
    QLineEdit* edtUser;
    QPushButton* btnQuery;
    QPushButton* btnClear;

    void btnQueryClick();
    void btnClearClick();

protected:
    void FormShow() override;

private:
    // The list's last statement and its values, reopened after a clearing.
    QString m_where;
    QVariantList m_params;
    void openList();
};
