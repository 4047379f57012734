#pragma once
// Supplier payments and client receipts: one window for both sides, the
// thin TfrmJHPay and TfrmXSPay giving it their side and texts.
#include "core/documents/RootOrderBill.h"
#include "documents/payments/PayRules.h"

class QComboBox;
class QPushButton;

class TfrmPayDocument : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmPayDocument(QWidget* parent, const QString& name, const PaySide& side);

    QLineEdit* suidbPartnerName; // suidbSupplierName or suidbClientName
    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;
    QLineEdit* suidbRePayName;
    QToolButton* btSelectRePay;
    QComboBox* suicmbPayType;
    QLineEdit* suidbPayAmount;
    QLineEdit* suidbMemo;
    QPushButton* spbtAutoPay;

    void BindAmountEvents() override {}
    void bAddExecute() override;
    void bEditExecute() override;
    void bQueryExecute() override;
    void SetsuiToolar(int intType) override;
    void SaveOrder(QString& ErrMsg) override;

    void suicmbPayTypeChange();
    void btBBClick();
    void spbtAutoPayClick();
    // Runs the pick dialog and appends the chosen documents as lines.
    void PickPayLines(DataSet& ReturnSet, const QString& PartnerNo);

    const PaySide& side() const { return m_side; }

protected:
    QWidget* ControlOf(const QString& Field) override;

private:
    const PaySide& m_side;
    bool m_typeChanging = false;
    int payType() const;
    void dtsMainAfterOpenPay();
};

class TfrmJHPay : public TfrmPayDocument {
    Q_OBJECT
public:
    explicit TfrmJHPay(QWidget* parent = nullptr);
};

class TfrmXSPay : public TfrmPayDocument {
    Q_OBJECT
public:
    explicit TfrmXSPay(QWidget* parent = nullptr);
    void PickReceiveLines(DataSet& ReturnSet, const QString& ClientNo) { PickPayLines(ReturnSet, ClientNo); }
};
