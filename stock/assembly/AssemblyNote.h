#pragma once
// The assembly note (TfrmCKCombine) and the dismantling note (TfrmCKDepart):
// one window, parametrised by its texts and postings. The product and its
// quantity stand in the header, its components in the lines, filled from
// the product's bill of materials and scaled with the product quantity.
#include "core/documents/RootSelectOrder.h"
#include "core/documents/RootStockOrder.h"
#include "stock/assembly/AssemblyPostings.h"

class QToolButton;

class TfrmAssemblyNote : public TfrmRootStockOrder {
    Q_OBJECT
public:
    // The texts that differ between the two notes.
    struct Texts {
        const char *captionZh, *captionEn;
        const char* picker;
        const char *noStoreZh, *noStoreEn; // choosing a product before the warehouse
    };
    TfrmAssemblyNote(QWidget* parent, const QString& name, AssemblyKind kind, const Texts& texts);

    QLineEdit* suidbStoreName;
    QLineEdit* suidbDepartmentName;
    QLineEdit* suidbEmployeeName;
    QLineEdit* suidbGoodsName;
    QToolButton* suitbGoodsName;
    QLineEdit* suidbModel;
    QLineEdit* suidbBaseUnit;
    QLineEdit* suidbQuantity;
    QLineEdit* suidbCKPrice;
    QLineEdit* suidbCKAmount;

    // The product typed into the header's GoodsName (or chosen in the goods
    // picker among combined goods), its components into the lines.
    void SelectProduct(Field& field);
    void FillComponents(DataSet& Components);
    // The lines follow a new product quantity in proportion; 0 is refused.
    void ProductQuantityChange(Field& field);
    void suitbGoodsNameClick();

    void SetsuiToolar(int intType) override;

private:
    void mainOpened();
    void linesSumChanged();

    AssemblyKind m_kind;
    Texts m_texts;
    // The product quantity the lines were last scaled for; 0 before any.
    double dblMasterOldQty = 0;
};

class TfrmCKCombine : public TfrmAssemblyNote {
    Q_OBJECT
public:
    explicit TfrmCKCombine(QWidget* parent = nullptr);
};

class TfrmCKDepart : public TfrmAssemblyNote {
    Q_OBJECT
public:
    explicit TfrmCKDepart(QWidget* parent = nullptr);
};

class TfrmSelectCKCombine : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKCombine(QWidget* parent = nullptr);
};

class TfrmSelectCKDepart : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectCKDepart(QWidget* parent = nullptr);
};
