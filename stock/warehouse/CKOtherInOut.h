#pragma once
// Other receipts and issues: goods into or out of one warehouse for a
// business type of that direction (gifts, samples, own use); cost prices
// stay.
#include "core/documents/RootSelectOrder.h"
#include "core/documents/RootStockOrder.h"

class QComboBox;

class TfrmCKOtherInOut : public TfrmRootStockOrder {
    Q_OBJECT
public:
    explicit TfrmCKOtherInOut(QWidget* parent = nullptr);

    QLineEdit* suidbStoreName;
    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;
    QComboBox* suiCmbStoreType;   // the direction: "入库类" (0) or "出库类" (1)
    QComboBox* suidblkbInOutType; // the business type, of the chosen direction
    DataSet* dtsListType;
    QString strListSQL;

    // A direction chosen while the note is edited offers its types only.
    void suiCmbStoreTypeChange();
    void bAddExecute() override;
    void bEditExecute() override;

protected:
    void SaveOrder(QString& ErrMsg) override;
    void SetsuiToolar(int intType) override;
    QWidget* ControlOf(const QString& Field) override;

private:
    void dtsMainAfterOpen();
    // Reopens the types on the condition and shows the note's type among them.
    void listTypes(const QString& where);
};

class TfrmSelecCKOtherInOut : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelecCKOtherInOut(QWidget* parent = nullptr);
};
