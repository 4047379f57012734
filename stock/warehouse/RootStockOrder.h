#pragma once
// The shape every stock, production and cash document shares: it declares
// its tables, keys, footer, header lookups, checks and postings as data, and
// the frame's save, audit, un-audit and reversal run them.
#include "core/documents/RootOrderBill.h"
#include <QList>
#include <optional>

class QLineEdit;

class TfrmRootStockOrder : public TfrmRootOrderBill {
    Q_OBJECT
public:
    TfrmRootStockOrder(QWidget* parent, const QString& name);

    QLineEdit* suidbMemo = nullptr;

    // Finds a stored document through the document's picker.
    void bQueryExecute() override;

protected:
    // ---- what a document declares when it is created -----------------------
    struct Bindings {
        const char* captionZh;
        const char* captionEn;
        QString masterTable, detailTable; // the master table is also the numbering key
        QString masterSql, detailSql;     // stored-SQL keys of the document
        QString picker;                   // window key of its picker
        QStringList footer;               // the "合计" column, then the summed ones
        QStringList sumItems;             // line columns summed into the master's column of the same name
    };
    void Declare(const Bindings& b);

    // A header lookup edit with its button (tag 3 warehouse, 5 department,
    // 6 salesman), bound to the tag's name column; and the memo edit.
    QLineEdit* AddHeaderLookup(int tag, const char* editName, const char* buttonName, const QString& caption);
    void AddMemo();

    // A master column that must not be empty, checked in order after the
    // date: its message and the control the operator is taken to.
    struct HeaderCheck {
        QString field;
        QString message;
        QWidget* focus;
    };
    QList<HeaderCheck> headerChecks;

    // The line column whose empty value marks a blank line; the lines the
    // postings see.
    QString blankLineField = QStringLiteral("GoodsNo");
    QString postingFilter = QStringLiteral("GoodsCode<>Null And GoodsNo<>Null");

    // The stock postings of audit, un-audit and reversal through UpdateStock;
    // unset: the operation moves no stock (or the document overrides it).
    struct StockMove {
        int inOutFlag; // 0 in, 1 out
        bool updateCost;
    };
    std::optional<StockMove> checkMove, unCheckMove, redMove;

    // Columns negated in the red copy.
    QStringList redMasterNegated, redDetailNegated;

    // The English build's wording of this document's audit refusals and red
    // memo prefix; empty: the frame's.
    QString emptyBillEn, alreadyAuditedEn, redMemoEn;
    // The English build's refusal of a note without lines, as each note
    // words it (the trailing blanks differ).
    QString noLinesEn = QStringLiteral("Bill list can not be empty! ");

    // The document's own rules after the lines check (message shown and focus
    // set there).
    virtual void ValidateRules(DataSet& Main, DataSet& Detail, QString& ErrMsg);
    // Refuses with message, shown as an error, focus on control (may be null).
    void Refuse(QString& ErrMsg, const QString& message, QWidget* focus);
    // The line and column the cursor goes to once the refused save has
    // padded the lines again.
    void FocusCell(int row, const QString& field);

    void SaveOrder(QString& ErrMsg) override;

    void ValidateOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg) override;
    QString LineKeyField() const override;
    void SetOrderTotals() override;
    QString PostingLineFilter() const override;
    void PostCheck(const QString& OrderNo, const QDateTime& CheckDate) override;
    void PostUnCheck(const QString& OrderNo) override;
    void PostRed(const QString& OrderNo, const QString& RedOrderNo, DataSet& RedMain, DataSet& RedDetail) override;
    QStringList RedMasterAmountFields() const override;
    QStringList RedDetailAmountFields() const override;
    QString EmptyBillText() const override;
    QString AlreadyAuditedText() const override;
    QString RedMemo(const QString& OrderNo) const override;

private:
    QString m_picker;
    QStringList m_sumItems;
    int m_headerRow = 2;
    int m_headerCol = 0;
    int m_focusRow = -1;
    QString m_focusField;
};
