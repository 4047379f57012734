#pragma once
// The warehouse transfer: goods leave the out-warehouse and come into the
// in-warehouse; cost prices stay. Its amounts are results of the lines.
#include "core/documents/RootSelectOrder.h"
#include "core/documents/RootStockOrder.h"

class TfrmCKMove : public TfrmRootStockOrder {
    Q_OBJECT
public:
    explicit TfrmCKMove(QWidget* parent = nullptr);

    QLineEdit* suidbOutStoreName;
    QLineEdit* suidbInStoreName;
    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;

    // In place of the engine's arithmetic: quantity and unit quantity follow
    // each other by the unit rate, and both amounts follow the line.
    void AmountFieldChange(Field& field) override;
    // The stock posting of one side: the lines into (0) or out of (1) the
    // warehouse the master's StoreField names.
    void PostStoreSide(DataSet& Lines, int InOutFlag, const QString& StoreField, bool UpdateCost);
};

class TfrmSelectCKMove : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKMove(QWidget* parent = nullptr);
};
