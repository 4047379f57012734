#pragma once
// Money moved outside trade: other expenses paid out of one settlement
// account, other income received into one, and transfers between two. The
// documents of the stock pattern whose only postings are the accounts'
// balances (FinanceKinds), with their pickers.
#include "core/documents/RootSelectOrder.h"
#include "core/documents/RootStockOrder.h"

class TfrmCWDocument : public TfrmRootStockOrder {
    Q_OBJECT
public:
    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;

    // Amounts are typed: no line arithmetic.
    void BindAmountEvents() override {}

protected:
    TfrmCWDocument(QWidget* parent, const QString& name, const DocumentDeclaration& document, const Bindings& b);
};

// Other expense and other income: items paid out of, or received into, the
// header's settlement account.
class TfrmCWItemDocument : public TfrmCWDocument {
    Q_OBJECT
public:
    QLineEdit* suidbRePayName;

protected:
    TfrmCWItemDocument(QWidget* parent, const QString& name, const DocumentDeclaration& document, const Bindings& b);
};

class TfrmCWExpense : public TfrmCWItemDocument {
    Q_OBJECT
public:
    explicit TfrmCWExpense(QWidget* parent = nullptr);
};

class TfrmCWIncome : public TfrmCWItemDocument {
    Q_OBJECT
public:
    explicit TfrmCWIncome(QWidget* parent = nullptr);
};

// Deposits and withdrawals: each line moves its amount from one account to
// another.
class TfrmCWBank : public TfrmCWDocument {
    Q_OBJECT
public:
    explicit TfrmCWBank(QWidget* parent = nullptr);
    QLineEdit* suidbAmount;
};

class TfrmSelectCWExpense : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCWExpense(QWidget* parent = nullptr);
};

class TfrmSelectCWInCome : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCWInCome(QWidget* parent = nullptr);
};

class TfrmSelectCWBank : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCWBank(QWidget* parent = nullptr);
};
