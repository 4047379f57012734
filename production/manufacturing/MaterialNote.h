#pragma once
// The material issue note (TfrmSCTakeMaterial) and the material return note
// (TfrmReturnMaterial): one window, parametrised by its texts and postings.
// The department's audited manufacturing orders fill the lines ("选生产单"):
// for an issue what is left to issue, for a return what was issued.
#include "core/documents/RootSelectOrder.h"
#include "core/documents/RootStockOrder.h"
#include "production/manufacturing/ManufacturingPostings.h"

class TfrmMaterialNote : public TfrmRootStockOrder {
    Q_OBJECT
public:
    // The texts that differ between the two notes.
    struct Texts {
        const char *captionZh, *captionEn;
        const char* picker;
        const char* chooseEn; // the order button in the English build
    };
    TfrmMaterialNote(QWidget* parent, const QString& name, MaterialKind kind, const Texts& texts);

    QLineEdit* suidbStoreName;
    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;

    // "选生产单": an audited, not completed order of the note's department,
    // its lines appended (once per order).
    void btBBClick();
    // Appends the order lines of Rows (OrderNo, SerialNo, GoodsNo, Quantity
    // and the goods' names) that have a quantity above 0.
    void FillFromManuOrder(DataSet& Rows);

private:
    MaterialKind m_kind;
};

class TfrmSCTakeMaterial : public TfrmMaterialNote {
    Q_OBJECT
public:
    explicit TfrmSCTakeMaterial(QWidget* parent = nullptr);
};

class TfrmReturnMaterial : public TfrmMaterialNote {
    Q_OBJECT
public:
    explicit TfrmReturnMaterial(QWidget* parent = nullptr);
};

class TfrmSelectSCTakeMaterial : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectSCTakeMaterial(QWidget* parent = nullptr);
};

class TfrmSelectReturnMaterial : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectReturnMaterial(QWidget* parent = nullptr);
};
