#pragma once
// The department tree and its node editor; a department picker when not
// opened by the main window.
#include "core/windows/TypeBase.h"

class TfrmDepartmentEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmDepartmentEdit(QWidget* owner = nullptr);
};

class TfrmDepartMent : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmDepartMent(QWidget* owner = nullptr);

protected:
    // F2 shows or hides the main window's developer menu.
    bool FormKeyDown(QKeyEvent* e) override;
};
