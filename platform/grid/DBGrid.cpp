#include "platform/grid/DBGrid.h"
#include <QMouseEvent>
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/grid/DBGridParts.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTimer>
#include <algorithm>
#include <set>

namespace {
// A row the dataset would not post or move to: told to the user, unless the
// session was lost, which the program's own handling takes on.
void reportRowError(const std::exception& e)
{
    if (!PassOnSessionLoss())
        ShowErrorMsg(QString::fromUtf8(e.what()));
}

// The rows' header. Its rows differ in their number only, the last having
// the most digits: its width is measured on the first and the last row, not
// on the texts of the first and last hundred rows after every reset of the
// lines, and comes out the same.
class RowHeader : public QHeaderView {
public:
    explicit RowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}
    QSize sizeHint() const override
    {
        const int n = count();
        if (n == 0)
            return QHeaderView::sizeHint();
        return sectionSizeFromContents(0).expandedTo(sectionSizeFromContents(n - 1));
    }
};

// The columns' titles, and how wide each needs its section. A title "band|title" stands on a second row under
// its band, which spans the neighbouring columns of the same band (我方报价
// over 单价 and 金额); the other titles then take both rows.
class TitleHeader : public QHeaderView {
public:
    explicit TitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    // How wide a title needs its section, in the header's own font and
    // style; a banded title needs its own row's part.
    int titleWidth(int logical) const
    {
        const QString t = title(logical);
        const int cut = t.indexOf(QLatin1Char('|'));
        if (cut < 0)
            return sectionSizeFromContents(logical).width();
        QStyleOptionHeader opt;
        initStyleOptionForIndex(&opt, logical);
        opt.text = t.mid(cut + 1);
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this).width();
    }
    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        if (banded())
            s.setHeight(2 * s.height() - 2);
        return s;
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        const QString t = title(logical);
        const int cut = t.indexOf(QLatin1Char('|'));
        if (!banded()) {
            QHeaderView::paintSection(p, rect, logical);
            return;
        }
        if (cut < 0) {
            paintPart(p, rect, logical, t);
            return;
        }
        const QString band = t.left(cut);
        // The band's first and last shown column, this one among them.
        const auto inBand = [&](int visual) {
            const int l = logicalIndex(visual);
            return l >= 0 && !isSectionHidden(l) && bandOf(title(l)) == band;
        };
        const auto step = [&](int visual, int dir) {
            for (int v = visual + dir; v >= 0 && v < count(); v += dir) {
                if (isSectionHidden(logicalIndex(v)))
                    continue;
                return inBand(v) ? v : -1;
            }
            return -1;
        };
        int first = visualIndex(logical), last = first;
        for (int v = step(first, -1); v >= 0; v = step(v, -1))
            first = v;
        for (int v = step(last, 1); v >= 0; v = step(v, 1))
            last = v;
        const int left = sectionViewportPosition(logicalIndex(first));
        const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
        const int half = rect.height() / 2;
        // The band drawn whole, each of its columns showing its own part.
        p->save();
        p->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
        paintPart(p, QRect(left, rect.top(), right - left, half), logical, band);
        p->restore();
        paintPart(p, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half), logical, t.mid(cut + 1));
    }

private:
    QString title(int logical) const
    {
        return model() ? model()->headerData(logical, orientation(), Qt::DisplayRole).toString() : QString();
    }
    static QString bandOf(const QString& t)
    {
        const int cut = t.indexOf(QLatin1Char('|'));
        return cut < 0 ? QString() : t.left(cut);
    }
    bool banded() const
    {
        for (int l = 0; l < count(); ++l)
            if (!isSectionHidden(l) && title(l).contains(QLatin1Char('|')))
                return true;
        return false;
    }
    void paintPart(QPainter* p, const QRect& r, int logical, const QString& text) const
    {
        QStyleOptionHeader opt;
        initStyleOptionForIndex(&opt, logical);
        opt.rect = r;
        opt.text = text;
        opt.textAlignment = Qt::AlignCenter;
        opt.sortIndicator = QStyleOptionHeader::None;
        style()->drawControl(QStyle::CE_Header, &opt, p, this);
    }
};
} // namespace

// ---------------------------------------------------------------------------
// Private

