#pragma once
// The finished-goods receipt (TfrmSCInStoreOrder): one completed
// manufacturing order's product into a warehouse, in the header with its
// quantity; its lines are the materials consumed, filled from the order's
// lines (issued less consumed) and scaled with the received quantity. The
// unit cost is the lines' cost over the quantity. The stored key is the
// bare OrderNo, which the receipt's own columns alone carry, so the
// frame's opening by key and its reopening by "a." + key both find it.
#include "core/documents/RootSelectOrder.h"
#include "core/documents/RootStockOrder.h"

class TfrmSCInStoreOrder : public TfrmRootStockOrder {
    Q_OBJECT
public:
    explicit TfrmSCInStoreOrder(QWidget* parent = nullptr);

    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;
    QLineEdit* suidbStoreName;
    QLineEdit* suidbGoodsName;
    QLineEdit* suidbModel;
    QLineEdit* suidbBaseUnit;
    QLineEdit* suidbManuOrderNo;
    QLineEdit* suidbQuantity;
    QLineEdit* suidbManuQuantity;

    // "选生产单": a completed, audited order of the department; the header
    // takes its product and the quantity not yet received, the lines its
    // materials issued and not yet consumed.
    void btBBClick();
    void FillFromManuOrder(DataSet& Rows, const QString& OrderNo);
    // The lines follow a new received quantity in proportion; 0 is refused.
    void ScaleMaterialLines(Field& field);

    void SetsuiToolar(int intType) override;

private:
    void mainOpened();
    // The received quantity the lines were last scaled to; 0 before any.
    double dblMasterOldQty = 0;
};

class TfrmSelectSCInstore : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectSCInstore(QWidget* parent = nullptr);
};
