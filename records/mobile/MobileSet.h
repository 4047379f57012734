#pragma once
#include "core/windows/RootFamily.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The settings the mobile client reads (MB_SysSet), one row.
class TfrmMobileSet : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmMobileSet(QWidget* parent = nullptr);

    QLineEdit *suiedtRptLines, *suiedtAddGoodsCount;
    QCheckBox* chkChart3D;
    // Each radio group as its two buttons, the value 0 first.
    QRadioButton *rbChartMonth0, *rbChartMonth1, *rbChartQuantityTotal0, *rbChartQuantityTotal1, *rbChartBar0,
        *rbChartBar1;
    QPushButton *bOK, *bCancel;

    void IniForm() override;
    void bOKClick();
};
