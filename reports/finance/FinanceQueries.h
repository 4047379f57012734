#pragma once
// The finance queries: other expenses and other income as detail and total
// pairs, expenses and income by item across every expense document, and
// the cash-and-bank ledger pair; rows of the query window class, the ledger
// on the shared ledger logic.
#include "core/reports/PartnerLedger.h"

// The cash-and-bank ledger: per settlement account its opening, the
// period's receipts and payments and its ending balance.
class TfrmQryAccountTotal : public TfrmQryLedger {
    Q_OBJECT
public:
    TfrmQryAccountTotal(QWidget* parent, const QueryWindowDef& def);
};

// Every movement of an account with the balance after it; a row opens its
// document by its document kind.
class TfrmQryAccountDetail : public TfrmQryLedgerDetail {
    Q_OBJECT
public:
    TfrmQryAccountDetail(QWidget* parent, const QueryWindowDef& def);

protected:
    void afterQuery() override;
};

// The ledger's shape: rows grouped by AccSubjectNo, EndAmount := balance +
// NowInAmount - NowOutAmount.
const LedgerShape& AccountLedgerShape();
