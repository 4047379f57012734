#pragma once
// The record dialog the supplier and client editors share: code and name,
// category and salesman chosen in their pickers, contacts, price level,
// settlement type, and the opening balance that moves the current one.
#include "core/windows/RootFamily.h"
#include "records/masterdata/SupplierClientRules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RecordGrid;

// The captions that differ between the two.
struct PartnerCaptions {
    const char *code, *codeEn, *name, *nameEn, *type, *typeEn;
    const char *price, *priceEn;     // the price-level items, numbered 1 to 4
    const char *opening, *openingEn; // PreAmount
    const char *balance, *balanceEn; // the current balance
};

class TfrmPartnerEdit : public TfrmRootSet {
    Q_OBJECT
public:
    TfrmPartnerEdit(QWidget* owner, const QString& name, const PartnerColumns& Columns, const PartnerCaptions& Captions);

    const PartnerColumns& P;
    RecordGrid* grid;
    QLineEdit *suiedtCode, *suiedtName;
    QLineEdit* suiedtType;     // the category's name
    QLineEdit* suiedtEmployee; // the salesman's name
    QPushButton *suibtType, *suibtEmployee;
    QComboBox* suicmbPriceLevel;
    QComboBox* suicmbAccounType;
    QLineEdit* suiedtPreAmount;
    QLineEdit* suiedtBalance; // shown only: documents and the opening balance move it
    QCheckBox* suichkStopFlag;

    void IniForm() override;
    void suibtSaveClick() override;
    // In one transaction: the opening balance rule, then the record.
    void SaveData() override;
    // The category tree as a picker.
    void suibtTypeClick();
    // The employee picker, limited to salesmen.
    void suibtEmployeeClick();

protected:
    // Inside the save's transaction, before and after the record is written.
    virtual void beforeWrite(bool Adding);
    virtual void afterWrite(bool Adding);
};