int DBGrid::Private::footerHeight() const { return q->verticalHeader()->defaultSectionSize() + 2; }

QList<int> DBGrid::Private::frozenSet() const
{
    QList<int> out;
    const QHeaderView* h = q->horizontalHeader();
    for (int v = 0; v < h->count() && out.size() < frozenCols; ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            out << h->logicalIndex(v);
    return out;
}

bool DBGrid::Private::isFrozen(int column) const { return frozenCols > 0 && frozenSet().contains(column); }

int DBGrid::Private::frozenWidth() const
{
    int width = 0;
    for (int logical : frozenSet())
        width += q->horizontalHeader()->sectionSize(logical);
    return width;
}

QString DBGrid::Private::fieldName(int column) const
{
    return column >= 0 && column < columns.size() ? columns[column].fieldName : QString();
}

void DBGrid::Private::followCursor(int row)
{
    if (syncing)
        return;
    QScopedValueRollback guard(syncing, true);
    QItemSelectionModel* sel = q->selectionModel();
    if (row < 0 || row >= model->rowCount()) {
        sel->clearCurrentIndex();
        return;
    }
    int col = q->currentIndex().isValid() ? q->currentIndex().column() : -1;
    if (col < 0 || q->isColumnHidden(col)) {
        col = 0;
        const QHeaderView* h = q->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v))) {
                col = h->logicalIndex(v);
                break;
            }
    }
    const QModelIndex idx = model->index(row, col);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    // Where rows are marked, only the user marks them: moving the cursor from
    // code keeps the marks as they are.
    if (multiSelect)
        flags = QItemSelectionModel::NoUpdate;
    if (rowSelect || multiSelect)
        flags |= QItemSelectionModel::Rows;
    // The current cell follows at once; the view scrolls to it when the
    // event loop runs next, so that a routine walking the rows pays a few
    // steps per row and the view scrolls once.
    const bool autoScroll = q->hasAutoScroll(), frozenAutoScroll = frozen->hasAutoScroll();
    q->setAutoScroll(false);
    frozen->setAutoScroll(false);
    sel->setCurrentIndex(idx, flags);
    q->setAutoScroll(autoScroll);
    frozen->setAutoScroll(frozenAutoScroll);
    if (scrollPending)
        return;
    scrollPending = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            if (!scrollPending)
                return;
            scrollPending = false;
            if (q->currentIndex().isValid())
                q->scrollTo(q->currentIndex());
        },
        Qt::QueuedConnection);
}

void DBGrid::Private::titleClicked(int column, bool addColumn)
{
    if (!titleSort || column < 0 || column >= columns.size() || !model->field(column))
        return;
    const QString name = model->field(column)->name();
    const QList<Marker> before = markers;
    int at = -1;
    for (int i = 0; i < markers.size(); ++i)
        if (markers[i].field.compare(name, Qt::CaseInsensitive) == 0)
            at = i;
    if (addColumn) {
        if (at >= 0)
            markers[at].desc = !markers[at].desc;
        else
            markers.append({name, false});
    } else {
        const bool desc = at >= 0 && !markers[at].desc;
        markers = {{name, desc}};
    }
    if (autoSort && ds) {
        try {
            ds->setSort(q->sortMarkers().join(QStringLiteral(", ")));
        } catch (const std::exception& e) {
            // A row that cannot be posted stops the sort; the markers stay as they were.
            markers = before;
            reportRowError(e);
            return;
        }
    }
    model->refreshHeader();
    Q_EMIT q->sortMarkingChanged();
}

