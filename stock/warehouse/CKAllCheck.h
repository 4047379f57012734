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
    // the button, 2 before an audit (the dialog's request to confirm shows).
    // False when refused or not confirmed.
    bool SumCountSheets(const QString& OrderNo, int Mode);
    // One entry of the missed or extra list: the line's place and goods name.
    static QString ListEntry(int RecordNo, const QString& GoodsName);
    // The audit's question on goods its count sheets may have missed or
    // counted in excess, asked in the check dialog: whether the count stands.
    bool countStands(const QString& OrderNo, const CountGaps& Gaps) override;

protected:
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
    // The check dialog on the missed and extra lists of the warehouse's
    // count; Audit: it asks to confirm them. Whether "确 定" closed it.
    bool confirmGaps(const QString& Store, const QString& Missed, const QString& Extra, bool Audit);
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
    QWidget* ControlOf(const QString& Field) override;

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
