#pragma once
// The purchase order: a supplier's goods ordered into a store, settled by
// one of four types (none, goods received, advance, goods and money) whose
// postings OrderSettlement makes at audit, un-audit and red reversal.
#include "documents/engine/OrderSettlement.h"
#include "documents/engine/RootOrderBill.h"

class QCheckBox;
class TfrmRootSelectOrder;
class QGroupBox;
class QGridLayout;
class QPlainTextEdit;

class TfrmBuyOrder : public TfrmRootOrderBill {
    Q_OBJECT
public:
    explicit TfrmBuyOrder(QWidget* parent = nullptr);

    QLineEdit *suidbSupplierName, *suidbStoreName, *suidbPreAmount, *suidbRePayType, *suidbDepartmentName,
        *suidbEmployeeName;
    QDateTimeEdit* dbDeliveryDate = nullptr;
    QPlainTextEdit* suidbMemo;
    QGroupBox* grbSelectType;
    QCheckBox *chkSelectStore, *chkSelectPay, *chkSelectPayNStore;

    void AmountFieldChange(Field& field) override;
    void ValidateOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg) override;
    void bQueryExecute() override;
    // A line of the shown document has received goods.
    bool HasReceivedLines(const QString& OrderNo);

protected:
    // Table: the header table, its numbering key and (after "SQL") its stored SQL's.
    TfrmBuyOrder(QWidget* parent, const QString& name, SettleDocument kind, const QString& caption,
                 const QString& table, const QString& detailSql);

    OrderSettlement Settlement() const { return OrderSettlement(m_kind, objectName()); }
    QGridLayout* headLayout() const;
    // The header row the document adds its own controls to.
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
    // Finds a stored document through Picker and shows it.
    void FindWith(TfrmRootSelectOrder& Picker);

private:
    SettleDocument m_kind;
    int m_row = 2;
    void buildHeader(bool delivery);
    void mainAfterOpen();
};
