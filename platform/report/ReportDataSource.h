#pragma once
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

namespace report {

// What the engine needs of a window's data: named fields and rows. Field
// names are matched without regard to case.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;
    // The row that fields of this source show outside its own data band.
    virtual int currentRow() const { return 0; }
    // -1 when there is no such field.
    virtual int fieldIndex(const QString& name) const;
    // How the field's values read where a template gives no format (the
    // number format of the window's grid); empty for the plain form.
    virtual QString displayFormat(int field) const;
};

// Rows of an item model (a QSqlQueryModel, a dataset's model, ...): the
// header titles of its columns (a query model gives its field names), values
// read through Qt::EditRole; or the fields
// named by the caller, column by column.
class ModelDataSource : public ReportDataSource {
public:
    explicit ModelDataSource(const QAbstractItemModel* model, QStringList fields = {});
    QStringList fieldNames() const override;
    int rowCount() const override;
    QVariant value(int row, int field) const override;

private:
    const QAbstractItemModel* model_;
    QStringList fields_;
};

} // namespace report
