#pragma once
// Purchase and sales expense bills: one window for both, the thin
// TfrmJHExpense and TfrmXSExpense giving it their side and texts.
#include "core/documents/RootOrderBill.h"
#include "documents/payments/ExpenseRules.h"

class QCheckBox;
class QComboBox;

class TfrmExpenseBill : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmExpenseBill(QWidget* parent, const QString& name, const PaySide& side);

    QLineEdit* suidbPartnerName;
    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;
    QComboBox* suidbExpenseType;
    QLineEdit* suidbMemo;
    QCheckBox* chkCollateMoney;
    QLineEdit* suidbRePayType; // the settlement account's name
    QToolButton* btSelectRePay;

    void BindAmountEvents() override {}
    void bAddExecute() override;
    void bQueryExecute() override;
    void SetsuiToolar(int intType) override;
    void ValidateOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg) override;
    bool IsExpenseSettled(const QString& OrderNo) { return ::IsExpenseSettled(m_side, OrderNo); }

    const PaySide& side() const { return m_side; }

protected:
    QString LineKeyField() const override { return QStringLiteral("ExpenseCode"); }
    QStringList RedMasterAmountFields() const override;
    QStringList RedDetailAmountFields() const override { return {QStringLiteral("Amount")}; }
    void SetOrderTotals() override;
    void PostRed(const QString& OrderNo, const QString& RedOrderNo, DataSet& RedMain, DataSet& RedDetail) override;
    QString UnCheckRefusal(const QString& OrderNo) override;

private:
    const PaySide& m_side;
    bool m_showing = false;
    ExpenseBillFigures figures(const DataSet& Main) const;
    void dtsMainAfterOpenExpense();
    void showExpenseType();
};

class TfrmJHExpense : public TfrmExpenseBill {
    Q_OBJECT
public:
    explicit TfrmJHExpense(QWidget* parent = nullptr);
};

class TfrmXSExpense : public TfrmExpenseBill {
    Q_OBJECT
public:
    explicit TfrmXSExpense(QWidget* parent = nullptr);
};
