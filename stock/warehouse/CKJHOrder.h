#pragma once
// The purchase receipt note: goods received from a supplier (type 1) or
// sent back to it (type 2), typed freely or copied from a purchase order or
// return.
#include "core/documents/RootSelectOrder.h"
#include "stock/warehouse/StockNote.h"

class TfrmCKJHOrder : public TfrmStockNote {
    Q_OBJECT
public:
    explicit TfrmCKJHOrder(QWidget* parent = nullptr);
};

class TfrmSelectCKJHOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKJHOrder(QWidget* parent = nullptr);
};
