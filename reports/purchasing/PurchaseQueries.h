#pragma once
// The purchasing queries: rows of the query window class; the expense total
// and the mobile total have logic of their own.
#include "core/reports/RootReport.h"

// The expense total opens its detail on two columns of the row: the
// expense type and the bill.
class TfrmQryJHExpenseTotal : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmQryJHExpenseTotal(QWidget* parent, const QueryWindowDef& def);
    void ShowDetail(int ViewType) override;
};

// The notes the mobile terminal recorded: the receipt total under the
// mobile user's name; its detail shows a note whoever recorded it.
class TfrmMBQryJHTotal : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmMBQryJHTotal(QWidget* parent, const QueryWindowDef& def);
};
