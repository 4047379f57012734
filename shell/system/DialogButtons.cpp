/*
 * Adds a right-aligned OK and Cancel row to a root dialog's body and returns both buttons through
 * the reference parameters: OK runs onOk through Guarded, and Cancel closes the dialog.
 */
#include "shell/system/DialogButtons.h"
#include "core/windows/RootFamily.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void AddOkCancel(TfrmRootDialog* Dialog, const QString& OkCaption, const QString& CancelCaption,
                 std::function<void()> onOk, QPushButton*& Ok, QPushButton*& Cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    Ok = AddButton(Dialog->suiForm1, "suibtOk", OkCaption, row);
    Cancel = AddButton(Dialog->suiForm1, "suibtCancel", CancelCaption, row);
    Dialog->body()->addLayout(row);
    QObject::connect(Ok, &QPushButton::clicked, Dialog, [onOk = std::move(onOk)] { Guarded(onOk); });
    // Dialog is the context of both connections, so they end when the dialog is destroyed.
    QObject::connect(Cancel, &QPushButton::clicked, Dialog, [Dialog] { Dialog->Close(); });
}
