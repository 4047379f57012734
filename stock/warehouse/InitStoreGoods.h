#pragma once
// Opening stock: the quantities and cost prices a warehouse holds when the
// account set starts; auditing brings them into stock at their cost.
#include "core/documents/RootSelectOrder.h"
#include "core/documents/RootStockOrder.h"

class TfrmInitStoreGoods : public TfrmRootStockOrder {
    Q_OBJECT
public:
    explicit TfrmInitStoreGoods(QWidget* parent = nullptr);

    QLineEdit* suidbStoreName;
    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;
};

class TfrmSelectCKInitStore : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKInitStore(QWidget* parent = nullptr);
};