void DBGrid::Private::applySelectionMode()
{
    const auto behavior = (rowSelect || multiSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems;
    const auto mode = multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    for (QTableView* v : {static_cast<QTableView*>(q), static_cast<QTableView*>(frozen)}) {
        v->setSelectionBehavior(behavior);
        v->setSelectionMode(mode);
    }
    q->setCornerButtonEnabled(multiSelect);
}

void DBGrid::Private::applyEditTriggers()
{
    // No editor on double click: windows give the double click its own meaning.
    const auto triggers = readOnly ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                         | QAbstractItemView::SelectedClicked;
    q->setEditTriggers(triggers);
    frozen->setEditTriggers(triggers);
}

int DBGrid::Private::titleWidth(int column) const
{
    return static_cast<const TitleHeader*>(q->horizontalHeader())->titleWidth(column);
}

void DBGrid::Private::applyColumn(int column)
{
    const Column& c = columns[column];
    // However narrow its settings make it, a column shows its whole title:
    // a caption of the English build is often longer than the Chinese one
    // the width was chosen for.
    q->setColumnWidth(column, std::max({c.width, titleWidth(column), dateWidth(column), footerWidth(column)}));
    q->setColumnHidden(column, !c.visible);
}

void DBGrid::Private::fitTitles()
{
    for (int i = 0; i < columns.size(); ++i)
        if (q->columnWidth(i) < titleWidth(i))
            q->setColumnWidth(i, titleWidth(i));
}

QWidget* DBGrid::Private::refusedEditor() const
{
    for (const QPointer<QWidget>& e : editors) {
        if (!e || !e->isVisible())
            continue;
        auto* box = qobject_cast<DateBox*>(e.data());
        if (!RefusalOf(e).isEmpty() || (box && box->isTyping() && box->isRefused()))
            return e;
    }
    return nullptr;
}

int DBGrid::Private::dateWidth(int column, int first, int last) const
{
    const Field* f = model->field(column);
    if (!f || (f->type() != FieldType::Date && f->type() != FieldType::DateTime))
        return 0;
    const int rows = model->rowCount();
    if (last < 0 || last >= rows)
        last = rows - 1;
    // The dates of a column are written alike: the longest is one with its
    // time of day, if a row shows one; else any date.
    int widest = 0;
    bool measured = false;
    for (int r = first; r <= last; ++r) {
        const QVariant v = model->value(r, column);
        if (!v.isValid() || v.isNull())
            continue;
        const bool timed = v.typeId() == QMetaType::QDateTime && v.toDateTime().time() != QTime(0, 0);
        if (measured && !timed)
            continue;
        // As the cell draws it, in the grid's font and style, and its line.
        QStyleOptionViewItem option;
        q->initViewItemOption(&option);
        const int needs = q->itemDelegate()->sizeHint(option, model->index(r, column)).width() + (q->showGrid() ? 1 : 0);
        widest = qMax(widest, needs);
        measured = true;
        if (timed)
            break;
    }
    return widest;
}

void DBGrid::Private::fitDates(int first, int last)
{
    for (int c = 0; c < columns.size(); ++c)
        if (const int needs = dateWidth(c, first, last); needs > q->columnWidth(c))
            q->setColumnWidth(c, needs);
}

int DBGrid::Private::footerWidth(int column) const
{
    if (!footerVisible || !footer)
        return 0;
    const QString text = model->footerText(column);
    // As the footer draws it: its margins and its line.
    return text.isEmpty() ? 0 : footer->fontMetrics().horizontalAdvance(text) + 7;
}

void DBGrid::Private::fitFooters()
{
    // Sums change with every row a load or an import adds: measured once
    // they are all in.
    if (!footerVisible || footerFitPending)
        return;
    footerFitPending = true;
    QTimer::singleShot(0, q, [this] {
        footerFitPending = false;
        for (int c = 0; c < columns.size(); ++c)
            if (const int needs = footerWidth(c); needs > q->columnWidth(c))
                q->setColumnWidth(c, needs);
    });
}

void DBGrid::Private::syncFrozen()
{
    QHeaderView* main = q->horizontalHeader();
    QHeaderView* fh = frozen->horizontalHeader();
    frozen->setVisible(frozenCols > 0 && model->columnCount() > 0);
    frozenLogicals = frozenSet();
    if (frozenCols <= 0)
        return;
    for (int v = 0; v < main->count(); ++v) {
        const int logical = main->logicalIndex(v);
        const int fv = fh->visualIndex(logical);
        if (fv != v)
            fh->moveSection(fv, v);
    }
    {
        // A section shown there again takes the size it had when hidden
        // (the header's default, for a new column): not a width to hand
        // back to the grid's own column.
        QScopedValueRollback guard(inFrozenSync, true);
        for (int col = 0; col < model->columnCount(); ++col) {
            frozen->setColumnHidden(col, !isFrozen(col));
            frozen->setColumnWidth(col, main->sectionSize(col));
        }
    }
    q->updateGeometries();
}

void DBGrid::Private::showPopup(QAbstractItemView* view, const QPoint& pos)
{
    if (popup)
        popup->popup(view->viewport()->mapToGlobal(pos));
}

// ---------------------------------------------------------------------------
// DBGrid

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), d(new Private)
{
    d->q = this;
    d->model = new GridModel(d, this);
    setModel(d->model);
    setItemDelegate(new GridDelegate(this, d));

    {
        const QHeaderView* plain = horizontalHeader();
        auto* titles = new TitleHeader(this);
        titles->setSectionsClickable(plain->sectionsClickable());
        setHorizontalHeader(titles);
        // A font or style the header takes later asks more of its titles.
        titles->installEventFilter(this);
    }
    {
        const QHeaderView* plain = verticalHeader();
        auto* rows = new RowHeader(this);
        rows->setSectionsClickable(plain->sectionsClickable());
        rows->setHighlightSections(plain->highlightSections());
        setVerticalHeader(rows);
    }
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(cornerTitle()) + 10);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // Pixel scrolling keeps the range right when the footer takes space, and
    // lets the frozen columns follow exactly.
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    setTabKeyNavigation(true);

    d->frozen = new FrozenView(this);
    d->frozen->setObjectName(QStringLiteral("frozenColumns"));
    d->frozen->setModel(d->model);
    d->frozen->setHorizontalHeader(new TitleHeader(d->frozen));
    d->frozen->setSelectionModel(selectionModel());
    d->frozen->setItemDelegate(new GridDelegate(this, d)); // a delegate serves one view's editors
    d->frozen->setFocusPolicy(Qt::NoFocus);
    d->frozen->verticalHeader()->hide();
    d->frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    d->frozen->horizontalHeader()->setSectionsClickable(true);
    d->frozen->horizontalHeader()->setHighlightSections(false);
    d->frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->frozen->setVerticalScrollMode(ScrollPerPixel);
    d->frozen->setFrameShape(QFrame::NoFrame);
    d->frozen->setWordWrap(false);
    d->frozen->hide();
    viewport()->stackUnder(d->frozen);
    connect(d->frozen, &FrozenView::movedOn, this, [this](bool next) {
        // As an editor of the grid's own cells goes on.
        const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        if (!to.isValid())
            return;
        setCurrentIndex(to);
        if ((to.flags() & Qt::ItemIsEditable) && !(editTriggers() & CurrentChanged))
            edit(to);
    });

    d->footer = new GridFooter(this, d);
    d->footer->hide();

    connect(d->model, &GridModel::footerChanged, d->footer, qOverload<>(&QWidget::update));
    // A figure shows whole, as a title does, however narrow its column's
    // settings.
    connect(d->model, &GridModel::footerChanged, this, [this] { d->fitFooters(); });
    // A date shows whole, its time of day too, however narrow its column's
    // settings.
    connect(d->model, &QAbstractItemModel::modelReset, this, [this] { d->fitDates(); });
    connect(d->model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { d->fitDates(first, last); });
    connect(d->model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { d->fitDates(from.row(), to.row()); });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, d->frozen->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(d->frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, d->footer, qOverload<>(&QWidget::update));
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { d->scrollPending = false; });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (d->isFrozen(logical)) {
            d->frozen->setColumnWidth(logical, size);
            updateGeometries();
        }
        d->footer->update();
    });
    connect(d->frozen->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) {
                // Hiding the unfrozen columns there resizes them to 0: not a user's resize.
                if (size > 0 && !d->inFrozenSync && d->isFrozen(logical))
                    setColumnWidth(logical, size);
            });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (d->inMove)
            return;
        // Columns do not move into or out of the frozen block.
        if (d->frozenCols > 0 && d->frozenSet() != d->frozenLogicals) {
            QScopedValueRollback guard(d->inMove, true);
            horizontalHeader()->moveSection(to, from);
            return;
        }
        d->footer->update();
    });
    for (QHeaderView* h : {horizontalHeader(), d->frozen->horizontalHeader()}) {
        connect(h, &QHeaderView::sectionClicked, this, [this](int logical) {
            Guarded([&] { d->titleClicked(logical, d->clickModifiers & Qt::ControlModifier); });
        });
        h->viewport()->installEventFilter(this);
    }
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(this), static_cast<QAbstractItemView*>(d->frozen)}) {
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            Guarded([&] { Q_EMIT cellDoubleClicked(index.row(), d->fieldName(index.column())); });
        });
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint& pos) { d->showPopup(v, pos); });
    }
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);
    viewport()->installEventFilter(this);
    d->frozen->viewport()->installEventFilter(this);

    d->applySelectionMode();
    d->applyEditTriggers();
}

