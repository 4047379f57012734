#pragma once
// The till's settings: the one row of QTSysSet (receipt lines and points).
#include "core/windows/RootFamily.h"

class DataSet;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmSHOPSysSet : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSHOPSysSet(QWidget* parent = nullptr);

    DataSet* dtsQTSysSet;
    QLineEdit *suidbHeader, *suidbHeaderExplain, *suidbFooter, *suidbFooterExplain, *suidbAmountPoint,
        *suidbPerJFAmount;
    QComboBox* suidbPrintContent;
    QCheckBox *suichkPrintDiscount, *suichkPrintCardNo, *suichkPrintOrderNo, *suichkPrintDisAmount,
        *suichkPrintPOSEmployee, *suichkSPNotDiscount, *suichkVIPNotDiscount, *suichkVoucher;
    QPushButton *suibtSave, *suibtCancel;

    void IniForm() override;
    void suibtSaveClick();
    // The receipt layouts as this build stores them.
    static QStringList PrintContents();
};
