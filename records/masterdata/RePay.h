#pragma once
// Settlement accounts: the list, the editor with the opening balance, and
// the picker the documents' settlement-account lookup opens.
#include "core/windows/Select.h"
#include "records/masterdata/BalanceType.h"

class QDoubleSpinBox;

// The settlement-account editor. The current balance is shown, never
// written: a changed opening balance moves it on the server by the
// difference, and a new account starts with its opening balance.
class TfrmRePayEdit : public TfrmAccountDetailSet {
    Q_OBJECT
public:
    explicit TfrmRePayEdit(QWidget* owner);

    QLineEdit* suidbBankNo;           // "银行帐号"
    QDoubleSpinBox* suidbBeginAmount; // "期初金额"
    QLineEdit* suidbAmount;           // "当前余额", read-only

    void SaveData() override;
};

class TfrmRePayTypeInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmRePayTypeInfo(QWidget* parent);

protected:
    // Adds the payment, receipt and cash reports to the report menu.
    void FormShow() override;
};

class TfrmSelectRePay : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectRePay(QWidget* owner);
};
