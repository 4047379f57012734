#pragma once
#include "core/reports/RootQryChart.h"

// A client analysis: the clients counted per category as a bar and a pie
// chart; no filter, no period.
class TfrmQryClientChart : public TfrmRootQryChart {
    Q_OBJECT
public:
    TfrmQryClientChart(QWidget* parent, const QueryWindowDef& def, const char* label);
};
