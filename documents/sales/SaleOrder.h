#pragma once
// The sales order: a client's goods ordered out of a store, settled by one
// of four types (none, goods delivered, advance received, goods and money).
// It shows the client's credit, again whenever its header is read (after an
// audit too); its kind refuses to audit a sale below cost unless the account
// set allows it (SalesKinds).
#include "core/documents/TradeOrder.h"

class QLabel;

class TfrmSaleOrder : public TfrmTradeOrder {
    Q_OBJECT
public:
    explicit TfrmSaleOrder(QWidget* parent = nullptr);

    QLineEdit* suidbClientName;
    // The client's credit (the order only).
    QLabel *lblNeedRecive = nullptr, *lblMaxDay = nullptr, *lblMaxAmount = nullptr;

    void SelectOrderClient() override;
    // A line of the stored document has been delivered (taken in, for a return).
    bool HasDeliveredLines(const QString& OrderNo) { return HasReceivedLines(OrderNo); }
    // The three credit labels for the header's client.
    void ShowClientCredit();

protected:
    TfrmSaleOrder(QWidget* parent, const QString& name, SettleDocument kind, const QString& caption,
                  const DocumentDeclaration& document);
};
