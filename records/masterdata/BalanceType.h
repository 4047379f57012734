#pragma once
// Settlement methods: the settlement accounts by code, name and chart
// account, without their balances; and the dialog shared with the
// settlement-account editor.
#include "core/windows/RootBaseInfo.h"

class QComboBox;
class QFormLayout;
class QLineEdit;

// The one-record dialog of a settlement account: code, name and the chart
// account below 货币资金 it belongs to, all three required.
class TfrmAccountDetailSet : public TfrmRootSet {
    Q_OBJECT
public:
    TfrmAccountDetailSet(QWidget* owner, const QString& name);

    QLineEdit* suidbAccSubjectCode; // "帐户编号"
    QLineEdit* suidbAccSubjectName; // "帐户名称"
    QComboBox* suicmbAccountObj;    // "会计科目": shows TypeName, stores TypeNo
    QFormLayout* frmFields;

    void IniForm() override;
    void suibtSaveClick() override;

protected:
    // The checks before a save; false after the message.
    virtual bool Validate();

private:
    void loadAccounts();
    void showAccount();
    void chooseAccount(int index);
};

class TfrmBalanceTypeEdit : public TfrmAccountDetailSet {
    Q_OBJECT
public:
    explicit TfrmBalanceTypeEdit(QWidget* owner);
};

class TfrmBalanceType : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmBalanceType(QWidget* parent);
};
