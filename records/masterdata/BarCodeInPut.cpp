/*
 * A small dialog with a barcode edit, three unit radio buttons, and OK and Cancel. Callers set
 * strBarCode, intBarType and blnEdit before showing it. FormShow copies these into the controls,
 * OK copies them back, and Cancel clears strBarCode.
 */
#include "records/masterdata/BarCodeInPut.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

HV_WINDOW(TfrmBarCodeInPut, "frmBarCodeInPut", WindowOpenMode::Inner, "", "");

TfrmBarCodeInPut::TfrmBarCodeInPut(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmBarCodeInPut"))
{
    auto* form = new QFormLayout;
    suidbBarCode = FormRow(form, tx("条形码", "Bar code"), Named<QLineEdit>(suiForm1, "suidbBarCode"));
    body()->addLayout(form);
    auto* units = new QHBoxLayout;
    const QString captions[3] = {tx("基本单位", "Basic unit"), tx("小件单位", "Small unit"), tx("大件单位", "Packing unit")};
    for (int i = 0; i < 3; ++i) {
        // The object names rbUnit0 to rbUnit2 follow the index, which is also the value stored in
        // intBarType.
        rbUnit[i] = Named<QRadioButton>(suiForm1, QStringLiteral("rbUnit%1").arg(i).toLatin1().constData(), captions[i]);
        units->addWidget(rbUnit[i]);
    }
    rbUnit[0]->setChecked(true);
    body()->addLayout(units);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    suibtOK = AddButton(suiForm1, "suibtOK", tx("确定[F5]", "OK[F5]"), row);
    suibtCancel = AddButton(suiForm1, "suibtCancel", tx("取消[Esc]", "Cancel[Esc]"), row);
    body()->addLayout(row);
    connect(suibtOK, &QPushButton::clicked, this, [this] { Guarded([this] { suibtOKClick(); }); });
    connect(suibtCancel, &QPushButton::clicked, this, [this] {
        strBarCode.clear();
        Close();
    });
}

void TfrmBarCodeInPut::FormShow()
{
    TfrmRootDialog::FormShow();
    suidbBarCode->setText(strBarCode);
    suidbBarCode->setReadOnly(!blnEdit);
    suibtOK->setEnabled(blnEdit);
    for (QRadioButton* b : rbUnit)
        b->setEnabled(blnEdit);
    // An out-of-range intBarType leaves the current radio checked, which is the base unit at
    // first.
    if (intBarType >= 0 && intBarType <= 2)
        rbUnit[intBarType]->setChecked(true);
    suidbBarCode->setFocus();
}

void TfrmBarCodeInPut::suibtOKClick()
{
    // Only an empty text is refused; text of spaces alone passes and is kept as typed.
    if (suidbBarCode->text().isEmpty()) {
        ShowErrorMsg(tx("条形码不能为空！", "The bar code can not be empty!"));
        return;
    }
    // intBarType changes only when OK is accepted; a cancel leaves the caller's value as it was.
    for (int i = 0; i < 3; ++i)
        if (rbUnit[i]->isChecked())
            intBarType = i;
    strBarCode = suidbBarCode->text();
    Close();
}

bool TfrmBarCodeInPut::FormKeyDown(QKeyEvent* e)
{
    // F5 acts as OK only while OK is enabled, so a read-only dialog ignores it.
    if (e->key() == Qt::Key_F5 && suibtOK->isEnabled()) {
        suibtOKClick();
        return true;
    }
    return TfrmRootDialog::FormKeyDown(e);
}
