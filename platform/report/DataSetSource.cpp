#include "platform/report/DataSetSource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DisplayFormat.h"

namespace report {

QStringList DataSetSource::fieldNames() const { return ds_.fieldNames(); }
int DataSetSource::rowCount() const { return ds_.recordCount(); }
QVariant DataSetSource::value(int row, int field) const
{
    // A masked field (a cost the operator may not see) prints its mask.
    const Field& f = ds_.field(field);
    return f.masked() ? QVariant(f.maskText()) : ds_.valueAt(row, field);
}
int DataSetSource::currentRow() const { return std::max(ds_.recNo(), 0); }
int DataSetSource::fieldIndex(const QString& name) const { return ds_.fieldIndex(name); }
QString DataSetSource::displayFormat(int field) const { return GridNumberFormat(ds_.field(field)); }

} // namespace report
