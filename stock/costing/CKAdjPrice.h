#pragma once
// The cost adjustment note: its audit sets the new cost prices typed on its
// lines, its un-audit puts back the old ones the lines recorded. It moves no
// stock, has no warehouse and no red reversal.
#include "core/documents/RootSelectOrder.h"
#include "core/documents/RootStockOrder.h"

class TfrmCKAdjPrice : public TfrmRootStockOrder {
    Q_OBJECT
public:
    explicit TfrmCKAdjPrice(QWidget* parent = nullptr);

    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;

    // The line's own arithmetic: a typed difference (Price) or new cost
    // (CkNPrice) sets the other, and Amount := Price x Quantity.
    void AmountFieldChange(Field& field) override;
    void initDbGrid(DBGrid* Grid, const QString& DataNo) override;

protected:
    // The old cost, the new one equal to it, the stock over every warehouse.
    void AfterFillGoods() override;

private:
    void linesOpened();
    bool m_costVisible = true;
};

class TfrmSelectCKAdjPrice : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKAdjPrice(QWidget* parent = nullptr);
};
