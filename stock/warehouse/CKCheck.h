#pragma once
// Stocktaking on one sheet: each line holds a goods, its book quantity in the
// counted warehouse, the count and the difference; the audit posts the
// differences so that the stock equals the count, for the goods on the
// sheet (partial count) or for every goods of the warehouse (full count).
#include "core/windows/RootFamily.h"
#include "core/documents/RootSelectOrder.h"
#include "core/documents/RootStockOrder.h"
#include <QStringList>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// A modal choice between two ways, item 0 preselected; intResult is the
// chosen index after "确定", -1 after "取消" or closing.
class TfrmStocktakeChoice : public TfrmRootDialog {
    Q_OBJECT
public:
    QGroupBox* rgrpCheckOptions;
    QRadioButton* rbOption0;
    QRadioButton* rbOption1;
    QPushButton* bOK;
    QPushButton* bCancel;
    int intResult = -1;

protected:
    TfrmStocktakeChoice(QWidget* parent, const QString& name, const QString& caption, const QString& label,
                        const QString& group, const QString& item0, const QString& item1);
    void FormShow() override;
};

// Partial or full count, asked by the audit.
class TfrmCheckMethod : public TfrmStocktakeChoice {
    Q_OBJECT
public:
    explicit TfrmCheckMethod(QWidget* parent = nullptr);
};

// What to do with a goods counted twice: accumulate (0) or overwrite (1).
class TfrmCKCheckOptions : public TfrmStocktakeChoice {
    Q_OBJECT
public:
    explicit TfrmCKCheckOptions(QWidget* parent = nullptr);
};

// The columns of a stocktake line.
namespace stocktake {
inline const QString kReal = QStringLiteral("RealQuantity");   // counted
inline const QString kBook = QStringLiteral("AccountQuantity"); // book quantity
inline const QString kDiff = QStringLiteral("Quantity");        // counted - book, what the audit posts
inline const QString kCost = QStringLiteral("CKPrice");
inline const QString kValue = QStringLiteral("CKAmount");
} // namespace stocktake

// What the stocktake documents share: no red reversal (its menu item
// hidden), and for the two stocktakes that post the begin and end times of
// the count.
class TfrmStocktakeOrder : public TfrmRootStockOrder {
    Q_OBJECT
public:
    QLineEdit* suidbBeginTime = nullptr;
    QLineEdit* suidbEndTime = nullptr;

    // EndTime := the server's time as text, or null; in the caller's transaction.
    void SetEndTime(const QString& OrderNo, bool SetIt);

protected:
    TfrmStocktakeOrder(QWidget* parent, const QString& name);
    // The two read-only time edits in the header's next row.
    void AddTimes();
    // The lines just opened: the count drives a line, the result columns
    // named lose their handlers, the cost columns follow the cost-view right.
    void StocktakeLinesOpened(const QStringList& results);
    // The current line's difference from its count and book quantity, and
    // the difference's value at the line's cost.
    void SetDifference();
    void SetsuiToolar(int intType) override;
};

class TfrmCKCheck : public TfrmStocktakeOrder {
    Q_OBJECT
public:
    explicit TfrmCKCheck(QWidget* parent = nullptr);

    QLineEdit* suidbStoreName;
    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;

    // Difference and its value from the count; the counted unit quantity.
    void AmountFieldChange(Field& field) override;
    // The book quantity of a goods just put on a line; counted 0.
    void AfterFillGoods() override;
    // The audit's question, partial (0) or full count (1), asked in the
    // method dialog; -1 when it is cancelled.
    int stocktakeMethod(const QString& OrderNo) override;

private:
    void dtsDetailAfterOpen();
    void dtsDetailAfterPost();
    bool m_inDuplicate = false;
};

class TfrmSelectCKCheck : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKCheck(QWidget* parent = nullptr);
};
