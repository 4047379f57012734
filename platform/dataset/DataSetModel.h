#pragma once
// The item model of a dataset for grids: one row per row of the dataset's
// view, one column per chosen field, display text through the field's
// display path (formats, masks), footer sums of numeric fields.
#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class DataSet;
class Field;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw value of a cell (QVariant, null invalid), beside Qt::EditRole.
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit DataSetModel(DataSet* ds, QObject* parent = nullptr);
    ~DataSetModel() override;

    DataSet* dataSet() const { return m_ds; }

    // Columns by field name, in this order; empty = every field of the
    // dataset (also after it reopens with other columns). Unknown names are
    // skipped.
    void setColumns(const QStringList& fieldNames);
    QStringList columns() const;
    // The field shown in column, null when out of range.
    Field* field(int column) const;
    int columnOf(const QString& fieldName) const; // -1 when not shown

    // Captions override the fields' display labels for this model.
    void setTitle(int column, const QString& title);
    QString title(int column) const;

    // Footer: sums of the numeric columns named here (empty = none).
    void setSumColumns(const QStringList& fieldNames);
    QStringList sumColumns() const { return m_sumNames; }
    bool hasSum(int column) const;
    // Sum of column over the dataset's view; null when the column has none.
    QVariant footerSum(int column) const;
    // The sum as the field displays it (its format and mask).
    QString footerText(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Moves the dataset to the row, puts it in edit and writes the field.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Sorts the dataset by the column's field.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // The footer sums may have changed (rows or values changed).
    void sumsChanged();
    // The dataset's cursor moved to row (-1 when empty).
    void currentRowChanged(int row);
    // An edit through setData or a sort was refused (bad value, a handler's error).
    void editFailed(const QString& message);

private:
    void rebuildColumns();
    void onRowsAboutToBeInserted(int first, int last);
    void onRowsAboutToBeRemoved(int first, int last);
    void onRowChanged(int row);

    DataSet* m_ds;
    QStringList m_names;       // chosen names; empty = all fields
    QVector<int> m_fields;     // field index per column
    QVector<QString> m_titles; // per column, empty = display label
    QStringList m_sumNames;
    bool m_resetting = false;
};
