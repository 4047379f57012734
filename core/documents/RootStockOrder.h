#pragma once
// The shape every stock, production and cash document shares: it declares
// its tables, keys, footer, header lookups, checks and postings as data, and
// the frame's save, audit, un-audit and reversal run them.
#include "core/documents/HeaderRows.h"
#include "core/documents/RootOrderBill.h"
#include "core/documents/StockPostings.h"
#include <QList>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QToolButton;

class TfrmRootStockOrder : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmRootStockOrder(QWidget* parent, const QString& name);

    QLineEdit* suidbMemo = nullptr;

    // Finds a stored document through the document's picker.
    void bQueryExecute() override;
    // The engine's arithmetic; with cost lines then CKAmount := Quantity x CKPrice.
    void AmountFieldChange(Field& field) override;
    void initDbGrid(DBGrid* Grid, const QString& DataNo) override;

protected:
    // ---- what a document declares when it is created -----------------------
    // Its kind's declaration (tables, stored SQL, postings: DocumentKinds.h)
    // and what only the window shows.
    struct Bindings {
        const char* captionZh;
        const char* captionEn;
        QString picker;       // window key of its picker
        QStringList footer;   // the "合计" column, then the summed ones; none: no footer
    };
    void Declare(const DocumentDeclaration& document, const Bindings& b);

    // A header lookup edit with its button (tag 3 warehouse, 5 department,
    // 6 salesman), bound to the tag's name column; and the memo edit, on a
    // row of its own. The header's further controls go through Header():
    // three labelled controls to a row, each row below the last.
    QLineEdit* AddHeaderLookup(int tag, const char* editName, const char* buttonName, const QString& caption);
    // A header edit bound to a master column, labelled; what is typed reaches
    // the column when the clerk ends the entry (Enter, or leaving the box),
    // as a product's name or a quantity the lines follow must.
    QLineEdit* AddHeaderEdit(const char* editName, const QString& field, const QString& caption);
    // A header box that only shows a master column worked out from the
    // lines, as a grid column of it reads (an amount as money), labelled.
    QLineEdit* AddHeaderResult(const char* editName, const QString& field, const QString& caption);
    void AddMemo();
    HeaderRows& Header() { return *m_header; }
    // The document's product: its name (GoodsName, written when left) with
    // the "......." button beside it that looks it up again; labelled.
    struct ProductBox {
        QLineEdit* edit;
        QToolButton* button;
    };
    ProductBox AddProductBox(const QString& caption);
    // The product a text typed into the product box names: the one goods
    // that can be assembled (CombineFlag 1) of that name, else of that code,
    // else the one chosen in the goods picker opened with the text; false
    // when none is chosen (Goods then empty).
    static bool LookupProduct(const QString& Typed, DataSet& Goods);

    // The lines carry a cost price and value (CKPrice, CKAmount): a changed
    // cost price reworks the line, and both are masked for an operator
    // without the cost right.
    bool costLines = false;
    // To an operator with the right the costs show as the cost view shows
    // them (up to three decimals), as on the warehouse's own notes; false:
    // as the price and the amount they are, as in every other column.
    bool costViewFormat = true;
    // Line columns that are results, never inputs: their change handlers stay
    // off while the lines are open.
    QStringList resultColumns;

    // The lines with a goods code follow a header quantity changed from
    // OldQty to NewQty in proportion; after an OldQty of 0 they stay.
    void ScaleLines(double NewQty, double OldQty);
    // The cost price and value (CKPrice, CKAmount) of ds masked or shown by
    // the operator's cost right, in the format costViewFormat says.
    void ShowCosts(DataSet& ds);


private:
    void linesOpened();
    bool m_costVisible = true;
    QString m_picker;
    std::unique_ptr<HeaderRows> m_header;
};
