#pragma once
// The purchase return: goods sent back to a supplier, entered freely or
// filled from the received lines of an audited purchase order. It follows
// the purchase order step by step; its postings run the other way.
#include "documents/purchase/BuyOrder.h"

class TfrmBuyReturnOrder : public TfrmBuyOrder {
    Q_OBJECT
public:
    explicit TfrmBuyReturnOrder(QWidget* parent = nullptr);

    QLineEdit* suidbBuyOrder; // the order it was filled from

    // No check against the received quantity.
    void AmountFieldChange(Field& field) override;
};
