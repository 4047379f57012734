#pragma once
// The sales queries: rows of the query window class, and the windows with
// logic of their own (the monthly report, the slow-moving goods, the goods
// gross-profit total that drills on a double click).
#include "core/reports/RootReport.h"
#include "platform/ui/DateBox.h"


// A query with named parameters from the panel instead of "%s"; the panel's
// condition only explains it. Opens empty.
class TfrmSalesParameterReport : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmSalesParameterReport(QWidget* parent, const QueryWindowDef& def);
};

// The monthly sales report of the month the picker holds (any day of it).
class TfrmQryCKXSMonthTotal : public TfrmSalesParameterReport {
    Q_OBJECT
public:
    TfrmQryCKXSMonthTotal(QWidget* parent, const QueryWindowDef& def);
    DateBox* DBBeginDateTime;

protected:
    bool queryParameters(QVariantMap& Params) override;
};

// Slow-moving goods: sales below one threshold, stock above the other; an
// empty date or threshold drops its test, a threshold that is no number
// stops the query with a message and keeps the rows.
class TfrmQryXSZSTotal : public TfrmSalesParameterReport {
    Q_OBJECT
public:
    TfrmQryXSZSTotal(QWidget* parent, const QueryWindowDef& def);

protected:
    bool queryParameters(QVariantMap& Params) override;
};

// The notes the mobile terminal recorded: the delivery total under the
// mobile user's name; its detail shows a note whoever recorded it.
class TfrmQryMBSaleTotal : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmQryMBSaleTotal(QWidget* parent, const QueryWindowDef& def);
};

// The goods gross-profit total has no drill-down button; a double click
// still opens the goods' gross-profit lines.
class TfrmQryXSMLGoosTotal : public TfrmRootReport {
    Q_OBJECT
public:
    using TfrmRootReport::TfrmRootReport;
    void ShowDetail(int ViewType) override;
};
