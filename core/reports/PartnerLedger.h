#pragma once
// The ledgers on one code: the running balance and the total and detail
// windows of the payables, receivables and cash-and-bank ledgers, the
// arrears lists and the price analyses. The areas register the rows; the
// logic lives here.
#include "core/reports/RootReport.h"
#include <vector>

class DataSet;

// What a ledger pair names: the group of its rows, its parameters and
// edits, the columns of its running balance and the documents of its
// movements. The partner ledgers and the cash-and-bank ledger are shapes.
struct LedgerShape {
    const char* groupColumn;  // groups the rows of one partner or account
    const char* codeColumn;   // the parameters, and the total's columns
    const char* nameColumn;
    const char* codeEdit;     // the panel's edits of them
    const char* nameEdit;
    const char* beginEdit;    // the begin-date edit (the end date's is dtEndDate)
    bool trimmed;             // the parameters go trimmed
    const char* endColumn;    // the balance after the row
    std::vector<const char*> raise, lower;
    const char* detailForm;   // the total's drill target
    const char* numberColumn; // the document of a detail row
    bool keepOrder;           // the detail keeps the statement's order
};

// The running balance over Rows in their order, in exact decimals: the
// first row of each group keeps its end balance; after it, an opening row
// (movement kind BEGIN) takes its own end balance as the balance, any
// other row gets end := balance + raise - lower. The rows change in memory
// only.
void RunLedgerBalance(DataSet& Rows, const LedgerShape& Shape);

// The names one side of the partner ledger uses.
struct LedgerSide {
    bool sales;
    const char* partnerNo;   // groups a partner's rows
    const char* codeColumn;  // SupplierCode / ClientCode
    const char* nameColumn;  // SupplierName / ClientName
    const char* codeEdit;    // the panel's partner edits
    const char* nameEdit;
    const char* paid;        // FKAmount / SKAmount
    const char* advance;     // YFAmount / YSAmount
    const char* detailForm;  // the total's drill target

    static const LedgerSide& Supplier();
    static const LedgerSide& Client();
    // The ledger pair of this side: EnAmount := balance + HKAmount +
    // FYAmount - (paid + advance + AdjustAmount).
    const LedgerShape& shape() const;
};

// RunLedgerBalance on a partner ledger's detail.
void RunPartnerBalance(DataSet& Rows, const LedgerSide& Side);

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
// per group; drills into the detail with its dates and the row's code and
// name.
class TfrmQryLedger : public TfrmQryDatedParameters {
    Q_OBJECT
public:
    TfrmQryLedger(QWidget* parent, const QueryWindowDef& def, const LedgerShape& shape, QString dateMessageEn = {});
    void ShowDetail(int ViewType) override;
    const LedgerShape& shape() const { return m_shape; }

protected:
    void moreParameters(QVariantMap& Params) override;
    const LedgerShape& m_shape;
};

// The ledger detail: the running balance after every query; drills into
// the document of a row by its document kind (OrderKind).
class TfrmQryLedgerDetail : public TfrmQryLedger {
    Q_OBJECT
public:
    TfrmQryLedgerDetail(QWidget* parent, const QueryWindowDef& def, const LedgerShape& shape);
    void ShowDetail(int ViewType) override;

protected:
    void afterQuery() override;
};

// The partner ledgers: the shapes of a side.
class TfrmQryPartnerLedger : public TfrmQryLedger {
    Q_OBJECT
public:
    TfrmQryPartnerLedger(QWidget* parent, const QueryWindowDef& def, const LedgerSide& side,
                         QString dateMessageEn = {});
};

class TfrmQryPartnerLedgerDetail : public TfrmQryLedgerDetail {
    Q_OBJECT
public:
    TfrmQryPartnerLedgerDetail(QWidget* parent, const QueryWindowDef& def, const LedgerSide& side);
};

// The price analysis: dates and the goods edits as parameters.
class TfrmQryPriceAnalysis : public TfrmQryDatedParameters {
    Q_OBJECT
public:
    TfrmQryPriceAnalysis(QWidget* parent, const QueryWindowDef& def, QString dateMessageEn = {});

protected:
    void moreParameters(QVariantMap& Params) override;
};