DBGrid::~DBGrid()
{
    // The views go before the private part they read.
    delete d->frozen;
    d->frozen = nullptr;
    setModel(nullptr);
    delete d;
}

void DBGrid::setDataSet(DataSet* ds)
{
    if (d->ds == ds)
        return;
    DataSetModel* old = d->model->source();
    d->ds = ds;
    DataSetModel* src = ds ? new DataSetModel(ds, this) : nullptr;
    if (src)
        connect(src, &DataSetModel::currentRowChanged, this, [this](int row) { d->followCursor(row); });
    d->model->setSource(src);
    delete old;
    d->syncFrozen();
    if (ds && ds->active())
        d->followCursor(ds->recNo());
}

DataSet* DBGrid::dataSet() const { return d->ds; }

void DBGrid::clearColumns()
{
    d->model->columnsReset([this] {
        d->columns.clear();
        d->markers.clear();
    });
    d->syncFrozen();
}

int DBGrid::addColumn(const Column& c)
{
    const int i = d->model->addColumn(c);
    d->applyColumn(i);
    d->frozen->setColumnHidden(i, true);
    if (d->frozenCols > 0)
        d->syncFrozen();
    return i;
}

void DBGrid::setColumns(const QList<Column>& columns)
{
    d->model->columnsReset([&] {
        d->columns = columns;
        d->markers.clear();
    });
    for (int i = 0; i < d->columns.size(); ++i) {
        d->applyColumn(i);
        d->frozen->setColumnHidden(i, true);
    }
    d->syncFrozen();
}

