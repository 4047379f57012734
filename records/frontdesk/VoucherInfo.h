#pragma once
// Shopping and gift vouchers: the list (or the WeChat-coupon list), the
// record dialog and the batch.
#include "core/windows/RootBaseInfo.h"
#include "platform/ui/DateBox.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfrmVoucherEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmVoucherEdit(QWidget* owner = nullptr);
    QLineEdit *suidbVoucherCode, *suidbAmount;
    DateBox *suidbBeginDate, *suidbEndDate;
    QCheckBox* suichkIsBack;
    void IniForm() override;
    void suibtSaveClick() override;
};

class TfrmVoucherInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmVoucherInfo(QWidget* parent = nullptr);
    bool wxCoupons() const { return m_wx; }
    // "批量生成礼劵": the batch dialog, then the list again.
    void suitbCancelClick();

private:
    bool m_wx = false;
};

class TfrmAllAddVoucher : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmAllAddVoucher(QWidget* parent = nullptr);
    QLineEdit *suiEdit1, *suiNumberEdit1, *suiNumberEdit2;
    DateBox *suidtBeginDate, *suidtEndDate;
    QPushButton *suibtSave, *suibtCancel;
    void suibtSaveClick();
};
