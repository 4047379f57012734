#pragma once
#include "core/windows/RootFamily.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The own-company record. Its organisation code prefixes numbers and keys,
// so it is fixed once data numbered with it exists.
class TfrmOrgan : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmOrgan(QWidget* parent = nullptr);

    QLineEdit *suiedtOrganNO, *suiedtOrganCode, *suiedtOrganName, *suiedtTelephone, *suiedtFax, *suiedtLegMan,
        *suiedtAddress, *suiedtEmail, *suiedtUrl;
    QPlainTextEdit* suimemMemo;
    QPushButton *suibtOk, *suibtCancel;

    void IniForm() override;
    void suibtOkClick();

protected:
    bool FormKeyDown(QKeyEvent* e) override;
};