int DBGrid::columnCount() const { return int(d->columns.size()); }

DBGrid::Column& DBGrid::column(int i) { return d->columns[i]; }

const DBGrid::Column& DBGrid::column(int i) const { return d->columns[i]; }

int DBGrid::findColumn(const QString& fieldName) const
{
    for (int i = 0; i < d->columns.size(); ++i)
        if (d->columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DBGrid::applyColumns()
{
    d->model->columnsReset();
    for (int i = 0; i < d->columns.size(); ++i)
        d->applyColumn(i);
    d->syncFrozen();
    // Titles of two rows (or no longer) change the title's height.
    updateGeometries();
    if (d->ds && d->ds->active())
        d->followCursor(d->ds->recNo());
}

QList<DBGrid::Column> DBGrid::visualColumns() const
{
    QList<Column> out;
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        Column c = d->columns[logical];
        if (!h->isSectionHidden(logical))
            c.width = h->sectionSize(logical);
        out << c;
    }
    return out;
}

void DBGrid::commitEdit()
{
    const auto editors = d->editors;
    for (const QPointer<QWidget>& editor : editors) {
        if (!editor || !editor->isVisible())
            continue; // closed, waiting for deletion
        if (editor->parentWidget() == viewport()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        } else if (editor->parentWidget() == d->frozen->viewport()) {
            d->frozen->finishEdit(editor);
        }
    }
    d->editors.removeAll(nullptr);
}

void DBGrid::setReadOnly(bool on)
{
    if (on)
        commitEdit();
    d->readOnly = on;
    d->applyEditTriggers();
    viewport()->update();
    d->frozen->viewport()->update();
}

bool DBGrid::isReadOnly() const { return d->readOnly; }

void DBGrid::setRowSelect(bool on)
{
    d->rowSelect = on;
    d->applySelectionMode();
}

void DBGrid::setMultiSelect(bool on)
{
    d->multiSelect = on;
    d->applySelectionMode();
}

QList<int> DBGrid::selectedRows() const
{
    std::set<int> rows;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row)
            rows.insert(row);
    return QList<int>(rows.begin(), rows.end());
}

void DBGrid::setFrozenCols(int n)
{
    d->frozenCols = qMax(0, n);
    d->syncFrozen();
}

