#pragma once
#include "core/windows/RootFamily.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// Enters one auxiliary barcode of a goods and the unit it belongs to, or
// shows one read-only. An empty strBarCode afterwards means cancelled.
class TfrmBarCodeInPut : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmBarCodeInPut(QWidget* parent = nullptr);

    QString strBarCode;
    int intBarType = 0; // 0 base unit, 1 small unit, 2 big unit
    bool blnEdit = true;

    QLineEdit* suidbBarCode;
    QRadioButton* rbUnit[3];
    QPushButton *suibtOK, *suibtCancel;

    void suibtOKClick();

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;
};
