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
    // Its kind's declaration (tables, stored SQL, postings: DocumentAudit.h)
    // and what only the window shows.
    struct Bindings {
        const char* captionZh;
        const char* captionEn;
        QString picker;       // window key of its picker
        QStringList footer;   // the "合计" column, then the summed ones; none: no footer
        QStringList sumItems; // line columns summed into the master's column of the same name
    };
    void Declare(const DocumentDeclaration& document, const Bindings& b);

    // A header lookup edit with its button (tag 3 warehouse, 5 department,
    // 6 salesman), bound to the tag's name column; and the memo edit, on a
    // row of its own. The header's further controls go through Header():
    // three labelled controls to a row, each row below the last.
    QLineEdit* AddHeaderLookup(int tag, const char* editName, const char* buttonName, const QString& caption);
    // A header edit bound to a master column, labelled.
    QLineEdit* AddHeaderEdit(const char* editName, const QString& field, const QString& caption);
    // A header box that only shows a master column worked out from the
    // lines, as a grid column of it reads (an amount as money), labelled.
    QLineEdit* AddHeaderResult(const char* editName, const QString& field, const QString& caption);
    void AddMemo();
    HeaderRows& Header() { return *m_header; }

    // A master column that must not be empty, checked in order after the
    // date: its message and the control the operator is taken to.
    struct HeaderCheck {
        QString field;
        QString message;
        QWidget* focus;
        QStringList values = {}; // when given, the only values taken
    };
    QList<HeaderCheck> headerChecks;

    // The line column whose empty value marks a blank line; the lines the
    // postings see.
    QString blankLineField = QStringLiteral("GoodsNo");
    QString postingFilter = QStringLiteral("GoodsCode<>Null And GoodsNo<>Null");
    // Documents whose lines are complete by their item or accounts rather
    // than goods: the filter of the complete lines. Only those are stored
    // and posted; the others stay in the window while a save is refused.
    QString lineFilter;

    // Columns negated in the red copy.
    QStringList redMasterNegated, redDetailNegated;

    // A document without lines is refused ("单据明细不能为空！"); false where
    // the header alone is the document (a plan, a product without
    // components).
    bool linesRequired = true;
    // The lines' quantities must be above 0 (checked after the document's
    // own rules, the line made current).
    bool positiveQuantities = false;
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

    // The English build's wording of this document's audit refusals, red
    // memo prefix and empty-lines refusal; empty: the frame's.
    QString emptyBillEn, alreadyAuditedEn, redMemoEn, emptyLinesEn;

    // The document's own header rules after the header checks, before the
    // lines check; and its rules after the lines check (message shown and
    // focus set there).
    virtual void ValidateHeaderRules(DataSet& Main, QString& ErrMsg);
    virtual void ValidateRules(DataSet& Main, DataSet& Detail, QString& ErrMsg);
    // Refuses with message, shown as an error, focus on control (may be null).
    void Refuse(QString& ErrMsg, const QString& message, QWidget* focus);
    // The lines with a goods code follow a header quantity changed from
    // OldQty to NewQty in proportion; after an OldQty of 0 they stay.
    void ScaleLines(double NewQty, double OldQty);
    // The cost price and value (CKPrice, CKAmount) of ds masked or shown by
    // the operator's cost right, in the format costViewFormat says.
    void ShowCosts(DataSet& ds);

    void SaveOrder(QString& ErrMsg) override;

private:
    void dropUnstoredLines();
    void linesOpened();
    bool m_costVisible = true;
    QString m_picker;
    std::unique_ptr<HeaderRows> m_header;
};
