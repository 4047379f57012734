#pragma once
#include "platform/report/ReportDataSource.h"

class DataSet;

namespace report {

// A window's client dataset as report data: the rows of its current view
// (filter and sort applied); fields outside its data band show the current row.
class DataSetSource : public ReportDataSource {
public:
    explicit DataSetSource(const DataSet& ds) : ds_(ds) {}
    QStringList fieldNames() const override;
    int rowCount() const override;
    QVariant value(int row, int field) const override;
    int currentRow() const override;
    int fieldIndex(const QString& name) const override;
    QString displayFormat(int field) const override;

private:
    const DataSet& ds_;
};

} // namespace report
