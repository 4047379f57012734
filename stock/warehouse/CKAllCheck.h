#pragma once
// Stocktaking of a whole warehouse by several counters: the whole check
// takes every goods the warehouse holds with its book quantity, count
// sheets naming it are entered and audited one by one, and the check's
// summary adds up the audited sheets into its counts before its audit posts
// the differences.
#include "core/windows/RootFamily.h"
#include "core/documents/RootSelectOrder.h"
#include "stock/warehouse/CKCheck.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The goods possibly missed and possibly counted in excess; blnOK after "确 定".
class TfrmAllCheckMsg : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmAllCheckMsg(QWidget* parent = nullptr);
    QLabel* lblStoreName;
    QPlainTextEdit* suiMemo1;
    QPlainTextEdit* suiMemo2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* bOK;
    QPushButton* bCancel;
    bool blnOK = false;

protected:
    void FormShow() override;
};

class TfrmCKAllCheck : public TfrmStocktakeOrder {
    Q_OBJECT
public:
    explicit TfrmCKAllCheck(QWidget* parent = nullptr);

    QLineEdit* suidbStoreName;
    QGroupBox* grpFunction;
    QPushButton* suibtCreateGoods = nullptr;
    QPushButton* suibtDistrCheck = nullptr;

    // Difference and its value from the count (the engine's arithmetic does not run).
    void AmountFieldChange(Field& field) override;
    // "开始盘点": every stock row of the warehouse becomes a line.
    void suibtCreateGoodsClick();
    // "盘点数据汇总".
    void suibtDistrCheckClick();
    // The summary of the audited count sheets into the lines; Mode 1 from
    // the button, 2 from the audit (the dialog's request to confirm shows).
    // False when refused or not confirmed.
    bool SumCountSheets(const QString& OrderNo, int Mode);
    // One entry of the missed or extra list: the line's place and goods name.
    static QString ListEntry(int RecordNo, const QString& GoodsName);

protected:
    void CheckOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg) override;
    // The lines show their goods' columns, which the audit and its un-audit never change.
    bool PostingsLeaveLinesJoins() const override { return true; }
    void SetsuiToolar(int intType) override;
    void SaveOrder(QString& ErrMsg) override;

private:
    // The warehouse of the last fill, how many lines it gave and their
    // stamp (none once a document is opened).
    struct Filled {
        QString store;
        int lines = 0;
        QString stamp;
    } m_filled;
    // What the summary and the audit meet first (P_CKWholeCheckGaps), read
    // in one call.
    struct CountState {
        bool audited = false, counted = false, waiting = false, gaps = false;
    };
    static CountState countState(const QString& OrderNo);
    bool sumCountSheets(const QString& OrderNo, int Mode, const CountState& State);
    void dtsMainAfterOpen();
    void dtsDetailAfterOpen();
    // The lines from the warehouse's stock rows, in their order; their stamp.
    QString fillLines(const QString& store);
};

class TfrmCKInputCheck : public TfrmStocktakeOrder {
    Q_OBJECT
public:
    explicit TfrmCKInputCheck(QWidget* parent = nullptr);

    QComboBox* suidbCheckOrderNo;
    QLineEdit* suidbStoreName;
    DataSet* dtsCheckOrderNo;

    // The chosen whole check's number and warehouse into the header.
    void WholeOrderNoChange();

protected:
    void FormShow() override;
    void SetsuiToolar(int intType) override;

private:
    void dtsMainAfterOpen();
    void loadOpenChecks();
};

class TfrmSelectCKAllCheck : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKAllCheck(QWidget* parent = nullptr);
};

class TfrmSelectInputCheck : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectInputCheck(QWidget* parent = nullptr);
};
