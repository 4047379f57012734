#pragma once
#include <QString>
#include <functional>

class QPushButton;
class TfrmRootDialog;

// The two buttons at the foot of a small dialog, suibtOk and suibtCancel:
// OK runs onOk through the guard, cancel closes the dialog.
void AddOkCancel(TfrmRootDialog* Dialog, const QString& OkCaption, const QString& CancelCaption,
                 std::function<void()> onOk, QPushButton*& Ok, QPushButton*& Cancel);
