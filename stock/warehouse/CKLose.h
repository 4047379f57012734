#pragma once
// The loss write-off: damaged or lost goods leave one warehouse and are
// added to its written-off quantity (CKCurrStore.LoseQty).
#include "core/documents/RootSelectOrder.h"
#include "core/documents/RootStockOrder.h"

class TfrmCKLose : public TfrmRootStockOrder {
    Q_OBJECT
public:
    explicit TfrmCKLose(QWidget* parent = nullptr);

    QLineEdit* suidbStoreName;
    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;
};

class TfrmSelectCKLose : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKLose(QWidget* parent = nullptr);
};