int DBGrid::frozenCols() const { return d->frozenCols; }

void DBGrid::setFooterVisible(bool on)
{
    d->footerVisible = on;
    d->fitFooters();
    updateGeometries();
}

bool DBGrid::footerVisible() const { return d->footerVisible; }

QString DBGrid::footerValue(int column) const { return d->model->footerText(column); }

void DBGrid::setRowNumbers(bool on)
{
    d->rowNumbers = on;
    Q_EMIT d->model->headerDataChanged(Qt::Vertical, 0, qMax(0, d->model->rowCount() - 1));
    updateGeometries();
}

// Without row numbers the corner stays blank: a grid that shows its own
// number column titles it once.
QString DBGrid::cornerTitle() const { return d->rowNumbers ? tx("序号", "No.") : QString(); }

void DBGrid::setTitleSort(bool on) { d->titleSort = on; }

void DBGrid::setAutoSort(bool on) { d->autoSort = on; }

QStringList DBGrid::sortMarkers() const
{
    QStringList out;
    for (const auto& m : d->markers)
        out << m.field + (m.desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return out;
}

void DBGrid::setCellBackground(CellColorFn fn)
{
    d->background = std::move(fn);
    viewport()->update();
}

void DBGrid::setCellForeground(CellColorFn fn)
{
    d->foreground = std::move(fn);
    viewport()->update();
}

void DBGrid::setEnterMovesNext(bool on) { d->enterMovesNext = on; }

void DBGrid::setAppendOnDown(bool on) { d->appendOnDown = on; }

void DBGrid::setPopupMenu(QMenu* menu) { d->popup = menu; }

QStringList DBGrid::visibleTitles() const
{
    QStringList out;
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (d->columns[h->logicalIndex(v)].visible)
            out << d->model->titleOf(h->logicalIndex(v));
    return out;
}

QList<QStringList> DBGrid::visibleRows() const
{
    QList<int> cols;
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (d->columns[h->logicalIndex(v)].visible)
            cols << h->logicalIndex(v);
    QList<QStringList> out;
    const int rows = d->model->rowCount();
    out.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList line;
        line.reserve(cols.size());
        for (int c : cols)
            line << d->model->cellText(r, c, true);
        out << line;
    }
    return out;
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (d->frozen)
        d->frozen->viewport()->update();
    if (!d->syncing && d->ds && d->ds->active() && current.isValid() && current.row() != d->ds->recNo()) {
        QScopedValueRollback guard(d->syncing, true);
        try {
            d->ds->setRecNo(current.row()); // posts the row being left
        } catch (const std::exception& e) {
            reportRowError(e);
        }
        if (d->ds && d->ds->recNo() != current.row())
            QTimer::singleShot(0, this, [this] {
                if (d->ds)
                    d->followCursor(d->ds->recNo());
            });
    }
    const QString field = d->fieldName(current.column());
    if (current.isValid() && field != d->lastField) {
        d->lastField = field;
        Guarded([&] { Q_EMIT currentFieldChanged(field); });
    }
}

