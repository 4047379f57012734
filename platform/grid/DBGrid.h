#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>

class DataSet;
class DataSetModel;
class QMenu;

// The data grid of list, picker, document and query windows: a table view
// over a DataSet with columns from the stored settings, title-click sort with
// markers, the "序号" corner title and row numbers, a footer row with sums,
// frozen leading columns, check-box, pick-list and ellipsis-button columns,
// multi-row selection, cell colours and export of the visible columns.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    enum class ColumnKind { Text, CheckBox, PickList, Ellipsis };
    enum class FooterKind { None, Sum, Count, Text };

    struct Column {
        QString fieldName;
        QString title;
        int width = 90;
        bool readOnly = false;
        bool visible = true;
        int tag = 0; // ties the column to its stored settings row (SerialNo)
        Qt::Alignment titleAlignment = Qt::AlignCenter;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        ColumnKind kind = ColumnKind::Text;
        QStringList pickList;
        QStringList keyList;         // values stored for the pickList entries; empty = the entries
        QVariant checkedValue = 1;   // check-box columns
        QVariant uncheckedValue = 0;
        FooterKind footer = FooterKind::None;
        QString footerText;          // FooterKind::Text
        QString displayFormat;       // numeric display, e.g. "0.00"; empty = the field's
    };

    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSet(DataSet* ds);
    DataSet* dataSet() const;

    // Columns, in display order.
    void clearColumns();
    int addColumn(const Column& c);
    // Replaces every column at once: one reset of the views instead of one
    // insertion (and header measure) per column.
    void setColumns(const QList<Column>& columns);
    int columnCount() const;
    Column& column(int i);
    const Column& column(int i) const;
    int findColumn(const QString& fieldName) const; // -1 when none
    // Re-applies the column list after changes to column(i).
    void applyColumns();
    // The columns in their current visual order with current widths (after
    // the user moved or resized them).
    QList<Column> visualColumns() const;

    void setReadOnly(bool on);
    bool isReadOnly() const;
    // Hands the text of an open cell editor to the dataset and closes it; save
    // paths call it before posting (a tool button takes no focus from the editor).
    void commitEdit();
    void setRowSelect(bool on);      // whole-row selection
    void setMultiSelect(bool on);    // several rows at once
    QList<int> selectedRows() const; // dataset row numbers, 0-based
    void setFrozenCols(int n);
    int frozenCols() const;

    // Footer row with the sums (or counts, or texts) of the footer columns.
    void setFooterVisible(bool on);
    bool footerVisible() const;
    QString footerValue(int column) const;

    // Row numbers in the indicator column and the "序号" corner title
    // ("No." in the English build); both blank when off.
    void setRowNumbers(bool on);
    QString cornerTitle() const;

    // Title click sorts the dataset by that column (Ctrl adds a column);
    // markers show the direction. Emits sortMarkingChanged.
    void setTitleSort(bool on);
    // Off: a title click only moves the markers and emits sortMarkingChanged;
    // the window re-sorts the dataset itself (documents sort only in browse).
    void setAutoSort(bool on);
    QStringList sortMarkers() const; // "Field ASC" / "Field DESC" in order

    // Colour of one cell; return an invalid colour for the default.
    using CellColorFn = std::function<QColor(int row, const QString& field)>;
    void setCellBackground(CellColorFn fn);
    void setCellForeground(CellColorFn fn);

    // Enter moves to the next column (and on to the next row) like Tab.
    void setEnterMovesNext(bool on);
    // Down on the last line adds a blank line (once, until it is typed into),
    // as a clerk adds lines to a document's grid.
    void setAppendOnDown(bool on);

    // Context menu shown on right click (the window's suiDetailMenu).
    void setPopupMenu(QMenu* menu);

    // Visible columns' titles and display texts, for export and printing.
    QStringList visibleTitles() const;
    QList<QStringList> visibleRows() const;

Q_SIGNALS:
    void sortMarkingChanged();
    void cellDoubleClicked(int row, const QString& field);
    // A double click on the grid below its rows (or on an empty grid).
    void blankDoubleClicked();
    void editButtonClicked(int row, const QString& field);
    void currentFieldChanged(const QString& field);

public:
    using QTableView::edit; // the public edit(index) stays reachable
    struct Private;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Private* d;
};
