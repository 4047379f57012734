#pragma once
// The purchase order: a supplier's goods ordered into a store, settled by
// one of four types (none, goods received, advance, goods and money) whose
// postings OrderSettlement makes at audit, un-audit and red reversal.
#include "core/documents/TradeOrder.h"

class TfrmBuyOrder : public TfrmTradeOrder {
    Q_OBJECT
public:
    explicit TfrmBuyOrder(QWidget* parent = nullptr);

    QLineEdit* suidbSupplierName;

    void AmountFieldChange(Field& field) override;

protected:
    TfrmBuyOrder(QWidget* parent, const QString& name, SettleDocument kind, const QString& caption,
                 const DocumentDeclaration& document);
};
