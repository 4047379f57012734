#pragma once
// The document window with lines: numbering of the lines and their
// arithmetic; every document with goods, payment or expense lines derives
// from it.
#include "documents/engine/LineArithmetic.h"
#include "documents/engine/LineImport.h"
#include "documents/engine/RootOrder.h"
#include <memory>

class TfrmRootOrderBill : public TfrmRootOrder {
    Q_OBJECT
public:
    TfrmRootOrderBill(QWidget* parent, const QString& name);
    ~TfrmRootOrderBill() override;

    virtual void BindAmountEvents();
    virtual void UnitChange(Field& field);
    virtual void AmountFieldChange(Field& field);
    virtual void TaxFieldChange(Field& field);
    virtual void CollateFieldChange(Field& field);

protected:
    int intSeria = 0; // the last line number handed out

    void NewOrder() override;
    void dtsDetailAfterOpen();
    void dtsDetailAfterInsert();
    // The arithmetic of the open lines (made when the lines open, for the
    // window's name at that moment).
    LineArithmetic& lineCalc();

private:
    std::unique_ptr<LineArithmetic> m_calc;

    // ---- lines from a worksheet, goods search, print order of the lines ----
public:
    void NQGoodsClick();
    void PrintMenuClick(QAction* Sender) override;

    QAction* NQGoods; // "查找商品" in the line grid's menu, while the lines have goods codes

protected:
    void SetReportVariables(report::Report& report) override;
    void frDBDataSet1Open(const report::Report& report);
    void frDBDataSet1Close();

private:
    void buildLineImport();
    bool m_printOpened = false;
};
