/*
 * Adapts a DataSet to Qt's flat table model: rows come straight from the dataset's record count,
 * and columns come from m_fields, a list of dataset field indexes rebuilt from the chosen names
 * whenever the dataset resets. The constructor forwards the dataset's reset, insert, remove and
 * row-change signals to the matching begin/end notifications, so the dataset must send each "about
 * to" signal before its closing one. Cells are read through each Field for display, edit and raw
 * value. Edits move the dataset's cursor to the row and put the record in edit before writing.
 * sumsChanged is emitted after every change that can move a footer sum.
 */
#include "platform/dataset/DataSetModel.h"
#include "platform/ui/Guard.h"
#include "platform/dataset/DataSet.h"
#include <exception>

DataSetModel::DataSetModel(DataSet* ds, QObject* parent) : QAbstractTableModel(parent), m_ds(ds)
{
    rebuildColumns();
    // The m_resetting flag makes a repeated aboutToReset call beginResetModel only once, since Qt
    // needs exactly one endResetModel per begin.
    connect(ds, &DataSet::aboutToReset, this, [this] {
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    });
    connect(ds, &DataSet::reset, this, [this] {
        // Columns are rebuilt before endResetModel so the views read the new column count when the
        // reset ends.
        rebuildColumns();
        if (m_resetting) {
            m_resetting = false;
            endResetModel();
        } else {
            // A reset with no aboutToReset before it still gets a begin/end pair, so the views
            // reload.
            beginResetModel();
            endResetModel();
        }
        emit sumsChanged();
    });
    connect(ds, &DataSet::rowsAboutToBeInserted, this, &DataSetModel::onRowsAboutToBeInserted);
    connect(ds, &DataSet::rowsInserted, this, [this] {
        endInsertRows();
        emit sumsChanged();
    });
    connect(ds, &DataSet::rowsAboutToBeRemoved, this, &DataSetModel::onRowsAboutToBeRemoved);
    connect(ds, &DataSet::rowsRemoved, this, [this] {
        endRemoveRows();
        emit sumsChanged();
    });
    connect(ds, &DataSet::rowChanged, this, &DataSetModel::onRowChanged);
    connect(ds, &DataSet::currentRowChanged, this, &DataSetModel::currentRowChanged);
    // By now the dataset's own members are gone: forget it before the views ask.
    connect(ds, &QObject::destroyed, this, [this] {
        m_ds = nullptr;
        beginResetModel();
        m_fields.clear();
        m_titles.clear();
        endResetModel();
    });
}

DataSetModel::~DataSetModel() = default;

void DataSetModel::rebuildColumns()
{
    // Captions survive a reset only while the column count is unchanged: 5 columns before and 5
    // after keep their titles, while 5 becoming 6 drops all of them.
    const int before = m_fields.size();
    m_fields.clear();
    if (!m_ds)
        return;
    if (m_names.isEmpty()) {
        for (int i = 0; i < m_ds->fieldCount(); ++i)
            m_fields << i;
    } else {
        for (const QString& n : m_names) {
            const int i = m_ds->fieldIndex(n);
            // Unknown names are dropped, so later columns move left: names {A, X, B} with X
            // unknown give two columns, A and B.
            if (i >= 0)
                m_fields << i;
        }
    }
    if (before != m_fields.size())
        m_titles.clear();
    m_titles.resize(m_fields.size());
}

void DataSetModel::setColumns(const QStringList& fieldNames)
{
    beginResetModel();
    m_names = fieldNames;
    // The chosen fields change under the old captions, so every title is dropped even when the
    // count stays the same.
    m_titles.clear();
    rebuildColumns();
    endResetModel();
    emit sumsChanged();
}

QStringList DataSetModel::columns() const
{
    QStringList out;
    for (int i : m_fields)
        out << m_ds->field(i).name();
    return out;
}

Field* DataSetModel::field(int column) const
{
    // The last test rejects a stored field index the dataset no longer has.
    if (!m_ds || column < 0 || column >= m_fields.size() || m_fields[column] >= m_ds->fieldCount())
        return nullptr;
    return &m_ds->field(m_fields[column]);
}

