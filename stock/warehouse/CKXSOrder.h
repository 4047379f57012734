#pragma once
// The sales delivery note: goods delivered to a client (type 1) or taken
// back from it (type 2), with the client's receivable, credit days and
// credit limit shown for information.
#include "core/documents/RootSelectOrder.h"
#include "stock/warehouse/StockNote.h"

class QLabel;

class TfrmCKXSOrder : public TfrmStockNote {
    Q_OBJECT
public:
    explicit TfrmCKXSOrder(QWidget* parent = nullptr);

    QLabel* lblClientDebt;
    QLabel* lblCreditDays;
    QLabel* lblCreditAmount;

    void SelectOrderClient() override;

protected:
    void ShowMasterExtras() override;

private:
    void showCredit(const QString& ClientNo);
};

class TfrmSelectCKXSOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKXSOrder(QWidget* parent = nullptr);
};