void DBGrid::updateGeometries()
{
    if (d->inGeometry)
        return;
    QScopedValueRollback guard(d->inGeometry, true);
    QTableView::updateGeometries();
    if (!d->footer) // still being built
        return;
    const int viewportWidth = viewport()->width();
    if (d->footerVisible) {
        // The table sized its ranges for a viewport without the footer, and
        // may have judged that everything fits. The ranges are made again for
        // the space the footer leaves, deciding both scroll bars together, and
        // before the margin changes: the scroll area lays itself out from them
        // at once, and shows or hides its bars later from the final ranges.
        // Ranges that disagree with that layout flip the bars for ever.
        const int fh = d->footerHeight();
        QSize avail = maximumViewportSize() - QSize(0, fh);
        const int hLen = horizontalHeader()->length();
        const int vLen = verticalHeader()->length();
        const int barW = verticalScrollBar()->sizeHint().width();
        const int barH = horizontalScrollBar()->sizeHint().height();
        bool needV = vLen > avail.height();
        bool needH = hLen > avail.width();
        if (needV && !needH)
            needH = hLen > avail.width() - barW;
        if (needH && !needV)
            needV = vLen > avail.height() - barH;
        if (needV)
            avail.rwidth() -= barW;
        if (needH)
            avail.rheight() -= barH;
        verticalScrollBar()->setPageStep(avail.height());
        verticalScrollBar()->setRange(0, qMax(0, vLen - avail.height()));
        horizontalScrollBar()->setPageStep(avail.width());
        horizontalScrollBar()->setRange(0, qMax(0, hLen - avail.width()));
        QMargins m = viewportMargins();
        m.setBottom(fh);
        setViewportMargins(m);
        const QRect vg = viewport()->geometry();
        verticalHeader()->setGeometry(vg.left() - m.left(), vg.top(), m.left(), vg.height());
        d->footer->setGeometry(vg.left() - m.left(), vg.bottom() + 1, m.left() + vg.width(), d->footerHeight());
        d->footer->show();
        d->footer->raise();
    } else {
        d->footer->hide();
    }
    if (d->frozen && d->frozen->isVisible()) {
        const QRect vg = viewport()->geometry();
        const int hh = horizontalHeader()->height();
        d->frozen->horizontalHeader()->setFixedHeight(hh);
        d->frozen->setGeometry(vg.left(), vg.top() - hh, qMin(d->frozenWidth(), vg.width()), vg.height() + hh);
        d->frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
    // A scroll bar that came or went changed the width the ranges were made for.
    if (viewport()->width() != viewportWidth)
        QTimer::singleShot(0, this, &DBGrid::updateGeometries);
}

void DBGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A later scroll stands instead of one the cursor left pending.
    d->scrollPending = false;
    QTableView::scrollTo(index, hint);
    // Keep the cell clear of the frozen block.
    if (index.isValid() && d->frozenCols > 0 && !d->isFrozen(index.column())) {
        const int left = columnViewportPosition(index.column());
        const int fw = d->frozenWidth();
        if (left < fw)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - fw);
    }
}

bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Frozen cells edit in the frozen view, above the hidden copy here.
    if (index.isValid() && d->frozen->isVisible() && d->isFrozen(index.column()))
        return d->frozen->editFrom(index, trigger, event);
    return QTableView::edit(index, trigger, event);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const bool blank = !indexAt(event->position().toPoint()).isValid();
    QTableView::mouseDoubleClickEvent(event);
    if (blank)
        Q_EMIT blankDoubleClicked();
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    if (d->enterMovesNext && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier) {
        const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
        if (next.isValid())
            setCurrentIndex(next);
        event->accept();
        return;
    }
    if (d->appendOnDown && !d->readOnly && event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier
        && d->ds && d->ds->active() && (d->ds->isEmpty() || currentIndex().row() == d->model->rowCount() - 1)) {
        // A blank line still untouched is not added to again.
        if (d->ds->state() != DataSet::State::Insert || d->ds->modified()) {
            commitEdit();
            try {
                d->ds->append(); // posts the line being left
            } catch (const std::exception& e) {
                reportRowError(e);
            }
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool DBGrid::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == horizontalHeader() && (type == QEvent::Polish || type == QEvent::StyleChange || type == QEvent::FontChange)) {
        d->fitTitles();
        return false;
    }
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        && (watched == viewport() || watched == d->frozen->viewport())) {
        // A cell holding a text it refuses keeps it: a click on another
        // cell would close it.
        if (QWidget* held = d->refusedEditor()) {
            held->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
        && (watched == horizontalHeader()->viewport() || watched == d->frozen->horizontalHeader()->viewport())) {
        d->clickModifiers = static_cast<QMouseEvent*>(event)->modifiers();
        return false;
    }
    if (type == QEvent::Paint && qobject_cast<QAbstractButton*>(watched)
        && watched->parent() == this) {
        // The corner above the row numbers carries the serial title.
        auto* corner = static_cast<QAbstractButton*>(watched);
        QPainter p(corner);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        opt.palette.setCurrentColorGroup(QPalette::Active); // the button is off unless rows can all be marked
        opt.rect = corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.orientation = Qt::Horizontal;
        opt.text = cornerTitle();
        opt.textAlignment = Qt::AlignCenter;
        corner->style()->drawControl(QStyle::CE_Header, &opt, &p, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}
