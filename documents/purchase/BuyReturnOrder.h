#pragma once
// The purchase return: goods sent back to a supplier, entered freely or
// filled from the received lines of an audited purchase order. It follows
// the purchase order step by step; its postings run the other way.
#include "documents/purchase/BuyOrder.h"

class QToolButton;

class TfrmBuyReturnOrder : public TfrmBuyOrder {
    Q_OBJECT
public:
    explicit TfrmBuyReturnOrder(QWidget* parent = nullptr);

    QLineEdit* suidbBuyOrder; // the order it was filled from
    QToolButton* bt;

    // No check against the received quantity.
    void AmountFieldChange(Field& field) override;
    void bQueryExecute() override;
    // Chooses the purchase order to return from (a new return only).
    void btClick();
    // Fills the new return from the received, not yet returned lines of OrderNo.
    void FillFromOrder(const QString& OrderNo);

protected:
    QStringList ValidationTexts() const override;
    void PostCheck(const QString& OrderNo, const QDateTime& CheckDate) override;
    QStringList RedDetailProgressFields() const override;
};
