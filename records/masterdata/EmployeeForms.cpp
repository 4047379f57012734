/*
 * Builds record dialogs as a two-column grid of captioned controls, each bound to a dataset column
 * through DataLink. Also holds the free helpers the master-data windows share: picking from a
 * category tree window, filling a value list from SQL, moving the focus to a column's control,
 * turning a Refusal into a message plus focus, and filling a list's report pop-up. RecordGrid
 * keeps one cell counter across calls, so the order of its calls fixes the layout. Captions are
 * keyed by lowercased column, so label() matches columns without regard to case.
 */
#include "records/masterdata/EmployeeForms.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>
#include <stdexcept>

// ---- record dialogs -------------------------------------------------------------

RecordGrid::RecordGrid(QWidget* body, DataSet& record) : m_body(body), m_record(record)
{
    m_grid = new QGridLayout(body);
    // Columns 1 and 3 hold the controls and take the spare width; columns 0 and 2 keep the
    // captions at their natural width.
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
}

void RecordGrid::place(QWidget* control, const char* column, const QString& caption, bool wide)
{
    // A wide control must start a row, so a counter on the right half skips ahead. E.g. m_cell 3
    // (row 1, right) becomes 4, the control lands at row 2 spanning columns 1 to 3, and m_cell
    // ends at 6.
    if (wide && m_cell % 2)
        ++m_cell;
    // Cell n sits on row n/2, with its caption in column 0 for even n and column 2 for odd n. E.g.
    // m_cell 5 gives row 2, caption in column 2 and control in column 3.
    const int row = m_cell / 2, col = (m_cell % 2) * 2;
    auto* label = new QLabel(caption, m_body);
    label->setBuddy(control);
    m_grid->addWidget(label, row, col);
    m_grid->addWidget(control, row, col + 1, 1, wide ? 3 : 1);
    m_cell += wide ? 2 : 1;
    // A second control placed on the same column replaces the earlier caption in the map.
    m_labels.insert(QString::fromLatin1(column).toLower(), label);
}

QWidget* RecordGrid::label(const char* column) const { return m_labels.value(QString::fromLatin1(column).toLower()); }

QLineEdit* RecordGrid::edit(const char* column, const QString& caption, bool wide)
{
    auto* e = new QLineEdit(m_body);
    e->setObjectName(QStringLiteral("suiedt") + QLatin1String(column));
    DataLink::bind(e, m_record, QString::fromLatin1(column));
    place(e, column, caption, wide);
    return e;
}

QLineEdit* RecordGrid::chosen(const char* column, const QString& caption, QPushButton*& button, const char* buttonName)
{
    auto* holder = new QWidget(m_body);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* e = new QLineEdit(holder);
    e->setObjectName(QStringLiteral("suiedt") + QLatin1String(column));
    e->setReadOnly(true);
    DataLink::bind(e, m_record, QString::fromLatin1(column));
    // The caller chooses the button's object name and gets the button back through the reference.
    button = Named<QPushButton>(holder, buttonName, QStringLiteral("......."));
    button->setAutoDefault(false);
    // Fixed at the width of eight dots plus 8 pixels, so the stretch of the grid column goes to
    // the box alone.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("........")) + 8);
    row->addWidget(e, 1);
    row->addWidget(button);
    place(holder, column, caption, false);
    return e;
}

QCheckBox* RecordGrid::check(const char* column, const QString& caption)
{
    auto* c = new QCheckBox(caption, m_body);
    c->setObjectName(QStringLiteral("suichk") + QLatin1String(column));
    DataLink::bind(c, m_record, QString::fromLatin1(column));
    // The check box shows its own caption, so it gets an empty label that still uses up one cell.
    place(c, column, QString(), false);
    return c;
}

