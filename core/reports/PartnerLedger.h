#pragma once
// The payables and receivables ledgers on one code for both sides: the
// running balance, the total and detail windows, the arrears lists and the
// price analyses. The areas register the rows; the logic lives here.
#include "core/reports/RootReport.h"

class DataSet;

// The names one side of the ledger uses.
struct LedgerSide {
    bool sales;
    const char* partnerNo;   // groups a partner's rows
    const char* codeColumn;  // SupplierCode / ClientCode
    const char* nameColumn;  // SupplierName / ClientName
    const char* codeEdit;    // the panel's partner edits
    const char* nameEdit;
    const char* paid;        // FKAmount / SKAmount
    const char* advance;     // YFAmount / YSAmount
    const char* openingZh;   // the opening row's type
    const char* openingEn;
    const char* detailForm;  // the total's drill target

    static const LedgerSide& Supplier();
    static const LedgerSide& Client();
};

// The running balance over Rows in their order, in exact decimals: the
// first row of each partner keeps its EnAmount; after it, a row of the
// opening type takes its own EnAmount as the balance, any other row gets
// EnAmount := balance + HKAmount + FYAmount - (paid + advance +
// AdjustAmount). The rows change in memory only.
void RunPartnerBalance(DataSet& Rows, const LedgerSide& Side);

// The document window of a ledger movement type (either build's text,
// trimmed) on a side; empty when the type has none.
QString PartnerLedgerDocumentForm(const LedgerSide& Side, const QString& Type);

// The document window of an arrears row by its OrderKind (the table the
// row comes from); empty when unknown.
QString ArrearsDocumentForm(const QString& OrderKind);

// A window with named parameters from its two date edits: both must hold a
// date, else the date message is shown and nothing else happens.
class TfrmQryDatedParameters : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmQryDatedParameters(QWidget* parent, const QueryWindowDef& def, QString dateMessageEn);
    void suiBtQueryClick() override;

protected:
    bool queryParameters(QVariantMap& Params) override;
    // The window's own parameters besides the dates.
    virtual void moreParameters(QVariantMap& Params) = 0;
    // Work on the opened rows.
    virtual void afterQuery() {}

private:
    QString m_dateMessageEn;
};

// The ledger total: opening, the period's movements and the ending balance
// per partner; drills into the detail with its dates and the row's partner.
class TfrmQryPartnerLedger : public TfrmQryDatedParameters {
    Q_OBJECT
public:
    TfrmQryPartnerLedger(QWidget* parent, const QueryWindowDef& def, const LedgerSide& side,
                         QString dateMessageEn = {});
    void ShowDetail(int ViewType) override;
    const LedgerSide& side() const { return m_side; }

protected:
    void moreParameters(QVariantMap& Params) override;
    const LedgerSide& m_side;
};

// The ledger detail: the running balance after every query; drills into
// the document of a row by its movement type. The payables detail keeps
// the statement's order (a title click only marks).
class TfrmQryPartnerLedgerDetail : public TfrmQryPartnerLedger {
    Q_OBJECT
public:
    TfrmQryPartnerLedgerDetail(QWidget* parent, const QueryWindowDef& def, const LedgerSide& side);
    void ShowDetail(int ViewType) override;

protected:
    void afterQuery() override;
};

// The price analysis: dates and the goods edits as parameters.
class TfrmQryPriceAnalysis : public TfrmQryDatedParameters {
    Q_OBJECT
public:
    TfrmQryPriceAnalysis(QWidget* parent, const QueryWindowDef& def, QString dateMessageEn = {});

protected:
    void moreParameters(QVariantMap& Params) override;
};
