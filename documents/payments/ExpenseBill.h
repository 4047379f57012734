/*
 * Declares the expense bill window, whose widgets are public fields that the constructor creates
 * and binds. The side is kept by reference, and m_showing guards the type box against writing back
 * while a stored type is shown.
 */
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
    // Enabled together with btSelectRePay only when the opened bill settles at once.
    QLineEdit* suidbRePayType; // the settlement account's name
    QToolButton* btSelectRePay;

    // Overridden to do nothing, so the base binds no amount events for this bill.
    void BindAmountEvents() override {}
    void bAddExecute() override;
    void bQueryExecute() override;
    void SetsuiToolar(int intType) override;

    const PaySide& side() const { return m_side; }

protected:
    QWidget* ControlOf(const QString& Field) override;

private:
    // A reference to the PaySide given to the constructor; it is never copied.
    const PaySide& m_side;
    // True only while showExpenseType sets the combo, so that the change handler ignores that
    // change.
    bool m_showing = false;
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