int DataSetModel::columnOf(const QString& fieldName) const
{
    if (!m_ds)
        return -1;
    // fieldIndex gives -1 for an unknown name, and m_fields holds no negative index, so indexOf
    // then also returns -1.
    return m_fields.indexOf(m_ds->fieldIndex(fieldName));
}

void DataSetModel::setTitle(int column, const QString& title)
{
    if (column < 0 || column >= m_titles.size())
        return;
    m_titles[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString DataSetModel::title(int column) const
{
    // An empty caption falls back to the field's label, so setTitle(c, "") restores the default.
    if (column >= 0 && column < m_titles.size() && !m_titles[column].isEmpty())
        return m_titles[column];
    Field* f = field(column);
    return f ? f->displayLabel() : QString();
}

void DataSetModel::setSumColumns(const QStringList& fieldNames)
{
    m_sumNames = fieldNames;
    emit sumsChanged();
}

bool DataSetModel::hasSum(int column) const
{
    Field* f = field(column);
    // A non-numeric field never gets a footer, even when it is named in the sum list.
    if (!f || !f->isNumeric())
        return false;
    for (const QString& n : m_sumNames)
        if (n.compare(f->name(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant DataSetModel::footerSum(int column) const
{
    if (!hasSum(column))
        return {};
    // hasSum passed, so field(column) was non-null, which proves both m_ds and m_fields[column]
    // are valid here.
    return m_ds->sum(m_fields[column]);
}

QString DataSetModel::footerText(int column) const
{
    const QVariant s = footerSum(column);
    if (!s.isValid())
        return {};
    Field* f = field(column);
    // Integer columns still sum as numbers; show them in the column's format.
    return f->displayText(s);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_ds)
        return 0;
    return m_ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_fields.size(); }

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    Field* f = field(index.column());
    if (!f || index.row() < 0 || index.row() >= m_ds->recordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return f->displayText(m_ds->valueAt(index.row(), f->index()));
    case Qt::EditRole:
        // A masked field hands the editor its mask text and not the stored value; ValueRole still
        // returns the raw value.
        if (f->masked())
            return f->maskText();
        return m_ds->valueAt(index.row(), f->index());
    case ValueRole:
        return m_ds->valueAt(index.row(), f->index());
    case Qt::TextAlignmentRole:
        if (f->isNumeric())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return title(section);
    // Row headers are 1-based record numbers.
    return section + 1;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Field* f = field(index.column());
    if (!f)
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only and masked fields stay non-editable here, matching the refusals in setData.
    if (!f->readOnly() && !f->masked())
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Field* f = field(index.column());
    if (!f || role != Qt::EditRole || f->readOnly() || f->masked())
        return false;
    // Called from the view's delegate: nothing may unwind into Qt.
    try {
        // The dataset writes fields of its current record, so the cursor is moved to the edited
        // row and edit() is called before setValue.
        if (m_ds->recNo() != index.row())
            m_ds->setRecNo(index.row());
        m_ds->edit();
        f->setValue(value);
        return true;
    } catch (const std::exception& e) {
        // A lost session (a field's look-up) goes to the reconnect instead.
        if (!PassOnSessionLoss())
            emit editFailed(QString::fromStdString(e.what()));
        return false;
    }
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    Field* f = field(column);
    if (!f)
        return;
    // A pending edit is posted first; its handlers may refuse.
    try {
        // The sort spec is the field name, with " DESC" appended only for descending order.
        m_ds->setSort(f->name() + (order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString()));
    } catch (const std::exception& e) {
        if (!PassOnSessionLoss())
            emit editFailed(QString::fromStdString(e.what()));
    }
}

void DataSetModel::onRowsAboutToBeInserted(int first, int last) { beginInsertRows({}, first, last); }

void DataSetModel::onRowsAboutToBeRemoved(int first, int last) { beginRemoveRows({}, first, last); }

void DataSetModel::onRowChanged(int row)
{
    if (row < 0 || m_fields.isEmpty())
        return;
    // One dataChanged spans the whole row, from column 0 to the last column.
    emit dataChanged(index(row, 0), index(row, m_fields.size() - 1));
    if (!m_sumNames.isEmpty())
        emit sumsChanged();
}
