#pragma once
// The dialogs that list a partner's audited documents still open for
// settlement; the chosen ones are appended to the caller's line dataset.
#include "core/windows/RootFamily.h"
#include "documents/payments/PayRules.h"

class DataSet;
class DateBox;
class DBGrid;
class QLineEdit;
class QPushButton;

class TfrmSelectPayDetail : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSelectPayDetail(QWidget* parent = nullptr);

    QString SupplierNo;          // the partner whose documents are listed
    DataSet* dtsReturn = nullptr; // the caller's empty line dataset
    QString WhereStr() const { return strWhere; }
    void setWhereStr(const QString& w) { strWhere = w; }

    DataSet* dtsMain;
    DBGrid* dbgMain;
    DateBox *dbtBeginDate, *dbtEndDate;
    QLineEdit* edtOrderNo;
    QPushButton *btQuery, *suiButton3, *suiButton4, *suiButton5, *btSelect, *suiButton6;

    void IniForm() override;
    void btQueryClick();
    void btSelectClick();
    void dbgMainDblClick() { btSelectClick(); }
    void suiButton3Click();
    void suiButton5Click();
    void suiButton6Click();

protected:
    TfrmSelectPayDetail(QWidget* parent, const QString& name, const PaySide& side);

private:
    const PaySide& m_side;
    QString strWhere, MainSQL, strBeginDate, strEndDate;
    void openOn(const QString& sql, const QVariantList& params);
};

class TfrmSelectReciveDetail : public TfrmSelectPayDetail {
    Q_OBJECT
public:
    explicit TfrmSelectReciveDetail(QWidget* parent = nullptr);
    QString& ClientNo = SupplierNo;
};
