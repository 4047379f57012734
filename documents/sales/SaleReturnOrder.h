#pragma once
// The sales return: goods a client sends back, entered freely or filled from
// the delivered lines of an audited sales order. It follows the sales order
// step by step; its postings run the other way.
#include "documents/sales/SaleOrder.h"

class TfrmSaleReturnOrder : public TfrmSaleOrder {
    Q_OBJECT
public:
    explicit TfrmSaleReturnOrder(QWidget* parent = nullptr);

    QLineEdit* suidbSaleOrder; // the order it was filled from
};
