#pragma once
// The receivables ledger pair and the sales price analysis under their own
// class names, on the shared ledger logic.
#include "core/reports/PartnerLedger.h"

class TfrmQryRecTotal : public TfrmQryPartnerLedger {
    Q_OBJECT
public:
    using TfrmQryPartnerLedger::TfrmQryPartnerLedger;
};

class TfrmQryRecDetail : public TfrmQryPartnerLedgerDetail {
    Q_OBJECT
public:
    using TfrmQryPartnerLedgerDetail::TfrmQryPartnerLedgerDetail;
};

class TfrmQryCKXSCheckAlas : public TfrmQryPriceAnalysis {
    Q_OBJECT
public:
    using TfrmQryPriceAnalysis::TfrmQryPriceAnalysis;
};
