#pragma once
// The sales return: goods a client sends back, entered freely or filled from
// the delivered lines of an audited sales order. It follows the sales order
// step by step; its postings run the other way.
#include "documents/sales/SaleOrder.h"

class QToolButton;

class TfrmSaleReturnOrder : public TfrmSaleOrder {
    Q_OBJECT
public:
    explicit TfrmSaleReturnOrder(QWidget* parent = nullptr);

    QLineEdit* suidbSaleOrder; // the order it was filled from
    QToolButton* bt;

    void bQueryExecute() override;
    // Chooses the sales order to return from (a new return only).
    void btClick();
    // Fills the new return from the delivered, not yet returned lines of OrderNo.
    void FillFromOrder(const QString& OrderNo);

protected:
    QStringList ValidationTexts() const override;
    void PostCheck(const QString& OrderNo, const QDateTime& CheckDate) override;
    QStringList RedDetailProgressFields() const override;

private:
    void fillFrom(const QString& OrderNo);
};
