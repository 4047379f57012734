/*
 * Presents a DataSetModel's rows through the grid's own column list. Each grid column names a
 * field, and m_fieldIdx, rebuilt by remap whenever the source or the column list changes, maps
 * grid columns to source columns, -1 where no field matches. Source resets, row inserts, row
 * removals and data changes are relayed as this model's matching signals, row for row, with data
 * changes widened to the whole row. Cell text, check states, colours and flags are derived per
 * column kind. Footer texts and the per-column "shows a time" flags are cached and rebuilt lazily
 * after invalidateFooter marks them dirty.
 */
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/dataset/DisplayFormat.h"
#include "platform/grid/DBGridParts.h"
#include "platform/ui/Prompt.h"

GridModel::GridModel(DBGrid::Private* d, QObject* parent) : QAbstractTableModel(parent), d(d) {}

void GridModel::setSource(DataSetModel* src)
{
    // The reset brackets the switch and remap, so views never read columns mapped against the old
    // source.
    beginResetModel();
    if (m_src)
        m_src->disconnect(this);
    m_src = src;
    remap();
    m_footerDirty = true;
    if (src) {
        // Begin and end are forwarded as pairs; rows pass through unchanged, so sourceIndex can
        // use the same row number in both models.
        connect(src, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(src, &QAbstractItemModel::modelReset, this, [this] {
            // Remapped before endResetModel, as the reopened dataset may hold its fields at other
            // indexes.
            remap();
            // Reopened or set back to the loaded order: no markers over unsorted rows.
            if (d->ds && d->ds->sort().isEmpty())
                d->markers.clear();
            endResetModel();
            invalidateFooter();
        });
        connect(src, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
        connect(src, &QAbstractItemModel::rowsInserted, this, [this] {
            endInsertRows();
            invalidateFooter();
        });
        connect(src, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
        connect(src, &QAbstractItemModel::rowsRemoved, this, [this] {
            endRemoveRows();
            invalidateFooter();
        });
        connect(src, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& tl, const QModelIndex& br) {
            // Grid columns need not follow source columns, so every column of the changed rows is
            // signalled; with no columns index() would be invalid, hence the check.
            if (columnCount() > 0)
                Q_EMIT dataChanged(index(tl.row(), 0), index(br.row(), columnCount() - 1));
            invalidateFooter();
        });
        // An edit the dataset refused (a value of the wrong kind, a handler's error).
        connect(src, &DataSetModel::editFailed, this, [](const QString& message) { ShowErrorMsg(message); });
    }
    endResetModel();
}

void GridModel::remap()
{
    // One entry per grid column, -1 where the field is not found or no source is set.
    m_fieldIdx.clear();
    DataSet* ds = m_src ? m_src->dataSet() : nullptr;
    for (const DBGrid::Column& c : d->columns)
        m_fieldIdx << (ds ? ds->fieldIndex(c.fieldName) : -1);
}

// The caller's change edits the column list between begin and end, so no view reads it half
// changed; the map is rebuilt after it.
void GridModel::columnsReset(const std::function<void()>& change)
{
    beginResetModel();
    if (change)
        change();
    remap();
    endResetModel();
    invalidateFooter();
}

int GridModel::addColumn(const DBGrid::Column& c)
{
    // A new column always goes at the end, so its index is the old column count.
    const int column = int(d->columns.size());
    beginInsertColumns({}, column, column);
    d->columns.append(c);
    remap();
    endInsertColumns();
    invalidateFooter();
    return column;
}

Field* GridModel::field(int column) const
{
    // An unmapped column, or one out of range, yields null; callers treat it as bound to no field.
    if (!m_src || column < 0 || column >= m_fieldIdx.size() || m_fieldIdx[column] < 0)
        return nullptr;
    return m_src->field(m_fieldIdx[column]);
}

QModelIndex GridModel::sourceIndex(int row, int column) const
{
    if (!m_src || column < 0 || column >= m_fieldIdx.size() || m_fieldIdx[column] < 0)
        return {};
    return m_src->index(row, m_fieldIdx[column]);
}

QVariant GridModel::value(int row, int column) const
{
    return sourceIndex(row, column).data(DataSetModel::ValueRole);
}

QString GridModel::formatted(const Field& f, const QVariant& v, int column, bool forExport) const
{
    const DBGrid::Column& c = d->columns[column];
    // Precedence: a masked field's own text, then the column's format, then an unformatted
    // DateTime field (time shown only if some row of that column has one), then export or screen
    // text.
    if (f.masked())
        return f.displayText(v);
    if (!c.displayFormat.isEmpty())
        return FormatFieldValue(f.type(), v, c.displayFormat);
    // A date column reads one way on screen and in the export.
    if (f.type() == FieldType::DateTime && f.displayFormat().isEmpty())
        return v.isNull() ? QString() : FormatDateTimeText(v.toDateTime(), showsTime(column));
    // Exports keep an amount's own decimals.
    if (forExport)
        return f.displayText(v);
    return GridText(f, v);
}

bool GridModel::isChecked(const QVariant& v, const DBGrid::Column& c) const
{
    // A null value never counts as checked, whatever checkedValue is.
    if (!v.isValid() || v.isNull())
        return false;
    // Numbers compare as numbers when both sides parse, so "1" matches 1.0; otherwise as text
    // ignoring case, so "y" matches "Y".
    bool ok1 = false, ok2 = false;
    const double a = v.toDouble(&ok1);
    const double b = c.checkedValue.toDouble(&ok2);
    if (ok1 && ok2)
        return a == b;
    return v.toString().compare(c.checkedValue.toString(), Qt::CaseInsensitive) == 0;
}

QString GridModel::cellText(int row, int column, bool forExport) const
{
    Field* f = field(column);
    if (!f)
        return {};
    const DBGrid::Column& c = d->columns[column];
    // Check box cells show no text on screen but still export their value.
    if (c.kind == DBGrid::ColumnKind::CheckBox && !forExport)
        return {};
    const QVariant v = value(row, column);
    // keyList and pickList run in parallel: the stored key at i shows as pickList[i]; a key not
    // listed, or with no caption at its place, falls through to formatted text.
    if (!c.keyList.isEmpty() && !f->masked()) {
        const int i = c.keyList.indexOf(v.toString());
        if (i >= 0 && i < c.pickList.size())
            return c.pickList[i];
    }
    return formatted(*f, v, column, forExport);
}

QString GridModel::titleOf(int column) const
{
    const DBGrid::Column& c = d->columns[column];
    if (!c.title.isEmpty())
        return c.title;
    Field* f = field(column);
    return f ? f->displayLabel() : c.fieldName;
}

QString GridModel::footerText(int column) const
{
    // The footers of all columns are built in one pass on the first read after invalidation, then
    // served from m_footer.
    if (m_footerDirty) {
        m_footer.clear();
        DataSet* ds = m_src ? m_src->dataSet() : nullptr;
        for (int i = 0; i < d->columns.size(); ++i) {
            const DBGrid::Column& c = d->columns[i];
            Field* f = field(i);
            QString text;
            switch (c.footer) {
            case DBGrid::FooterKind::None:
                break;
            case DBGrid::FooterKind::Text:
                text = c.footerText;
                break;
            case DBGrid::FooterKind::Count:
                text = ds && ds->active() ? QString::number(ds->recordCount()) : QString();
                break;
            case DBGrid::FooterKind::Sum:
                if (f && f->isNumeric() && ds->active()) {
                    const double sum = ds->sum(f->index());
                    // A masked field or a column format formats the sum as a cell would; otherwise
                    // the field's sum format applies.
                    text = f->masked() || !c.displayFormat.isEmpty()
                        ? formatted(*f, sum, i, false)
                        : FormatFieldValue(f->type(), sum, SumNumberFormat(*f));
                }
                break;
            }
            m_footer << text;
        }
        m_footerDirty = false;
    }
    // value() gives an empty text for a column past the list.
    return m_footer.value(column);
}

void GridModel::invalidateFooter()
{
    m_footerDirty = true;
    // The time flags read the same rows and values, so they go stale together with the footers.
    m_timedDirty = true;
    Q_EMIT footerChanged();
}

bool GridModel::showsTime(int column) const
{
    if (m_timedDirty) {
        // The old flags are kept to tell whether anything changed.
        const QVector<bool> before = m_timed;
        m_timed.fill(false, d->columns.size());
        const int rows = rowCount();
        for (int i = 0; i < d->columns.size(); ++i) {
            const Field* f = field(i);
            if (!f || f->type() != FieldType::DateTime)
                continue;
            // Stops at the first non-midnight time: rows at 00:00 and 09:30 make the column show
            // times; all at midnight show dates only.
            for (int r = 0; r < rows && !m_timed[i]; ++r) {
                const QVariant v = value(r, i);
                m_timed[i] = !v.isNull() && v.toDateTime().time() != QTime(0, 0);
            }
        }
        m_timedDirty = false;
        // A row with a time of day added or gone changes how the other
        // rows read, not only its own.
        if (m_timed != before && !before.isEmpty()) {
            // Only when a flag changed after an earlier computation; the main and frozen viewports
            // both repaint, since each draws cells of these rows.
            d->q->viewport()->update();
            d->frozen->viewport()->update();
        }
    }
    return m_timed.value(column);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children, and no source means no rows.
    return parent.isValid() || !m_src ? 0 : m_src->rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(d->columns.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= d->columns.size())
        return {};
    const DBGrid::Column& c = d->columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column(), false);
    case Qt::CheckStateRole:
        // Only check box columns bound to a field give a check state, so other cells draw no
        // indicator.
        if (c.kind != DBGrid::ColumnKind::CheckBox || !field(index.column()))
            return {};
        return isChecked(value(index.row(), index.column()), c) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        // Left is the default: numbers then keep their right alignment.
        if ((c.alignment & Qt::AlignHorizontal_Mask) != Qt::AlignLeft)
            return QVariant::fromValue(c.alignment);
        // A column left at the default takes the source's alignment.
        return sourceIndex(index.row(), index.column()).data(role);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const DBGrid::CellColorFn& fn = role == Qt::BackgroundRole ? d->background : d->foreground;
        // The colour callbacks get the row and field name; an invalid colour, or no callback,
        // leaves the default.
        const QColor col = fn ? fn(index.row(), c.fieldName) : QColor();
        return col.isValid() ? QVariant(col) : QVariant();
    }
    default:
        return sourceIndex(index.row(), index.column()).data(role);
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return d->rowNumbers ? QVariant(section + 1) : QVariant(QString());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }
    if (section < 0 || section >= d->columns.size())
        return {};
    const DBGrid::Column& c = d->columns[section];
    if (role == Qt::DisplayRole) {
        QString title = titleOf(section);
        // Each sort marker naming this field, ignoring case, adds an arrow: down for descending,
        // up for ascending.
        for (const auto& m : d->markers)
            if (m.field.compare(c.fieldName, Qt::CaseInsensitive) == 0)
                title += m.desc ? QStringLiteral(" ▼") : QStringLiteral(" ▲");
        return title;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.titleAlignment);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() >= d->columns.size())
        return Qt::NoItemFlags;
    const QModelIndex src = sourceIndex(index.row(), index.column());
    // An unbound column can be selected but never edited.
    if (!src.isValid())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags fl = m_src->flags(src);
    const DBGrid::Column& c = d->columns[index.column()];
    // A read-only grid or column removes only editing; the source's other flags stay.
    if (d->readOnly || c.readOnly)
        fl &= ~Qt::ItemIsEditable;
    if (c.kind == DBGrid::ColumnKind::CheckBox) {
        // A check box is user-checkable only where it could have been edited.
        if (fl & Qt::ItemIsEditable)
            fl |= Qt::ItemIsUserCheckable;
        fl &= ~Qt::ItemIsEditable; // toggled in place, no editor
    }
    return fl;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() >= d->columns.size())
        return false;
    const DBGrid::Column& c = d->columns[index.column()];
    const QModelIndex src = sourceIndex(index.row(), index.column());
    if (!src.isValid())
        return false;
    if (role == Qt::CheckStateRole) {
        // Flags are checked again, so a read-only column refuses a toggle sent to it directly.
        if (c.kind != DBGrid::ColumnKind::CheckBox || !(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        const bool on = value.toInt() == Qt::Checked;
        // Checked writes the column's checkedValue, any other state its uncheckedValue.
        return m_src->setData(src, on ? c.checkedValue : c.uncheckedValue);
    }
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The value goes on as given; the source converts it or refuses, which may raise editFailed.
    return m_src->setData(src, value);
}
