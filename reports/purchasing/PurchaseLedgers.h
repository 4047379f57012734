#pragma once
// The payables ledger pair and the purchase price analysis under their own
// class names, on the shared ledger logic.
#include "core/reports/PartnerLedger.h"

class TfrmQryPayTotal : public TfrmQryPartnerLedger {
    Q_OBJECT
public:
    using TfrmQryPartnerLedger::TfrmQryPartnerLedger;
};

class TfrmQryPayDetail : public TfrmQryPartnerLedgerDetail {
    Q_OBJECT
public:
    using TfrmQryPartnerLedgerDetail::TfrmQryPartnerLedgerDetail;
};

class TfrmQryCKJHCheckAlas : public TfrmQryPriceAnalysis {
    Q_OBJECT
public:
    using TfrmQryPriceAnalysis::TfrmQryPriceAnalysis;
};
