/*
 * Gives the base class its default field lookup and blank display format, and adapts an item model
 * as a data source. The constructor first loads every pending row. When the caller names no
 * fields, it takes the column header titles as field names.
 */
#include "platform/report/ReportDataSource.h"
#include <QAbstractItemModel>

namespace report {

// Searches fieldNames() in order without regard to case, so with duplicate names the first wins:
// fields {"Id", "ID"} and name "id" give 0.
int ReportDataSource::fieldIndex(const QString& name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ReportDataSource::displayFormat(int) const { return {}; }

ModelDataSource::ModelDataSource(const QAbstractItemModel* model, QStringList fields)
    : model_(model), fields_(std::move(fields))
{
    // Query models fetch in chunks: the report needs every row.
    auto* m = const_cast<QAbstractItemModel*>(model_);
    while (m->canFetchMore({}))
        m->fetchMore({});
    if (fields_.isEmpty())
        for (int c = 0; c < model_->columnCount(); ++c)
            fields_ << model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
}

QStringList ModelDataSource::fieldNames() const { return fields_; }
int ModelDataSource::rowCount() const { return model_->rowCount(); }
QVariant ModelDataSource::value(int row, int field) const
{
    return model_->data(model_->index(row, field), Qt::EditRole);
}

} // namespace report
