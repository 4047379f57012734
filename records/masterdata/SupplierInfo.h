#pragma once
// Suppliers: the list with its category tree and quick search, the record
// dialog, the picker, and the category tree with its node editor.
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "records/masterdata/EmployeeForms.h"
#include "records/masterdata/SupplierClientForms.h"

class TfrmSupplierEdit : public TfrmPartnerEdit {
    Q_OBJECT
public:
    explicit TfrmSupplierEdit(QWidget* owner = nullptr);

protected:
    // Enter in the salesman box opens the salesman picker.
    bool FormKeyDown(QKeyEvent* e) override;
};

class TfrmSupplierInfo : public TfrmTypeTreeInfo {
    Q_OBJECT
public:
    explicit TfrmSupplierInfo(QWidget* parent = nullptr);

protected:
    void FormShow() override;
};

class TfrmSelectSupplier : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectSupplier(QWidget* owner = nullptr);
};

class TfrmSupplierTypeEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmSupplierTypeEdit(QWidget* owner = nullptr);
};

// The supplier categories; a category picker when not opened by the main
// window.
class TfrmSupplierType : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmSupplierType(QWidget* owner = nullptr);
};
