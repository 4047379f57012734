#pragma once
// The demand-planning dialogs: sales-order lines to master plans
// (TfrmAutoCreatePlan), the three-page consolidation wizard
// (TfrmSCSOmrpBala), the MRP run (TfrmMRPCalculate) and the stock forecast
// of one goods (TfrmQrySCRequery). Their rules live in DemandPlanning.
#include "core/windows/RootFamily.h"
#include "production/planning/DemandPlanning.h"
#include <memory>
#include "platform/ui/DateBox.h"

class DBGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

class TfrmAutoCreatePlan : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmAutoCreatePlan(QWidget* parent = nullptr);

    DataSet* dtsOrder;
    DateBox *dtBeginDate, *dtEndDate;
    QLineEdit *suiEdtOrderNo, *suiEdtGoodsCode;
    QPushButton *suiBtQuery, *suiBtChange;
    DBGrid* dbgOrder;

    void IniForm() override;
    void suiBtQueryClick();
    void suiBtChangeClick();
};

class TfrmSCSOmrpBala : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSCSOmrpBala(QWidget* parent = nullptr);

    DataSet *dtsOrder, *dtsSuggest;
    QStackedWidget* pgcMain;
    QWidget *tsOrder, *tsSuggest, *tsConfirm;
    DBGrid *dbgOrder, *dbgSuggest;
    QCheckBox* chkIsSafe;
    QPushButton *btSelectAll, *btClearAll, *btNext1, *btCancel1;
    QPushButton *btQuery, *btPrior2, *btNext2, *btCancel2;
    QPushButton *btPrior3, *btSure, *btCancel3;

    void IniForm() override;
    // The run this window nets in; its rows are no other window's.
    demand::Consolidation& run() { return *m_run; }
    void btNext1Click();
    void btQueryClick();
    void btSureClick();

protected:
    void FormClose() override;

private:
    void setAll(bool on);
    // Page 1: the sales-order lines open for planning.
    void openLines();
    std::unique_ptr<demand::Consolidation> m_run;
    bool m_confirmed = false;
};

class TfrmMRPCalculate : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmMRPCalculate(QWidget* parent = nullptr);

    DataSet* dtsPlan;
    QLineEdit* edtMrpNo;
    QCheckBox *chkIsSafe, *chkIsLose;
    DBGrid* dbgPlan;
    QPushButton *btSelectAll, *btClearAll, *btCalculate, *btCancel;

    void IniForm() override;
    void btCalculateClick();

private:
    void setAll(bool on);
};

class TfrmQrySCRequery : public TfrmRootDialog {
    Q_OBJECT
    Q_PROPERTY(int intIsZhenghe MEMBER intIsZhenghe)
    Q_PROPERTY(bool blnClick MEMBER blnClick)
    Q_PROPERTY(QString strRunKey MEMBER strRunKey)
public:
    explicit TfrmQrySCRequery(QWidget* parent = nullptr);

    // Which planning rows: 1 the confirmed ones, 0 the trial rows of the
    // run strRunKey. blnClick: forecast as soon as shown.
    int intIsZhenghe = 1;
    bool blnClick = false;
    QString strRunKey;

    DataSet *dtsTSSTQty, *dtsDetailData;
    QLineEdit *suiEdtGoodsCode, *suiGoodsName;
    QPushButton *suiButton2, *suiBtQuery;
    QComboBox* suiComboBox1;
    QLabel *lblModel, *lblBaseUnit, *lblPlanDate, *lblBeginSTQty, *lblSafeQty;
    QCheckBox* suiChkIsSafe;
    QTabWidget* pgcMain;
    QWidget *tsForecast, *tsDetail;
    DBGrid *dbgTSSTQty, *dbgDetail;

    void IniForm() override;
    void suiComboBox1Change();
    void suiButton2Click();

private:
    void clearForecast();
};
