#pragma once
#include "core/windows/RootBaseInfo.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One operator. The password is never shown: both boxes start empty.
class TfrmUserEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmUserEdit(QWidget* owner = nullptr);

    QLineEdit *suidbCode, *suidbName, *suidbPassword, *suidbPswConfir;
    QCheckBox* suidbchkStop;

    void IniForm() override;
    void suibtSaveClick() override;

private:
    void saveOperator();
};

// The operator list, with the rights editor behind "权限".
class TfrmUserInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmUserInfo(QWidget* parent = nullptr);

    void bDeleteOrderExecute() override;
    void bRightExecute();
};

// The logged-in operator changes his own password.
class TfrmChangePasswoed : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmChangePasswoed(QWidget* parent = nullptr);

    QLabel* lblUseName;
    QLineEdit *suiOldPasword, *suiNewPassword, *suiConfirPasswod;
    QPushButton *suibtOk, *suibtCancel;

    void IniForm() override;
    void suibtOkClick();
};