DateBox* RecordGrid::date(const char* column, const QString& caption)
{
    // Blank while the record has no date.
    auto* d = new DateBox(m_body);
    d->setObjectName(QStringLiteral("suidt") + QLatin1String(column));
    DataLink::bind(d, m_record, QString::fromLatin1(column));
    place(d, column, caption, false);
    return d;
}

QComboBox* RecordGrid::values(const char* column, const QString& caption)
{
    auto* c = new QComboBox(m_body);
    c->setObjectName(QStringLiteral("suicmb") + QLatin1String(column));
    // Items are not added here; the caller must add them with their stored value as item data, as
    // FillValues does.
    DataLink::bindData(c, m_record, QString::fromLatin1(column));
    place(c, column, caption, false);
    return c;
}

QPlainTextEdit* RecordGrid::memo(const char* column, const QString& caption)
{
    auto* m = new QPlainTextEdit(m_body);
    m->setObjectName(QStringLiteral("suimem") + QLatin1String(column));
    // Kept to 60 pixels high and always placed wide, so it takes a whole row.
    m->setMaximumHeight(60);
    DataLink::bind(m, m_record, QString::fromLatin1(column));
    place(m, column, caption, true);
    return m;
}

bool PickCategory(const QString& TreeWindow, QWidget* Owner, QString& Key, QString& Name)
{
    // The unique_ptr deletes the window on return and also when the throw below leaves early.
    std::unique_ptr<QWidget> made(WindowCatalogue::createRequired(TreeWindow, Owner));
    auto* tree = qobject_cast<TfrmTypeBase*>(made.get());
    // A window that is not a TfrmTypeBase is a programming error and throws, rather than returning
    // false.
    if (!tree)
        throw std::logic_error(TreeWindow.toStdString() + " is not a category tree");
    // exec blocks until the tree closes; only then are its return key and name read. An empty key
    // gives false.
    tree->exec();
    Key = tree->strReturnTypeNo;
    Name = tree->strReturnTypeName;
    return !Key.isEmpty();
}

void FillValues(QComboBox* Box, const QString& Sql, const QVariantList& Params, const QString& KeyColumn,
                const QString& NameColumn)
{
    DataSet rows;
    rows.open(Sql, Params);
    Box->clear();
    // The blank first item lets the record hold no value. The query's rows follow it in their
    // returned order.
    Box->addItem(QString());
    // The field indexes are looked up once. Each row then adds its name as the text and its key as
    // the item data.
    const int key = rows.fieldIndex(KeyColumn), name = rows.fieldIndex(NameColumn);
    for (int r = 0; r < rows.recordCount(); ++r)
        Box->addItem(rows.valueAt(r, name).toString(), rows.valueAt(r, key));
    // Clearing the box dropped its selection, so a bound box is refreshed to reselect the record's
    // current value among the new items. A box with no link is only filled.
    if (DataLink* link = DataLink::of(Box))
        link->refresh();
}

void FocusColumn(QWidget* Body, const QString& Column)
{
    // Walks every descendant in findChildren order. The first one whose link's field matches
    // Column without regard to case gets the focus; if none matches, the focus stays where it was.
    for (QWidget* w : Body->findChildren<QWidget*>())
        if (DataLink* l = DataLink::of(w); l && l->fieldName().compare(Column, Qt::CaseInsensitive) == 0) {
            w->setFocus();
            return;
        }
}

bool Passes(const Refusal& R, QWidget* Body)
{
    // An empty message means the record passes, and nothing is shown.
    if (!R.refused())
        return true;
    ShowInfoMsg(R.message);
    FocusColumn(Body, R.column);
    return false;
}

// ---- lists --------------------------------------------------------------------------

void ShowReportItems(TfrmRootBaseInfo& List, const std::vector<WindowCatalogue::MenuItemRef>& Items)
{
    WindowCatalogue::addMenuItems(List.suipopReport, Items);
    // isEmpty is checked after adding, so items that were already in the pop-up also show the
    // button.
    List.ShowToolButton(List.bbtAA, !List.suipopReport->isEmpty());
}

