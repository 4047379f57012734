#pragma once
// The inner pieces of DBGrid: its column model over the dataset's item model,
// the cell delegate with the in-cell editors, the footer row and the view of
// the frozen columns. Only DBGrid.cpp uses them.
#include "platform/grid/DBGrid.h"
#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QApplication>
#include <QTableView>
#include <QVector>
#include <functional>

class DataSetModel;
class Field;
class QLineEdit;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(DBGrid::Private* d, QObject* parent);

    // The dataset's model over all its fields (source column = field index).
    void setSource(DataSetModel* src);
    DataSetModel* source() const { return m_src; }
    // Ties the grid columns to the dataset's fields again.
    void remap();
    // Resets the columns after change (run between the model's reset signals).
    void columnsReset(const std::function<void()>& change = {});
    int addColumn(const DBGrid::Column& c);
    void refreshHeader() { Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

    Field* field(int column) const;
    QVariant value(int row, int column) const;
    // What the cell shows; export gives check boxes their field text.
    QString cellText(int row, int column, bool forExport) const;
    // The caption: the column's title, else the field's display label.
    QString titleOf(int column) const;
    // The footer of column, computed once per change of the data.
    QString footerText(int column) const;
    // The rows changed: the footer and the forms of the date columns are
    // taken again.
    void invalidateFooter();
    // Whether a date-and-time column shows the time of day: on every row
    // once one of its rows holds one, so that a column reads one way.
    bool showsTime(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void footerChanged();

private:
    QModelIndex sourceIndex(int row, int column) const;
    QString formatted(const Field& f, const QVariant& v, int column, bool forExport) const;
    bool isChecked(const QVariant& v, const DBGrid::Column& c) const;

    DBGrid::Private* d;
    QPointer<DataSetModel> m_src;
    QVector<int> m_fieldIdx; // per grid column, -1 when the dataset lacks the field
    mutable QStringList m_footer;
    mutable bool m_footerDirty = true;
    mutable QVector<bool> m_timed; // per column, see showsTime
    mutable bool m_timedDirty = true;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(DBGrid* grid, DBGrid::Private* d);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* editor, QEvent* event) override;

    // The check box of a check-box cell and the button of an ellipsis cell.
    static QRect checkRect(const QStyleOptionViewItem& option);
    static QRect buttonRect(const QRect& cell);

    // The ellipsis button of a cell or its editor was clicked.
    void buttonClicked(const QModelIndex& index);

private:
    QWidget* makeEditor(QWidget* parent, const QModelIndex& index) const;
    const DBGrid::Column* columnOf(const QModelIndex& index) const;
    DBGrid* m_grid;
    DBGrid::Private* d;
};

// Line editor with the ellipsis button of an Ellipsis column.
class EllipsisEditor : public QWidget {
    Q_OBJECT
public:
    EllipsisEditor(QWidget* parent);
    QLineEdit* edit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void buttonClicked();
};

class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(DBGrid* grid, DBGrid::Private* d);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DBGrid* m_grid;
    DBGrid::Private* d;
};

// The leading columns that stay in place while the grid scrolls sideways.
class FrozenView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenView(QAbstractItemView* grid) : QTableView(grid), m_grid(grid) {}
    bool editFrom(const QModelIndex& index, EditTrigger trigger, QEvent* event)
    {
        return QTableView::edit(index, trigger, event);
    }
    void finishEdit(QWidget* editor)
    {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
Q_SIGNALS:
    // An editor that had the focus ended by Enter or Tab (next) or Shift+Tab.
    void movedOn(bool next);

protected:
    // This view takes no focus: left to itself it would go on within its
    // few columns and hand the focus to the window's next widget (a tool
    // button under the grid). The grid keeps the focus and goes on in its
    // own order, into the unfrozen columns.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        QWidget* focus = QApplication::focusWidget();
        const bool onward = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
        // Going on comes from a key typed into the editor: it had the focus
        // then, even if a picker its commit opened has taken it since.
        const bool had = onward || (editor && focus && (focus == editor || editor->isAncestorOf(focus)));
        if (had)
            m_grid->setFocus(Qt::OtherFocusReason); // the editor's focus-out may close it already
        QTableView::closeEditor(editor, onward ? QAbstractItemDelegate::NoHint : hint);
        if (had && onward)
            Q_EMIT movedOn(hint == QAbstractItemDelegate::EditNextItem);
    }

private:
    QAbstractItemView* m_grid;
};

struct DBGrid::Private {
    DBGrid* q = nullptr;
    QPointer<DataSet> ds;
    GridModel* model = nullptr;
    GridFooter* footer = nullptr;
    FrozenView* frozen = nullptr;
    QList<Column> columns;
    struct Marker {
        QString field;
        bool desc = false;
    };
    QList<Marker> markers;
    bool readOnly = false;
    bool rowSelect = false;
    bool multiSelect = false;
    int frozenCols = 0;
    bool footerVisible = false;
    bool rowNumbers = true;
    bool titleSort = false;
    bool autoSort = true;
    bool enterMovesNext = false;
    bool appendOnDown = false;
    CellColorFn background;
    CellColorFn foreground;
    QPointer<QMenu> popup;
    QList<QPointer<QWidget>> editors; // cell editors made, for commitEdit
    bool syncing = false;    // cursor and selection follow each other
    bool scrollPending = false; // the view still has to scroll to the cursor
    bool inGeometry = false; // updateGeometries re-entered by the margin change
    bool inMove = false;
    bool inFrozenSync = false; // the frozen view takes the grid's widths
    Qt::KeyboardModifiers clickModifiers;
    QString lastField;

    int footerHeight() const;
    QList<int> frozenSet() const;    // the frozen columns: the first frozenCols shown ones
    bool isFrozen(int column) const;
    QList<int> frozenLogicals;       // the set as last applied
    int frozenWidth() const;
    void followCursor(int row);
    void titleClicked(int column, bool addColumn);
    void applySelectionMode();
    void applyEditTriggers();
    // The width the title of column needs; a column is never set narrower.
    int titleWidth(int column) const;
    void applyColumn(int column);
    // Widens the columns narrower than their titles (the header's font or
    // style changed).
    void fitTitles();
    // The open cell editor holding a text it refuses (a date that is none,
    // a figure that is no number); null when none.
    QWidget* refusedEditor() const;
    // The width the dates of column in rows first to last (-1: to the end)
    // need, a time of day included; 0 for a column of no dates.
    int dateWidth(int column, int first = 0, int last = -1) const;
    // Widens each date column narrower than the dates it shows in those rows.
    void fitDates(int first = 0, int last = -1);
    // The width the footer's figure of column needs; 0 without a footer.
    int footerWidth(int column) const;
    // Widens each column narrower than its footer's figure, once the
    // changes of the moment are done.
    void fitFooters();
    bool footerFitPending = false;
    void syncFrozen();
    void showPopup(QAbstractItemView* view, const QPoint& pos);
    QString fieldName(int column) const;
};
