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

    // The loss posting: the lines' quantities added to (or taken back from)
    // the written-off quantity of StoreNo's goods.
    void UpdateLoseQty(const QString& StoreNo, DataSet& Lines, bool Add);
};

class TfrmSelectCKLose : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKLose(QWidget* parent = nullptr);
};
