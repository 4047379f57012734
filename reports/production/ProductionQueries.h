#pragma once
// The production queries: rows of the query window class; the two
// material-issue totals ask with named parameters.
#include "core/reports/PartnerLedger.h"

// Issues, returns and their net per goods between two dates: the dates and
// the goods edits as parameters.
class TfrmQrySCTakeGoodsTotal : public TfrmQryPriceAnalysis {
    Q_OBJECT
public:
    TfrmQrySCTakeGoodsTotal(QWidget* parent, const QueryWindowDef& def);
};

// The same per department: the department edits as parameters besides.
class TfrmQrySCTakeDepGoodsTotal : public TfrmQryPriceAnalysis {
    Q_OBJECT
public:
    TfrmQrySCTakeDepGoodsTotal(QWidget* parent, const QueryWindowDef& def);

protected:
    void moreParameters(QVariantMap& Params) override;
};
