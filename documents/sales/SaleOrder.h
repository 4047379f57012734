#pragma once
// The sales order: a client's goods ordered out of a store, settled by one
// of four types (none, goods delivered, advance received, goods and money)
// whose postings OrderSettlement makes at audit, un-audit and red reversal.
// It shows the client's credit and refuses to audit a sale below cost
// unless the account set allows it.
#include "documents/engine/OrderSettlement.h"
#include "documents/engine/RootOrderBill.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class TfrmRootSelectOrder;

class TfrmSaleOrder : public TfrmRootOrderBill {
    Q_OBJECT
public:
    explicit TfrmSaleOrder(QWidget* parent = nullptr);

    QLineEdit *suidbClientName, *suidbStoreName, *suidbPreAmount, *suidbRePayType, *suidbDepartmentName,
        *suidbEmployeeName;
    QDateTimeEdit* dbDeliveryDate = nullptr;
    QPlainTextEdit* suidbMemo;
    QGroupBox* grbSelectType;
    QCheckBox *chkSelectStore, *chkSelectPay, *chkSelectPayNStore;
    // The client's credit (the order only).
    QLabel *lblNeedRecive = nullptr, *lblMaxDay = nullptr, *lblMaxAmount = nullptr;

    void ValidateOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg) override;
    void CheckOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg) override;
    void SelectOrderClient() override;
    void bQueryExecute() override;
    // A line of the stored document has stock progress.
    bool HasDeliveredLines(const QString& OrderNo);
    // The three credit labels for the header's client.
    void ShowClientCredit();

protected:
    TfrmSaleOrder(QWidget* parent, const QString& name, SettleDocument kind, const QString& caption,
                  const QString& table, const QString& detailSql);

    OrderSettlement Settlement() const { return OrderSettlement(m_kind, objectName()); }
    QGridLayout* headLayout() const;
    int nextHeadRow() const { return m_row; }

    QString LineKeyField() const override;
    void SetOrderTotals() override;
    void PostCheck(const QString& OrderNo, const QDateTime& CheckDate) override;
    void PostUnCheck(const QString& OrderNo) override;
    void PostRed(const QString& OrderNo, const QString& RedOrderNo, DataSet& RedMain, DataSet& RedDetail) override;
    QString UnCheckRefusal(const QString& OrderNo) override;
    QStringList RedMasterAmountFields() const override;
    QStringList RedDetailAmountFields() const override;
    QStringList RedDetailProgressFields() const override;
    QStringList CopyResetFields() const override;
    // The texts of the checks, in their order.
    virtual QStringList ValidationTexts() const;
    void FindWith(TfrmRootSelectOrder& Picker);

private:
    SettleDocument m_kind;
    int m_row = 2;
    // The line priced below cost that stopped the last audit (its SerialNo; 0 none).
    int m_belowCostLine = 0;
    void buildHeader(bool order);
    void mainAfterOpen();
};
