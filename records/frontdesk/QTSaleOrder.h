/*
 * Declares the read-only till sale view, its picker and the cashiers' shift-log window; the
 * constructors create the public widget pointers.
 */
#pragma once
// The till's sales as the back office sees them: one sale read-only, its
// picker, and the cashiers' shift log.
#include "core/documents/RootOrder.h"
#include "core/documents/RootSelectOrder.h"

class DateBox;
class QCheckBox;
class QPushButton;

class TfrmQTSaleOrder : public TfrmRootOrder {
    Q_OBJECT
public:
    explicit TfrmQTSaleOrder(QWidget* parent = nullptr);

    QLineEdit *suidbShopName, *suidbStoreName, *suidbAmount, *suidbRealAmount, *suidbCashierName,
        *suidbEmployeeName, *suidbCardCode, *suidbAdjustAmount, *suidbMemo;
    QCheckBox* suiDBTotalFlag;

    void bQueryExecute() override;
    void SetsuiToolar(int intType) override;
};

class TfrmSelectQTSaleORder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectQTSaleORder(QWidget* parent = nullptr);
};

class TfrmQTOnOverLog : public TfrmRootSui {
    Q_OBJECT
public:
    explicit TfrmQTOnOverLog(QWidget* parent = nullptr);

    // Blank at start; a pair filters the on-duty or the hand-over time only when both of its boxes
    // are set.
    DateBox *dtOnBeginDate, *dtOnEndDate, *dtOverBeginDate, *dtOverEndDate;
    QLineEdit *suiEdtShop, *edtCashier;
    QPushButton* suiButton1;
    DataSet* dtsSystemLog;
    DBGrid* gdSystemLog;
    // The log query without WHERE or ORDER BY, set in IniForm; the search appends its filter to
    // it.
    QString strSQL;

    void IniForm() override;
    void suiButton1Click();
};
